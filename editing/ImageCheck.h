#pragma once

#include "CommandImage.h"
#include "NumberCheck.h"
#include "OrderTable.h"

// check's whole report of an image read whole: its two number tables and its order table.
struct ImageCheck {
    NumberTableCheck list2;
    NumberTableCheck list3;
    OrderCheck order;

    // Something to fix: a number two creatures share, a number past 900, an order table out of
    // step with the lists. A creature without a number is not: none is a value each list may
    // hold, as the window and the CSV offer it. Nor is an order table that cannot be found,
    // since nothing is judged.
    bool ToFix() const;
};
ImageCheck CheckImage(const CreatureTable& table);
