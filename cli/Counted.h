#pragma once

#include <cstddef>
#include <string>

// A count and its noun, singular for one: "1 entry", "2 entries", "0 entries".
std::string Counted(std::size_t count, const char* one, const char* many);
