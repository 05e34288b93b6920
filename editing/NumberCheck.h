#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "CreatureRows.h"
#include "ImageEdit.h"

// What check reports of one number table: creatures that share a number, numbers outside 0 to
// 900, creatures without one.
struct NumberTableCheck {
    std::vector<std::pair<std::uint16_t, std::vector<int>>> duplicates;  // value, creatures, by value
    std::vector<std::pair<int, std::uint16_t>> outside;                 // creature, value
    std::vector<int> without;
    bool Clean() const { return duplicates.empty() && outside.empty(); }
};
NumberTableCheck CheckNumberTable(const std::vector<CreatureRow>& rows, NumberTable table);

// A number looked for in one table: kNoNumber for none.
struct HeldNumber {
    NumberTable table = NumberTable::List2;
    std::uint16_t value = 0;
};
// The creatures that hold every one of numbers, in their order; a creature without an entry in
// a table holds nothing there.
std::vector<int> CreaturesHolding(const std::vector<CreatureRow>& rows, const std::vector<HeldNumber>& numbers);

// Only the creatures of check that share value: what a write of it makes shared.
NumberTableCheck SharedWith(const NumberTableCheck& check, std::uint16_t value);

// The rows as they are once the changes are written.
std::vector<CreatureRow> WithChanges(std::vector<CreatureRow> rows, const std::vector<PlannedChange>& changes);
