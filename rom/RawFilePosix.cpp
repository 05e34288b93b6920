/*
 * Opens, reads, writes and closes files through POSIX descriptors, reporting failed calls as a
 * FileProblem made from errno. The constructor sets open_ only once fstat has shown a regular
 * file. Reads and writes pass their own offsets and loop until the count is done, since one pread
 * or pwrite may move fewer bytes than asked. Writing, resizing and flushing first ask
 * InjectedFault, whose nonzero answer is returned as the error in place of the system call.
 */
#include "RawFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "FileFaults.h"

namespace {

bool IsPermissionError(int errorNumber)
{
    return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS;
}

int OpenFlags(RawFile::Access access)
{
    // O_NONBLOCK: opening a FIFO or a device must not wait for a peer; it is refused below.
    const int common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    return common | (access == RawFile::Access::ReadOnly ? O_RDONLY : O_RDWR);
}

} // namespace

RawFile::RawFile(const std::string& utf8Path, Access access, MissingFile missing)
{
    int fd = ::open(utf8Path.c_str(), OpenFlags(access));
    // The errno of the first open picks the second try: ENOENT may create the file, a permission
    // error may fall back to reading. With ReadOnly a missing file is not created, whatever the
    // missing argument says.
    if (fd < 0 && errno == ENOENT && access != Access::ReadOnly && missing == MissingFile::Create)
        fd = ::open(utf8Path.c_str(), OpenFlags(access) | O_CREAT, 0666);  // a failure here keeps its own error
    else if (fd < 0 && access == Access::ReadWriteOrReadOnly && IsPermissionError(errno))
        fd = ::open(utf8Path.c_str(), OpenFlags(Access::ReadOnly));  // a file that may only be read is read
    if (fd < 0) {
        problem_ = FileProblem::System(errno);
        return;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        problem_ = S_ISREG(status.st_mode) ? FileProblem::System(errno) : FileProblem::Of(FileProblem::Kind::NotRegularFile);
        ::close(fd);
        return;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    handle_ = fd;
    open_ = true;
}

std::int64_t RawFile::Size(FileProblem& problem) const
{
    struct stat status {};
    if (::fstat(handle_, &status) != 0) {
        problem = FileProblem::System(errno);
        return -1;
    }
    return status.st_size;
}

FileIdentity RawFile::Identity() const
{
    struct stat status {};
    // A failed fstat gives the identity 0, 0 and no error.
    if (::fstat(handle_, &status) != 0)
        return {};
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

FileProblem RawFile::ReadAt(std::int64_t offset, void* data, std::size_t count, std::size_t* got) const
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(handle_, static_cast<char*>(data) + done, count - done, offset + static_cast<std::int64_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *got = done;
            return FileProblem::System(errno);
        }
        // Zero bytes mean the end of the file: the read succeeds and *got is less than count.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    *got = done;
    return {};
}

FileProblem RawFile::WriteAt(std::int64_t offset, const void* data, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        if (const int fault = InjectedFault(FileStep::Write))
            return FileProblem::System(fault);
        const ssize_t n =
            ::pwrite(handle_, static_cast<const char*>(data) + done, count - done, offset + static_cast<std::int64_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        // A pwrite that moves nothing sets no error, so it is reported as a full disk; trying
        // again could loop forever.
        if (n <= 0)
            return FileProblem::System(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

FileProblem RawFile::Resize(std::int64_t size)
{
    if (const int fault = InjectedFault(FileStep::Write))
        return FileProblem::System(fault);
    if (::ftruncate(handle_, size) != 0)
        return FileProblem::System(errno);
    return {};
}

FileProblem RawFile::Flush()
{
    if (const int fault = InjectedFault(FileStep::Flush))
        return FileProblem::System(fault);
    if (::fsync(handle_) != 0)
        return FileProblem::System(errno);
    return {};
}

FileProblem RawFile::Close()
{
    // open_ is cleared before closing, so the destructor after an explicit Close does not close a
    // descriptor number that may already belong to another file.
    if (!std::exchange(open_, false))
        return {};
    // After EINTR the descriptor may already be gone, so close is not repeated.
    if (::close(handle_) != 0 && errno != EINTR)
        problem_ = FileProblem::System(errno);
    return problem_;
}

FileProblem IdentityOfPath(const std::string& utf8Path, FileIdentity& identity)
{
    struct stat status {};
    if (::stat(utf8Path.c_str(), &status) != 0)
        return FileProblem::System(errno);
    identity = {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
    return {};
}
