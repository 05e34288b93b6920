#include "HistoryMessages.h"

#include <ctime>

#include "CompanionMessages.h"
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

std::string EntriesText(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " entry" : " entries");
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
        output.Warning(use.folder, std::to_string(use.damaged)
                                       + " damaged record(s) of this image's history are not used (cut short or changed)");
    if (use.untrusted > 0)
        output.Warning(use.folder, std::to_string(use.untrusted) + " history file(s) owned by " + use.untrustedOwner
                                       + ", or open to others, are not read: a history is only ever your own");
    if (use.otherImages > 0)
        output.Warning(use.folder, std::to_string(use.otherImages)
                                       + " record(s) of an image of another game or revision at this place are not used");
    if (use.otherFiles > 0)
        output.Warning(use.folder, std::to_string(use.otherFiles)
                                       + " record(s) at this place are of the file that was there before (this one was put "
                                         "there since, or saved whole by another program) and are not used");
    if (use.notFiles > 0)
        output.Warning(use.folder, std::to_string(use.notFiles)
                                       + " history file(s) are links or no regular files, and are not read");
    if (use.leftovers > 0)
        output.Warning(use.folder, std::to_string(use.leftovers)
                                       + " file(s) left by a trim of the history that was interrupted; the next trim "
                                         "removes them");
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
            << EntriesText(write.record.write.entries.size()) << ": " << StateText(names, write) << '\n';
    if (outcome.oldestKept > 1)
        out << "writes 1 to " << outcome.oldestKept - 1 << " are no longer kept (each image keeps its last "
            << kKeptWritesPerImage << ")\n";
}

void TellUndo(CompanionOutput& output, const UndoRequest& request, const UndoOutcome& outcome, const std::string& rightOrder)
{
    using Status = UndoOutcome::Status;
    if (outcome.status == Status::OutputIsInput) {
        output.Error(request.outputPath, "is the image itself; the copy must go to another file (nothing written)");
        return;
    }
    const bool inPlace = request.outputPath.empty() && !request.dryRun;
    if (!TellOpened(output, request.romPath, outcome.image, inPlace, rightOrder))
        return;
    if (outcome.status == Status::HistoryUnreadable) {
        output.Error(request.romPath,
                     "cannot read its history: " + HistoryProblemText(outcome.use.problem, outcome.use.folder) + "; nothing written");
        return;
    }
    WarnAboutUse(output, outcome.use);
    const std::vector<std::string>& names = outcome.image.catalog.names;
    const std::string number = std::to_string(request.number);
    switch (outcome.status) {
    case Status::NothingRecorded:
        output.Error(request.romPath, "no write of this image is recorded (the history is kept in "
                                          + Printable(outcome.use.folder) + "); nothing to undo");
        return;
    case Status::NothingToUndo:
        output.Error(request.romPath, std::string("every recorded write of this image is undone already; ") + kProgram
                                          + " history " + Printable(request.romPath) + " lists them, and " + kProgram
                                          + " undo " + Printable(request.romPath) + " N takes back write N, an undo too");
        return;
    case Status::NoSuchWrite:
        output.Error(number, "there is no write " + number + " in the history of " + Printable(request.romPath)
                                 + " (it keeps writes " + std::to_string(outcome.oldestKept) + " to "
                                 + std::to_string(outcome.newest) + "); nothing written");
        return;
    case Status::ChangedSince:
        output.Error(request.romPath, "write " + std::to_string(outcome.blocking.number) + " ("
                                          + LocalTime(outcome.blocking.time) + ", " + WhatDidIt(outcome.blocking)
                                          + ") cannot be taken back: its entries were changed since by another program, or by a write "
                                            "the history does not keep: "
                                          + PlacesText(names, outcome.changed) + "; nothing written");
        return;
    case Status::WriteFailed:
        output.Error(outcome.target, CannotWrite(outcome.problem, outcome.target));
        return;
    default:
        break;
    }
    std::ostream& out = output.out;
    for (const HistoryRecord& record : outcome.undone)
        out << "taking back write " << record.number << " (" << LocalTime(record.time) << ", " << WhatDidIt(record) << ")\n";
    if (outcome.status == Status::AlreadyBefore) {
        out << Printable(request.romPath) << " already holds what it held before write " << outcome.number
            << "; nothing to change\n";
        return;
    }
    PrintChanges(output, names, outcome.changes);
    if (outcome.status == Status::DryRun) {
        out << outcome.changes.size() << " entries would change; nothing written (dry run)\n";
        return;
    }
    output.written.push_back(outcome.target);
    out << outcome.changes.size() << " entries changed in " << Printable(outcome.target);
    if (outcome.recordedAs > 0)
        out << "; recorded as write " << outcome.recordedAs << ", which undo " << outcome.recordedAs << " takes back";
    out << '\n';
    TellNotRecorded(output, outcome.target, outcome.notRecorded, outcome.notTrimmed);
}
