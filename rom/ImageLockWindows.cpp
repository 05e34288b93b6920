#include "ImageLock.h"

#include "WindowsFiles.h"

namespace {

// Windows locks are mandatory for the bytes they cover, so the lock covers one byte far
// past the end of any image: writers of this program exclude each other, while reading
// and writing the image itself stay free.
OVERLAPPED LockedByte()
{
    OVERLAPPED position{};
    position.Offset = 0;
    position.OffsetHigh = 0x7FFFFFF0;
    return position;
}

} // namespace

FileProblem ImageLock::TryLock(const RawFile& file)
{
    OVERLAPPED position = LockedByte();
    if (LockFileEx(file.Handle(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &position))
        return {};
    const DWORD error = GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
        return FileProblem::Of(FileProblem::Kind::Busy);
    return FileProblem::System(ErrnoFromWindows(error));
}

void ImageLock::Unlock(const RawFile& file)
{
    OVERLAPPED position = LockedByte();
    UnlockFileEx(file.Handle(), 0, 1, 0, &position);
}
