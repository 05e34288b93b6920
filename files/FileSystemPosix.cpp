#include "FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileFaults.h"

std::string ResolvedPath(const std::string& utf8Path)
{
    char resolved[PATH_MAX];
    return ::realpath(utf8Path.c_str(), resolved) ? std::string(resolved) : utf8Path;
}

namespace {

// Where the link at path leads, or nothing when it cannot be read.
std::optional<std::string> LinkTarget(const std::string& path)
{
    char link[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), link, sizeof link - 1);
    if (length <= 0)
        return std::nullopt;
    const std::string next(link, static_cast<std::size_t>(length));
    return next.front() == '/' ? next : JoinPath(FolderOf(path), next);
}

// A link is followed only where its owner could have made the change anyway: one's own or
// root's; another user's never in a shared or sticky folder of someone else's (the kernel's
// protected_symlinks rule), and elsewhere only onto a file of theirs, or a new one in a folder
// of theirs.
bool Trusted(const std::string& path, const struct stat& link, const std::string& next)
{
    if (link.st_uid == ::geteuid() || link.st_uid == 0)
        return true;
    struct stat folder {};
    if (::stat(FolderOf(path).c_str(), &folder) != 0)
        return false;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != 0 && link.st_uid != folder.st_uid)
        return false;
    struct stat to {};
    if (::stat(next.c_str(), &to) == 0)
        return to.st_uid == link.st_uid;
    return ::stat(FolderOf(next).c_str(), &to) == 0 && to.st_uid == link.st_uid;
}

// The links among the folders of path, each judged as the one at its name.
FileProblem CheckFolderLinks(const std::string& utf8Path)
{
    const std::string folder = FolderOf(utf8Path);
    for (std::size_t end = folder.find('/', 1); ; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        struct stat status {};
        if (!part.empty() && part != "." && ::lstat(part.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
            const std::optional<std::string> next = LinkTarget(part);
            if (!next || !Trusted(part, status, *next))
                return FileProblem::Of(FileProblem::Kind::UntrustedLink);
        }
        if (end == std::string::npos)
            return {};
    }
}

} // namespace

FileProblem FollowLinks(const std::string& utf8Path, std::string& target)
{
    if (const FileProblem problem = CheckFolderLinks(utf8Path))
        return problem;
    target = utf8Path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0)
            return errno == ENOENT ? FileProblem{} : FileProblem::System(errno);
        if (!S_ISLNK(status.st_mode))
            return {};
        const std::optional<std::string> next = LinkTarget(target);
        if (!next)
            return FileProblem::System(errno ? errno : EINVAL);
        if (!Trusted(target, status, *next))
            return FileProblem::Of(FileProblem::Kind::UntrustedLink);
        target = *next;
        // The folders a link leads into are judged as those of the path given.
        if (const FileProblem problem = CheckFolderLinks(target))
            return problem;
    }
    return FileProblem::Of(FileProblem::Kind::LinkLoop);
}

std::size_t NameLimitOf(const std::string& folder)
{
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

FileProblem CreatePrivateFile(const std::string& utf8Path, RawFile& file)
{
    if (const int fault = InjectedFault(FileStep::Create))
        return FileProblem::System(fault);
    // O_EXCL makes the test for a taken name and the creation one step, so two processes cannot
    // both make the file.
    const int fd = ::open(utf8Path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return FileProblem::System(errno);
    file = RawFile::Adopt(fd);
    return {};
}

FileProblem RemoveFile(const std::string& utf8Path)
{
    if (const int fault = InjectedFault(FileStep::Remove))
        return FileProblem::System(fault);
    if (::unlink(utf8Path.c_str()) != 0)
        return FileProblem::System(errno);
    return {};
}

FileProblem FlushFolder(const std::string& folder)
{
    if (const int fault = InjectedFault(FileStep::Flush))
        return FileProblem::System(fault);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FileProblem::System(errno);
    // Some file systems cannot flush a folder (EINVAL); their names are as safe as they get.
    const int flushed = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    // The error was saved before close, which may set errno itself.
    return flushed ? FileProblem::System(flushed) : FileProblem{};
}

FileProblem RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (const int fault = InjectedFault(FileStep::Rename))
        return FileProblem::System(fault);
    // Plain rename would silently replace an existing file; with this flag the kernel checks and
    // renames in one step.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return FileProblem::System(errno);
    return {};
}

FileProblem ListFolder(const std::string& folder, std::vector<std::string>& names)
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return FileProblem::System(errno);
    // Cleared only once the folder is open, so a folder that cannot be opened leaves the caller's
    // list as it was.
    names.clear();
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(listing);
    return {};
}

std::uint32_t CurrentUser()
{
    return ::geteuid();
}

std::string UserName(std::uint32_t user)
{
    const passwd* account = ::getpwuid(user);
    return account ? std::string(account->pw_name) : std::to_string(user);
}

FileProblem MakePrivateFolders(const std::string& folder)
{
    if (folder.empty() || folder == "/" || folder == ".")
        return {};
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0)
        return S_ISDIR(status.st_mode) ? FileProblem{} : FileProblem::System(ENOTDIR);
    // Parents come first: for "/a/b/c" where only "/a" exists, "/a/b" is made and then "/a/b/c".
    if (const FileProblem problem = MakePrivateFolders(FolderOf(folder)))
        return problem;
    // EEXIST is accepted because another process may have made the folder since the stat above.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return FileProblem::System(errno);
    return {};
}

std::string UserStateFolder()
{
    // The XDG rule: a relative value is to be ignored.
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/')
        return state;
    const char* home = std::getenv("HOME");
    // With HOME missing or relative, the home folder comes from the user database; if that has no
    // absolute path either, the result is empty.
    if (!home || home[0] != '/') {
        const passwd* user = ::getpwuid(::geteuid());
        home = user ? user->pw_dir : nullptr;
    }
    return home && home[0] == '/' ? JoinPath(home, ".local/state") : std::string();
}

bool StandardOutputReaderGone()
{
    struct stat status {};
    if (::fstat(STDOUT_FILENO, &status) != 0 || !S_ISFIFO(status.st_mode))
        return false;
    // A pipe with no reader left is in error for its writer.
    pollfd output{STDOUT_FILENO, POLLOUT, 0};
    return ::poll(&output, 1, 0) == 1 && (output.revents & POLLERR) != 0;
}
