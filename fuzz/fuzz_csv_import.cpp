// Any CSV text is either planned or refused with messages; a refused one plans no change.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editing/CreatureCsv.h"
#include "editing/NumberEntries.h"
#include "rom/SupportedGames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<CreatureRow> current = [] {
        std::vector<CreatureRow> rows;
        for (int i = 0; i < kCreatureCount; ++i)
            rows.push_back({i, "Mon", static_cast<std::uint16_t>(i), i % 7 ? static_cast<std::uint16_t>(i * 3) : kNoNumber});
        return rows;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ImportPlan plan = PlanCreatureImport(ParseCreatureCsv(text), current);
    if (!plan.errors.empty() && !plan.changes.empty())
        std::abort();
    for (const PlannedChange& change : plan.changes)
        if (change.from == change.to || change.creatureIndex < 0 || change.creatureIndex >= kCreatureCount)
            std::abort();
    return 0;
}
