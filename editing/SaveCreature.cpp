#include "SaveCreature.h"

#include "CommandImage.h"
#include "ImageEdit.h"

namespace {

bool ChangedSinceShown(const EntryRead& stored, const std::optional<std::uint16_t>& shown)
{
    return shown && !stored.problem && stored.value != *shown;
}

// Opened as the save needs it, and still the complete image of the game opened: true.
// Otherwise outcome says why.
bool StillTheImage(const ImageFile& image, bool edit, const SupportedGame& openedGame, SaveOutcome& outcome)
{
    outcome.findings = image.Findings();
    switch (RefusalOf(image.Problem(), edit)) {
    case OpenRefusal::None:
        break;
    case OpenRefusal::Busy:
        outcome.status = SaveOutcome::Status::Busy;
        return false;
    case OpenRefusal::PendingJournal:
        outcome.status = SaveOutcome::Status::PendingJournal;
        return false;
    case OpenRefusal::WriteProtected:
    case OpenRefusal::NoLocks:
        outcome.status = SaveOutcome::Status::WriteFailed;  // refused, never overridden
        outcome.problem = image.Problem();
        return false;
    case OpenRefusal::Unreadable:
        outcome.status = SaveOutcome::Status::NotTheImage;
        outcome.now.problem = image.Problem();  // removed, or no longer a regular file
        return false;
    }
    // Another program may have cut, replaced or removed the file since it was opened.
    outcome.now = ReadRomNameTable(image.File());
    if (outcome.now.status != RomNameTable::Status::Loaded || outcome.now.game != &openedGame) {
        outcome.status = SaveOutcome::Status::NotTheImage;
        return false;
    }
    outcome.now = {};
    return true;
}

// The numbers stored now, and the changes the save makes of them; false: another program
// changed them since they were shown.
bool PlanSave(const ImageFile& image, const SupportedGame& game, const CreatureSave& save, SaveOutcome& outcome)
{
    outcome.stored = ReadCreatureNumbers(image.File(), game, save.creatureIndex);
    if (ChangedSinceShown(outcome.stored.list2, save.shownList2) || ChangedSinceShown(outcome.stored.list3, save.shownList3)) {
        outcome.status = SaveOutcome::Status::ChangedElsewhere;
        return false;
    }
    if (save.list2)
        outcome.changes.push_back({save.creatureIndex, NumberTable::List2, outcome.stored.list2.value, *save.list2});
    if (save.list3)
        outcome.changes.push_back({save.creatureIndex, NumberTable::List3, outcome.stored.list3.value, *save.list3});
    return true;
}

void TakeWritten(const WriteResult& written, SaveOutcome& outcome)
{
    if ((outcome.problem = written.problem))
        outcome.status = SaveOutcome::Status::WriteFailed;
    outcome.notRecorded = written.notRecorded;
}

} // namespace

SaveOutcome SaveCreatureNumbers(const std::string& romPath, const SupportedGame& openedGame, const CreatureSave& save,
                                const WriteCause& cause)
{
    ImageFile image(romPath, ImageFile::Use::Edit);
    SaveOutcome outcome;
    if (!StillTheImage(image, true, openedGame, outcome))
        return outcome;
    SaveOutcome written = SaveCreatureNumbersInto(image, openedGame, save, cause);
    written.findings = std::move(outcome.findings);
    return written;
}

SaveOutcome SaveCreatureNumbersInto(ImageFile& image, const SupportedGame& game, const CreatureSave& save,
                                    const WriteCause& cause)
{
    SaveOutcome outcome;
    if (PlanSave(image, game, save, outcome))
        TakeWritten(WritePlannedChanges(image, game, outcome.changes, cause), outcome);
    return outcome;
}

SaveOutcome SaveCreatureNumbersToCopy(const std::string& romPath, const std::string& copyPath,
                                      const SupportedGame& openedGame, const CreatureSave& save, const WriteCause& cause)
{
    const ImageFile image(romPath, ImageFile::Use::Read);
    SaveOutcome outcome;
    if (StillTheImage(image, false, openedGame, outcome) && PlanSave(image, openedGame, save, outcome))
        TakeWritten(WritePlannedChangesToCopy(image, copyPath, openedGame, outcome.changes, cause), outcome);
    return outcome;
}
