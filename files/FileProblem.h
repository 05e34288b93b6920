#pragma once

#include <string>

// Why a file operation failed, as a value for the caller to word: the system's own error,
// or one of the program's refusals. An empty problem means success.
struct FileProblem {
    enum class Kind {
        None,
        System,          // errorNumber holds the operating system's error code
        NotRegularFile,  // a folder, a device, a pipe...: never opened for bytes
        TooLarge,        // larger than the caller's limit
        OutsideFile,     // the bytes asked for lie past the end of the file
        Busy,            // another program holds the file's write lock
        PendingJournal,  // an interrupted write must be undone before the file is written
        LinkLoop,        // symbolic links that lead round in a circle
        UntrustedLink,   // a symbolic link of another user where that user could not write: never followed
        ChangedMeanwhile,  // another program cut, grew or replaced the file during the write
        NoLocks,         // the file system gives no locks (errorNumber: the system's reason)
        NoJournalPlace,  // no journal can be made beside the file (errorNumber: the system's reason)
        NotPrivate,      // a folder or file of this user's own state that another user owns or may open
        MovesTables,     // the write would change where the game's own code says the image's tables are
    };

    Kind kind = Kind::None;
    int errorNumber = 0;

    static FileProblem System(int errorNumber);
    static FileProblem Of(Kind kind) { return {kind, 0}; }

    explicit operator bool() const { return kind != Kind::None; }
    bool operator==(const FileProblem& other) const { return kind == other.kind && errorNumber == other.errorNumber; }
};

// The system refused for want of permission (a protected file or folder, a read-only mount).
bool IsPermissionProblem(const FileProblem& problem);

// The reason in the installed catalogue's language (English without one); for System, and inside
// NoLocks and NoJournalPlace, the system's own text ("No space left on device").
std::string DescribeFileProblem(const FileProblem& problem);
