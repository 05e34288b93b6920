/*
 * Puts a count before its noun; zero takes the plural.
 */
#include "Counted.h"

std::string Counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}
