/*
 * Takes the lock in a loop: open the path, try to lock the open file, then compare its identity
 * with the one the path names now. The constructor ends with either held_ or problem_ set, and the
 * destructor unlocks only when held_ is set.
 */
#include "ImageLock.h"

#include <chrono>
#include <thread>

namespace {

constexpr auto kRetryInterval = std::chrono::milliseconds(10);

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
        const FileProblem locked = TryLock(file_);
        if (!locked) {
            FileIdentity named;
            if (const FileProblem problem = IdentityOfPath(utf8Path, named)) {
                Unlock(file_);
                problem_ = problem;
                return;
            }
            // A lock on a file that was renamed away would not exclude a writer that opens the
            // path afterwards, so it counts only when both identities agree.
            if (named == file_.Identity()) {
                held_ = true;
                return;
            }
            // Another writer put a new file in its place while we waited: lock that one.
            Unlock(file_);
            file_ = RawFile(utf8Path, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
            continue;
        }
        if (locked.kind != FileProblem::Kind::Busy) {
            problem_ = locked;
            return;
        }
        // The deadline is checked after a try, so a wait of 0 still makes one attempt.
        if (std::chrono::steady_clock::now() >= deadline) {
            problem_ = locked;
            return;
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
}

ImageLock::~ImageLock()
{
    if (held_)
        Unlock(file_);
}
