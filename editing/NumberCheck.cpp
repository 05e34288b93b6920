/*
 * Judges and searches creature rows that are already in memory, without touching the image.
 * WithChanges gives the rows as a planned write would leave them, so CheckNumberTable can judge a
 * write before it happens. SharedWith can then narrow that report to one value.
 */
#include "NumberCheck.h"

#include <algorithm>
#include <map>

NumberTableCheck CheckNumberTable(const std::vector<CreatureRow>& rows, NumberTable table)
{
    NumberTableCheck check;
    std::map<std::uint16_t, std::vector<int>> creaturesByValue;
    for (const CreatureRow& row : rows) {
        if (table == NumberTable::List3 && !row.list3)
            continue;  // the ????? list ends before it: no entry to judge
        const std::uint16_t value = table == NumberTable::List2 ? row.list2 : *row.list3;
        // None is tested first because 0xFFFF also exceeds 900. Zero counts as a number: two
        // creatures holding 0 are reported as duplicates.
        if (value == kNoNumber)
            check.without.push_back(row.creatureIndex);
        else if (value > kLargestNumber)
            check.outside.push_back({row.creatureIndex, value});
        else
            creaturesByValue[value].push_back(row.creatureIndex);
    }
    for (auto& [value, creatures] : creaturesByValue)
        if (creatures.size() > 1)
            check.duplicates.push_back({value, std::move(creatures)});
    return check;
}

std::vector<CreatureRow> WithChanges(std::vector<CreatureRow> rows, const std::vector<PlannedChange>& changes)
{
    // Changes to the order table match neither branch and are passed over. A later change to the
    // same entry wins.
    for (const PlannedChange& change : changes)
        for (CreatureRow& row : rows)
            if (change.table == NumberTable::List2 && row.creatureIndex == change.creatureIndex)
                row.list2 = change.to;
            else if (change.table == NumberTable::List3 && row.creatureIndex == change.creatureIndex)
                row.list3 = change.to;
    return rows;
}

NumberTableCheck SharedWith(const NumberTableCheck& check, std::uint16_t value)
{
    NumberTableCheck shared;
    for (const auto& duplicate : check.duplicates)
        if (duplicate.first == value)
            shared.duplicates.push_back(duplicate);
    return shared;
}

std::vector<int> CreaturesHolding(const std::vector<CreatureRow>& rows, const std::vector<HeldNumber>& numbers)
{
    std::vector<int> holding;
    for (const CreatureRow& row : rows)
        if (std::all_of(numbers.begin(), numbers.end(), [&](const HeldNumber& number) {
                // An empty list3 equals no value, not even kNoNumber, so a creature without an
                // entry is not found when list3 is searched for none. An empty numbers list
                // matches every row.
                return (number.table == NumberTable::List2 ? std::optional(row.list2) : row.list3) == number.value;
            }))
            holding.push_back(row.creatureIndex);
    return holding;
}
