/*
 * Makes one flock try that does not block; a lock held elsewhere comes back as Busy.
 */
#include "ImageLock.h"

#include <cerrno>
#include <sys/file.h>

FileProblem TryLockImage(const RawFile& file, LockMode mode)
{
    const int operation = (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    while (::flock(file.Handle(), operation) != 0) {
        if (errno == EWOULDBLOCK)
            return FileProblem::Of(FileProblem::Kind::Busy);
        // EINTR means a signal cut the call short, so the loop asks again.
        if (errno != EINTR)
            return FileProblem::System(errno);
    }
    return {};
}
