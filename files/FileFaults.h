#pragma once

#include "Installed.h"

// The steps of the file layer that change a file. Tests install faults to make one of them
// fail (a full disk, a failing device) or to stop the process there; nothing else does.
enum class FileStep { Create, Write, Flush, Rename, Remove, Lock };

class FileFaults {
public:
    virtual ~FileFaults() = default;
    // Called before each step: an errno value makes the step fail with it, 0 lets it run.
    virtual int Before(FileStep step) = 0;
};

using InstalledFileFaults = Installed<FileFaults>;

// 0 unless installed faults say otherwise.
inline int InjectedFault(FileStep step)
{
    FileFaults* faults = InstalledFileFaults::Get();
    return faults ? faults->Before(step) : 0;
}
