/*
 * Builds the replacement in a file of its own beside the target and swaps it in at the end through
 * Windows calls, whose errors come back as errno values. The new file is created under an unused
 * name, filled by offset, then flushed, closed and swapped in by Commit, in that order. Until the
 * swap the target is not written to.
 */
#include "ReplacementFile.h"

#include <cerrno>
#include <vector>

#include "FileFaults.h"
#include "WindowsFiles.h"

namespace {

constexpr std::size_t kCopyChunk = std::size_t{8} << 20;

// Call it straight after the failed call: the next Windows call may overwrite the thread's last
// error.
FileProblem LastProblem()
{
    return FileProblem::System(ErrnoFromWindows(GetLastError()));
}

} // namespace

std::string ReplacementFile::ResolvedTarget(const std::string& path)
{
    const std::wstring wide = WidePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    // An access of 0 is enough to ask for the file's name, and without
    // FILE_FLAG_OPEN_REPARSE_POINT the open follows the link to its target.
    HANDLE handle = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return path;
    std::wstring resolved(32768, L'\0');
    const DWORD length = GetFinalPathNameByHandleW(handle, resolved.data(), static_cast<DWORD>(resolved.size()),
                                                   FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    // A buffer that is too small gives the size needed, at least the buffer's own; 0 is a failure.
    // Success gives the length without the final null, which is what resize needs.
    if (length == 0 || length >= resolved.size())
        return path;
    resolved.resize(length);
    return Utf8Path(resolved);
}

FileProblem ReplacementFile::CreateBeside(const std::string& target, std::string& name, RawFile& file)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = CandidateNameBeside(target, "\\/");
        HANDLE handle = CreateFileW(WidePath(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            file = RawFile::Adopt(handle);
            return {};
        }
        if (GetLastError() != ERROR_FILE_EXISTS)
            return LastProblem();
    }
    return FileProblem::System(EEXIST);
}

void ReplacementFile::Remove(const std::string& path)
{
    DeleteFileW(WidePath(path).c_str());
}

// A plain copy: the new file takes the disk space of the whole image, holes included.
FileProblem ReplacementFile::CopyContents(const RawFile& source, std::int64_t size)
{
    std::vector<char> buffer(kCopyChunk);
    for (std::int64_t offset = 0; offset < size;) {
        std::size_t got = 0;
        if (const FileProblem problem = source.ReadAt(offset, buffer.data(), buffer.size(), &got))
            return problem;
        if (got == 0)
            return FileProblem::System(EIO);  // the source got shorter under us
        if (const FileProblem problem = file_.WriteAt(offset, buffer.data(), got))
            return problem;
        // A short read is no error: the next turn goes on where this one ended.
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
    // The file was opened without sharing, so the swap below would be refused while this handle is
    // open.
    if (const FileProblem problem = file_.Close())
        return problem;
    if (const int fault = InjectedFault(FileStep::Rename))
        return FileProblem::System(fault);
    const std::wstring target = WidePath(target_);
    // MoveFileExW is not told to replace, so a target that appears after the check makes it fail
    // instead of being overwritten.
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
