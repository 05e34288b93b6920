/*
 * Reads the stored numbers out of an image, either both lists whole, paired by index with the
 * catalog's names, or just the two entries of one creature. Both ways go through ReadExactly, so a
 * short read comes back as a problem. The whole read gives rows only when both lists were read in
 * full.
 */
#include "CreatureRows.h"

#include <array>

namespace {

constexpr std::size_t kTableBytes = std::size_t{kNumberEntryWidth} * kCreatureCount;

// All count bytes at offset: a cut image is a problem, never read as zeros.
FileProblem ReadExactly(const RawFile& file, std::int64_t offset, std::uint8_t* bytes, std::size_t count)
{
    std::size_t got = 0;
    if (const FileProblem problem = file.ReadAt(offset, bytes, count, &got))
        return problem;
    return got == count ? FileProblem{} : FileProblem::Of(FileProblem::Kind::OutsideFile);
}

EntryRead ReadEntry(const RawFile& file, std::int64_t offset)
{
    std::array<std::uint8_t, kNumberEntryWidth> entry{};
    if (const FileProblem problem = ReadExactly(file, offset, entry.data(), entry.size()))
        return {0, problem};
    return {DecodeNumberEntry(entry.data()), {}};
}

} // namespace

CreatureRows ReadCreatureRows(const RawFile& image, const CreatureCatalog& catalog)
{
    CreatureRows result;
    // No rows and no problem either: a caller that tests problem alone does not notice a catalog
    // that is not loaded.
    if (catalog.table.status != RomNameTable::Status::Loaded)
        return result;
    const TablePlaces& places = catalog.table.located.used;
    std::array<std::uint8_t, kTableBytes> list2{};
    std::array<std::uint8_t, kTableBytes> list3{};
    // The first failure ends the reading and is the problem reported; list3 is not tried after
    // list2 fails.
    if ((result.problem = ReadExactly(image, places.list2, list2.data(), list2.size()))
        || (result.problem = ReadExactly(image, places.list3, list3.data(), list3.size())))
        return result;
    result.rows.reserve(kCreatureCount);
    for (int i = 0; i < kCreatureCount; ++i) {
        const auto at = static_cast<std::size_t>(i) * kNumberEntryWidth;
        result.rows.push_back({i, catalog.names[static_cast<std::size_t>(i)], DecodeNumberEntry(&list2[at]),
                               DecodeNumberEntry(&list3[at])});
    }
    return result;
}

CreatureNumbers ReadCreatureNumbers(const RawFile& image, const TablePlaces& places, int creatureIndex)
{
    // An entry that failed has the value 0, which is also a valid number, so its problem must be
    // tested before its value is used.
    return {ReadEntry(image, EntryOffset(places, NumberTable::List2, creatureIndex)),
            ReadEntry(image, EntryOffset(places, NumberTable::List3, creatureIndex))};
}
