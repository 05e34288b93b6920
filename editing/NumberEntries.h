#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "files/FileProblem.h"
#include "rom/NumberTable.h"
#include "rom/SupportedGames.h"
#include "rom/TablePlaces.h"

// The rule for the two numbers of a creature, and their 16-bit little-endian entries.

inline constexpr std::uint16_t kNoNumber = 0xFFFF;  // what an empty selection or an empty cell stores
inline constexpr std::uint16_t kLargestNumber = 900;

// Where an entry lies in an image whose tables are at places.
std::int64_t EntryOffset(const TablePlaces& places, NumberTable table, int creatureIndex);

// Which entry starts at offset (a creature's, or the order table's index), or nothing.
struct EntryPlace {
    NumberTable table = NumberTable::List2;
    int index = 0;
};
std::optional<EntryPlace> EntryAt(const TablePlaces& places, std::int64_t offset);

// What a number list shows for a stored value: the item 0 to 900, -1 (no item) for none,
// or nothing for any other value, which the lists cannot show and which is kept unless the
// user chooses a new number.
std::optional<int> ShownListIndex(std::uint16_t stored);
// What a list's selected index (-1: none) stores.
std::uint16_t StoredValueOf(int listIndex);

// A 16-bit entry as the tables store it, low byte first.
std::array<std::uint8_t, kNumberEntryWidth> EncodeNumberEntry(std::uint16_t value);
std::uint16_t DecodeNumberEntry(const std::uint8_t* bytes);

// One entry as read from the image, or why it could not be.
struct EntryRead {
    std::uint16_t value = 0;
    FileProblem problem;
    bool absent = false;  // the table ends before this creature's entry: it has none
};
