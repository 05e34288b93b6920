/*
 * Builds the table of commands that the parser, the help and the dispatch read, and the texts
 * drawn from it. A row ties a command's words to members of CommandArguments through member
 * pointers, so the parser can store a typed value without knowing the command, and then to the
 * function that runs it. The table is made from translated texts, so there is one for each message
 * catalogue, looked up at every call. The list of names, the suggestion for a misspelt word and
 * the short usage walk that same table, so a new row reaches them with no further change.
 */
#include "Commands.h"

#include <algorithm>
#include <map>

#include "CommandRuns.h"
#include "HelpText.h"
#include "messages/Translation.h"
#include "text/EditDistance.h"

namespace {

// Tr gives its text at the moment of this call, so the rows stay in the language installed then; a
// later change of catalogue needs a fresh call, which CompanionCommands makes. The values are
// given by position, so reordering the members of the structs in Commands.h changes what they mean
// here.
std::vector<CompanionCommand> CommandsInLanguage()
{
    const CommandPositional image{"ROM", &CommandArguments::romPath, Tr("The .gba image"), Tr("give the .gba image: %1"), true,
                                  true};
    // TRANSLATORS: the placeholders in capitals (CREATURE, COPY) are what the user types in their
    // place; ROM, CSV and N stay as they are, and so do the commands and options.
    const CommandPositional creature{Tr("CREATURE"), &CommandArguments::second,
                                     Tr("The creature: its number in hexadecimal, 001 to 19B, or its name"),
                                     Tr("give the creature: %1")};
    // Shares the member second with the creature, the CSV and undo's N, so a row can hold just one
    // of these. The member, not the place on the command line, decides where a word lands: apply
    // lists the patch before the image, and romPath still gets the image.
    const CommandPositional patchFile{Tr("PATCH"), &CommandArguments::second, Tr("The patch: a .bps, .ips or .ups file"),
                                      Tr("give the patch: %1"), true, true};
    // AddCommand looks at flag, then text, and otherwise takes given without a test, so exactly
    // one of the three pointers must be set in every option.
    const auto flag = [](const char* spelling, bool CommandArguments::*value, const std::string& help) {
        return CommandOption{spelling, help, value, nullptr, nullptr};
    };
    // The value is a std::optional, so a run can tell an option left out from one that was typed,
    // including "-" for none.
    const auto number = [](const char* spelling, std::optional<std::string> CommandArguments::*value, const std::string& help) {
        return CommandOption{spelling, help, nullptr, nullptr, value};
    };
    // The closing true marks a file's name: RunCompanion refuses -o "" before the command runs.
    // The export and patch rows spell out their own -o because its help differs, but it fills the
    // same outputPath.
    const CommandOption copy{"-o,--output", Tr("Write into a copy of the image; the original stays"), nullptr,
                             &CommandArguments::outputPath, nullptr, true};
    const CommandOption dryRun = flag("--dry-run", &CommandArguments::dryRun, Tr("Print the entries that would change and write nothing"));
    const CommandOption force = flag("--force", &CommandArguments::force, Tr("Write even if the name table does not look like names"));
    // The order of the rows shows in the help and in CommandNames, and settles ties in
    // NearestCommand. Only export sets extras, so in the other rows a surplus word is a parse
    // error. Only undo's N is not required: "undo ROM" parses and leaves second untouched.
    return {
        {"info", "ROM", Tr("Game code, title, size, and whether the tables look as expected"), {image}, {}, false, RunInfo},
        {"list", "ROM", Tr("Every creature with its two numbers (- for none)"), {image}, {}, false, RunList},
        {"export", "ROM [-o CSV]", Tr("All creatures as CSV: number,name,list2,list3"), {image},
         {{"-o,--output", Tr("Write the CSV to FILE instead of standard output"), nullptr, &CommandArguments::outputPath,
           nullptr, true}},
         true,
         RunExport},
        {"import", Tr("ROM CSV [--dry-run] [-o COPY]"), Tr("Check a CSV completely, then write only the numbers that differ"),
         {image, {"CSV", &CommandArguments::second, Tr("The CSV file to apply"), Tr("give the CSV file: %1"), true, true}},
         {flag("--dry-run", &CommandArguments::dryRun, Tr("Print the changes and write nothing")), copy, force,
          flag("-q,--quiet", &CommandArguments::quiet, Tr("Leave out warnings that are no problems (names that differ)"))},
         false, RunImport},
        {"get", Tr("ROM CREATURE"), Tr("One creature's two numbers"), {image, creature}, {}, false, RunGet},
        {"find", "ROM [--list2 N] [--list3 N]", Tr("Every creature that holds a number, in list's format"), {image},
         {number("--list2", &CommandArguments::list2, Tr("The National/Regional number to look for, 0 to 900, or - for none")),
          number("--list3", &CommandArguments::list3, Tr("The ????? number to look for, 0 to 900, or - for none"))},
         false, RunFind},
        {"set", Tr("ROM CREATURE [--list2 N] [--list3 N] [-o COPY]"), Tr("Change one creature's numbers"), {image, creature},
         {number("--list2", &CommandArguments::list2, Tr("New National/Regional number, 0 to 900, or - for none")),
          number("--list3", &CommandArguments::list3, Tr("New ????? number, 0 to 900, or - for none")), copy, force},
         false, RunSet},
        {"check", "ROM", Tr("Duplicate numbers, numbers outside 0 to 900, creatures without one, the order table"), {image}, {},
         false, RunCheck},
        {"order", Tr("ROM [--dry-run] [-o COPY]"), Tr("Bring the game's regional order table in step with the ????? numbers"),
         {image}, {dryRun, copy, force}, false, RunOrder},
        {"history", "ROM", Tr("The image's recorded writes, newest first, and whether each can be undone"), {image}, {}, false,
         RunHistory},
        {"undo", Tr("ROM [N] [--dry-run] [-o COPY]"), Tr("Take back the newest write not yet undone, or write N and every later one"),
         {image,
          {"N", &CommandArguments::second, Tr("The write to take back, with every later one (history numbers them)"),
           Tr("give the write's number: %1"), false}},
         {dryRun, copy}, false, RunUndo},
        {"patch", Tr("ROM -o PATCH [--since N] [--from BASE]"),
         Tr("A .bps, .ips or .ups patch of the image's recorded writes, or of what it changes from a base"), {image},
         {{"-o,--output", Tr("The patch to write; its name's extension (.bps, .ips, .ups) is its format"), nullptr,
           &CommandArguments::outputPath, nullptr, true},
          number("--since", &CommandArguments::since, Tr("The first recorded write it holds (history numbers them); "
                                                         "without it, every write the history keeps")),
          {"--from", Tr("Every byte in which the image differs from this base image instead"), nullptr,
           &CommandArguments::basePath, nullptr, true}},
         false, RunPatch},
        {"apply", Tr("PATCH ROM [--dry-run] [-o COPY]"), Tr("Take in a .bps, .ips or .ups patch as one write, which undo takes back"),
         {patchFile, image}, {dryRun, copy, force}, false, RunApply},
        {"patch-info", Tr("PATCH"), Tr("What a patch expects and makes, and whether its checks hold"), {patchFile}, {}, false,
         RunPatchInfo},
    };
}

} // namespace

// The returned reference, and pointers to its rows, stay good until the program ends: nothing is
// erased, and a std::map doesn't move its entries when another catalogue's table is added.
const std::vector<CompanionCommand>& CompanionCommands()
{
    // One table per catalogue, made at its first use: the parser keeps pointers into it.
    static std::map<const MessageCatalogue*, std::vector<CompanionCommand>> tables;
    const MessageCatalogue* catalogue = InstalledCatalogue();
    auto found = tables.find(catalogue);
    // The rows are built only on a miss; emplace returns the new entry's iterator first, so found
    // is valid on both ways to the return.
    if (found == tables.end())
        found = tables.emplace(catalogue, CommandsInLanguage()).first;
    return found->second;
}

std::string CommandNames()
{
    std::string names;
    for (const CompanionCommand& command : CompanionCommands())
        names += (names.empty() ? "" : ", ") + std::string(command.name);
    return names;
}

// Compares word with every name and keeps the smallest distance. For "lst", info is too far, list
// is one letter away and becomes the answer, and after that only an exact match could replace it.
std::string NearestCommand(const std::string& word)
{
    std::string nearest;
    // One more than the largest distance accepted, as the test below is a strict less-than; on
    // equal distances the earlier row therefore wins.
    std::size_t best = 3;
    for (const CompanionCommand& command : CompanionCommands())
        if (const std::size_t distance = EditDistance(word, command.name); distance < best) {
            // Lowered together with nearest, so that later names must beat this one and not just
            // the starting limit.
            best = distance;
            nearest = command.name;
        }
    return nearest;
}

std::string ShortUsage(const char* program)
{
    // TRANSLATORS: COMMAND and ROM stand for what the user types, as in the help's usage lines.
    std::string usage = Fill(Tr("usage: %1 COMMAND ROM ..."), {program}) + "\n\n" + Tr("commands:") + "\n";
    // In the untranslated texts, set with its arguments takes 50 characters and so passes this
    // column, while import takes 36. Translated placeholders can change which commands do.
    constexpr std::size_t kSummaryColumn = 44;  // a command typed longer puts its summary on the next line
    for (const CompanionCommand& command : CompanionCommands())
        usage += HelpRow(std::string(command.name) + " " + command.arguments, command.summary, kSummaryColumn);
    return usage + "\n" + Fill(Tr("%1 --help, or %1 COMMAND --help, tells more."), {program}) + "\n";
}
