#include "SaveCreature.h"

#include "CommandImage.h"

namespace {

bool ChangedSinceShown(const EntryRead& stored, const std::optional<std::uint16_t>& shown)
{
    return shown && !stored.problem && stored.value != *shown;
}

// The same game and revision, whole, with its tables where opening found them: another
// program may have replaced the file or moved the tables since.
bool StillTheImageOpened(const RomNameTable& now, const RomNameTable& opened)
{
    return now.game == opened.game && now.located.used == opened.located.used;
}

} // namespace

SaveOutcome SaveCreature(const SaveRequest& request)
{
    using Refusal = SaveOutcome::Refusal;
    SaveOutcome outcome;
    const CreatureSave& save = request.save;
    const auto refuse = [&](Refusal refusal) {
        outcome.refusal = refusal;
        return WritePlan{true, {}};
    };
    const auto plan = [&](const CommandImage& image, WriteCause&) {
        if (!StillTheImageOpened(image.catalog.table, request.opened))
            return refuse(Refusal::NotTheImage);
        const RawFile& file = image.image->File();
        const TablePlaces& places = request.opened.located.used;
        outcome.stored = ReadCreatureNumbers(file, places, save.creatureIndex);
        if (ChangedSinceShown(outcome.stored.list2, save.shownList2) || ChangedSinceShown(outcome.stored.list3, save.shownList3))
            return refuse(Refusal::ChangedElsewhere);
        // Only what changes: an entry written with the value it holds would be recorded too, and
        // another program's later change of it would then block taking this Save back.
        const auto change = [&](NumberTable table, const EntryRead& stored, const std::optional<std::uint16_t>& value) {
            // An entry the table does not have (past an expansion's ????? list) is never written.
            if (value && !stored.absent && (stored.problem || stored.value != *value))
                outcome.changes.push_back({save.creatureIndex, table, stored.value, *value});
        };
        change(NumberTable::List2, outcome.stored.list2, save.list2);
        change(NumberTable::List3, outcome.stored.list3, save.list3);
        if (!outcome.changes.empty())
            if (const CreatureRows rows = ReadNumberRows(file, places); !rows.problem)
                outcome.standing = StandingAfter(file, places, WithChanges(rows.rows, outcome.changes), outcome.changes);
        return WritePlan{false, PatchesOf(places, outcome.changes)};
    };
    RunWriteCommand(request, {plan, {}}, outcome);
    // A file that is no longer the image opened is told as such first, whatever its code says of
    // its tables: the runner judges the doubt before the plan can compare.
    if (outcome.status == SaveOutcome::Status::Doubtful && !StillTheImageOpened(outcome.image.catalog.table, request.opened)) {
        outcome.status = SaveOutcome::Status::PlanRefused;
        outcome.refusal = Refusal::NotTheImage;
    }
    if (outcome.image.image)
        outcome.findings = outcome.image.image->Findings();
    return outcome;
}
