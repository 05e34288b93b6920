#pragma once

#include <cstddef>
#include <string_view>

// How many letters must be typed, left out or changed to turn a into b (Levenshtein): how far a
// slip of the finger is from what was meant.
std::size_t EditDistance(std::string_view a, std::string_view b);
