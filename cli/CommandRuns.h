#pragma once

#include "CommandArguments.h"
#include "CompanionOutput.h"

// Each command's run, as its row in the command table names it: one operation of editing/,
// its outcome worded, and the exit status.

inline constexpr int kSucceeded = 0;
inline constexpr int kFailed = 1;
inline constexpr int kToFix = 1;  // check reported something to fix, so that a script can take it as a test
inline constexpr int kUsage = 2;  // the command line is wrong; nothing was read or written
// Every file was written, but what was done could not be told on standard output.
inline constexpr int kWrittenReportLost = 3;
// Standard output's reader went away before the end (| head): nothing to tell; the program ends
// as the shell expects of a writer into a closed pipe, by SIGPIPE.
inline constexpr int kReaderGone = -1;

int RunInfo(CompanionOutput& output, const CommandArguments& arguments);
int RunList(CompanionOutput& output, const CommandArguments& arguments);
int RunExport(CompanionOutput& output, const CommandArguments& arguments);
int RunImport(CompanionOutput& output, const CommandArguments& arguments);
int RunGet(CompanionOutput& output, const CommandArguments& arguments);
int RunFind(CompanionOutput& output, const CommandArguments& arguments);
int RunPatch(CompanionOutput& output, const CommandArguments& arguments);
int RunApply(CompanionOutput& output, const CommandArguments& arguments);
int RunPatchInfo(CompanionOutput& output, const CommandArguments& arguments);
int RunSet(CompanionOutput& output, const CommandArguments& arguments);
int RunCheck(CompanionOutput& output, const CommandArguments& arguments);
int RunOrder(CompanionOutput& output, const CommandArguments& arguments);
int RunHistory(CompanionOutput& output, const CommandArguments& arguments);
int RunUndo(CompanionOutput& output, const CommandArguments& arguments);
