/*
 * Recognises a patch by its opening bytes, checks it and, given a source, builds the image it
 * makes. ReadPatchBytes picks the reader for the format; the readers fill in one ReadPatch and
 * stop at the first problem, leaving its kind in read.problem. UPS and BPS go through ReadHead,
 * SourceMatches, their records and CheckResult, in that order. Without a source the records are
 * still walked with the same bounds checks, but no target is built and the two steps that compare
 * images are left out.
 */
#include "PatchReading.h"

#include <algorithm>

#include "files/Crc32.h"

namespace {

using Problem = ReadPatch::Problem;

constexpr std::size_t kChecksums = 12;  // source, target and patch CRC-32s at the end

// BPS and UPS: the patch's own CRC first, then its sizes; false (read.problem says why) where
// it cannot be taken further.
bool ReadHead(std::string_view patch, std::size_t mark, ReadPatch& read, std::size_t& at)
{
    // With a mark of 4 bytes this asks for at least 16; with fewer, the subtraction for end could
    // wrap round.
    if (patch.size() < mark + kChecksums) {
        read.problem = Problem::Truncated;
        return false;
    }
    read.checksums = true;
    const std::size_t end = patch.size() - kChecksums;
    read.sourceCrc = Word32At(patch, end);
    read.targetCrc = Word32At(patch, end + 4);
    read.patchCrc = Word32At(patch, end + 8);
    // The patch's CRC covers all but its own last four bytes, the source and target CRCs included.
    // It is checked before the sizes are read, so a damaged patch is reported as Damaged and not
    // by whatever its broken numbers would lead to.
    if (Crc32(patch.substr(0, patch.size() - 4)) != read.patchCrc) {
        read.problem = Problem::Damaged;
        return false;
    }
    at = mark;
    std::uint64_t sourceSize = 0;
    std::uint64_t targetSize = 0;
    if (!TakePatchNumber(patch.substr(0, end), at, sourceSize) || !TakePatchNumber(patch.substr(0, end), at, targetSize)) {
        read.problem = Problem::Truncated;
        return false;
    }
    // Compared while still unsigned: a huge size cast first could turn negative and slip under the
    // limit. The readers allocate by these sizes afterwards.
    if (sourceSize > static_cast<std::uint64_t>(kLargestPatchedImage) || targetSize > static_cast<std::uint64_t>(kLargestPatchedImage)) {
        read.problem = Problem::Malformed;
        return false;
    }
    read.sourceSize = static_cast<std::int64_t>(sourceSize);
    read.targetSize = static_cast<std::int64_t>(targetSize);
    return true;
}

// The source the patch was made from: its size and CRC-32 as the patch says.
bool SourceMatches(std::string_view source, ReadPatch& read)
{
    read.givenSourceCrc = Crc32(source);
    if (static_cast<std::int64_t>(source.size()) != read.sourceSize || read.givenSourceCrc != read.sourceCrc) {
        const bool result = static_cast<std::int64_t>(source.size()) == read.targetSize && read.givenSourceCrc == read.targetCrc;
        read.problem = result ? Problem::AlreadyApplied : Problem::OtherSource;
        return false;
    }
    return true;
}

void CheckResult(ReadPatch& read)
{
    if (static_cast<std::int64_t>(read.target.size()) != read.targetSize || Crc32(read.target) != read.targetCrc) {
        read.problem = Problem::WrongResult;
        read.target.clear();
    }
}

// Each hunk is a number of bytes to skip, then bytes to XOR into the image, ended by a zero byte.
// XOR with zero changes nothing, so zero is free to be the end mark.
void ReadUps(std::string_view patch, std::optional<std::string_view> source, ReadPatch& read)
{
    std::size_t at = 0;
    if (!ReadHead(patch, 4, read, at))
        return;
    if (source && !SourceMatches(*source, read))
        return;
    const std::size_t end = patch.size() - kChecksums;
    if (source) {
        // The target starts as the source, cut or filled up with zeros to the target's size. The
        // hunks then change it in place; past the source's end, XOR with zero yields the patch's
        // byte itself.
        read.target.assign(source->substr(0, static_cast<std::size_t>(std::min(read.sourceSize, read.targetSize))));
        read.target.resize(static_cast<std::size_t>(read.targetSize), '\0');
    }
    std::uint64_t offset = 0;
    while (at < end) {
        std::uint64_t skip = 0;
        if (!TakePatchNumber(patch.substr(0, end), at, skip)) {
            read.problem = Problem::Truncated;
            return;
        }
        // offset may stand one past the target, since a hunk that reaches its end still has its
        // zero byte: in a target of 10 bytes, a hunk over byte 9 leaves offset at 11. min keeps
        // the subtraction from wrapping round.
        if (skip > static_cast<std::uint64_t>(read.targetSize) - std::min<std::uint64_t>(offset, read.targetSize)) {
            read.problem = Problem::Malformed;
            return;
        }
        offset += skip;
        ++read.places;
        while (true) {
            if (at >= end) {
                read.problem = Problem::Truncated;
                return;
            }
            const char x = patch[at++];
            if (x == '\0') {
                // The end mark stands for one unchanged byte, so the next skip counts from the
                // byte after it.
                ++offset;
                break;
            }
            if (offset >= static_cast<std::uint64_t>(read.targetSize)) {
                read.problem = Problem::Malformed;
                return;
            }
            if (source)
                read.target[static_cast<std::size_t>(offset)] ^= x;
            ++offset;
        }
    }
    if (source)
        CheckResult(read);
}

// Runs the actions that write the target from front to back. out is the number of bytes written so
// far and, with a source, equals read.target.size() at the start of each action; it stays at or
// below targetSize. sourceAt and targetAt are the places of the two copy actions and carry over
// from one copy to the next.
void ReadBps(std::string_view patch, std::optional<std::string_view> source, ReadPatch& read)
{
    std::size_t at = 0;
    if (!ReadHead(patch, 4, read, at))
        return;
    const std::size_t end = patch.size() - kChecksums;
    const std::string_view body = patch.substr(0, end);
    std::uint64_t metadata = 0;
    if (!TakePatchNumber(body, at, metadata) || metadata > end - std::min(at, end)) {
        read.problem = Problem::Truncated;
        return;
    }
    at += static_cast<std::size_t>(metadata);
    if (source && !SourceMatches(*source, read))
        return;
    if (source)
        read.target.reserve(static_cast<std::size_t>(read.targetSize));
    const auto sourceSize = static_cast<std::uint64_t>(read.sourceSize);
    const auto targetSize = static_cast<std::uint64_t>(read.targetSize);
    std::uint64_t out = 0;
    std::uint64_t sourceAt = 0;
    std::uint64_t targetAt = 0;
    // A signed move of a copy's place: negative | abs << 1.
    const auto move = [&](std::uint64_t& place, std::uint64_t limit) {
        std::uint64_t data = 0;
        if (!TakePatchNumber(body, at, data)) {
            read.problem = Problem::Truncated;
            return false;
        }
        const std::uint64_t distance = data >> 1;
        // Checked before place moves, as the unsigned arithmetic would wrap round. A data of 7 is
        // 3 back and needs a place of at least 3; 6 is 3 forward and must not pass limit.
        if (data & 1 ? distance > place : distance > limit - std::min(place, limit)) {
            read.problem = Problem::Malformed;
            return false;
        }
        place = data & 1 ? place - distance : place + distance;
        return true;
    };
    while (at < end) {
        std::uint64_t data = 0;
        if (!TakePatchNumber(body, at, data)) {
            read.problem = Problem::Truncated;
            return;
        }
        // The low two bits are the kind, the rest the length less one: 13 is kind 1 with (13 >> 2)
        // + 1 = 4 bytes.
        const std::uint64_t kind = data & 3;
        const std::uint64_t length = (data >> 2) + 1;
        if (length > targetSize - out) {
            read.problem = Problem::Malformed;
            return;
        }
        switch (kind) {
        case 0:  // SourceRead: the source's bytes at the same place
            if (out + length > sourceSize) {
                read.problem = Problem::Malformed;
                return;
            }
            if (source)
                read.target.append(source->substr(static_cast<std::size_t>(out), static_cast<std::size_t>(length)));
            break;
        case 1:  // TargetRead: the bytes that follow
            if (length > end - at) {
                read.problem = Problem::Truncated;
                return;
            }
            if (source)
                read.target.append(body.substr(at, static_cast<std::size_t>(length)));
            at += static_cast<std::size_t>(length);
            ++read.places;
            break;
        case 2:  // SourceCopy: the source's bytes from elsewhere
            if (!move(sourceAt, sourceSize))
                return;
            if (length > sourceSize - sourceAt) {
                read.problem = Problem::Malformed;
                return;
            }
            if (source)
                read.target.append(source->substr(static_cast<std::size_t>(sourceAt), static_cast<std::size_t>(length)));
            sourceAt += length;
            ++read.places;
            break;
        default:  // TargetCopy: the target's own bytes written before, a byte at a time
            if (!move(targetAt, out) || targetAt >= out) {
                if (read.problem == Problem::None)
                    read.problem = Problem::Malformed;
                return;
            }
            // The copy may run into bytes it writes itself, so appending one block would not do:
            // with one byte written and targetAt at 0, a length of 5 repeats that byte five times.
            if (source)
                for (std::uint64_t i = 0; i < length; ++i)
                    read.target += read.target[static_cast<std::size_t>(targetAt + i)];
            targetAt += length;
            ++read.places;
            break;
        }
        out += length;
    }
    if (out != targetSize) {  // its checksum holds: whole, but its actions stop short
        read.problem = Problem::Malformed;
        read.target.clear();
        return;
    }
    if (source)
        CheckResult(read);
}

// A record is a three-byte offset, a two-byte length and the bytes to write over the image, which
// grows with zeros where a record ends past it. size follows the image's end even without a
// source, then starting from 0. With offsets up to 0xFFFFFF and lengths up to 0xFFFF, records
// cannot take the image past kLargestPatchedImage.
void ReadIps(std::string_view patch, std::optional<std::string_view> source, ReadPatch& read)
{
    std::size_t at = 5;
    if (source)
        read.target.assign(*source);
    std::int64_t size = source ? static_cast<std::int64_t>(source->size()) : 0;
    while (true) {
        if (at + 3 > patch.size()) {
            // Ending exactly between two records means that just the "EOF" is absent; one or two
            // bytes more are a record cut short.
            read.problem = at == patch.size() ? Problem::NoEnd : Problem::Truncated;
            return;
        }
        if (patch.substr(at, 3) == "EOF") {
            at += 3;
            break;
        }
        if (at + 5 > patch.size()) {
            read.problem = Problem::Truncated;
            return;
        }
        const auto byte = [&](std::size_t i) { return static_cast<std::int64_t>(static_cast<std::uint8_t>(patch[i])); };
        const std::int64_t offset = byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2);
        std::int64_t length = byte(at + 3) << 8 | byte(at + 4);
        at += 5;
        bool run = false;
        char fill = 0;
        if (length == 0) {  // a run: a count, then the byte
            if (at + 3 > patch.size()) {
                read.problem = Problem::Truncated;
                return;
            }
            length = byte(at) << 8 | byte(at + 1);
            fill = patch[at + 2];
            at += 3;
            run = true;
        } else if (at + static_cast<std::size_t>(length) > patch.size()) {
            read.problem = Problem::Truncated;
            return;
        }
        ++read.places;
        size = std::max(size, offset + length);
        if (source) {
            if (static_cast<std::int64_t>(read.target.size()) < offset + length)
                read.target.resize(static_cast<std::size_t>(offset + length), '\0');
            if (run)
                std::fill_n(read.target.begin() + offset, length, fill);
            else
                std::copy_n(patch.begin() + static_cast<std::ptrdiff_t>(at), length, read.target.begin() + offset);
        }
        if (!run)
            at += static_cast<std::size_t>(length);
    }
    // A truncation length after "EOF" (a common extension); anything else is no IPS.
    if (patch.size() - at == 3) {
        const auto byte = [&](std::size_t i) { return static_cast<std::int64_t>(static_cast<std::uint8_t>(patch[i])); };
        size = byte(at) << 16 | byte(at + 1) << 8 | byte(at + 2);
        if (source)
            read.target.resize(static_cast<std::size_t>(size), '\0');
    } else if (patch.size() != at) {
        read.problem = Problem::Malformed;
        read.target.clear();
        return;
    }
    read.targetSize = size;
}

} // namespace

// No source means check only; an empty source is still one to apply the patch to.
ReadPatch ReadPatchBytes(std::string_view patch, std::optional<std::string_view> source)
{
    ReadPatch read;
    if (source && static_cast<std::int64_t>(source->size()) > kLargestPatchedImage) {
        read.problem = Problem::Malformed;
        return read;
    }
    if (patch.substr(0, 5) == "PATCH") {
        read.format = PatchFormat::Ips;
        ReadIps(patch, source, read);
    } else if (patch.substr(0, 4) == "UPS1") {
        read.format = PatchFormat::Ups;
        ReadUps(patch, source, read);
    } else if (patch.substr(0, 4) == "BPS1") {
        read.format = PatchFormat::Bps;
        ReadBps(patch, source, read);
    } else {
        read.problem = Problem::NotAPatch;
    }
    // The readers can stop with part of the image built; such a part is not handed out.
    if (read.problem != Problem::None)
        read.target.clear();
    return read;
}
