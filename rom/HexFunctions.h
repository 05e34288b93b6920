#pragma once

#include <cstdint>
#include <string>

#include "files/FileProblem.h"

// Bytes of a file as hex byte strings: two upper-case hex digits per byte, in file order.
// Each call opens the file, transfers the bytes and closes it again.
//
// What a call may do depends on the file it is for:
// - Settings: a missing file is created empty; bytes at or past the end read as "00";
//   writing past the end makes the file longer.
// - Image: the file must exist and holds every byte asked for; bytes past its end are a
//   failure (the image was cut), and a write never makes the file longer.
enum class FileUse { Settings, Image };

// A read's bytes, or the empty text and the problem.
struct HexRead {
    std::string hex;
    FileProblem problem;
};

HexRead ReadBytesAsHexOrProblem(const std::string& fileName, std::int32_t offset, std::int32_t count, FileUse use);
// A write that fails leaves the bytes it had written before the failure.
FileProblem WriteHexAsBytesOrProblem(const std::string& fileName, std::int32_t offset, const std::string& hexText,
                                     FileUse use);

// The same, telling a failure through the installed failure reporter: a read then gives
// the empty text. A file that may only be read is still read.
std::string ReadBytesAsHex(const std::string& fileName, std::int32_t offset, std::int32_t count,
                           FileUse use = FileUse::Settings);
// hexText in either letter case; an odd length gets a leading "0".
void WriteHexAsBytes(const std::string& fileName, std::int32_t offset, const std::string& hexText,
                     FileUse use = FileUse::Settings);

// The two-character pairs in reverse order; an odd length gets a leading "0" first.
// Turns file order (low byte first) into a number's ordinary hex form and back.
std::string SwapHexByteOrder(const std::string& hexText);
