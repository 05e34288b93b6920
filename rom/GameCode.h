#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "NumberTable.h"

// What the game's own code says of where its tables lie: the bytes of the three small
// functions that look numbers up in them, and where the releases keep those bytes and a word
// that points at the name table. Repointing tools move tables and rewrite the words that
// point at them; the code itself stays the same bytes.

// The lookup functions, from the first word that points at a table to the end of the last:
// two hexadecimal digits a byte, "........" for a table's word. The last creature's index
// (9b010000, at kLastIndexWords) is masked too: a hack that adds creatures changes it.
inline constexpr std::string_view kLookupCodeText =
    "........9b010000002010bc02bc084710b50004020c002a1cd000210b4b1888"
    "90420bd0cd246400481c0004010ca14204d84800c01800889042f5d104488142"
    "08d0481c0004000c05e00000........9b010000002010bc02bc084710b50004"
    "020c002a1cd000210b4b188890420bd0cd246400481c0004010ca14204d84800"
    "c01800889042f5d10448814208d0481c0004000c05e00000........9b010000"
    "002010bc02bc084700b50004010c002908d00348013949000918088803e00000"
    "........002002bc0847000000b50004010c002908d003480139490009180888"
    "03e00000........002002bc0847000000b50004010c002908d0034801394900"
    "0918088803e00000........";
inline constexpr int kLookupCodeLength = 268;

// Which table each of the six table words points at, by its place in the code. Each table
// has two, which must agree.
struct TableWord {
    int at;
    NumberTable table;
};
inline constexpr std::array<TableWord, 6> kTableWords = {{
    {0x00, NumberTable::List3},
    {0x4C, NumberTable::List2},
    {0x98, NumberTable::Order},
    {0xC0, NumberTable::List2},
    {0xE4, NumberTable::List3},
    {0x108, NumberTable::Order},
}};

// The words that hold the last creature's index, 0x19B in every release.
inline constexpr std::array<int, 3> kLastIndexWords = {0x04, 0x50, 0x9C};
inline constexpr std::uint32_t kLastCreatureIndex = 0x19B;

// Where the cartridge's bytes appear to the game's code: a word pointing at a table holds
// this plus the table's offset in the file.
inline constexpr std::uint32_t kCartridgeBase = 0x08000000;

// Where a release keeps the lookup code, by game code and version byte. The French releases
// are not in the table: their code is searched for.
struct KnownLookupCode {
    std::string_view code;
    int version;
    std::int64_t start;
};
inline constexpr std::array<KnownLookupCode, 19> kKnownLookupCode = {{
    {"AXVE", 0, 0x3F7F0}, {"AXVE", 1, 0x3F7F0}, {"AXVE", 2, 0x3F7F0},
    {"AXPE", 0, 0x3F7F0}, {"AXPE", 1, 0x3F7F0}, {"AXPE", 2, 0x3F7F0},
    {"BPEE", 0, 0x6D3FC},
    {"BPRE", 0, 0x431F0}, {"BPGE", 0, 0x431F0},
    {"BPRE", 1, 0x43204}, {"BPGE", 1, 0x43204},
    {"BPRE", 10, 0x46998}, {"BPGE", 10, 0x46998},
    {"AXVD", 0, 0x3F9C4}, {"AXVD", 1, 0x3F9C4}, {"AXPD", 0, 0x3F9C4}, {"AXPD", 1, 0x3F9C4},
    {"AXVD", 0, 0x43B40}, {"AXPD", 0, 0x43B40},  // their debug builds, with the same header
}};

// One of the aligned words that point at the name table's entry 0, by game code (every
// version). The other games' words are searched for.
struct KnownNamePointer {
    std::string_view code;
    std::int64_t at;
};
inline constexpr std::array<KnownNamePointer, 5> kKnownNamePointers = {{
    {"BPRE", 0x144}, {"BPGE", 0x144}, {"BPEE", 0x144}, {"AXVE", 0xFA58}, {"AXPE", 0xFA58},
}};

// The name table's entry 0, in front of the first creature's: ten 0xAC and the terminator,
// in both languages. Of the aligned words that point at a place holding it, at least this
// many point at the name table.
inline constexpr std::array<std::uint8_t, 11> kNameEntryZero = {0xAC, 0xAC, 0xAC, 0xAC, 0xAC, 0xAC,
                                                                  0xAC, 0xAC, 0xAC, 0xAC, 0xFF};
inline constexpr int kLeastNamePointers = 20;

// The cartridge header, which no table overlaps, and the most a cartridge holds: no word of
// the game's code points past it.
inline constexpr std::int64_t kHeaderEnd = 0xC0;
inline constexpr std::int64_t kLargestCartridge = 32 * 1024 * 1024;
