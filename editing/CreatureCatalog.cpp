/*
 * Loads an image's names and number lists, counts how many entries look right, and turns those
 * counts into a doubt. Catalog fills the counts once, at loading; DoubtOf and the Plausible checks
 * only read them afterwards, without going back to the file. The searches by name work on the
 * decoded names of the same catalog and return indexes into them.
 */
#include "CreatureCatalog.h"

#include "NumberEntries.h"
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
        // Tested before the control bytes: 0xFF is above 0xFA too, and would otherwise reject
        // every name. What follows it is not looked at, so an entry that starts with 0xFF passes.
        if (byte == kTerminator)
            return true;
        if (byte >= kFirstControlByte || !WesternSetEntry(byte))
            return false;
    }
    // Characters to the very end, with no 0xFF, are not a name.
    return false;
}

namespace {

NumberListCheck CheckNumberLists(const RawFile& image, const TablePlaces& places)
{
    NumberListCheck check;
    std::vector<std::uint8_t> bytes;
    for (const std::size_t list : {0, 1}) {
        const NumberTable table = list == 0 ? NumberTable::List2 : NumberTable::List3;
        check.entries[list] = places.Entries(table);
        bytes.resize(static_cast<std::size_t>(places.Bytes(table)));
        std::size_t got = 0;
        // A short read counts as a failed one. Leaving here keeps read false, so the lists are not
        // Plausible whatever was counted before.
        if (image.ReadAt(places.Start(table), bytes.data(), bytes.size(), &got) || got != bytes.size())
            return check;
        std::vector<bool> seen(kLargestNumber + 1, false);
        for (std::size_t at = 0; at < bytes.size(); at += kNumberEntryWidth) {
            const std::uint16_t value = DecodeNumberEntry(&bytes[at]);
            check.numbers[list] += ShownListIndex(value).has_value();
            check.none[list] += value == kNoNumber;
            // The bound comes first because seen has no place for larger values, none included.
            // Entries 5, 5 and none thus give numbers 3, none 1 and distinct 1.
            if (value <= kLargestNumber && !seen[value]) {
                seen[value] = true;
                ++check.distinct[list];
            }
        }
    }
    check.read = true;
    return check;
}

CreatureCatalog Catalog(const RawFile& image, RomNameTable table)
{
    CreatureCatalog catalog;
    catalog.table = std::move(table);
    // The counts stay 0 for a table that is not loaded, and a check of 0 entries is never
    // Plausible.
    if (catalog.table.status != RomNameTable::Status::Loaded)
        return catalog;
    catalog.lists = CheckNumberLists(image, catalog.table.located.used);
    catalog.names.reserve(catalog.table.names.size());
    catalog.check.entries = static_cast<int>(catalog.table.names.size());
    for (const auto& entry : catalog.table.names) {
        catalog.names.push_back(TrimDecodedName(DecodeGameText({entry.data(), entry.size()})));
        catalog.check.entriesLikeNames += EntryLooksLikeName(entry);
    }
    return catalog;
}

} // namespace

int EntriesNeeded(int entries)
{
    constexpr int kNeededOfTheGames = 400;
    // Multiplied before dividing, in 64 bits so that a long table cannot overflow, and rounded
    // down: 411 entries need 400, 1,206 need 1,173.
    return static_cast<int>(std::int64_t{entries} * kNeededOfTheGames / kCreatureCount);
}

bool NumberListCheck::FewNumbers() const
{
    // Whatever the list's length: an expansion's ????? list may hold the regional numbers of a
    // short regional list only (211 of 1,206 entries), and 0 for every other creature.
    constexpr int kLeastDistinct = 150;
    // One poor list is enough. Zero-filled space passes Plausible, each 0 being a number, but has
    // 1 distinct number and is caught here.
    return distinct[0] < kLeastDistinct || distinct[1] < kLeastDistinct;
}

bool NumberListCheck::Plausible() const
{
    for (const std::size_t list : {0, 1})
        if (numbers[list] < EntriesNeeded(entries[list]) || none[list] > entries[list] / 2)
            return false;
    // Counts that were never filled, 0 of 0, pass both tests above, so read has the last word.
    return read;
}

CreatureCatalog LoadCreatureCatalog(const ImageFile& image)
{
    return Catalog(image.File(), ReadRomNameTable(image.File(), image.Tables()));
}

CreatureCatalog LoadCreatureCatalog(const RawFile& image)
{
    return Catalog(image, ReadRomNameTable(image));
}

bool ListsLookRight(const CreatureCatalog& catalog)
{
    // Lists at the release's own places are the game's, whatever numbers a user gave them; lists
    // elsewhere are believed only where they hold what lists hold.
    return catalog.lists.Plausible() && (!catalog.table.located.Moved() || !catalog.lists.FewNumbers());
}

CatalogDoubt DoubtOf(const CreatureCatalog& catalog)
{
    // Places come before the rest because MayBeForced refuses this doubt alone: an image with odd
    // names as well must not be reported as Names, which can be forced.
    if (catalog.table.located.WritesRefused())
        return CatalogDoubt::Places;
    if (!catalog.check.Plausible())
        return CatalogDoubt::Names;
    return ListsLookRight(catalog) ? CatalogDoubt::None : CatalogDoubt::Lists;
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
    // With nothing left to compare, any name of one or two letters would be within reach.
    if (wanted.empty())
        return {};
    constexpr std::size_t kShortName = 4;
    std::size_t nearest = wanted.size() <= kShortName ? 1 : 2;
    std::vector<int> found;
    for (std::size_t i = 0; i < catalog.names.size(); ++i) {
        const std::size_t distance = EditDistance(wanted, LooseSearchKey(catalog.names[i]));
        // A closer name drops those found so far, and equals are kept together: for a longer name,
        // distances 3, 2, 1, 2, 1 leave the third and the fifth.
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
