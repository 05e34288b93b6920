#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommandImage.h"
#include "CreatureRows.h"
#include "ImageEdit.h"
#include "WriteCommand.h"

// The game's regional order table, 411 entries right after the National/Regional list: entry
// h - 1 holds the national number of the creature whose ????? number is h. The game builds its
// regional list (and counts seen and caught creatures for it) from this table, not from each
// creature's own ????? entry; in an unmodified image the two agree.
struct OrderTable {
    std::vector<std::uint16_t> entries;  // kCreatureCount of them, unless the read failed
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

struct OrderCheck {
    // The table looks like one: every entry a national number (1 to 900), none twice. Where it
    // does not, nothing is judged.
    bool found = false;
    std::vector<OrderDisagreement> disagreements;
    std::vector<int> repeated;  // creatures whose ????? number another creature has too
    std::vector<int> outside;   // creatures whose ????? number lies past 411 (0 and none: not listed)
};
OrderCheck CheckOrderTable(const std::vector<CreatureRow>& rows, const OrderTable& table);

// The entries that bring the table in step with the lists, as changes (table Order, index h - 1).
std::vector<PlannedChange> OrderChanges(const OrderCheck& check);

// The companion's order: the entries that disagree rewritten, only those, in place or into a
// copy (none: already in step; a copy is made all the same).
struct OrderOutcome : WriteOutcome {
    enum class Refusal {
        None,
        TablesUnreadable,  // see problem
        NotFound,          // the order table does not look like one: nothing judged
        Refused,           // ????? numbers repeat or lie past 411: see check
    };
    Refusal refusal = Refusal::None;  // PlanRefused: why
    OrderCheck check;
    std::vector<PlannedChange> changes;
};
OrderOutcome BringOrderInStep(const WriteRequest& request);

// How many places of the order table disagree with rows (the lists as they are, or will be after
// an edit of ????? numbers), or -1 where the table does not look like one.
int OrderDisagreementsWith(const RawFile& image, const TablePlaces& places, const std::vector<CreatureRow>& rows);

// check's report of the order table of an image read whole.
OrderCheck CheckOrderOf(const CreatureTable& table);
