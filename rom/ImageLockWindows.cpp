#include "ImageLock.h"

#include <chrono>
#include <thread>

#include "WindowsFiles.h"

namespace {

constexpr auto kRetryInterval = std::chrono::milliseconds(10);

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

ImageLock::ImageLock(const std::string& utf8Path, int waitMilliseconds)
    : file_(utf8Path, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    while (true) {
        if (!file_.IsOpen()) {
            problem_ = file_.Problem();
            return;
        }
        OVERLAPPED position = LockedByte();
        if (LockFileEx(file_.Handle(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &position)) {
            FileIdentity named;
            if (const FileProblem problem = IdentityOfPath(utf8Path, named)) {
                problem_ = problem;
                return;
            }
            if (named == file_.Identity()) {
                held_ = true;
                return;
            }
            // Another writer put a new file in its place while we waited: lock that one.
            file_ = RawFile(utf8Path, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
            continue;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
            problem_ = FileProblem::System(ErrnoFromWindows(error));
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            problem_ = FileProblem::Of(FileProblem::Kind::Busy);
            return;
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
}

ImageLock::~ImageLock()
{
    if (held_) {
        OVERLAPPED position = LockedByte();
        UnlockFileEx(file_.Handle(), 0, 1, 0, &position);
    }
}
