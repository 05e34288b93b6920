#include "CompanionMessages.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <string_view>

#include "text/CreatureName.h"
#include "files/FileSystem.h"
#include "files/SystemReason.h"
#include "files/Translation.h"
#include "writes/WriteHistory.h"
#include "Printable.h"
#include "TableMessages.h"
#include "rom/SupportedGames.h"

namespace {

// A message escaped as Printable escapes it, but for the no-break spaces a translation puts
// before : ; ? ! and inside « »: they are the language's typography, not hidden characters of
// a file's. English has none, so its messages stay escaped as they always were.
std::string PrintableMessage(const std::string& message)
{
    static const std::string kNoBreak = "\xC2\xA0";
    if (!InstalledCatalogue::Get())
        return Printable(message);
    const auto typographic = [&](std::size_t at) {
        const std::size_t after = at + kNoBreak.size();
        return (after < message.size() && std::string_view(":;?!").find(message[after]) != std::string_view::npos)
            || message.compare(after, 2, "\xC2\xBB") == 0 || (at >= 2 && message.compare(at - 2, 2, "\xC2\xAB") == 0);
    };
    std::string shown;
    std::size_t from = 0;
    for (std::size_t at = message.find(kNoBreak); at != std::string::npos; at = message.find(kNoBreak, at + 1)) {
        if (!typographic(at))
            continue;
        shown += Printable(message.substr(from, at - from)) + kNoBreak;
        from = at + kNoBreak.size();
    }
    return shown + Printable(message.substr(from));
}

} // namespace

void CompanionOutput::Error(const std::string& where, const std::string& message)
{
    // TRANSLATORS: %1 is where the message comes from (a file, FILE:LINE or the program's name), %2 the message.
    err << Fill(Tr("%1: error: %2"), {Printable(where), PrintableMessage(message)}) << '\n';
}

void CompanionOutput::Warning(const std::string& where, const std::string& message)
{
    // TRANSLATORS: %1 is where the message comes from (a file, FILE:LINE or the program's name), %2 the message.
    err << Fill(Tr("%1: warning: %2"), {Printable(where), PrintableMessage(message)}) << '\n';
}

namespace {

std::string Title(const SupportedGame& game)
{
    return std::string(game.title);
}

std::size_t DisplayWidth(const std::string& utf8)
{
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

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
    for (const JournalFinding& finding : image.Findings()) {
        const std::string reason = DescribeFileProblem(finding.problem);
        std::string where = finding.journal;
        std::string message;
        switch (finding.kind) {
        case JournalFinding::Kind::RolledBack:
            output.err << kProgram << ": " << Fill(Tr("an interrupted write to %1 was undone"), {Printable(image.Path())})
                       << '\n';
            continue;
        case JournalFinding::Kind::RemovedTorn:
            message = Fill(Tr("an incomplete journal of %1 was removed; its write had not begun, the image is as it was"),
                           {image.Path()});
            break;
        case JournalFinding::Kind::Unmatched:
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

// What check would say of a table just written, as one warning; nothing when it is clean.
void WarnIfUnusual(CompanionOutput& output, const std::string& where, const CreatureCatalog& catalog, const char* table,
                   const NumberTableCheck& check, bool written)
{
    if (check.Clean())
        return;
    constexpr std::size_t kShown = 10;
    std::string found;
    if (!check.duplicates.empty()) {
        std::string shared;
        for (std::size_t i = 0; i < check.duplicates.size() && i < kShown; ++i) {
            const std::string one = SharedText(catalog, check.duplicates[i].first, check.duplicates[i].second);
            // TRANSLATORS: two items of a list of shared numbers, "9: 005 NAME, 009 NAME".
            shared = i == 0 ? one : Fill(Tr("%1; %2"), {shared, one});
        }
        if (check.duplicates.size() > kShown) {
            const std::size_t more = check.duplicates.size() - kShown;
            shared = Fill(TrN("%1; and %2 more number", "%1; and %2 more numbers", static_cast<long long>(more)),
                          {shared, std::to_string(more)});
        }
        found = Fill(Tr("creatures sharing a number (%1)"), {shared});
    }
    if (!check.outside.empty()) {
        std::string past;
        for (std::size_t i = 0; i < check.outside.size() && i < kShown; ++i)
            past += (i ? ", " : "") + OutsideText(catalog, check.outside[i].first, check.outside[i].second);
        if (check.outside.size() > kShown) {
            const std::size_t more = check.outside.size() - kShown;
            past = Fill(TrN("%1, and %2 more", "%1, and %2 more", static_cast<long long>(more)), {past, std::to_string(more)});
        }
        const std::string outside = Fill(Tr("numbers outside 0 to 900 (%1)"), {past});
        // TRANSLATORS: %1 creatures sharing a number (...), %2 numbers outside 0 to 900 (...).
        found = found.empty() ? outside : Fill(Tr("%1, and %2"), {found, outside});
    }
    // TRANSLATORS: %1 is list2 or list3; %2 what is unusual in it.
    output.Warning(where, Fill(written ? Tr("%1 now has %2, as check reports; written all the same")
                                       : Tr("%1 would have %2, as check reports; nothing refused"),
                               {table, found}));
}

// A write into an image whose names or lists do not look like the game's: refused without
// --force, told with it; where its tables' places are in doubt, refused all the same.
bool TellWriteDoubt(CompanionOutput& output, const std::string& romPath, const CreatureCatalog& catalog, bool refused,
                    bool forced)
{
    if (refused) {
        // TRANSLATORS: %1 is why the image's names or lists are in doubt.
        output.Error(romPath, DoubtOf(catalog) == CatalogDoubt::Places
                                  ? DoubtReason(catalog)
                                  : Fill(Tr("%1; nothing written (use --force to write anyway)"), {DoubtReason(catalog)}));
        return false;
    }
    if (forced)
        // TRANSLATORS: %1 is why the image's names or lists are in doubt.
        output.Warning(romPath, Fill(Tr("%1; writing because of --force"), {DoubtReason(catalog)}));
    return true;
}

} // namespace

std::string NumberText(std::uint16_t value)
{
    return value == kNoNumber ? "-" : std::to_string(value);
}

std::string NumberText(const std::optional<std::uint16_t>& value)
{
    // x: the ????? list ends before the creature, which has no entry at all.
    return value ? NumberText(*value) : "x";
}

std::string TableName(NumberTable table)
{
    return table == NumberTable::List2 ? "list2" : table == NumberTable::List3 ? "list3" : "order";
}

std::string PrintableCode(const std::string& code)
{
    std::ostringstream text;
    for (const char c : code) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F)
            text << c;
        else
            text << "\\x" << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << unsigned(byte);
    }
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
                    {like, entries, Title(*catalog.table.game), std::to_string(catalog.table.version)});
    // TRANSLATORS: %1 of %2 name entries; %3 the game's title.
    return Fill(Tr("only %1 of %2 name entries look like names of %3; the image may be another revision or heavily "
                   "modified, and its tables may be elsewhere"),
                {like, entries, Title(*catalog.table.game)});
}

std::string VersionText(const RomNameTable& table)
{
    if (table.version < 0)
        // TRANSLATORS: in place of the header's version byte.
        return Tr("(the file ends before it)");
    const std::string number = std::to_string(table.version);
    // TRANSLATORS: %1 is the header's version byte.
    if (table.version == 0)
        return Fill(Tr("%1 (a first release)"), {number});
    if (table.game && table.game->version == table.version)
        return Fill(Tr("%1 (revision %1)"), {number});
    return Fill(Tr("%1 (a later revision)"), {number});
}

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
    return {};
}

std::string CannotWrite(const FileProblem& problem, const std::string& target)
{
    if (problem.kind == FileProblem::Kind::NoJournalPlace)
        // TRANSLATORS: %1 is a folder, %2 what the system said.
        return Fill(Tr("cannot write in place: its folder %1 cannot take the journal that makes the write all or nothing "
                       "(%2); nothing was changed (write into a copy instead: -o COPY)"),
                    {FolderOf(target), SystemReason(problem.errorNumber)});
    return Fill(IsPermissionProblem(problem)
                    ? Tr("cannot write: %1 (the file or its folder is write-protected); nothing was changed")
                    : Tr("cannot write: %1; nothing was changed"),
                {DescribeFileProblem(problem)});
}

bool TellOpened(CompanionOutput& output, const std::string& romPath, const CommandImage& image, bool edit,
                const std::string& rightOrder)
{
    if (image.verdict == CommandImage::Verdict::TextNotImage) {
        // TRANSLATORS: %1 is the command as it should have been typed.
        output.Error(romPath, Fill(Tr("this looks like a text or CSV file, not a ROM image; %1"), {rightOrder}));
        return false;
    }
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
    if (!image.Loaded()) {
        output.Error(romPath, TableRefusal(image.catalog.table));
        return false;
    }
    return true;
}

void WarnIfDoubtful(CompanionOutput& output, const std::string& romPath, const CommandImage& image)
{
    if (image.verdict == CommandImage::Verdict::Doubtful)
        output.Warning(romPath, DoubtReason(image.catalog));
}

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

std::string HistoryProblemText(const FileProblem& problem, const std::string& folder)
{
    if (folder.empty())
        return Tr("the system tells no folder for it (set XDG_STATE_HOME or HOME)");
    if (problem.kind == FileProblem::Kind::NotPrivate)
        return Fill(Tr("the history in %1 belongs to another user, or others may open it, so it is never used"),
                    {Printable(folder)});
    if (problem.kind == FileProblem::Kind::NotRegularFile)
        return Fill(Tr("the history in %1 holds a link or a file that is no regular file where this image's history goes, "
                       "so it is never used"),
                    {Printable(folder)});
    // Its lock: held by another write of this user's, or by a reader making sure of a record
    // being appended, for longer than a write waits.
    if (problem.kind == FileProblem::Kind::Busy)
        return Fill(Tr("%1: another program of yours held the history's lock (writing to it, or reading it) for longer "
                       "than a write waits"),
                    {Printable(folder)});
    if (problem.kind == FileProblem::Kind::TooLarge)
        return Fill(Tr("%1: the record would be larger than a record of the history may be"), {Printable(folder)});
    // TRANSLATORS: %1 is the history's folder, %2 what is wrong with it.
    return Fill(Tr("%1: %2"), {Printable(folder), DescribeFileProblem(problem)});
}

void TellNotRecorded(CompanionOutput& output, const std::string& target, const FileProblem& notRecorded,
                     const FileProblem& notTrimmed)
{
    if (notRecorded)
        output.Warning(target, Fill(Tr("written, but the write is not in the history, so undo cannot take it back: %1"),
                                    {HistoryProblemText(notRecorded, HistoryFolder())}));
    if (notTrimmed)
        output.Warning(target, Fill(Tr("written and recorded, but the history's oldest writes could not be dropped, so it "
                                       "keeps more than its bound until a later write drops them: %1"),
                                    {HistoryProblemText(notTrimmed, HistoryFolder())}));
}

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
        const std::size_t shown = std::min(near.size(), kNamed);
        std::string which = PlaceText(catalog.names, NumberTable::List2, near[0]);
        for (std::size_t i = 1; i + 1 < shown; ++i)
            which += ", " + PlaceText(catalog.names, NumberTable::List2, near[i]);
        const std::string lastNear = PlaceText(catalog.names, NumberTable::List2, near[shown - 1]);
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

bool TellWriteStart(CompanionOutput& output, const WriteRequest& request, const WriteOutcome& outcome,
                    const std::string& rightOrder)
{
    if (outcome.status == WriteOutcome::Status::OutputIsProtocolFile) {
        output.Error(request.outputPath, Tr("is a file of the writes' own protocol (an image's journal, or the history's); "
                                            "the copy must go to another file (nothing written)"));
        return false;
    }
    if (outcome.status == WriteOutcome::Status::OutputIsInput) {
        // A write command's one input besides the image is a CSV.
        output.Error(request.outputPath,
                     outcome.input == request.romPath
                         ? Tr("is the image itself; the copy must go to another file (nothing written)")
                         : Tr("is the CSV itself; the copy must go to another file (nothing written)"));
        return false;
    }
    if (!TellOpened(output, request.romPath, outcome.image, request.InPlace(), rightOrder))
        return false;
    if (!TellWriteDoubt(output, request.romPath, outcome.image.catalog, outcome.status == WriteOutcome::Status::Doubtful,
                        outcome.forced))
        return false;
    if (request.dryRun && outcome.namesDoubted)
        WarnIfDoubtful(output, request.romPath, outcome.image);
    return true;
}

bool TellWriteFailed(CompanionOutput& output, const WriteOutcome& outcome)
{
    if (outcome.status != WriteOutcome::Status::WriteFailed)
        return false;
    if (outcome.problem.kind == FileProblem::Kind::MovesTables) {
        std::string entries;
        for (const std::int64_t entry : outcome.movingEntries)
            entries += (entries.empty() ? "" : ", ") + HexPlace(entry);
        // TRANSLATORS: %1 is one or more places, "0x900106".
        output.Error(outcome.target, Fill(Tr("cannot write: the entries at %1 lie in bytes by which the game's own code "
                                             "is found, and written they would change where it says the tables are; "
                                             "nothing was changed (even with --force)"),
                                          {entries}));
        return true;
    }
    output.Error(outcome.target, CannotWrite(outcome.problem, outcome.target));
    return true;
}

void TellChanges(CompanionOutput& output, const WriteRequest& request, const WriteOutcome& outcome,
                 const std::vector<PlannedChange>& changes, bool countLine, const std::string& recorded,
                 const std::vector<std::string>& explained)
{
    PrintChanges(output, outcome.image.catalog.names, changes);
    for (const std::string& line : explained)
        output.out << line << '\n';
    const auto count = static_cast<long long>(changes.size());
    if (outcome.status == WriteOutcome::Status::DryRun) {
        output.out << Fill(TrN("%1 entry would change; nothing written (dry run)",
                               "%1 entries would change; nothing written (dry run)", count),
                           {std::to_string(count)})
                   << '\n';
        return;
    }
    if (!changes.empty() || request.ToCopy())
        output.written.push_back(outcome.target);
    if (countLine)
        // TRANSLATORS: %2 is the image written; %3 what the history made of the write, or nothing.
        output.out << Fill(TrN("%1 entry changed in %2%3", "%1 entries changed in %2%3", count),
                           {std::to_string(count), Printable(outcome.target), recorded})
                   << '\n';
    TellNotRecorded(output, outcome.target, outcome.notRecorded, outcome.notTrimmed);
}

void TellImport(CompanionOutput& output, const ImportRequest& request, const ImportOutcome& outcome,
                const std::string& rightOrder)
{
    using Refusal = ImportOutcome::Refusal;
    if (!TellWriteStart(output, request, outcome, rightOrder))
        return;
    switch (outcome.refusal) {
    case Refusal::TablesUnreadable:
        output.Error(request.romPath, Fill(Tr("cannot read the number tables: %1"), {DescribeFileProblem(outcome.problem)}));
        return;
    case Refusal::CsvRefused:
        if (outcome.csvIsImageOf)
            // TRANSLATORS: %1 is the game's title, %2 the program's name, %3 the image.
            output.Error(request.csvPath, Fill(Tr("this looks like a ROM image of %1, not a CSV file; the CSV goes second "
                                                  "(%2 export %3 -o numbers.csv writes one): %2 import %3 numbers.csv"),
                                               {std::string(outcome.csvIsImageOf->title), kProgram, ShellWord(request.romPath)}));
        else if (outcome.csvProblem.kind == FileProblem::Kind::TooLarge)
            output.Error(request.csvPath, Fill(Tr("cannot read: larger than %1 MiB, far more than a table of 411 "
                                                  "creatures; nothing written"),
                                               {std::to_string(kLargestCsvFile >> 20)}));
        else
            output.Error(request.csvPath,
                         Fill(Tr("cannot read: %1; nothing written"), {DescribeFileProblem(outcome.csvProblem)}));
        return;
    case Refusal::None:
    case Refusal::CsvProblems:
        break;
    }

    const ImportPlan& plan = outcome.plan;
    const std::string csv = Printable(request.csvPath);
    // A CSV of the other language differs in nearly every name: one line says it.
    constexpr int kNamesListed = 10;
    if (output.quiet) {
    } else if (outcome.namesDiffering > kNamesListed) {
        output.Warning(request.csvPath,
                       Fill(TrN("the names differ from the image's in %1 row (a CSV of an image in another language?); "
                                "names are never written, only the numbers (--quiet leaves this out)",
                                "the names differ from the image's in %1 rows (a CSV of an image in another language?); "
                                "names are never written, only the numbers (--quiet leaves this out)",
                                outcome.namesDiffering),
                            {std::to_string(outcome.namesDiffering)}));
    } else {
        for (const CsvMessage& warning : plan.warnings)
            output.Warning(request.csvPath + ":" + std::to_string(warning.line), warning.text);
    }
    for (const CsvMessage& error : plan.errors)
        output.Error(request.csvPath + ":" + std::to_string(error.line), error.text);
    if (plan.unlistedErrors > 0)
        output.err << kProgram << ": "
                   << Fill(TrN("%1 more problem in %2 not listed", "%1 more problems in %2 not listed", plan.unlistedErrors),
                           {std::to_string(plan.unlistedErrors), csv})
                   << '\n';
    if (outcome.refusal == Refusal::CsvProblems) {
        const auto problems = static_cast<long long>(plan.errors.size()) + plan.unlistedErrors;
        output.err << kProgram << ": "
                   << Fill(TrN("%1 problem in %2; nothing written", "%1 problems in %2; nothing written", problems),
                           {std::to_string(problems), csv})
                   << '\n';
        return;
    }
    if (TellWriteFailed(output, outcome))
        return;
    const bool written = outcome.status == WriteOutcome::Status::Written;
    WarnIfUnusual(output, outcome.target, outcome.image.catalog, "list2", outcome.list2After, written);
    WarnIfUnusual(output, outcome.target, outcome.image.catalog, "list3", outcome.list3After, written);
    TellChanges(output, request, outcome, plan.changes, true);
    TellOrderAfter(output, written ? outcome.target : request.romPath, outcome.order, written);
}

void TellSet(CompanionOutput& output, const SetRequest& request, const SetOutcome& outcome, const std::string& rightOrder)
{
    using Refusal = SetOutcome::Refusal;
    switch (outcome.refusal) {
    case Refusal::NothingAsked:
        output.Error(kProgram, Tr("set needs --list2, --list3 or both"));
        return;
    case Refusal::EmptyValue:
        // An empty value is most often an unset shell variable, not a wish for "none".
        // TRANSLATORS: %1 is list2 or list3, the option's name.
        output.Error(kProgram, Fill(Tr("--%1 is empty: give a number from 0 to 900, or - for none"), {TableName(outcome.table)}));
        return;
    default:
        break;
    }
    if (!TellWriteStart(output, request, outcome, rightOrder))
        return;
    const CreatureCatalog& catalog = outcome.image.catalog;
    switch (outcome.refusal) {
    case Refusal::NoSuchCreature:
    case Refusal::SeveralCreatures:
        TellLookup(output, request.creature, catalog, outcome.lookup);
        return;
    case Refusal::CannotReadCreature:
        output.Error(request.romPath, Fill(Tr("cannot read creature %1: %2"),
                                           {ItemNumberText(outcome.creature), DescribeFileProblem(outcome.problem)}));
        return;
    case Refusal::BadValue:
        // TRANSLATORS: %1 is list2 or list3.
        output.Error(outcome.value, Fill(Tr("%1 must be a number from 0 to 900, or - for none"), {TableName(outcome.table)}));
        return;
    case Refusal::NoList3Entry:
        // TRANSLATORS: %1 is a creature, "4F3 NAME"; %2 how many entries the ????? list has.
        output.Error(request.romPath, Fill(Tr("%1 has no ????? entry: this image's ????? list ends after its first %2 "
                                              "creatures, and the game reads none for the others; nothing written"),
                                           {CreaturesText(catalog, {outcome.creature}),
                                            std::to_string(catalog.table.located.used.list3Entries)}));
        return;
    default:
        break;
    }
    if (TellWriteFailed(output, outcome))
        return;
    if (outcome.changes.empty())
        // TRANSLATORS: %1 is a creature's number, %2 its name.
        output.out << Fill(Tr("%1 %2: unchanged"), {ItemNumberText(outcome.creature),
                                                   Printable(catalog.names[static_cast<std::size_t>(outcome.creature)])})
                   << '\n';
    const bool written = outcome.status == WriteOutcome::Status::Written;
    WarnIfUnusual(output, outcome.target, catalog, "list2", outcome.list2Shared, written);
    WarnIfUnusual(output, outcome.target, catalog, "list3", outcome.list3Shared, written);
    // In place, the changes say it all; a copy is named.
    TellChanges(output, request, outcome, outcome.changes, request.ToCopy());
    TellOrderAfter(output, outcome.target, outcome.order, true);
}

namespace {

// What keeps order from writing the table, naming the creatures.
std::string OrderRefusalText(const CreatureCatalog& catalog, const OrderCheck& check)
{
    std::vector<std::string> reasons;
    if (!check.repeated.empty())
        reasons.push_back(Fill(Tr("creatures share a ????? number (%1)"), {CreaturesText(catalog, check.repeated)}));
    if (!check.outside.empty())
        // TRANSLATORS: %2 is the order table's last place, 411 in the games.
        reasons.push_back(Fill(TrN("a ????? number lies past %2 (%1)", "????? numbers lie past %2 (%1)",
                                   static_cast<long long>(check.outside.size())),
                               {CreaturesText(catalog, check.outside), std::to_string(check.places)}));
    if (!check.withoutNational.empty())
        reasons.push_back(Fill(TrN("a creature of the regional list has no national number: none, 0 or past 900 (%1)",
                                   "creatures of the regional list have no national number: none, 0 or past 900 (%1)",
                                   static_cast<long long>(check.withoutNational.size())),
                               {CreaturesText(catalog, check.withoutNational)}));
    if (!check.sharedNational.empty())
        reasons.push_back(Fill(Tr("creatures of the regional list share a national number (%1)"),
                               {CreaturesText(catalog, check.sharedNational)}));
    std::string why;
    for (const std::string& reason : reasons)
        // TRANSLATORS: two reasons why order cannot write the table.
        why = why.empty() ? reason : Fill(Tr("%1; %2"), {why, reason});
    return why;
}

// How many creatures the refusal names: one alone reads "the order table cannot follow it".
std::size_t CreaturesInTheWay(const OrderCheck& check)
{
    return check.repeated.size() + check.outside.size() + check.withoutNational.size() + check.sharedNational.size();
}

std::string FillText(const OrderFill& fill)
{
    const bool heldElsewhere = fill.holds != 0 && fill.holds <= kLargestNumber;
    // TRANSLATORS: %1 is a ????? number, %2 the national number the order table holds at it, %3 the one order gives it.
    return Fill(heldElsewhere ? Tr("????? %1 is no creature's ????? number and the table holds %2 there, a national "
                                   "number it holds at another place too; order gives it %3, which the table would hold "
                                   "nowhere else")
                              : Tr("????? %1 is no creature's ????? number and the table holds %2 there, which is no "
                                   "national number; order gives it %3, which the table would hold nowhere else"),
                {std::to_string(fill.regional), NumberText(fill.holds), NumberText(fill.takes)});
}

}  // namespace

void PrintOrderCheck(CompanionOutput& output, const std::string& romPath, const CreatureCatalog& catalog,
                     const OrderCheck& check)
{
    std::ostream& out = output.out;
    out << Tr("Regional order (the ????? list as the game builds it):") << '\n';
    if (!check.found) {
        out << "  "
            << Tr("the order table could not be found (most of its entries are not national numbers, each once); "
                  "nothing judged")
            << '\n';
        return;
    }
    const std::size_t places = check.disagreements.size() + check.fills.size();
    if (places == 0 && !check.Refused())
        out << "  " << Tr("in step with the two lists") << '\n';
    for (const OrderDisagreement& place : check.disagreements)
        // TRANSLATORS: %1 %2 a creature's number and name, %3 its ????? number, %4 the national number the order
        // table holds there, %5 the creature's national number.
        out << "  "
            << Fill(Tr("%1 %2 has ????? %3: the order table holds %4 there, so the regional list shows national number %4 "
                       "instead of %5"),
                    {ItemNumberText(place.creature), Printable(catalog.names[static_cast<std::size_t>(place.creature)]),
                     std::to_string(place.regional), NumberText(place.holds), NumberText(place.national)})
            << '\n';
    for (const OrderFill& fill : check.fills)
        out << "  " << FillText(fill) << '\n';
    if (check.Refused())
        // TRANSLATORS: %1 is the program's name, %2 why order cannot write the table.
        out << "  " << Fill(Tr("%1 order cannot write the table: %2"), {kProgram, Printable(OrderRefusalText(catalog, check))})
            << '\n';
    else if (places != 0)
        // TRANSLATORS: %2 is the program's name, %3 the image.
        out << "  "
            << Fill(TrN("%1 place disagrees; %2 order %3 brings it in step", "%1 places disagree; %2 order %3 brings them in step",
                        static_cast<long long>(places)),
                    {std::to_string(places), kProgram, ShellWord(romPath)})
            << '\n';
}

void TellOrderAfter(CompanionOutput& output, const std::string& romPath, const OrderStanding& order, bool written)
{
    if (order.places <= 0)
        return;  // nothing disagrees: whether order could write is check's to tell
    const std::string places = std::to_string(order.places);
    const std::string image = ShellWord(romPath);
    std::string said;
    // TRANSLATORS: %1 is how many places, %2 the program's name, %3 the image.
    if (order.refused && written)
        said = Fill(TrN("%1 place of the regional order table now disagrees with the ????? numbers; %2 order cannot write "
                        "the table yet; %2 check %3 tells why",
                        "%1 places of the regional order table now disagree with the ????? numbers; %2 order cannot write "
                        "the table yet; %2 check %3 tells why",
                        order.places),
                    {places, kProgram, image});
    else if (order.refused)
        said = Fill(TrN("%1 place of the regional order table would disagree with the ????? numbers; %2 order cannot "
                        "write the table yet; %2 check %3 tells why",
                        "%1 places of the regional order table would disagree with the ????? numbers; %2 order cannot "
                        "write the table yet; %2 check %3 tells why",
                        order.places),
                    {places, kProgram, image});
    else if (written)
        said = Fill(TrN("%1 place of the regional order table now disagrees with the ????? numbers; %2 order %3 brings it "
                        "in step",
                        "%1 places of the regional order table now disagree with the ????? numbers; %2 order %3 brings "
                        "them in step",
                        order.places),
                    {places, kProgram, image});
    else
        said = Fill(TrN("%1 place of the regional order table would disagree with the ????? numbers; %2 order %3 brings "
                        "it in step",
                        "%1 places of the regional order table would disagree with the ????? numbers; %2 order %3 brings "
                        "them in step",
                        order.places),
                    {places, kProgram, image});
    output.out << said << '\n';
}

void TellOrder(CompanionOutput& output, const WriteRequest& request, const OrderOutcome& outcome, const std::string& rightOrder)
{
    using Refusal = OrderOutcome::Refusal;
    if (!TellWriteStart(output, request, outcome, rightOrder))
        return;
    const CreatureCatalog& catalog = outcome.image.catalog;
    switch (outcome.refusal) {
    case Refusal::TablesUnreadable:
        output.Error(request.romPath, Fill(Tr("cannot read the number tables: %1"), {DescribeFileProblem(outcome.problem)}));
        return;
    case Refusal::NotFound:
        output.Error(request.romPath, Tr("the regional order table could not be found (most of its entries are not "
                                         "national numbers, each once); nothing written"));
        return;
    case Refusal::Refused:
        // TRANSLATORS: %1 is why order cannot write the table, naming the creatures in the way.
        output.Error(request.romPath,
                     Fill(TrN("%1: the order table cannot follow it; nothing written (give each creature of the regional "
                              "list its own ????? number from 1 to %2 and its own national number from 1 to 900)",
                              "%1: the order table cannot follow them; nothing written (give each creature of the "
                              "regional list its own ????? number from 1 to %2 and its own national number from 1 to 900)",
                              static_cast<long long>(CreaturesInTheWay(outcome.check))),
                          {OrderRefusalText(catalog, outcome.check), std::to_string(outcome.check.places)}));
        return;
    case Refusal::None:
        break;
    }
    if (TellWriteFailed(output, outcome))
        return;
    if (outcome.changes.empty() && !request.ToCopy()) {
        output.out << Fill(Tr("%1: the regional order table is in step with the two lists; nothing written"),
                           {Printable(request.romPath)})
                   << '\n';
        return;
    }
    std::vector<std::string> fills;
    for (const OrderFill& fill : outcome.check.fills)
        fills.push_back(FillText(fill));
    TellChanges(output, request, outcome, outcome.changes, true, {}, fills);
}
