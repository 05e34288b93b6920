#pragma once

#include <cstdint>
#include <string>

#include "FileProblem.h"

// The whole of a regular file, refused (TooLarge) when it holds more than limit bytes:
// a file meant as text must not fill the memory.
FileProblem ReadFileWithLimit(const std::string& utf8Path, std::int64_t limit, std::string& contents);
