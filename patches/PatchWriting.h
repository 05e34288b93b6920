#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "PatchFormat.h"

// A run of bytes in which the target differs from the source (past the source's end, from
// zeros): at offset, what the target holds there.
struct ChangedRun {
    std::int64_t offset = 0;
    std::string target;
};

// What a patch is made of: the two images' sizes and CRC-32s, and where they differ.
struct PatchContent {
    std::int64_t sourceSize = 0;
    std::int64_t targetSize = 0;
    std::uint32_t sourceCrc = 0;
    std::uint32_t targetCrc = 0;
    std::vector<ChangedRun> runs;  // by offset, each apart from the next by at least one equal byte
};
// Every byte in which target differs from source.
PatchContent DiffImages(std::string_view source, std::string_view target);

// What a format cannot hold: IPS reaches 16 MiB only and cannot make an image shorter.
enum class PatchLimit { None, PastIpsReach, IpsShrinks };
PatchLimit LimitOf(PatchFormat format, const PatchContent& content);

// The patch, in a format that can hold content (LimitOf: None). source: the source image, which
// UPS's bytes are taken against.
std::string EncodePatch(PatchFormat format, const PatchContent& content, std::string_view source);
