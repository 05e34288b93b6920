#pragma once

#include <cstdio>
#include <string>

// A file opened for raw bytes and closed when the object goes, on every path.
class RawFile {
public:
    enum class Access { ReadOnly, ReadWrite, ReadWriteOrReadOnly };
    enum class MissingFile { Create, Fail };

    RawFile(const std::string& utf8Path, Access access, MissingFile missing);
    ~RawFile();
    RawFile(const RawFile&) = delete;
    RawFile& operator=(const RawFile&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    std::FILE* Handle() const { return file_; }
    // The errno of the failed open, or of the failed close.
    int ErrorNumber() const { return errorNumber_; }

    // Closes now; false (with ErrorNumber set) when buffered bytes could not be written.
    bool Close();

private:
    std::FILE* file_ = nullptr;
    int errorNumber_ = 0;
};
