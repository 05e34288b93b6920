#include "FileWithLimit.h"

FileProblem ReadFileWithLimit(const std::string& utf8Path, std::int64_t limit, std::string& contents)
{
    const RawFile file(utf8Path, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
    if (!file.IsOpen())
        return file.Problem();
    return ReadWithLimit(file, limit, contents);
}

FileProblem ReadWithLimit(const RawFile& file, std::int64_t limit, std::string& contents)
{
    FileProblem problem;
    const std::int64_t size = file.Size(problem);
    if (problem)
        return problem;
    if (size > limit)
        return FileProblem::Of(FileProblem::Kind::TooLarge);
    // One byte more than was measured tells a file that grew since: then it is read again, up to
    // one byte past the limit.
    contents.resize(static_cast<std::size_t>(size) + 1);
    std::size_t got = 0;
    if ((problem = file.ReadAt(0, contents.data(), contents.size(), &got)))
        return problem;
    if (static_cast<std::int64_t>(got) > size) {
        contents.resize(static_cast<std::size_t>(limit) + 1);
        if ((problem = file.ReadAt(0, contents.data(), contents.size(), &got)))
            return problem;
    }
    if (static_cast<std::int64_t>(got) > limit)
        return FileProblem::Of(FileProblem::Kind::TooLarge);
    contents.resize(got);
    return {};
}
