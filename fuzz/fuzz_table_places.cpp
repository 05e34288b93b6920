// The tables' locator on hostile images: the game's lookup code planted where the release keeps
// it, its six words and the bytes around them taken from the input, sometimes a second copy of
// the code, sometimes an expansion's jump to new code whose pool the input fills, in a small
// image. Whatever it finds, the places it lets be written are inside the
// file, even, apart from each other and the header; and a write through the image never
// changes a byte outside the tables it found.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "rom/ExpansionKinds.h"
#include "rom/GameCode.h"
#include "rom/TablePlaces.h"
#include "writes/ImageFile.h"

namespace {

constexpr std::size_t kImageSize = 0x80000;

struct ScratchImage {
    std::string path = (std::filesystem::temp_directory_path()
                        / ("zze-fuzz-places-" + std::to_string(::getpid()) + ".gba")).string();
    ~ScratchImage() { std::filesystem::remove(path); }
};

const std::string& ImagePath()
{
    static const ScratchImage image;
    return image.path;
}

std::vector<std::uint8_t> LookupCodeBytes()
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < kLookupCodeText.size(); i += 2) {
        const std::string digits(kLookupCodeText.substr(i, 2));
        bytes.push_back(digits == ".." ? 0 : static_cast<std::uint8_t>(std::stoul(digits, nullptr, 16)));
    }
    return bytes;
}

std::vector<std::uint8_t> ReadImage()
{
    std::vector<std::uint8_t> bytes(kImageSize + 1);
    std::ifstream in(ImagePath(), std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void WriteImage(const std::vector<std::uint8_t>& image)
{
    std::ofstream(ImagePath(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(image.data()),
                                                                         static_cast<std::streamsize>(image.size()));
}

bool Overlap(std::int64_t a, std::int64_t aLength, std::int64_t b, std::int64_t bLength)
{
    return a < b + bLength && b < a + aLength;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const std::vector<std::uint8_t> code = LookupCodeBytes();
    const KnownLookupCode& known = kKnownLookupCode[data[0] % kKnownLookupCode.size()];
    const bool twice = data[1] & 1;
    const bool hooked = data[1] & 2;
    const HookShape& shape = kHookShapes[(data[1] >> 2) % kHookShapes.size()];
    data += 2;
    size -= 2;

    std::vector<std::uint8_t> image(kImageSize, 0xFF);
    std::memcpy(&image[kGameCodeOffset], known.code.data(), known.code.size());
    image[kVersionOffset] = static_cast<std::uint8_t>(known.version);
    std::memcpy(&image[static_cast<std::size_t>(known.start)], code.data(), code.size());
    if (twice)
        std::memcpy(&image[kImageSize / 2], code.data(), code.size());
    // Each word from the input, as an offset inside the image most of the time.
    std::size_t used = 0;
    for (const TableWord& word : kTableWords) {
        std::uint32_t value = 0;
        for (int i = 0; i < 4 && used < size; ++i)
            value |= std::uint32_t{data[used++]} << (8 * i);
        if (!(value & 0x80000000u))
            value = kCartridgeBase + value % kImageSize;
        std::memcpy(&image[static_cast<std::size_t>(known.start + word.at)], &value, 4);
    }
    // The jump, to a place of the image, and the new function's pool: the list's word (its own
    // or another), the count (most often one a cartridge could hold).
    if (hooked && used + 12 <= size) {
        std::memcpy(&image[static_cast<std::size_t>(known.start + kHookAt)], kHookJump.data(), kHookJump.size());
        std::uint32_t words[3] = {};
        std::memcpy(words, data + used, sizeof words);
        used += sizeof words;
        const std::uint32_t target = (words[0] % (kImageSize - kHeaderEnd) + kHeaderEnd) & ~1u;
        const std::uint32_t jump = kCartridgeBase + target + 1;
        std::memcpy(&image[static_cast<std::size_t>(known.start + kHookAt + 4)], &jump, 4);
        if (target + static_cast<std::uint32_t>(shape.length) <= kImageSize) {
            std::uint32_t list2 = 0;
            std::memcpy(&list2, &image[static_cast<std::size_t>(known.start + kTableWords[1].at)], 4);
            const std::uint32_t pool = words[1] & 1 ? kCartridgeBase + static_cast<std::uint32_t>(known.start + kTableWords[1].at)
                                                    : (words[1] & 2 ? list2 : words[1]);
            const std::uint32_t count = words[2] & 0x80000000u ? words[2] : words[2] % 0x1100;
            std::memcpy(&image[target + static_cast<std::uint32_t>(shape.list2At)], &pool, 4);
            std::memcpy(&image[target + static_cast<std::uint32_t>(shape.countAt)], &count, 4);
        }
    }
    // The rest somewhere after the header: table contents, pointers, stray code.
    if (used < size) {
        const std::size_t at = kHeaderEnd + (data[used] * 4099u) % (kImageSize - kHeaderEnd);
        const std::size_t count = std::min(size - used, kImageSize - at);
        std::memcpy(&image[at], data + used, count);
    }
    WriteImage(image);

    const std::optional<TableLocation> found =
        LocateTablesOf(RawFile(ImagePath(), RawFile::Access::ReadOnly, RawFile::MissingFile::Fail));
    if (!found)
        std::abort();
    const TablePlaces& at = found->used;
    if (found->numbers == TableLocation::Numbers::ThroughCode) {
        if (at.creatures < 1 || at.creatures > kMostCreatures)
            std::abort();
        const NumberTable tables[] = {NumberTable::List2, NumberTable::List3, NumberTable::Order};
        for (std::size_t i = 0; i < 3; ++i) {
            const std::int64_t start = at.Start(tables[i]);
            const std::int64_t bytes = at.Bytes(tables[i]);
            if (start < kHeaderEnd || start % 2 != 0 || start + bytes > static_cast<std::int64_t>(kImageSize)
                || Overlap(start, bytes, found->blocks.front(), kLookupCodeLength)
                || (found->hook >= 0 && Overlap(start, bytes, found->hook, found->hookLength)))
                std::abort();
            for (std::size_t j = i + 1; j < 3; ++j)
                if (Overlap(start, bytes, at.Start(tables[j]), at.Bytes(tables[j])))
                    std::abort();
        }
    }

    // A write of every place the input names: only entries of the tables found change.
    std::vector<BytePatch> patches;
    for (std::size_t i = used; i + 3 <= size && patches.size() < 8; i += 3) {
        const std::int64_t offset = (data[i] | data[i + 1] << 8 | (data[i + 2] & 0x07) << 16);
        patches.push_back({offset, {data[i], data[i + 2]}});
    }
    if (!patches.empty()) {
        ImageFile file(ImagePath(), ImageFile::Use::Edit);
        const bool allowed = (!found->WritesRefused() && std::all_of(patches.begin(), patches.end(), [&](const BytePatch& patch) {
            return IsNumberEntry(at, patch.offset) && patch.offset + 2 <= static_cast<std::int64_t>(kImageSize);
        }));
        const bool written = !file.Write(patches);
        if (written && !allowed)
            std::abort();
    }
    const std::vector<std::uint8_t> after = ReadImage();
    if (after.size() != image.size())
        std::abort();
    // Block by block, so that only a block that changed is looked at byte by byte.
    constexpr std::size_t kBlock = 4096;
    for (std::size_t block = 0; block < after.size(); block += kBlock) {
        if (std::memcmp(&after[block], &image[block], kBlock) == 0)
            continue;
        for (std::size_t i = block; i < block + kBlock; ++i)
            if (after[i] != image[i] && !IsNumberEntry(at, static_cast<std::int64_t>(i & ~std::size_t{1})))
                std::abort();
    }
    return 0;
}
