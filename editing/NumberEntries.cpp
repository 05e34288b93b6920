#include "NumberEntries.h"

#include <cstdio>

#include "HexFunctions.h"
#include "SupportedGames.h"

std::optional<std::uint16_t> ReadNumberEntry(const std::string& romPath, std::int32_t entryOffset)
{
    const std::string stored = ReadBytesAsHex(romPath, entryOffset, kNumberEntryWidth, RawFile::MissingFile::Fail);
    if (stored.size() != 2 * kNumberEntryWidth)
        return std::nullopt;
    return static_cast<std::uint16_t>(std::stoul(SwapHexByteOrder(stored), nullptr, 16));
}

void WriteNumberEntry(const std::string& romPath, std::int32_t entryOffset, std::uint16_t value)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(value));
    WriteHexAsBytes(romPath, entryOffset, SwapHexByteOrder(digits), RawFile::MissingFile::Fail);
}
