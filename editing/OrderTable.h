#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommandImage.h"
#include "CreatureRows.h"
#include "ImageEdit.h"
#include "WriteCommand.h"

// The game's regional order table, 411 entries (an expansion's: as many as its code reads) right after the National/Regional list: entry
// h - 1 holds the national number of the creature whose ????? number is h. The game builds its
// regional list (and counts seen and caught creatures for it) from this table, not from each
// creature's own ????? entry; in an unmodified image the two agree.
struct OrderTable {
    std::vector<std::uint16_t> entries;  // the table's entries, unless the read failed
    FileProblem problem;
};
OrderTable ReadOrderTable(const RawFile& image, const TablePlaces& places);

// A creature whose ????? number h the table does not give its national number.
struct OrderDisagreement {
    int creature = 0;
    int regional = 0;           // its ????? number, h
    std::uint16_t holds = 0;    // what the table holds at h - 1
    std::uint16_t national = 0; // what it should hold: the creature's National/Regional number
};

// A place h that no creature's ????? number names, whose entry would not be a national number of
// its own once the lists' places are written (0, past 900, or held at another place too): the
// game would list one creature twice, or none. It takes a national number the table would no
// longer hold (one the write moves out of it, smallest first), else the smallest it holds nowhere.
struct OrderFill {
    int regional = 0;
    std::uint16_t holds = 0;
    std::uint16_t takes = 0;
};

struct OrderCheck {
    // The table looks like one: most entries national numbers (1 to 900), none of them twice.
    // Where it does not, nothing is judged. A table that order wrote always does.
    bool found = false;
    int places = 0;  // the table's entries: ????? numbers 1 to places
    std::vector<OrderDisagreement> disagreements;
    std::vector<int> repeated;  // creatures whose ????? number another creature has too
    std::vector<int> outside;   // creatures whose ????? number lies past the table's end (0 and none: not listed)
    // Creatures of the regional list whose National/Regional number the table cannot hold:
    std::vector<int> withoutNational;  // none, 0 or past 900
    std::vector<int> sharedNational;   // another creature of the regional list has it too
    std::vector<OrderFill> fills;      // judged only where order can write
    // What keeps order from writing the table: it writes national numbers only, each once.
    bool Refused() const
    {
        return !repeated.empty() || !outside.empty() || !withoutNational.empty() || !sharedNational.empty();
    }
};
OrderCheck CheckOrderTable(const std::vector<CreatureRow>& rows, const OrderTable& table);

// The entries that bring the table in step with the lists, as changes (table Order, index h - 1):
// the disagreements and the fills.
std::vector<PlannedChange> OrderChanges(const OrderCheck& check);

// The companion's order: the entries that disagree rewritten, only those, in place or into a
// copy (none: already in step; a copy is made all the same).
struct OrderOutcome : WriteOutcome {
    enum class Refusal {
        None,
        TablesUnreadable,  // see problem
        NotFound,          // the order table does not look like one: nothing judged
        Refused,           // see check.Refused(): nothing written
    };
    Refusal refusal = Refusal::None;  // PlanRefused: why
    OrderCheck check;
    std::vector<PlannedChange> changes;
};
OrderOutcome BringOrderInStep(const WriteRequest& request);

// What an edit of ????? numbers leaves of the order table: how many places order would change
// (-1: not changed, or the table does not look like one), and whether order could.
struct OrderStanding {
    int places = -1;
    bool refused = false;
};
OrderStanding OrderStandingWith(const RawFile& image, const TablePlaces& places, const std::vector<CreatureRow>& rows);
OrderStanding OrderStandingOf(const OrderCheck& check);

// check's report of the order table of an image read whole.
OrderCheck CheckOrderOf(const CreatureTable& table);
