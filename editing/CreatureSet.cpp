#include "CreatureSet.h"

#include "CreatureCsv.h"
#include "OrderTable.h"
#include "SaveCreature.h"

CreatureLookup FindCreature(const CreatureCatalog& catalog, const std::string& key)
{
    CreatureLookup found;
    if ((found.index = ParseItemNumber(key)) >= 0)
        return found;
    found.named = CreaturesNamed(catalog, key);
    if (found.named.size() == 1)
        found.index = found.named.front();
    return found;
}

SetOutcome SetCreatureNumbers(const SetRequest& request)
{
    SetOutcome outcome;
    const auto given = [&](NumberTable table) -> const std::optional<std::string>& {
        return table == NumberTable::List2 ? request.list2 : request.list3;
    };
    if (!request.list2 && !request.list3) {
        outcome.status = SetOutcome::Status::NothingAsked;
        return outcome;
    }
    for (const NumberTable table : {NumberTable::List2, NumberTable::List3})
        if (given(table) && given(table)->find_first_not_of(" \t") == std::string::npos) {
            outcome.status = SetOutcome::Status::EmptyValue;
            outcome.table = table;
            return outcome;
        }

    outcome.image = OpenImageForCommand(request.romPath, ImageFile::Use::Edit);
    if (!outcome.image.Loaded()) {
        outcome.status = SetOutcome::Status::ImageRefused;
        return outcome;
    }
    if (outcome.image.verdict == CommandImage::Verdict::Doubtful && !request.force) {
        outcome.status = SetOutcome::Status::Doubtful;
        return outcome;
    }
    outcome.forced = outcome.image.verdict == CommandImage::Verdict::Doubtful;
    const CreatureCatalog& catalog = outcome.image.catalog;
    const CreatureLookup found = FindCreature(catalog, request.creature);
    if ((outcome.creature = found.index) < 0) {
        outcome.status = found.named.empty() ? SetOutcome::Status::NoSuchCreature : SetOutcome::Status::SeveralCreatures;
        outcome.named = found.named;
        return outcome;
    }
    const SupportedGame& game = *catalog.table.game;
    const CreatureNumbers stored = ReadCreatureNumbers(outcome.image.image->File(), game, outcome.creature);
    for (const FileProblem* problem : {&stored.list2.problem, &stored.list3.problem})
        if (*problem) {
            outcome.status = SetOutcome::Status::CannotReadCreature;
            outcome.problem = *problem;
            return outcome;
        }

    CreatureSave save{outcome.creature, {}, {}, stored.list2.value, stored.list3.value};
    for (const NumberTable table : {NumberTable::List2, NumberTable::List3}) {
        if (!given(table))
            continue;
        const std::uint16_t storedValue = table == NumberTable::List2 ? stored.list2.value : stored.list3.value;
        const auto value = *given(table) == "-" ? std::optional<std::uint16_t>(kNoNumber) : ParseNumberCell(*given(table), storedValue);
        if (!value) {
            outcome.status = SetOutcome::Status::BadValue;
            outcome.table = table;
            outcome.value = *given(table);
            return outcome;
        }
        if (*value != storedValue)
            (table == NumberTable::List2 ? save.list2 : save.list3) = *value;
    }
    if (!save.list2 && !save.list3) {
        outcome.status = SetOutcome::Status::Unchanged;
        return outcome;
    }
    // As the window's Save writes, under the lock taken for this command.
    const SaveOutcome saved = SaveCreatureNumbersInto(*outcome.image.image, game, save, request.cause);
    outcome.changes = saved.changes;
    outcome.notRecorded = saved.notRecorded;
    outcome.notTrimmed = saved.notTrimmed;
    if (saved.status != SaveOutcome::Status::Saved) {
        outcome.status = SetOutcome::Status::WriteFailed;
        outcome.problem = saved.problem;
        return outcome;
    }
    // The table holds national numbers too: a new one of a creature in the regional list is not in it.
    if (save.list2 || save.list3) {
        const CreatureRows now = ReadCreatureRows(outcome.image.image->File(), catalog);
        if (!now.problem)
            outcome.order = OrderStandingWith(outcome.image.image->File(), game, now.rows);
    }
    return outcome;
}
