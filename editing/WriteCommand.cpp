#include "WriteCommand.h"

namespace {

bool RefuseAs(WriteOutcome& outcome, WriteOutcome::Status status)
{
    outcome.status = status;
    return false;
}

// -o never names an input: checked before anything is opened.
bool OutputIsNoInput(const WriteRequest& request, const WriteCommand& command, WriteOutcome& outcome)
{
    if (!request.ToCopy())
        return true;
    if (IsWriteProtocolFile(request.outputPath))
        return RefuseAs(outcome, WriteOutcome::Status::OutputIsProtocolFile);
    std::vector<std::string> inputs{request.romPath};
    inputs.insert(inputs.end(), command.otherInputs.begin(), command.otherInputs.end());
    for (const std::string& input : inputs)
        if (NameTheSameFile(input, request.outputPath)) {
            outcome.input = input;
            return RefuseAs(outcome, WriteOutcome::Status::OutputIsInput);
        }
    return true;
}

// In place to edit (the lock held to the end of the write), into a copy or for a dry run only
// to read. Where the names do not look like names, a write goes on only when forced.
bool Open(const WriteRequest& request, const WriteCommand& command, WriteOutcome& outcome)
{
    outcome.image = OpenImageForCommand(request.romPath, request.InPlace() ? ImageFile::Use::Edit : ImageFile::Use::Read);
    if (!outcome.image.Loaded())
        return RefuseAs(outcome, WriteOutcome::Status::ImageRefused);
    // Places in doubt stop every write, an undo's too; names only where the command reads them.
    const bool placesDoubted = DoubtOf(outcome.image.catalog) == CatalogDoubt::Places;
    outcome.namesDoubted = (command.namesMatter || placesDoubted) && outcome.image.verdict == CommandImage::Verdict::Doubtful;
    const bool writes = !request.dryRun;
    if (outcome.namesDoubted && writes && (!request.force || !MayBeForced(outcome.image)))
        return RefuseAs(outcome, WriteOutcome::Status::Doubtful);
    outcome.forced = outcome.namesDoubted && writes;
    return true;
}

} // namespace

void RunWriteCommand(const WriteRequest& request, const WriteCommand& command, WriteOutcome& outcome)
{
    if (!OutputIsNoInput(request, command, outcome) || !Open(request, command, outcome))
        return;
    WriteCause cause = request.cause;
    const WritePlan plan = command.plan(outcome.image, cause);
    if (plan.refused) {
        outcome.status = WriteOutcome::Status::PlanRefused;
        return;
    }
    outcome.target = request.Target();
    if (request.dryRun) {
        outcome.status = WriteOutcome::Status::DryRun;
        return;
    }
    if (plan.patches.empty() && !request.ToCopy())
        return;
    ImageFile& image = *outcome.image.image;
    const WriteResult written = request.ToCopy() ? WritePatchesToCopy(image, request.outputPath, plan.patches, cause)
                                                 : WritePatches(image, plan.patches, cause);
    if ((outcome.problem = written.problem))
        outcome.status = WriteOutcome::Status::WriteFailed;
    outcome.movingEntries = written.movingEntries;
    outcome.notRecorded = written.notRecorded;
    outcome.notTrimmed = written.notTrimmed;
}
