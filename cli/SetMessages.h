#pragma once

#include <string>

#include "CompanionOutput.h"
#include "editing/CreatureSet.h"

// set's outcome, worded; the exit status is the caller's.
void TellSet(CompanionOutput& output, const SetRequest& request, const SetOutcome& outcome, const std::string& rightOrder);
