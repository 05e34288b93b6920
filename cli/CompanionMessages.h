#pragma once

#include "CompanionOutput.h"
#include "editing/CommandImage.h"
#include "editing/CreatureRows.h"
#include "editing/CreatureSet.h"
#include "editing/ImageEdit.h"
#include "editing/NumberCheck.h"

// The companion's common words: the image opened and refused, creatures and their numbers as
// every command shows them, lookups; each command's outcome has its file (ImportMessages,
// SetMessages, OrderMessages, HistoryMessages, PatchMessages), the stages every write shares
// theirs (WriteStageMessages).

std::string Title(const SupportedGame& game);
// "005 NAME, 009 NAME"; a number several creatures share, "9: 005 NAME, 009 NAME"; a number
// past 900, "004 NAME (4660)".
std::string CreaturesText(const CreatureCatalog& catalog, const std::vector<int>& creatures);
std::string SharedText(const CreatureCatalog& catalog, std::uint16_t value, const std::vector<int>& creatures);
std::string OutsideText(const CreatureCatalog& catalog, int creature, std::uint16_t value);
std::string NumberText(std::uint16_t value);
std::string NumberText(const std::optional<std::uint16_t>& value);
std::string TableName(NumberTable table);
std::string PrintableCode(const std::string& code);
// The header's version byte and what it makes of the image: "1 (revision 1)".
std::string VersionText(const RomNameTable& table);
// Why the image's table cannot be edited, for a loaded table: the empty text.
std::string TableRefusal(const RomNameTable& table);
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
// check's report of one table: its shared numbers, those past 900 and the creatures without a
// number, with the creatures' names.
void PrintTableCheck(CompanionOutput& output, const CreatureCatalog& catalog, const char* heading,
                     const NumberTableCheck& check);

// Who a creature key names when it is not one, or whom it was likely meant for.
void TellLookup(CompanionOutput& output, const std::string& key, const CreatureCatalog& catalog, const CreatureLookup& found);
