#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One 16-bit little-endian number entry of an image, through the byte helpers. A missing
// image is reported, never created. A failed read gives no value (already reported).
std::optional<std::uint16_t> ReadNumberEntry(const std::string& romPath, std::int32_t entryOffset);
void WriteNumberEntry(const std::string& romPath, std::int32_t entryOffset, std::uint16_t value);

// The value that means "no number": what an empty selection or an empty cell stores.
inline constexpr std::uint16_t kNoNumber = 0xFFFF;
inline constexpr std::uint16_t kLargestNumber = 900;
