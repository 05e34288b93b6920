#include "SaveCreature.h"

#include "CommandImage.h"
#include "ImageEdit.h"

namespace {

bool ChangedSinceShown(const EntryRead& stored, const std::optional<std::uint16_t>& shown)
{
    return shown && !stored.problem && stored.value != *shown;
}

// Opened as the save needs it, and still the complete image of the game opened with its tables
// where opening found them: true. Otherwise outcome says why.
bool StillTheImage(const ImageFile& image, bool edit, const RomNameTable& opened, SaveOutcome& outcome)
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
    outcome.now = ReadRomNameTable(image.File(), image.Tables());
    if (outcome.now.status != RomNameTable::Status::Loaded || outcome.now.game != opened.game
        || outcome.now.located.used != opened.located.used) {
        outcome.status = SaveOutcome::Status::NotTheImage;
        return false;
    }
    if (outcome.now.located.WritesRefused()) {
        outcome.status = SaveOutcome::Status::TablesInDoubt;
        return false;
    }
    outcome.now = {};
    return true;
}

// The numbers stored now, and the changes the save makes of them; false: another program
// changed them since they were shown.
bool PlanSave(const ImageFile& image, const TablePlaces& places, const CreatureSave& save, SaveOutcome& outcome)
{
    outcome.stored = ReadCreatureNumbers(image.File(), places, save.creatureIndex);
    if (ChangedSinceShown(outcome.stored.list2, save.shownList2) || ChangedSinceShown(outcome.stored.list3, save.shownList3)) {
        outcome.status = SaveOutcome::Status::ChangedElsewhere;
        return false;
    }
    // Only what changes: an entry written with the value it holds would be recorded too, and
    // another program's later change of it would then block taking this Save back.
    const auto change = [&](NumberTable table, const EntryRead& stored, const std::optional<std::uint16_t>& value) {
        // An entry the table does not have (past an expansion's ????? list) is never written.
        if (value && !stored.absent && (stored.problem || stored.value != *value))
            outcome.changes.push_back({save.creatureIndex, table, stored.value, *value});
    };
    change(NumberTable::List2, outcome.stored.list2, save.list2);
    change(NumberTable::List3, outcome.stored.list3, save.list3);
    return true;
}

void TakeWritten(const WriteResult& written, SaveOutcome& outcome)
{
    if ((outcome.problem = written.problem))
        outcome.status = SaveOutcome::Status::WriteFailed;
    outcome.notRecorded = written.notRecorded;
    outcome.notTrimmed = written.notTrimmed;
    outcome.movingEntries = written.movingEntries;
}

// What the game sees once the save is in the file (written: in the image read now; else a copy,
// the image with the changes).
void JudgeStanding(const ImageFile& image, const TablePlaces& places, bool written, SaveOutcome& outcome)
{
    if (outcome.status != SaveOutcome::Status::Saved || outcome.changes.empty())
        return;
    const CreatureRows rows = ReadNumberRows(image.File(), places);
    if (!rows.problem)
        outcome.standing = StandingAfter(image.File(), places, written ? rows.rows : WithChanges(rows.rows, outcome.changes),
                                         outcome.changes);
}

} // namespace

SaveOutcome SaveCreatureNumbers(const std::string& romPath, const RomNameTable& opened, const CreatureSave& save,
                                const WriteCause& cause)
{
    ImageFile image(romPath, ImageFile::Use::Edit);
    SaveOutcome outcome;
    if (StillTheImage(image, true, opened, outcome) && PlanSave(image, opened.located.used, save, outcome)
        && !outcome.changes.empty())
        TakeWritten(WritePlannedChanges(image, opened.located.used, outcome.changes, cause), outcome);
    JudgeStanding(image, opened.located.used, true, outcome);
    return outcome;
}

SaveOutcome SaveCreatureNumbersToCopy(const std::string& romPath, const std::string& copyPath, const RomNameTable& opened,
                                      const CreatureSave& save, const WriteCause& cause)
{
    const ImageFile image(romPath, ImageFile::Use::Read);
    SaveOutcome outcome;
    if (StillTheImage(image, false, opened, outcome) && PlanSave(image, opened.located.used, save, outcome))
        TakeWritten(WritePlannedChangesToCopy(image, copyPath, opened.located.used, outcome.changes, cause), outcome);
    JudgeStanding(image, opened.located.used, false, outcome);
    return outcome;
}
