#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/FileProblem.h"
#include "files/RawFile.h"

// New bytes for one place of an image.
struct BytePatch {
    std::int64_t offset = 0;
    std::vector<std::uint8_t> bytes;
};

// What the tables' locator reads an image through: its open file, or the file as a write
// would leave it, so that a write is judged by what the next open would find.
class ImageBytes {
public:
    virtual ~ImageBytes() = default;
    virtual FileProblem ReadAt(std::int64_t offset, void* data, std::size_t count, std::size_t* got) const = 0;
};

class FileBytes final : public ImageBytes {
public:
    explicit FileBytes(const RawFile& file) : file_(file) {}
    FileProblem ReadAt(std::int64_t offset, void* data, std::size_t count, std::size_t* got) const override
    {
        return file_.ReadAt(offset, data, count, got);
    }

private:
    const RawFile& file_;
};

// The bytes under, with the patches in their places (a patch past what under holds is not
// seen: a write never grows the image).
class PatchedBytes final : public ImageBytes {
public:
    PatchedBytes(const ImageBytes& under, const std::vector<BytePatch>& patches) : under_(under), patches_(patches) {}
    FileProblem ReadAt(std::int64_t offset, void* data, std::size_t count, std::size_t* got) const override;

private:
    const ImageBytes& under_;
    const std::vector<BytePatch>& patches_;
};
