#pragma once

#include <string>

#include "CompanionOutput.h"
#include "editing/CreatureImport.h"

// The import's outcome, worded; the exit status is the caller's.
void TellImport(CompanionOutput& output, const ImportRequest& request, const ImportOutcome& outcome,
                const std::string& rightOrder);
