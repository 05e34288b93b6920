/*
 * Reads an image's header, finds its release and its tables, and copies the names out, one
 * eleven-byte entry a creature. Each step may end the work with its own status, and the header
 * fields read by then stay in the result. The game code and version byte must come first, since
 * they choose the release whose places the locating starts from.
 */
#include "RomNameTable.h"

#include <algorithm>

namespace {

RomNameTable Failed(RomNameTable result, const FileProblem& problem)
{
    result.status = RomNameTable::Status::CannotRead;
    result.problem = problem;
    result.names.clear();
    return result;
}

} // namespace

RomNameTable ReadRomNameTable(const RawFile& file)
{
    // Nothing located is no error here: the other overload then reads the header itself and finds
    // the status, CannotRead or Unsupported among them.
    return ReadRomNameTable(file, file.IsOpen() ? LocateTablesOf(file) : std::nullopt);
}

RomNameTable ReadRomNameTable(const RawFile& file, const std::optional<TableLocation>& located)
{
    RomNameTable result;
    if (!file.IsOpen())
        return Failed(result, file.Problem());

    FileProblem problem;
    result.fileSize = file.Size(problem);
    if (problem)
        return Failed(result, problem);

    char code[kGameCodeLength] = {};
    std::size_t codeLength = 0;
    if ((problem = file.ReadAt(kGameCodeOffset, code, sizeof code, &codeLength)))
        return Failed(result, problem);
    result.gameCode.assign(code, codeLength);
    unsigned char version = 0;
    std::size_t versionLength = 0;
    if ((problem = file.ReadAt(kVersionOffset, &version, 1, &versionLength)))
        return Failed(result, problem);
    // A file that ends before the byte keeps -1, and ReleaseFor then falls back to the first
    // release of the code.
    if (versionLength == 1)
        result.version = version;

    result.game = ReleaseFor(result.gameCode, result.version);
    if (!result.game) {
        result.status = RomNameTable::Status::Unsupported;
        return result;
    }
    result.located = located ? *located : LocateTables(FileBytes(file), result.fileSize, *result.game, result.version);
    if (result.located.kind == TableLocation::Kind::SpeciesRecords) {
        result.status = RomNameTable::Status::SpeciesRecords;
        return result;
    }
    // The row's own places may be 0 for these releases, so both the code and the name pointers
    // must have been found.
    if (result.game->onlyThroughCode && (result.located.blocks.empty() || !result.located.namesThroughPointers)) {
        result.status = RomNameTable::Status::NotFoundThroughCode;
        return result;
    }
    if (result.fileSize < TablesEnd(result.located.used)) {
        result.status = RomNameTable::Status::TooShort;
        return result;
    }

    // One read of the whole table: the entries lie back to back.
    const int creatures = result.located.used.creatures;
    std::vector<std::uint8_t> table(static_cast<std::size_t>(creatures) * kNameEntryLength);
    std::size_t got = 0;
    if ((problem = file.ReadAt(result.located.used.firstNameEntry, table.data(), table.size(), &got)))
        return Failed(result, problem);
    // ReadAt tells of a short read only through got, so 411 creatures must bring all 4521 bytes.
    if (got != table.size())
        return Failed(result, FileProblem::Of(FileProblem::Kind::OutsideFile));
    result.names.resize(static_cast<std::size_t>(creatures));
    for (std::size_t i = 0; i < result.names.size(); ++i)
        std::copy_n(table.begin() + static_cast<std::ptrdiff_t>(i * kNameEntryLength), kNameEntryLength,
                    result.names[i].begin());

    result.status = RomNameTable::Status::Loaded;
    return result;
}
