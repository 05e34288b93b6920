#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FileProblem.h"
#include "ImageLock.h"
#include "RawFile.h"

struct JournalEntry;

// New bytes for a place in an image.
struct BytePatch {
    std::int64_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

// What opening an image found of an earlier write that did not finish, and what it did.
struct JournalFinding {
    enum class Kind {
        RolledBack,      // the interrupted write was undone: the image is as before it
        RemovedTorn,     // a journal cut short while it was written: the image was never touched
        RemovedForeign,  // a journal of another file that had this one's name or identity
        Pending,         // a valid journal that this user cannot roll back (problem: why)
        RollBackFailed,  // writing the old bytes back failed (problem); the journal stays
        NotRemoved,      // the journal could not be removed (problem); see kept
    };
    Kind kind = Kind::RolledBack;
    std::string journal;
    FileProblem problem;

    // The image may still hold part of the interrupted write, or a later open would undo
    // this one's edits: nothing may be written until the journal is dealt with.
    bool BlocksEdits() const
    {
        return kind == Kind::Pending || kind == Kind::RollBackFailed || (kind == Kind::NotRemoved && validJournal);
    }
    bool validJournal = false;  // NotRemoved: of a rolled back write, not a torn or foreign one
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

    // Writes every patch in place, all or nothing, through a rollback journal: the old bytes
    // are made durable first, then the new ones, then the journal is removed. A failure leaves
    // the image as it was (or, where even undoing failed, for the next open to undo). Only for
    // an image opened to edit; a patch past the end of the image is refused, never grown.
    FileProblem Write(const std::vector<BytePatch>& patches);

private:
    FileProblem OpenAndLock(RawFile::Access access, LockMode mode, int waitMilliseconds);
    bool RecoverJournals(const FileProblem& cannotWrite, bool deferValid);
    FileProblem Restore(const std::vector<JournalEntry>& entries);
    std::vector<std::string> JournalPlaces() const;

    std::string path_;
    RawFile file_;
    bool writable_ = false;
    FileProblem problem_;
    std::vector<JournalFinding> findings_;
};
