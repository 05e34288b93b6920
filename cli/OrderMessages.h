#pragma once

#include <string>

#include "CompanionOutput.h"
#include "editing/OrderTable.h"

// The regional order table: check's report of it, what an edit leaves of it, order's outcome.
void PrintOrderCheck(CompanionOutput& output, const std::string& romPath, const CreatureCatalog& catalog,
                     const OrderCheck& check);
// After an edit of ????? numbers: how many places of the order table disagree now, if any.
void TellOrderAfter(CompanionOutput& output, const std::string& romPath, const OrderStanding& order, bool written);
void TellOrder(CompanionOutput& output, const WriteRequest& request, const OrderOutcome& outcome, const std::string& rightOrder);
