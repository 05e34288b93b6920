#pragma once

#include <string>

#include "FileProblem.h"
#include "RawFile.h"

// The advisory write lock of an image. Every write of this program, the window's Save and
// the companion's, holds it, so two of them never write one image at once. Programs that
// do not take it are not stopped.
class ImageLock {
public:
    static constexpr int kDefaultWaitMilliseconds = 2000;

    // Locks the file that the path names, waiting up to waitMilliseconds while another
    // writer holds it (then Busy). A file renamed over the path meanwhile is locked instead,
    // so the holder always has the file that the path names now.
    explicit ImageLock(const std::string& utf8Path, int waitMilliseconds = kDefaultWaitMilliseconds);
    ~ImageLock();
    ImageLock(const ImageLock&) = delete;
    ImageLock& operator=(const ImageLock&) = delete;

    bool Held() const { return held_; }
    const FileProblem& Problem() const { return problem_; }

private:
    // The system's part: take the lock without waiting (Busy while another holds it), and give it back.
    static FileProblem TryLock(const RawFile& file);
    static void Unlock(const RawFile& file);

    RawFile file_;
    bool held_ = false;
    FileProblem problem_;
};
