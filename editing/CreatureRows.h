#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CreatureCatalog.h"
#include "NumberEntries.h"

// One creature with its two numbers as stored.
struct CreatureRow {
    int creatureIndex = 0;
    std::string name;
    std::uint16_t list2 = 0;
    std::optional<std::uint16_t> list3;  // none where the ????? list ends before the creature
};

// All creatures of a loaded catalog with their stored numbers; no rows when the read failed.
struct CreatureRows {
    std::vector<CreatureRow> rows;
    FileProblem problem;
};
CreatureRows ReadCreatureRows(const RawFile& image, const CreatureCatalog& catalog);
// The same without the names, for the tables at places.
CreatureRows ReadNumberRows(const RawFile& image, const TablePlaces& places);

// One creature's two entries, each with its own problem.
struct CreatureNumbers {
    EntryRead list2;
    EntryRead list3;
};
CreatureNumbers ReadCreatureNumbers(const RawFile& image, const TablePlaces& places, int creatureIndex);
