#include "ImageLock.h"

#include "WindowsFiles.h"

namespace {

// Windows locks are mandatory for the bytes they cover, so the lock covers one byte far
// past the end of any image: writers of this program exclude each other and their readers,
// while other programs reading and writing the image itself stay free.
OVERLAPPED LockedByte()
{
    OVERLAPPED position{};
    position.Offset = 0;
    position.OffsetHigh = 0x7FFFFFF0;
    return position;
}

} // namespace

FileProblem TryLockImage(const RawFile& file, LockMode mode)
{
    OVERLAPPED position = LockedByte();
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (mode == LockMode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(file.Handle(), flags, 0, 1, 0, &position))
        return {};
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
        return FileProblem::Of(FileProblem::Kind::Busy);
    return FileProblem::System(ErrnoFromWindows(error));
}
