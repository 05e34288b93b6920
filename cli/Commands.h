#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommandArguments.h"
#include "CompanionOutput.h"

// A word of the command line in its place: the image, or the command's second argument.
struct CommandPositional {
    std::string name;  // as the usage shows it, in the catalogue's language
    std::string CommandArguments::*value;
    std::string help;
    std::string missing;  // what a command line without it is told, %1 the command as typed: "give the .gba image: %1"
    bool required = true;
    bool fileName = false;  // a file's name, which can't be empty
};

// An option a command takes: how it is spelt, its help, and where its value goes (one of three).
struct CommandOption {
    const char* spelling;  // as the parser takes it: "-o,--output"
    std::string help;
    bool CommandArguments::*flag = nullptr;
    std::string CommandArguments::*text = nullptr;
    std::optional<std::string> CommandArguments::*given = nullptr;  // a value that may be left out
    bool fileName = false;  // its value a file's name, which can't be empty
};

// The companion's commands, once, a row each: the parser, the help, the suggestions for a
// misspelt command, the short usage and the dispatch all take them from here; the manual page
// lists them in this order. The texts are in the installed catalogue's language.
struct CompanionCommand {
    const char* name;
    std::string arguments;  // as the usage shows them, their placeholders in the catalogue's language
    std::string summary;
    std::vector<CommandPositional> positionals;
    std::vector<CommandOption> options;
    bool extras;  // words past the arguments reach the run, which tells what they meant
    int (*run)(CompanionOutput& output, const CommandArguments& arguments);  // the exit status
};
const std::vector<CompanionCommand>& CompanionCommands();

// "info, list, export, ..." in the table's order.
std::string CommandNames();
// The command nearest to word, or the empty text when none is near (two slips of the finger at most).
std::string NearestCommand(const std::string& word);
// What a call without arguments prints: how a command is typed, and every command.
std::string ShortUsage(const char* program);
