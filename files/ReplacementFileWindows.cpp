#include "ReplacementFile.h"

#include <cerrno>
#include <vector>

#include "FileFaults.h"
#include "SignalDeferral.h"
#include "WindowsFiles.h"

namespace {

constexpr std::size_t kCopyChunk = std::size_t{8} << 20;

FileProblem LastProblem()
{
    return FileProblem::System(ErrnoFromWindows(GetLastError()));
}

} // namespace

// ReplaceFileW gives the new file the old one's attributes and permissions; a new file takes
// its folder's, as every new file there does.
void ReplacementFile::TakePermissions(const RawFile*)
{
}

// A plain copy: the new file takes the disk space of the whole image, holes included.
FileProblem ReplacementFile::CopyContents(const RawFile& source, std::int64_t size)
{
    std::vector<char> buffer(kCopyChunk);
    for (std::int64_t offset = 0; offset < size;) {
        if (SignalDeferral::InterruptWaiting())
            return FileProblem::System(EINTR);
        std::size_t got = 0;
        if (const FileProblem problem = source.ReadAt(offset, buffer.data(), buffer.size(), &got))
            return problem;
        if (got == 0)
            return FileProblem::System(EIO);  // the source got shorter under us
        if (const FileProblem problem = file_.WriteAt(offset, buffer.data(), got))
            return problem;
        offset += static_cast<std::int64_t>(got);
    }
    return {};
}

FileProblem ReplacementFile::PutInPlace()
{
    if (const FileProblem problem = file_.Close())
        return problem;
    if (const int fault = InjectedFault(FileStep::Rename))
        return FileProblem::System(fault);
    const std::wstring target = WidePath(target_);
    const std::wstring temporary = WidePath(temporary_);
    SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);  // made hidden; the result must not be
    const bool replaced = existing_.IsOpen()
                            ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                           nullptr, nullptr)
                            : MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!replaced)
        return LastProblem();
    return {};
}
