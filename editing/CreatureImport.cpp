/*
 * Turns a CSV and an opened image into the patches of one write. ImportCreatures hands
 * RunWriteCommand a planning lambda, which reads the image's rows first, then the CSV, compares
 * the two and returns either a refusal without patches or the patches for the changed entries. The
 * lambda records what it finds in the captured outcome, so a refusal still leaves the details
 * there for the caller.
 */
#include "CreatureImport.h"

#include "files/FileWithLimit.h"
#include "OrderTable.h"
#include "rom/SupportedGames.h"

namespace {

// The CSV's text; an image in its place (swapped arguments) is told, not read as a table.
bool ReadCsv(const std::string& csvPath, ImportOutcome& outcome, std::string& text)
{
    const FileProblem problem = ReadFileWithLimit(csvPath, kLargestCsvFile, text);
    // An image is most often larger than any CSV: only then is its start read on its own.
    if (problem.kind == FileProblem::Kind::TooLarge) {
        const RawFile csv(csvPath, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
        text = csv.IsOpen() ? HeadOf(csv) : std::string();
    }
    // After other read failures there is no text to judge, so the game is looked up only for a
    // file read whole or for the head of an oversized one.
    if (!problem || problem.kind == FileProblem::Kind::TooLarge)
        outcome.csvIsImageOf = GameOfHead(text);
    outcome.csvProblem = problem;
    // An oversized file that is no image still fails here, because problem keeps TooLarge.
    return !outcome.csvIsImageOf && !problem;
}

} // namespace

ImportOutcome ImportCreatures(const ImportRequest& request)
{
    ImportOutcome outcome;
    const auto refuse = [&](ImportOutcome::Refusal refusal) {
        outcome.refusal = refusal;
        return WritePlan{true, {}};
    };
    const auto plan = [&](const CommandImage& opened, WriteCause&) {
        const RawFile& image = opened.image->File();
        const CreatureCatalog& catalog = opened.catalog;
        CreatureRows rows = ReadCreatureRows(image, catalog);
        if ((outcome.problem = rows.problem))
            return refuse(ImportOutcome::Refusal::TablesUnreadable);
        std::string text;
        if (!ReadCsv(request.csvPath, outcome, text))
            return refuse(ImportOutcome::Refusal::CsvRefused);
        outcome.plan = PlanCreatureImport(ParseCreatureCsv(text, static_cast<int>(rows.rows.size())), rows.rows);
        // Listing stops at 100 warnings: 130 differing names are 100 listed plus 30 unlisted.
        outcome.namesDiffering = static_cast<int>(outcome.plan.warnings.size()) + outcome.plan.unlistedWarnings;
        if (!outcome.plan.errors.empty())
            return refuse(ImportOutcome::Refusal::CsvProblems);

        // The image still holds the old numbers at this point, so the checks run on rows with the
        // changes applied in memory.
        const std::vector<CreatureRow> after = WithChanges(rows.rows, outcome.plan.changes);
        outcome.list2After = CheckNumberTable(after, NumberTable::List2);
        outcome.list3After = CheckNumberTable(after, NumberTable::List3);
        const TablePlaces& places = catalog.table.located.used;
        // Either list: the table holds the national numbers of the ????? numbers.
        for (const PlannedChange& change : outcome.plan.changes)
            if (change.table == NumberTable::List3 || change.table == NumberTable::List2) {
                // Every change is already in after, so one look at the order table covers them
                // all.
                outcome.order = OrderStandingWith(image, places, after);
                break;
            }
        return WritePlan{false, PatchesOf(places, outcome.plan.changes)};
    };
    RunWriteCommand(request, {plan, {request.csvPath}}, outcome);
    return outcome;
}
