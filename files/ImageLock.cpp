/*
 * Turns the single try of TryLockImage into a wait with a deadline by polling it.
 */
#include "ImageLock.h"

#include <chrono>
#include <thread>

#include "FileFaults.h"

namespace {

constexpr auto kRetryInterval = std::chrono::milliseconds(10);

} // namespace

FileProblem LockImage(const RawFile& file, LockMode mode, int waitMilliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
    while (true) {
        if (const int fault = InjectedFault(FileStep::Lock))
            return FileProblem::System(fault);
        const FileProblem locked = TryLockImage(file, mode);
        // The clock is looked at after the try, so a wait of 0 still tries once; results other
        // than Busy return at once.
        if (locked.kind != FileProblem::Kind::Busy || std::chrono::steady_clock::now() >= deadline)
            return locked;
        std::this_thread::sleep_for(kRetryInterval);
    }
}
