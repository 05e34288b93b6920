#pragma once

#include <string>

#include "CompanionOutput.h"
#include "FileProblem.h"
#include "WriteUndo.h"

// The companion's wording of the history of writes and of undo.

// Why the history cannot be used: its folder, and what is wrong with it.
std::string HistoryProblemText(const FileProblem& problem, const std::string& folder);
// After a write that succeeded: a warning when its record could not be kept.
void TellNotRecorded(CompanionOutput& output, const std::string& target, const FileProblem& notRecorded);

void TellHistory(CompanionOutput& output, const std::string& romPath, const HistoryOutcome& outcome,
                 const std::string& rightOrder);
void TellUndo(CompanionOutput& output, const UndoRequest& request, const UndoOutcome& outcome, const std::string& rightOrder);
