#pragma once

#include "FileProblem.h"
#include "RawFile.h"

// The advisory lock of an image, taken through the handle that reads or writes it. Writers of
// this program (the window's Save, the companion's edits) hold it exclusively; readers share
// it, so that they never see a write half done. Programs that do not take it are not stopped.
enum class LockMode { Shared, Exclusive };

inline constexpr int kDefaultLockWaitMilliseconds = 2000;

// Takes the lock, waiting up to waitMilliseconds while another holds it the other way (then Busy).
FileProblem LockImage(const RawFile& file, LockMode mode, int waitMilliseconds);

// The system's part: one try, Busy while another holds the lock.
FileProblem TryLockImage(const RawFile& file, LockMode mode);
