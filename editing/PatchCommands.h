#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommandImage.h"
#include "ImageEdit.h"
#include "WriteCommand.h"
#include "NumberCheck.h"
#include "OrderTable.h"
#include "WriteUndo.h"
#include "patches/PatchReading.h"
#include "patches/PatchWriting.h"

// patch: the image's recorded writes from one of them on, or every byte in which it differs
// from a base image, as a patch file in the format its name's extension says.
struct MakePatchRequest {
    std::string romPath;
    std::string outputPath;  // the patch; never an input, never another file than a new one
    int since = 0;           // the first recorded write it holds; 0: the oldest kept
    std::string basePath;    // --from: the base image; empty: the history
};

struct MakePatchOutcome {
    enum class Status {
        Written,
        NoFormat,              // the output's name ends in none of .ips, .ups, .bps
        OutputIsInput,         // see input
        OutputIsProtocolFile,
        ImageUnreadable,       // see problem (the image or, with --from, the base)
        HistoryRefused,        // see history: the writes cannot all be taken from the history
        FormatCannotHold,      // see limit
        WriteFailed,           // see problem
    };
    Status status = Status::Written;
    PatchFormat format = PatchFormat::Bps;
    std::string input;       // OutputIsInput, ImageUnreadable: which file
    FileProblem problem;
    UndoOutcome history;     // from the history: the writes it holds (undone), or why not
    PatchLimit limit = PatchLimit::None;
    PatchContent content;    // what it holds
    std::int64_t bytes = 0;  // the bytes it changes
};
MakePatchOutcome MakePatch(const MakePatchRequest& request);

// apply: a patch taken in as one write. In place only where it changes number entries alone
// and keeps the image's size (then journaled, recorded and undoable as every write); into a
// copy (-o) anything it makes, the whole image written as a new file where it changes more.
struct ApplyRequest : WriteRequest {
    std::string patchPath;
};

struct ApplyOutcome : WriteOutcome {
    enum class Refusal {
        None,
        PatchUnreadable,  // see patchProblem
        PatchRefused,     // see read.problem: nothing written
        ImageUnreadable,  // see problem
        Resizes,          // in place: it changes the image's size (write it into a copy)
        OutsideTables,    // in place: it changes bytes besides the number entries: see outside
    };
    Refusal refusal = Refusal::None;
    FileProblem patchProblem;
    ReadPatch read;                      // without its result
    std::vector<PlannedChange> changes;  // the number entries it changes
    std::int64_t changedBytes = 0;
    int changedPlaces = 0;               // runs of changed bytes
    std::vector<std::int64_t> outside;   // the first changed bytes outside the number entries
    bool wholeCopy = false;              // Written into a copy as a whole new image, not as entries
    // What check would say of the lists and the order table once its entries are written.
    NumberTableCheck list2After;
    NumberTableCheck list3After;
    OrderStanding order;
};
ApplyOutcome ApplyPatch(const ApplyRequest& request);
