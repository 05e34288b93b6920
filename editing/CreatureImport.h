#pragma once

#include <string>
#include <vector>

#include "CommandImage.h"
#include "CreatureCsv.h"
#include "ImageEdit.h"
#include "OrderTable.h"
#include "NumberCheck.h"

// The companion's import: a CSV checked whole against the image, then only the entries that
// differ written, in place or into a copy.
struct ImportRequest {
    std::string romPath;
    std::string csvPath;
    std::string outputPath;  // empty: in place
    bool dryRun = false;
    bool force = false;  // write even where the names do not look like names
    WriteCause cause;    // as the history tells the write
};

struct ImportOutcome {
    enum class Status {
        Written,        // the changes are in target (none: a copy all the same, or nothing to do in place)
        DryRun,         // what would change; nothing written
        OutputIsInput,  // -o names one of the inputs: see input
        ImageRefused,   // see image
        Doubtful,       // the names do not look like names, and no force
        TablesUnreadable,  // the number tables could not be read: see problem
        CsvRefused,     // the CSV cannot be read (csvProblem), or is an image (csvIsImageOf)
        CsvProblems,    // rows with problems: see plan.errors; nothing written
        WriteFailed,    // see problem; nothing written
    };
    Status status = Status::Written;
    CommandImage image;
    std::string input;                            // OutputIsInput: which one
    FileProblem csvProblem;                       // CsvRefused
    const SupportedGame* csvIsImageOf = nullptr;  // CsvRefused: the CSV's place holds an image
    ImportPlan plan;
    int namesDiffering = 0;  // rows whose name is not the image's (a CSV of another language?)
    std::string target;      // the file written
    FileProblem problem;     // WriteFailed, TablesUnreadable
    FileProblem notRecorded;  // Written, but not in the history (why)
    FileProblem notTrimmed;   // Written and recorded, but the history not trimmed (why)
    bool forced = false;     // written although the names look wrong
    // What check would say of the numbers once written: said, never refused.
    NumberTableCheck list2After;
    NumberTableCheck list3After;
    // Where either number changes: what the regional order table lacks afterwards.
    OrderStanding order;
};
ImportOutcome ImportCreatures(const ImportRequest& request);
