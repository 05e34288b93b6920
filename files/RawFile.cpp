/*
 * Builds whole reads and writes from ReadOnce and WriteOnce, and keeps one owner for the handle.
 * open_ alone tells whether an object must close handle_, so a move clears it in the source and
 * leaves the stale handle there. A transfer of zero bytes means the end of the file to ReadAt, but
 * a full disk to the writers. Reads have no fault point.
 */
#include "RawFile.h"

#include <cerrno>
#include <utility>

#include "FileFaults.h"

// What every system's file does alike: the loops over partial transfers and the fault points.
// RawFilePosix.cpp and RawFileWindows.cpp hold the single system calls.

RawFile RawFile::Adopt(NativeHandle handle)
{
    // Takes over an already open handle unchecked; from now on the returned object closes it.
    RawFile file;
    file.handle_ = handle;
    file.open_ = true;
    return file;
}

RawFile::~RawFile()
{
    Close();
}

RawFile::RawFile(RawFile&& other) noexcept
    : handle_(other.handle_), open_(std::exchange(other.open_, false)), problem_(other.problem_)
{
}

RawFile& RawFile::operator=(RawFile&& other) noexcept
{
    if (this != &other) {
        // The old handle would leak if it were not closed first; the self test keeps a self-move
        // from closing its own file.
        Close();
        handle_ = other.handle_;
        open_ = std::exchange(other.open_, false);
        problem_ = other.problem_;
    }
    return *this;
}

FileProblem RawFile::ReadAt(std::int64_t offset, void* data, std::size_t count, std::size_t* got) const
{
    std::size_t total = 0;
    while (total < count) {
        std::size_t done = 0;
        // *got is set on a failure too, to the bytes read before it.
        if (const FileProblem problem =
                ReadOnce(offset + static_cast<std::int64_t>(total), static_cast<char*>(data) + total, count - total, done)) {
            *got = total;
            return problem;
        }
        if (done == 0)
            break;
        total += done;
    }
    *got = total;
    return {};
}

FileProblem RawFile::WriteAt(std::int64_t offset, const void* data, std::size_t count)
{
    std::size_t total = 0;
    while (total < count) {
        // Asked before each transfer, so a fault can strike a write that is part done.
        if (const int fault = InjectedFault(FileStep::Write))
            return FileProblem::System(fault);
        std::size_t done = 0;
        if (const FileProblem problem = WriteOnce(offset + static_cast<std::int64_t>(total),
                                                  static_cast<const char*>(data) + total, count - total, done))
            return problem;
        // Without this a transfer of nothing could loop for ever.
        if (done == 0)
            return FileProblem::System(ENOSPC);
        total += done;
    }
    return {};
}

FileProblem RawFile::OverwriteAt(std::int64_t offset, const void* data, std::size_t count)
{
    if (const int fault = InjectedFault(FileStep::Write))
        return FileProblem::System(fault);
    // Looked at after the fault point, so that a test's other program acts before the look.
    FileProblem problem;
    const std::int64_t size = Size(problem);
    if (problem)
        return problem;
    // Size 100, offset 90 and count 20 give 10 < 20: refused before a byte is written. The signed
    // cast lets an offset past the end, a negative difference, be refused too.
    if (size - offset < static_cast<std::int64_t>(count))
        return FileProblem::Of(FileProblem::Kind::ChangedMeanwhile);
    std::size_t total = 0;
    while (total < count) {
        std::size_t done = 0;
        if ((problem = WriteOnce(offset + static_cast<std::int64_t>(total), static_cast<const char*>(data) + total,
                                 count - total, done)))
            return problem;
        if (done == 0)
            return FileProblem::System(ENOSPC);
        total += done;
    }
    return {};
}

FileProblem RawFile::Resize(std::int64_t size)
{
    if (const int fault = InjectedFault(FileStep::Write))
        return FileProblem::System(fault);
    return ResizeOnce(size);
}

FileProblem RawFile::Flush()
{
    if (const int fault = InjectedFault(FileStep::Flush))
        return FileProblem::System(fault);
    return FlushOnce();
}
