#include "ReplacementFile.h"

#include <cerrno>
#include <random>
#include <vector>

#include "FileFaults.h"
#include "WindowsFiles.h"

namespace {

constexpr std::size_t kCopyChunk = std::size_t{8} << 20;

FileProblem LastProblem()
{
    return FileProblem::System(ErrnoFromWindows(GetLastError()));
}

// The file a path names, through any symbolic links; the path itself when it names nothing yet.
std::string ResolvedTarget(const std::string& path)
{
    const std::wstring wide = WidePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return path;
    std::wstring resolved(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(handle, resolved.data(), static_cast<DWORD>(resolved.size()),
                                                   FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    if (length == 0 || length >= resolved.size())
        return path;
    resolved.resize(length);
    return Utf8Path(resolved);
}

// A new, empty file beside target with a name no other program uses.
HANDLE CreateBeside(const std::string& target, std::string& name)
{
    static std::mt19937_64 random{std::random_device{}()};
    const auto slash = target.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "." + base + ".zindle-" + std::to_string(random() % 1000000000u);
        HANDLE handle = CreateFileW(WidePath(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return handle;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

ReplacementFile::ReplacementFile(const std::string& targetPath, const std::string& sourcePath)
    : target_(ResolvedTarget(targetPath))
{
    HANDLE handle = CreateBeside(target_, temporary_);
    if (handle == INVALID_HANDLE_VALUE) {
        problem_ = LastProblem();
        temporary_.clear();
        return;
    }
    file_ = RawFile::Adopt(handle);
    if (!sourcePath.empty())
        problem_ = CopyFrom(sourcePath);
}

ReplacementFile::~ReplacementFile()
{
    if (!committed_ && !temporary_.empty()) {
        file_.Close();
        DeleteFileW(WidePath(temporary_).c_str());
    }
}

// A plain copy: the new file takes the disk space of the whole image, holes included.
FileProblem ReplacementFile::CopyFrom(const std::string& sourcePath)
{
    const RawFile source(sourcePath, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
    if (!source.IsOpen())
        return source.Problem();
    FileProblem problem;
    const std::int64_t size = source.Size(problem);
    if (problem)
        return problem;
    std::vector<char> buffer(kCopyChunk);
    for (std::int64_t offset = 0; offset < size;) {
        std::size_t got = 0;
        if ((problem = source.ReadAt(offset, buffer.data(), buffer.size(), &got)))
            return problem;
        if (got == 0)
            return FileProblem::System(EIO);  // the source got shorter under us
        if ((problem = file_.WriteAt(offset, buffer.data(), got)))
            return problem;
        offset += static_cast<std::int64_t>(got);
    }
    return {};
}

FileProblem ReplacementFile::Commit()
{
    if (problem_)
        return problem_;
    if (const FileProblem problem = file_.Flush())
        return problem;
    if (const FileProblem problem = file_.Close())
        return problem;
    if (const int fault = InjectedFault(FileStep::Rename))
        return FileProblem::System(fault);
    const std::wstring target = WidePath(target_);
    const std::wstring temporary = WidePath(temporary_);
    // ReplaceFileW gives the new file the old one's attributes and permissions; a new
    // target has none to keep.
    const bool replaced = GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES
                            ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                           nullptr, nullptr)
                            : MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!replaced)
        return LastProblem();
    committed_ = true;
    return {};
}
