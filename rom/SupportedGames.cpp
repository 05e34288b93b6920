/*
 * Finds a release by game code and version byte in two fixed tables, and turns its table starts
 * into file offsets by plain arithmetic. The pointers returned lead into those constant tables, so
 * they stay valid for the whole run.
 */
#include "SupportedGames.h"

#include <algorithm>

const SupportedGame* LookUpGame(std::string_view gameCode)
{
    for (const auto& game : kSupportedGames)
        if (game.code == gameCode)
            return &game;
    return nullptr;
}

const SupportedGame* LookUpRelease(std::string_view gameCode, int version)
{
    // First releases stand in the other table; kLaterRevisions has no row of version 0.
    if (version == 0)
        return LookUpGame(gameCode);
    for (const auto& release : kLaterRevisions)
        if (release.code == gameCode && release.version == version)
            return &release;
    return nullptr;
}

// BPRE with version 1 gives the revision's row; with version 5, which has none, the first release.
const SupportedGame* ReleaseFor(std::string_view gameCode, int version)
{
    const SupportedGame* release = LookUpRelease(gameCode, version);
    return release ? release : LookUpGame(gameCode);
}

std::int32_t OrderEntryOffset(const SupportedGame& game, int regionalNumber)
{
    return game.list2Table + kList3ToList2Distance + kNumberEntryWidth * (regionalNumber - 1);
}

std::int32_t NameEntryOffset(const SupportedGame& game, int creatureIndex)
{
    return game.firstNameEntry + kNameEntryLength * creatureIndex;
}

std::int32_t List2EntryOffset(const SupportedGame& game, int creatureIndex)
{
    return game.list2Table + kNumberEntryWidth * creatureIndex;
}

std::int32_t List3EntryOffset(const SupportedGame& game, int creatureIndex)
{
    return game.list3Table + kNumberEntryWidth * creatureIndex;
}

// For AXVE the order table ends last: 0x1FC516 + 0x336 = 0x1FC84C, plus 822 bytes gives 0x1FCB82.
std::int64_t TablesEnd(const SupportedGame& game)
{
    const std::int64_t tableBytes = std::int64_t{kNumberEntryWidth} * kCreatureCount;
    return std::max({std::int64_t{game.firstNameEntry} + std::int64_t{kNameEntryLength} * kCreatureCount,
                     std::int64_t{game.list2Table} + tableBytes, std::int64_t{game.list3Table} + tableBytes,
                     std::int64_t{OrderEntryOffset(game, 1)} + tableBytes});
}

const SupportedGame* GameOfHead(std::string_view head)
{
    // The code ends at 0xAC + 4 = 176, so a shorter head cannot hold it.
    if (head.size() < static_cast<std::size_t>(kGameCodeOffset + kGameCodeLength))
        return nullptr;
    return LookUpGame(head.substr(kGameCodeOffset, kGameCodeLength));
}
