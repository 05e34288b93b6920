#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CreatureCatalog.h"
#include "NumberEntries.h"

// One creature with its two numbers as stored.
struct CreatureRow {
    int creatureIndex = 0;
    std::string name;
    std::uint16_t list2 = 0;
    std::uint16_t list3 = 0;
};

// All creatures of a loaded catalog with their stored numbers, read through one open file;
// no rows when the read failed.
struct CreatureRows {
    std::vector<CreatureRow> rows;
    FileProblem problem;
};
CreatureRows ReadCreatureRows(const std::string& utf8Path, const CreatureCatalog& catalog);

// One creature's two entries, each read on its own through the byte helpers.
struct CreatureNumbers {
    EntryRead list2;
    EntryRead list3;
};
CreatureNumbers ReadCreatureNumbers(const std::string& utf8Path, const SupportedGame& game, int creatureIndex);
