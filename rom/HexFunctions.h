#pragma once

#include <cstdint>
#include <string>

#include "RawFile.h"

// Bytes of a file as hex byte strings: two upper-case hex digits per byte, in file order.
// Each call opens the file, transfers the bytes and closes it again. A failure is told
// through the installed failure reporter; a read then gives the empty text and a write
// leaves the bytes it had written before the failure.
//
// A missing file is created empty by default, which the settings file relies on. ROM
// callers pass MissingFile::Fail so that a removed image is reported, not recreated.

// count bytes from offset; bytes at or past the end of the file read as "00".
// A file that may only be read is still read.
std::string ReadBytesAsHex(const std::string& fileName, std::int32_t offset, std::int32_t count,
                           RawFile::MissingFile missing = RawFile::MissingFile::Create);

// Writes the bytes of hexText (either letter case; an odd length gets a leading "0")
// from offset on. Writing past the end makes the file longer.
void WriteHexAsBytes(const std::string& fileName, std::int32_t offset, const std::string& hexText,
                     RawFile::MissingFile missing = RawFile::MissingFile::Create);

// The two-character pairs in reverse order; an odd length gets a leading "0" first.
// Turns file order (low byte first) into a number's ordinary hex form and back.
std::string SwapHexByteOrder(const std::string& hexText);
