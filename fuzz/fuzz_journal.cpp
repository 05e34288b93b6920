// A journal found on disk is outside input: any bytes are refused, taken as torn, or read as a
// record whose entries are number entries of its game's tables (never more than they hold),
// and which encodes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "WriteJournal.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A whole journal of this program's reads back as itself; cut short, as torn.
    const std::string written = EncodeJournal(RecordOf(data, size));
    if (DecodeJournal(written).kind != DecodedJournal::Kind::Journal || EncodeJournal(DecodeJournal(written).record) != written)
        std::abort();
    if (size > 0 && DecodeJournal(std::string_view(written).substr(0, data[0] % written.size())).kind != DecodedJournal::Kind::Torn)
        std::abort();

    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const DecodedJournal decoded = DecodeJournal(bytes);
    if (decoded.kind != DecodedJournal::Kind::Journal)
        return 0;
    const SupportedGame* game = ReleaseFor(decoded.record.gameCode, decoded.record.version);
    if (!game || decoded.record.entries.size() > 3 * static_cast<std::size_t>(kCreatureCount))
        std::abort();
    for (const JournalEntry& entry : decoded.record.entries)
        if (!IsNumberEntry(*game, entry.offset))
            std::abort();
    if (EncodeJournal(decoded.record) != bytes)
        std::abort();
    return 0;
}
