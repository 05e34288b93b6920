#include "TableMessages.h"

#include <sstream>

#include "messages/Translation.h"
#include "rom/GameCode.h"

namespace {

std::string TableLabel(NumberTable table)
{
    switch (table) {
    case NumberTable::List2:
        return Tr("the National/Regional list (list2)");
    case NumberTable::List3:
        return Tr("the ????? list (list3)");
    case NumberTable::Order:
        break;
    }
    return Tr("the regional order table");
}

std::string WordText(const CodeWord& word)
{
    // TRANSLATORS: %1 is where a word of the game's code points, %2 where that word stands.
    return Fill(Tr("%1 (word at %2)"), {HexPlace(std::int64_t{word.value} - kCartridgeBase), HexPlace(word.at)});
}

// TRANSLATORS (for the messages below): %1 is one of the tables, "the ????? list (list3)"; %2 and %3 where
// the game's code points it, "0x1FC516 (word at 0x3F800)".
std::string PlacesInDoubt(const TableLocation& found)
{
    std::string said;
    switch (found.doubt) {
    case TableLocation::Doubt::TwoBlocks: {
        std::string blocks;
        for (std::size_t i = 0; i < found.blocks.size(); ++i)
            blocks += (i ? ", " : "") + HexPlace(found.blocks[i]);
        said = Fill(Tr("the game's lookup code stands at several places (%1), so it does not say where the tables are"),
                    {blocks});
        break;
    }
    case TableLocation::Doubt::PairDisagrees:
        said = Fill(Tr("the game's code points %1 at %2 and at %3"),
                    {TableLabel(found.doubtful[0].table), WordText(found.doubtful[0]), WordText(found.doubtful[1])});
        break;
    case TableLocation::Doubt::OutsideFile:
        said = Fill(Tr("the game's code points %1 at %2, outside the file"),
                    {TableLabel(found.doubtful[0].table), WordText(found.doubtful[0])});
        break;
    case TableLocation::Doubt::OutsideCartridge:
        said = Fill(Tr("the game's code points %1 at %2, past the 32 MiB a cartridge holds, where the game reads nothing"),
                    {TableLabel(found.doubtful[0].table), WordText(found.doubtful[0])});
        break;
    case TableLocation::Doubt::OddPlace:
        said = Fill(Tr("the game's code points %1 at %2, an odd place"),
                    {TableLabel(found.doubtful[0].table), WordText(found.doubtful[0])});
        break;
    case TableLocation::Doubt::Overlap:
        said = found.doubtful.size() > 1
                 ? Fill(Tr("the game's code points %1 at %2, over %3 at %4"),
                        {TableLabel(found.doubtful[0].table), WordText(found.doubtful[0]), TableLabel(found.doubtful[1].table),
                         WordText(found.doubtful[1])})
                 : Fill(Tr("the game's code points %1 at %2, over the header, the code or the name table"),
                        {TableLabel(found.doubtful[0].table), WordText(found.doubtful[0])});
        break;
    case TableLocation::Doubt::UnknownHook:
        // TRANSLATORS: %1 is where the jump's word stands, %2 where it jumps to.
        said = Fill(Tr("the game's national look-up jumps (word at %1) to %2, code this program does not know, so the "
                       "creature count is not known"),
                    {HexPlace(found.doubtful[0].at), HexPlace(std::int64_t{found.doubtful[0].value} - 1 - kCartridgeBase)});
        break;
    case TableLocation::Doubt::Count:
        // TRANSLATORS: %1 is the count the code gives, %2 where it stands.
        said = Fill(Tr("the game's code gives %1 (word at %2) as its creature count, which does not fit the image or "
                       "disagrees with its other words"),
                    {std::to_string(found.doubtful[0].value), HexPlace(found.doubtful[0].at)});
        break;
    case TableLocation::Doubt::None:
        break;
    }
    // TRANSLATORS: %1 is what is in doubt about the game's code.
    return Fill(Tr("%1; its tables are read where the release table puts them, and nothing is written"), {said});
}

std::string ListsDoubt(const CreatureCatalog& catalog)
{
    const NumberListCheck& lists = catalog.lists;
    const TablePlaces& at = catalog.table.located.used;
    if (!lists.read)
        return Tr("its number lists cannot be read");
    if (lists.Plausible())
        // TRANSLATORS: %1 and %2 are where list2 and list3 are; %3 and %4 how many different numbers they hold.
        return Fill(Tr("its number lists at %1 (list2) and %2 (list3) do not look like the game's: they hold only %3 and "
                       "%4 different numbers, where the game's hold hundreds (space filled with zeros or one value is no "
                       "list); the tables may lie elsewhere"),
                    {HexPlace(at.list2), HexPlace(at.list3), std::to_string(lists.distinct[0]), std::to_string(lists.distinct[1])});
    // TRANSLATORS: %1 and %2 are where list2 and list3 are; %3 and %4 how many of their %5 entries are numbers
    // 0 to 900 or none, %6 and %7 how many of those are none.
    return Fill(Tr("its number lists at %1 (list2) and %2 (list3) do not look like the game's: %3 and %4 of %5 entries "
                   "are numbers 0 to 900 or none, and %6 and %7 of them none; the tables may lie elsewhere"),
                {HexPlace(at.list2), HexPlace(at.list3), std::to_string(lists.numbers[0]), std::to_string(lists.numbers[1]),
                 std::to_string(lists.entries[0]), std::to_string(lists.none[0]), std::to_string(lists.none[1])});
}

// A table found through the game's code or pointers: whether the release table agrees.
std::string HowFound(std::int64_t at, std::int64_t release, const std::string& through)
{
    // TRANSLATORS: %1 is where a table is, %2 how it was found, "through the game's pointer".
    if (at == release)
        return Fill(Tr("%1, %2, as the release table says"), {HexPlace(at), through});
    return Fill(Tr("%1, %2, not where the release table says (%3)"), {HexPlace(at), through, HexPlace(release)});
}

// What kind of expansion an image is, how many creatures it has and where the count came from,
// and how many entries each table holds: nothing for an image of the game's own code.
void PrintExpansion(std::ostream& out, const TableLocation& found)
{
    using Kind = TableLocation::Kind;
    if (found.kind == Kind::Release || found.numbers != TableLocation::Numbers::ThroughCode)
        return;
    const TablePlaces& used = found.used;
    if (found.kind == Kind::Hooked)
        // TRANSLATORS: lines of info; %1 is where the new code starts.
        out << Fill(Tr("kind:      a binary expansion: the game's national look-up jumps to new code at %1"), {HexPlace(found.hook)})
            << '\n'
            << Fill(TrN("creatures: %1 (from the new national look-up the image jumps to)",
                        "creatures: %1 (from the new national look-up the image jumps to)", used.creatures),
                    {std::to_string(used.creatures)})
            << '\n';
    else
        out << Tr("kind:      a decompilation expansion with tables of its own") << '\n'
            << Fill(TrN("creatures: %1 (from the counts in the game's look-up code)",
                        "creatures: %1 (from the counts in the game's look-up code)", used.creatures),
                    {std::to_string(used.creatures)})
            << '\n';
    // TRANSLATORS: %1 is how many entries a table holds.
    out << Fill(Tr("entries:   names %1, list2 %2, list3 %3, order %4"),
                {std::to_string(used.creatures), std::to_string(used.creatures), std::to_string(used.list3Entries),
                 std::to_string(used.orderEntries)})
        << '\n';
}

} // namespace

std::string HexPlace(std::int64_t offset)
{
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << offset;
    return text.str();
}

std::string ImplausibleReason(const CreatureCatalog& catalog)
{
    const std::string like = std::to_string(catalog.check.entriesLikeNames);
    const std::string entries = std::to_string(catalog.check.entries);
    if (LooksLikeLaterRevision(catalog))
        // TRANSLATORS: %1 of %2 name entries; %3 the game's title; %4 the header's version byte.
        return Fill(Tr("only %1 of %2 name entries look like names of %3, and its version byte (at 0xBC) is %4: this is a "
                       "later revision of the game, whose tables lie elsewhere; this program edits the first release "
                       "(version 0)"),
                    {like, entries, std::string(catalog.table.game->title), std::to_string(catalog.table.version)});
    // TRANSLATORS: %1 of %2 name entries; %3 the game's title.
    return Fill(Tr("only %1 of %2 name entries look like names of %3; the image may be another revision or heavily "
                   "modified, and its tables may be elsewhere"),
                {like, entries, std::string(catalog.table.game->title)});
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

// Lines of info and check, each a label and what it says; translations keep the labels' width.
void PrintTablesFound(std::ostream& out, const RomNameTable& table)
{
    const TableLocation& found = table.located;
    const std::int64_t names = found.used.firstNameEntry;
    if (!found.namesThroughPointers)
        out << Fill(Tr("names at:  %1, where the release table puts it (no pointer to it found)"), {HexPlace(names)});
    else if (found.namesSearched)
        out << Fill(Tr("names at:  %1"),
                    {HowFound(names, found.release.firstNameEntry,
                              Fill(TrN("through the %1 word that points at it", "through the %1 words that point at it",
                                       found.namePointers),
                                   {std::to_string(found.namePointers)}))});
    else
        out << Fill(Tr("names at:  %1"), {HowFound(names, found.release.firstNameEntry, Tr("through the game's pointer"))});
    out << '\n';
    for (const NumberTable list : {NumberTable::List2, NumberTable::List3, NumberTable::Order}) {
        const std::int64_t at = found.used.Start(list);
        std::string said;
        switch (found.numbers) {
        case TableLocation::Numbers::ThroughCode: {
            const std::string code = HexPlace(found.blocks.front());
            said = HowFound(at, found.release.Start(list),
                            found.codeSearched ? Fill(Tr("through the game's code at %1 (searched for)"), {code})
                                               : Fill(Tr("through the game's code at %1"), {code}));
            break;
        }
        case TableLocation::Numbers::NoCode:
            said = Fill(Tr("%1, where the release table puts it (the game's lookup code was not found)"), {HexPlace(at)});
            break;
        case TableLocation::Numbers::InDoubt:
            said = Fill(Tr("%1, where the release table puts it (the game's code is in doubt; nothing is written)"),
                        {HexPlace(at)});
            break;
        }
        // TRANSLATORS: lines of info; %1 is where the table is and how it was found.
        out << Fill(list == NumberTable::List2 ? Tr("list2 at:  %1") : list == NumberTable::List3 ? Tr("list3 at:  %1")
                                                                                                    : Tr("order at:  %1"),
                    {said})
            << '\n';
    }
    if (found.numbers == TableLocation::Numbers::ThroughCode && found.Moved() && !found.layoutOf)
        out << Fill(Tr("moved:     its tables were moved by another tool; found through the game's own pointers at %1"),
                    {HexPlace(found.blocks.front())})
            << '\n';
    if (found.layoutOf)
        // TRANSLATORS: %1 is the header's version byte.
        out << (found.layoutOf->version == 0
                    ? Fill(Tr("version:   the header's version byte (%1) does not match where its tables lie: the first "
                              "release's places"),
                           {std::to_string(table.version)})
                    : Fill(Tr("version:   the header's version byte (%1) does not match where its tables lie: revision "
                              "%2's places"),
                           {std::to_string(table.version), std::to_string(found.layoutOf->version)}))
            << '\n';
    PrintExpansion(out, found);
    if (found.LastIndexChanged()) {
        std::string indexes;
        for (const std::uint32_t last : found.lastIndex)
            indexes += (indexes.empty() ? "" : " ") + HexPlace(last);
        // TRANSLATORS: %1 is one or more indexes, "0x1A0 0x1A0 0x1A0"; %2 how many creatures are edited.
        out << Fill(Tr("creatures: the game's code gives %1 as the last creature's index, not 0x19B: its lists have more "
                       "entries than the %2 edited"),
                    {indexes, std::to_string(kCreatureCount)})
            << '\n';
    }
}
