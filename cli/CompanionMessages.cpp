/*
 * Turns the results of opening an image, checking its tables and looking up creatures into the
 * text the commands show. TellOpened is the gate: it reports the journal findings, then any
 * refusal, and returns false when the command must end. The remaining functions build on one
 * another: PlaceText words a single entry, CreaturesText joins several, and the check, change and
 * lookup reports are made of those pieces. Nothing is kept between calls; what is told goes
 * straight to the streams of the CompanionOutput passed in, reports to out, problems to err.
 */
#include "CompanionMessages.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "text/CreatureName.h"
#include "files/FileSystem.h"
#include "messages/Translation.h"
#include "Printable.h"
#include "TableMessages.h"
#include "rom/SupportedGames.h"

namespace {

// Counts characters, not bytes: a UTF-8 continuation byte has the top bits 10, so masking with
// 0xC0 gives 0x80 and it is skipped. "é" is the bytes C3 A9; C3 counts, A9 does not, so the width
// is 1. Each code point counts as one column, a combining mark or a double-width character too.
std::size_t DisplayWidth(const std::string& utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The name is escaped before it is measured, so the padding fits what is really printed. With
// width 12, a name of 6 characters gets 6 spaces; one of 12 or more is not cut but still gets one
// space, which keeps it apart from the next column. Testing shownWidth < width first also keeps
// the unsigned subtraction from wrapping.
std::string PaddedName(const std::string& name, std::size_t width)
{
    const std::string shown = Printable(name);
    const std::size_t shownWidth = DisplayWidth(shown);
    return shown + std::string(shownWidth < width ? width - shownWidth : 1, ' ');
}

// What opening found of an interrupted write, told once. What keeps the image from being
// written is an error for an edit, and for a read a warning about what it shows.
void TellFindings(CompanionOutput& output, const ImageFile& image, bool edit)
{
    // By default a message is placed at the journal; the cases that speak of the image itself set
    // where to the image's path instead. Each case either fills message for the common ending
    // after the switch or, like RolledBack, prints its own line and continues.
    for (const JournalFinding& finding : image.Findings()) {
        const std::string reason = DescribeFileProblem(finding.problem);
        std::string where = finding.journal;
        std::string message;
        switch (finding.kind) {
        // A write that was undone needs nothing from the user, so this line carries neither
        // "error" nor "warning" and skips the ending below. As it bypasses Error and Warning,
        // which escape their text, the path has to go through Printable here.
        case JournalFinding::Kind::RolledBack:
            output.err << kProgram << ": " << Fill(Tr("an interrupted write to %1 was undone"), {Printable(image.Path())})
                       << '\n';
            continue;
        case JournalFinding::Kind::RemovedTorn:
            message = Fill(Tr("an incomplete journal of %1 was removed; it undid nothing: its write had not begun, or had completed, and the "
                              "image is whole"),
                           {image.Path()});
            break;
        case JournalFinding::Kind::Unmatched:
            // Three outcomes: the journal was renamed and keptAs says to what; an edit could not
            // set it aside, so the reason is given; or this is a read, which leaves it for the
            // next edit.
            if (!finding.keptAs.empty())
                message = Fill(Tr("this journal is not the record of a write to %1 as it is now (another file's, or the "
                                  "image changed since); it was not applied and was kept as %2, which may be deleted once "
                                  "no other image needs it"),
                               {image.Path(), finding.keptAs});
            else if (edit)
                message = Fill(Tr("this journal is not the record of a write to %1 as it is now (another file's, or the "
                                  "image changed since); it was not applied; it could not be set aside (%2): move it away "
                                  "by hand"),
                               {image.Path(), reason});
            else
                message = Fill(Tr("this journal is not the record of a write to %1 as it is now (another file's, or the "
                                  "image changed since); it was not applied; the next edit sets it aside"),
                               {image.Path()});
            break;
        case JournalFinding::Kind::Untrusted:
            // TRANSLATORS: %2 is the user who owns the file.
            message = Fill(Tr("this file, owned by %2, is where the journal of %1 goes, but it is no journal this program "
                              "made for you; it was left alone and not applied (remove it, or ask %2 or the folder's owner "
                              "to; or write into a copy with -o COPY)"),
                           {image.Path(), finding.owner});
            break;
        case JournalFinding::Kind::Unreadable:
            message = Fill(Tr("this journal of %1 cannot be read (%2)"), {image.Path(), reason});
            break;
        case JournalFinding::Kind::Pending:
            where = image.Path();
            message = Fill(Tr("an interrupted write left its journal %1, which only a user who may write this file can "
                              "undo (%2)"),
                           {finding.journal, reason});
            break;
        case JournalFinding::Kind::RollBackFailed:
            where = image.Path();
            message = Fill(Tr("an interrupted write could not be undone (%1); its journal %2 stays for the next try"),
                           {reason, finding.journal});
            break;
        case JournalFinding::Kind::NotRemoved:
            // validJournal tells which leftover this is: the record of a write that has just been
            // undone, or a journal that never touched the image. Only the first tells the user to
            // delete it before editing.
            message = finding.validJournal
                        ? Fill(Tr("an interrupted write to %1 was undone, but this journal of it cannot be removed (%2); "
                                  "delete it by hand before editing the image"),
                               {image.Path(), reason})
                        : Fill(Tr("cannot remove this leftover journal of %1 (%2); it never touched the image and is safe "
                                  "to delete"),
                               {image.Path(), reason});
            break;
        case JournalFinding::Kind::OtherNames:
            where = image.Path();
            message = Tr("this image also has names in other folders (hard links, or a mount); should this write be "
                         "interrupted, open the image next through a name in this folder, where its journal lies, to have "
                         "it undone");
            break;
        case JournalFinding::Kind::OtherNamesHere:
            where = image.Path();
            message = Tr("this image has other names in its folder (hard links); should this write be interrupted, open "
                         "the image next by this name, the one its journal is named after, to have it undone");
            break;
        case JournalFinding::Kind::Unlocked:
            where = image.Path();
            message = Fill(Tr("read without a lock: %1; another writer could change it meanwhile, and it cannot be edited"),
                           {reason});
            break;
        }
        // The severity is settled here for every kind but RolledBack. A finding that does not
        // block edits is a plain warning. One that does is an error for an edit, with "nothing
        // written" added, and for a read a warning that the numbers may be half changed.
        // TellOpened relies on this having been said when it returns for a pending journal without
        // a message of its own.
        if (!finding.BlocksEdits())
            output.Warning(where, message);
        else if (edit)
            // TRANSLATORS: %1 is a whole message about the image's journal.
            output.Error(where, Fill(Tr("%1; nothing written"), {message}));
        else
            // TRANSLATORS: %1 is a whole message about the image's journal.
            output.Warning(where, Fill(Tr("%1; the numbers shown may be part way through that write"), {message}));
    }
}

} // namespace

std::string Title(const SupportedGame& game)
{
    return std::string(game.title);
}

// Which names of a list, for messages: "001 MonAa, 002 MonAb".
std::string CreaturesText(const CreatureCatalog& catalog, const std::vector<int>& creatures)
{
    std::string which;
    for (const int index : creatures)
        which += (which.empty() ? "" : ", ") + PlaceText(catalog.names, NumberTable::List2, index);
    return which;
}

// A number several creatures share, as check tells it: "9: 005 DRIMOPE, 009 NOVELA".
std::string SharedText(const CreatureCatalog& catalog, std::uint16_t value, const std::vector<int>& creatures)
{
    // TRANSLATORS: %1 is a number, %2 the creatures that share it.
    return Fill(Tr("%1: %2"), {std::to_string(value), CreaturesText(catalog, creatures)});
}

// A number past 900, as check tells it: "004 MonAd (4660)".
std::string OutsideText(const CreatureCatalog& catalog, int creature, std::uint16_t value)
{
    return PlaceText(catalog.names, NumberTable::List2, creature) + " (" + std::to_string(value) + ")";
}

// kNoNumber is a stored value that stands for having no number, so it is shown as "-" and never as
// digits.
std::string NumberText(std::uint16_t value)
{
    return value == kNoNumber ? "-" : std::to_string(value);
}

// Three results are possible: "x" when there is no entry, "-" when the entry holds kNoNumber, and
// otherwise the number in decimal.
std::string NumberText(const std::optional<std::uint16_t>& value)
{
    // x: the ????? list ends before the creature, which has no entry at all.
    return value ? NumberText(*value) : "x";
}

// These words are not translated, since scripts read them in the lines of PrintChanges. Any value
// other than List2 and List3 comes out as "order".
std::string TableName(NumberTable table)
{
    return table == NumberTable::List2 ? "list2" : table == NumberTable::List3 ? "list3" : "order";
}

// Bytes outside printable ASCII are written as \x and two hexadecimal digits: "A" followed by a
// zero byte becomes A\x00.
std::string PrintableCode(const std::string& code)
{
    std::ostringstream text;
    for (const char c : code) {
        // Without the unsigned cast, a byte such as FF could be negative where char is signed and
        // would print as FFFFFFFF. The later conversion to unsigned makes the stream write a
        // number rather than a character, and setw is repeated because it lasts for one output
        // only.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F)
            text << c;
        else
            text << "\\x" << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << unsigned(byte);
    }
    return text.str();
}

std::string VersionText(const RomNameTable& table)
{
    // A negative version means that no byte was read, so it must be tested before the number is
    // made into text.
    if (table.version < 0)
        // TRANSLATORS: in place of the header's version byte.
        return Tr("(the file ends before it)");
    const std::string number = std::to_string(table.version);
    // TRANSLATORS: %1 is the header's version byte.
    if (table.version == 0)
        return Fill(Tr("%1 (a first release)"), {number});
    // Zero has been dealt with above, so this compares revisions from 1 up. If the game's version
    // is 1, a byte of 1 gives "1 (revision 1)" and a byte of 2 gives "2 (a later revision)". With
    // no game known, every number above 0 takes the last wording.
    if (table.game && table.game->version == table.version)
        return Fill(Tr("%1 (revision %1)"), {number});
    return Fill(Tr("%1 (a later revision)"), {number});
}

// TooShort and NotFoundThroughCode dereference table.game to name the title, so a table with
// either status must have its game set. The other statuses do not need it.
std::string TableRefusal(const RomNameTable& table)
{
    switch (table.status) {
    case RomNameTable::Status::CannotRead:
        return Fill(Tr("cannot read: %1"), {DescribeFileProblem(table.problem)});
    case RomNameTable::Status::Unsupported:
        return Fill(Tr("unsupported ROM: game code \"%1\" is none of the supported games"), {PrintableCode(table.gameCode)});
    case RomNameTable::Status::TooShort:
        // TRANSLATORS: %1 is the game's title, %2 the file's size in bytes.
        return Fill(Tr("too short for %1: %2 bytes, its tables end at byte %3"),
                    {Title(*table.game), std::to_string(table.fileSize), std::to_string(TablesEnd(table.located.used))});
    case RomNameTable::Status::SpeciesRecords:
        return Tr("its creatures are kept in species records of a decompilation build: edit its source");
    // Two things can be missing, the lookup code (no blocks) and the name table reached through
    // pointers. The first test catches both missing; after it, empty blocks mean that only the
    // lookup code is missing, and otherwise it is the name table.
    case RomNameTable::Status::NotFoundThroughCode:
        // TRANSLATORS: %1 is the game's title.
        if (table.located.blocks.empty() && !table.located.namesThroughPointers)
            return Fill(Tr("not edited: %1 is edited only where its own code says its tables are, and neither its "
                           "lookup code nor its name table through the words that point at it were found"),
                        {Title(*table.game)});
        return Fill(table.located.blocks.empty()
                        ? Tr("not edited: %1 is edited only where its own code says its tables are, and its lookup "
                             "code was not found")
                        : Tr("not edited: %1 is edited only where its own code says its tables are, and its name table "
                             "was not found through the words that point at it"),
                    {Title(*table.game)});
    case RomNameTable::Status::Loaded:
        break;
    }
    // Reached for Loaded: the empty text means that there is nothing to refuse.
    return {};
}

bool TellOpened(CompanionOutput& output, const std::string& romPath, const CommandImage& image, bool edit,
                const std::string& rightOrder)
{
    // This test comes first because a text file calls for advice on the order of the arguments,
    // not for a word about journals or tables. It also returns before image.image is dereferenced
    // below, so every other verdict must come with an image.
    if (image.verdict == CommandImage::Verdict::TextNotImage) {
        // TRANSLATORS: %1 is the command as it should have been typed.
        output.Error(romPath, Fill(Tr("this looks like a text or CSV file, not a ROM image; %1"), {rightOrder}));
        return false;
    }
    // The findings are told before the refusal, so that the reader learns of an interrupted write
    // first and the PendingJournal case can end silently.
    TellFindings(output, *image.image, edit);
    switch (image.refusal) {
    case OpenRefusal::None:
        break;
    case OpenRefusal::Busy:
        output.Error(romPath, edit ? Tr("another program is writing to this file; nothing written (try again when it has "
                                        "finished)")
                                   : Tr("another program is writing to this file; try again when it has finished"));
        return false;
    case OpenRefusal::PendingJournal:
        return false;  // the findings said why
    case OpenRefusal::NoLocks:
        output.Error(romPath, Fill(Tr("cannot write: %1, which keep two writers apart; nothing written"),
                                   {DescribeFileProblem(image.problem)}));
        return false;
    case OpenRefusal::WriteProtected:
        output.Error(romPath, Fill(Tr("cannot write: %1 (the file or its disk is write-protected); nothing written "
                                      "(write into a copy instead: -o COPY)"),
                                   {DescribeFileProblem(image.problem)}));
        return false;
    case OpenRefusal::Unreadable:
        output.Error(romPath, Fill(Tr("cannot read: %1"), {DescribeFileProblem(image.problem)}));
        return false;
    }
    // Having no refusal only means that the file could be opened as asked. Its tables may still
    // not have been found, and TableRefusal then says why.
    if (!image.Loaded()) {
        output.Error(romPath, TableRefusal(image.catalog.table));
        return false;
    }
    return true;
}

// Only a warning: the command goes on and shows the image's rows.
void WarnIfDoubtful(CompanionOutput& output, const std::string& romPath, const CommandImage& image)
{
    if (image.verdict == CommandImage::Verdict::Doubtful)
        output.Warning(romPath, DoubtReason(image.catalog));
}

// The name is padded by PaddedName because setw would count the bytes of an accented letter. Five
// columns hold the largest 16-bit number, 65535; shorter values, "-" and "x" are set to the right.
// As setw lasts for one output, it is given for each number.
void PrintRow(CompanionOutput& output, const CreatureRow& row)
{
    output.out << ItemNumberText(row.creatureIndex) << "  " << PaddedName(row.name, 12) << std::setw(5)
               << NumberText(row.list2) << "  " << std::setw(5) << NumberText(row.list3) << '\n';
}

void PrintChanges(CompanionOutput& output, const std::vector<std::string>& names, const std::vector<PlannedChange>& changes)
{
    for (const PlannedChange& change : changes)
        // TRANSLATORS: a change, "019 NAME: list2 25 -> 30"; list2, list3 and the arrow are read by scripts.
        output.out << Fill(Tr("%1: %2 %3 -> %4"), {PlaceText(names, change.table, change.creatureIndex), TableName(change.table),
                                                   NumberText(change.from), NumberText(change.to)})
                   << '\n';
}

std::string PlaceText(const std::vector<std::string>& names, NumberTable table, int index)
{
    // The order table's entries belong to ????? numbers, not to creatures.
    if (table == NumberTable::Order)
        return "????? " + std::to_string(index + 1);
    return ItemNumberText(index) + " " + Printable(names[static_cast<std::size_t>(index)]);
}

// Every part prints a line even when it found nothing, so a missing line never has to be read as a
// good result. Shared numbers get a line each; the other two parts put all their creatures on one
// line.
void PrintTableCheck(CompanionOutput& output, const CreatureCatalog& catalog, const char* heading,
                     const NumberTableCheck& check)
{
    std::ostream& out = output.out;
    out << heading << '\n';
    // TRANSLATORS: a line of check's report: a number several creatures share, "9: 005 NAME, 009 NAME".
    for (const auto& [value, creatures] : check.duplicates)
        out << "  " << Fill(Tr("duplicate %1"), {SharedText(catalog, value, creatures)}) << '\n';
    if (check.duplicates.empty())
        out << "  " << Tr("no duplicate numbers") << '\n';
    // Each pair in outside holds the creature's index first and its number second.
    std::string outside;
    for (std::size_t i = 0; i < check.outside.size(); ++i)
        outside += (i ? ", " : "") + OutsideText(catalog, check.outside[i].first, check.outside[i].second);
    out << "  " << (check.outside.empty() ? Tr("outside 0 to 900: none") : Fill(Tr("outside 0 to 900: %1"), {outside}))
        << '\n';
    out << "  "
        << (check.without.empty() ? Tr("without a number: none")
                                  : Fill(Tr("without a number: %1"), {CreaturesText(catalog, check.without)}))
        << '\n';
}

void TellLookup(CompanionOutput& output, const std::string& key, const CreatureCatalog& catalog, const CreatureLookup& found)
{
    // Any entry in named means that the key matched a name but did not settle on one creature, so
    // near is not looked at.
    if (!found.named.empty()) {
        const auto count = static_cast<long long>(found.named.size());
        output.Error(key, Fill(TrN("%1 creature has this name (%2); give the number of the one you mean",
                                   "%1 creatures have this name (%2); give the number of the one you mean", count),
                               {std::to_string(count), CreaturesText(catalog, found.named)}));
        return;
    }
    // Its number is offered to type: a name is taken only as it is written, and its signs want quotes in a shell.
    constexpr std::size_t kNamed = 5;
    const std::vector<int>& near = found.near;
    // Numbers start at 0 in the list, so the last one is the size less one: 412 names give index
    // 411, shown as 19B.
    const std::string last = ItemNumberText(static_cast<int>(catalog.names.size()) - 1);
    // TRANSLATORS (for the messages below): the last number is the last creature's, 19B in the games.
    if (near.empty()) {
        output.Error(key, Fill(Tr("no creature has this number or name (numbers are hexadecimal, 001 to %1)"), {last}));
    } else if (near.size() == 1) {
        // TRANSLATORS: %1 is a creature, "005 NAME"; %2 its number.
        output.Error(key, Fill(Tr("no creature has this number or name (numbers are hexadecimal, 001 to %3); did you "
                                  "mean %1? (give its number, %2)"),
                               {CreaturesText(catalog, near), ItemNumberText(near.front()), last}));
    } else {
        // At least two creatures are near here, so near[0] and near[shown - 1] are different
        // entries. At most five are named, which keeps the message short for a key like many
        // names.
        const std::size_t shown = std::min(near.size(), kNamed);
        std::string which = PlaceText(catalog.names, NumberTable::List2, near[0]);
        // Adds those between the first and the last shown, as the last is joined differently.
        // Three near creatures A, B and C add only B here and end as "A, B or C".
        for (std::size_t i = 1; i + 1 < shown; ++i)
            which += ", " + PlaceText(catalog.names, NumberTable::List2, near[i]);
        const std::string lastNear = PlaceText(catalog.names, NumberTable::List2, near[shown - 1]);
        // With seven near, A to E are named and more is 2: "A, B, C, D, E or 2 others". The fifth
        // then follows a comma, because "or" goes before the count.
        if (near.size() > kNamed) {
            const auto more = static_cast<long long>(near.size() - kNamed);
            // TRANSLATORS: %1 creatures, "005 NAME, 006 NAME"; %2 how many more are like the key.
            which = Fill(TrN("%1 or %2 other", "%1 or %2 others", more), {which + ", " + lastNear, std::to_string(more)});
        } else {
            // TRANSLATORS: %1 creatures, "005 NAME, 006 NAME"; %2 the last of them.
            which = Fill(Tr("%1 or %2"), {which, lastNear});
        }
        output.Error(key, Fill(Tr("no creature has this number or name (numbers are hexadecimal, 001 to %2); did you "
                                  "mean %1? (give the number of the one you mean)"),
                               {which, last}));
    }
}
