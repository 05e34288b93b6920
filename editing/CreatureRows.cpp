/*
 * Reads creature numbers out of an image, either both tables at once or a single creature's pair
 * of entries. The bulk path loads the tables into memory and decodes them row by row, with names
 * added from the catalog afterwards; the single path reads just the entries asked for. Both go
 * through one helper that turns a short read into a problem, so no value is decoded from bytes the
 * image lacks.
 */
#include "CreatureRows.h"

#include <array>

namespace {

// All count bytes at offset: a cut image is a problem, never read as zeros.
FileProblem ReadExactly(const RawFile& file, std::int64_t offset, std::uint8_t* bytes, std::size_t count)
{
    std::size_t got = 0;
    if (const FileProblem problem = file.ReadAt(offset, bytes, count, &got))
        return problem;
    return got == count ? FileProblem{} : FileProblem::Of(FileProblem::Kind::OutsideFile);
}

EntryRead ReadEntry(const RawFile& file, const TablePlaces& places, NumberTable table, int creatureIndex)
{
    // Absence is not a failure: problem stays unset and value is 0, which can also be a stored
    // number, so callers must test absent before using value.
    if (!places.HasEntry(table, creatureIndex))
        return {0, {}, true};
    const std::int64_t offset = EntryOffset(places, table, creatureIndex);
    std::array<std::uint8_t, kNumberEntryWidth> entry{};
    if (const FileProblem problem = ReadExactly(file, offset, entry.data(), entry.size()))
        return {0, problem};
    return {DecodeNumberEntry(entry.data()), {}};
}

} // namespace

CreatureRows ReadCreatureRows(const RawFile& image, const CreatureCatalog& catalog)
{
    // This gives no rows and no problem either, so testing problem alone does not tell a caller
    // that there are rows.
    if (catalog.table.status != RomNameTable::Status::Loaded)
        return {};
    CreatureRows result = ReadNumberRows(image, catalog.table.located.used);
    for (CreatureRow& row : result.rows)
        row.name = catalog.names[static_cast<std::size_t>(row.creatureIndex)];
    return result;
}

CreatureRows ReadNumberRows(const RawFile& image, const TablePlaces& places)
{
    CreatureRows result;
    std::vector<std::uint8_t> list2(static_cast<std::size_t>(places.Bytes(NumberTable::List2)));
    std::vector<std::uint8_t> list3(static_cast<std::size_t>(places.Bytes(NumberTable::List3)));
    // The first failure ends the condition; otherwise a good List3 read would overwrite List2's
    // problem.
    if ((result.problem = ReadExactly(image, places.list2, list2.data(), list2.size()))
        || (result.problem = ReadExactly(image, places.list3, list3.data(), list3.size())))
        return result;
    result.rows.reserve(static_cast<std::size_t>(places.creatures));
    for (int i = 0; i < places.creatures; ++i) {
        const auto at = static_cast<std::size_t>(i) * kNumberEntryWidth;
        CreatureRow row{i, {}, DecodeNumberEntry(&list2[at]), std::nullopt};
        // List3 may end before the last creature, and without this test the index would run past
        // its bytes.
        if (places.HasEntry(NumberTable::List3, i))
            row.list3 = DecodeNumberEntry(&list3[at]);
        result.rows.push_back(std::move(row));
    }
    return result;
}

CreatureNumbers ReadCreatureNumbers(const RawFile& image, const TablePlaces& places, int creatureIndex)
{
    return {ReadEntry(image, places, NumberTable::List2, creatureIndex), ReadEntry(image, places, NumberTable::List3, creatureIndex)};
}
