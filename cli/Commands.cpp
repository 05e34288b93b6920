/*
 * Keeps the companion's commands as one table and derives from it the texts that name them.
 * CompanionCommands builds the table on its first call and hands out the same rows afterwards; the
 * parser in Companion.cpp walks it to register each command and later calls the chosen row's run.
 * CommandNames, NearestCommand and ShortUsage walk the same rows, so a row added here shows up in
 * the list of names, the suggestions and the usage without another change.
 */
#include "Commands.h"

#include <algorithm>

#include "CommandRuns.h"
#include "HelpText.h"
#include "files/Translation.h"
#include "text/EditDistance.h"

const std::vector<CompanionCommand>& CompanionCommands()
{
    const CommandPositional image{"ROM", &CommandArguments::romPath, "The .gba image", "the .gba image"};
    const CommandPositional creature{"CREATURE", &CommandArguments::second,
                                     "The creature: its number in hexadecimal, 001 to 19B, or its name", "the creature"};
    // AddCommand looks at the flag pointer first, then the text pointer, and otherwise takes the
    // third, so exactly one of the three must be set. These helpers fix the position of each
    // pointer.
    const auto flag = [](const char* spelling, bool CommandArguments::*value, const char* help) {
        return CommandOption{spelling, help, value, nullptr, nullptr};
    };
    // The value lands in an optional, so an option left out stays distinct from one typed with an
    // empty value; set answers the latter with an error of its own.
    const auto number = [](const char* spelling, std::optional<std::string> CommandArguments::*value, const char* help) {
        return CommandOption{spelling, help, nullptr, nullptr, value};
    };
    const CommandOption copy{"-o,--output", "Write into a copy of the image; the original stays", nullptr,
                             &CommandArguments::outputPath};
    const CommandOption dryRun = flag("--dry-run", &CommandArguments::dryRun, "Print the entries that would change and write nothing");
    const CommandOption force = flag("--force", &CommandArguments::force, "Write even if the name table does not look like names");
    // A static local is built once, on the first call, and lives until the program ends. The
    // parsers keep pointers to its rows, which stay valid because the vector is const.
    static const std::vector<CompanionCommand> commands = {
        {"info", "ROM", "Game code, title, size, and whether the tables look as expected", {image}, {}, false, RunInfo},
        {"list", "ROM", "Every creature with its two numbers (- for none)", {image}, {}, false, RunList},
        {"export", "ROM [-o CSV]", "All creatures as CSV: number,name,list2,list3", {image},
         {{"-o,--output", "Write the CSV to FILE instead of standard output", nullptr, &CommandArguments::outputPath}}, true,
         RunExport},
        {"import", "ROM CSV [--dry-run] [-o COPY]", "Check a CSV completely, then write only the numbers that differ",
         {image, {"CSV", &CommandArguments::second, "The CSV file to apply", "the CSV file"}},
         {flag("--dry-run", &CommandArguments::dryRun, "Print the changes and write nothing"), copy, force,
          flag("-q,--quiet", &CommandArguments::quiet, "Leave out warnings that are no problems (names that differ)")},
         false, RunImport},
        {"get", "ROM CREATURE", "One creature's two numbers", {image, creature}, {}, false, RunGet},
        {"set", "ROM CREATURE [--list2 N] [--list3 N] [-o COPY]", "Change one creature's numbers", {image, creature},
         {number("--list2", &CommandArguments::list2, "New National/Regional number, 0 to 900, or - for none"),
          number("--list3", &CommandArguments::list3, "New ????? number, 0 to 900, or - for none"), copy, force},
         false, RunSet},
        {"check", "ROM", "Duplicate numbers, numbers outside 0 to 900, creatures without one, the order table", {image}, {},
         false, RunCheck},
        {"order", "ROM [--dry-run] [-o COPY]", "Bring the game's regional order table in step with the ????? numbers",
         {image}, {dryRun, copy, force}, false, RunOrder},
        {"history", "ROM", "The image's recorded writes, newest first, and whether each can be undone", {image}, {}, false,
         RunHistory},
        {"undo", "ROM [N] [--dry-run] [-o COPY]", "Take back the newest write not yet undone, or write N and every later one",
         {image,
          {"N", &CommandArguments::second, "The write to take back, with every later one (history numbers them)",
           "the write's number", false}},
         {dryRun, copy}, false, RunUndo},
    };
    return commands;
}

std::string CommandNames()
{
    // The separator is left out while the text is still empty, which is so just for the first row.
    std::string names;
    for (const CompanionCommand& command : CompanionCommands())
        names += (names.empty() ? "" : ", ") + std::string(command.name);
    return names;
}

std::string NearestCommand(const std::string& word)
{
    std::string nearest;
    // Starting at 3 with a strict comparison lets through distances of 0 to 2. On a tie the
    // earlier row stays: "et" is one step from both get and set, and get is the answer.
    std::size_t best = 3;
    for (const CompanionCommand& command : CompanionCommands())
        if (const std::size_t distance = EditDistance(word, command.name); distance < best) {
            best = distance;
            nearest = command.name;
        }
    return nearest;
}

std::string ShortUsage(const char* program)
{
    std::string usage = std::string("usage: ") + program + " COMMAND ROM ...\n\ncommands:\n";
    constexpr std::size_t kSummaryColumn = 44;  // a command typed longer puts its summary on the next line
    for (const CompanionCommand& command : CompanionCommands())
        usage += HelpRow(std::string(command.name) + " " + command.arguments, command.summary, kSummaryColumn);
    // Both places of %1 are filled from the single argument, the program's name.
    return usage + "\n" + Fill(Tr("%1 --help, or %1 COMMAND --help, tells more."), {program}) + "\n";
}
