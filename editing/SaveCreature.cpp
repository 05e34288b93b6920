#include "SaveCreature.h"

#include "CommandImage.h"
#include "ImageEdit.h"

namespace {

bool ChangedSinceShown(const EntryRead& stored, const std::optional<std::uint16_t>& shown)
{
    return shown && !stored.problem && stored.value != *shown;
}

// The creature's entries, written into the image opened to edit and checked.
SaveOutcome SaveCreatureNumbersInto(ImageFile& image, const TablePlaces& places, const CreatureSave& save,
                                    const WriteCause& cause)
{
    SaveOutcome outcome;
    outcome.stored = ReadCreatureNumbers(image.File(), places, save.creatureIndex);
    if (ChangedSinceShown(outcome.stored.list2, save.shownList2) || ChangedSinceShown(outcome.stored.list3, save.shownList3)) {
        outcome.status = SaveOutcome::Status::ChangedElsewhere;
        return outcome;
    }
    // Only what changes: an entry written with the value it holds would be recorded too, and
    // another program's later change of it would then block taking this Save back.
    std::vector<PlannedChange> changes;
    const auto change = [&](NumberTable table, const EntryRead& stored, const std::optional<std::uint16_t>& value) {
        if (value && (stored.problem || stored.value != *value))
            changes.push_back({save.creatureIndex, table, stored.value, *value});
    };
    change(NumberTable::List2, outcome.stored.list2, save.list2);
    change(NumberTable::List3, outcome.stored.list3, save.list3);
    outcome.changes = changes;
    if (changes.empty())
        return outcome;
    const WriteResult written = WritePlannedChanges(image, places, changes, cause);
    if ((outcome.problem = written.problem))
        outcome.status = SaveOutcome::Status::WriteFailed;
    outcome.notRecorded = written.notRecorded;
    outcome.notTrimmed = written.notTrimmed;
    return outcome;
}

} // namespace

SaveOutcome SaveCreatureNumbers(const std::string& romPath, const RomNameTable& opened, const CreatureSave& save,
                                const WriteCause& cause)
{
    ImageFile image(romPath, ImageFile::Use::Edit);
    SaveOutcome outcome;
    outcome.findings = image.Findings();
    switch (RefusalOf(image.Problem(), true)) {
    case OpenRefusal::None:
        break;
    case OpenRefusal::Busy:
        outcome.status = SaveOutcome::Status::Busy;
        return outcome;
    case OpenRefusal::PendingJournal:
        outcome.status = SaveOutcome::Status::PendingJournal;
        return outcome;
    case OpenRefusal::WriteProtected:
    case OpenRefusal::NoLocks:
        outcome.status = SaveOutcome::Status::WriteFailed;  // refused, never overridden
        outcome.problem = image.Problem();
        return outcome;
    case OpenRefusal::Unreadable:
        outcome.status = SaveOutcome::Status::NotTheImage;
        outcome.now.problem = image.Problem();  // removed, or no longer a regular file
        return outcome;
    }
    // Another program may have cut, replaced or removed the file since it was opened.
    outcome.now = ReadRomNameTable(image.File(), image.Tables());
    if (outcome.now.status != RomNameTable::Status::Loaded || outcome.now.game != opened.game
        || outcome.now.located.used != opened.located.used) {
        outcome.status = SaveOutcome::Status::NotTheImage;
        return outcome;
    }
    if (outcome.now.located.WritesRefused()) {
        outcome.status = SaveOutcome::Status::TablesInDoubt;
        return outcome;
    }
    outcome.now = {};
    SaveOutcome written = SaveCreatureNumbersInto(image, opened.located.used, save, cause);
    written.findings = std::move(outcome.findings);
    return written;
}

