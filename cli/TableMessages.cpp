#include "TableMessages.h"

#include <sstream>

#include "CompanionMessages.h"
#include "rom/GameCode.h"

namespace {

const char* TableLabel(NumberTable table)
{
    switch (table) {
    case NumberTable::List2:
        return "the National/Regional list (list2)";
    case NumberTable::List3:
        return "the ????? list (list3)";
    case NumberTable::Order:
        break;
    }
    return "the regional order table";
}

std::string WordText(const CodeWord& word)
{
    return HexPlace(std::int64_t{word.value} - kCartridgeBase) + " (word at " + HexPlace(word.at) + ")";
}

std::string PlacesInDoubt(const TableLocation& found)
{
    std::string said;
    switch (found.doubt) {
    case TableLocation::Doubt::TwoBlocks:
        said = "the game's lookup code stands at several places (";
        for (std::size_t i = 0; i < found.blocks.size(); ++i)
            said += (i ? ", " : "") + HexPlace(found.blocks[i]);
        said += "), so it does not say where the tables are";
        break;
    case TableLocation::Doubt::PairDisagrees:
        said = std::string("the game's code points ") + TableLabel(found.doubtful[0].table) + " at "
             + WordText(found.doubtful[0]) + " and at " + WordText(found.doubtful[1]);
        break;
    case TableLocation::Doubt::OutsideFile:
        said = std::string("the game's code points ") + TableLabel(found.doubtful[0].table) + " at "
             + WordText(found.doubtful[0]) + ", outside the file";
        break;
    case TableLocation::Doubt::OddPlace:
        said = std::string("the game's code points ") + TableLabel(found.doubtful[0].table) + " at "
             + WordText(found.doubtful[0]) + ", an odd place";
        break;
    case TableLocation::Doubt::Overlap:
        said = std::string("the game's code points ") + TableLabel(found.doubtful[0].table) + " at " + WordText(found.doubtful[0]);
        said += found.doubtful.size() > 1 ? std::string(", over ") + TableLabel(found.doubtful[1].table) + " at "
                                                + WordText(found.doubtful[1])
                                          : ", over the header, the code or the name table";
        break;
    case TableLocation::Doubt::None:
        break;
    }
    return said + "; its tables are read where the release table puts them, and nothing is written";
}

std::string ListsDoubt(const CreatureCatalog& catalog)
{
    const NumberListCheck& lists = catalog.lists;
    const TablePlaces& at = catalog.table.located.used;
    if (!lists.read)
        return "its number lists cannot be read";
    return "its number lists at " + HexPlace(at.list2) + " (list2) and " + HexPlace(at.list3)
         + " (list3) do not look like the game's: " + std::to_string(lists.numbers[0]) + " and "
         + std::to_string(lists.numbers[1]) + " of " + std::to_string(kCreatureCount)
         + " entries are numbers 0 to 900 or none, and " + std::to_string(lists.none[0]) + " and "
         + std::to_string(lists.none[1]) + " of them none; the tables may lie elsewhere";
}

// A table found through the game's code or pointers: whether the release table agrees.
std::string HowFound(std::int64_t at, std::int64_t release, const std::string& through)
{
    return HexPlace(at) + ", " + through
         + (at == release ? ", as the release table says" : ", not where the release table says (" + HexPlace(release) + ")");
}

} // namespace

std::string HexPlace(std::int64_t offset)
{
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << offset;
    return text.str();
}

std::string DoubtReason(const CreatureCatalog& catalog)
{
    switch (DoubtOf(catalog)) {
    case CatalogDoubt::Places:
        return PlacesInDoubt(catalog.table.located);
    case CatalogDoubt::Lists:
        return ListsDoubt(catalog);
    case CatalogDoubt::Names:
    case CatalogDoubt::None:
        break;
    }
    return ImplausibleReason(catalog);
}

void PrintTablesFound(std::ostream& out, const RomNameTable& table)
{
    const TableLocation& found = table.located;
    out << "names at:  ";
    if (found.namesThroughPointers)
        out << HowFound(found.used.firstNameEntry, found.release.firstNameEntry,
                        found.namesSearched ? "through the " + std::to_string(found.namePointers) + " words that point at it"
                                            : "through the game's pointer");
    else
        out << HexPlace(found.used.firstNameEntry) << ", where the release table puts it (no pointer to it found)";
    out << '\n';
    for (const NumberTable list : {NumberTable::List2, NumberTable::List3, NumberTable::Order}) {
        out << (list == NumberTable::List2 ? "list2 at:  " : list == NumberTable::List3 ? "list3 at:  " : "order at:  ");
        const std::int64_t at = found.used.Start(list);
        switch (found.numbers) {
        case TableLocation::Numbers::ThroughCode:
            out << HowFound(at, found.release.Start(list),
                            "through the game's code at " + HexPlace(found.blocks.front()) + (found.codeSearched ? " (searched for)" : ""));
            break;
        case TableLocation::Numbers::NoCode:
            out << HexPlace(at) << ", where the release table puts it (the game's lookup code was not found)";
            break;
        case TableLocation::Numbers::InDoubt:
            out << HexPlace(at) << ", where the release table puts it (the game's code is in doubt; nothing is written)";
            break;
        }
        out << '\n';
    }
    if (found.numbers == TableLocation::Numbers::ThroughCode && found.Moved() && !found.layoutOf)
        out << "moved:     its tables were moved by another tool; found through the game's own pointers at "
            << HexPlace(found.blocks.front()) << '\n';
    if (found.layoutOf)
        out << "version:   the header's version byte (" << table.version << ") does not match where its tables lie: "
            << (found.layoutOf->version == 0 ? std::string("the first release's") : "revision " + std::to_string(found.layoutOf->version) + "'s")
            << " places\n";
    if (found.LastIndexChanged()) {
        out << "creatures: the game's code gives";
        for (const std::uint32_t last : found.lastIndex)
            out << ' ' << HexPlace(last);
        out << " as the last creature's index, not 0x19B: its lists have more entries than the " << kCreatureCount
            << " edited\n";
    }
}
