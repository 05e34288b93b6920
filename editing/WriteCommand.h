#pragma once

#include <functional>
#include <string>
#include <vector>

#include "CommandImage.h"
#include "ImageEdit.h"

// A command that writes an image only plans its changes; the runner does the rest, the same for
// every such command: it keeps -o off the inputs, opens the image (to edit in place, else only to
// read), applies the doubt rule, runs the plan, stops for a dry run, writes in place or into a
// copy, records the write and tells what happened.

// What every command that writes is given besides its own arguments.
struct WriteRequest {
    std::string romPath;
    std::string outputPath;  // -o: into a copy, the image stays; empty: in place
    bool dryRun = false;
    bool force = false;  // write even where the names do not look like names
    WriteCause cause;    // as the history tells the write

    bool ToCopy() const { return !outputPath.empty(); }
    // The image itself is written: opened to edit, locked from reading the numbers to the end of the write.
    bool InPlace() const { return !ToCopy() && !dryRun; }
    const std::string& Target() const { return ToCopy() ? outputPath : romPath; }
};

// What the runner did; each command's outcome extends it with what its plan found.
struct WriteOutcome {
    enum class Status {
        Written,        // the changes are in target (none: a copy all the same, or nothing to do in place)
        DryRun,         // what would change; nothing written
        OutputIsInput,  // -o names one of the inputs: see input
        OutputIsProtocolFile,  // -o names a journal, a journal set aside or a file of the history
        ImageRefused,   // see image
        Doubtful,       // the names do not look like names, and no force
        PlanRefused,    // the command's plan wrote nothing: its own outcome says why
        WriteFailed,    // see problem; nothing written
    };
    Status status = Status::Written;
    CommandImage image;
    std::string input;        // OutputIsInput: which one
    std::string target;       // the file written, or that a dry run would write
    FileProblem problem;      // WriteFailed; PlanRefused, where the plan could not read the image
    FileProblem notRecorded;  // Written, but not in the history (why)
    FileProblem notTrimmed;   // Written and recorded, but the history not trimmed (why)
    std::vector<std::int64_t> movingEntries;  // WriteFailed with MovesTables: the entries in the way
    bool namesDoubted = false;  // the names do not look like names (never, for an undo)
    bool forced = false;        // written although the names look wrong

    bool Done() const { return status == Status::Written || status == Status::DryRun; }
};

// A command's plan for the loaded image: the entries to write, or a refusal.
struct WritePlan {
    bool refused = false;  // nothing to write: the command's outcome says why
    std::vector<BytePatch> patches;
};

struct WriteCommand {
    // The cause can take what only the plan knows (an undo: what it takes back).
    std::function<WritePlan(const CommandImage& image, WriteCause& cause)> plan;
    std::vector<std::string> otherInputs;  // files besides the image that -o must not name
    // An undo is bound to the bytes it puts back: the names' doubt neither refuses nor forces it.
    bool namesMatter = true;
};

// Fills outcome (a command's outcome, whose own part its plan fills); a refusing plan may set problem.
void RunWriteCommand(const WriteRequest& request, const WriteCommand& command, WriteOutcome& outcome);
