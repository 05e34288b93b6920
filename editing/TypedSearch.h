#pragma once

#include <string>
#include <vector>

// What typing in a list selects, as a user of a list of names or numbers expects.

// The creature that typing typed in the creature list selects: from current on, the one whose
// name it is whole, ignoring case and accents; else the next one (after current for a first
// letter, from current on as more letters follow) whose hexadecimal number, or whose name,
// starts with it; failing that, the creature whose number
// it is without its leading zeros (26 for 026; typed with a digit). -1 when none does.
int CreatureTyped(const std::vector<std::string>& names, const std::string& typed, int current);

// The number that typing digits in a number list selects: exactly that number, wherever the
// selection was; -1 for anything that is no number of the lists.
int NumberTyped(const std::string& typed, int largest);
