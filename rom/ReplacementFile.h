#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "FileProblem.h"
#include "RawFile.h"

// A complete new version of a file, written beside it and then put in its place in one
// rename: another reader, a crash, a full disk or a kill leaves either the old file or the
// new one, never a mixture. A symbolic link is followed to the file it names and stays a
// link. Other hard links to the old file keep the old contents.
class ReplacementFile {
public:
    // Starts the new version of targetPath: a copy of sourcePath (holes kept where the
    // file system allows), or empty when sourcePath is empty.
    ReplacementFile(const std::string& targetPath, const std::string& sourcePath);
    // Removes the new version unless it was committed.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Why starting failed; the target is untouched then.
    const FileProblem& Problem() const { return problem_; }

    FileProblem WriteAt(std::int64_t offset, const void* data, std::size_t count);

    // Flushes the new version to the disk, gives it the target's permissions (a new file:
    // the usual ones), renames it over the target and flushes the folder.
    FileProblem Commit();

private:
    FileProblem CopyFrom(const std::string& sourcePath);
    // A hidden name beside target, random so that a try rarely meets a name in use.
    static std::string CandidateNameBeside(const std::string& target, const char* separators);

    // The system's part. The file a path names, through any symbolic links (the path itself
    // when it names nothing yet); a new, empty file beside the target with a name no other
    // program uses; removing a file; copying size bytes of source into the new file.
    static std::string ResolvedTarget(const std::string& path);
    static FileProblem CreateBeside(const std::string& target, std::string& name, RawFile& file);
    static void Remove(const std::string& path);
    FileProblem CopyContents(const RawFile& source, std::int64_t size);

    std::string target_;
    std::string temporary_;
    RawFile file_;
    bool committed_ = false;
    FileProblem problem_;
};
