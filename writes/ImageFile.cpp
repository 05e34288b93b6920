#include "ImageFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

#include "files/FileSystem.h"
#include "files/FileWithLimit.h"
#include "files/HiddenName.h"
#include "files/ReplacementFile.h"
#include "files/SignalDeferral.h"
#include "rom/SupportedGames.h"
#include "WriteJournal.h"
#include "WriteStage.h"

// The protocol of a write in place, and of finding one that did not finish:
//
// 1. Writers hold the image's exclusive lock, readers a shared one, from the open to the end
//    of the command; where the file system gives no locks, images are read, never written.
// 2. A write makes its journal beside the image (.NAME.zindle-journal), private to its maker
//    and never through a link, records every entry's place, old bytes and new bytes, and makes
//    it durable before the image changes; removing it is the commit. Nowhere else: where the
//    folder takes no journal, the write is refused.
// 3. A journal is trusted only from someone who could have written the image anyway: a regular
//    file of one link, open to no one else, owned by the caller, the image's owner or root.
//    Anything else at its place is left alone, never applied, and named with its owner; the
//    caller's own file that others may open is never applied either, but set aside as in 4.
// 4. A trusted journal is applied only where every entry lies in the image's tables, where
//    the game's code says they are now, and holds its old or its new bytes (all old: the
//    write had changed nothing yet). Where any entry holds neither, it is not this
//    image's half write: never applied, never deleted, but set aside by the next edit.
// 5. A journal cut short while it was written never saw the image change: it is removed.
// 6. Every journal is looked at and judged before anything is done about it.
// 7. A write moves through the stages WriteStage names (Planned, JournalDurable, ImageWritten,
//    Recorded, Committed; or RolledBack, LeftPending), in that order and no other.

namespace {

std::string GameCodeOf(const RawFile& file)
{
    char code[kGameCodeLength] = {};
    std::size_t got = 0;
    if (file.ReadAt(kGameCodeOffset, code, sizeof code, &got))
        return {};
    return std::string(code, got);
}

int VersionOf(const RawFile& file)
{
    std::uint8_t version = 0;
    std::size_t got = 0;
    return file.ReadAt(kVersionOffset, &version, 1, &got) || got != 1 ? -1 : version;
}

bool IsNoLocksProblem(const FileProblem& problem)
{
    return problem.kind == FileProblem::Kind::System
        && (problem.errorNumber == ENOLCK || problem.errorNumber == EINVAL || problem.errorNumber == EOPNOTSUPP
            || problem.errorNumber == ENOSYS);
}

bool Trusted(const FileFacts& journal, const FileFacts& image)
{
    const bool mayHaveWrittenTheImage = journal.owner == CurrentUser() || journal.owner == image.owner || journal.owner == 0;
    return journal.regular && journal.links == 1 && !journal.sharedPermissions && mayHaveWrittenTheImage;
}

// The caller's own file at the journal's place, which others may open: its bytes are not
// trusted, yet it is the caller's to set aside.
bool OwnButShared(const FileFacts& journal)
{
    return journal.regular && journal.links == 1 && journal.owner == CurrentUser() && journal.sharedPermissions;
}

enum class Verdict { Absent, Untrusted, Unreadable, Torn, Unmatched, NothingWritten, HalfWritten };

// What the image holds at every entry, against what the journal says it held and was given.
// Its entries must lie in the image's tables, where they are now: a journal of the places that
// another tool moved the tables from is not this image's.
Verdict Compare(const JournalRecord& record, const RawFile& image, const std::optional<TableLocation>& tables)
{
    if (record.gameCode != GameCodeOf(image) || record.version != VersionOf(image) || !tables)
        return Verdict::Unmatched;
    bool allOld = true;
    for (const JournalEntry& entry : record.entries) {
        if (!IsNumberEntry(tables->used, entry.offset))
            return Verdict::Unmatched;
        std::array<std::uint8_t, kNumberEntryWidth> held{};
        std::size_t got = 0;
        if (image.ReadAt(entry.offset, held.data(), held.size(), &got) || got != held.size())
            return Verdict::Unmatched;
        if (held != entry.oldBytes && held != entry.newBytes)
            return Verdict::Unmatched;
        allOld = allOld && held == entry.oldBytes;
    }
    return allOld ? Verdict::NothingWritten : Verdict::HalfWritten;
}

JournalFinding Finding(JournalFinding::Kind kind, const std::string& journal = {}, const FileProblem& problem = {})
{
    JournalFinding finding;
    finding.kind = kind;
    finding.journal = journal;
    finding.problem = problem;
    return finding;
}

} // namespace

struct ImageFile::Judged {
    std::string journal;
    Verdict verdict = Verdict::Absent;
    FileFacts facts;
    FileProblem problem;
    JournalRecord record;
};

ImageFile::ImageFile(const std::string& utf8Path, Use use, int waitMilliseconds) : path_(utf8Path)
{
    const bool edit = use == Use::Edit;
    problem_ = edit ? OpenAndLock(RawFile::Access::ReadWrite, LockMode::Exclusive, waitMilliseconds)
                    : OpenAndLock(RawFile::Access::ReadOnly, LockMode::Shared, waitMilliseconds);
    if (edit && (IsPermissionProblem(problem_) || problem_.kind == FileProblem::Kind::NoLocks)) {
        // Refused for writing: an interrupted write that waits for someone who may is still told.
        const FileProblem refused = problem_;
        if (!OpenAndLock(RawFile::Access::ReadOnly, LockMode::Shared, waitMilliseconds))
            Recover(refused, false);
        problem_ = refused;
        return;
    }
    if (problem_)
        return;
    writable_ = edit;

    if (Recover({}, !edit)) {
        // The reader found a write to undo, which takes the file open for writing. The shared
        // lock is given up here to reopen the file: another writer may take the image in
        // between, so every journal is looked at again, from the start, under the exclusive lock.
        const FileProblem upgraded = OpenAndLock(RawFile::Access::ReadWrite, LockMode::Exclusive, waitMilliseconds);
        if (!upgraded) {
            writable_ = true;
            Recover({}, false);
        } else if (IsPermissionProblem(upgraded) || upgraded.kind == FileProblem::Kind::NoLocks) {
            if ((problem_ = OpenAndLock(RawFile::Access::ReadOnly, LockMode::Shared, waitMilliseconds)))
                return;
            Recover(upgraded, false);
        } else {
            problem_ = upgraded;
            return;
        }
    }
    if (!edit)
        return;
    FileFacts facts;
    if (!file_.Facts(facts) && (facts.links > 1 || facts.mountedOnItsName))
        findings_.push_back(Finding(!facts.mountedOnItsName && NamesInItsFolder() >= facts.links
                                        ? JournalFinding::Kind::OtherNamesHere
                                        : JournalFinding::Kind::OtherNames));
    for (const JournalFinding& finding : findings_)
        if (finding.BlocksEdits())
            problem_ = FileProblem::Of(FileProblem::Kind::PendingJournal);
}

std::uint64_t ImageFile::NamesInItsFolder() const
{
    const std::string folder = FolderOf(ResolvedPath(path_));
    std::vector<std::string> names;
    if (ListFolder(folder, names))
        return 0;
    std::uint64_t count = 0;
    for (const std::string& name : names) {
        // A symbolic link is no name of the file's own: its target's names are what count.
        FileFacts facts;
        FileIdentity identity;
        const std::string path = JoinPath(folder, name);
        count += !FactsAtPath(path, facts) && facts.regular && !IdentityOfPath(path, identity) && identity == file_.Identity();
    }
    return count;
}

FileProblem ImageFile::RefusalOf(const std::vector<BytePatch>& patches) const
{
    const std::optional<TableLocation>& tables = Tables();
    for (const BytePatch& patch : patches)
        if (!tables || tables->WritesRefused() || patch.bytes.size() != kNumberEntryWidth || !IsNumberEntry(tables->used, patch.offset))
            return FileProblem::System(EINVAL);  // only what a journal may hold is ever written
    return EntriesMovingTables(patches).empty() ? FileProblem{} : FileProblem::Of(FileProblem::Kind::MovesTables);
}

std::vector<std::int64_t> ImageFile::EntriesMovingTables(const std::vector<BytePatch>& patches) const
{
    FileProblem problem;
    const std::int64_t size = file_.Size(problem);
    const std::optional<TableLocation>& tables = Tables();
    if (patches.empty() || !tables || problem)
        return {};
    return ::EntriesMovingTables(file_, size, *tables, patches);
}

const std::optional<TableLocation>& ImageFile::Tables() const
{
    if (!tables_)
        tables_ = file_.IsOpen() ? LocateTablesOf(file_) : std::nullopt;
    return *tables_;
}

FileProblem ImageFile::OpenAndLock(RawFile::Access access, LockMode mode, int waitMilliseconds)
{
    tables_.reset();
    while (true) {
        file_ = RawFile(path_, access, RawFile::MissingFile::Fail);
        // A folder opened for writing says so before it can be looked at: no image either way.
        if (!file_.IsOpen() && file_.Problem() == FileProblem::System(EISDIR))
            return FileProblem::Of(FileProblem::Kind::NotRegularFile);
        if (!file_.IsOpen())
            return file_.Problem();
        const FileProblem locked = LockImage(file_, mode, waitMilliseconds);
        const bool noLocks = IsNoLocksProblem(locked);
        if (noLocks && mode == LockMode::Exclusive)
            return {FileProblem::Kind::NoLocks, locked.errorNumber};
        if (noLocks) {
            // Read all the same: a write of this program's never happens there, only others'.
            bool told = false;
            for (const JournalFinding& finding : findings_)
                told = told || finding.kind == JournalFinding::Kind::Unlocked;
            if (!told)
                findings_.push_back(Finding(JournalFinding::Kind::Unlocked, {}, {FileProblem::Kind::NoLocks, locked.errorNumber}));
        } else if (locked) {
            return locked;
        }
        FileIdentity named;
        if (const FileProblem problem = IdentityOfPath(path_, named))
            return problem;
        if (named != file_.Identity())
            continue;  // another program put a new file in its place while we waited: lock that one
        FileFacts facts;
        if (const FileProblem problem = file_.Facts(facts))
            return problem;
        // A file without any write permission is protected, also from root, who could open it anyway.
        if (access != RawFile::Access::ReadOnly && !facts.anyWritePermission)
            return FileProblem::System(EACCES);
        return {};
    }
}

std::string ImageFile::JournalPlace() const
{
    const std::string resolved = ResolvedPath(path_);
    return JournalBeside(resolved, NameLimitOf(FolderOf(resolved)));
}

// Looks at the journal's place beside the image and, where the image has other names, at the
// journals in its folder that name this very file: what each is to the image, nothing done yet.
std::vector<ImageFile::Judged> ImageFile::JudgeJournals() const
{
    FileFacts image;
    file_.Facts(image);
    const auto judge = [&](const std::string& path) {
        Judged judged;
        judged.journal = path;
        RawFile journal(path, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail, RawFile::LinkAtName::Refuse);
        if (!journal.IsOpen()) {
            // A link, a FIFO or a file this user may not read: what is there tells whose it is.
            const FileProblem absent = FileProblem::System(ENOENT);
            if (journal.Problem() == absent)
                return judged;
            const FileProblem looked = FactsAtPath(path, judged.facts);
            if (looked == absent)
                return judged;
            judged.verdict = !looked && !Trusted(judged.facts, image) ? Verdict::Untrusted : Verdict::Unreadable;
            judged.problem = journal.Problem();
            return judged;
        }
        if ((judged.problem = journal.Facts(judged.facts)) || !Trusted(judged.facts, image)) {
            judged.verdict = judged.problem               ? Verdict::Unreadable
                           : OwnButShared(judged.facts) ? Verdict::Unmatched
                                                        : Verdict::Untrusted;
            return judged;
        }
        std::string bytes;
        const FileProblem read = ReadWithLimit(journal, kLargestJournal, bytes);
        if (read && read.kind != FileProblem::Kind::TooLarge) {
            judged.verdict = Verdict::Unreadable;
            judged.problem = read;
            return judged;
        }
        // Larger than any journal this program writes: not ours.
        const DecodedJournal decoded = read ? DecodedJournal{} : DecodeJournal(bytes);
        judged.record = decoded.record;
        switch (decoded.kind) {
        case DecodedJournal::Kind::Torn:
            judged.verdict = Verdict::Torn;
            break;
        case DecodedJournal::Kind::NotOurs:
            judged.verdict = Verdict::Unmatched;
            break;
        case DecodedJournal::Kind::Journal:
            judged.verdict = Compare(decoded.record, file_, Tables());
            break;
        }
        return judged;
    };

    const std::string beside = JournalPlace();
    std::vector<Judged> journals{judge(beside)};
    std::vector<std::string> names;
    if (image.links > 1 && !ListFolder(FolderOf(beside), names))
        for (const std::string& name : names) {
            const std::string path = JoinPath(FolderOf(beside), name);
            if (!IsJournalName(name) || path == beside)
                continue;
            // Another image's journal is that image's business: only this file's own is taken.
            Judged judged = judge(path);
            if ((judged.verdict == Verdict::HalfWritten || judged.verdict == Verdict::NothingWritten)
                && judged.record.image == file_.Identity())
                journals.push_back(std::move(judged));
        }
    return journals;
}

// Under the lock: looks at every journal of the image, judges it, undoes the interrupted write
// where that is right and this user may, and tells what was found. mayReopenForWriting: a
// reader that finds a write to undo stops before doing anything (true), to reopen for writing.
bool ImageFile::Recover(const FileProblem& cannotWrite, bool mayReopenForWriting)
{
    const std::vector<Judged> journals = JudgeJournals();
    for (const Judged& judged : journals)
        if (judged.verdict == Verdict::HalfWritten && mayReopenForWriting)
            return true;

    for (const Judged& judged : journals) {
        JournalFinding finding = Finding(JournalFinding::Kind::RolledBack, judged.journal, judged.problem);
        switch (judged.verdict) {
        case Verdict::Absent:
            continue;
        case Verdict::Untrusted:
            finding.kind = JournalFinding::Kind::Untrusted;
            finding.owner = UserName(judged.facts.owner);
            break;
        case Verdict::Unreadable:
            finding.kind = JournalFinding::Kind::Unreadable;
            break;
        case Verdict::Unmatched:
            finding.kind = JournalFinding::Kind::Unmatched;
            if (writable_)
                SetAside(judged.journal, finding);
            break;
        case Verdict::Torn:
            finding.kind = JournalFinding::Kind::RemovedTorn;
            if ((finding.problem = RemoveFile(judged.journal)))
                finding.kind = JournalFinding::Kind::NotRemoved;
            break;
        case Verdict::HalfWritten:
            if (!writable_) {
                finding.kind = JournalFinding::Kind::Pending;
                finding.problem = cannotWrite ? cannotWrite : FileProblem::System(EACCES);
                finding.validJournal = true;
                finding.write = judged.record.writeId;
                break;
            }
            // Its write never completed: where its record was kept, it goes before the journal.
            TakeOutRecord(ResolvedPath(path_), judged.record.writeId);
            if ((finding.problem = Restore(judged.record.entries))) {
                finding.kind = JournalFinding::Kind::RollBackFailed;
                finding.validJournal = true;
                break;
            }
            [[fallthrough]];
        case Verdict::NothingWritten:
            if (judged.verdict == Verdict::NothingWritten)
                TakeOutRecord(ResolvedPath(path_), judged.record.writeId);
            finding.validJournal = true;
            if ((finding.problem = RemoveFile(judged.journal)))
                finding.kind = JournalFinding::Kind::NotRemoved;
            else
                FlushFolder(FolderOf(judged.journal));
            break;
        }
        findings_.push_back(std::move(finding));
    }
    return false;
}

// A journal that is not this image's half write keeps its bytes, under a name of its own that
// no later open takes for a journal, so that it stops blocking edits without being lost.
void ImageFile::SetAside(const std::string& journal, JournalFinding& finding) const
{
    static std::mt19937_64 random{std::random_device{}()};
    const std::string resolved = ResolvedPath(path_);
    for (int attempt = 0; attempt < 10; ++attempt) {
        char tag[16];
        std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(random() & 0xFFFFFFFFu));
        const std::string kept = HiddenNameBeside(resolved, std::string(".zindle-journal-kept-") + tag,
                                                  NameLimitOf(FolderOf(resolved)));
        finding.problem = RenameWithoutReplacing(journal, kept);
        if (!finding.problem) {
            finding.keptAs = kept;
            FlushFolder(FolderOf(kept));
            return;
        }
        if (!(finding.problem == FileProblem::System(EEXIST)))
            return;
    }
}

FileProblem ImageFile::Restore(const std::vector<JournalEntry>& entries)
{
    const SignalDeferral deferral;
    for (const JournalEntry& entry : entries) {
        const FileProblem problem = file_.OverwriteAt(entry.offset, entry.oldBytes.data(), entry.oldBytes.size());
        // A place that another program cut off holds nothing to put back.
        if (problem && problem.kind != FileProblem::Kind::ChangedMeanwhile)
            return problem;
    }
    return file_.Flush();
}

// A program that takes no lock may have cut, grown or replaced the image since it was opened.
bool ImageFile::StillTheFileWritten(std::int64_t size) const
{
    FileProblem problem;
    FileIdentity named;
    return !IdentityOfPath(path_, named) && named == file_.Identity() && file_.Size(problem) == size && !problem;
}

FileProblem ImageFile::Write(const std::vector<BytePatch>& patches, JournalRecord* written, WriteRecording* recording)
{
    if (problem_)
        return problem_;
    if (!writable_)
        return FileProblem::System(EBADF);
    FileProblem problem;
    const std::int64_t size = file_.Size(problem);
    if (problem)
        return problem;
    JournalRecord record{NewWriteId(), file_.Identity(), GameCodeOf(file_), VersionOf(file_), {}};
    if ((problem = RefusalOf(patches)) || (problem = EntriesOf(patches, size, record.entries)))
        return problem;

    // From the journal's first byte to its removal, a signal waits for the write to end.
    const SignalDeferral deferral;
    WriteProgress progress(WriteProgress::Kind::InPlace);
    const std::string journalPath = JournalPlace();
    RawFile journal;
    if ((problem = CreatePrivateFile(journalPath, journal)))
        return IsPermissionProblem(problem) ? FileProblem{FileProblem::Kind::NoJournalPlace, problem.errorNumber} : problem;
    // Before the commit, a failure undoes what the write did where it can (its record taken out,
    // the old bytes back, the journal removed); else the journal stays for the next open.
    const auto fail = [&](const FileProblem& failure) {
        if (progress.Reached(WriteStage::Recorded))
            TakeOutRecord(recording->record.place, record.writeId);
        if (progress.Reached(WriteStage::JournalDurable) && Restore(record.entries)) {
            progress.MoveTo(WriteStage::LeftPending);
            return failure;
        }
        journal.Close();
        RemoveFile(journalPath);
        FlushFolder(FolderOf(journalPath));
        progress.MoveTo(WriteStage::RolledBack);
        return failure;
    };
    const std::string bytes = EncodeJournal(record);
    if ((problem = journal.WriteAt(0, bytes.data(), bytes.size())) || (problem = journal.Flush())
        || (problem = FlushFolder(FolderOf(journalPath))))
        return fail(problem);
    progress.MoveTo(WriteStage::JournalDurable);

    if (!StillTheFileWritten(size))
        return fail(FileProblem::Of(FileProblem::Kind::ChangedMeanwhile));
    for (const BytePatch& patch : patches)
        if ((problem = file_.OverwriteAt(patch.offset, patch.bytes.data(), patch.bytes.size())))
            return fail(problem);
    if ((problem = file_.Flush()))
        return fail(problem);
    progress.MoveTo(WriteStage::ImageWritten);

    // The record before the commit: a kill from here on leaves the journal, whose undoing takes
    // the record out again, or a committed write that is recorded.
    if (recording) {
        recording->record.write = record;
        if (!(recording->notRecorded = AppendToHistory(recording->record, &recording->notTrimmed)))
            progress.MoveTo(WriteStage::Recorded);
    }
    if (!StillTheFileWritten(size))
        return fail(FileProblem::Of(FileProblem::Kind::ChangedMeanwhile));

    // The commit.
    if (const FileProblem removed = RemoveFile(journalPath)) {
        // A journal left whole would undo this complete write at the next open: empty, it is
        // only a torn one, which the next open removes.
        if (journal.Resize(0) || journal.Flush())
            return fail(removed);
    } else {
        // Should this flush fail, a crash could bring the journal back and undo the write: still whole.
        FlushFolder(FolderOf(journalPath));
    }
    progress.MoveTo(WriteStage::Committed);
    if (written)
        *written = std::move(record);
    return {};
}

FileProblem ImageFile::EntriesOf(const std::vector<BytePatch>& patches, std::int64_t size,
                                 std::vector<JournalEntry>& entries) const
{
    for (const BytePatch& patch : patches) {
        JournalEntry entry{patch.offset, {}, {}};
        // A file another program cut meanwhile is never grown.
        if (patch.offset > size - static_cast<std::int64_t>(entry.oldBytes.size()))
            return FileProblem::Of(FileProblem::Kind::OutsideFile);
        std::size_t got = 0;
        if (const FileProblem problem = file_.ReadAt(patch.offset, entry.oldBytes.data(), entry.oldBytes.size(), &got))
            return problem;
        if (got != entry.oldBytes.size())
            return FileProblem::Of(FileProblem::Kind::OutsideFile);
        std::copy(patch.bytes.begin(), patch.bytes.end(), entry.newBytes.begin());
        entries.push_back(entry);
    }
    return {};
}

FileProblem ImageFile::WriteCopy(const std::string& outputPath, const std::vector<BytePatch>& patches,
                                 JournalRecord* written, WriteRecording* recording) const
{
    if (problem_)
        return problem_;
    FileProblem problem;
    const std::int64_t size = file_.Size(problem);
    if (problem)
        return problem;
    JournalRecord record{NewWriteId(), {}, GameCodeOf(file_), VersionOf(file_), {}};
    if ((problem = RefusalOf(patches)) || (problem = EntriesOf(patches, size, record.entries)))
        return problem;
    // A signal during the copy stops it; the new file is removed before the signal ends the program.
    const SignalDeferral deferral;
    WriteProgress progress(WriteProgress::Kind::IntoCopy);
    ReplacementFile copy(outputPath, &file_);
    // Before the copy is in place, a failure takes its record out; its new file goes with it.
    const auto fail = [&](const FileProblem& failure) {
        if (progress.Reached(WriteStage::Recorded))
            TakeOutRecord(recording->record.place, record.writeId);
        progress.MoveTo(WriteStage::RolledBack);
        return failure;
    };
    if ((problem = copy.CopyFrom(file_)))
        return fail(problem);
    for (const BytePatch& patch : patches)
        if ((problem = copy.WriteAt(patch.offset, patch.bytes.data(), patch.bytes.size())))
            return fail(problem);
    progress.MoveTo(WriteStage::ImageWritten);
    record.image = copy.File().Identity();
    if (recording && !record.entries.empty()) {
        FileFacts facts;
        copy.File().Facts(facts);
        // Its real path once it is in place: the folder's, with the name it is given.
        recording->record.place = JoinPath(ResolvedPath(FolderOf(copy.Target())), NameOf(copy.Target()));
        recording->record.born = facts.born;
        recording->record.write = record;
        if (!(recording->notRecorded = AppendToHistory(recording->record, &recording->notTrimmed)))
            progress.MoveTo(WriteStage::Recorded);
    }
    if ((problem = copy.Commit()))
        return fail(problem);
    progress.MoveTo(WriteStage::Committed);
    if (written)
        *written = std::move(record);
    return {};
}

bool IsWriteProtocolFile(const std::string& path)
{
    // By its name and by where a link at the name leads: a write through a link lands there.
    std::string target;
    for (const std::string& name : {path, FollowLinks(path, target) ? path : target}) {
        if (IsJournalName(NameOf(name), true))
            return true;
        const std::string history = HistoryFolder();
        if (!history.empty() && ResolvedPath(FolderOf(name)) == ResolvedPath(history))
            return true;
    }
    return false;
}
