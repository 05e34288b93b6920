/*
 * Does the file work through a POSIX descriptor. The constructor opens, then looks at what it got,
 * and sets handle_ and open_ only for a regular file; otherwise problem_ says why and no
 * descriptor is kept. The other methods here need an open object: apart from Close they use
 * handle_ without looking at open_. Reads and writes name their offset, so the descriptor's own
 * position plays no part. The two path functions work without opening anything.
 */
#include "RawFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "FileSystem.h"

namespace {

int OpenFlags(RawFile::Access access, RawFile::LinkAtName link)
{
    // O_NONBLOCK: opening a FIFO or a device must not wait for a peer; it is refused below.
    const int common = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (link == RawFile::LinkAtName::Refuse ? O_NOFOLLOW : 0);
    return common | (access == RawFile::Access::ReadOnly ? O_RDONLY : O_RDWR);
}

FileFacts FactsOf(const struct stat& status)
{
    FileFacts facts;
    facts.regular = S_ISREG(status.st_mode);
    facts.folder = S_ISDIR(status.st_mode);
    facts.links = status.st_nlink;
    facts.owner = status.st_uid;
    // Mode 0644 & 077 leaves 044, so it counts as shared; 0600 leaves 0.
    facts.sharedPermissions = (status.st_mode & 077) != 0;
    facts.anyWritePermission = (status.st_mode & 0222) != 0;
    return facts;
}

} // namespace

RawFile::RawFile(const std::string& utf8Path, Access access, MissingFile missing, LinkAtName link)
{
    int fd = ::open(utf8Path.c_str(), OpenFlags(access, link));
    // At most one second try is made, so a failed creation does not fall back to reading. When fd
    // is tested below, errno is that of the last open.
    if (fd < 0 && errno == ENOENT && access != Access::ReadOnly && missing == MissingFile::Create)
        fd = ::open(utf8Path.c_str(), OpenFlags(access, link) | O_CREAT, 0666);  // a failure here keeps its own error
    else if (fd < 0 && access == Access::ReadWriteOrReadOnly && IsPermissionProblem(FileProblem::System(errno)))
        fd = ::open(utf8Path.c_str(), OpenFlags(Access::ReadOnly, link));  // a file that may only be read is read
    if (fd < 0) {
        problem_ = FileProblem::System(errno);
        return;
    }
    // Asked of the descriptor, not the path, so the check holds for the very file opened even if
    // the name has since moved to another.
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        problem_ = FileProblem::System(errno);
    else if (!S_ISREG(status.st_mode))
        problem_ = FileProblem::Of(FileProblem::Kind::NotRegularFile);
    if (problem_) {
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
    if (::fstat(handle_, &status) != 0)
        return {};
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

FileProblem RawFile::Facts(FileFacts& facts) const
{
    struct stat status {};
    if (::fstat(handle_, &status) != 0)
        return FileProblem::System(errno);
    facts = FactsOf(status);
#ifdef STATX_ATTR_MOUNT_ROOT
    struct statx extended {};
    if (::statx(handle_, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &extended) == 0) {
        // The mask says whether the attribute is reported at all; where it is not, the bit means
        // nothing and the answer is false.
        facts.mountedOnItsName = (extended.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
                              && (extended.stx_attributes & STATX_ATTR_MOUNT_ROOT);
        // In nanoseconds: 2 s and 5 ns make 2000000005. Without the mask bit born stays 0.
        if (extended.stx_mask & STATX_BTIME)
            facts.born = extended.stx_btime.tv_sec * std::int64_t{1000000000} + extended.stx_btime.tv_nsec;
    }
#endif
    return {};
}

FileProblem RawFile::ReadOnce(std::int64_t offset, void* data, std::size_t count, std::size_t& done) const
{
    ssize_t n;
    // EINTR means that a signal came before any byte was read, so the same call is repeated; a
    // short count is left to ReadAt.
    while ((n = ::pread(handle_, data, count, offset)) < 0 && errno == EINTR) {
    }
    if (n < 0)
        return FileProblem::System(errno);
    done = static_cast<std::size_t>(n);
    return {};
}

FileProblem RawFile::WriteOnce(std::int64_t offset, const void* data, std::size_t count, std::size_t& done)
{
    ssize_t n;
    while ((n = ::pwrite(handle_, data, count, offset)) < 0 && errno == EINTR) {
    }
    if (n < 0)
        return FileProblem::System(errno);
    done = static_cast<std::size_t>(n);
    return {};
}

FileProblem RawFile::ResizeOnce(std::int64_t size)
{
    return ::ftruncate(handle_, size) == 0 ? FileProblem{} : FileProblem::System(errno);
}

FileProblem RawFile::FlushOnce()
{
    return ::fsync(handle_) == 0 ? FileProblem{} : FileProblem::System(errno);
}

FileProblem RawFile::Close()
{
    // Cleared before closing, so that a second Close or the destructor cannot close a descriptor
    // number that may since belong to another file.
    if (!std::exchange(open_, false))
        return {};
    // EINTR is not retried: Linux has already released the descriptor by then.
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

FileProblem FactsAtPath(const std::string& utf8Path, FileFacts& facts)
{
    struct stat status {};
    if (::lstat(utf8Path.c_str(), &status) != 0)
        return FileProblem::System(errno);
    // mountedOnItsName and born keep their defaults here; only Facts on an open file asks for
    // them.
    facts = FactsOf(status);
    return {};
}
