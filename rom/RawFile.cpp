#include "RawFile.h"

#include <cerrno>
#include <filesystem>

namespace {

std::FILE* OpenPath(const std::string& utf8Path, const char* mode)
{
#ifdef _WIN32
    const std::wstring widePath = std::filesystem::u8path(utf8Path).wstring();
    const std::string narrowMode(mode);
    return _wfopen(widePath.c_str(), std::wstring(narrowMode.begin(), narrowMode.end()).c_str());
#else
    return std::fopen(utf8Path.c_str(), mode);
#endif
}

bool IsPermissionError(int errorNumber)
{
    return errorNumber == EACCES || errorNumber == EPERM || errorNumber == EROFS;
}

} // namespace

RawFile::RawFile(const std::string& utf8Path, Access access, MissingFile missing)
{
    if (access == Access::ReadOnly) {
        file_ = OpenPath(utf8Path, "rb");
        if (!file_)
            errorNumber_ = errno;
        return;
    }

    file_ = OpenPath(utf8Path, "r+b");
    if (file_)
        return;
    errorNumber_ = errno;

    if (errorNumber_ == ENOENT && missing == MissingFile::Create) {
        // "ab" creates the file without truncating one that appeared meanwhile.
        if (std::FILE* created = OpenPath(utf8Path, "ab")) {
            std::fclose(created);
            file_ = OpenPath(utf8Path, "r+b");
        }
        errorNumber_ = file_ ? 0 : errno;
        return;
    }

    if (access == Access::ReadWriteOrReadOnly && IsPermissionError(errorNumber_)) {
        file_ = OpenPath(utf8Path, "rb");
        if (file_)
            errorNumber_ = 0;
    }
}

RawFile::~RawFile()
{
    Close();
}

bool RawFile::Close()
{
    if (!file_)
        return true;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed)
        errorNumber_ = errno;
    return closed;
}
