#pragma once

#include <cstdint>
#include <string>

#include "FileProblem.h"
#include "RawFile.h"

// The whole of a regular file, refused (TooLarge) when it holds more than limit bytes:
// a file meant as text, or a record of this program's, must not fill the memory.
FileProblem ReadFileWithLimit(const std::string& utf8Path, std::int64_t limit, std::string& contents);
// The same for a file already open (a journal or a history file, opened without following a link).
FileProblem ReadWithLimit(const RawFile& file, std::int64_t limit, std::string& contents);
