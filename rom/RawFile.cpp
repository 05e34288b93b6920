/*
 * Moves and closes the handle a RawFile owns, with open_ as the mark of ownership: a move clears
 * it in the source, so closing the source does nothing and the handle is closed once.
 */
#include "RawFile.h"

#include <utility>

// What every system's file does alike; RawFilePosix.cpp and RawFileWindows.cpp hold the rest.

RawFile RawFile::Adopt(NativeHandle handle)
{
    RawFile file;
    file.handle_ = handle;
    file.open_ = true;
    return file;
}

RawFile::~RawFile()
{
    Close();
}

RawFile::RawFile(RawFile&& other) noexcept
    : handle_(other.handle_), open_(std::exchange(other.open_, false)), problem_(other.problem_)
{
}

RawFile& RawFile::operator=(RawFile&& other) noexcept
{
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        open_ = std::exchange(other.open_, false);
        problem_ = other.problem_;
    }
    return *this;
}
