#pragma once

#include <string>
#include <vector>

#include "RomImage.h"

// How much the name table looks like names: an entry does when it holds a 0xFF and the
// bytes in front of it are all characters (no byte without an entry, no control byte).
struct NameTableCheck {
    static constexpr int kNeeded = 400;  // of 411: a few odd names in a hack still pass

    int entriesLikeNames = 0;
    bool Plausible() const { return entriesLikeNames >= kNeeded; }
};

// An image as the editor and the companion load it: one read of the name table,
// the decoded names and the check.
struct CreatureCatalog {
    RomNameTable table;
    std::vector<std::string> names;  // as the creature list shows them, when table.status is Loaded
    NameTableCheck check;
};

CreatureCatalog LoadCreatureCatalog(const std::string& utf8Path);

bool EntryLooksLikeName(const RomNameTable::NameEntry& entry);

// One creature with its two numbers as stored.
struct CreatureRow {
    int creatureIndex = 0;
    std::string name;
    std::uint16_t list2 = 0;
    std::uint16_t list3 = 0;
};

// All creatures of a loaded catalog with their stored numbers; empty when a read failed
// (the byte helpers have reported it).
std::vector<CreatureRow> ReadCreatureRows(const std::string& utf8Path, const CreatureCatalog& catalog);
