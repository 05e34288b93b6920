/*
 * Writes a new file next to the target and moves it into the target's place with one rename, so
 * that the target's name leads to the old contents or to the complete new ones, not to a mixture.
 * CreateBeside makes the temporary file, CopyContents can fill it from an open source, and Commit
 * flushes it, gives it the old file's mode, closes it and renames it. A failure before the rename
 * is returned with the target as it was.
 */
#include "ReplacementFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "FileFaults.h"

namespace {

constexpr std::size_t kCopyChunk = std::size_t{8} << 20;

// The folder to flush after a rename: "a.gba" gives ".", "/a.gba" gives "/" and "/roms/a.gba"
// gives "/roms".
std::string FolderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Copies count bytes from offset, kernel side where it can.
FileProblem CopyRange(int from, RawFile& to, std::int64_t offset, std::int64_t count)
{
    std::vector<char> buffer;
    while (count > 0) {
        const auto chunk = static_cast<std::size_t>(std::min<std::int64_t>(count, kCopyChunk));
        if (const int fault = InjectedFault(FileStep::Write))
            return FileProblem::System(fault);
        // copy_file_range advances the offsets it is given, so it gets copies: the fallback below
        // still needs the old offset.
        off_t in = offset;
        off_t out = offset;
        ssize_t copied = ::copy_file_range(from, &in, to.Handle(), &out, chunk, 0);
        // The kernel cannot copy between these two files, so this chunk goes through memory. A
        // failed pread leaves its own errno for the checks below.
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

std::string ReplacementFile::ResolvedTarget(const std::string& path)
{
    char resolved[PATH_MAX];
    struct stat status {};
    // Only a symbolic link is resolved, so that a rename onto the result replaces the file it
    // leads to and the link stays. A link that leads nowhere fails in realpath and comes back as
    // given.
    if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode) && ::realpath(path.c_str(), resolved))
        return resolved;
    return path;
}

// Made with the usual permissions (0666 less the umask).
FileProblem ReplacementFile::CreateBeside(const std::string& target, std::string& name, RawFile& file)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = CandidateNameBeside(target, "/");
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            file = RawFile::Adopt(fd);
            return {};
        }
        if (errno != EEXIST)
            return FileProblem::System(errno);
    }
    return FileProblem::System(EEXIST);
}

void ReplacementFile::Remove(const std::string& path)
{
    ::unlink(path.c_str());
}

FileProblem ReplacementFile::CopyContents(const RawFile& source, std::int64_t size)
{
    // The full length first, so that the holes between the copied extents stay holes.
    if (const int fault = InjectedFault(FileStep::Write))
        return FileProblem::System(fault);
    if (::ftruncate(file_.Handle(), size) != 0)
        return FileProblem::System(errno);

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
        // The source may reach past size. Where start is already at or past it, the count falls to
        // zero or less, CopyRange does nothing and the loop ends.
        end = std::min<off_t>(end, size);
        if (const FileProblem problem = CopyRange(source.Handle(), file_, start, end - start))
            return problem;
        data = end;
    }
    return {};
}

FileProblem ReplacementFile::Commit()
{
    if (problem_)
        return problem_;
    if (const FileProblem problem = file_.Flush())
        return problem;
    struct stat old {};
    // The mask 07777 carries the set-id and sticky bits along with the permissions. Without an old
    // target this is skipped and the file keeps the mode it was made with.
    if (::stat(target_.c_str(), &old) == 0) {
        if (::fchmod(file_.Handle(), old.st_mode & 07777) != 0)
            return FileProblem::System(errno);
        // Only root can give a file away; everyone else makes files of their own anyway.
        if (::geteuid() == 0 && ::fchown(file_.Handle(), old.st_uid, old.st_gid) != 0)
            return FileProblem::System(errno);
    }
    if (const FileProblem problem = file_.Close())
        return problem;
    if (const int fault = InjectedFault(FileStep::Rename))
        return FileProblem::System(fault);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        return FileProblem::System(errno);
    // The target holds the new contents from here on, so a folder that cannot be opened or flushed
    // does not make this a failure.
    committed_ = true;
    // The rename itself becomes durable with the folder; some file systems cannot flush one.
    const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}
