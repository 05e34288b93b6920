#pragma once

#include <string>
#include <vector>

#include "CommandImage.h"
#include "CreatureCsv.h"
#include "ImageEdit.h"
#include "OrderTable.h"
#include "NumberCheck.h"
#include "WriteCommand.h"

// The companion's import: a CSV checked whole against the image, then only the entries that
// differ written, in place or into a copy.
struct ImportRequest : WriteRequest {
    std::string csvPath;
};

struct ImportOutcome : WriteOutcome {
    enum class Refusal {
        None,
        TablesUnreadable,  // the number tables could not be read: see problem
        CsvRefused,        // the CSV cannot be read (csvProblem), or is an image (csvIsImageOf)
        CsvProblems,       // rows with problems: see plan.errors; nothing written
    };
    Refusal refusal = Refusal::None;  // PlanRefused: why
    FileProblem csvProblem;                       // CsvRefused
    const SupportedGame* csvIsImageOf = nullptr;  // CsvRefused: the CSV's place holds an image
    ImportPlan plan;
    int namesDiffering = 0;  // rows whose name is not the image's (a CSV of another language?)
    // What check would say of the numbers once written: said, never refused.
    NumberTableCheck list2After;
    NumberTableCheck list3After;
    // Where either number changes: what the regional order table lacks afterwards.
    OrderStanding order;
};
ImportOutcome ImportCreatures(const ImportRequest& request);
