#pragma once

#include <QByteArray>
#include <QString>

#include "rom/TablePlaces.h"

// Synthetic images of the expansions measured on real ones, with their facts planted: where the
// names, the lists, the order table and the new code lie, what the code's words and pools hold.
// A shift moves everything the expansion placed (never the release's own code), so that a test
// also sees them at other places than the measured ones.
enum class ExpansionKind {
    FireRedHooked,   // 1,267 creatures; names and list2 moved, list3 and order left at the release's places
    EmeraldHooked,   // 775 creatures; every table moved, the old ones filled with 0xFF
    SeparateTables,  // an Emerald decompilation expansion: 1,206 creatures, an order table of 211
    SpeciesRecords,  // an Emerald decompilation build with species records and no name table
};

struct ExpansionImage {
    QByteArray bytes;
    TablePlaces used;            // where the game reads each table, and how many entries each has
    std::int64_t codeAt = 0;     // where its look-up code starts
    std::int64_t hookAt = -1;    // where the new national look-up starts, for a hooked one
};
ExpansionImage MakeExpansion(ExpansionKind kind, std::int64_t shift = 0);
// Emerald's hooked kind with as many creatures as asked, its tables one after another.
ExpansionImage MakeEmeraldExpansionOf(int creatures);

// Creature i's name in an expansion: "EX" and its number, "EX4F3".
QString ExpansionName(int creatureIndex);
// The lists as planted: each creature's national number its own (past 898, a form's: those of
// the first creatures again) and, where the
// ????? list has its entry, its ????? number its own within the order table (0 past it, and
// past 898).
quint16 ExpansionList2(int creatureIndex);
quint16 ExpansionList3(const TablePlaces& at, int creatureIndex);
