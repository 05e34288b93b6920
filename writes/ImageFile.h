#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/FileProblem.h"
#include "files/ImageLock.h"
#include "files/RawFile.h"
#include "WriteHistory.h"
#include "rom/ImageBytes.h"
#include "rom/TablePlaces.h"

// New bytes for a place in an image.
// Whether path names a file of the write protocol's own: an image's journal or a journal set
// aside, or a file of the history's folder. No output is ever written there.
bool IsWriteProtocolFile(const std::string& path);

// What opening an image found of an earlier write that did not finish, and what it did.
struct JournalFinding {
    enum class Kind {
        RolledBack,      // the interrupted write was undone (or had changed nothing yet): the image is as before it
        RemovedTorn,     // a journal cut short while it was written: the image was never touched
        Unmatched,       // a journal that is not this image's half write (another file's, or made before the
                         // image was changed otherwise): never applied; keptAs: where an edit set it aside
        Untrusted,       // a file at the journal's place that this program does not trust (owner): left alone
        Unreadable,      // a journal of this user's that cannot be read (problem)
        Pending,         // this image's interrupted write, which this user cannot undo (problem: why)
        RollBackFailed,  // writing the old bytes back failed (problem); the journal stays
        NotRemoved,      // the journal could not be removed (problem); see validJournal
        OtherNames,      // an edit of an image with names in other folders (hard links, a mount), where a
                         // journal of this write would not be looked for
        OtherNamesHere,  // an edit of an image with other names in its own folder only: a journal of this
                         // write is looked for by the name it was made through
        Unlocked,        // read without a lock, which its file system does not give (problem)
    };
    Kind kind = Kind::RolledBack;
    std::string journal;
    FileProblem problem;
    bool validJournal = false;  // NotRemoved: of a rolled back write, not a torn one
    std::string owner;          // Untrusted: who owns that file
    std::string keptAs;         // Unmatched: where an edit moved it; empty where it stays
    HistoryRecord::WriteId write{};  // Pending: its write, which never completed, whatever the history holds of it

    // The image may still hold part of an interrupted write, or the journal's place is taken:
    // nothing may be written until that is dealt with.
    bool BlocksEdits() const
    {
        switch (kind) {
        case Kind::Untrusted:
        case Kind::Unreadable:
        case Kind::Pending:
        case Kind::RollBackFailed:
            return true;
        case Kind::NotRemoved:
            return validJournal;
        case Kind::Unmatched:
            return keptAs.empty();
        default:
            return false;
        }
    }
};

// A write's record in the history, made part of the write: appended between its last byte and
// its commit, and taken out again where the write is undone after all. Without it a kill after
// the commit could leave a write that neither its journal undoes nor the history tells.
struct WriteRecording {
    HistoryRecord record;     // what made the write; the journal's record is added to it
    FileProblem notRecorded;  // the write went on without its record (why)
    FileProblem notTrimmed;   // recorded, but the history could not be kept within its bounds
};

// One image, opened once for a whole command: locked, checked for an interrupted write (undone
// under the lock), read and, for edits, written in place through the same handle.
class ImageFile {
public:
    enum class Use {
        Read,  // shared lock; a journal found is rolled back where this user can write the image
        Edit,  // opened for writing, exclusive lock; refused while a journal cannot be undone
    };

    ImageFile(const std::string& utf8Path, Use use, int waitMilliseconds = kDefaultLockWaitMilliseconds);
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    // Opened and locked (Busy: another program holds the lock; PendingJournal: see Findings()).
    bool IsOpen() const { return !problem_; }
    const FileProblem& Problem() const { return problem_; }
    const std::vector<JournalFinding>& Findings() const { return findings_; }
    const std::string& Path() const { return path_; }
    const RawFile& File() const { return file_; }
    // Where the open file's tables are, located once (nothing: no supported game's header).
    const std::optional<TableLocation>& Tables() const;

    // Writes every patch in place, all or nothing, through a rollback journal: the old bytes
    // are made durable first, then the new ones, then the journal is removed. A failure leaves
    // the image as it was (or, where even undoing failed, for the next open to undo). Only for
    // an image opened to edit, and only for number entries of the tables where Tables() found
    // them, never where their places are in doubt; a patch past
    // the end of the image is refused, never grown, and so is a file that another program cut,
    // grew or replaced during the write (ChangedMeanwhile, after undoing what was written).
    // written: the journal's record of a write that completed. recording: its record, kept in
    // the history as part of the write.
    FileProblem Write(const std::vector<BytePatch>& patches, JournalRecord* written = nullptr,
                      WriteRecording* recording = nullptr);
    // The same into a copy at outputPath, the image left as it is: a new file (or the whole of
    // one it replaces, which keeps its permissions), all or nothing, refused as Write refuses.
    // Recorded, where patches change anything, before it is put in place, as a write in place
    // is before its commit, and taken out again where putting it in place fails; recording: the
    // cause, its place and birth (the copy's) filled in here.
    FileProblem WriteCopy(const std::string& outputPath, const std::vector<BytePatch>& patches,
                          JournalRecord* written = nullptr, WriteRecording* recording = nullptr) const;
    // What keeps patches from being written, in place or into a copy: tables whose places are
    // in doubt, a patch that is no number entry of the tables found (Invalid argument), or a
    // write that would change how the tables are found (MovesTables: the entries in the way are
    // EntriesMovingTables).
    FileProblem RefusalOf(const std::vector<BytePatch>& patches) const;
    std::vector<std::int64_t> EntriesMovingTables(const std::vector<BytePatch>& patches) const;

private:
    struct Judged;
    FileProblem OpenAndLock(RawFile::Access access, LockMode mode, int waitMilliseconds);
    bool Recover(const FileProblem& cannotWrite, bool mayReopenForWriting);
    std::vector<Judged> JudgeJournals() const;
    void SetAside(const std::string& journal, JournalFinding& finding) const;
    FileProblem Restore(const std::vector<JournalEntry>& entries);
    // The journal's entries of patches into a file of size bytes: the old bytes it holds, the new.
    FileProblem EntriesOf(const std::vector<BytePatch>& patches, std::int64_t size, std::vector<JournalEntry>& entries) const;
    bool StillTheFileWritten(std::int64_t size) const;
    std::string JournalPlace() const;
    // How many names of the folder the image's real path lies in are the image's.
    std::uint64_t NamesInItsFolder() const;

    std::string path_;
    RawFile file_;
    bool writable_ = false;
    FileProblem problem_;
    std::vector<JournalFinding> findings_;
    mutable std::optional<std::optional<TableLocation>> tables_;  // located on first use of this open
};
