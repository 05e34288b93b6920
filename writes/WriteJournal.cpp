#include "WriteJournal.h"

#include <array>
#include <random>

#include "files/HiddenName.h"
#include "RecordBytes.h"
#include "rom/ExpansionKinds.h"
#include "rom/TablePlaces.h"

namespace {

constexpr std::string_view kMark = "ZZJRNL02";
constexpr std::string_view kSuffix = ".zindle-journal";

// Where the entries lie is the image's business (another tool may have moved them): a record
// only holds entries at even places past the header, inside a cartridge, and the image they
// are applied to must have its tables there.
constexpr std::uint64_t kMostEntries = kMostJournalEntries;

std::optional<JournalRecord> RecordOf(std::string_view body)
{
    RecordReader in(body);
    JournalRecord record;
    if (!TakeJournalRecord(in, record) || !in.AtEnd())
        return std::nullopt;
    return record;
}

} // namespace

void PutJournalRecord(std::string& out, const JournalRecord& record)
{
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
}

bool TakeJournalRecord(RecordReader& in, JournalRecord& record)
{
    std::uint64_t codeLength = 0;
    std::uint64_t version = 0;
    std::uint64_t count = 0;
    std::string_view code;
    if (!in.Take(record.writeId) || !in.Take(8, record.image.device) || !in.Take(8, record.image.file)
        || !in.Take(1, codeLength) || !in.Take(static_cast<std::size_t>(codeLength), code) || !in.Take(1, version)
        || !in.Take(4, count))
        return false;
    record.gameCode = std::string(code);
    record.version = static_cast<int>(version);
    const SupportedGame* game = ReleaseFor(record.gameCode, record.version);
    if (!game || count > kMostEntries)
        return false;
    record.entries.clear();
    for (std::uint64_t i = 0; i < count; ++i) {
        JournalEntry entry;
        std::uint64_t offset = 0;
        if (!in.Take(8, offset) || !in.Take(entry.oldBytes) || !in.Take(entry.newBytes))
            return false;
        entry.offset = static_cast<std::int64_t>(offset);
        if (!CouldBeNumberEntry(entry.offset))
            return false;
        record.entries.push_back(entry);
    }
    return true;
}

// Drawn afresh from the system for each write: a generator kept between writes would give
// every process forked from one that had drawn ids the same ones, and the undoing of one
// write would take out another's record.
std::array<std::uint8_t, 16> NewWriteId()
{
    std::random_device random;
    std::array<std::uint8_t, 16> id{};
    for (std::size_t at = 0; at < id.size(); at += 4)
        for (std::uint32_t bits = random(), byte = 0; byte < 4; ++byte, bits >>= 8)
            id[at + byte] = static_cast<std::uint8_t>(bits);
    return id;
}

std::string EncodeJournal(const JournalRecord& record)
{
    std::string out(kMark);
    PutJournalRecord(out, record);
    Put(out, Crc32(out), 4);
    return out;
}

DecodedJournal DecodeJournal(std::string_view bytes)
{
    DecodedJournal decoded;
    // A journal is written in one piece after its file is made: cut short, it is a part of the
    // mark (or nothing) followed by a part of the rest.
    const std::string_view start = bytes.substr(0, kMark.size());
    if (start != kMark.substr(0, start.size()))
        return decoded;
    decoded.kind = DecodedJournal::Kind::Torn;
    if (bytes.size() < kMark.size() + 4)
        return decoded;
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    std::uint64_t checksum = 0;
    RecordReader tail(bytes.substr(body.size()));
    if (!tail.Take(4, checksum) || checksum != Crc32(body))
        return decoded;
    const auto record = RecordOf(body.substr(kMark.size()));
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

bool IsJournalName(const std::string& name, bool setAsideToo)
{
    if (name.size() <= kSuffix.size() + 1 || name.front() != '.')
        return false;
    if (setAsideToo)
        return name.find(kSuffix, 1) != std::string::npos;
    return name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}
