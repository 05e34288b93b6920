#pragma once

#include <ostream>
#include <string>
#include <vector>

inline constexpr const char* kProgram = "zindle-zodad";

// Where a command says what it did: results on out, errors and warnings on err, each message
// naming where it comes from, with text from files and arguments escaped.
struct CompanionOutput {
    std::ostream& out;
    std::ostream& err;
    bool quiet = false;  // warnings that are no problems (names that differ) are left out
    // The files written so far: a report lost after them must not read as a failed write.
    std::vector<std::string> written;

    void Error(const std::string& where, const std::string& message);
    void Warning(const std::string& where, const std::string& message);
};
