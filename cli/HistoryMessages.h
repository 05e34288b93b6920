#pragma once

#include <string>

#include "CompanionOutput.h"
#include "editing/WriteUndo.h"

// The companion's wording of the history of writes and of undo.

void TellHistory(CompanionOutput& output, const std::string& romPath, const HistoryOutcome& outcome,
                 const std::string& rightOrder);
void TellUndo(CompanionOutput& output, const UndoRequest& request, const UndoOutcome& outcome, const std::string& rightOrder);
