#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/FileProblem.h"
#include "files/RawFile.h"
#include "SupportedGames.h"
#include "TablePlaces.h"

// What opening an image reads of it, through its one open file: the game code and,
// for a supported game, the whole name table.
struct RomNameTable {
    enum class Status {
        Loaded,       // supported game, complete tables, names read
        CannotRead,   // the file could not be opened or read: see problem
        Unsupported,  // the game code is none of the ten
        TooShort,     // supported code, but the image ends before its tables do
        SpeciesRecords,  // a decompilation build keeping its creatures in species records: not edited
        NotFoundThroughCode,  // a release edited only through its code, whose code or name pointers are missing
    };
    using NameEntry = std::array<std::uint8_t, kNameEntryLength>;

    Status status = Status::CannotRead;
    std::string gameCode;   // up to 4 bytes, as read
    int version = -1;       // the header's version byte; -1 where the file ends before it
    const SupportedGame* game = nullptr;
    TableLocation located;  // where its tables are read and written, when game is known
    std::int64_t fileSize = 0;
    FileProblem problem;
    std::vector<NameEntry> names;  // one entry a creature when Loaded
};

// A file that is not open gives CannotRead with the reason it was not opened. The tables are
// located as the image is read, or taken from located: where its opener found them.
RomNameTable ReadRomNameTable(const RawFile& file);
RomNameTable ReadRomNameTable(const RawFile& file, const std::optional<TableLocation>& located);
