#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The three patch formats of the hobby, each from its published description.
enum class PatchFormat { Ips, Ups, Bps };

// By the file name's extension (.ips, .ups, .bps, in any letter case); nothing for another.
std::optional<PatchFormat> PatchFormatOfPath(std::string_view path);
std::string_view PatchFormatName(PatchFormat format);

// The largest image a patch may make or be applied to: twice a cartridge, so that a patch that
// claims more is refused before anything is allocated.
inline constexpr std::int64_t kLargestPatchedImage = std::int64_t{64} << 20;
// IPS offsets are three bytes.
inline constexpr std::int64_t kIpsReach = std::int64_t{1} << 24;

// The numbers of UPS and BPS: seven bits a byte, the high bit set on the last, one taken off
// for every byte that follows (so that each number has one spelling).
void PutPatchNumber(std::string& out, std::uint64_t value);
// Reads one at at; false where the bytes end first or it would pass 64 bits.
bool TakePatchNumber(std::string_view bytes, std::size_t& at, std::uint64_t& value);

// A little-endian 32-bit word.
void PutWord32(std::string& out, std::uint32_t value);
std::uint32_t Word32At(std::string_view bytes, std::size_t at);
