/*
 * Locks an open image with flock without waiting: a lock held elsewhere is reported as Busy, and a
 * signal only repeats the try.
 */
#include "ImageLock.h"

#include <cerrno>
#include <sys/file.h>

FileProblem ImageLock::TryLock(const RawFile& file)
{
    while (::flock(file.Handle(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return FileProblem::Of(FileProblem::Kind::Busy);
        if (errno != EINTR)
            return FileProblem::System(errno);
    }
    return {};
}

void ImageLock::Unlock(const RawFile& file)
{
    ::flock(file.Handle(), LOCK_UN);
}
