#include "RawFile.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "FileSystem.h"
#include "WindowsFiles.h"

namespace {

FileProblem LastProblem()
{
    return FileProblem::System(ErrnoFromWindows(GetLastError()));
}

// Other programs may go on reading, writing, renaming or replacing the file meanwhile, as
// on other systems; the write lock is what keeps this program's writers apart.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenHandle(const std::wstring& path, bool write, DWORD disposition, RawFile::LinkAtName link)
{
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | (link == RawFile::LinkAtName::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    return CreateFileW(path.c_str(), GENERIC_READ | (write ? GENERIC_WRITE : 0), kShareAll, nullptr, disposition, flags,
                       nullptr);
}

} // namespace

RawFile::RawFile(const std::string& utf8Path, Access access, MissingFile missing, LinkAtName link)
{
    const std::wstring path = WidePath(utf8Path);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // As on other systems: a folder opened for writing is "a directory", one opened to read is no file of bytes.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        problem_ = access == Access::ReadOnly ? FileProblem::Of(FileProblem::Kind::NotRegularFile)
                                              : FileProblem::System(EISDIR);
        return;
    }
    const bool write = access != Access::ReadOnly;
    const DWORD disposition = write && missing == MissingFile::Create ? OPEN_ALWAYS : OPEN_EXISTING;
    if (link == LinkAtName::Refuse && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        problem_ = FileProblem::System(ELOOP);
        return;
    }
    HANDLE handle = OpenHandle(path, write, disposition, link);
    // A file that may only be read is read; one that could not be created keeps that error.
    if (handle == INVALID_HANDLE_VALUE && access == Access::ReadWriteOrReadOnly && IsPermissionProblem(LastProblem())
        && attributes != INVALID_FILE_ATTRIBUTES)
        handle = OpenHandle(path, false, OPEN_EXISTING, link);
    if (handle == INVALID_HANDLE_VALUE) {
        problem_ = FileProblem::System(ErrnoOfOpening(GetLastError(), path));
        return;
    }
    // Devices (NUL, CON, COM1) and pipes are no files of bytes.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        problem_ = FileProblem::Of(FileProblem::Kind::NotRegularFile);
        return;
    }
    handle_ = handle;
    open_ = true;
}

std::int64_t RawFile::Size(FileProblem& problem) const
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle_, &size)) {
        problem = LastProblem();
        return -1;
    }
    return size.QuadPart;
}

FileIdentity RawFile::Identity() const
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle_, &information))
        return {};
    return {information.dwVolumeSerialNumber,
            (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

namespace {

OVERLAPPED At(std::int64_t offset)
{
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

FileFacts FactsOf(const BY_HANDLE_FILE_INFORMATION& information)
{
    FileFacts facts;
    facts.regular = !(information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    facts.folder = (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
                == FILE_ATTRIBUTE_DIRECTORY;
    facts.links = information.nNumberOfLinks;
    facts.anyWritePermission = !(information.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    // Not told: an NTFS file id carries a sequence number that changes whenever the id is used
    // again, so the id alone tells files apart; and the creation time is not one every file
    // system keeps (Wine's changes with the file's writes), so it would part a file from itself.
    facts.born = 0;
    return facts;
}

} // namespace

FileProblem RawFile::Facts(FileFacts& facts) const
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(handle_, &information))
        return LastProblem();
    facts = FactsOf(information);
    return {};
}

FileProblem RawFile::ReadOnce(std::int64_t offset, void* data, std::size_t count, std::size_t& done) const
{
    OVERLAPPED position = At(offset);
    DWORD read = 0;
    if (!ReadFile(handle_, data, static_cast<DWORD>(std::min(count, kLargestTransfer)), &read, &position)
        && GetLastError() != ERROR_HANDLE_EOF)
        return LastProblem();
    done = read;
    return {};
}

FileProblem RawFile::WriteOnce(std::int64_t offset, const void* data, std::size_t count, std::size_t& done)
{
    OVERLAPPED position = At(offset);
    DWORD written = 0;
    if (!WriteFile(handle_, data, static_cast<DWORD>(std::min(count, kLargestTransfer)), &written, &position))
        return LastProblem();
    done = written;
    return {};
}

FileProblem RawFile::ResizeOnce(std::int64_t size)
{
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof end) ? FileProblem{} : LastProblem();
}

FileProblem RawFile::FlushOnce()
{
    return FlushFileBuffers(handle_) ? FileProblem{} : LastProblem();
}

FileProblem RawFile::Close()
{
    if (!std::exchange(open_, false))
        return {};
    if (!CloseHandle(handle_))
        problem_ = LastProblem();
    return problem_;
}

namespace {

// What the system tells of the file at a path; no access is asked for. Backup semantics open
// folders too; extraFlags: FILE_FLAG_OPEN_REPARSE_POINT to look at a link itself.
FileProblem InformationAtPath(const std::string& utf8Path, DWORD extraFlags, BY_HANDLE_FILE_INFORMATION& information)
{
    HANDLE handle = CreateFileW(WidePath(utf8Path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | extraFlags, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastProblem();
    const FileProblem problem = GetFileInformationByHandle(handle, &information) ? FileProblem{} : LastProblem();
    CloseHandle(handle);
    return problem;
}

} // namespace

FileProblem IdentityOfPath(const std::string& utf8Path, FileIdentity& identity)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (const FileProblem problem = InformationAtPath(utf8Path, 0, information))
        return problem;
    identity = {information.dwVolumeSerialNumber,
                (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
    return {};
}

FileProblem FactsAtPath(const std::string& utf8Path, FileFacts& facts)
{
    BY_HANDLE_FILE_INFORMATION information{};
    if (const FileProblem problem = InformationAtPath(utf8Path, FILE_FLAG_OPEN_REPARSE_POINT, information))
        return problem;
    facts = FactsOf(information);
    return {};
}
