/*
 * Compares the regional order table with the creatures' two numbers and plans the entries that
 * bring it in step. CheckOrderTable is the centre: it takes rows and a table already read, and the
 * standing, the report and the write all rest on its result. OrderChanges turns that result into
 * changes, which BringOrderInStep hands to RunWriteCommand as patches. Look at found before
 * Refused(), because a check that judged nothing is not refused either.
 */
#include "OrderTable.h"

#include <algorithm>
#include <map>
#include <set>

OrderTable ReadOrderTable(const RawFile& image, const TablePlaces& places)
{
    OrderTable table;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(places.Bytes(NumberTable::Order)));
    std::size_t got = 0;
    if ((table.problem = image.ReadAt(places.order, bytes.data(), bytes.size(), &got)))
        return table;
    // A short read leaves entries empty, so part of a table is not judged.
    if (got != bytes.size()) {
        table.problem = FileProblem::Of(FileProblem::Kind::OutsideFile);
        return table;
    }
    for (std::size_t i = 0; i < bytes.size(); i += kNumberEntryWidth)
        table.entries.push_back(static_cast<std::uint16_t>(bytes[i] | bytes[i + 1] << 8));
    return table;
}

namespace {

bool IsNational(std::uint16_t value)
{
    return value != 0 && value <= kLargestNumber;
}

// The game reads every entry as a national number. A table that order or another tool left with
// a few entries that are not (or repeat) is still the table; a place of other data is not.
bool LooksLikeOrderTable(const std::vector<std::uint16_t>& entries)
{
    std::map<std::uint16_t, int> count;
    for (const std::uint16_t entry : entries)
        ++count[entry];
    int own = 0;
    // Every copy of a repeated number fails to count, not just the later ones. 1, 2, 3, 3 gives 2
    // of 4, which is not more than half; a table of 411 entries needs 206.
    for (const std::uint16_t entry : entries)
        own += IsNational(entry) && count[entry] == 1;
    return own > static_cast<int>(entries.size() / 2);
}

std::vector<int> CreaturesSharing(const std::map<int, std::vector<int>>& creaturesBy)
{
    std::vector<int> sharing;
    for (const auto& [value, creatures] : creaturesBy)
        if (creatures.size() > 1)
            sharing.insert(sharing.end(), creatures.begin(), creatures.end());
    // The groups come in order of the shared number; sorting puts the creatures in order of their
    // index.
    std::sort(sharing.begin(), sharing.end());
    return sharing;
}

// The places no creature names whose entry would repeat one or be none, and what they take.
std::vector<OrderFill> FillsOf(const std::vector<std::uint16_t>& entries, const std::map<int, std::uint16_t>& nationalAt)
{
    std::set<std::uint16_t> held;
    for (const auto& [regional, national] : nationalAt)
        held.insert(national);
    std::vector<int> unheld;
    for (int regional = 1; regional <= static_cast<int>(entries.size()); ++regional) {
        if (nationalAt.count(regional))
            continue;
        const std::uint16_t entry = entries[static_cast<std::size_t>(regional - 1)];
        // The insert fails for a number already held, so the first unnamed place with it keeps it
        // and later ones are filled.
        if (IsNational(entry) && held.insert(entry).second)
            continue;
        unheld.push_back(regional);
    }
    std::vector<std::uint16_t> takes;
    for (const std::uint16_t entry : std::set<std::uint16_t>(entries.begin(), entries.end()))
        if (IsNational(entry) && !held.count(entry))
            takes.push_back(entry);  // moved out of the table by the write
    for (std::uint16_t national = 1; national <= kLargestNumber && takes.size() < unheld.size(); ++national)
        if (!held.count(national) && std::find(takes.begin(), takes.end(), national) == takes.end())
            takes.push_back(national);
    std::vector<OrderFill> fills;
    for (std::size_t i = 0; i < unheld.size(); ++i)
        fills.push_back({unheld[i], entries[static_cast<std::size_t>(unheld[i] - 1)], takes[i]});
    return fills;
}

}  // namespace

OrderCheck CheckOrderTable(const std::vector<CreatureRow>& rows, const OrderTable& table)
{
    OrderCheck check;
    if (table.problem || table.entries.empty() || !LooksLikeOrderTable(table.entries))
        return check;
    const int places = check.places = static_cast<int>(table.entries.size());
    check.found = true;
    std::map<int, std::vector<int>> creaturesAt;
    std::map<int, std::vector<int>> creaturesOfNational;
    std::map<int, std::uint16_t> nationalAt;
    for (const CreatureRow& row : rows) {
        if (!row.list3 || *row.list3 == 0 || *row.list3 == kNoNumber)
            continue;  // not in the regional list
        const int regional = *row.list3;
        if (regional > places) {
            check.outside.push_back(row.creatureIndex);
            continue;
        }
        creaturesAt[regional].push_back(row.creatureIndex);
        // With a repeated regional number the last row wins here, but repeated is then not empty
        // and FillsOf is not reached.
        nationalAt[regional] = row.list2;
        if (IsNational(row.list2))
            creaturesOfNational[row.list2].push_back(row.creatureIndex);
        else
            check.withoutNational.push_back(row.creatureIndex);
        const std::uint16_t holds = table.entries[static_cast<std::size_t>(regional - 1)];
        // For regional number 3 the entry compared is entries[2]. If it holds 25 and the
        // creature's list2 is 26, the place is noted to go from 25 to 26.
        if (holds != row.list2)
            check.disagreements.push_back({row.creatureIndex, regional, holds, row.list2});
    }
    check.repeated = CreaturesSharing(creaturesAt);
    check.sharedNational = CreaturesSharing(creaturesOfNational);
    if (check.Refused())
        return check;
    check.fills = FillsOf(table.entries, nationalAt);
    return check;
}

std::vector<PlannedChange> OrderChanges(const OrderCheck& check)
{
    std::vector<PlannedChange> changes;
    // Disagreements lie at places a creature names and fills at places none does, so no entry is
    // changed twice when the check was not refused. For this table creatureIndex carries the
    // entry's index, not a creature.
    for (const OrderDisagreement& place : check.disagreements)
        changes.push_back({place.regional - 1, NumberTable::Order, place.holds, place.national});
    for (const OrderFill& fill : check.fills)
        changes.push_back({fill.regional - 1, NumberTable::Order, fill.holds, fill.takes});
    // In the table's order.
    std::sort(changes.begin(), changes.end(),
              [](const PlannedChange& a, const PlannedChange& b) { return a.creatureIndex < b.creatureIndex; });
    return changes;
}

OrderOutcome BringOrderInStep(const WriteRequest& request)
{
    OrderOutcome outcome;
    const auto refuse = [&](OrderOutcome::Refusal refusal) {
        outcome.refusal = refusal;
        return WritePlan{true, {}};
    };
    const auto plan = [&](const CommandImage& opened, WriteCause&) {
        const RawFile& image = opened.image->File();
        const TablePlaces& places = opened.catalog.table.located.used;
        const CreatureRows rows = ReadCreatureRows(image, opened.catalog);
        const OrderTable table = ReadOrderTable(image, places);
        // Tested before judging, since an unreadable table would otherwise be reported as
        // NotFound.
        if ((outcome.problem = rows.problem ? rows.problem : table.problem))
            return refuse(OrderOutcome::Refusal::TablesUnreadable);
        outcome.check = CheckOrderTable(rows.rows, table);
        if (!outcome.check.found)
            return refuse(OrderOutcome::Refusal::NotFound);
        if (outcome.check.Refused())
            return refuse(OrderOutcome::Refusal::Refused);
        outcome.changes = OrderChanges(outcome.check);
        return WritePlan{false, PatchesOf(places, outcome.changes)};
    };
    RunWriteCommand(request, {plan, {}}, outcome);
    return outcome;
}

OrderStanding OrderStandingWith(const RawFile& image, const TablePlaces& places, const std::vector<CreatureRow>& rows)
{
    // A failed read of the table ends as places -1, like a table that does not look like one.
    return OrderStandingOf(CheckOrderTable(rows, ReadOrderTable(image, places)));
}

OrderStanding OrderStandingOf(const OrderCheck& check)
{
    if (!check.found)
        return {};
    // A refused check has no fills, so only its disagreements are counted.
    return {static_cast<int>(check.disagreements.size() + check.fills.size()), check.Refused()};
}

OrderCheck CheckOrderOf(const CreatureTable& table)
{
    return CheckOrderTable(table.rows, ReadOrderTable(table.image.image->File(), table.image.catalog.table.located.used));
}
