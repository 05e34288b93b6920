/*
 * Checks both number lists and the order table of one image, and boils the findings down to one
 * answer.
 */
#include "ImageCheck.h"

bool ImageCheck::ToFix() const
{
    return !list2.Clean() || !list3.Clean() || (order.found && !order.disagreements.empty());
}

ImageCheck CheckImage(const CreatureTable& table)
{
    return {CheckNumberTable(table.rows, NumberTable::List2), CheckNumberTable(table.rows, NumberTable::List3),
            CheckOrderOf(table)};
}
