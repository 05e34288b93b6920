#pragma once

#include <string>
#include <vector>

#include "rom/RomNameTable.h"

// How much the name table looks like names: an entry does when it holds a 0xFF and the
// bytes in front of it are all characters (no byte without an entry, no control byte).
struct NameTableCheck {
    static constexpr int kNeeded = 400;  // of 411: a few odd names in a hack still pass

    int entriesLikeNames = 0;
    bool Plausible() const { return entriesLikeNames >= kNeeded; }
};

// An image as the editor and the companion load it, through its open file: one read of the name table,
// the decoded names and the check.
struct CreatureCatalog {
    RomNameTable table;
    std::vector<std::string> names;  // as the creature list shows them, when table.status is Loaded
    NameTableCheck check;
};

CreatureCatalog LoadCreatureCatalog(const RawFile& image);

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
