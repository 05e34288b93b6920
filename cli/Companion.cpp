#include "Companion.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <map>
#include <system_error>

#include "Commands.h"
#include "text/CreatureName.h"
#include "CompanionMessages.h"
#include "TableMessages.h"
#include "HistoryMessages.h"
#include "editing/CreatureImport.h"
#include "editing/CreatureSet.h"
#include "editing/OrderTable.h"
#include "Printable.h"

// Parsing and wording only: every command calls one operation of editing/ and words its outcome.

namespace {

constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;  // the command line is wrong; nothing was read or written
// Every file was written, but what was done could not be told on standard output.
constexpr int kWrittenReportLost = 3;

// How a command that takes an image is typed.
std::string ImageFirst(const std::string& command)
{
    return std::string("give the .gba image: ") + kProgram + " " + command + " ROM";
}

std::string Swapped(const std::string& rightOrder)
{
    return std::string("the arguments seem swapped; the image comes first: ") + kProgram + " " + rightOrder;
}

// A file that is an image where the command wants something else, and no image in the image's
// place: the two were given in the wrong order.
bool GivenSwapped(const std::string& romPath, const std::string& other)
{
    return !ImageGameAt(romPath) && ImageGameAt(other);
}

std::optional<std::vector<CreatureRow>> ReadRows(CompanionOutput& output, const std::string& command, const std::string& romPath)
{
    const CreatureTable table = ReadCreatureTable(romPath);
    if (!TellOpened(output, romPath, table.image, false, ImageFirst(command)))
        return std::nullopt;
    WarnIfDoubtful(output, romPath, table.image);
    if (table.problem) {
        output.Error(romPath, "cannot read the number tables: " + DescribeFileProblem(table.problem));
        return std::nullopt;
    }
    return table.rows;
}

int Info(CompanionOutput& output, const std::string& romPath)
{
    const CommandImage image = OpenImageForCommand(romPath, ImageFile::Use::Read);
    // Told, but an unsupported or cut image is still described below.
    TellOpened(output, romPath, image, false, ImageFirst("info"));
    const RomNameTable& table = image.catalog.table;
    if (image.verdict == CommandImage::Verdict::TextNotImage || image.refusal != OpenRefusal::None
        || table.status == RomNameTable::Status::CannotRead)
        return kFailed;
    std::ostream& out = output.out;
    out << "file:      " << Printable(romPath) << '\n'
        << "size:      " << table.fileSize << " bytes\n"
        << "game code: " << PrintableCode(table.gameCode) << '\n'
        << "version:   " << VersionText(table) << '\n';
    if (!table.game) {
        out << "title:     (unsupported)\n";
        return kFailed;
    }
    out << "title:     " << table.game->title << '\n'
        << "tables:    end at byte " << TablesEnd(table.located.used)
        << (table.status == RomNameTable::Status::TooShort ? ", past the end of the file: the image is cut\n"
                                                            : ", inside the file\n");
    if (table.status != RomNameTable::Status::Loaded)
        return kFailed;
    PrintTablesFound(out, table);
    const bool plausible = image.catalog.check.Plausible();
    out << "names:     " << image.catalog.check.entriesLikeNames << " of " << kCreatureCount << " entries look like names ("
        << (plausible ? "as expected" : "not as expected: another revision or a modified image?") << ")\n";
    if (!plausible) {
        output.Error(romPath, ImplausibleReason(image.catalog));
        return kFailed;
    }
    if (DoubtOf(image.catalog) != CatalogDoubt::None) {
        output.Error(romPath, DoubtReason(image.catalog));
        return kFailed;
    }
    return kSucceeded;
}

int List(CompanionOutput& output, const std::string& romPath)
{
    const auto rows = ReadRows(output, "list", romPath);
    if (!rows)
        return kFailed;
    output.out << "No.  Name          list2  list3\n";
    for (const CreatureRow& row : *rows)
        PrintRow(output, row);
    return kSucceeded;
}

int Export(CompanionOutput& output, const std::string& romPath, const std::string& outputPath)
{
    if (!outputPath.empty() && NameTheSameFile(romPath, outputPath)) {
        output.Error(outputPath, "is the image itself; the CSV must go to another file (nothing written)");
        return kFailed;
    }
    const auto rows = ReadRows(output, "export", romPath);
    if (!rows)
        return kFailed;
    const std::string csv = ExportCreatureCsv(*rows);
    if (outputPath.empty()) {
        output.out << csv;
        return kSucceeded;
    }
    if (const FileProblem problem = WriteWholeFileReplacing(outputPath, csv)) {
        output.Error(outputPath, CannotWrite(problem, outputPath));
        return kFailed;
    }
    output.written.push_back(outputPath);
    return kSucceeded;
}

int Import(CompanionOutput& output, const ImportRequest& request)
{
    // Swapped arguments show as a text file in the image's place, or an image in the CSV's.
    const ImportOutcome outcome = ImportCreatures(request);
    TellImport(output, request, outcome, Swapped("import " + request.csvPath + " " + request.romPath));
    const bool done = outcome.status == ImportOutcome::Status::Written || outcome.status == ImportOutcome::Status::DryRun;
    return done ? kSucceeded : kFailed;
}

int Get(CompanionOutput& output, const std::string& romPath, const std::string& key)
{
    if (GivenSwapped(romPath, key)) {
        output.Error(romPath, Swapped("get " + key + " " + romPath));
        return kUsage;
    }
    const CommandImage image = OpenImageForCommand(romPath, ImageFile::Use::Read);
    if (!TellOpened(output, romPath, image, false, ImageFirst("get")))
        return kFailed;
    const CreatureLookup found = FindCreature(image.catalog, key);
    if (found.index < 0) {
        TellLookup(output, key, image.catalog, found.named);
        return kFailed;
    }
    WarnIfDoubtful(output, romPath, image);
    const CreatureNumbers numbers = ReadCreatureNumbers(image.image->File(), image.catalog.table.located.used, found.index);
    for (const FileProblem* problem : {&numbers.list2.problem, &numbers.list3.problem})
        if (*problem) {
            output.Error(romPath, "cannot read creature " + ItemNumberText(found.index) + ": " + DescribeFileProblem(*problem));
            return kFailed;
        }
    PrintRow(output, {found.index, image.catalog.names[static_cast<std::size_t>(found.index)], numbers.list2.value,
                      numbers.list3.value});
    return kSucceeded;
}

int Set(CompanionOutput& output, const SetRequest& request)
{
    if (GivenSwapped(request.romPath, request.creature)) {
        std::string rightOrder = "set " + request.creature + " " + request.romPath;
        for (const auto& [option, value] : {std::pair{"--list2", &request.list2}, std::pair{"--list3", &request.list3}})
            if (*value)
                rightOrder += std::string(" ") + option + " " + ((*value)->empty() ? "\"\"" : **value);
        if (request.force)
            rightOrder += " --force";
        output.Error(request.romPath, Swapped(rightOrder));
        return kUsage;
    }
    const SetOutcome outcome = SetCreatureNumbers(request);
    TellSet(output, request, outcome, ImageFirst("set"));
    const bool done = outcome.status == SetOutcome::Status::Written || outcome.status == SetOutcome::Status::Unchanged;
    return done ? kSucceeded : kFailed;
}

int Check(CompanionOutput& output, const std::string& romPath)
{
    const CreatureTable table = ReadCreatureTable(romPath);
    if (!TellOpened(output, romPath, table.image, false, ImageFirst("check")))
        return kFailed;
    WarnIfDoubtful(output, romPath, table.image);
    if (table.problem) {
        output.Error(romPath, "cannot read the number tables: " + DescribeFileProblem(table.problem));
        return kFailed;
    }
    PrintTablesFound(output.out, table.image.catalog.table);
    PrintTableCheck(output, "National/Regional (list2):", CheckNumberTable(table.rows, NumberTable::List2));
    PrintTableCheck(output, "????? (list3):", CheckNumberTable(table.rows, NumberTable::List3));
    PrintOrderCheck(output, romPath, table.image.catalog, CheckOrderOf(table));
    return kSucceeded;
}

int Order(CompanionOutput& output, const OrderRequest& request)
{
    const OrderOutcome outcome = BringOrderInStep(request);
    TellOrder(output, request, outcome);
    const bool done = outcome.status == OrderOutcome::Status::Written || outcome.status == OrderOutcome::Status::DryRun;
    return done ? kSucceeded : kFailed;
}

int History(CompanionOutput& output, const std::string& romPath)
{
    const HistoryOutcome outcome = ShowWriteHistory(romPath);
    TellHistory(output, romPath, outcome, ImageFirst("history"));
    return outcome.status == HistoryOutcome::Status::Shown ? kSucceeded : kFailed;
}

int Undo(CompanionOutput& output, UndoRequest request, const std::string& number)
{
    if (!number.empty()) {
        if (GivenSwapped(request.romPath, number)) {
            output.Error(request.romPath, Swapped("undo " + number + " " + request.romPath));
            return kUsage;
        }
        const bool digits = number.size() <= 9 && number.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || (request.number = std::stoi(number)) < 1) {
            output.Error(number, "give the number of a write, as " + std::string(kProgram) + " history "
                                     + Printable(request.romPath) + " shows it");
            return kUsage;
        }
    }
    const UndoOutcome outcome = UndoWrites(request);
    TellUndo(output, request, outcome, ImageFirst("undo"));
    using Status = UndoOutcome::Status;
    const bool done = outcome.status == Status::Written || outcome.status == Status::DryRun || outcome.status == Status::AlreadyBefore;
    return done ? kSucceeded : kFailed;
}

// What made a write, as its record in the history tells it.
WriteCause Cause(const std::string& command)
{
    return {kProgram, command, {}};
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

// What export was given as a second file: meant with -o, unless the two were swapped. An image
// is never offered as the CSV's place.
std::string ExportFix(const std::string& romPath, const std::string& extra)
{
    const std::string program = kProgram;
    if (GivenSwapped(romPath, extra))
        return Swapped("export " + Printable(extra) + " -o " + Printable(romPath));
    if (ImageGameAt(extra))
        return "export takes one image and writes its CSV to standard output, or with -o into a file that is not an "
               "image: "
             + program + " export " + Printable(romPath) + " -o numbers.csv";
    return "export takes one file, the image, and writes the CSV to standard output; to write it into \""
         + Printable(extra) + "\", give that with -o: " + program + " export " + Printable(romPath) + " -o "
         + Printable(extra);
}

} // namespace

int RunCompanion(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.empty()) {
        err << ShortUsage(kProgram);
        return WithStreamsChecked(kUsage, out, err, {});
    }
    CLI::App app{"Batch editing of the creature numbers of Tavrel GBA ROM images.", kProgram};
    app.set_version_flag("--version", ZZE_VERSION);
    app.require_subcommand(1);
    app.footer("Creatures are numbered in hexadecimal, 001 to 19B, as the editor's list shows them.\n"
               "Exit status: 0 when everything was done; 1 after an error, with nothing written; 2 when the\n"
               "command line is wrong; 3 when every file was written but standard output failed, so the\n"
               "report of the changes was lost. Images are edited in place through a rollback journal;\n"
               "every write is kept in your history of writes, and undo takes it back.");

    std::string romPath;
    std::string outputPath;
    std::string key;
    ImportRequest import;
    SetRequest set;
    bool quiet = false;

    std::map<std::string, CLI::App*> commands;
    for (const CompanionCommand& command : CompanionCommands())
        commands[command.name] = app.add_subcommand(command.name, command.summary);
    for (const char* name : {"info", "list", "export", "get", "check"})
        commands[name]->add_option("ROM", romPath, "The .gba image")->required();
    CLI::App* exportCommand = commands["export"];
    exportCommand->add_option("-o,--output", outputPath, "Write the CSV to FILE instead of standard output");
    exportCommand->allow_extras();
    const char* const creatureKey = "The creature: its number in hexadecimal, 001 to 19B, or its name";
    commands["get"]->add_option("CREATURE", key, creatureKey)->required();

    CLI::App* importCommand = commands["import"];
    importCommand->add_option("ROM", import.romPath, "The .gba image")->required();
    importCommand->add_option("CSV", import.csvPath, "The CSV file to apply")->required();
    importCommand->add_flag("--dry-run", import.dryRun, "Print the changes and write nothing");
    importCommand->add_option("-o,--output", import.outputPath, "Write into a copy of the image; the original stays");
    importCommand->add_flag("--force", import.force, "Write even if the name table does not look like names");
    importCommand->add_flag("-q,--quiet", quiet, "Leave out warnings that are no problems (names that differ)");

    CLI::App* setCommand = commands["set"];
    setCommand->add_option("ROM", set.romPath, "The .gba image")->required();
    setCommand->add_option("CREATURE", set.creature, creatureKey)->required();
    setCommand->add_option("--list2", set.list2, "New National/Regional number, 0 to 900, or - for none");
    setCommand->add_option("--list3", set.list3, "New ????? number, 0 to 900, or - for none");
    setCommand->add_flag("--force", set.force, "Write even if the name table does not look like names");

    commands["history"]->add_option("ROM", romPath, "The .gba image")->required();
    UndoRequest undo;
    std::string undoNumber;
    CLI::App* undoCommand = commands["undo"];
    undoCommand->add_option("ROM", undo.romPath, "The .gba image")->required();
    undoCommand->add_option("N", undoNumber, "The write to take back, with every later one (history numbers them)");
    undoCommand->add_flag("--dry-run", undo.dryRun, "Print the entries that would change and write nothing");
    undoCommand->add_option("-o,--output", undo.outputPath, "Write into a copy of the image; the original stays");

    OrderRequest order;
    CLI::App* orderCommand = commands["order"];
    orderCommand->add_option("ROM", order.romPath, "The .gba image")->required();
    orderCommand->add_flag("--dry-run", order.dryRun, "Print the entries that would change and write nothing");
    orderCommand->add_option("-o,--output", order.outputPath, "Write into a copy of the image; the original stays");
    orderCommand->add_flag("--force", order.force, "Write even if the name table does not look like names");

    // A word where the command goes that is none of them: name it, and the nearest command.
    const std::string& first = arguments.front();
    if (!first.empty() && first.front() != '-' && commands.find(first) == commands.end()) {
        const std::string nearest = NearestCommand(first);
        err << kProgram << ": error: unknown command \"" << Printable(first) << '"'
            << (nearest.empty() ? std::string() : "; did you mean \"" + nearest + "\"?") << " (the commands: "
            << CommandNames() << "; " << kProgram << " --help)\n";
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
        err << kProgram << ": error: " << ExportFix(romPath, exportCommand->remaining().front()) << '\n';
        return WithStreamsChecked(kUsage, out, err, {});
    }

    import.cause = Cause("import " + import.csvPath);
    set.cause = Cause("set " + set.creature);
    for (const auto& [option, value] : {std::pair{" --list2 ", &set.list2}, std::pair{" --list3 ", &set.list3}})
        if (*value)
            set.cause.command += option + **value;
    order.cause = Cause("order");
    undo.cause = Cause("undo");

    CompanionOutput output{out, err, quiet, {}};
    int status = kSucceeded;
    if (*commands["info"])
        status = Info(output, romPath);
    else if (*commands["list"])
        status = List(output, romPath);
    else if (*commands["export"])
        status = Export(output, romPath, outputPath);
    else if (*commands["import"])
        status = Import(output, import);
    else if (*commands["get"])
        status = Get(output, romPath, key);
    else if (*commands["set"])
        status = Set(output, set);
    else if (*commands["order"])
        status = Order(output, order);
    else if (*commands["history"])
        status = History(output, romPath);
    else if (*commands["undo"])
        status = Undo(output, undo, undoNumber);
    else
        status = Check(output, romPath);
    return WithStreamsChecked(status, out, err, output.written);
}
