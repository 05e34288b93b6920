/*
 * Resolves a typed key to one creature and plans the change of its numbers. SetCreatureNumbers
 * first refuses requests that are wrong by themselves, then gives RunWriteCommand a lambda that
 * finds the creature, reads its stored entries, parses the typed values against them and returns
 * patches for those that differ. Refusals and findings go into the shared outcome, where the
 * refusal says which of the other fields matter.
 */
#include "CreatureSet.h"

#include "CreatureCsv.h"
#include "OrderTable.h"
#include "NumberCheck.h"

CreatureLookup FindCreature(const CreatureCatalog& catalog, const std::string& key)
{
    CreatureLookup found;
    // Numbers win over names: a key that reads as a creature number of this catalog is never
    // looked up as a name. One past the last creature gives -1 and is then tried as a name.
    if ((found.index = ParseItemNumber(key, static_cast<int>(catalog.names.size()))) >= 0)
        return found;
    found.named = CreaturesNamed(catalog, key);
    if (found.named.size() == 1)
        found.index = found.named.front();
    else if (found.named.empty())
        found.near = CreaturesNear(catalog, key);
    return found;
}

SetOutcome SetCreatureNumbers(const SetRequest& request)
{
    using Refusal = SetOutcome::Refusal;
    SetOutcome outcome;
    const auto refuse = [&](Refusal refusal) {
        outcome.refusal = refusal;
        return WritePlan{true, {}};
    };
    const auto given = [&](NumberTable table) -> const std::optional<std::string>& {
        return table == NumberTable::List2 ? request.list2 : request.list3;
    };
    // What is wrong with the command line alone is refused before the image is opened.
    if (!request.list2 && !request.list3)
        outcome.refusal = Refusal::NothingAsked;
    // ParseNumberCell reads an empty cell as "no number", so a blank value let through here would
    // erase the stored one. The test on refusal keeps the first finding: with both values blank,
    // List2 is the table reported.
    for (const NumberTable table : {NumberTable::List2, NumberTable::List3})
        if (given(table) && given(table)->find_first_not_of(" \t") == std::string::npos && outcome.refusal == Refusal::None) {
            outcome.refusal = Refusal::EmptyValue;
            outcome.table = table;
        }
    if (outcome.refusal != Refusal::None) {
        // RunWriteCommand is not reached on this path, so the status has to be set here.
        outcome.status = SetOutcome::Status::PlanRefused;
        return outcome;
    }

    const auto plan = [&](const CommandImage& opened, WriteCause&) {
        const CreatureCatalog& catalog = opened.catalog;
        const CreatureLookup found = FindCreature(catalog, request.creature);
        if ((outcome.creature = found.index) < 0) {
            outcome.lookup = found;
            return refuse(found.named.empty() ? Refusal::NoSuchCreature : Refusal::SeveralCreatures);
        }
        const RawFile& image = opened.image->File();
        const TablePlaces& places = catalog.table.located.used;
        const CreatureNumbers stored = ReadCreatureNumbers(image, places, outcome.creature);
        // An absent List3 entry carries no problem and passes, so List2 can still be set for such
        // a creature.
        for (const FileProblem* problem : {&stored.list2.problem, &stored.list3.problem})
            if ((outcome.problem = *problem))
                return refuse(Refusal::CannotReadCreature);
        for (const NumberTable table : {NumberTable::List2, NumberTable::List3}) {
            if (!given(table))
                continue;
            if (table == NumberTable::List3 && stored.list3.absent)
                return refuse(Refusal::NoList3Entry);
            const std::uint16_t storedValue = table == NumberTable::List2 ? stored.list2.value : stored.list3.value;
            // The stored value goes along because a number above 900 is accepted only if it is
            // already there: with 1000 stored, "1000" parses and then makes no change, while
            // "1001" is refused.
            const auto value = *given(table) == "-" ? std::optional<std::uint16_t>(kNoNumber) : ParseNumberCell(*given(table), storedValue);
            if (!value) {
                outcome.table = table;
                outcome.value = *given(table);
                return refuse(Refusal::BadValue);
            }
            if (*value != storedValue)
                outcome.changes.push_back({outcome.creature, table, storedValue, *value});
        }
        // The table holds national numbers too: a new one of a creature in the regional list is not in it.
        if (!outcome.changes.empty())
            if (const CreatureRows rows = ReadCreatureRows(image, catalog); !rows.problem) {
                // The standing only informs: if the rows cannot be read, its fields keep their
                // defaults and the plan is returned all the same.
                const std::vector<CreatureRow> after = WithChanges(rows.rows, outcome.changes);
                const WriteStanding standing = StandingAfter(image, places, after, outcome.changes);
                outcome.order = OrderStandingOf(standing.order);
                outcome.list2Shared = standing.list2Shared;
                outcome.list3Shared = standing.list3Shared;
            }
        return WritePlan{false, PatchesOf(places, outcome.changes)};
    };
    RunWriteCommand(request, {plan, {}}, outcome);
    return outcome;
}
