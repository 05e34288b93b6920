#pragma once

#include <string>

// The name in front of the first "\x" of a decoded name entry. A text without
// "\x" loses its last character, as a full 11-byte field without a terminator does.
std::string TrimDecodedName(const std::string& decoded);

// Creature index + 1 as three upper-case hex digits: "001" to "19B".
std::string ItemNumberText(int creatureIndex);

// The creature list's item text: creature index + 1 as three upper-case hex digits,
// ". " and the name ("001. ", "00A. ", "19B. ").
std::string CreatureItemText(int creatureIndex, const std::string& name);
