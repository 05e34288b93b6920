/*
 * Reads from the underlying image first, then copies the overlapping part of each patch over the
 * caller's buffer; where patches overlap, the later one wins.
 */
#include "ImageBytes.h"

#include <algorithm>

FileProblem PatchedBytes::ReadAt(std::int64_t offset, void* data, std::size_t count, std::size_t* got) const
{
    if (const FileProblem problem = under_.ReadAt(offset, data, count, got))
        return problem;
    // Counted from the bytes actually read, so a short read also cuts the patches short.
    const std::int64_t end = offset + static_cast<std::int64_t>(*got);
    auto* bytes = static_cast<std::uint8_t*>(data);
    for (const BytePatch& patch : patches_) {
        // Reading 8 bytes at 100 with a 4-byte patch at 106 gives 106 to 108, filling bytes[6] and
        // bytes[7]; without overlap, from is not below to and nothing is copied.
        const std::int64_t from = std::max(offset, patch.offset);
        const std::int64_t to = std::min(end, patch.offset + static_cast<std::int64_t>(patch.bytes.size()));
        for (std::int64_t at = from; at < to; ++at)
            bytes[at - offset] = patch.bytes[static_cast<std::size_t>(at - patch.offset)];
    }
    return {};
}
