#pragma once

#include <string>
#include <vector>

#include "rom/RomNameTable.h"
#include "writes/ImageFile.h"

// Of a table's entries, how many must look right: 400 of 411, and as many in that proportion
// of an expansion's longer tables (a few odd entries in a hack still pass).
int EntriesNeeded(int entries);

// How much the name table looks like names: an entry does when it holds a 0xFF and the
// bytes in front of it are all characters (no byte without an entry, no control byte). The
// names up to the creature count the code gives are its check.
struct NameTableCheck {
    int entries = 0;
    int entriesLikeNames = 0;
    bool Plausible() const { return entries > 0 && entriesLikeNames >= EntriesNeeded(entries); }
};

// How much the two number lists look like the game's: nearly every entry a number (0 to 900)
// or none (code is mostly other values), at most half of them none (a block of 0xFF, free
// space, is no list), and many different numbers (zero-filled or repeated space is no list
// either: every release's lists hold hundreds).
struct NumberListCheck {
    std::array<int, 2> entries{};   // list2, list3: how many each holds
    std::array<int, 2> numbers{};   // list2, list3: entries that are a number or none
    std::array<int, 2> none{};      // list2, list3: entries that are none
    std::array<int, 2> distinct{};  // list2, list3: how many different numbers (0 to 900) they hold
    bool read = false;              // the lists could be read
    bool Plausible() const;
    bool FewNumbers() const;        // a list holds too few different numbers to be one
};

// An image as the editor and the companion load it, through its open file: one read of the name table,
// the decoded names and the checks, with its tables where opening it found them.
struct CreatureCatalog {
    RomNameTable table;
    std::vector<std::string> names;  // as the creature list shows them, when table.status is Loaded
    NameTableCheck check;
    NumberListCheck lists;
};

CreatureCatalog LoadCreatureCatalog(const ImageFile& image);
CreatureCatalog LoadCreatureCatalog(const RawFile& image);

// Why a loaded image is not written without asking: its tables' places are in doubt (never
// written, even when forced), its names or its lists do not look like the game's (written only
// when forced).
enum class CatalogDoubt { None, Places, Names, Lists };
CatalogDoubt DoubtOf(const CreatureCatalog& catalog);
// The lists look like the game's: Plausible, and where another tool put them elsewhere than the
// release keeps them, not FewNumbers.
bool ListsLookRight(const CreatureCatalog& catalog);

// The creatures whose name is name, ignoring letter case and accents.
std::vector<int> CreaturesNamed(const CreatureCatalog& catalog, const std::string& name);

// The creatures a name that none has was likely meant for, to suggest them: those whose name is
// name once spaces, punctuation and bracketed signs are left out of both ("farfetchd",
// "nidoran"); else those nearest to it by a slip or two of the finger (one for a name of four
// letters or fewer). Only suggested, never taken: a name that differs may be another
// creature's, as "NIDORAN[f]" and "NIDORAN[m]" are.
std::vector<int> CreaturesNear(const CreatureCatalog& catalog, const std::string& name);

// The names do not look right and the header's version byte is one the release table does not
// know: a later revision, whose tables lie elsewhere.
bool LooksLikeLaterRevision(const CreatureCatalog& catalog);

bool EntryLooksLikeName(const RomNameTable::NameEntry& entry);
