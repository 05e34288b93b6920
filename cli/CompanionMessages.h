#pragma once

#include <string>
#include <vector>

#include "editing/CommandImage.h"
#include "CompanionOutput.h"
#include "editing/CreatureImport.h"
#include "editing/CreatureRows.h"
#include "editing/CreatureSet.h"
#include "editing/NumberCheck.h"
#include "editing/OrderTable.h"
#include "editing/WriteCommand.h"

// The companion's wording of the verdicts that editing/ returns, in one place, as the window's
// messages are in WindowMessages.

std::string NumberText(std::uint16_t value);
std::string NumberText(const std::optional<std::uint16_t>& value);
std::string TableName(NumberTable table);
std::string PrintableCode(const std::string& code);
std::string ImplausibleReason(const CreatureCatalog& catalog);
// The header's version byte and what it makes of the image: "1 (revision 1)".
std::string VersionText(const RomNameTable& table);
// Why the image's table cannot be edited, for a loaded table: the empty text.
std::string TableRefusal(const RomNameTable& table);
// A write that failed, with what to look at when the system refused it.
std::string CannotWrite(const FileProblem& problem, const std::string& target);

// What opening found of an interrupted write, then why the image cannot serve the command, if
// it cannot; rightOrder: the command as it should have been typed, should a text file stand in
// the image's place. False: the command ends.
bool TellOpened(CompanionOutput& output, const std::string& romPath, const CommandImage& image, bool edit,
                const std::string& rightOrder);
// For a read: what is wrong with a loaded image's names, as a warning.
void WarnIfDoubtful(CompanionOutput& output, const std::string& romPath, const CommandImage& image);

void PrintRow(CompanionOutput& output, const CreatureRow& row);
// A creature's entry by its number and name; an entry of the order table by its ????? number.
std::string PlaceText(const std::vector<std::string>& names, NumberTable table, int index);
void PrintChanges(CompanionOutput& output, const std::vector<std::string>& names, const std::vector<PlannedChange>& changes);
// check's report of one table: its shared numbers and those past 900 with the creatures' names,
// the creatures without a number by their numbers alone (an image has many).
void PrintTableCheck(CompanionOutput& output, const CreatureCatalog& catalog, const char* heading,
                     const NumberTableCheck& check);

void PrintOrderCheck(CompanionOutput& output, const std::string& romPath, const CreatureCatalog& catalog,
                     const OrderCheck& check);
// After an edit of ????? numbers: how many places of the order table disagree now, if any.
void TellOrderAfter(CompanionOutput& output, const std::string& romPath, const OrderStanding& order, bool written);
void TellOrder(CompanionOutput& output, const WriteRequest& request, const OrderOutcome& outcome, const std::string& rightOrder);

// Why the history cannot be used: its folder, and what is wrong with it.
std::string HistoryProblemText(const FileProblem& problem, const std::string& folder);
// After a write that succeeded: a warning when its record could not be kept, or the history not trimmed.
void TellNotRecorded(CompanionOutput& output, const std::string& target, const FileProblem& notRecorded,
                     const FileProblem& notTrimmed);

// Who a creature key names when it is not one, or whom it was likely meant for.
void TellLookup(CompanionOutput& output, const std::string& key, const CreatureCatalog& catalog, const CreatureLookup& found);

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

// The import's and set's outcomes, worded; the exit status is the caller's.
void TellImport(CompanionOutput& output, const ImportRequest& request, const ImportOutcome& outcome,
                const std::string& rightOrder);
void TellSet(CompanionOutput& output, const SetRequest& request, const SetOutcome& outcome, const std::string& rightOrder);
