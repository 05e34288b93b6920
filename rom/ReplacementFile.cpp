#include "ReplacementFile.h"

// What every system does alike; the Posix and Windows files hold the rest.

FileProblem ReplacementFile::WriteAt(std::int64_t offset, const void* data, std::size_t count)
{
    if (problem_)
        return problem_;
    return file_.WriteAt(offset, data, count);
}
