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

// A regular file opened for raw bytes and closed when the object goes, on every path.
// Anything else (a folder, a device, a FIFO) is refused at once without blocking.
class RawFile {
public:
    enum class Access { ReadOnly, ReadWrite, ReadWriteOrReadOnly };
    enum class MissingFile { Create, Fail };

#ifdef _WIN32
    using NativeHandle = void*;
#else
    using NativeHandle = int;
#endif

    RawFile() = default;  // not open
    RawFile(const std::string& utf8Path, Access access, MissingFile missing);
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

    // Reads up to count bytes at offset; *got tells how many there were before the end.
    FileProblem ReadAt(std::int64_t offset, void* data, std::size_t count, std::size_t* got) const;
    // Writes all count bytes at offset.
    FileProblem WriteAt(std::int64_t offset, const void* data, std::size_t count);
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

    NativeHandle handle_{};
    bool open_ = false;
    FileProblem problem_;
};

// The identity of the file a path names (links followed); a problem when there is none.
FileProblem IdentityOfPath(const std::string& utf8Path, FileIdentity& identity);
