/*
 * Words the history listing and the result of an undo for the terminal. Both entry points first
 * let a shared helper report on opening the image, then stop at an unreadable history, and only
 * then warn about records left unused and tell the rest. Errors and warnings go through
 * CompanionOutput's methods, while the listing and the lines on what is taken back go to its out
 * stream. The helpers above them turn times, changed places and the state of a write into phrases
 * that both share or that the listing fills in.
 */
#include "HistoryMessages.h"

#include <ctime>

#include "CompanionMessages.h"
#include "Printable.h"
#include "WriteStageMessages.h"
#include "messages/Translation.h"

namespace {

// At most this many places are named in one message; the rest are counted.
constexpr std::size_t kPlacesNamed = 5;

// Takes microseconds since the epoch and drops the fraction of a second: 1700000000123456 becomes
// 1700000000 seconds before it is turned into local time. The same record therefore reads
// differently under another time zone.
std::string LocalTime(std::int64_t microseconds)
{
    const std::time_t time = static_cast<std::time_t>(microseconds / 1000000);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &time);
#else
    localtime_r(&time, &local);
#endif
    char text[32];
    // strftime returns 0 when the text does not fit the buffer, whose contents are then
    // unspecified, so "?" is given instead. A four-digit year needs 19 characters and the ending
    // null.
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) ? text : "?";
}

std::string WhatDidIt(const HistoryRecord& record)
{
    // Program and command come from the stored record, so they pass through Printable before they
    // reach the terminal.
    return Printable(record.program + " " + record.command);
}

// "0A0 MonAb list2 (it wrote 500, the image holds 7), and 3 more".
std::string PlacesText(const std::vector<std::string>& names, const std::vector<WrittenPlace>& places)
{
    std::string text;
    // Stops at kPlacesNamed, so the message stays short however many entries changed. With 7
    // places, 5 are spelled out and the text ends in "and 2 more".
    for (std::size_t i = 0; i < places.size() && i < kPlacesNamed; ++i) {
        const WrittenPlace& place = places[i];
        // TRANSLATORS: one entry a later write changed: "0A0 MonAb list2 (it wrote 500, the image holds 7)".
        const std::string entry = Fill(Tr("%1 %2 (it wrote %3, the image holds %4)"),
                                       {PlaceText(names, place.table, place.index), TableName(place.table),
                                        NumberText(place.wrote), NumberText(place.holds)});
        text += (text.empty() ? "" : ", ") + entry;
    }
    if (places.size() > kPlacesNamed) {
        // The subtraction is unsigned and relies on the test above; the plural form follows the
        // number left out, not the total.
        const std::size_t more = places.size() - kPlacesNamed;
        // TRANSLATORS: after the entries named: "0A0 MonAb list2 (...), ..., and 3 more".
        text = Fill(TrN("%1, and %2 more", "%1, and %2 more", static_cast<long long>(more)), {text, std::to_string(more)});
    }
    return text;
}

std::string CountText(int count)
{
    return std::to_string(count);
}

// What the folder held that was not used, as warnings.
void WarnAboutUse(CompanionOutput& output, const HistoryUse& use)
{
    // Each count is judged by itself, so one history can give several warnings, and a count of
    // zero gives none. They are filed under the history folder rather than the image, as that is
    // where the unused files lie.
    if (use.damaged > 0)
        output.Warning(use.folder, Fill(TrN("%1 damaged record of this image's history is not used (cut short or changed)",
                                            "%1 damaged records of this image's history are not used (cut short or changed)",
                                            use.damaged),
                                        {CountText(use.damaged)}));
    if (use.untrusted > 0)
        output.Warning(use.folder, Fill(TrN("%1 history file owned by %2, or open to others, is not read: a history is "
                                            "only ever your own",
                                            "%1 history files owned by %2, or open to others, are not read: a history is "
                                            "only ever your own",
                                            use.untrusted),
                                        {CountText(use.untrusted), use.untrustedOwner}));
    if (use.otherImages > 0)
        output.Warning(use.folder, Fill(TrN("%1 record of an image of another game or revision at this place is not used",
                                            "%1 records of an image of another game or revision at this place are not used",
                                            use.otherImages),
                                        {CountText(use.otherImages)}));
    if (use.elsewhere > 0)
        output.Warning(use.folder, Fill(TrN("%1 record of writes where this image's tables no longer are (moved since) is "
                                            "not used",
                                            "%1 records of writes where this image's tables no longer are (moved since) are "
                                            "not used",
                                            use.elsewhere),
                                        {CountText(use.elsewhere)}));
    if (use.otherFiles > 0)
        output.Warning(use.folder, Fill(TrN("%1 record at this place is of the file that was there before (this one was put "
                                            "there since, or saved whole by another program) and is not used",
                                            "%1 records at this place are of the file that was there before (this one was put "
                                            "there since, or saved whole by another program) and are not used",
                                            use.otherFiles),
                                        {CountText(use.otherFiles)}));
    if (use.notFiles > 0)
        output.Warning(use.folder, Fill(TrN("%1 history file is a link or no regular file, and is not read",
                                            "%1 history files are links or no regular files, and are not read", use.notFiles),
                                        {CountText(use.notFiles)}));
    if (use.leftovers > 0)
        output.Warning(use.folder, Fill(TrN("%1 file left by a trim of the history that was interrupted; the next trim "
                                            "removes it",
                                            "%1 files left by a trim of the history that was interrupted; the next trim "
                                            "removes them",
                                            use.leftovers),
                                        {CountText(use.leftovers)}));
}

std::string StateText(const std::vector<std::string>& names, const RecordedWrite& write)
{
    // The order of these tests matters: each later phrase assumes that the earlier ones did not
    // apply.
    if (write.state == RecordedWrite::State::InEffect)
        return Tr("can be undone");
    // Asked before the Undone state, so that the undoing write is named whenever its number is
    // known.
    if (write.undoneBy > 0)
        return Fill(Tr("undone by write %1"), {std::to_string(write.undoneBy)});
    // Undone with no undoing write on record: the phrase rests on what the image holds now.
    if (write.state == RecordedWrite::State::Undone)
        return Tr("undone (the image holds what it found)");
    // Later recorded writes cover this one, and undoing it takes them back too, so the phrase
    // gives the number to pass to undo.
    if (write.undoableWithLater)
        return Fill(Tr("written over by later writes; undo %1 takes it back with them"), {std::to_string(write.record.number)});
    // What is left is a write whose entries no longer hold what it wrote and which undo cannot
    // reach; the places in write.changed show where.
    return Fill(Tr("changed since by another program: %1"), {PlacesText(names, write.changed)});
}

} // namespace

// Prints one line per recorded write, or a single line when there is none. Nothing is returned, so
// a caller that needs a status has to take it from the outcome.
void TellHistory(CompanionOutput& output, const std::string& romPath, const HistoryOutcome& outcome,
                 const std::string& rightOrder)
{
    if (!TellOpened(output, romPath, outcome.image, false, rightOrder))
        return;
    // Comes before the warnings, because the counts in outcome.use describe a history that was
    // read.
    if (outcome.status == HistoryOutcome::Status::HistoryUnreadable) {
        output.Error(romPath, Fill(Tr("cannot read its history: %1"), {HistoryProblemText(outcome.use.problem, outcome.use.folder)}));
        return;
    }
    WarnAboutUse(output, outcome.use);
    std::ostream& out = output.out;
    // The folder is named so that a user who expected writes can see which history was looked at.
    // Returning here also skips the closing note on writes no longer kept.
    if (outcome.writes.empty()) {
        out << Fill(Tr("no write of %1 is recorded (the history is kept in %2)"),
                    {Printable(romPath), Printable(outcome.use.folder)})
            << '\n';
        return;
    }
    const std::vector<std::string>& names = outcome.image.catalog.names;
    out << Fill(Tr("writes of %1, newest first:"), {Printable(romPath)}) << '\n';
    // Printed in the order given: the heading promises newest first, so outcome.writes must
    // already be sorted that way.
    for (const RecordedWrite& write : outcome.writes) {
        const std::size_t entries = write.record.write.entries.size();
        // TRANSLATORS: a line of history: its number, when, what made it, "3 entries", and whether it can be undone.
        out << Fill(TrN("  %1  %2  %3, %4 entry: %5", "  %1  %2  %3, %4 entries: %5", static_cast<long long>(entries)),
                    {std::to_string(write.record.number), LocalTime(write.record.time), WhatDidIt(write.record),
                     std::to_string(entries), StateText(names, write)})
            << '\n';
    }
    const std::string kept = std::to_string(kKeptWritesPerImage);
    // Numbers start at 1, so an oldest kept write of 2 means that just write 1 is gone, while 5
    // gives "writes 1 to 4". At 1 nothing has been dropped and nothing is said.
    if (outcome.oldestKept == 2)
        out << Fill(Tr("write 1 is no longer kept (each image keeps its last %1)"), {kept}) << '\n';
    else if (outcome.oldestKept > 2)
        out << Fill(Tr("writes 1 to %1 are no longer kept (each image keeps its last %2)"),
                    {std::to_string(outcome.oldestKept - 1), kept})
            << '\n';
}

// Goes from the general to the particular: opening the image, reading the history, refusals of
// this undo, failure of the write itself, and last the changes. Each stage that ends the undo
// prints its own message and returns, so the later ones can rely on it having passed.
void TellUndo(CompanionOutput& output, const UndoRequest& request, const UndoOutcome& outcome, const std::string& rightOrder)
{
    using Refusal = UndoOutcome::Refusal;
    if (!TellWriteStart(output, request, outcome, rightOrder))
        return;
    // Handled ahead of the switch so that WarnAboutUse runs for the other refusals but not for a
    // history that could not be read.
    if (outcome.refusal == Refusal::HistoryUnreadable) {
        output.Error(request.romPath, Fill(Tr("cannot read its history: %1; nothing written"),
                                           {HistoryProblemText(outcome.use.problem, outcome.use.folder)}));
        return;
    }
    WarnAboutUse(output, outcome.use);
    const std::vector<std::string>& names = outcome.image.catalog.names;
    const std::string number = std::to_string(request.number);
    switch (outcome.refusal) {
    case Refusal::NothingRecorded:
        output.Error(request.romPath, Fill(Tr("no write of this image is recorded (the history is kept in %1); nothing to undo"),
                                           {Printable(outcome.use.folder)}));
        return;
    // Records exist here, unlike in the case above, so the message points to the listing and to
    // undoing an undo by its number.
    case Refusal::NothingToUndo:
        output.Error(request.romPath, Fill(Tr("every recorded write of this image is undone already; %1 history %2 lists them, "
                                              "and %1 undo %2 N takes back write N, an undo too"),
                                           {kProgram, ShellWord(request.romPath)}));
        return;
    // The error is filed under the number asked for, not under the image, since the number is what
    // is wrong.
    case Refusal::NoSuchWrite:
        // Equal ends mean a single kept write, which is named alone; otherwise the range is given,
        // such as "writes 3 to 12".
        output.Error(number, outcome.oldestKept == outcome.newest
                                 ? Fill(Tr("there is no write %1 in the history of %2 (it keeps write %3); nothing written"),
                                        {number, Printable(request.romPath), std::to_string(outcome.newest)})
                                 : Fill(Tr("there is no write %1 in the history of %2 (it keeps writes %3 to %4); nothing "
                                           "written"),
                                        {number, Printable(request.romPath), std::to_string(outcome.oldestKept),
                                         std::to_string(outcome.newest)}));
        return;
    // The blocking write is described from its own record, as it need not be the one the user
    // asked for. PlacesText then shows what it wrote beside what the image holds.
    case Refusal::ChangedSince:
        output.Error(request.romPath, Fill(Tr("write %1 (%2, %3) cannot be taken back: its entries were changed since by another "
                                              "program, or by a write the history does not keep: %4; nothing written"),
                                           {std::to_string(outcome.blocking.number), LocalTime(outcome.blocking.time),
                                            WhatDidIt(outcome.blocking), PlacesText(names, outcome.changed)}));
        return;
    // No refusal and AlreadyBefore both go on: the latter still lists the writes concerned before
    // it says that nothing changes.
    default:
        break;
    }
    if (TellWriteFailed(output, outcome))
        return;
    std::ostream& out = output.out;
    // Undoing an older write can take back later ones with it, so there may be several lines.
    for (const HistoryRecord& record : outcome.undone)
        out << Fill(Tr("taking back write %1 (%2, %3)"), {std::to_string(record.number), LocalTime(record.time), WhatDidIt(record)})
            << '\n';
    // Has to return before TellChanges, which would report changes where there are none.
    if (outcome.refusal == Refusal::AlreadyBefore) {
        out << Fill(Tr("%1 already holds what it held before write %2; nothing to change"),
                    {Printable(request.romPath), std::to_string(outcome.number)})
            << '\n';
        return;
    }
    // TRANSLATORS: follows "N entries changed in FILE" after an undo.
    const std::string recorded = outcome.recordedAs > 0 ? Fill(Tr("; recorded as write %1, which undo %1 takes back"),
                                                               {std::to_string(outcome.recordedAs)})
                                                         : std::string();
    // The recorded text is empty when recordedAs is 0, so no number is promised. With 13 it reads
    // "; recorded as write 13, which undo 13 takes back".
    TellChanges(output, request, outcome, outcome.changes, true, recorded);
}
