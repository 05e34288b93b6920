/*
 * Turns the record of a write in place into bytes that can be read back after a crash, and tells
 * from such bytes whether they are a whole journal, a torn one or something else. Encoding appends
 * fixed-width fields behind a mark and ends with a checksum of everything before it. Decoding goes
 * the other way round: mark, then checksum, and only then the fields, each of which must fit a
 * known release. The writer and the parser share no description of the layout, so a field changed
 * in one must change in the other.
 */
#include "WriteJournal.h"

#include <array>

#include "HiddenName.h"

namespace {

constexpr std::string_view kMark = "ZZJRNL02";
// JournalBeside builds names with this ending and IsJournalName looks for it; journals left under
// another ending would no longer be recognised.
constexpr std::string_view kSuffix = ".zindle-journal";

// The common reflected CRC-32, a byte at a time; the table is built on the first call and kept.
std::uint32_t Crc32(std::string_view bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Little-endian, whatever the machine: a journal must be readable where it was written.
void Put(std::string& out, std::uint64_t value, int bytes)
{
    // Lowest byte first: 0x0102 in two bytes becomes 02 01. Higher bytes that do not fit are
    // dropped, so the width must hold the value.
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

template <std::size_t N>
void Put(std::string& out, const std::array<std::uint8_t, N>& bytes)
{
    out.append(bytes.begin(), bytes.end());
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool Take(int count, std::uint64_t& value)
    {
        // at_ never passes the end, so this subtraction cannot wrap, as at_ + count could. A
        // failed read moves nothing.
        if (bytes_.size() - at_ < static_cast<std::size_t>(count))
            return false;
        value = 0;
        for (int i = 0; i < count; ++i)
            value |= std::uint64_t{static_cast<std::uint8_t>(bytes_[at_ + i])} << (8 * i);
        at_ += static_cast<std::size_t>(count);
        return true;
    }
    bool Take(std::size_t count, std::string_view& text)
    {
        if (bytes_.size() - at_ < count)
            return false;
        // A view into the reader's bytes, not a copy: it lasts only as long as they do.
        text = bytes_.substr(at_, count);
        at_ += count;
        return true;
    }
    template <std::size_t N>
    bool Take(std::array<std::uint8_t, N>& bytes)
    {
        std::string_view taken;
        if (!Take(N, taken))
            return false;
        for (std::size_t i = 0; i < N; ++i)
            bytes[i] = static_cast<std::uint8_t>(taken[i]);
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Every entry this program writes is one entry of the two lists or the order table of the
// recorded release.
constexpr std::uint64_t kMostEntries = 3 * kCreatureCount;

std::optional<JournalRecord> RecordOf(std::string_view body)
{
    Reader in(body);
    JournalRecord record;
    std::uint64_t codeLength = 0;
    std::uint64_t version = 0;
    std::uint64_t count = 0;
    std::string_view code;
    // The order of these reads is the layout itself, and || keeps it: codeLength is filled before
    // the next read uses it.
    if (!in.Take(record.writeId) || !in.Take(8, record.image.device) || !in.Take(8, record.image.file)
        || !in.Take(1, codeLength) || !in.Take(static_cast<std::size_t>(codeLength), code) || !in.Take(1, version)
        || !in.Take(4, count))
        return std::nullopt;
    record.gameCode = std::string(code);
    record.version = static_cast<int>(version);
    const SupportedGame* game = ReleaseFor(record.gameCode, record.version);
    // Bounds count before the loop trusts it.
    if (!game || count > kMostEntries)
        return std::nullopt;
    for (std::uint64_t i = 0; i < count; ++i) {
        JournalEntry entry;
        std::uint64_t offset = 0;
        if (!in.Take(8, offset) || !in.Take(entry.oldBytes) || !in.Take(entry.newBytes))
            return std::nullopt;
        entry.offset = static_cast<std::int64_t>(offset);
        if (!IsNumberEntry(*game, entry.offset))
            return std::nullopt;
        record.entries.push_back(entry);
    }
    // Bytes left over mean the count and the contents disagree.
    if (!in.AtEnd())
        return std::nullopt;
    return record;
}

} // namespace

std::string EncodeJournal(const JournalRecord& record)
{
    std::string out(kMark);
    Put(out, record.writeId);
    Put(out, record.image.device, 8);
    Put(out, record.image.file, 8);
    Put(out, record.gameCode.size(), 1);
    out += record.gameCode;
    Put(out, static_cast<std::uint64_t>(record.version), 1);
    Put(out, record.entries.size(), 4);
    for (const JournalEntry& entry : record.entries) {
        Put(out, static_cast<std::uint64_t>(entry.offset), 8);
        Put(out, entry.oldBytes);
        Put(out, entry.newBytes);
    }
    // The checksum is computed before Put appends it, so it covers the mark and all fields but not
    // itself.
    Put(out, Crc32(out), 4);
    return out;
}

DecodedJournal DecodeJournal(std::string_view bytes)
{
    DecodedJournal decoded;
    // A journal is written in one piece after its file is made: cut short, it is a part of the
    // mark (or nothing) followed by a part of the rest.
    const std::string_view start = bytes.substr(0, kMark.size());
    // A short input is compared only as far as it goes: "ZZJ" and even no bytes pass as torn,
    // "ZZX" does not.
    if (start != kMark.substr(0, start.size()))
        return decoded;
    decoded.kind = DecodedJournal::Kind::Torn;
    // Twelve bytes at least, or the substr calls below would start out of range.
    if (bytes.size() < kMark.size() + 4)
        return decoded;
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    std::uint64_t checksum = 0;
    Reader tail(bytes.substr(body.size()));
    if (!tail.Take(4, checksum) || checksum != Crc32(body))
        return decoded;
    const auto record = RecordOf(body.substr(kMark.size()));
    // The checksum held, so this is no torn write: the fields themselves are unacceptable.
    if (!record) {
        decoded.kind = DecodedJournal::Kind::NotOurs;
        return decoded;
    }
    decoded.kind = DecodedJournal::Kind::Journal;
    decoded.record = *record;
    return decoded;
}

std::string JournalBeside(const std::string& resolvedImagePath, std::size_t nameLimit)
{
    return HiddenNameBeside(resolvedImagePath, std::string(kSuffix), nameLimit);
}

bool IsJournalName(const std::string& name)
{
    // The length test also keeps the subtraction from wrapping. With the 15-character suffix, 17
    // is the shortest name accepted: a dot, one character, the suffix.
    return name.size() > kSuffix.size() + 1 && name.front() == '.'
        && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}
