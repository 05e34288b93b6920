#include "SaveCreature.h"

#include "FileSystem.h"
#include "ImageEdit.h"

namespace {

bool ChangedSinceShown(const EntryRead& stored, const std::optional<std::uint16_t>& shown)
{
    return shown && !stored.problem && stored.value != *shown;
}

} // namespace

SaveOutcome SaveCreatureNumbers(const std::string& romPath, const SupportedGame& openedGame, const CreatureSave& save)
{
    SaveOutcome outcome;
    ImageFile image(romPath, ImageFile::Use::Edit);
    outcome.findings = image.Findings();
    switch (image.Problem().kind) {
    case FileProblem::Kind::None:
        break;
    case FileProblem::Kind::Busy:
        outcome.status = SaveOutcome::Status::Busy;
        return outcome;
    case FileProblem::Kind::PendingJournal:
        outcome.status = SaveOutcome::Status::PendingJournal;
        return outcome;
    default:
        if (IsPermissionProblem(image.Problem()) || image.Problem().kind == FileProblem::Kind::NoLocks) {
            // Write-protected, or no locks to keep writers apart: refused, never overridden.
            outcome.status = SaveOutcome::Status::WriteFailed;
            outcome.problem = image.Problem();
            return outcome;
        }
        outcome.status = SaveOutcome::Status::NotTheImage;
        outcome.now.problem = image.Problem();  // removed, write-protected, or no longer a regular file
        return outcome;
    }
    // Another program may have cut, replaced or removed the file since it was opened.
    outcome.now = ReadRomNameTable(image.File());
    if (outcome.now.status != RomNameTable::Status::Loaded || outcome.now.game != &openedGame) {
        outcome.status = SaveOutcome::Status::NotTheImage;
        return outcome;
    }
    outcome.now = {};

    outcome.stored = ReadCreatureNumbers(image.File(), openedGame, save.creatureIndex);
    if (ChangedSinceShown(outcome.stored.list2, save.shownList2) || ChangedSinceShown(outcome.stored.list3, save.shownList3)) {
        outcome.status = SaveOutcome::Status::ChangedElsewhere;
        return outcome;
    }
    std::vector<PlannedChange> changes;
    if (save.list2)
        changes.push_back({save.creatureIndex, NumberTable::List2, outcome.stored.list2.value, *save.list2});
    if (save.list3)
        changes.push_back({save.creatureIndex, NumberTable::List3, outcome.stored.list3.value, *save.list3});
    if ((outcome.problem = WritePlannedChanges(image, openedGame, changes)))
        outcome.status = SaveOutcome::Status::WriteFailed;
    return outcome;
}
