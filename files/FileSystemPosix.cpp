#include "FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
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

FileProblem FollowLinks(const std::string& utf8Path, std::string& target)
{
    target = utf8Path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0)
            return errno == ENOENT ? FileProblem{} : FileProblem::System(errno);
        if (!S_ISLNK(status.st_mode))
            return {};
        struct stat folder {};
        if (::stat(FolderOf(target).c_str(), &folder) != 0)
            return FileProblem::System(errno);
        const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) != 0;
        if (shared && status.st_uid != ::geteuid() && status.st_uid != folder.st_uid)
            return FileProblem::Of(FileProblem::Kind::UntrustedLink);
        char link[PATH_MAX];
        const ssize_t length = ::readlink(target.c_str(), link, sizeof link - 1);
        if (length < 0)
            return FileProblem::System(errno);
        const std::string next(link, static_cast<std::size_t>(length));
        target = next.front() == '/' ? next : JoinPath(FolderOf(target), next);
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
    return flushed ? FileProblem::System(flushed) : FileProblem{};
}

FileProblem RenameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (const int fault = InjectedFault(FileStep::Rename))
        return FileProblem::System(fault);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0)
        return FileProblem::System(errno);
    return {};
}

FileProblem ListFolder(const std::string& folder, std::vector<std::string>& names)
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return FileProblem::System(errno);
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
    if (const FileProblem problem = MakePrivateFolders(FolderOf(folder)))
        return problem;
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
