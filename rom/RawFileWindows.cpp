/*
 * Opens, reads, writes and closes files through Win32 handles. The constructor refuses folders by
 * their attributes before opening and devices or pipes by handle type afterwards, and only then
 * sets open_. Win32 errors are turned into errno values before they go into a FileProblem. Reads
 * and writes carry their offset in an OVERLAPPED and loop over chunks; writing, resizing and
 * flushing ask InjectedFault first and return its nonzero answer as the error.
 */
#include "RawFile.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "FileFaults.h"
#include "WindowsFiles.h"

namespace {

// Reads the thread's last error, so it must be called before another Win32 call can overwrite it.
FileProblem LastProblem()
{
    return FileProblem::System(ErrnoFromWindows(GetLastError()));
}

bool IsPermissionError(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
}

// Other programs may go on reading, writing, renaming or replacing the file meanwhile, as
// on other systems; the write lock is what keeps this program's writers apart.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenHandle(const std::wstring& path, bool write, DWORD disposition)
{
    return CreateFileW(path.c_str(), GENERIC_READ | (write ? GENERIC_WRITE : 0), kShareAll, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

RawFile::RawFile(const std::string& utf8Path, Access access, MissingFile missing)
{
    const std::wstring path = WidePath(utf8Path);
    // CreateFileW without backup semantics fails on a folder with an access error, so folders are
    // told apart beforehand. The attributes also serve the fallback below: a path that had none is
    // not retried for reading.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // As on other systems: a folder opened for writing is "a directory", one opened to read is no file of bytes.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        problem_ = access == Access::ReadOnly ? FileProblem::Of(FileProblem::Kind::NotRegularFile)
                                              : FileProblem::System(EISDIR);
        return;
    }
    const bool write = access != Access::ReadOnly;
    // OPEN_ALWAYS keeps the contents of an existing file and creates a missing one; a ReadOnly
    // open uses OPEN_EXISTING even with MissingFile::Create.
    const DWORD disposition = write && missing == MissingFile::Create ? OPEN_ALWAYS : OPEN_EXISTING;
    HANDLE handle = OpenHandle(path, write, disposition);
    // A file that may only be read is read; one that could not be created keeps that error.
    if (handle == INVALID_HANDLE_VALUE && access == Access::ReadWriteOrReadOnly && IsPermissionError(GetLastError())
        && attributes != INVALID_FILE_ATTRIBUTES)
        handle = OpenHandle(path, false, OPEN_EXISTING);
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
    // The two 32-bit halves of the file index form one number: high 1 and low 2 give 0x100000002.
    return {information.dwVolumeSerialNumber,
            (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

namespace {

// Splits a 64-bit offset into the two DWORDs Win32 wants: 0x100000010 gives Offset 0x10 and
// OffsetHigh 1.
OVERLAPPED At(std::int64_t offset)
{
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

// ReadFile and WriteFile take a 32-bit count, so larger transfers are split: 2.5 GiB goes as 1
// GiB, 1 GiB and 0.5 GiB.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

} // namespace

FileProblem RawFile::ReadAt(std::int64_t offset, void* data, std::size_t count, std::size_t* got) const
{
    std::size_t done = 0;
    while (done < count) {
        OVERLAPPED position = At(offset + static_cast<std::int64_t>(done));
        DWORD read = 0;
        const auto chunk = static_cast<DWORD>(std::min(count - done, kLargestTransfer));
        // With an OVERLAPPED position, a read that starts at or past the end fails with
        // ERROR_HANDLE_EOF; here that is a normal short read, not a problem.
        if (!ReadFile(handle_, static_cast<char*>(data) + done, chunk, &read, &position)) {
            if (GetLastError() == ERROR_HANDLE_EOF)
                break;
            *got = done;
            return LastProblem();
        }
        if (read == 0)
            break;
        done += read;
    }
    *got = done;
    return {};
}

FileProblem RawFile::WriteAt(std::int64_t offset, const void* data, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        if (const int fault = InjectedFault(FileStep::Write))
            return FileProblem::System(fault);
        OVERLAPPED position = At(offset + static_cast<std::int64_t>(done));
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min(count - done, kLargestTransfer));
        if (!WriteFile(handle_, static_cast<const char*>(data) + done, chunk, &written, &position))
            return LastProblem();
        // Success with nothing written could repeat the same chunk forever, so it ends as a full
        // disk.
        if (written == 0)
            return FileProblem::System(ENOSPC);
        done += written;
    }
    return {};
}

FileProblem RawFile::Resize(std::int64_t size)
{
    if (const int fault = InjectedFault(FileStep::Write))
        return FileProblem::System(fault);
    // The new end is given with the call itself, so no file pointer has to be moved first, as
    // SetEndOfFile would need.
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    if (!SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof end))
        return LastProblem();
    return {};
}

FileProblem RawFile::Flush()
{
    if (const int fault = InjectedFault(FileStep::Flush))
        return FileProblem::System(fault);
    if (!FlushFileBuffers(handle_))
        return LastProblem();
    return {};
}

FileProblem RawFile::Close()
{
    // Clearing open_ first makes a second call, such as the destructor's, return at once without
    // closing the handle again.
    if (!std::exchange(open_, false))
        return {};
    if (!CloseHandle(handle_))
        problem_ = LastProblem();
    return problem_;
}

FileProblem IdentityOfPath(const std::string& utf8Path, FileIdentity& identity)
{
    // Backup semantics open folders too; no access is asked for, only the file's identity.
    HANDLE handle = CreateFileW(WidePath(utf8Path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastProblem();
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(handle, &information);
    // The error is read before CloseHandle, which could replace it. On failure the caller's
    // identity stays as it was.
    const FileProblem problem = known ? FileProblem{} : LastProblem();
    CloseHandle(handle);
    if (known)
        identity = {information.dwVolumeSerialNumber,
                    (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
    return problem;
}
