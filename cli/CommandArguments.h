#pragma once

#include <optional>
#include <string>
#include <vector>

// What a command line gives a command, by what each value is.
struct CommandArguments {
    std::string romPath;
    std::string second;      // the CSV, the creature or undo's number, as typed
    std::string outputPath;  // -o
    std::optional<std::string> list2;
    std::optional<std::string> list3;
    std::optional<std::string> since;  // patch --since N
    std::string basePath;              // patch --from BASE
    bool dryRun = false;
    bool force = false;
    bool quiet = false;
    std::vector<std::string> extras;  // words past the arguments, where a command lets them through
};
