/*
 * Starts a new version of a file under a temporary name beside the resolved target, fills it from
 * a source when one is given, and removes it in the destructor unless committed_ is set. problem_
 * keeps a failed start, including a failed copy, and WriteAt then returns it without writing.
 */
#include "ReplacementFile.h"

#include <random>

// What every system does alike; the Posix and Windows files hold the rest.

ReplacementFile::ReplacementFile(const std::string& targetPath, const std::string& sourcePath)
    : target_(ResolvedTarget(targetPath))
{
    // The name is cleared when creating failed, so the destructor does not remove a file this
    // object never made.
    if ((problem_ = CreateBeside(target_, temporary_, file_))) {
        temporary_.clear();
        return;
    }
    if (!sourcePath.empty())
        problem_ = CopyFrom(sourcePath);
}

ReplacementFile::~ReplacementFile()
{
    if (!committed_ && !temporary_.empty()) {
        file_.Close();
        Remove(temporary_);
    }
}

std::string ReplacementFile::CandidateNameBeside(const std::string& target, const char* separators)
{
    static std::mt19937_64 random{std::random_device{}()};
    const auto slash = target.find_last_of(separators);
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // The name stays in the target's folder, so that a rename need not cross file systems:
    // dir/a.bin may give dir/.a.bin.zindle-42.
    return folder + "." + base + ".zindle-" + std::to_string(random() % 1000000000u);
}

FileProblem ReplacementFile::CopyFrom(const std::string& sourcePath)
{
    const RawFile source(sourcePath, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
    if (!source.IsOpen())
        return source.Problem();
    FileProblem problem;
    const std::int64_t size = source.Size(problem);
    if (problem)
        return problem;
    return CopyContents(source, size);
}

FileProblem ReplacementFile::WriteAt(std::int64_t offset, const void* data, std::size_t count)
{
    if (problem_)
        return problem_;
    return file_.WriteAt(offset, data, count);
}
