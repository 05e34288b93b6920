#include "CreatureRows.h"

#include <array>

#include "RawFile.h"

namespace {

constexpr std::size_t kTableBytes = std::size_t{kNumberEntryWidth} * kCreatureCount;

FileProblem ReadTable(const RawFile& file, std::int32_t offset, std::array<std::uint8_t, kTableBytes>& table)
{
    std::size_t got = 0;
    if (const FileProblem problem = file.ReadAt(offset, table.data(), table.size(), &got))
        return problem;
    return got == table.size() ? FileProblem{} : FileProblem::Of(FileProblem::Kind::OutsideFile);
}

std::uint16_t EntryAt(const std::array<std::uint8_t, kTableBytes>& table, int creatureIndex)
{
    const auto at = static_cast<std::size_t>(creatureIndex) * kNumberEntryWidth;
    return static_cast<std::uint16_t>(table[at] | table[at + 1] << 8);
}

} // namespace

CreatureRows ReadCreatureRows(const std::string& utf8Path, const CreatureCatalog& catalog)
{
    CreatureRows result;
    if (catalog.table.status != RomNameTable::Status::Loaded)
        return result;
    const SupportedGame& game = *catalog.table.game;
    const RawFile file(utf8Path, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
    if (!file.IsOpen()) {
        result.problem = file.Problem();
        return result;
    }
    std::array<std::uint8_t, kTableBytes> list2{};
    std::array<std::uint8_t, kTableBytes> list3{};
    if ((result.problem = ReadTable(file, game.list2Table, list2)) || (result.problem = ReadTable(file, game.list3Table, list3)))
        return result;
    result.rows.reserve(kCreatureCount);
    for (int i = 0; i < kCreatureCount; ++i)
        result.rows.push_back({i, catalog.names[static_cast<std::size_t>(i)], EntryAt(list2, i), EntryAt(list3, i)});
    return result;
}

CreatureNumbers ReadCreatureNumbers(const std::string& utf8Path, const SupportedGame& game, int creatureIndex)
{
    CreatureNumbers numbers;
    numbers.list2 = ReadNumberEntry(utf8Path, EntryOffset(game, NumberTable::List2, creatureIndex));
    numbers.list3 = ReadNumberEntry(utf8Path, EntryOffset(game, NumberTable::List3, creatureIndex));
    return numbers;
}
