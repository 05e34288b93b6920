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

WriteResult WritePlannedChanges(ImageFile& image, const TablePlaces& places, const std::vector<PlannedChange>& changes,
                                const WriteCause& cause)
{
    return WritePatches(image, PatchesOf(places, changes), cause);
}

WriteResult WritePatches(ImageFile& image, const std::vector<BytePatch>& patches, const WriteCause& cause)
{
    // A signal during the write waits for its record too: a write that finished is never left out.
    const SignalDeferral deferral;
    WriteResult result;
    FileFacts facts;
    image.File().Facts(facts);
    WriteRecording recording = RecordingOf(cause, ResolvedPath(image.Path()), facts);
    JournalRecord written;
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

WriteResult WritePlannedChangesToCopy(const ImageFile& image, const std::string& outputPath, const TablePlaces& places,
                                      const std::vector<PlannedChange>& changes, const WriteCause& cause)
{
    return WritePatchesToCopy(image, outputPath, PatchesOf(places, changes), cause);
}

WriteResult WritePatchesToCopy(const ImageFile& image, const std::string& outputPath, const std::vector<BytePatch>& patches,
                               const WriteCause& cause)
{
    WriteResult result;
    // What an image may not be written with, its copy may not either.
    if ((result.problem = image.RefusalOf(patches))) {
        if (result.problem.kind == FileProblem::Kind::MovesTables)
            result.movingEntries = image.EntriesMovingTables(patches);
        return result;
    }
    JournalRecord written;
    char code[kGameCodeLength] = {};
    std::uint8_t version = 0;
    std::size_t got = 0;
    if ((result.problem = image.File().ReadAt(kGameCodeOffset, code, sizeof code, &got))
        || (result.problem = image.File().ReadAt(kVersionOffset, &version, 1, &got)))
        return result;
    written.gameCode.assign(code, sizeof code);
    written.version = version;
    {
        // A signal during the copy stops it; the new file is removed before the signal ends the program.
        const SignalDeferral deferral;
        ReplacementFile copy(outputPath, &image.File());
        if ((result.problem = copy.CopyFrom(image.File())))
            return result;
        for (const BytePatch& patch : patches) {
            JournalEntry entry{patch.offset, {}, {}};
            if ((result.problem = image.File().ReadAt(patch.offset, entry.oldBytes.data(), entry.oldBytes.size(), &got))
                || (result.problem = copy.WriteAt(patch.offset, patch.bytes.data(), patch.bytes.size())))
                return result;
            std::copy(patch.bytes.begin(), patch.bytes.end(), entry.newBytes.begin());
            written.entries.push_back(entry);
        }
        // Recorded before it is put in place, as a write in place is before its commit; a copy
        // that changed nothing has nothing to take back.
        FileFacts facts;
        copy.File().Facts(facts);
        written.image = copy.File().Identity();
        written.writeId = NewWriteId();
        // Its real path once it is in place: the folder's, with the name it is given.
        const std::string place = JoinPath(ResolvedPath(FolderOf(copy.Target())), NameOf(copy.Target()));
        WriteRecording recording = RecordingOf(cause, place, facts);
        recording.record.write = written;
        if (!written.entries.empty())
            recording.notRecorded = AppendToHistory(recording.record, &recording.notTrimmed);
        if ((result.problem = copy.Commit())) {
            if (!written.entries.empty() && !recording.notRecorded)
                TakeOutRecord(recording.record.place, written.writeId);
            return result;
        }
        result.id = written.writeId;
        result.notRecorded = recording.notRecorded;
        result.notTrimmed = recording.notTrimmed;
    }
    return result;
}

FileProblem WriteWholeFileReplacing(const std::string& path, const std::string& text)
{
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
    return !IdentityOfPath(first, a) && !IdentityOfPath(second, b) && a == b;
}
