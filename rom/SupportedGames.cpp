/*
 * Finds the row of a release by game code and version byte, and turns a row and an index into a
 * file offset. ReleaseFor tries the exact version first and falls back to the first release, so it
 * gives nullptr only for a code that no row has. Offsets come from the row alone, and no index is
 * checked.
 */
#include "SupportedGames.h"

#include <algorithm>

namespace {

// Takes the array by reference, so the pointer it returns leads into the table itself and stays
// valid for the whole run.
template <std::size_t N, typename Match>
const SupportedGame* FirstOf(const std::array<SupportedGame, N>& releases, Match match)
{
    const auto found = std::find_if(releases.begin(), releases.end(), match);
    return found == releases.end() ? nullptr : &*found;
}

} // namespace

const SupportedGame* LookUpGame(std::string_view gameCode)
{
    const auto firstRelease = [&](const SupportedGame& game) { return game.code == gameCode && game.version == 0; };
    const SupportedGame* found = FirstOf(kSupportedGames, firstRelease);
    return found ? found : FirstOf(kReleasesFoundThroughCode, firstRelease);
}

const SupportedGame* LookUpRelease(std::string_view gameCode, int version)
{
    if (version == 0)
        return LookUpGame(gameCode);
    const auto revision = [&](const SupportedGame& release) { return release.code == gameCode && release.version == version; };
    const SupportedGame* found = FirstOf(kLaterRevisions, revision);
    return found ? found : FirstOf(kReleasesFoundThroughCode, revision);
}

const SupportedGame* ReleaseFor(std::string_view gameCode, int version)
{
    // BPEE with version byte 3 has no row of its own, so it gets the version 0 row; so does a
    // version of -1.
    const SupportedGame* release = LookUpRelease(gameCode, version);
    return release ? release : LookUpGame(gameCode);
}

std::int32_t OrderEntryOffset(const SupportedGame& game, int regionalNumber)
{
    // The table starts 0x336 bytes (411 entries of 2) after List2: for BPEE, number 1 stands at
    // 0x31DC82 + 0x336 = 0x31DFB8.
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

std::int64_t TablesEnd(const SupportedGame& game)
{
    const std::int64_t tableBytes = std::int64_t{kNumberEntryWidth} * kCreatureCount;
    // For BPEE the order table ends last, at 0x31DFB8 + 822 = 0x31E2EE.
    return std::max({std::int64_t{game.firstNameEntry} + std::int64_t{kNameEntryLength} * kCreatureCount,
                     std::int64_t{game.list2Table} + tableBytes, std::int64_t{game.list3Table} + tableBytes,
                     std::int64_t{OrderEntryOffset(game, 1)} + tableBytes});
}

const SupportedGame* GameOfHead(std::string_view head)
{
    // Fewer than 0xB0 bytes cannot hold the whole code, and substr throws when the head ends
    // before 0xAC.
    if (head.size() < static_cast<std::size_t>(kGameCodeOffset + kGameCodeLength))
        return nullptr;
    return LookUpGame(head.substr(kGameCodeOffset, kGameCodeLength));
}
