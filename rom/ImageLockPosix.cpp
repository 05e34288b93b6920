#include "ImageLock.h"

#include <cerrno>
#include <sys/file.h>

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
        if (::flock(file_.Handle(), LOCK_EX | LOCK_NB) == 0) {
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
        if (errno != EWOULDBLOCK && errno != EINTR) {
            problem_ = FileProblem::System(errno);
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
    if (held_)
        ::flock(file_.Handle(), LOCK_UN);
}
