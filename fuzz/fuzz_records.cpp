// A journal or a history file found on disk is outside input: any bytes are refused, taken as
// torn or damaged, or read as records of a known game whose entries could be number entries of
// an image (never more than its tables hold), and which encode back to the same bytes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "writes/WriteHistory.h"
#include "writes/WriteJournal.h"
#include "rom/ExpansionKinds.h"
#include "rom/TablePlaces.h"

namespace {

// A record this program could write, made of the input: its release, then entries and their bytes.
JournalRecord RecordOf(const std::uint8_t* data, std::size_t size)
{
    JournalRecord record;
    const std::size_t releases = kSupportedGames.size() + kLaterRevisions.size();
    const std::size_t choice = size > 0 ? data[0] % releases : 0;
    const SupportedGame& game =
        choice < kSupportedGames.size() ? kSupportedGames[choice] : kLaterRevisions[choice - kSupportedGames.size()];
    record.gameCode = std::string(game.code);
    record.version = game.version;
    for (std::size_t at = 1; at + 6 <= size && record.entries.size() < 3 * kCreatureCount; at += 6) {
        const int index = (data[at] | data[at + 1] << 8) % (3 * kCreatureCount);
        const std::int32_t offset = index < kCreatureCount       ? List2EntryOffset(game, index)
                                  : index < 2 * kCreatureCount ? List3EntryOffset(game, index - kCreatureCount)
                                                               : OrderEntryOffset(game, index - 2 * kCreatureCount + 1);
        record.entries.push_back({offset, {data[at + 2], data[at + 3]}, {data[at + 4], data[at + 5]}});
    }
    return record;
}

void CheckEntries(const JournalRecord& record)
{
    const SupportedGame* game = ReleaseFor(record.gameCode, record.version);
    if (!game || record.entries.size() > 3 * static_cast<std::size_t>(kMostCreatures))
        std::abort();
    for (const JournalEntry& entry : record.entries)
        if (!CouldBeNumberEntry(entry.offset))
            std::abort();
}

// Two records this program could write, read back whole; cut anywhere, the first stays whole
// once the cut lies past it, and the cut one is told as damaged.
void CheckHistory(const std::uint8_t* data, std::size_t size)
{
    HistoryRecord first;
    first.sequence = 1;
    first.command = std::string(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 40));
    first.write = RecordOf(data, size);
    HistoryRecord second = first;
    second.sequence = 2;
    second.kind = HistoryRecord::Kind::Undo;
    second.undoes = {first.write.writeId};
    const std::string one = EncodeHistoryRecord(first);
    const std::string both = one + EncodeHistoryRecord(second);
    const DecodedHistory whole = DecodeHistory(both);
    if (whole.records.size() != 2 || whole.damaged != 0 || EncodeHistoryRecord(whole.records[1]) != both.substr(one.size()))
        std::abort();
    const std::size_t cut = one.size() + 1 + (size > 1 ? (data[1] | data[0] << 8) % (both.size() - one.size() - 1) : 0);
    const DecodedHistory torn = DecodeHistory(std::string_view(both).substr(0, cut));
    if (torn.records.size() != 1 || torn.damaged < 1 || EncodeHistoryRecord(torn.records[0]) != one)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A whole journal of this program's reads back as itself; cut short, as torn.
    const std::string written = EncodeJournal(RecordOf(data, size));
    if (DecodeJournal(written).kind != DecodedJournal::Kind::Journal || EncodeJournal(DecodeJournal(written).record) != written)
        std::abort();
    if (size > 0 && DecodeJournal(std::string_view(written).substr(0, data[0] % written.size())).kind != DecodedJournal::Kind::Torn)
        std::abort();

    CheckHistory(data, size);

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const HistoryRecord& record : DecodeHistory(bytes).records) {
        CheckEntries(record.write);
        const std::string again = EncodeHistoryRecord(record);
        if (bytes.find(again) == std::string_view::npos)
            std::abort();
    }
    const DecodedJournal decoded = DecodeJournal(bytes);
    if (decoded.kind != DecodedJournal::Kind::Journal)
        return 0;
    CheckEntries(decoded.record);
    if (EncodeJournal(decoded.record) != bytes)
        std::abort();
    return 0;
}
