/*
 * Splits and joins paths purely as text, without asking whether anything exists there. FolderOf
 * and NameOf cut at the last separator, and JoinPath puts the two parts together again.
 */
#include "FileSystem.h"

// The path rules every system shares; only the separators differ.

namespace {

#ifdef _WIN32
constexpr const char* kSeparators = "\\/";
constexpr char kSeparator = '\\';
#else
constexpr const char* kSeparators = "/";
constexpr char kSeparator = '/';
#endif

// The root keeps its separator: "/", and on Windows "C:\".
bool IsRootSeparator(const std::string& path, std::size_t slash)
{
#ifdef _WIN32
    // "C:\x" has its slash at 2 and keeps it: a bare "C:" means the drive's current folder.
    if (slash == 2 && path[1] == ':')
        return true;
#endif
    return slash == 0 && !path.empty();
}

} // namespace

std::string FolderOf(const std::string& utf8Path)
{
    const auto slash = utf8Path.find_last_of(kSeparators);
    if (slash == std::string::npos)
        return ".";
    // "/a/b" gives "/a", but "/a" gives "/", not an empty string.
    return utf8Path.substr(0, IsRootSeparator(utf8Path, slash) ? slash + 1 : slash);
}

std::string NameOf(const std::string& utf8Path)
{
    const auto slash = utf8Path.find_last_of(kSeparators);
    return slash == std::string::npos ? utf8Path : utf8Path.substr(slash + 1);
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    // A folder that already ends in a separator gets no second one: "/" and "a" give "/a".
    const bool ends = !folder.empty() && std::string(kSeparators).find(folder.back()) != std::string::npos;
    return folder.empty() || ends ? folder + name : folder + kSeparator + name;
}
