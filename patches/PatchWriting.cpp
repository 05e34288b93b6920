/*
 * Compares two images and writes the difference as an IPS, UPS or BPS patch. DiffImages finds the
 * changed runs once, whatever the format; LimitOf tells whether a format can hold them, and
 * EncodePatch hands them to that format's encoder. The encoders do not check the limits
 * themselves, so LimitOf has to be asked first. They also need the same source that DiffImages was
 * given, since the runs hold just the target's bytes.
 */
#include "PatchWriting.h"

#include <algorithm>

#include "files/Crc32.h"

namespace {

// The source's byte at offset, zero past its end (as UPS and BPS take it).
char SourceByte(std::string_view source, std::int64_t offset)
{
    return offset < static_cast<std::int64_t>(source.size()) ? source[static_cast<std::size_t>(offset)] : '\0';
}

constexpr std::int64_t kIpsEof = 0x454F46;  // "EOF": a record cannot start there
// One less than the 0xFFFF a two-byte length can hold, as record may put a byte in front: a full
// piece at 0x454F46 goes out as 0xFFFF bytes at 0x454F45.
constexpr std::size_t kLongestIpsRecord = 0xFFFE;

// The target's byte at offset: a changed run's, else the source's (zero past its end).
char TargetByte(const PatchContent& content, std::string_view source, std::int64_t offset)
{
    // Finds the first run that starts after offset. As runs are in ascending order and do not
    // overlap, just the one before it can hold offset.
    const auto after = std::upper_bound(content.runs.begin(), content.runs.end(), offset,
                                        [](std::int64_t at, const ChangedRun& run) { return at < run.offset; });
    if (after != content.runs.begin()) {
        const ChangedRun& run = *(after - 1);
        if (offset < run.offset + static_cast<std::int64_t>(run.target.size()))
            return run.target[static_cast<std::size_t>(offset - run.offset)];
    }
    return SourceByte(source, offset);
}

std::string EncodeIps(const PatchContent& content, std::string_view source)
{
    std::string patch = "PATCH";
    const auto record = [&](std::int64_t offset, std::string bytes) {
        // Where a long run is split at this offset, the byte before belongs to that run; the
        // source's byte there would undo a change already written.
        if (offset == kIpsEof) {  // one byte earlier, taking the target's byte there too
            --offset;
            bytes.insert(bytes.begin(), TargetByte(content, source, offset));
        }
        patch += static_cast<char>(offset >> 16 & 0xFF);
        patch += static_cast<char>(offset >> 8 & 0xFF);
        patch += static_cast<char>(offset & 0xFF);
        patch += static_cast<char>(bytes.size() >> 8 & 0xFF);
        patch += static_cast<char>(bytes.size() & 0xFF);
        patch += bytes;
    };
    std::int64_t end = 0;
    for (const ChangedRun& run : content.runs)
        for (std::size_t at = 0; at < run.target.size(); at += kLongestIpsRecord) {
            const std::string piece = run.target.substr(at, kLongestIpsRecord);
            record(run.offset + static_cast<std::int64_t>(at), piece);
            end = run.offset + static_cast<std::int64_t>(at + piece.size());
        }
    // A reader grows the image to the end of the last record: a longer target ends with one.
    if (content.targetSize > content.sourceSize && end < content.targetSize)
        record(content.targetSize - 1, std::string(1, '\0'));
    return patch + "EOF";
}

std::string EncodeUps(const PatchContent& content, std::string_view source)
{
    std::string patch = "UPS1";
    PutPatchNumber(patch, static_cast<std::uint64_t>(content.sourceSize));
    PutPatchNumber(patch, static_cast<std::uint64_t>(content.targetSize));
    std::int64_t at = 0;
    for (const ChangedRun& run : content.runs) {
        // The skip counts from the byte after the last run's zero mark. Runs lie at least one
        // unchanged byte apart, so it cannot be negative: after a run over bytes 10 to 12, at is
        // 14, the earliest start of the next. Bytes in a run differ from the source's, so their
        // XOR gives no zero that would end the hunk early.
        PutPatchNumber(patch, static_cast<std::uint64_t>(run.offset - at));
        for (std::size_t i = 0; i < run.target.size(); ++i)
            patch += static_cast<char>(run.target[i] ^ SourceByte(source, run.offset + static_cast<std::int64_t>(i)));
        patch += '\0';  // which moves one byte on
        at = run.offset + static_cast<std::int64_t>(run.target.size()) + 1;
    }
    PutWord32(patch, content.sourceCrc);
    PutWord32(patch, content.targetCrc);
    // Taken over all that stands before it, the other two CRCs included, as ReadHead checks it, so
    // it has to come last.
    PutWord32(patch, Crc32(patch));
    return patch;
}

// Linear: the source's own bytes where the target keeps them, the target's where it changes
// (past the source's end, where there are none to read, the target's zeros too).
std::string EncodeBps(const PatchContent& content, std::string_view source)
{
    enum Action { SourceRead = 0, TargetRead = 1 };
    std::string patch = "BPS1";
    PutPatchNumber(patch, static_cast<std::uint64_t>(content.sourceSize));
    PutPatchNumber(patch, static_cast<std::uint64_t>(content.targetSize));
    PutPatchNumber(patch, 0);  // no metadata
    const auto action = [&](Action kind, std::int64_t length) {
        // A TargetRead of 4 bytes is (4 - 1) << 2 | 1 = 13. There is no way to write a length of
        // 0, so callers pass at least 1.
        PutPatchNumber(patch, static_cast<std::uint64_t>(length - 1) << 2 | kind);
    };
    // With a source of 10 bytes, keep(8, 15) reads 2 from the source and writes out 5 zeros; an
    // empty span writes nothing.
    const auto keep = [&](std::int64_t from, std::int64_t to) {
        const std::int64_t readable = std::min(to, static_cast<std::int64_t>(source.size()));
        if (readable > from)
            action(SourceRead, readable - from);
        if (to > std::max(from, readable)) {
            action(TargetRead, to - std::max(from, readable));
            patch.append(static_cast<std::size_t>(to - std::max(from, readable)), '\0');
        }
    };
    std::int64_t at = 0;
    for (const ChangedRun& run : content.runs) {
        keep(at, run.offset);
        action(TargetRead, static_cast<std::int64_t>(run.target.size()));
        patch += run.target;
        at = run.offset + static_cast<std::int64_t>(run.target.size());
    }
    keep(at, content.targetSize);
    PutWord32(patch, content.sourceCrc);
    PutWord32(patch, content.targetCrc);
    PutWord32(patch, Crc32(patch));
    return patch;
}

} // namespace

// A run is an unbroken stretch of changed bytes taken as far as it goes, so runs are non-empty, in
// ascending order and at least one unchanged byte apart; EncodeUps and TargetByte count on this.
// Past the source's end a zero byte counts as unchanged, as the readers fill up with zeros there.
// Bytes that a shorter target leaves out make no run; targetSize alone tells of them.
PatchContent DiffImages(std::string_view source, std::string_view target)
{
    PatchContent content;
    content.sourceSize = static_cast<std::int64_t>(source.size());
    content.targetSize = static_cast<std::int64_t>(target.size());
    content.sourceCrc = Crc32(source);
    content.targetCrc = Crc32(target);
    const std::size_t common = std::min(source.size(), target.size());
    const auto differs = [&](std::size_t at) { return at < common ? source[at] != target[at] : target[at] != '\0'; };
    for (std::size_t at = 0; at < target.size();) {
        const std::size_t mismatch =
            at < common ? static_cast<std::size_t>(std::mismatch(source.begin() + static_cast<std::ptrdiff_t>(at),
                                                                 source.begin() + static_cast<std::ptrdiff_t>(common),
                                                                 target.begin() + static_cast<std::ptrdiff_t>(at))
                                                       .first
                                                   - source.begin())
                        : at;
        at = mismatch;
        while (at < target.size() && !differs(at))
            ++at;
        if (at >= target.size())
            break;
        const std::size_t start = at;
        while (at < target.size() && differs(at))
            ++at;
        content.runs.push_back({static_cast<std::int64_t>(start), std::string(target.substr(start, at - start))});
    }
    return content;
}

PatchLimit LimitOf(PatchFormat format, const PatchContent& content)
{
    if (format != PatchFormat::Ips)
        return PatchLimit::None;
    if (content.targetSize < content.sourceSize)
        return PatchLimit::IpsShrinks;
    const std::int64_t last = content.runs.empty()
                                  ? 0
                                  : content.runs.back().offset + static_cast<std::int64_t>(content.runs.back().target.size());
    const bool grows = content.targetSize > content.sourceSize;
    // An end of exactly 1 << 24 still fits, as the last byte then has offset 0xFFFFFF. A grown
    // target is tested by its size too: zeros at its end are in no run but still need the closing
    // record of EncodeIps.
    return last > kIpsReach || (grows && content.targetSize > kIpsReach) ? PatchLimit::PastIpsReach : PatchLimit::None;
}

std::string EncodePatch(PatchFormat format, const PatchContent& content, std::string_view source)
{
    switch (format) {
    case PatchFormat::Ips:
        return EncodeIps(content, source);
    case PatchFormat::Ups:
        return EncodeUps(content, source);
    case PatchFormat::Bps:
        break;
    }
    return EncodeBps(content, source);
}
