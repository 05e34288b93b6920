#include "HistoryMessages.h"

#include <ctime>

#include "CompanionMessages.h"
#include "Counted.h"
#include "Printable.h"

namespace {

// At most this many places are named in one message; the rest are counted.
constexpr std::size_t kPlacesNamed = 5;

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
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) ? text : "?";
}

std::string WhatDidIt(const HistoryRecord& record)
{
    return Printable(record.program + " " + record.command);
}

// "0A0 MonAb list2 (it wrote 500, the image holds 7), and 3 more".
std::string PlacesText(const std::vector<std::string>& names, const std::vector<WrittenPlace>& places)
{
    std::string text;
    for (std::size_t i = 0; i < places.size() && i < kPlacesNamed; ++i) {
        const WrittenPlace& place = places[i];
        text += (text.empty() ? "" : ", ") + PlaceText(names, place.table, place.index) + " " + TableName(place.table)
              + " (it wrote " + NumberText(place.wrote) + ", the image holds " + NumberText(place.holds) + ")";
    }
    if (places.size() > kPlacesNamed)
        text += ", and " + std::to_string(places.size() - kPlacesNamed) + " more";
    return text;
}

// What the folder held that was not used, as warnings.
void WarnAboutUse(CompanionOutput& output, const HistoryUse& use)
{
    if (use.damaged > 0)
        output.Warning(use.folder, Counted(static_cast<std::size_t>(use.damaged), "damaged record", "damaged records")
                                       + " of this image's history " + (use.damaged == 1 ? "is" : "are")
                                       + " not used (cut short or changed)");
    if (use.untrusted > 0)
        output.Warning(use.folder, Counted(static_cast<std::size_t>(use.untrusted), "history file", "history files")
                                       + " owned by " + use.untrustedOwner + ", or open to others, "
                                       + (use.untrusted == 1 ? "is" : "are") + " not read: a history is only ever your own");
    if (use.otherImages > 0)
        output.Warning(use.folder, Counted(static_cast<std::size_t>(use.otherImages), "record", "records")
                                       + " of an image of another game or revision at this place "
                                       + (use.otherImages == 1 ? "is" : "are") + " not used");
    if (use.elsewhere > 0)
        output.Warning(use.folder, Counted(static_cast<std::size_t>(use.elsewhere), "record", "records")
                                       + " of writes where this image's tables no longer are (moved since) "
                                       + (use.elsewhere == 1 ? "is" : "are") + " not used");
    if (use.otherFiles > 0)
        output.Warning(use.folder, Counted(static_cast<std::size_t>(use.otherFiles), "record", "records")
                                       + " at this place " + (use.otherFiles == 1 ? "is" : "are")
                                       + " of the file that was there before (this one was put there since, or saved "
                                         "whole by another program) and " + (use.otherFiles == 1 ? "is" : "are") + " not used");
    if (use.notFiles > 0)
        output.Warning(use.folder, Counted(static_cast<std::size_t>(use.notFiles), "history file", "history files")
                                       + (use.notFiles == 1 ? " is a link or no regular file, and is not read"
                                                            : " are links or no regular files, and are not read"));
    if (use.leftovers > 0)
        output.Warning(use.folder, Counted(static_cast<std::size_t>(use.leftovers), "file", "files")
                                       + " left by a trim of the history that was interrupted; the next trim removes "
                                       + (use.leftovers == 1 ? "it" : "them"));
}

std::string StateText(const std::vector<std::string>& names, const RecordedWrite& write)
{
    if (write.state == RecordedWrite::State::InEffect)
        return "can be undone";
    if (write.undoneBy > 0)
        return "undone by write " + std::to_string(write.undoneBy);
    if (write.state == RecordedWrite::State::Undone)
        return "undone (the image holds what it found)";
    if (write.undoableWithLater)
        return "written over by later writes; undo " + std::to_string(write.record.number) + " takes it back with them";
    return "changed since by another program: " + PlacesText(names, write.changed);
}

} // namespace

void TellHistory(CompanionOutput& output, const std::string& romPath, const HistoryOutcome& outcome,
                 const std::string& rightOrder)
{
    if (!TellOpened(output, romPath, outcome.image, false, rightOrder))
        return;
    if (outcome.status == HistoryOutcome::Status::HistoryUnreadable) {
        output.Error(romPath, "cannot read its history: " + HistoryProblemText(outcome.use.problem, outcome.use.folder));
        return;
    }
    WarnAboutUse(output, outcome.use);
    std::ostream& out = output.out;
    if (outcome.writes.empty()) {
        out << "no write of " << Printable(romPath) << " is recorded (the history is kept in "
            << Printable(outcome.use.folder) << ")\n";
        return;
    }
    const std::vector<std::string>& names = outcome.image.catalog.names;
    out << "writes of " << Printable(romPath) << ", newest first:\n";
    for (const RecordedWrite& write : outcome.writes)
        out << "  " << write.record.number << "  " << LocalTime(write.record.time) << "  " << WhatDidIt(write.record) << ", "
            << Counted(write.record.write.entries.size(), "entry", "entries") << ": " << StateText(names, write) << '\n';
    if (outcome.oldestKept == 2)
        out << "write 1 is no longer kept (each image keeps its last " << kKeptWritesPerImage << ")\n";
    else if (outcome.oldestKept > 2)
        out << "writes 1 to " << outcome.oldestKept - 1 << " are no longer kept (each image keeps its last "
            << kKeptWritesPerImage << ")\n";
}

void TellUndo(CompanionOutput& output, const UndoRequest& request, const UndoOutcome& outcome, const std::string& rightOrder)
{
    using Refusal = UndoOutcome::Refusal;
    if (!TellWriteStart(output, request, outcome, rightOrder))
        return;
    if (outcome.refusal == Refusal::HistoryUnreadable) {
        output.Error(request.romPath,
                     "cannot read its history: " + HistoryProblemText(outcome.use.problem, outcome.use.folder) + "; nothing written");
        return;
    }
    WarnAboutUse(output, outcome.use);
    const std::vector<std::string>& names = outcome.image.catalog.names;
    const std::string number = std::to_string(request.number);
    switch (outcome.refusal) {
    case Refusal::NothingRecorded:
        output.Error(request.romPath, "no write of this image is recorded (the history is kept in "
                                          + Printable(outcome.use.folder) + "); nothing to undo");
        return;
    case Refusal::NothingToUndo:
        output.Error(request.romPath, std::string("every recorded write of this image is undone already; ") + kProgram
                                          + " history " + Printable(request.romPath) + " lists them, and " + kProgram
                                          + " undo " + Printable(request.romPath) + " N takes back write N, an undo too");
        return;
    case Refusal::NoSuchWrite:
        output.Error(number, "there is no write " + number + " in the history of " + Printable(request.romPath)
                                 + " (it keeps "
                                 + (outcome.oldestKept == outcome.newest
                                        ? "write " + std::to_string(outcome.newest)
                                        : "writes " + std::to_string(outcome.oldestKept) + " to " + std::to_string(outcome.newest))
                                 + "); nothing written");
        return;
    case Refusal::ChangedSince:
        output.Error(request.romPath, "write " + std::to_string(outcome.blocking.number) + " ("
                                          + LocalTime(outcome.blocking.time) + ", " + WhatDidIt(outcome.blocking)
                                          + ") cannot be taken back: its entries were changed since by another program, or by a write "
                                            "the history does not keep: "
                                          + PlacesText(names, outcome.changed) + "; nothing written");
        return;
    default:
        break;
    }
    if (TellWriteFailed(output, outcome))
        return;
    std::ostream& out = output.out;
    for (const HistoryRecord& record : outcome.undone)
        out << "taking back write " << record.number << " (" << LocalTime(record.time) << ", " << WhatDidIt(record) << ")\n";
    if (outcome.refusal == Refusal::AlreadyBefore) {
        out << Printable(request.romPath) << " already holds what it held before write " << outcome.number
            << "; nothing to change\n";
        return;
    }
    const std::string recorded = outcome.recordedAs > 0 ? "; recorded as write " + std::to_string(outcome.recordedAs)
                                                               + ", which undo " + std::to_string(outcome.recordedAs)
                                                               + " takes back"
                                                         : std::string();
    TellChanges(output, request, outcome, outcome.changes, true, recorded);
}
