#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "GameCode.h"

// What expansions, hacks that add creatures, do to the game's look-up code, as measured on
// real ones: each kind's bytes and where its code keeps the creature count and the tables.
// Creature numbers stay three hexadecimal digits.
inline constexpr int kMostCreatures = 0xFFF;

// A binary expansion overwrites the national look-up, which starts at kHookAt in the release's
// code, with a jump: these four bytes (ldr r1, [pc]; bx r1) and a word, the new function's
// address + 1 (Thumb). The code's other bytes stay the release's.
inline constexpr int kHookAt = 0x10;
inline constexpr std::array<std::uint8_t, 4> kHookJump = {0x00, 0x49, 0x08, 0x47};
inline constexpr int kHookLength = 8;

// The new national look-ups known, by what their literal pool holds: the last creature's index
// (the creature count), and the National/Regional list's address or the address of the
// release code's own word for it, which the function reads.
struct HookShape {
    int length;                  // the function's bytes, its pool included
    int countAt;                 // where its pool holds the creature count
    int list2At;                 // where its pool holds the list's address, or its word's
    bool list2ThroughCodeWord;   // the pool holds the address of the code's word for the list
};
inline constexpr std::array<HookShape, 2> kHookShapes = {{
    {152, 0x94, 0x84, false},  // Fire Red's: the list, 722, 650, a pointer, the count
    {56, 0x34, 0x30, true},    // Emerald's: the code's word for the list, the count
}};

// A decompilation expansion with separate tables: the six look-ups in one run of code, each
// table with two words, the creature count (and the count less one) in the two first look-ups'
// pools, and the order look-ups comparing an index with the order table's last one (an
// immediate byte, masked with "..").
inline constexpr std::string_view kSeparateTablesCodeText =
    "10b50004020c002a1cd000210a4b188890420ad0094c481c0004010ca14204d8"
    "4800c01800889042f5d10548814209d0481c0004000c06e0................"
    "........002010bc02bc084710b50004020c002a1cd000210a4b188890420ad0"
    "094c481c0004010ca14204d84800c01800889042f5d10548814209d0481c0004"
    "000c06e0........................002010bc02bc084700b50004020c002a"
    "16d00021094b1888904209d0481c0004010c..290cd84800c01800889042f5d1"
    "..2905d8481c0004000c02e0........002002bc0847000000b50004010c0029"
    "08d00348013949000918088803e00000........002002bc0847000000b50004"
    "010c002908d00348013949000918088803e00000........002002bc08470000"
    "00b50004000c411e0804000c..2807d8024849000918088803e00000........";
inline constexpr int kSeparateTablesCodeLength = 320;
inline constexpr std::array<TableWord, 6> kSeparateTablesWords = {{
    {0x38, NumberTable::List3},
    {0x84, NumberTable::List2},
    {0xCC, NumberTable::Order},
    {0xF0, NumberTable::List2},
    {0x114, NumberTable::List3},
    {0x13C, NumberTable::Order},
}};
inline constexpr std::array<int, 2> kSeparateTablesCountWords = {0x40, 0x8C};
inline constexpr std::array<int, 2> kSeparateTablesCountLessOneWords = {0x3C, 0x88};
inline constexpr std::array<int, 3> kSeparateTablesOrderLimits = {0xB2, 0xC0, 0x12C};
// Where the branch a search looks for first (0xD1F5) stands in this run.
inline constexpr int kSeparateTablesProbeAt = 0x28;

// A current decompilation build keeps no name table: the header's word for it is 0, another
// points at species records (name, numbers and all), and the header gives the names' length.
// Its tables are its source's, never edited here.
struct SpeciesRecordBuild {
    std::string_view code;
    std::int64_t namesWordAt;    // 0 in such a build
    std::int64_t recordsWordAt;  // points at the records
    std::int64_t nameLengthAt;   // two bytes, each the names' length
    std::uint8_t nameLength;
};
inline constexpr std::array<SpeciesRecordBuild, 1> kSpeciesRecordBuilds = {{
    {"BPEE", 0x144, 0x1BC, 0x176, 12},
}};
