#include "Companion.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <iomanip>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "CreatureCatalog.h"
#include "CreatureCsv.h"
#include "CreatureName.h"
#include "CreatureRows.h"
#include "CsvText.h"
#include "FileSystem.h"
#include "FileWithLimit.h"
#include "ImageEdit.h"
#include "ImageFile.h"
#include "NumberEntries.h"
#include "Printable.h"
#include "SupportedGames.h"

namespace {

constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;  // the command line is wrong; nothing was read or written
// Every file was written, but what was done could not be told on standard output.
constexpr int kWrittenReportLost = 3;
constexpr const char* kProgram = "zindle-zodad";

std::string Title(const SupportedGame& game)
{
    return std::string(game.title);
}

std::string NumberText(std::uint16_t value)
{
    return value == kNoNumber ? "-" : std::to_string(value);
}

std::string TableName(NumberTable table)
{
    return table == NumberTable::List2 ? "list2" : "list3";
}

// The game code as text, with bytes that are not printable ASCII as \xNN.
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

// The first bytes of a file, to tell what it seems to be when it is not what was asked for.
std::string HeadOf(const RawFile& file)
{
    std::string head(4096, '\0');
    std::size_t got = 0;
    if (file.ReadAt(0, head.data(), head.size(), &got))
        got = 0;
    head.resize(got);
    return head;
}

// Edit distance, for the command that was most likely meant.
std::size_t Distance(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

const std::vector<std::string> kCommands = {"info", "list", "export", "import", "get", "set", "check"};

// The command nearest to word, or the empty text when none is near.
std::string NearestCommand(const std::string& word)
{
    std::string nearest;
    std::size_t best = 3;  // more than two edits away is no slip of the finger
    for (const std::string& command : kCommands)
        if (const std::size_t distance = Distance(word, command); distance < best) {
            best = distance;
            nearest = command;
        }
    return nearest;
}

// A write that failed, with what to look at when the system refused it.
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

// Why an image cannot be edited, or the empty text for a loaded one.
std::string RefusalOf(const RomNameTable& table)
{
    switch (table.status) {
    case RomNameTable::Status::CannotRead:
        return "cannot read: " + DescribeFileProblem(table.problem);
    case RomNameTable::Status::Unsupported:
        return "unsupported ROM: game code \"" + PrintableCode(table.gameCode) + "\" is none of the ten supported games";
    case RomNameTable::Status::TooShort:
        return "too short for " + Title(*table.game) + ": " + std::to_string(table.fileSize)
             + " bytes, its tables end at byte " + std::to_string(TablesEnd(*table.game));
    case RomNameTable::Status::Loaded:
        break;
    }
    return {};
}

struct Context {
    std::ostream& out;
    std::ostream& err;
    // The files written so far: a report lost after them must not read as a failed write.
    mutable std::vector<std::string> written;

    // Every message names where it comes from; text from files and arguments is escaped.
    void Error(const std::string& where, const std::string& message) const
    {
        err << Printable(where) << ": error: " << Printable(message) << '\n';
    }
    void Warning(const std::string& where, const std::string& message) const
    {
        err << Printable(where) << ": warning: " << Printable(message) << '\n';
    }

    // What opening the image found of an interrupted write, told once. For an edit, what keeps
    // the image from being written is an error; for a read, a warning about what it shows.
    void TellFindings(const ImageFile& image, bool edit) const
    {
        const std::string file = Printable(image.Path());
        for (const JournalFinding& finding : image.Findings()) {
            const std::string reason = DescribeFileProblem(finding.problem);
            const std::string consequence =
                edit ? "; nothing written" : "; the numbers shown may be part way through that write";
            auto blocking = [&](const std::string& where, const std::string& message) {
                if (edit)
                    Error(where, message + consequence);
                else
                    Warning(where, message + consequence);
            };
            switch (finding.kind) {
            case JournalFinding::Kind::RolledBack:
                err << kProgram << ": an interrupted write to " << file << " was undone\n";
                break;
            case JournalFinding::Kind::RemovedTorn:
                Warning(finding.journal, "an incomplete journal of " + image.Path()
                                             + " was removed; its write had not begun, the image is as it was");
                break;
            case JournalFinding::Kind::Unmatched:
                if (!finding.keptAs.empty())
                    Warning(finding.journal, "this journal is not the record of a write to " + image.Path()
                                                 + " as it is now (another file's, or the image changed since); it was "
                                                   "not applied and was kept as "
                                                 + finding.keptAs + ", which may be deleted once no other image needs it");
                else
                    blocking(finding.journal, "this journal is not the record of a write to " + image.Path()
                                                  + " as it is now (another file's, or the image changed since); it was not "
                                                    "applied"
                                                  + (edit ? "; it could not be set aside (" + reason + "): move it away by hand"
                                                          : "; the next edit sets it aside"));
                break;
            case JournalFinding::Kind::Untrusted:
                blocking(finding.journal, "this file, owned by " + finding.owner + ", is where the journal of "
                                              + image.Path() + " goes, but it is no journal this program made for "
                                                               "you; it was left alone and not applied (remove it, or "
                                                               "ask "
                                              + finding.owner + " or the folder's owner to; or write into a copy with -o COPY)");
                break;
            case JournalFinding::Kind::Unreadable:
                blocking(finding.journal, "this journal of " + image.Path() + " cannot be read (" + reason + ")");
                break;
            case JournalFinding::Kind::Pending:
                blocking(image.Path(), "an interrupted write left its journal " + finding.journal
                                           + ", which only a user who may write this file can undo (" + reason + ")");
                break;
            case JournalFinding::Kind::RollBackFailed:
                blocking(image.Path(), "an interrupted write could not be undone (" + reason + "); its journal "
                                           + finding.journal + " stays for the next try");
                break;
            case JournalFinding::Kind::NotRemoved:
                if (finding.validJournal)
                    blocking(finding.journal, "an interrupted write to " + image.Path()
                                                  + " was undone, but this journal of it cannot be removed (" + reason
                                                  + "); delete it by hand before editing the image");
                else
                    Warning(finding.journal, "cannot remove this leftover journal of " + image.Path() + " (" + reason
                                                 + "); it never touched the image and is safe to delete");
                break;
            case JournalFinding::Kind::OtherNames:
                Warning(image.Path(), "this image also has names in other folders (hard links, or a mount); should "
                                      "this write be interrupted, open the image next through a name in this folder, "
                                      "where its journal lies, to have it undone");
                break;
            case JournalFinding::Kind::Unlocked:
                Warning(image.Path(), "read without a lock: " + reason
                                          + "; another writer could change it meanwhile, and it cannot be edited");
                break;
            }
        }
    }

    // How a command that takes an image is typed.
    static std::string ImageFirst(const std::string& command)
    {
        return std::string("give the .gba image: ") + kProgram + " " + command + " ROM";
    }

    // The image opened and locked for the command, or the reason it cannot be on the error stream.
    // A file that is text, not an image, is most often a CSV given in the image's place: it is
    // refused before anything else, and rightOrder shows the command as it should have been typed.
    std::unique_ptr<ImageFile> Open(const std::string& romPath, ImageFile::Use use, const std::string& rightOrder) const
    {
        // The file stays open (read-only) when it is refused for writing, so the check still sees it.
        auto image = std::make_unique<ImageFile>(romPath, use);
        if (const std::string head = image->File().IsOpen() ? HeadOf(image->File()) : std::string();
            !GameOfHead(head) && LooksLikeText(head)) {
            Error(romPath, "this looks like a text or CSV file, not a ROM image; " + rightOrder);
            return nullptr;
        }
        const bool edit = use == ImageFile::Use::Edit;
        TellFindings(*image, edit);
        const FileProblem& problem = image->Problem();
        if (!problem)
            return image;
        if (problem.kind == FileProblem::Kind::Busy)
            Error(romPath, std::string("another program is writing to this file; ")
                               + (edit ? "nothing written (try again when it has finished)" : "try again when it has finished"));
        else if (edit && problem.kind == FileProblem::Kind::NoLocks)
            Error(romPath, "cannot write: " + DescribeFileProblem(problem) + ", which keep two writers apart; nothing written");
        else if (edit && IsPermissionProblem(problem))
            Error(romPath, "cannot write: " + DescribeFileProblem(problem)
                               + " (the file or its disk is write-protected); nothing written");
        else if (problem.kind != FileProblem::Kind::PendingJournal)
            Error(romPath, "cannot read: " + DescribeFileProblem(problem));
        return nullptr;
    }

    // The image's catalog, or the reason it cannot be edited on the error stream.
    std::optional<CreatureCatalog> Load(const ImageFile& image) const
    {
        CreatureCatalog catalog = LoadCreatureCatalog(image.File());
        if (const std::string refusal = RefusalOf(catalog.table); !refusal.empty()) {
            Error(image.Path(), refusal);
            return std::nullopt;
        }
        return catalog;
    }

    // For commands that write: false (after saying why) unless the names look right or force is given.
    bool MayWrite(const std::string& romPath, const CreatureCatalog& catalog, bool force) const
    {
        if (catalog.check.Plausible())
            return true;
        if (!force) {
            Error(romPath, ImplausibleReason(catalog) + "; nothing written (use --force to write anyway)");
            return false;
        }
        Warning(romPath, ImplausibleReason(catalog) + "; writing because of --force");
        return true;
    }

    void WarnIfImplausible(const std::string& romPath, const CreatureCatalog& catalog) const
    {
        if (!catalog.check.Plausible())
            Warning(romPath, ImplausibleReason(catalog));
    }

    // Every creature with its numbers, or an error on the stream.
    std::optional<std::vector<CreatureRow>> Rows(const ImageFile& image, const CreatureCatalog& catalog) const
    {
        CreatureRows read = ReadCreatureRows(image.File(), catalog);
        if (read.problem) {
            Error(image.Path(), "cannot read the number tables: " + DescribeFileProblem(read.problem));
            return std::nullopt;
        }
        return std::move(read.rows);
    }

    // One creature with its numbers, or an error on the stream.
    std::optional<CreatureRow> Numbers(const ImageFile& image, const CreatureCatalog& catalog, int index) const
    {
        const CreatureNumbers numbers = ReadCreatureNumbers(image.File(), *catalog.table.game, index);
        for (const FileProblem* problem : {&numbers.list2.problem, &numbers.list3.problem})
            if (*problem) {
                Error(image.Path(), "cannot read creature " + ItemNumberText(index) + ": " + DescribeFileProblem(*problem));
                return std::nullopt;
            }
        return CreatureRow{index, catalog.names[static_cast<std::size_t>(index)], numbers.list2.value,
                           numbers.list3.value};
    }

    // Every creature of a readable image, for the commands that only read.
    std::optional<std::vector<CreatureRow>> ReadRows(const std::string& command, const std::string& romPath) const
    {
        const auto image = Open(romPath, ImageFile::Use::Read, ImageFirst(command));
        const auto catalog = image ? Load(*image) : std::nullopt;
        if (!catalog)
            return std::nullopt;
        WarnIfImplausible(romPath, *catalog);
        return Rows(*image, *catalog);
    }

    void PrintRow(const CreatureRow& row) const
    {
        out << ItemNumberText(row.creatureIndex) << "  " << PaddedName(row.name, 12) << std::setw(5)
            << NumberText(row.list2) << "  " << std::setw(5) << NumberText(row.list3) << '\n';
    }
};

void PrintChanges(const Context& context, const std::vector<std::string>& names,
                  const std::vector<PlannedChange>& changes)
{
    for (const PlannedChange& change : changes)
        context.out << ItemNumberText(change.creatureIndex) << " "
                    << Printable(names[static_cast<std::size_t>(change.creatureIndex)]) << ": "
                    << TableName(change.table) << " " << NumberText(change.from) << " -> " << NumberText(change.to)
                    << '\n';
}

int Info(const Context& context, const std::string& romPath)
{
    const auto image = context.Open(romPath, ImageFile::Use::Read, Context::ImageFirst("info"));
    if (!image)
        return kFailed;
    const CreatureCatalog catalog = LoadCreatureCatalog(image->File());
    const RomNameTable& table = catalog.table;
    if (table.status == RomNameTable::Status::CannotRead) {
        context.Error(romPath, RefusalOf(table));
        return kFailed;
    }
    std::ostream& out = context.out;
    out << "file:      " << Printable(romPath) << '\n'
        << "size:      " << table.fileSize << " bytes\n"
        << "game code: " << PrintableCode(table.gameCode) << '\n'
        << "version:   "
        << (table.version < 0 ? std::string("(the file ends before it)")
                              : std::to_string(table.version) + (table.version == 0 ? " (a first release)" : " (a later revision)"))
        << '\n';
    if (!table.game) {
        out << "title:     (unsupported)\n";
        context.Error(romPath, RefusalOf(table));
        return kFailed;
    }
    out << "title:     " << Title(*table.game) << '\n'
        << "tables:    end at byte " << TablesEnd(*table.game)
        << (table.status == RomNameTable::Status::TooShort ? ", past the end of the file: the image is cut\n"
                                                            : ", inside the file\n");
    if (table.status != RomNameTable::Status::Loaded) {
        context.Error(romPath, RefusalOf(table));
        return kFailed;
    }
    out << "names:     " << catalog.check.entriesLikeNames << " of " << kCreatureCount << " entries look like names ("
        << (catalog.check.Plausible() ? "as expected" : "not as expected: another revision or a modified image?")
        << ")\n";
    if (!catalog.check.Plausible()) {
        context.Error(romPath, ImplausibleReason(catalog));
        return kFailed;
    }
    return kSucceeded;
}

int List(const Context& context, const std::string& romPath)
{
    const auto rows = context.ReadRows("list", romPath);
    if (!rows)
        return kFailed;
    context.out << "No.  Name          list2  list3\n";
    for (const CreatureRow& row : *rows)
        context.PrintRow(row);
    return kSucceeded;
}

int Export(const Context& context, const std::string& romPath, const std::string& outputPath)
{
    if (!outputPath.empty() && NameTheSameFile(romPath, outputPath)) {
        context.Error(outputPath, "is the image itself; the CSV must go to another file (nothing written)");
        return kFailed;
    }
    const auto rows = context.ReadRows("export", romPath);
    if (!rows)
        return kFailed;
    const std::string csv = ExportCreatureCsv(*rows);
    if (outputPath.empty()) {
        context.out << csv;
        return kSucceeded;
    }
    if (const FileProblem problem = WriteWholeFileReplacing(outputPath, csv)) {
        context.Error(outputPath, CannotWrite(problem, outputPath));
        return kFailed;
    }
    context.written.push_back(outputPath);
    return kSucceeded;
}

// The CSV's text, or the reason it cannot be read on the error stream. rightOrder shows the
// command as it should have been typed, should the CSV be an image.
std::optional<std::string> ReadCsv(const Context& context, const std::string& csvPath, const std::string& rightOrder)
{
    std::string text;
    const FileProblem problem = ReadFileWithLimit(csvPath, kLargestCsvFile, text);
    // An image is most often larger than any CSV: only then is its start read on its own.
    if (problem.kind == FileProblem::Kind::TooLarge) {
        const RawFile csv(csvPath, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
        text = csv.IsOpen() ? HeadOf(csv) : std::string();
    }
    if (const SupportedGame* game = problem && problem.kind != FileProblem::Kind::TooLarge ? nullptr : GameOfHead(text)) {
        context.Error(csvPath, "this looks like a ROM image of " + Title(*game) + ", not a CSV file; " + rightOrder);
        return std::nullopt;
    }
    if (problem) {
        const std::string reason = problem.kind == FileProblem::Kind::TooLarge
                                     ? "larger than " + std::to_string(kLargestCsvFile >> 20)
                                           + " MiB, far more than a table of 411 creatures"
                                     : DescribeFileProblem(problem);
        context.Error(csvPath, "cannot read: " + reason + "; nothing written");
        return std::nullopt;
    }
    return text;
}

struct ImportOptions {
    std::string romPath;
    std::string csvPath;
    std::string outputPath;
    bool dryRun = false;
    bool force = false;
};

// Writes the changes, in place or into a copy at outputPath, and tells them, or tells why nothing changed.
int Apply(const Context& context, ImageFile& image, const std::string& outputPath, const CreatureCatalog& catalog,
          const std::vector<PlannedChange>& changes)
{
    const std::string& target = outputPath.empty() ? image.Path() : outputPath;
    const SupportedGame& game = *catalog.table.game;
    if (const FileProblem problem = outputPath.empty() ? WritePlannedChanges(image, game, changes)
                                                       : WritePlannedChangesToCopy(image, outputPath, game, changes)) {
        context.Error(target, CannotWrite(problem, target));
        return kFailed;
    }
    context.written.push_back(target);
    PrintChanges(context, catalog.names, changes);
    return kSucceeded;
}

int Import(const Context& context, const ImportOptions& options)
{
    const bool toCopy = !options.outputPath.empty();
    for (const std::string* input : {&options.romPath, &options.csvPath})
        if (toCopy && NameTheSameFile(*input, options.outputPath)) {
            context.Error(options.outputPath, "is the input " + *input + "; the copy must go to another file (nothing written)");
            return kFailed;
        }
    // A writer holds the image's lock from reading its numbers to the end of the write; a copy
    // or a dry run only reads it.
    const bool inPlace = !toCopy && !options.dryRun;
    // Swapped arguments show as a text file in the image's place, or an image in the CSV's.
    const std::string swapped = std::string("the arguments seem swapped; the image comes first: ") + kProgram
                              + " import " + options.csvPath + " " + options.romPath;
    const auto image = context.Open(options.romPath, inPlace ? ImageFile::Use::Edit : ImageFile::Use::Read, swapped);
    if (!image)
        return kFailed;
    const auto catalog = context.Load(*image);
    if (!catalog)
        return kFailed;
    if (options.dryRun)
        context.WarnIfImplausible(options.romPath, *catalog);
    else if (!context.MayWrite(options.romPath, *catalog, options.force))
        return kFailed;
    const auto rows = context.Rows(*image, *catalog);
    if (!rows)
        return kFailed;

    const auto text = ReadCsv(context, options.csvPath, swapped);
    if (!text)
        return kFailed;
    const ImportPlan plan = PlanCreatureImport(ParseCreatureCsv(*text), *rows);
    const std::string csv = Printable(options.csvPath);
    for (const CsvMessage& warning : plan.warnings)
        context.Warning(options.csvPath + ":" + std::to_string(warning.line), warning.text);
    if (plan.unlistedWarnings > 0)
        context.err << kProgram << ": " << plan.unlistedWarnings << " more warning(s) in " << csv << " not listed\n";
    for (const CsvMessage& error : plan.errors)
        context.Error(options.csvPath + ":" + std::to_string(error.line), error.text);
    if (plan.unlistedErrors > 0)
        context.err << kProgram << ": " << plan.unlistedErrors << " more problem(s) in " << csv << " not listed\n";
    if (!plan.errors.empty()) {
        context.err << kProgram << ": " << plan.errors.size() + static_cast<std::size_t>(plan.unlistedErrors)
                    << " problem(s) in " << csv << "; nothing written\n";
        return kFailed;
    }

    const std::string& target = toCopy ? options.outputPath : options.romPath;
    if (options.dryRun) {
        PrintChanges(context, catalog->names, plan.changes);
        context.out << plan.changes.size() << " entries would change; nothing written (dry run)\n";
        return kSucceeded;
    }
    if (plan.changes.empty() && !toCopy) {
        context.out << "0 entries changed in " << Printable(target) << '\n';
        return kSucceeded;
    }
    if (Apply(context, *image, options.outputPath, *catalog, plan.changes) != kSucceeded)
        return kFailed;
    context.out << plan.changes.size() << " entries changed in " << Printable(target) << '\n';
    return kSucceeded;
}

// The creature that key names, by its hexadecimal number or by a name only it has, or -1
// after an error on the stream.
int CreatureIndex(const Context& context, const std::string& key, const CreatureCatalog& catalog)
{
    if (const int index = ParseItemNumber(key); index >= 0)
        return index;
    const std::vector<int> named = CreaturesNamed(catalog, key);
    if (named.size() == 1)
        return named.front();
    if (named.empty()) {
        context.Error(key, "no creature has this number or name (numbers are hexadecimal, 001 to 19B)");
        return -1;
    }
    std::string which;
    for (const int index : named)
        which += (which.empty() ? "" : ", ") + ItemNumberText(index) + " " + catalog.names[static_cast<std::size_t>(index)];
    context.Error(key, std::to_string(named.size()) + " creatures have this name (" + which + "); give the number of the one you mean");
    return -1;
}

int Get(const Context& context, const std::string& romPath, const std::string& number)
{
    const auto image = context.Open(romPath, ImageFile::Use::Read, Context::ImageFirst("get"));
    const auto catalog = image ? context.Load(*image) : std::nullopt;
    if (!catalog)
        return kFailed;
    const int index = CreatureIndex(context, number, *catalog);
    if (index < 0)
        return kFailed;
    context.WarnIfImplausible(romPath, *catalog);
    const auto numbers = context.Numbers(*image, *catalog, index);
    if (!numbers)
        return kFailed;
    context.PrintRow(*numbers);
    return kSucceeded;
}

struct SetOptions {
    std::string romPath;
    std::string number;
    std::optional<std::string> list2;
    std::optional<std::string> list3;
    bool force = false;
};

int Set(const Context& context, const SetOptions& options)
{
    if (!options.list2 && !options.list3) {
        context.Error(kProgram, "set needs --list2, --list3 or both");
        return kFailed;
    }
    const struct {
        const std::optional<std::string>& text;
        NumberTable table;
    } wanted[] = {{options.list2, NumberTable::List2}, {options.list3, NumberTable::List3}};
    for (const auto& entry : wanted)
        if (entry.text && entry.text->find_first_not_of(" \t") == std::string::npos) {
            // An empty value is most often an unset shell variable, not a wish for "none".
            context.Error(kProgram, "--" + TableName(entry.table) + " is empty: give a number from 0 to 900, or - for none");
            return kFailed;
        }

    const auto image = context.Open(options.romPath, ImageFile::Use::Edit, Context::ImageFirst("set"));
    const auto catalog = image ? context.Load(*image) : std::nullopt;
    if (!catalog || !context.MayWrite(options.romPath, *catalog, options.force))
        return kFailed;
    const int index = CreatureIndex(context, options.number, *catalog);
    if (index < 0)
        return kFailed;
    const auto stored = context.Numbers(*image, *catalog, index);
    if (!stored)
        return kFailed;
    const CreatureRow& current = *stored;

    std::vector<PlannedChange> changes;
    for (const auto& entry : wanted) {
        if (!entry.text)
            continue;
        const std::uint16_t storedValue = entry.table == NumberTable::List2 ? current.list2 : current.list3;
        const auto value = *entry.text == "-" ? std::optional<std::uint16_t>(kNoNumber)
                                              : ParseNumberCell(*entry.text, storedValue);
        if (!value) {
            context.Error(*entry.text, TableName(entry.table) + " must be a number from 0 to 900, or - for none");
            return kFailed;
        }
        if (*value != storedValue)
            changes.push_back({index, entry.table, storedValue, *value});
    }
    if (changes.empty()) {
        context.out << ItemNumberText(index) << " " << Printable(current.name) << ": unchanged\n";
        return kSucceeded;
    }
    return Apply(context, *image, std::string(), *catalog, changes);
}

void ReportTable(const Context& context, const char* heading, const std::vector<CreatureRow>& rows,
                 std::uint16_t CreatureRow::*column)
{
    std::map<std::uint16_t, std::vector<int>> creaturesByValue;
    std::vector<std::string> outside;
    std::vector<std::string> without;
    for (const CreatureRow& row : rows) {
        const std::uint16_t value = row.*column;
        if (value == kNoNumber)
            without.push_back(ItemNumberText(row.creatureIndex));
        else if (value > kLargestNumber)
            outside.push_back(ItemNumberText(row.creatureIndex) + " (" + std::to_string(value) + ")");
        else
            creaturesByValue[value].push_back(row.creatureIndex);
    }
    std::ostream& out = context.out;
    out << heading << '\n';
    bool anyDuplicate = false;
    for (const auto& [value, creatures] : creaturesByValue) {
        if (creatures.size() < 2)
            continue;
        out << "  duplicate " << value << ':';
        for (const int creature : creatures)
            out << ' ' << ItemNumberText(creature);
        out << '\n';
        anyDuplicate = true;
    }
    if (!anyDuplicate)
        out << "  no duplicate numbers\n";
    auto listOrNone = [&out](const char* what, const std::vector<std::string>& items) {
        out << "  " << what << ':';
        if (items.empty())
            out << " none";
        for (const std::string& item : items)
            out << ' ' << item;
        out << '\n';
    };
    listOrNone("outside 0 to 900", outside);
    listOrNone("without a number", without);
}

int Check(const Context& context, const std::string& romPath)
{
    const auto rows = context.ReadRows("check", romPath);
    if (!rows)
        return kFailed;
    ReportTable(context, "National/Regional (list2):", *rows, &CreatureRow::list2);
    ReportTable(context, "????? (list3):", *rows, &CreatureRow::list3);
    return kSucceeded;
}

int RunCommand(CLI::App& app, const Context& context, const std::string& romPath, const std::string& outputPath,
               const ImportOptions& import, const SetOptions& set, const std::string& number)
{
    if (*app.get_subcommand("info"))
        return Info(context, romPath);
    if (*app.get_subcommand("list"))
        return List(context, romPath);
    if (*app.get_subcommand("export"))
        return Export(context, romPath, outputPath);
    if (*app.get_subcommand("import"))
        return Import(context, import);
    if (*app.get_subcommand("get"))
        return Get(context, romPath, number);
    if (*app.get_subcommand("set"))
        return Set(context, set);
    return Check(context, romPath);
}

// A result that never reached its reader is a failure, told on the error stream when it can be;
// but a file that was written stays written, and says so first.
int WithStreamsChecked(int status, std::ostream& out, std::ostream& err, const std::vector<std::string>& written)
{
    errno = 0;
    out.flush();
    if (!out) {
        const int reason = errno;
        const std::string why = reason ? ": " + std::generic_category().message(reason) : std::string();
        if (!written.empty()) {
            for (const std::string& file : written)
                err << kProgram << ": " << Printable(file) << " was written; its report was lost\n";
            err << kProgram << ": error: cannot write to standard output" << why << '\n';
            return kWrittenReportLost;
        }
        err << kProgram << ": error: cannot write to standard output" << why << '\n';
        status = kFailed;
    }
    err.flush();
    return err || !written.empty() ? status : kFailed;
}

} // namespace

int RunCompanion(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    CLI::App app{"Batch editing of the creature numbers of Tavrel GBA ROM images.", kProgram};
    app.set_version_flag("--version", ZZE_VERSION);
    app.require_subcommand(1);
    app.footer("Creatures are numbered in hexadecimal, 001 to 19B, as the editor's list shows them.\n"
               "Exit status: 0 when everything was done; 1 after an error, with nothing written; 2 when the\n"
               "command line is wrong; 3 when every file was written but standard output failed, so the\n"
               "report of the changes was lost. Images are edited in place through a rollback journal.");

    std::string romPath;
    std::string outputPath;
    ImportOptions import;
    SetOptions set;
    std::string number;

    CLI::App* info = app.add_subcommand("info", "Game code, title, size, and whether the tables look as expected");
    CLI::App* list = app.add_subcommand("list", "Every creature with its two numbers (- for none)");
    CLI::App* exportCommand = app.add_subcommand("export", "All creatures as CSV: number,name,list2,list3");
    CLI::App* importCommand = app.add_subcommand(
        "import", "Check a CSV completely, then write only the numbers that differ");
    CLI::App* get = app.add_subcommand("get", "One creature's two numbers");
    CLI::App* setCommand = app.add_subcommand("set", "Change one creature's numbers");
    CLI::App* check = app.add_subcommand("check", "Duplicate numbers, numbers outside 0 to 900, creatures without one");

    for (CLI::App* command : {info, list, exportCommand, get, check})
        command->add_option("ROM", romPath, "The .gba image")->required();
    exportCommand->add_option("-o,--output", outputPath, "Write the CSV to FILE instead of standard output");
    exportCommand->allow_extras();
    const char* const creatureKey = "The creature: its number in hexadecimal, 001 to 19B, or its name";
    get->add_option("CREATURE", number, creatureKey)->required();

    importCommand->add_option("ROM", import.romPath, "The .gba image")->required();
    importCommand->add_option("CSV", import.csvPath, "The CSV file to apply")->required();
    importCommand->add_flag("--dry-run", import.dryRun, "Print the changes and write nothing");
    importCommand->add_option("-o,--output", import.outputPath, "Write into a copy of the image; the original stays");
    importCommand->add_flag("--force", import.force, "Write even if the name table does not look like names");

    setCommand->add_option("ROM", set.romPath, "The .gba image")->required();
    setCommand->add_option("CREATURE", set.number, creatureKey)->required();
    setCommand->add_option("--list2", set.list2, "New National/Regional number, 0 to 900, or - for none");
    setCommand->add_option("--list3", set.list3, "New ????? number, 0 to 900, or - for none");
    setCommand->add_flag("--force", set.force, "Write even if the name table does not look like names");

    // A word where the command goes that is none of them: name it, and the nearest command.
    if (!arguments.empty() && !arguments.front().empty() && arguments.front().front() != '-'
        && std::find(kCommands.begin(), kCommands.end(), arguments.front()) == kCommands.end()) {
        const std::string nearest = NearestCommand(arguments.front());
        err << kProgram << ": error: unknown command \"" << Printable(arguments.front()) << '"'
            << (nearest.empty() ? std::string() : "; did you mean \"" + nearest + "\"?")
            << " (the commands: info, list, export, import, get, set, check; " << kProgram << " --help)\n";
        return WithStreamsChecked(kUsage, out, err, {});
    }
    try {
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error, out, err);
        return WithStreamsChecked(status == 0 ? kSucceeded : kUsage, out, err, {});
    }
    // export writes standard output unless -o names a file; a second file name meant that.
    if (!exportCommand->remaining().empty()) {
        const std::string extra = exportCommand->remaining().front();
        err << kProgram << ": error: export takes one file, the image, and writes the CSV to standard output; "
            << "to write it into \"" << Printable(extra) << "\", give that with -o: " << kProgram << " export "
            << Printable(romPath) << " -o " << Printable(extra) << '\n';
        return WithStreamsChecked(kUsage, out, err, {});
    }

    const Context context{out, err, {}};
    const int status = RunCommand(app, context, romPath, outputPath, import, set, number);
    return WithStreamsChecked(status, out, err, context.written);
}
