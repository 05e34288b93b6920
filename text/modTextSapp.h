#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Decodes bytes of the games' Western character set into UTF-8 text.
// Control bytes 0xFA to 0xFF come out as two-character escapes ("\l", "\p", "\c",
// "\v", "\n", "\x"); a byte without a character, and the argument byte after 0xFC
// or 0xFD, comes out as "\h" and two upper-case hex digits. Every byte is decoded.
std::string DecodeGameText(std::basic_string_view<std::uint8_t> bytes);

// The entry of one byte in the Western set, or nullptr when the set has none.
const char* WesternSetEntry(std::uint8_t byte);
