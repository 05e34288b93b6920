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

// A completed write, kept in the history for undo.
FileProblem Record(const WriteCause& cause, const std::string& place, JournalRecord write, const FileFacts& facts)
{
    if (write.entries.empty())
        return {};  // a copy that changed nothing: nothing to take back
    HistoryRecord record;
    record.time = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    record.kind = cause.undoes.empty() ? HistoryRecord::Kind::Write : HistoryRecord::Kind::Undo;
    record.undoes = cause.undoes;
    record.program = cause.program;
    record.command = cause.command;
    record.place = place;
    record.born = facts.born;
    record.write = std::move(write);
    return AppendToHistory(std::move(record));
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
    JournalRecord written;
    if ((result.problem = image.Write(patches, &written)))
        return result;
    FileFacts facts;
    image.File().Facts(facts);
    result.id = written.writeId;
    result.notRecorded = Record(cause, ResolvedPath(image.Path()), std::move(written), facts);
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
        if ((result.problem = copy.Commit()))
            return result;
        const RawFile made(copy.Target(), RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
        FileFacts facts;
        made.Facts(facts);
        written.image = made.Identity();
        written.writeId = NewWriteId();
        result.id = written.writeId;
        result.notRecorded = Record(cause, ResolvedPath(copy.Target()), std::move(written), facts);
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
