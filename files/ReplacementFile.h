#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "FileProblem.h"
#include "RawFile.h"

// A new file put at a name the user gave for one (an output, -o): written complete beside it,
// flushed, then renamed onto the name in one step, so a reader, a crash, a full disk or a kill
// sees the old file or the new one, never a mixture. A symbolic link at the name, also one that
// names nothing yet, is followed and stays a link; a loop of links is refused, and so is another
// user's link in a shared or sticky folder. An existing file that this user may not write is
// refused, as writing it in place would be. The new file never keeps setuid, setgid or sticky bits.
class ReplacementFile {
public:
    // Starts the new version of targetPath, empty and private (0600) while it is written. At
    // the commit a file it replaces keeps its own permissions; a new one takes permissionsFrom's,
    // or (nullptr) a new file's usual ones. Refused where the file it would replace is
    // write-protected, for root too.
    ReplacementFile(const std::string& targetPath, const RawFile* permissionsFrom);
    // Removes the new version unless it was committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Why starting failed; the target is untouched then.
    const FileProblem& Problem() const { return problem_; }
    // The file that will be replaced or made, links followed.
    const std::string& Target() const { return target_; }
    // The new version, which keeps its identity when it is put in place.
    const RawFile& File() const { return file_; }

    // The whole of source (holes kept where the file system allows). Stops, with EINTR, when
    // an interrupt waits.
    FileProblem CopyFrom(const RawFile& source);
    FileProblem WriteAt(std::int64_t offset, const void* data, std::size_t count);

    // Flushes the new version, gives it its permissions, renames it onto the target and
    // flushes the folder.
    FileProblem Commit();

private:
    // The system's part: the permissions to give (from a file, else the usual ones), a new
    // private file beside the target, copying, putting it in place.
    void TakePermissions(const RawFile* from);
    FileProblem CreateBeside();
    FileProblem CopyContents(const RawFile& source, std::int64_t size);
    FileProblem PutInPlace();

    std::string target_;
    std::string temporary_;
    RawFile existing_;  // the file being replaced, locked, when there is one
    RawFile file_;
    unsigned permissions_ = 0;
    unsigned owner_ = 0;
    unsigned group_ = 0;
    bool keepOwner_ = false;
    bool committed_ = false;
    FileProblem problem_;
};
