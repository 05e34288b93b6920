#include "CompanionMessages.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <system_error>

#include "text/CreatureName.h"
#include "Counted.h"
#include "files/FileSystem.h"
#include "writes/WriteHistory.h"
#include "Printable.h"
#include "TableMessages.h"
#include "rom/SupportedGames.h"

void CompanionOutput::Error(const std::string& where, const std::string& message)
{
    err << Printable(where) << ": error: " << Printable(message) << '\n';
}

void CompanionOutput::Warning(const std::string& where, const std::string& message)
{
    err << Printable(where) << ": warning: " << Printable(message) << '\n';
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
            output.err << kProgram << ": an interrupted write to " << Printable(image.Path()) << " was undone\n";
            continue;
        case JournalFinding::Kind::RemovedTorn:
            message = "an incomplete journal of " + image.Path() + " was removed; its write had not begun, the image is as it was";
            break;
        case JournalFinding::Kind::Unmatched:
            message = "this journal is not the record of a write to " + image.Path()
                    + " as it is now (another file's, or the image changed since); it was not applied";
            if (!finding.keptAs.empty())
                message += " and was kept as " + finding.keptAs + ", which may be deleted once no other image needs it";
            else
                message += edit ? "; it could not be set aside (" + reason + "): move it away by hand" : "; the next edit sets it aside";
            break;
        case JournalFinding::Kind::Untrusted:
            message = "this file, owned by " + finding.owner + ", is where the journal of " + image.Path()
                    + " goes, but it is no journal this program made for you; it was left alone and not applied (remove "
                      "it, or ask "
                    + finding.owner + " or the folder's owner to; or write into a copy with -o COPY)";
            break;
        case JournalFinding::Kind::Unreadable:
            message = "this journal of " + image.Path() + " cannot be read (" + reason + ")";
            break;
        case JournalFinding::Kind::Pending:
            where = image.Path();
            message = "an interrupted write left its journal " + finding.journal
                    + ", which only a user who may write this file can undo (" + reason + ")";
            break;
        case JournalFinding::Kind::RollBackFailed:
            where = image.Path();
            message = "an interrupted write could not be undone (" + reason + "); its journal " + finding.journal
                    + " stays for the next try";
            break;
        case JournalFinding::Kind::NotRemoved:
            message = finding.validJournal ? "an interrupted write to " + image.Path()
                                                 + " was undone, but this journal of it cannot be removed (" + reason
                                                 + "); delete it by hand before editing the image"
                                           : "cannot remove this leftover journal of " + image.Path() + " (" + reason
                                                 + "); it never touched the image and is safe to delete";
            break;
        case JournalFinding::Kind::OtherNames:
            where = image.Path();
            message = "this image also has names in other folders (hard links, or a mount); should this write be "
                      "interrupted, open the image next through a name in this folder, where its journal lies, to have "
                      "it undone";
            break;
        case JournalFinding::Kind::Unlocked:
            where = image.Path();
            message = "read without a lock: " + reason + "; another writer could change it meanwhile, and it cannot be edited";
            break;
        }
        if (!finding.BlocksEdits())
            output.Warning(where, message);
        else if (edit)
            output.Error(where, message + "; nothing written");
        else
            output.Warning(where, message + "; the numbers shown may be part way through that write");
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
    return std::to_string(value) + ": " + CreaturesText(catalog, creatures);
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
        found += "creatures sharing a number (";
        for (std::size_t i = 0; i < check.duplicates.size() && i < kShown; ++i)
            found += (i ? "; " : "") + SharedText(catalog, check.duplicates[i].first, check.duplicates[i].second);
        if (check.duplicates.size() > kShown)
            found += "; and " + Counted(check.duplicates.size() - kShown, "more number", "more numbers");
        found += ")";
    }
    if (!check.outside.empty()) {
        found += std::string(found.empty() ? "" : ", and ") + "numbers outside 0 to 900 (";
        for (std::size_t i = 0; i < check.outside.size() && i < kShown; ++i)
            found += (i ? ", " : "") + OutsideText(catalog, check.outside[i].first, check.outside[i].second);
        if (check.outside.size() > kShown)
            found += ", and " + std::to_string(check.outside.size() - kShown) + " more";
        found += ")";
    }
    output.Warning(where, std::string(table) + (written ? " now has " : " would have ") + found
                              + ", as check reports; " + (written ? "written all the same" : "nothing refused"));
}

// A write into an image whose names or lists do not look like the game's: refused without
// --force, told with it; where its tables' places are in doubt, refused all the same.
bool TellWriteDoubt(CompanionOutput& output, const std::string& romPath, const CreatureCatalog& catalog, bool refused,
                    bool forced)
{
    if (refused) {
        output.Error(romPath, DoubtOf(catalog) == CatalogDoubt::Places
                                  ? DoubtReason(catalog)
                                  : DoubtReason(catalog) + "; nothing written (use --force to write anyway)");
        return false;
    }
    if (forced)
        output.Warning(romPath, DoubtReason(catalog) + "; writing because of --force");
    return true;
}

} // namespace

std::string NumberText(std::uint16_t value)
{
    return value == kNoNumber ? "-" : std::to_string(value);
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
    const std::string found = "only " + std::to_string(catalog.check.entriesLikeNames) + " of "
                            + std::to_string(kCreatureCount) + " name entries look like names of "
                            + Title(*catalog.table.game);
    if (LooksLikeLaterRevision(catalog))
        return found + ", and its version byte (at 0xBC) is " + std::to_string(catalog.table.version)
             + ": this is a later revision of the game, whose tables lie elsewhere; this program edits the first "
               "release (version 0)";
    return found + "; the image may be another revision or heavily modified, and its tables may be elsewhere";
}

std::string VersionText(const RomNameTable& table)
{
    if (table.version < 0)
        return "(the file ends before it)";
    const std::string number = std::to_string(table.version);
    if (table.version == 0)
        return number + " (a first release)";
    if (table.game && table.game->version == table.version)
        return number + " (revision " + number + ")";
    return number + " (a later revision)";
}

std::string TableRefusal(const RomNameTable& table)
{
    switch (table.status) {
    case RomNameTable::Status::CannotRead:
        return "cannot read: " + DescribeFileProblem(table.problem);
    case RomNameTable::Status::Unsupported:
        return "unsupported ROM: game code \"" + PrintableCode(table.gameCode) + "\" is none of the ten supported games";
    case RomNameTable::Status::TooShort:
        return "too short for " + Title(*table.game) + ": " + std::to_string(table.fileSize)
             + " bytes, its tables end at byte " + std::to_string(TablesEnd(table.located.used));
    case RomNameTable::Status::Loaded:
        break;
    }
    return {};
}

std::string CannotWrite(const FileProblem& problem, const std::string& target)
{
    if (problem.kind == FileProblem::Kind::NoJournalPlace)
        return "cannot write in place: its folder " + FolderOf(target)
             + " cannot take the journal that makes the write all or nothing ("
             + std::generic_category().message(problem.errorNumber)
             + "); nothing was changed (write into a copy instead: -o COPY)";
    return "cannot write: " + DescribeFileProblem(problem)
         + (IsPermissionProblem(problem) ? " (the file or its folder is write-protected)" : "") + "; nothing was changed";
}

bool TellOpened(CompanionOutput& output, const std::string& romPath, const CommandImage& image, bool edit,
                const std::string& rightOrder)
{
    if (image.verdict == CommandImage::Verdict::TextNotImage) {
        output.Error(romPath, "this looks like a text or CSV file, not a ROM image; " + rightOrder);
        return false;
    }
    TellFindings(output, *image.image, edit);
    switch (image.refusal) {
    case OpenRefusal::None:
        break;
    case OpenRefusal::Busy:
        output.Error(romPath, std::string("another program is writing to this file; ")
                                  + (edit ? "nothing written (try again when it has finished)" : "try again when it has finished"));
        return false;
    case OpenRefusal::PendingJournal:
        return false;  // the findings said why
    case OpenRefusal::NoLocks:
        output.Error(romPath, "cannot write: " + DescribeFileProblem(image.problem) + ", which keep two writers apart; nothing written");
        return false;
    case OpenRefusal::WriteProtected:
        output.Error(romPath, "cannot write: " + DescribeFileProblem(image.problem)
                                  + " (the file or its disk is write-protected); nothing written (write into a copy "
                                    "instead: -o COPY)");
        return false;
    case OpenRefusal::Unreadable:
        output.Error(romPath, "cannot read: " + DescribeFileProblem(image.problem));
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
        output.out << PlaceText(names, change.table, change.creatureIndex) << ": " << TableName(change.table) << " "
                   << NumberText(change.from) << " -> " << NumberText(change.to) << '\n';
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
        return "the system tells no folder for it (set XDG_STATE_HOME or HOME)";
    if (problem.kind == FileProblem::Kind::NotPrivate)
        return "the history in " + Printable(folder) + " belongs to another user, or others may open it, so it is never used";
    if (problem.kind == FileProblem::Kind::NotRegularFile)
        return "the history in " + Printable(folder) + " holds a link or a file that is no regular file where this image's "
                                                       "history goes, so it is never used";
    // Its lock: held by another write of this user's, or by a reader making sure of a record
    // being appended, for longer than a write waits.
    if (problem.kind == FileProblem::Kind::Busy)
        return Printable(folder) + ": another program of yours held the history's lock (writing to it, or reading "
                                   "it) for longer than a write waits";
    if (problem.kind == FileProblem::Kind::TooLarge)
        return Printable(folder) + ": the record would be larger than a record of the history may be";
    return Printable(folder) + ": " + DescribeFileProblem(problem);
}

void TellNotRecorded(CompanionOutput& output, const std::string& target, const FileProblem& notRecorded,
                     const FileProblem& notTrimmed)
{
    if (notRecorded)
        output.Warning(target, "written, but the write is not in the history, so undo cannot take it back: "
                                   + HistoryProblemText(notRecorded, HistoryFolder()));
    if (notTrimmed)
        output.Warning(target, "written and recorded, but the history's oldest writes could not be dropped, so it keeps "
                               "more than its bound until a later write drops them: "
                                   + HistoryProblemText(notTrimmed, HistoryFolder()));
}

void PrintTableCheck(CompanionOutput& output, const CreatureCatalog& catalog, const char* heading,
                     const NumberTableCheck& check)
{
    std::ostream& out = output.out;
    out << heading << '\n';
    for (const auto& [value, creatures] : check.duplicates)
        out << "  duplicate " << SharedText(catalog, value, creatures) << '\n';
    if (check.duplicates.empty())
        out << "  no duplicate numbers\n";
    out << "  outside 0 to 900:";
    if (check.outside.empty())
        out << " none";
    for (std::size_t i = 0; i < check.outside.size(); ++i)
        out << (i ? ", " : " ") << OutsideText(catalog, check.outside[i].first, check.outside[i].second);
    out << "\n  without a number:";
    if (check.without.empty())
        out << " none";
    for (const int creature : check.without)
        out << ' ' << ItemNumberText(creature);
    out << '\n';
}

void TellLookup(CompanionOutput& output, const std::string& key, const CreatureCatalog& catalog, const CreatureLookup& found)
{
    if (!found.named.empty()) {
        output.Error(key, std::to_string(found.named.size()) + " creatures have this name ("
                              + CreaturesText(catalog, found.named) + "); give the number of the one you mean");
        return;
    }
    std::string message = "no creature has this number or name (numbers are hexadecimal, 001 to 19B)";
    // Its number is offered to type: a name is taken only as it is written, and its signs want quotes in a shell.
    constexpr std::size_t kNamed = 5;
    const std::vector<int>& near = found.near;
    if (near.size() == 1) {
        message += "; did you mean " + CreaturesText(catalog, near) + "? (give its number, " + ItemNumberText(near.front()) + ")";
    } else if (!near.empty()) {
        const std::size_t shown = std::min(near.size(), kNamed);
        const bool more = near.size() > kNamed;
        std::string which;
        for (std::size_t i = 0; i < shown; ++i)
            which += std::string(i == 0 ? "" : i + 1 == shown && !more ? " or " : ", ")
                   + PlaceText(catalog.names, NumberTable::List2, near[i]);
        if (more)
            which += " or " + Counted(near.size() - kNamed, "other", "others");
        message += "; did you mean " + which + "? (give the number of the one you mean)";
    }
    output.Error(key, message);
}

bool TellWriteStart(CompanionOutput& output, const WriteRequest& request, const WriteOutcome& outcome,
                    const std::string& rightOrder)
{
    if (outcome.status == WriteOutcome::Status::OutputIsInput) {
        // A write command's one input besides the image is a CSV.
        const std::string input = outcome.input == request.romPath ? "image" : "CSV";
        output.Error(request.outputPath, "is the " + input + " itself; the copy must go to another file (nothing written)");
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
    if (outcome.status == WriteOutcome::Status::DryRun) {
        output.out << Counted(changes.size(), "entry", "entries") << " would change; nothing written (dry run)\n";
        return;
    }
    if (!changes.empty() || request.ToCopy())
        output.written.push_back(outcome.target);
    if (countLine)
        output.out << Counted(changes.size(), "entry", "entries") << " changed in " << Printable(outcome.target) << recorded << '\n';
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
        output.Error(request.romPath, "cannot read the number tables: " + DescribeFileProblem(outcome.problem));
        return;
    case Refusal::CsvRefused:
        if (outcome.csvIsImageOf)
            output.Error(request.csvPath, "this looks like a ROM image of " + std::string(outcome.csvIsImageOf->title)
                                              + ", not a CSV file; the CSV goes second (" + kProgram + " export "
                                              + Printable(request.romPath) + " -o numbers.csv writes one): " + kProgram
                                              + " import " + Printable(request.romPath) + " numbers.csv");
        else
            output.Error(request.csvPath, "cannot read: "
                                              + (outcome.csvProblem.kind == FileProblem::Kind::TooLarge
                                                     ? "larger than " + std::to_string(kLargestCsvFile >> 20)
                                                           + " MiB, far more than a table of 411 creatures"
                                                     : DescribeFileProblem(outcome.csvProblem))
                                              + "; nothing written");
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
        output.Warning(request.csvPath, "the names differ from the image's in " + std::to_string(outcome.namesDiffering)
                                            + " rows (a CSV of an image in another language?); names are never written, "
                                              "only the numbers (--quiet leaves this out)");
    } else {
        for (const CsvMessage& warning : plan.warnings)
            output.Warning(request.csvPath + ":" + std::to_string(warning.line), warning.text);
    }
    for (const CsvMessage& error : plan.errors)
        output.Error(request.csvPath + ":" + std::to_string(error.line), error.text);
    if (plan.unlistedErrors > 0)
        output.err << kProgram << ": " << Counted(static_cast<std::size_t>(plan.unlistedErrors), "more problem", "more problems")
                   << " in " << csv << " not listed\n";
    if (outcome.refusal == Refusal::CsvProblems) {
        output.err << kProgram << ": "
                   << Counted(plan.errors.size() + static_cast<std::size_t>(plan.unlistedErrors), "problem", "problems")
                   << " in " << csv << "; nothing written\n";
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
        output.Error(kProgram, "set needs --list2, --list3 or both");
        return;
    case Refusal::EmptyValue:
        // An empty value is most often an unset shell variable, not a wish for "none".
        output.Error(kProgram, "--" + TableName(outcome.table) + " is empty: give a number from 0 to 900, or - for none");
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
        output.Error(request.romPath, "cannot read creature " + ItemNumberText(outcome.creature) + ": "
                                          + DescribeFileProblem(outcome.problem));
        return;
    case Refusal::BadValue:
        output.Error(outcome.value, TableName(outcome.table) + " must be a number from 0 to 900, or - for none");
        return;
    default:
        break;
    }
    if (TellWriteFailed(output, outcome))
        return;
    if (outcome.changes.empty())
        output.out << ItemNumberText(outcome.creature) << " "
                   << Printable(catalog.names[static_cast<std::size_t>(outcome.creature)]) << ": unchanged\n";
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
        reasons.push_back("creatures share a ????? number (" + CreaturesText(catalog, check.repeated) + ")");
    if (!check.outside.empty())
        reasons.push_back((check.outside.size() == 1 ? "a ????? number lies past 411 (" : "????? numbers lie past 411 (")
                          + CreaturesText(catalog, check.outside) + ")");
    if (!check.withoutNational.empty())
        reasons.push_back((check.withoutNational.size() == 1 ? "a creature of the regional list has no national number: "
                                                             : "creatures of the regional list have no national number: ")
                          + std::string("none, 0 or past 900 (") + CreaturesText(catalog, check.withoutNational) + ")");
    if (!check.sharedNational.empty())
        reasons.push_back("creatures of the regional list share a national number ("
                          + CreaturesText(catalog, check.sharedNational) + ")");
    std::string why;
    for (const std::string& reason : reasons)
        why += (why.empty() ? "" : "; ") + reason;
    return why;
}

// The refusal names one creature alone: "the order table cannot follow it".
bool OneCreatureInTheWay(const OrderCheck& check)
{
    return check.repeated.size() + check.outside.size() + check.withoutNational.size() + check.sharedNational.size() == 1;
}

std::string FillText(const OrderFill& fill)
{
    return "????? " + std::to_string(fill.regional) + " is no creature's ????? number and the table holds "
         + NumberText(fill.holds) + " there, "
         + (fill.holds != 0 && fill.holds <= kLargestNumber ? "a national number it holds at another place too"
                                                             : "which is no national number")
         + "; order gives it " + NumberText(fill.takes) + ", which the table would hold nowhere else";
}

}  // namespace

void PrintOrderCheck(CompanionOutput& output, const std::string& romPath, const CreatureCatalog& catalog,
                     const OrderCheck& check)
{
    std::ostream& out = output.out;
    out << "Regional order (the ????? list as the game builds it):\n";
    if (!check.found) {
        out << "  the order table could not be found (most of its entries are not national numbers, each once); "
               "nothing judged\n";
        return;
    }
    const std::size_t places = check.disagreements.size() + check.fills.size();
    if (places == 0 && !check.Refused())
        out << "  in step with the two lists\n";
    for (const OrderDisagreement& place : check.disagreements)
        out << "  " << ItemNumberText(place.creature) << ' '
            << Printable(catalog.names[static_cast<std::size_t>(place.creature)]) << " has ????? " << place.regional
            << ": the order table holds " << NumberText(place.holds) << " there, so the regional list shows national number "
            << NumberText(place.holds) << " instead of " << NumberText(place.national) << '\n';
    for (const OrderFill& fill : check.fills)
        out << "  " << FillText(fill) << '\n';
    if (check.Refused())
        out << "  " << kProgram << " order cannot write the table: " << Printable(OrderRefusalText(catalog, check)) << '\n';
    else if (places != 0)
        out << "  " << places << (places == 1 ? " place disagrees; " : " places disagree; ") << kProgram << " order "
            << Printable(romPath) << " brings " << (places == 1 ? "it" : "them") << " in step\n";
}

void TellOrderAfter(CompanionOutput& output, const std::string& romPath, const OrderStanding& order, bool written)
{
    if (order.places <= 0 && !order.refused)
        return;
    const bool one = order.places == 1;
    if (order.places > 0)
        output.out << order.places << (one ? " place" : " places") << " of the regional order table "
                   << (written ? (one ? "now disagrees" : "now disagree") : "would disagree") << " with the ????? numbers; ";
    if (order.refused)
        output.out << kProgram << " order cannot write the table yet; " << kProgram << " check " << Printable(romPath)
                   << " tells why\n";
    else
        output.out << kProgram << " order " << Printable(romPath) << " brings " << (one ? "it" : "them") << " in step\n";
}

void TellOrder(CompanionOutput& output, const WriteRequest& request, const OrderOutcome& outcome, const std::string& rightOrder)
{
    using Refusal = OrderOutcome::Refusal;
    if (!TellWriteStart(output, request, outcome, rightOrder))
        return;
    const CreatureCatalog& catalog = outcome.image.catalog;
    switch (outcome.refusal) {
    case Refusal::TablesUnreadable:
        output.Error(request.romPath, "cannot read the number tables: " + DescribeFileProblem(outcome.problem));
        return;
    case Refusal::NotFound:
        output.Error(request.romPath, "the regional order table could not be found (most of its entries are not "
                                      "national numbers, each once); nothing written");
        return;
    case Refusal::Refused:
        output.Error(request.romPath, OrderRefusalText(catalog, outcome.check) + ": the order table cannot follow "
                                          + (OneCreatureInTheWay(outcome.check) ? "it" : "them") + "; nothing written "
                                            "(give each creature of the regional list its own ????? number from 1 to 411 "
                                            "and its own national number from 1 to 900)");
        return;
    case Refusal::None:
        break;
    }
    if (TellWriteFailed(output, outcome))
        return;
    std::vector<std::string> fills;
    for (const OrderFill& fill : outcome.check.fills)
        fills.push_back(FillText(fill));
    TellChanges(output, request, outcome, outcome.changes, true, {}, fills);
}
