/*
 * Carries out the program's commands, one Run function for each, which takes the parsed arguments,
 * reports through CompanionOutput and returns the exit status. Commands that show numbers open the
 * image, have the opening reported and stop there if it failed, before they touch its tables.
 * Commands that write fill a request, leave the work to one call and hand its outcome to a Tell
 * function, which words it. kUsage answers a command line that has to be typed differently,
 * kFailed a refusal, a failure or a search without a match. The helpers above the commands share
 * the opening of images and the wording of corrected command lines.
 */
#include "CommandRuns.h"

#include "CompanionMessages.h"
#include "HistoryMessages.h"
#include "ImportMessages.h"
#include "OrderMessages.h"
#include "PatchMessages.h"
#include "SetMessages.h"
#include "Printable.h"
#include "TableMessages.h"
#include "WriteStageMessages.h"
#include "editing/CreatureImport.h"
#include "editing/CreatureSet.h"
#include "editing/ImageCheck.h"
#include "editing/NumberCheck.h"
#include "editing/OrderTable.h"
#include "editing/PatchCommands.h"
#include "files/FileWithLimit.h"
#include "editing/WriteUndo.h"
#include "rom/GameCode.h"
#include "messages/Translation.h"
#include "text/CreatureName.h"

namespace {

// How a command that takes an image is typed.
std::string ImageFirst(const std::string& command)
{
    return Fill(Tr("give the .gba image: %1"), {std::string(kProgram) + " " + command + " ROM"});
}

// rightOrder is the corrected command without the program's name, which is put in front here.
// Callers pass its file names and typed values through ShellWord first, since the line is meant to
// be typed again.
std::string Swapped(const std::string& rightOrder)
{
    return Fill(Tr("the arguments seem swapped; the image comes first: %1"), {std::string(kProgram) + " " + rightOrder});
}

// A file that is an image where the command wants something else, and no image in the image's
// place: the two were given in the wrong order. For a command line refused before the image is opened.
bool GivenSwapped(const std::string& romPath, const std::string& other)
{
    // Both halves are needed: two images, or two files that are none, are not a swap. The other
    // file is looked at only when the image's place holds no image.
    return !ImageGameAt(romPath) && ImageGameAt(other);
}

// The same, told by the image's one opening: its place holds no image, and the other file is one.
// Told, true.
bool TellIfSwapped(CompanionOutput& output, const std::string& romPath, const CommandImage& opened,
                   const std::string& other, const std::string& rightOrder)
{
    using Verdict = CommandImage::Verdict;
    // A place that cannot be read counts as no image, just as a text file does: in "get 25
    // game.gba" the word 25 stands where the image belongs, and opening it may simply fail. An
    // image refused for another reason is not counted, so the caller reports that refusal in its
    // usual way.
    const bool noImage = opened.verdict == Verdict::TextNotImage || opened.verdict == Verdict::Unsupported
                      || opened.verdict == Verdict::CannotRead
                      || (opened.verdict == Verdict::Refused && opened.refusal == OpenRefusal::Unreadable);
    // The other file is examined only after the first proved to be no image, so a correct command
    // line costs no second opening. False means nothing was told, and the caller must still report
    // the opening itself.
    if (!noImage || !ImageGameAt(other))
        return false;
    // For a text file the correction travels as TellOpened's hint, in the place where callers
    // otherwise pass ImageFirst's; the other cases get the correction as the whole message.
    if (opened.verdict == Verdict::TextNotImage)
        TellOpened(output, romPath, opened, false, Swapped(rightOrder));
    else
        output.Error(romPath, Swapped(rightOrder));
    return true;
}

// The request's part that every command that writes has; cause: what the history tells it did.
WriteRequest WriteRequestOf(const CommandArguments& arguments, const std::string& cause)
{
    // Filled by position: the two paths are both strings and dryRun and force both bools, so an
    // exchanged pair would still compile.
    return {arguments.romPath, arguments.outputPath, arguments.dryRun, arguments.force, {kProgram, cause, {}}};
}

// Empty means the reason has already been told, so callers return kFailed without a message of
// their own. The command's name serves only the hint about how it is typed.
std::optional<std::vector<CreatureRow>> ReadRows(CompanionOutput& output, const std::string& command, const std::string& romPath)
{
    const CreatureTable table = ReadCreatureTable(romPath);
    if (!TellOpened(output, romPath, table.image, false, ImageFirst(command)))
        return std::nullopt;
    // A doubtful image is only warned about and its rows are still returned; info, by contrast,
    // ends in kFailed on doubt.
    WarnIfDoubtful(output, romPath, table.image);
    // An image can open well and its tables still fail to read. No rows are handed on then, so
    // list, export and find do not work from a partial table.
    if (table.problem) {
        output.Error(romPath, Fill(Tr("cannot read the number tables: %1"), {DescribeFileProblem(table.problem)}));
        return std::nullopt;
    }
    return table.rows;
}

// What export was given as a second file: meant with -o, unless the two were swapped. An image
// is never offered as the CSV's place.
std::string ExportFix(const std::string& romPath, const std::string& extra)
{
    const std::string program = kProgram;
    // Tested first, so that "export numbers.csv game.gba" is answered with "export game.gba -o
    // numbers.csv".
    if (GivenSwapped(romPath, extra))
        return Swapped("export " + ShellWord(extra) + " -o " + ShellWord(romPath));
    // An image as the second file gets here when the first is one too, as in "export a.gba b.gba".
    // The general advice below would name b.gba as the place to write the CSV, so a neutral
    // numbers.csv is suggested instead.
    if (ImageGameAt(extra))
        return Fill(Tr("export takes one image and writes its CSV to standard output, or with -o into a file that is "
                       "not an image: %1"),
                    {program + " export " + ShellWord(romPath) + " -o numbers.csv"});
    return Fill(Tr("export takes one file, the image, and writes the CSV to standard output; to write it into \"%1\", "
                   "give that with -o: %2"),
                {Printable(extra), program + " export " + ShellWord(romPath) + " -o " + ShellWord(extra)});
}

} // namespace

// Prints as much as is known and stops at the first thing that is missing or wrong: an image that
// cannot be described, an unsupported game, cut tables, implausible names, then other doubts.
// kSucceeded is reached only past all of them, so the status alone tells whether the image is as
// expected.
int RunInfo(CompanionOutput& output, const CommandArguments& arguments)
{
    const std::string& romPath = arguments.romPath;
    const CommandImage image = OpenImageForCommand(romPath, ImageFile::Use::Read);
    // Told, but an unsupported or cut image is still described below.
    TellOpened(output, romPath, image, false, ImageFirst("info"));
    const RomNameTable& table = image.catalog.table;
    // These cases end with TellOpened's message alone. Other failures go on to the lines below and
    // return kFailed only after those are printed.
    if (image.verdict == CommandImage::Verdict::TextNotImage || image.refusal != OpenRefusal::None
        || table.status == RomNameTable::Status::CannotRead)
        return kFailed;
    std::ostream& out = output.out;
    // TRANSLATORS: info's lines, each a label and its value; the values start in one column.
    out << Fill(Tr("file:      %1"), {Printable(romPath)}) << '\n'
        << Fill(TrN("size:      %1 byte", "size:      %1 bytes", table.fileSize), {std::to_string(table.fileSize)}) << '\n'
        << Fill(Tr("game code: %1"), {PrintableCode(table.gameCode)}) << '\n'
        << Fill(Tr("version:   %1"), {VersionText(table)}) << '\n';
    // Must come before the title and the tables' end are worked out: without a game, table.game is
    // null and the next lines read through it.
    if (!table.game) {
        out << Tr("title:     (unsupported)") << '\n';
        return kFailed;
    }
    const std::string end = std::to_string(TablesEnd(table.located.used));
    out << Fill(Tr("title:     %1"), {std::string(table.game->title)}) << '\n'
        << Fill(table.status == RomNameTable::Status::TooShort
                    ? Tr("tables:    end at byte %1, past the end of the file: the image is cut")
                    : Tr("tables:    end at byte %1, inside the file"),
                {end})
        << '\n';
    // A remark only: an oversized file goes on to the checks below, and its size does not change
    // the status.
    if (table.fileSize > kLargestCartridge)
        out << Tr("cartridge: only its first 32 MiB are a cartridge's, which the game reads: nothing past them is read "
                  "as a table or written")
            << '\n';
    // A cut image leaves here, after the line that says where its tables end; the name counts
    // below are printed only for a loaded table.
    if (table.status != RomNameTable::Status::Loaded)
        return kFailed;
    PrintTablesFound(out, table);
    const bool plausible = image.catalog.check.Plausible();
    // The English says "entries" for any count; a language may take the count's form.
    const auto named = image.catalog.check.entriesLikeNames;
    // Both wordings below take the same two counts. The first count, named, also chooses the
    // singular or plural form.
    const std::vector<std::string> counts{std::to_string(named), std::to_string(image.catalog.check.entries)};
    out << Fill(plausible ? TrN("names:     %1 of %2 entries look like names (as expected)",
                                "names:     %1 of %2 entries look like names (as expected)", named)
                          : TrN("names:     %1 of %2 entries look like names (not as expected: another revision or a "
                                "modified image?)",
                                "names:     %1 of %2 entries look like names (not as expected: another revision or a "
                                "modified image?)",
                                named),
                {counts[0], counts[1]})
        << '\n';
    // Implausible names are tested before the other doubts, so one reason is told and not two. The
    // count line above is printed in either case.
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

int RunList(CompanionOutput& output, const CommandArguments& arguments)
{
    const auto rows = ReadRows(output, "list", arguments.romPath);
    if (!rows)
        return kFailed;
    // Printed only once the rows are read, so a failed reading leaves no heading behind. Unlike
    // info's labels it does not pass through Tr and stays the same in every language.
    output.out << "No.  Name          list2  list3\n";
    for (const CreatureRow& row : *rows)
        PrintRow(output, row);
    return kSucceeded;
}

// Mistakes about the output file are refused before the image is read, and the CSV is complete in
// memory before writing starts. A failed reading therefore leaves an existing output file as it
// was.
int RunExport(CompanionOutput& output, const CommandArguments& arguments)
{
    const std::string& romPath = arguments.romPath;
    const std::string& outputPath = arguments.outputPath;
    // export writes standard output unless -o names a file; a second file name meant that.
    if (!arguments.extras.empty()) {
        // TRANSLATORS: %1 is the program's name, %2 what went wrong.
        output.err << Fill(Tr("%1: error: %2"), {kProgram, ExportFix(romPath, arguments.extras.front())}) << '\n';
        return kUsage;
    }
    // Asked through NameTheSameFile and not by comparing text, where game.gba and ./game.gba would
    // differ. Without this the write below would put the CSV in the image's place.
    if (!outputPath.empty() && NameTheSameFile(romPath, outputPath)) {
        output.Error(outputPath, Tr("is the image itself; the CSV must go to another file (nothing written)"));
        return kFailed;
    }
    if (!outputPath.empty() && IsWriteProtocolFile(outputPath)) {
        output.Error(outputPath, Tr("is a file of the writes' own protocol (an image's journal, or the history's); "
                                    "the CSV must go to another file (nothing written)"));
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
    // A FileProblem tests true when something failed, so this branch is the failure.
    if (const FileProblem problem = WriteWholeFileReplacing(outputPath, csv)) {
        output.Error(outputPath, CannotWrite(problem, outputPath));
        return kFailed;
    }
    // Noted only after the write succeeded, so a file that could not be written is not listed.
    output.written.push_back(outputPath);
    return kSucceeded;
}

int RunImport(CompanionOutput& output, const CommandArguments& arguments)
{
    const ImportRequest request{WriteRequestOf(arguments, "import " + arguments.second), arguments.second};
    // The import is tried first, and a swap is looked for only when the image was refused. If one
    // is told, the function returns before TellImport, so the user gets one message and not two.
    const ImportOutcome outcome = ImportCreatures(request);
    // Swapped arguments show as a text file in the image's place and an image in the CSV's.
    if (outcome.status == WriteOutcome::Status::ImageRefused
        && TellIfSwapped(output, request.romPath, outcome.image, request.csvPath,
                         "import " + ShellWord(request.csvPath) + " " + ShellWord(request.romPath)))
        return kUsage;
    TellImport(output, request, outcome, ImageFirst("import"));
    return outcome.Done() ? kSucceeded : kFailed;
}

int RunGet(CompanionOutput& output, const CommandArguments& arguments)
{
    const std::string& romPath = arguments.romPath;
    const std::string& key = arguments.second;
    const CommandImage image = OpenImageForCommand(romPath, ImageFile::Use::Read);
    // Asked before TellOpened, which would otherwise report the refusal on its own and leave the
    // swap untold.
    if (TellIfSwapped(output, romPath, image, key, "get " + ShellWord(key) + " " + ShellWord(romPath)))
        return kUsage;
    if (!TellOpened(output, romPath, image, false, ImageFirst("get")))
        return kFailed;
    // A negative index means the key did not lead to one creature. It has to be turned away here,
    // because the index is used below to read the numbers and to pick the name.
    const CreatureLookup found = FindCreature(image.catalog, key);
    if (found.index < 0) {
        TellLookup(output, key, image.catalog, found);
        return kFailed;
    }
    WarnIfDoubtful(output, romPath, image);
    const CreatureNumbers numbers = ReadCreatureNumbers(image.image->File(), image.catalog.table.located.used, found.index);
    // Both reads are checked before anything is printed, so a row with only one number read is not
    // shown. If both failed, list2's problem is the one told.
    for (const FileProblem* problem : {&numbers.list2.problem, &numbers.list3.problem})
        if (*problem) {
            output.Error(romPath, Fill(Tr("cannot read creature %1: %2"), {ItemNumberText(found.index), DescribeFileProblem(*problem)}));
            return kFailed;
        }
    // An absent list3 entry is passed as no value, which keeps it apart from an entry that is
    // present and holds 0.
    PrintRow(output, {found.index, image.catalog.names[static_cast<std::size_t>(found.index)], numbers.list2.value,
                      numbers.list3.absent ? std::nullopt : std::optional<std::uint16_t>(numbers.list3.value)});
    return kSucceeded;
}

int RunFind(CompanionOutput& output, const CommandArguments& arguments)
{
    // The numbers are checked before the image is opened, so a mistyped one is answered with
    // kUsage whatever the image is like. With both options given, both conditions go to
    // CreaturesHolding in one call.
    std::vector<HeldNumber> wanted;
    for (const auto& [table, given] : {std::pair{NumberTable::List2, &arguments.list2}, std::pair{NumberTable::List3, &arguments.list3}}) {
        if (!*given)
            continue;
        // A dash asks for creatures without a number, so "--list2 -" searches for kNoNumber. An
        // empty word is refused by the next test even if the parser yields a value for it;
        // otherwise an empty shell variable could pass as a search.
        const std::optional<std::uint16_t> value = **given == "-" ? std::optional(kNoNumber) : ParseNumberCell(**given, kNoNumber);
        if (!value || (**given).empty()) {
            output.Error(**given, Fill(Tr("%1 must be a number from 0 to 900, or - for none"), {TableName(table)}));
            return kUsage;
        }
        wanted.push_back({table, *value});
    }
    if (wanted.empty()) {
        output.Error(kProgram, Tr("find needs --list2, --list3 or both"));
        return kUsage;
    }
    const auto rows = ReadRows(output, "find", arguments.romPath);
    if (!rows)
        return kFailed;
    const std::vector<int> found = CreaturesHolding(*rows, wanted);
    for (const int creature : found)
        PrintRow(output, (*rows)[static_cast<std::size_t>(creature)]);
    // No match prints nothing and returns kFailed, so a script can tell it from a match by the
    // status.
    return found.empty() ? kFailed : kSucceeded;
}

int RunPatch(CompanionOutput& output, const CommandArguments& arguments)
{
    MakePatchRequest request{arguments.romPath, arguments.outputPath, 0, arguments.basePath};
    if (request.outputPath.empty() || !PatchFormatOfPath(request.outputPath)) {
        output.Error(kProgram, Fill(Tr("give the patch to write with -o, its name ending in .bps, .ips or .ups (which "
                                       "names its format): %1"),
                                    {std::string(kProgram) + " patch " + ShellWord(request.romPath) + " -o changes.bps"}));
        return kUsage;
    }
    if (arguments.since) {
        const std::string& number = *arguments.since;
        // At most nine digits: the largest, 999999999, fits a 32-bit int, so std::stoi below
        // cannot overflow and throw. An empty word is refused for the same reason, as std::stoi
        // throws on it too.
        const bool digits = !number.empty() && number.size() <= 9 && number.find_first_not_of("0123456789") == std::string::npos;
        // The order matters: the conversion runs only when digits is true. It also stores the
        // number in the request, so "12" leaves since at 12, while "0" is converted and then
        // refused as less than 1. When --from was given as well, the message is about that
        // conflict, even if the number is malformed.
        if (!digits || (request.since = std::stoi(number)) < 1 || !request.basePath.empty()) {
            output.Error(number, request.basePath.empty()
                                     ? Fill(Tr("give the number of a write, as %1 shows it"),
                                            {std::string(kProgram) + " history " + ShellWord(request.romPath)})
                                     : Tr("--since takes the history's writes, --from a base image: give one of them"));
            return kUsage;
        }
    }
    const MakePatchOutcome outcome = MakePatch(request);
    TellMadePatch(output, request, outcome);
    return outcome.status == MakePatchOutcome::Status::Written ? kSucceeded : kFailed;
}

int RunApply(CompanionOutput& output, const CommandArguments& arguments)
{
    ApplyRequest request{WriteRequestOf(arguments, "apply " + arguments.second), arguments.second};
    // The patch comes first, unlike every other command's image: told where the two were swapped.
    if (GivenSwapped(request.romPath, request.patchPath)) {
        // With the two swapped, request.romPath holds the patch and request.patchPath the image,
        // so printing them in this sequence gives the correct line: "apply game.gba fix.bps" is
        // answered with "apply fix.bps game.gba".
        output.Error(request.romPath, Fill(Tr("the arguments seem swapped; the patch comes first: %1"),
                                             {std::string(kProgram) + " apply " + ShellWord(request.romPath) + " "
                                              + ShellWord(request.patchPath)}));
        return kUsage;
    }
    const ApplyOutcome outcome = ApplyPatch(request);
    TellApply(output, request, outcome, ImageFirst("apply PATCH"));
    // A patch that is already in the image counts as success, so a script may run the same apply
    // twice and get the same status.
    const bool alreadyApplied = outcome.refusal == ApplyOutcome::Refusal::PatchRefused
                             && outcome.read.problem == ReadPatch::Problem::AlreadyApplied;
    return outcome.Done() || alreadyApplied ? kSucceeded : kFailed;
}

int RunPatchInfo(CompanionOutput& output, const CommandArguments& arguments)
{
    std::string patch;
    const RawFile file(arguments.second, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
    // The problem of opening is carried on, and reading is tried only if there was none, so one
    // branch below tells both failures. The limit bounds how much of the file is taken into
    // memory.
    FileProblem problem = file.Problem();
    if (!problem)
        problem = ReadWithLimit(file, kLargestPatchedImage, patch);
    if (problem) {
        output.Error(arguments.second, Fill(Tr("cannot read: %1"), {DescribeFileProblem(problem)}));
        return kFailed;
    }
    // This command takes no image, so the patch is read without one.
    return TellPatchInfo(output, arguments.second, ReadPatchBytes(patch, std::nullopt)) ? kSucceeded : kFailed;
}

int RunSet(CompanionOutput& output, const CommandArguments& arguments)
{
    // Builds the text kept for the history, such as "set 25 --list2 7", with the values as typed.
    // The corrected line further down quotes its words instead, because that one is meant to be
    // run.
    std::string cause = "set " + arguments.second;
    for (const auto& [option, value] : {std::pair{" --list2 ", &arguments.list2}, std::pair{" --list3 ", &arguments.list3}})
        if (*value)
            cause += option + **value;
    const SetRequest request{WriteRequestOf(arguments, cause), arguments.second, arguments.list2, arguments.list3};
    const SetOutcome outcome = SetCreatureNumbers(request);
    // Answered before a swap is considered: with neither number given, the command has to be typed
    // anew in any case.
    if (outcome.refusal == SetOutcome::Refusal::NothingAsked) {
        TellSet(output, request, outcome, ImageFirst("set"));
        return kUsage;
    }
    // Repeats the list options, -o and --force, so the corrected line still asks for the same
    // change: "set 25 game.gba --list2 7" is answered with "set game.gba 25 --list2 7".
    std::string rightOrder = "set " + ShellWord(request.creature) + " " + ShellWord(request.romPath);
    for (const auto& [option, value] : {std::pair{"--list2", &request.list2}, std::pair{"--list3", &request.list3}})
        if (*value)
            rightOrder += std::string(" ") + option + " " + ShellWord(**value);
    if (request.ToCopy())
        rightOrder += " -o " + ShellWord(request.outputPath);
    if (request.force)
        rightOrder += " --force";
    if (outcome.status == WriteOutcome::Status::ImageRefused
        && TellIfSwapped(output, request.romPath, outcome.image, request.creature, rightOrder))
        return kUsage;
    TellSet(output, request, outcome, ImageFirst("set"));
    return outcome.status == WriteOutcome::Status::Written ? kSucceeded : kFailed;
}

int RunCheck(CompanionOutput& output, const CommandArguments& arguments)
{
    const std::string& romPath = arguments.romPath;
    // Read here and not through ReadRows, which hands on the rows alone: the check and its report
    // also need the image's catalog.
    const CreatureTable table = ReadCreatureTable(romPath);
    if (!TellOpened(output, romPath, table.image, false, ImageFirst("check")))
        return kFailed;
    WarnIfDoubtful(output, romPath, table.image);
    if (table.problem) {
        output.Error(romPath, Fill(Tr("cannot read the number tables: %1"), {DescribeFileProblem(table.problem)}));
        return kFailed;
    }
    const ImageCheck check = CheckImage(table);
    PrintTablesFound(output.out, table.image.catalog.table);
    // TRANSLATORS: headings of check's report; National/Regional and ????? as the editor's window names the lists.
    PrintTableCheck(output, table.image.catalog, Tr("National/Regional (list2):").c_str(), check.list2);
    PrintTableCheck(output, table.image.catalog, Tr("????? (list3):").c_str(), check.list3);
    PrintOrderCheck(output, romPath, table.image.catalog, check.order);
    // Findings have a status of their own, which tells an image that was read and needs attention
    // from one that could not be checked.
    return check.ToFix() ? kToFix : kSucceeded;
}

int RunOrder(CompanionOutput& output, const CommandArguments& arguments)
{
    const WriteRequest request = WriteRequestOf(arguments, "order");
    const OrderOutcome outcome = BringOrderInStep(request);
    TellOrder(output, request, outcome, ImageFirst("order"));
    return outcome.Done() ? kSucceeded : kFailed;
}

int RunHistory(CompanionOutput& output, const CommandArguments& arguments)
{
    const HistoryOutcome outcome = ShowWriteHistory(arguments.romPath);
    TellHistory(output, arguments.romPath, outcome, ImageFirst("history"));
    return outcome.status == HistoryOutcome::Status::Shown ? kSucceeded : kFailed;
}

int RunUndo(CompanionOutput& output, const CommandArguments& arguments)
{
    // The number stays 0 when none was typed; a typed one must be at least 1, so the two cases
    // cannot be confused.
    UndoRequest request{WriteRequestOf(arguments, "undo"), 0};
    if (const std::string& number = arguments.second; !number.empty()) {
        // The same nine-digit bound as patch --since, which keeps std::stoi from throwing; an
        // empty word was already set aside by the condition above.
        const bool digits = number.size() <= 9 && number.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || (request.number = std::stoi(number)) < 1) {
            // Nothing else is opened: the image's place is read here only to tell swapped arguments.
            if (GivenSwapped(request.romPath, number))
                output.Error(request.romPath, Swapped("undo " + ShellWord(number) + " " + ShellWord(request.romPath)));
            else
                output.Error(number, Fill(Tr("give the number of a write, as %1 shows it"),
                                          {std::string(kProgram) + " history " + ShellWord(request.romPath)}));
            return kUsage;
        }
    }
    const UndoOutcome outcome = UndoWrites(request);
    TellUndo(output, request, outcome, ImageFirst("undo"));
    // AlreadyBefore counts as success although nothing is written, much as apply treats a patch
    // that is already applied.
    return outcome.Done() || outcome.refusal == UndoOutcome::Refusal::AlreadyBefore ? kSucceeded : kFailed;
}
