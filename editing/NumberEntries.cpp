#include "NumberEntries.h"

#include <cstdio>

#include "HexFunctions.h"

std::int32_t EntryOffset(const SupportedGame& game, NumberTable table, int creatureIndex)
{
    return table == NumberTable::List2 ? List2EntryOffset(game, creatureIndex) : List3EntryOffset(game, creatureIndex);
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

EntryRead ReadNumberEntry(const std::string& romPath, std::int32_t entryOffset)
{
    const HexRead read = ReadBytesAsHexOrProblem(romPath, entryOffset, kNumberEntryWidth, FileUse::Image);
    if (read.problem)
        return {0, read.problem};
    return {static_cast<std::uint16_t>(std::stoul(SwapHexByteOrder(read.hex), nullptr, 16)), {}};
}

FileProblem WriteNumberEntry(const std::string& romPath, std::int32_t entryOffset, std::uint16_t value)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(value));
    return WriteHexAsBytesOrProblem(romPath, entryOffset, SwapHexByteOrder(digits), FileUse::Image);
}
