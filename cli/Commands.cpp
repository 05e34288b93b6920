#include "Commands.h"

#include "HelpText.h"
#include "text/EditDistance.h"

const std::vector<CompanionCommand>& CompanionCommands()
{
    static const std::vector<CompanionCommand> commands = {
        {"info", "ROM", "Game code, title, size, and whether the tables look as expected"},
        {"list", "ROM", "Every creature with its two numbers (- for none)"},
        {"export", "ROM [-o CSV]", "All creatures as CSV: number,name,list2,list3"},
        {"import", "ROM CSV [--dry-run] [-o COPY]", "Check a CSV completely, then write only the numbers that differ"},
        {"get", "ROM CREATURE", "One creature's two numbers"},
        {"set", "ROM CREATURE [--list2 N] [--list3 N]", "Change one creature's numbers"},
        {"check", "ROM", "Duplicate numbers, numbers outside 0 to 900, creatures without one, the order table"},
        {"order", "ROM [--dry-run] [-o COPY]", "Bring the game's regional order table in step with the ????? numbers"},
        {"history", "ROM", "The image's recorded writes, newest first, and whether each can be undone"},
        {"undo", "ROM [N] [--dry-run] [-o COPY]", "Take back the newest write not yet undone, or write N and every later one"},
    };
    return commands;
}

std::string CommandNames()
{
    std::string names;
    for (const CompanionCommand& command : CompanionCommands())
        names += (names.empty() ? "" : ", ") + std::string(command.name);
    return names;
}

std::string NearestCommand(const std::string& word)
{
    std::string nearest;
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
    return usage + "\n" + program + " --help, or " + program + " COMMAND --help, tells more.\n";
}
