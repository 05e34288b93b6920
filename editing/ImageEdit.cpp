/*
 * Turns planned number changes into byte patches and carries out writes in one of three ways: into
 * the open image, into a copy, or as a whole new file. Both patch writers prepare a history
 * recording first, pass it along with the write, and bring the write's id and any history trouble
 * back in the result. A failed write returns early, so the id is set only when the write
 * succeeded.
 */
#include "ImageEdit.h"

#include <algorithm>
#include <chrono>

#include "files/FileSystem.h"
#include "files/ReplacementFile.h"
#include "files/SignalDeferral.h"
#include "writes/WriteHistory.h"

std::vector<BytePatch> PatchesOf(const TablePlaces& places, const std::vector<PlannedChange>& changes)
{
    std::vector<BytePatch> patches;
    patches.reserve(changes.size());
    for (const PlannedChange& change : changes) {
        // The change's old value is not compared here. The patch stores the new one, so 300
        // (0x012C) becomes the bytes 2C 01.
        const auto entry = EncodeNumberEntry(change.to);
        patches.push_back({EntryOffset(places, change.table, change.creatureIndex), {entry.begin(), entry.end()}});
    }
    return patches;
}

namespace {

// What the history keeps of a write besides the journal's record of it.
WriteRecording RecordingOf(const WriteCause& cause, const std::string& place, const FileFacts& facts)
{
    WriteRecording recording;
    HistoryRecord& record = recording.record;
    record.time = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    record.kind = cause.undoes.empty() ? HistoryRecord::Kind::Write : HistoryRecord::Kind::Undo;
    record.undoes = cause.undoes;
    record.program = cause.program;
    record.command = cause.command;
    record.place = place;
    record.born = facts.born;
    return recording;
}

} // namespace

WriteResult WritePatches(ImageFile& image, const std::vector<BytePatch>& patches, const WriteCause& cause)
{
    // A signal during the write waits for its record too: a write that finished is never left out.
    const SignalDeferral deferral;
    WriteResult result;
    FileFacts facts;
    image.File().Facts(facts);
    WriteRecording recording = RecordingOf(cause, ResolvedPath(image.Path()), facts);
    JournalRecord written;
    // With no patches no recording goes along, so a write that changes nothing asks for no history
    // entry.
    if ((result.problem = image.Write(patches, &written, patches.empty() ? nullptr : &recording))) {
        if (result.problem.kind == FileProblem::Kind::MovesTables)
            result.movingEntries = image.EntriesMovingTables(patches);
        return result;
    }
    result.id = written.writeId;
    result.notRecorded = recording.notRecorded;
    result.notTrimmed = recording.notTrimmed;
    return result;
}

WriteResult WritePatchesToCopy(const ImageFile& image, const std::string& outputPath, const std::vector<BytePatch>& patches,
                               const WriteCause& cause)
{
    WriteResult result;
    // Place and file facts are left empty for a copy, and the recording goes along even when there
    // are no patches.
    WriteRecording recording = RecordingOf(cause, {}, {});
    JournalRecord written;
    if ((result.problem = image.WriteCopy(outputPath, patches, &written, &recording))) {
        if (result.problem.kind == FileProblem::Kind::MovesTables)
            result.movingEntries = image.EntriesMovingTables(patches);
        return result;
    }
    result.id = written.writeId;
    result.notRecorded = recording.notRecorded;
    result.notTrimmed = recording.notTrimmed;
    return result;
}

FileProblem WriteWholeFileReplacing(const std::string& path, const std::string& text)
{
    // Declared before the replacement, so it is destroyed after it: signals stay deferred until
    // the replacement has been committed or dropped.
    const SignalDeferral deferral;
    ReplacementFile replacement(path, nullptr);
    if (const FileProblem problem = replacement.WriteAt(0, text.data(), text.size()))
        return problem;
    return replacement.Commit();
}

bool NameTheSameFile(const std::string& first, const std::string& second)
{
    FileIdentity a;
    FileIdentity b;
    // A path whose identity cannot be had, such as an output not made yet, counts as a different
    // file.
    return !IdentityOfPath(first, a) && !IdentityOfPath(second, b) && a == b;
}
