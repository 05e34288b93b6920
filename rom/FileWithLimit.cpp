/*
 * Reads a whole file into memory, checking the limit both before and after the read; contents is
 * meaningful only when no problem is returned.
 */
#include "FileWithLimit.h"

#include "RawFile.h"

FileProblem ReadFileWithLimit(const std::string& utf8Path, std::int64_t limit, std::string& contents)
{
    const RawFile file(utf8Path, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
    if (!file.IsOpen())
        return file.Problem();
    FileProblem problem;
    const std::int64_t size = file.Size(problem);
    if (problem)
        return problem;
    if (size > limit)
        return FileProblem::Of(FileProblem::Kind::TooLarge);
    // One byte more than the limit tells a file that grew since it was measured.
    contents.resize(static_cast<std::size_t>(limit) + 1);
    std::size_t got = 0;
    if ((problem = file.ReadAt(0, contents.data(), contents.size(), &got)))
        return problem;
    // With a limit of 100 the buffer holds 101 bytes: getting 101 means too large, 100 or fewer is
    // the whole file.
    if (static_cast<std::int64_t>(got) > limit)
        return FileProblem::Of(FileProblem::Kind::TooLarge);
    contents.resize(got);
    return {};
}
