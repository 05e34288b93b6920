#include "ImageFile.h"

#include <cerrno>

#include "FileSystem.h"
#include "FileWithLimit.h"
#include "SignalDeferral.h"
#include "SupportedGames.h"
#include "WriteJournal.h"

namespace {

// What a journal found beside an image or in the state folder is to it.
struct Inspection {
    enum class State { Absent, Unreadable, Torn, Foreign, Valid } state = State::Absent;
    JournalRecord record;
    FileProblem problem;
};

std::string GameCodeOf(const RawFile& file)
{
    char code[kGameCodeLength] = {};
    std::size_t got = 0;
    if (file.ReadAt(kGameCodeOffset, code, sizeof code, &got))
        return {};
    return std::string(code, got);
}

Inspection Inspect(const std::string& journal, bool beside, const RawFile& image)
{
    Inspection found;
    std::string bytes;
    if (const FileProblem problem = ReadFileWithLimit(journal, kLargestJournal, bytes)) {
        if (problem.kind == FileProblem::Kind::System && problem.errorNumber == ENOENT)
            return found;
        if (problem.kind == FileProblem::Kind::TooLarge) {
            found.state = Inspection::State::Foreign;  // no journal of this program is that large
            return found;
        }
        found.state = Inspection::State::Unreadable;
        found.problem = problem;
        return found;
    }
    const auto record = DecodeJournal(bytes);
    if (!record) {
        found.state = Inspection::State::Torn;
        return found;
    }
    found.record = *record;
    FileProblem sizeProblem;
    const FileIdentity identity = image.Identity();
    // Beside the image, the folder already tells the file system, whose device number may
    // change from one start of the machine to the next (removable disks).
    const bool sameFile = record->image.file == identity.file && (beside || record->image.device == identity.device);
    const bool same = sameFile && record->imageSize == image.Size(sizeProblem) && !sizeProblem
                   && record->gameCode == GameCodeOf(image);
    found.state = same ? Inspection::State::Valid : Inspection::State::Foreign;
    return found;
}

} // namespace

ImageFile::ImageFile(const std::string& utf8Path, Use use, int waitMilliseconds) : path_(utf8Path)
{
    const bool edit = use == Use::Edit;
    if ((problem_ = OpenAndLock(edit ? RawFile::Access::ReadWrite : RawFile::Access::ReadOnly,
                                edit ? LockMode::Exclusive : LockMode::Shared, waitMilliseconds))) {
        if (!edit || !IsPermissionProblem(problem_))
            return;
        // Refused for writing: an interrupted write that waits for someone who may is still told.
        const FileProblem refused = problem_;
        if (!OpenAndLock(RawFile::Access::ReadOnly, LockMode::Shared, waitMilliseconds))
            RecoverJournals(refused, false);
        problem_ = refused;
        return;
    }
    writable_ = edit;

    FileProblem cannotWrite;
    if (RecoverJournals(cannotWrite, !writable_)) {
        // A reader that finds an interrupted write undoes it as a writer would, where it may.
        const FileProblem upgraded = OpenAndLock(RawFile::Access::ReadWrite, LockMode::Exclusive, waitMilliseconds);
        if (!upgraded) {
            writable_ = true;
        } else if (IsPermissionProblem(upgraded)) {
            cannotWrite = upgraded;
            if ((problem_ = OpenAndLock(RawFile::Access::ReadOnly, LockMode::Shared, waitMilliseconds)))
                return;
        } else {
            problem_ = upgraded;
            return;
        }
        RecoverJournals(cannotWrite, false);
    }
    if (edit)
        for (const JournalFinding& finding : findings_)
            if (finding.BlocksEdits())
                problem_ = FileProblem::Of(FileProblem::Kind::PendingJournal);
}

// Under the lock, every journal of the image is undone, or removed when it never touched it.
// deferValid: a valid journal stops the pass (true) so that the image is opened for writing first.
bool ImageFile::RecoverJournals(const FileProblem& cannotWrite, bool deferValid)
{
    const std::vector<std::string> places = JournalPlaces();  // the handle may be another file's now
    for (const std::string& journal : places) {
        const Inspection found = Inspect(journal, journal == places.front(), file_);
        switch (found.state) {
        case Inspection::State::Absent:
            break;
        case Inspection::State::Unreadable:
            findings_.push_back({JournalFinding::Kind::Pending, journal, found.problem, true});
            break;
        case Inspection::State::Torn:
        case Inspection::State::Foreign: {
            const bool torn = found.state == Inspection::State::Torn;
            if (const FileProblem removed = RemoveFile(journal))
                findings_.push_back({JournalFinding::Kind::NotRemoved, journal, removed, false});
            else
                findings_.push_back({torn ? JournalFinding::Kind::RemovedTorn : JournalFinding::Kind::RemovedForeign,
                                     journal, {}, false});
            break;
        }
        case Inspection::State::Valid:
            if (deferValid)
                return true;
            if (!writable_) {
                findings_.push_back({JournalFinding::Kind::Pending, journal,
                                     cannotWrite ? cannotWrite : FileProblem::System(EACCES), true});
            } else if (const FileProblem restored = Restore(found.record.entries)) {
                findings_.push_back({JournalFinding::Kind::RollBackFailed, journal, restored, true});
            } else if (const FileProblem removed = RemoveFile(journal)) {
                findings_.push_back({JournalFinding::Kind::NotRemoved, journal, removed, true});
            } else {
                FlushFolder(FolderOf(journal));
                findings_.push_back({JournalFinding::Kind::RolledBack, journal, {}, true});
            }
            break;
        }
    }
    return false;
}

FileProblem ImageFile::OpenAndLock(RawFile::Access access, LockMode mode, int waitMilliseconds)
{
    while (true) {
        file_ = RawFile(path_, access, RawFile::MissingFile::Fail);
        // A folder opened for writing says so before it can be looked at: no image either way.
        if (!file_.IsOpen() && file_.Problem() == FileProblem::System(EISDIR))
            return FileProblem::Of(FileProblem::Kind::NotRegularFile);
        if (!file_.IsOpen())
            return file_.Problem();
        if (const FileProblem locked = LockImage(file_, mode, waitMilliseconds))
            return locked;
        FileIdentity named;
        if (const FileProblem problem = IdentityOfPath(path_, named))
            return problem;
        if (named == file_.Identity())
            return {};
        // Another program put a new file in its place while we waited: lock that one.
    }
}

std::vector<std::string> ImageFile::JournalPlaces() const
{
    const std::string resolved = ResolvedPath(path_);
    std::vector<std::string> places{JournalBeside(resolved, NameLimitOf(FolderOf(resolved)))};
    if (std::string state = JournalInStateFolder(UserStateFolder(), file_.Identity()); !state.empty())
        places.push_back(std::move(state));
    return places;
}

FileProblem ImageFile::Restore(const std::vector<JournalEntry>& entries)
{
    const SignalDeferral deferral;
    for (const JournalEntry& entry : entries)
        if (const FileProblem problem = file_.WriteAt(entry.offset, entry.oldBytes.data(), entry.oldBytes.size()))
            return problem;
    return file_.Flush();
}

namespace {

// A new journal beside the image, or in the state folder where the image's folder cannot take one.
FileProblem CreateJournal(const std::vector<std::string>& places, std::string& path, RawFile& journal)
{
    const FileProblem beside = CreatePrivateFile(places.front(), journal);
    path = places.front();
    if (!beside)
        return {};
    const bool tryElsewhere = IsPermissionProblem(beside)
                           || (beside.kind == FileProblem::Kind::System
                               && (beside.errorNumber == EEXIST || beside.errorNumber == ENAMETOOLONG));
    if (!tryElsewhere || places.size() < 2)
        return beside;
    path = places.back();
    if (const FileProblem problem = MakePrivateFolders(FolderOf(path)))
        return problem;
    return CreatePrivateFile(path, journal);
}

} // namespace

FileProblem ImageFile::Write(const std::vector<BytePatch>& patches)
{
    if (problem_)
        return problem_;
    if (!writable_)
        return FileProblem::System(EBADF);
    FileProblem problem;
    JournalRecord record{file_.Identity(), file_.Size(problem), GameCodeOf(file_), {}};
    if (problem)
        return problem;
    for (const BytePatch& patch : patches) {
        if (patch.offset < 0 || static_cast<std::int64_t>(patch.bytes.size()) > record.imageSize - patch.offset)
            return FileProblem::Of(FileProblem::Kind::OutsideFile);
        JournalEntry entry{patch.offset, std::vector<std::uint8_t>(patch.bytes.size())};
        std::size_t got = 0;
        if ((problem = file_.ReadAt(patch.offset, entry.oldBytes.data(), entry.oldBytes.size(), &got)))
            return problem;
        if (got != entry.oldBytes.size())
            return FileProblem::Of(FileProblem::Kind::OutsideFile);
        record.entries.push_back(std::move(entry));
    }

    // From the journal's first byte to its removal, a signal waits for the write to end.
    const SignalDeferral deferral;
    std::string journalPath;
    RawFile journal;
    if ((problem = CreateJournal(JournalPlaces(), journalPath, journal)))
        return problem;
    const auto discardJournal = [&] {
        journal.Close();
        RemoveFile(journalPath);
        FlushFolder(FolderOf(journalPath));
    };
    const std::string bytes = EncodeJournal(record);
    if ((problem = journal.WriteAt(0, bytes.data(), bytes.size())) || (problem = journal.Flush())
        || (problem = FlushFolder(FolderOf(journalPath)))) {
        discardJournal();
        return problem;
    }

    for (const BytePatch& patch : patches)
        if ((problem = file_.WriteAt(patch.offset, patch.bytes.data(), patch.bytes.size())))
            break;
    if (!problem)
        problem = file_.Flush();
    if (problem) {
        // Undone now where possible; else the journal stays, and the next open undoes the write.
        if (!Restore(record.entries))
            discardJournal();
        return problem;
    }

    // The commit.
    if (const FileProblem removed = RemoveFile(journalPath)) {
        // A journal left whole would undo this complete write at the next open: empty, it is
        // only a torn one, which the next open removes.
        if (journal.Resize(0) || journal.Flush()) {
            if (!Restore(record.entries))
                discardJournal();
            return removed;
        }
        return {};
    }
    // Should this flush fail, a crash could bring the journal back and undo the write: still whole.
    FlushFolder(FolderOf(journalPath));
    return {};
}
