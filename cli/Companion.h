#pragma once

#include <ostream>
#include <string>
#include <vector>

// The command-line companion: the commands of Commands.h on an image. Results go to out, errors
// and warnings to err. Returns the exit status: 0 when everything was done, 1 after an error
// (nothing written), 2 when the command line is wrong, 3 when every file was written but out
// failed, so the report of the changes was lost.
int RunCompanion(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
