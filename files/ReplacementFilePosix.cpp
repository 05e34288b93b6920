#include "ReplacementFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "FileFaults.h"
#include "SignalDeferral.h"

namespace {

constexpr std::size_t kCopyChunk = std::size_t{8} << 20;

// Copies count bytes from offset, kernel side where it can.
FileProblem CopyRange(int from, RawFile& to, std::int64_t offset, std::int64_t count)
{
    std::vector<char> buffer;
    while (count > 0) {
        if (SignalDeferral::InterruptWaiting())
            return FileProblem::System(EINTR);
        const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(count, kCopyChunk));
        if (const int fault = InjectedFault(FileStep::Write))
            return FileProblem::System(fault);
        off_t in = offset;
        off_t out = offset;
        ssize_t copied = ::copy_file_range(from, &in, to.Handle(), &out, chunk, 0);
        if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
            buffer.resize(chunk);
            copied = ::pread(from, buffer.data(), chunk, offset);
            if (copied > 0)
                if (const FileProblem problem = to.WriteAt(offset, buffer.data(), static_cast<std::size_t>(copied)))
                    return problem;
        }
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0)
            return FileProblem::System(errno);
        if (copied == 0)
            return FileProblem::System(EIO);  // the source got shorter under us
        offset += copied;
        count -= copied;
    }
    return {};
}

} // namespace

void ReplacementFile::TakePermissions(const RawFile* from)
{
    struct stat status {};
    if (from && ::fstat(from->Handle(), &status) == 0) {
        // Never setuid, setgid or sticky: a copy must grant nobody what its source's owner had.
        permissions_ = status.st_mode & 0777;
        owner_ = status.st_uid;
        group_ = status.st_gid;
        keepOwner_ = from == &existing_;
        return;
    }
    // A new file's usual permissions: everyone's read and write, less the user's mask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    permissions_ = 0666 & ~mask;
}

FileProblem ReplacementFile::CopyContents(const RawFile& source, std::int64_t size)
{
    // The full length first, so that the holes between the copied extents stay holes.
    if (const FileProblem problem = file_.Resize(size))
        return problem;

    std::int64_t data = 0;
    while (data < size) {
        off_t start = ::lseek(source.Handle(), data, SEEK_DATA);
        if (start < 0 && errno == ENXIO)
            break;  // only a hole is left
        if (start < 0)
            start = data;  // no hole support: copy everything
        off_t end = ::lseek(source.Handle(), start, SEEK_HOLE);
        if (end < 0)
            end = size;
        end = std::min<off_t>(end, size);
        if (const FileProblem problem = CopyRange(source.Handle(), file_, start, end - start))
            return problem;
        data = end;
    }
    return {};
}

FileProblem ReplacementFile::PutInPlace()
{
    if (::fchmod(file_.Handle(), permissions_) != 0)
        return FileProblem::System(errno);
    // Only root can give a file away; everyone else makes files of their own anyway.
    if (keepOwner_ && ::geteuid() == 0 && ::fchown(file_.Handle(), owner_, group_) != 0)
        return FileProblem::System(errno);
    if (const FileProblem problem = file_.Close())
        return problem;
    if (const int fault = InjectedFault(FileStep::Rename))
        return FileProblem::System(fault);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return FileProblem::System(errno);
    return {};
}
