/*
 * Checks numbers against rows that already carry the changes, so the result can be had before
 * anything is written.
 */
#include "WriteStanding.h"

WriteStanding StandingAfter(const RawFile& image, const TablePlaces& places, const std::vector<CreatureRow>& rows,
                            const std::vector<PlannedChange>& changes)
{
    WriteStanding standing;
    for (const PlannedChange& change : changes)
        if (change.table != NumberTable::Order)
            (change.table == NumberTable::List2 ? standing.list2Shared : standing.list3Shared) =
                SharedWith(CheckNumberTable(rows, change.table), change.to);
    // Order entries come from the image's present bytes; changes to them are not applied here.
    standing.order = CheckOrderTable(rows, ReadOrderTable(image, places));
    return standing;
}
