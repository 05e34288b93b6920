#include "CreatureCatalog.h"

#include "CreatureName.h"
#include "NumberEntries.h"
#include "modTextSapp.h"

namespace {

constexpr std::uint8_t kTerminator = 0xFF;
constexpr std::uint8_t kFirstControlByte = 0xFA;

} // namespace

bool EntryLooksLikeName(const RomNameTable::NameEntry& entry)
{
    for (const std::uint8_t byte : entry) {
        if (byte == kTerminator)
            return true;
        if (byte >= kFirstControlByte || !WesternSetEntry(byte))
            return false;
    }
    return false;
}

CreatureCatalog LoadCreatureCatalog(const std::string& utf8Path)
{
    CreatureCatalog catalog;
    catalog.table = ReadRomNameTable(utf8Path);
    if (catalog.table.status != RomNameTable::Status::Loaded)
        return catalog;
    catalog.names.reserve(catalog.table.names.size());
    for (const auto& entry : catalog.table.names) {
        catalog.names.push_back(TrimDecodedName(DecodeGameText({entry.data(), entry.size()})));
        catalog.check.entriesLikeNames += EntryLooksLikeName(entry);
    }
    return catalog;
}

std::vector<CreatureRow> ReadCreatureRows(const std::string& utf8Path, const CreatureCatalog& catalog)
{
    std::vector<CreatureRow> rows;
    if (catalog.table.status != RomNameTable::Status::Loaded)
        return rows;
    const SupportedGame& game = *catalog.table.game;
    rows.reserve(catalog.names.size());
    for (int i = 0; i < kCreatureCount; ++i) {
        const auto list2 = ReadNumberEntry(utf8Path, List2EntryOffset(game, i));
        const auto list3 = ReadNumberEntry(utf8Path, List3EntryOffset(game, i));
        if (!list2 || !list3)
            return {};
        rows.push_back({i, catalog.names[static_cast<std::size_t>(i)], *list2, *list3});
    }
    return rows;
}
