#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "FileProblem.h"
#include "SupportedGames.h"

// The rule for the two numbers of a creature, and their 16-bit little-endian entries.

inline constexpr std::uint16_t kNoNumber = 0xFFFF;  // what an empty selection or an empty cell stores
inline constexpr std::uint16_t kLargestNumber = 900;

enum class NumberTable { List2, List3 };

std::int32_t EntryOffset(const SupportedGame& game, NumberTable table, int creatureIndex);

// What a number list shows for a stored value: the item 0 to 900, -1 (no item) for none,
// or nothing for any other value, which the lists cannot show and which is kept unless the
// user chooses a new number.
std::optional<int> ShownListIndex(std::uint16_t stored);
// What a list's selected index (-1: none) stores.
std::uint16_t StoredValueOf(int listIndex);

// One entry read from, or written into, the image file through the byte helpers. The file
// must exist and hold the entry: a cut image is a problem, never read as zeros or grown.
struct EntryRead {
    std::uint16_t value = 0;
    FileProblem problem;
};
EntryRead ReadNumberEntry(const std::string& romPath, std::int32_t entryOffset);
FileProblem WriteNumberEntry(const std::string& romPath, std::int32_t entryOffset, std::uint16_t value);
