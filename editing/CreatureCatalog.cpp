#include "CreatureCatalog.h"

#include "text/CreatureName.h"
#include "text/EditDistance.h"
#include "text/SearchKey.h"
#include "text/modTextSapp.h"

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

CreatureCatalog LoadCreatureCatalog(const RawFile& image)
{
    CreatureCatalog catalog;
    catalog.table = ReadRomNameTable(image);
    if (catalog.table.status != RomNameTable::Status::Loaded)
        return catalog;
    catalog.names.reserve(catalog.table.names.size());
    for (const auto& entry : catalog.table.names) {
        catalog.names.push_back(TrimDecodedName(DecodeGameText({entry.data(), entry.size()})));
        catalog.check.entriesLikeNames += EntryLooksLikeName(entry);
    }
    return catalog;
}

std::vector<int> CreaturesNamed(const CreatureCatalog& catalog, const std::string& name)
{
    const std::string wanted = SearchKey(name);
    std::vector<int> found;
    for (std::size_t i = 0; i < catalog.names.size(); ++i)
        if (SearchKey(catalog.names[i]) == wanted)
            found.push_back(static_cast<int>(i));
    return found;
}

std::vector<int> CreaturesNear(const CreatureCatalog& catalog, const std::string& name)
{
    const std::string wanted = LooseSearchKey(name);
    if (wanted.empty())
        return {};
    constexpr std::size_t kShortName = 4;
    std::size_t nearest = wanted.size() <= kShortName ? 1 : 2;
    std::vector<int> found;
    for (std::size_t i = 0; i < catalog.names.size(); ++i) {
        const std::size_t distance = EditDistance(wanted, LooseSearchKey(catalog.names[i]));
        if (distance < nearest)
            found.clear();
        if (distance <= nearest) {
            nearest = distance;
            found.push_back(static_cast<int>(i));
        }
    }
    return found;
}

bool LooksLikeLaterRevision(const CreatureCatalog& catalog)
{
    // A revision the table knows is read at its own offsets: only an unknown one is "later".
    return !catalog.check.Plausible() && catalog.table.version > 0 && catalog.table.game
        && catalog.table.game->version != catalog.table.version;
}
