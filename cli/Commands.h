#pragma once

#include <string>
#include <vector>

// The companion's commands, once: the parser, the help, the suggestions for a misspelt command
// and the short usage all take them from here; the manual page lists them in this order.
struct CompanionCommand {
    const char* name;
    const char* arguments;  // as the usage shows them
    const char* summary;
};
const std::vector<CompanionCommand>& CompanionCommands();

// "info, list, export, ..." in the table's order.
std::string CommandNames();
// The command nearest to word, or the empty text when none is near (two slips of the finger at most).
std::string NearestCommand(const std::string& word);
// What a call without arguments prints: how a command is typed, and every command.
std::string ShortUsage(const char* program);
