#include "Companion.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include "CreatureCatalog.h"
#include "CreatureCsv.h"
#include "CreatureName.h"
#include "FailureReporter.h"
#include "NumberEntries.h"
#include "SupportedGames.h"

namespace {

constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr const char* kProgram = "zindle-zodad";

// Tells the byte helpers' failures on the error stream and remembers that one happened.
class FailureLog {
public:
    explicit FailureLog(std::ostream& err)
    {
        previous_ = InstallFailureReporter([this, &err](const Failure& failure) {
            err << kProgram << ": error " << failure.number << ": " << failure.description << '\n';
            failed_ = true;
        });
    }
    ~FailureLog() { InstallFailureReporter(previous_); }
    FailureLog(const FailureLog&) = delete;
    FailureLog& operator=(const FailureLog&) = delete;

    bool Failed() const { return failed_; }

private:
    FailureReporter previous_;
    bool failed_ = false;
};

std::string Title(const SupportedGame& game)
{
    return std::string(game.title);
}

std::string NumberText(std::uint16_t value)
{
    return value == kNoNumber ? "-" : std::to_string(value);
}

std::string TableName(PlannedChange::Table table)
{
    return table == PlannedChange::Table::List2 ? "list2" : "list3";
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
    const std::size_t shown = DisplayWidth(name);
    return name + std::string(shown < width ? width - shown : 1, ' ');
}

std::string ImplausibleReason(const CreatureCatalog& catalog)
{
    return "only " + std::to_string(catalog.check.entriesLikeNames) + " of " + std::to_string(kCreatureCount)
         + " name entries look like names of " + Title(*catalog.table.game)
         + "; the image may be another revision or heavily modified, and its tables may be elsewhere";
}

struct Context {
    std::ostream& out;
    std::ostream& err;

    void Error(const std::string& where, const std::string& message) const
    {
        err << where << ": error: " << message << '\n';
    }
    void Warning(const std::string& where, const std::string& message) const
    {
        err << where << ": warning: " << message << '\n';
    }

    // The image's catalog, or the reason it cannot be edited on the error stream.
    std::optional<CreatureCatalog> Load(const std::string& romPath) const
    {
        CreatureCatalog catalog = LoadCreatureCatalog(romPath);
        const RomNameTable& table = catalog.table;
        switch (table.status) {
        case RomNameTable::Status::CannotRead:
            Error(romPath, "cannot read: " + std::generic_category().message(table.errorNumber));
            return std::nullopt;
        case RomNameTable::Status::Unsupported:
            Error(romPath, "unsupported ROM: game code \"" + PrintableCode(table.gameCode)
                               + "\" is none of the ten supported games");
            return std::nullopt;
        case RomNameTable::Status::TooShort:
            Error(romPath, "too short for " + Title(*table.game) + ": " + std::to_string(table.fileSize)
                               + " bytes, its tables end at byte " + std::to_string(TablesEnd(*table.game)));
            return std::nullopt;
        case RomNameTable::Status::Loaded:
            break;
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

    // Every creature of a readable image, for the commands that only read; empty after an error.
    std::vector<CreatureRow> ReadRows(const std::string& romPath) const
    {
        const auto catalog = Load(romPath);
        if (!catalog)
            return {};
        WarnIfImplausible(romPath, *catalog);
        return ReadCreatureRows(romPath, *catalog);
    }

    void PrintRow(const CreatureRow& row) const
    {
        out << ItemNumberText(row.creatureIndex) << "  " << PaddedName(row.name, 12) << std::setw(5)
            << NumberText(row.list2) << "  " << std::setw(5) << NumberText(row.list3) << '\n';
    }
};

std::int32_t EntryOffset(const SupportedGame& game, const PlannedChange& change)
{
    return change.table == PlannedChange::Table::List2 ? List2EntryOffset(game, change.creatureIndex)
                                                       : List3EntryOffset(game, change.creatureIndex);
}

std::string DescribeChange(const std::vector<CreatureRow>& rows, const PlannedChange& change)
{
    const CreatureRow& row = rows[static_cast<std::size_t>(change.creatureIndex)];
    return ItemNumberText(row.creatureIndex) + " " + row.name + ": " + TableName(change.table) + " "
         + NumberText(change.from) + " -> " + NumberText(change.to);
}

int Info(const Context& context, const std::string& romPath)
{
    const CreatureCatalog catalog = LoadCreatureCatalog(romPath);
    const RomNameTable& table = catalog.table;
    if (table.status == RomNameTable::Status::CannotRead) {
        context.Error(romPath, "cannot read: " + std::generic_category().message(table.errorNumber));
        return kFailed;
    }
    std::ostream& out = context.out;
    out << "file:      " << romPath << '\n'
        << "size:      " << table.fileSize << " bytes\n"
        << "game code: " << PrintableCode(table.gameCode) << '\n';
    if (!table.game) {
        out << "title:     (unsupported)\n";
        return kFailed;
    }
    out << "title:     " << Title(*table.game) << '\n'
        << "tables:    end at byte " << TablesEnd(*table.game)
        << (table.status == RomNameTable::Status::TooShort ? ", past the end of the file: the image is cut\n"
                                                            : ", inside the file\n");
    if (table.status != RomNameTable::Status::Loaded)
        return kFailed;
    out << "names:     " << catalog.check.entriesLikeNames << " of " << kCreatureCount << " entries look like names ("
        << (catalog.check.Plausible() ? "as expected" : "not as expected: another revision or a modified image?")
        << ")\n";
    return catalog.check.Plausible() ? kSucceeded : kFailed;
}

int List(const Context& context, const std::string& romPath)
{
    FailureLog failures(context.err);
    const std::vector<CreatureRow> rows = context.ReadRows(romPath);
    if (rows.empty())
        return kFailed;
    context.out << "No.  Name          list2  list3\n";
    for (const CreatureRow& row : rows)
        context.PrintRow(row);
    return failures.Failed() ? kFailed : kSucceeded;
}

int Export(const Context& context, const std::string& romPath, const std::string& outputPath)
{
    FailureLog failures(context.err);
    const std::vector<CreatureRow> rows = context.ReadRows(romPath);
    if (rows.empty())
        return kFailed;
    const std::string csv = ExportCreatureCsv(rows);
    if (outputPath.empty()) {
        context.out << csv;
        return kSucceeded;
    }
    std::ofstream file(outputPath, std::ios::binary | std::ios::trunc);
    if (!file || !(file << csv) || !file.flush()) {
        context.Error(outputPath, "cannot write");
        return kFailed;
    }
    return kSucceeded;
}

// Copies the image to outputPath when that names another file; the edit then goes there.
bool PrepareTarget(const Context& context, const std::string& romPath, const std::string& outputPath)
{
    std::error_code error;
    if (std::filesystem::exists(outputPath, error) && std::filesystem::equivalent(romPath, outputPath, error))
        return true;
    std::filesystem::copy_file(std::filesystem::u8path(romPath), std::filesystem::u8path(outputPath),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        context.Error(outputPath, "cannot copy the image: " + error.message());
        return false;
    }
    return true;
}

int WriteChanges(const FailureLog& failures, const SupportedGame& game,
                 const std::string& target, const std::vector<PlannedChange>& changes)
{
    for (const PlannedChange& change : changes) {
        WriteNumberEntry(target, EntryOffset(game, change), change.to);
        if (failures.Failed())
            return kFailed;
    }
    return kSucceeded;
}

struct ImportOptions {
    std::string romPath;
    std::string csvPath;
    std::string outputPath;
    bool dryRun = false;
    bool force = false;
};

int Import(const Context& context, const ImportOptions& options)
{
    FailureLog failures(context.err);
    const auto catalog = context.Load(options.romPath);
    if (!catalog)
        return kFailed;
    if (options.dryRun)
        context.WarnIfImplausible(options.romPath, *catalog);
    else if (!context.MayWrite(options.romPath, *catalog, options.force))
        return kFailed;
    const std::vector<CreatureRow> rows = ReadCreatureRows(options.romPath, *catalog);
    if (rows.empty())
        return kFailed;

    std::ifstream file(options.csvPath, std::ios::binary);
    if (!file) {
        context.Error(options.csvPath, "cannot read: " + std::generic_category().message(errno));
        return kFailed;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const ImportPlan plan = PlanCreatureImport(ParseCreatureCsv(text), rows);
    for (const CsvMessage& warning : plan.warnings)
        context.Warning(options.csvPath + ":" + std::to_string(warning.line), warning.text);
    for (const CsvMessage& error : plan.errors)
        context.Error(options.csvPath + ":" + std::to_string(error.line), error.text);
    if (!plan.errors.empty()) {
        context.err << kProgram << ": " << plan.errors.size() << " problem(s) in " << options.csvPath
                    << "; nothing written\n";
        return kFailed;
    }

    for (const PlannedChange& change : plan.changes)
        context.out << DescribeChange(rows, change) << '\n';
    if (options.dryRun) {
        context.out << plan.changes.size() << " entries would change; nothing written (dry run)\n";
        return kSucceeded;
    }
    const std::string target = options.outputPath.empty() ? options.romPath : options.outputPath;
    if (!options.outputPath.empty() && !PrepareTarget(context, options.romPath, options.outputPath))
        return kFailed;
    if (WriteChanges(failures, *catalog->table.game, target, plan.changes) != kSucceeded)
        return kFailed;
    context.out << plan.changes.size() << " entries changed in " << target << '\n';
    return kSucceeded;
}

// The creature named by an item number, or an error on the stream.
int CreatureIndex(const Context& context, const std::string& number)
{
    const int index = ParseItemNumber(number);
    if (index < 0)
        context.Error(number, "unknown creature number (001 to 19B)");
    return index;
}

int Get(const Context& context, const std::string& romPath, const std::string& number)
{
    FailureLog failures(context.err);
    const int index = CreatureIndex(context, number);
    const auto catalog = index < 0 ? std::nullopt : context.Load(romPath);
    if (!catalog)
        return kFailed;
    context.WarnIfImplausible(romPath, *catalog);
    const SupportedGame& game = *catalog->table.game;
    const auto list2 = ReadNumberEntry(romPath, List2EntryOffset(game, index));
    const auto list3 = ReadNumberEntry(romPath, List3EntryOffset(game, index));
    if (!list2 || !list3)
        return kFailed;
    context.PrintRow({index, catalog->names[static_cast<std::size_t>(index)], *list2, *list3});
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
    FailureLog failures(context.err);
    if (!options.list2 && !options.list3) {
        context.Error(kProgram, "set needs --list2, --list3 or both");
        return kFailed;
    }
    const int index = CreatureIndex(context, options.number);
    const auto catalog = index < 0 ? std::nullopt : context.Load(options.romPath);
    if (!catalog || !context.MayWrite(options.romPath, *catalog, options.force))
        return kFailed;
    const SupportedGame& game = *catalog->table.game;
    const CreatureRow current{index, catalog->names[static_cast<std::size_t>(index)],
                              ReadNumberEntry(options.romPath, List2EntryOffset(game, index)).value_or(kNoNumber),
                              ReadNumberEntry(options.romPath, List3EntryOffset(game, index)).value_or(kNoNumber)};
    if (failures.Failed())
        return kFailed;

    std::vector<PlannedChange> changes;
    const struct {
        const std::optional<std::string>& text;
        std::uint16_t stored;
        PlannedChange::Table table;
    } wanted[] = {{options.list2, current.list2, PlannedChange::Table::List2},
                  {options.list3, current.list3, PlannedChange::Table::List3}};
    for (const auto& entry : wanted) {
        if (!entry.text)
            continue;
        const auto value = *entry.text == "-" ? std::optional<std::uint16_t>(kNoNumber)
                                              : ParseNumberCell(*entry.text, entry.stored);
        if (!value) {
            context.Error(*entry.text, TableName(entry.table) + " must be a number from 0 to 900, or - for none");
            return kFailed;
        }
        if (*value != entry.stored)
            changes.push_back({index, entry.table, entry.stored, *value});
    }
    if (WriteChanges(failures, game, options.romPath, changes) != kSucceeded)
        return kFailed;
    const std::vector<CreatureRow> rows(static_cast<std::size_t>(index) + 1, current);
    for (const PlannedChange& change : changes)
        context.out << DescribeChange(rows, change) << '\n';
    if (changes.empty())
        context.out << ItemNumberText(index) << " " << current.name << ": unchanged\n";
    return kSucceeded;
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
    FailureLog failures(context.err);
    const std::vector<CreatureRow> rows = context.ReadRows(romPath);
    if (rows.empty())
        return kFailed;
    ReportTable(context, "National/Regional (list2):", rows, &CreatureRow::list2);
    ReportTable(context, "????? (list3):", rows, &CreatureRow::list3);
    return kSucceeded;
}

} // namespace

int RunCompanion(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    CLI::App app{"Batch editing of the creature numbers of Tavrel GBA ROM images.", kProgram};
    app.set_version_flag("--version", ZZE_VERSION);
    app.require_subcommand(1);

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
    get->add_option("NUMBER", number, "The creature's number, 001 to 19B")->required();

    importCommand->add_option("ROM", import.romPath, "The .gba image")->required();
    importCommand->add_option("CSV", import.csvPath, "The CSV file to apply")->required();
    importCommand->add_flag("--dry-run", import.dryRun, "Print the changes and write nothing");
    importCommand->add_option("-o,--output", import.outputPath, "Write into a copy of the image; the original stays");
    importCommand->add_flag("--force", import.force, "Write even if the name table does not look like names");

    setCommand->add_option("ROM", set.romPath, "The .gba image")->required();
    setCommand->add_option("NUMBER", set.number, "The creature's number, 001 to 19B")->required();
    setCommand->add_option("--list2", set.list2, "New National/Regional number, 0 to 900, or - for none");
    setCommand->add_option("--list3", set.list3, "New ????? number, 0 to 900, or - for none");
    setCommand->add_flag("--force", set.force, "Write even if the name table does not look like names");

    try {
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err);
    }

    const Context context{out, err};
    if (*info)
        return Info(context, romPath);
    if (*list)
        return List(context, romPath);
    if (*exportCommand)
        return Export(context, romPath, outputPath);
    if (*importCommand)
        return Import(context, import);
    if (*get)
        return Get(context, romPath, number);
    if (*setCommand)
        return Set(context, set);
    return Check(context, romPath);
}
