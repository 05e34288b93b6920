#pragma once

#include <string>
#include <vector>

#include "CompanionOutput.h"
#include "editing/NumberCheck.h"
#include "editing/WriteCommand.h"

// The companion's wording of the stages every command that writes shares.

// A write that failed, with what to look at when the system refused it.
std::string CannotWrite(const FileProblem& problem, const std::string& target);

// Why the history cannot be used: its folder, and what is wrong with it.
std::string HistoryProblemText(const FileProblem& problem, const std::string& folder);
// After a write that succeeded: a warning when its record could not be kept, or the history not trimmed.
void TellNotRecorded(CompanionOutput& output, const std::string& target, const FileProblem& notRecorded,
                     const FileProblem& notTrimmed);

// What check would say of a table just written (or, not written, that a dry run would leave), as
// one warning; nothing when it is clean.
void WarnIfUnusual(CompanionOutput& output, const std::string& where, const CreatureCatalog& catalog, const char* table,
                   const NumberTableCheck& check, bool written);

// The stages every command that writes shares, worded once. First -o onto an input, what opening
// found and the names' doubt: false when the command ends there.
bool TellWriteStart(CompanionOutput& output, const WriteRequest& request, const WriteOutcome& outcome,
                    const std::string& rightOrder);
// A write that failed: told, true.
bool TellWriteFailed(CompanionOutput& output, const WriteOutcome& outcome);
// The changes and the lines that explain them, then what came of them: what a dry run would
// change, or (countLine) how many entries changed in the target, with recorded after; a record
// that could not be kept.
void TellChanges(CompanionOutput& output, const WriteRequest& request, const WriteOutcome& outcome,
                 const std::vector<PlannedChange>& changes, bool countLine, const std::string& recorded = {},
                 const std::vector<std::string>& explained = {});
