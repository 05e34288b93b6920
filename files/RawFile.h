#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "FileProblem.h"

// The identity of a file, whatever name reached it: two paths with the same identity
// are one file (hard links, symbolic links).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileIdentity& other) const { return device == other.device && file == other.file; }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// What a file is beyond its bytes, as far as the program's trust in it goes.
struct FileFacts {
    bool regular = false;
    bool folder = false;
    std::uint64_t links = 0;
    std::uint32_t owner = 0;           // the owner's user id (0 on Windows, which has no such number)
    bool sharedPermissions = false;    // its group or others may read or write it
    bool anyWritePermission = false;   // a write bit is set (on Windows: not read-only)
    bool mountedOnItsName = false;     // the root of a mount: the file has a name elsewhere (a bind mount)
    std::int64_t born = 0;             // when the file was made, in the system's units; 0 where not told
};

// A regular file opened for raw bytes and closed when the object goes, on every path.
// Anything else (a folder, a device, a FIFO) is refused at once without blocking.
class RawFile {
public:
    enum class Access { ReadOnly, ReadWrite, ReadWriteOrReadOnly };
    enum class MissingFile { Create, Fail };
    // A symbolic link at the name itself: followed, or refused (ELOOP) for files that must be
    // the ones at their place, such as a journal.
    enum class LinkAtName { Follow, Refuse };

#ifdef _WIN32
    using NativeHandle = void*;
#else
    using NativeHandle = int;
#endif

    RawFile() = default;  // not open
    RawFile(const std::string& utf8Path, Access access, MissingFile missing, LinkAtName link = LinkAtName::Follow);
    ~RawFile();
    RawFile(RawFile&& other) noexcept;
    RawFile& operator=(RawFile&& other) noexcept;
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    bool IsOpen() const { return open_; }
    // Why the open (or the last close) failed.
    const FileProblem& Problem() const { return problem_; }

    // The current length; -1 with problem set when it cannot be told.
    std::int64_t Size(FileProblem& problem) const;
    FileIdentity Identity() const;
    FileProblem Facts(FileFacts& facts) const;

    // Reads up to count bytes at offset; *got tells how many there were before the end.
    FileProblem ReadAt(std::int64_t offset, void* data, std::size_t count, std::size_t* got) const;
    // Writes all count bytes at offset.
    FileProblem WriteAt(std::int64_t offset, const void* data, std::size_t count);
    // Writes over count bytes the file holds at offset; where another program has cut the file
    // shorter meanwhile, refused (ChangedMeanwhile) rather than growing it back.
    FileProblem OverwriteAt(std::int64_t offset, const void* data, std::size_t count);
    // Makes the file size bytes long.
    FileProblem Resize(std::int64_t size);
    // Makes the written bytes durable on the disk.
    FileProblem Flush();

    // Closes now; a problem when the system reports one.
    FileProblem Close();

    NativeHandle Handle() const { return handle_; }

private:
    friend class ReplacementFile;
    friend FileProblem CreatePrivateFile(const std::string& utf8Path, RawFile& file);
    static RawFile Adopt(NativeHandle handle);

    // The system's single calls: at most count bytes, done telling how many (0 at the end).
    FileProblem ReadOnce(std::int64_t offset, void* data, std::size_t count, std::size_t& done) const;
    FileProblem WriteOnce(std::int64_t offset, const void* data, std::size_t count, std::size_t& done);
    FileProblem ResizeOnce(std::int64_t size);
    FileProblem FlushOnce();

    NativeHandle handle_{};
    bool open_ = false;
    FileProblem problem_;
};

// The identity of the file a path names (links followed); a problem when there is none.
FileProblem IdentityOfPath(const std::string& utf8Path, FileIdentity& identity);
// The facts of what is at path itself, a link not followed (a link is no regular file).
FileProblem FactsAtPath(const std::string& utf8Path, FileFacts& facts);
