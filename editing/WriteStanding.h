#pragma once

#include <vector>

#include "CreatureRows.h"
#include "ImageEdit.h"
#include "NumberCheck.h"
#include "OrderTable.h"

// What the game sees once some creatures' numbers are written: the numbers the changes gave that
// other creatures hold too, and the regional order table against the two lists.
struct WriteStanding {
    NumberTableCheck list2Shared;
    NumberTableCheck list3Shared;
    OrderCheck order;  // found: false where the table does not look like one
    bool OrderOutOfStep() const { return OrderStandingOf(order).places > 0; }
};
// rows: the creatures as the changes leave them.
WriteStanding StandingAfter(const RawFile& image, const TablePlaces& places, const std::vector<CreatureRow>& rows,
                            const std::vector<PlannedChange>& changes);
