#pragma once

#include <string>

#include "CompanionOutput.h"
#include "editing/PatchCommands.h"

// The companion's wording of patches: made, applied and described.

void TellMadePatch(CompanionOutput& output, const MakePatchRequest& request, const MakePatchOutcome& outcome);
void TellApply(CompanionOutput& output, const ApplyRequest& request, const ApplyOutcome& outcome, const std::string& rightOrder);
// patch-info's lines; false where a check the patch carries fails.
bool TellPatchInfo(CompanionOutput& output, const std::string& patchPath, const ReadPatch& read);
