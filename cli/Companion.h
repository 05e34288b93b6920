#pragma once

#include <ostream>
#include <string>
#include <vector>

// The command-line companion: info, list, export, import, set, get and check on an image.
// Results go to out, errors and warnings to err. Returns the exit status: 0 on success,
// 1 on any error, the parser's own code for a usage error.
int RunCompanion(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
