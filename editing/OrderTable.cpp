#include "OrderTable.h"

#include <algorithm>
#include <map>
#include <set>

OrderTable ReadOrderTable(const RawFile& image, const TablePlaces& places)
{
    OrderTable table;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kCreatureCount) * kNumberEntryWidth);
    std::size_t got = 0;
    if ((table.problem = image.ReadAt(places.order, bytes.data(), bytes.size(), &got)))
        return table;
    if (got != bytes.size()) {
        table.problem = FileProblem::Of(FileProblem::Kind::OutsideFile);
        return table;
    }
    for (std::size_t i = 0; i < bytes.size(); i += kNumberEntryWidth)
        table.entries.push_back(static_cast<std::uint16_t>(bytes[i] | bytes[i + 1] << 8));
    return table;
}

OrderCheck CheckOrderTable(const std::vector<CreatureRow>& rows, const OrderTable& table)
{
    OrderCheck check;
    if (table.entries.size() != static_cast<std::size_t>(kCreatureCount))
        return check;
    std::set<std::uint16_t> seen;
    for (const std::uint16_t entry : table.entries)
        if (entry == 0 || entry > kLargestNumber || !seen.insert(entry).second)
            return check;
    check.found = true;
    std::map<int, std::vector<int>> creaturesAt;
    for (const CreatureRow& row : rows) {
        const int regional = row.list3;
        if (regional == 0 || row.list3 == kNoNumber)
            continue;  // not in the regional list
        if (regional > kCreatureCount) {
            check.outside.push_back(row.creatureIndex);
            continue;
        }
        creaturesAt[regional].push_back(row.creatureIndex);
        const std::uint16_t holds = table.entries[static_cast<std::size_t>(regional - 1)];
        if (holds != row.list2)
            check.disagreements.push_back({row.creatureIndex, regional, holds, row.list2});
    }
    for (const auto& [regional, creatures] : creaturesAt)
        if (creatures.size() > 1)
            check.repeated.insert(check.repeated.end(), creatures.begin(), creatures.end());
    return check;
}

std::vector<PlannedChange> OrderChanges(const OrderCheck& check)
{
    std::vector<PlannedChange> changes;
    for (const OrderDisagreement& place : check.disagreements)
        changes.push_back({place.regional - 1, NumberTable::Order, place.holds, place.national});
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
        if ((outcome.problem = rows.problem ? rows.problem : table.problem))
            return refuse(OrderOutcome::Refusal::TablesUnreadable);
        outcome.check = CheckOrderTable(rows.rows, table);
        if (!outcome.check.found)
            return refuse(OrderOutcome::Refusal::NotFound);
        if (!outcome.check.repeated.empty() || !outcome.check.outside.empty())
            return refuse(OrderOutcome::Refusal::Refused);
        outcome.changes = OrderChanges(outcome.check);
        return WritePlan{false, PatchesOf(places, outcome.changes)};
    };
    RunWriteCommand(request, {plan, {}}, outcome);
    return outcome;
}

int OrderDisagreementsWith(const RawFile& image, const TablePlaces& places, const std::vector<CreatureRow>& rows)
{
    const OrderCheck check = CheckOrderTable(rows, ReadOrderTable(image, places));
    return check.found ? static_cast<int>(check.disagreements.size()) : -1;
}

OrderCheck CheckOrderOf(const CreatureTable& table)
{
    return CheckOrderTable(table.rows, ReadOrderTable(table.image.image->File(), table.image.catalog.table.located.used));
}
