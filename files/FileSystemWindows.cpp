#include "FileSystem.h"

#include <cerrno>
#include <cstdlib>

#include "FileFaults.h"
#include "WindowsFiles.h"

namespace {

// Call it straight after the failed call, before another system call can overwrite the thread's
// last error.
FileProblem LastProblem()
{
    return FileProblem::System(ErrnoFromWindows(GetLastError()));
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

} // namespace

std::string ResolvedPath(const std::string& utf8Path)
{
    // Access 0 asks for neither reading nor writing, which is enough to query the path. The backup
    // flag is needed to open a folder, and since links are not opened as such, the handle is that
    // of the final target.
    HANDLE handle = CreateFileW(WidePath(utf8Path).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return utf8Path;
    std::wstring resolved(32768, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(handle, resolved.data(), static_cast<DWORD>(resolved.size()), FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    // 0 is a failure, and a length that reaches the buffer's size means the path did not fit; both
    // fall back to the path as given.
    if (length == 0 || length >= resolved.size())
        return utf8Path;
    resolved.resize(length);
    return Utf8Path(resolved);
}

FileProblem FollowLinks(const std::string& utf8Path, std::string& target)
{
    // Only a reparse point, such as a symbolic link or a junction, is resolved. A name that does
    // not exist yet passes through unchanged, ready to be created.
    const DWORD attributes = GetFileAttributesW(WidePath(utf8Path).c_str());
    target = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
               ? ResolvedPath(utf8Path)
               : utf8Path;
    return {};
}

// 255 UTF-16 units, which a name of 255 UTF-8 bytes never passes.
std::size_t NameLimitOf(const std::string&)
{
    return 255;
}

FileProblem CreatePrivateFile(const std::string& utf8Path, RawFile& file)
{
    if (const int fault = InjectedFault(FileStep::Create))
        return FileProblem::System(fault);
    // CREATE_NEW fails when the name is taken. Without FILE_SHARE_WRITE nobody else can open the
    // file for writing while this handle is open, while sharing deletion still lets it be renamed
    // or removed.
    HANDLE handle = CreateFileW(WidePath(utf8Path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return LastProblem();
    file = RawFile::Adopt(handle);
    return {};
}

FileProblem RemoveFile(const std::string& utf8Path)
{
    if (const int fault = InjectedFault(FileStep::Remove))
        return FileProblem::System(fault);
    if (!DeleteFileW(WidePath(utf8Path).c_str()))
        return LastProblem();
    return {};
}

// NTFS keeps its names in its own log: a folder needs no flush.
FileProblem FlushFolder(const std::string&)
{
    if (const int fault = InjectedFault(FileStep::Flush))
        return FileProblem::System(fault);
    return {};
}

FileProblem RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (const int fault = InjectedFault(FileStep::Rename))
        return FileProblem::System(fault);
    // With no flags, a taken name makes the move fail instead of being replaced, and a move to
    // another volume fails instead of becoming a copy.
    if (!MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), 0))
        return LastProblem();
    return {};
}

FileProblem ListFolder(const std::string& folder, std::vector<std::string>& names)
{
    WIN32_FIND_DATAW found{};
    HANDLE listing = FindFirstFileW(WidePath(JoinPath(folder, "*")).c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE)
        return LastProblem();
    names.clear();
    // FindFirstFileW has already delivered the first entry, so it is handled before the next one
    // is asked for.
    do {
        const std::string name = Utf8Path(found.cFileName);
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return {};
}

// Windows keeps owners as security identifiers, and its users' own folders apart: every file
// counts as the caller's.
std::uint32_t CurrentUser()
{
    return 0;
}

std::string UserName(std::uint32_t)
{
    return {};
}

FileProblem MakePrivateFolders(const std::string& folder)
{
    const std::wstring wide = WidePath(folder);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return attributes & FILE_ATTRIBUTE_DIRECTORY ? FileProblem{} : FileProblem::System(ENOTDIR);
    const std::string parent = FolderOf(folder);
    // FolderOf gives "C:\" for "C:\" itself and "." for a bare name; the recursion must stop at
    // both, or a missing drive would make it endless.
    if (parent != folder && parent != ".")
        if (const FileProblem problem = MakePrivateFolders(parent))
            return problem;
    // Under %LOCALAPPDATA%, a new folder inherits the user's own permissions.
    if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return LastProblem();
    return {};
}

std::string UserStateFolder()
{
    const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
    // An unset variable and an empty one both give the empty string that stands for no folder.
    return local && *local ? Utf8Path(local) : std::string();
}

bool StandardOutputReaderGone()
{
    // A closed pipe fails the write as any other failure: told, as a full disk is.
    return false;
}
