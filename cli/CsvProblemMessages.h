#pragma once

#include <string>

#include "editing/CsvProblem.h"

// A problem of a CSV file or of one of its rows, in the companion's words (without its line).
std::string CsvProblemText(const CsvProblem& problem);
