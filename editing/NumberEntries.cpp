/*
 * Maps between a table index, its byte offset, its two stored bytes and the value a list shows.
 */
#include "NumberEntries.h"

#include <algorithm>

#include "rom/ExpansionKinds.h"

std::int64_t EntryOffset(const TablePlaces& places, NumberTable table, int creatureIndex)
{
    return places.Start(table) + std::int64_t{kNumberEntryWidth} * creatureIndex;
}

std::optional<EntryPlace> EntryAt(const TablePlaces& places, std::int64_t offset)
{
    for (const NumberTable table : {NumberTable::List2, NumberTable::List3, NumberTable::Order}) {
        const std::int64_t index = (offset - EntryOffset(places, table, 0)) / kNumberEntryWidth;
        // The division rounds an offset inside an entry to that entry's index, so the comparison
        // is needed: start + 3 gives index 1, which lies at start + 2 and is refused. The clamp
        // keeps a far offset's index from being cut to a small one by the cast.
        if (places.HasEntry(table, static_cast<int>(std::min<std::int64_t>(index, kMostCreatures + 1))) && EntryOffset(places, table, static_cast<int>(index)) == offset)
            return EntryPlace{table, static_cast<int>(index)};
    }
    return std::nullopt;
}

std::optional<int> ShownListIndex(std::uint16_t stored)
{
    if (stored == kNoNumber)
        return -1;
    if (stored <= kLargestNumber)
        return int{stored};
    return std::nullopt;
}

std::uint16_t StoredValueOf(int listIndex)
{
    // -1 in 16 bits is 0xFFFF.
    return static_cast<std::uint16_t>(listIndex);
}

std::array<std::uint8_t, kNumberEntryWidth> EncodeNumberEntry(std::uint16_t value)
{
    // 900 is 0x0384 and is stored as 84 03.
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
}

std::uint16_t DecodeNumberEntry(const std::uint8_t* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}
