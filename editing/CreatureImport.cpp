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
    if (!problem || problem.kind == FileProblem::Kind::TooLarge)
        outcome.csvIsImageOf = GameOfHead(text);
    outcome.csvProblem = problem;
    if (!outcome.csvIsImageOf && !problem)
        return true;
    outcome.status = ImportOutcome::Status::CsvRefused;
    return false;
}

} // namespace

ImportOutcome ImportCreatures(const ImportRequest& request)
{
    ImportOutcome outcome;
    const bool toCopy = !request.outputPath.empty();
    for (const std::string* input : {&request.romPath, &request.csvPath})
        if (toCopy && NameTheSameFile(*input, request.outputPath)) {
            outcome.status = ImportOutcome::Status::OutputIsInput;
            outcome.input = *input;
            return outcome;
        }
    switch (OpenImageToWrite(request.romPath, toCopy, request.dryRun, request.force, outcome.image, outcome.forced)) {
    case WriteOpening::Ready:
        break;
    case WriteOpening::ImageRefused:
        outcome.status = ImportOutcome::Status::ImageRefused;
        return outcome;
    case WriteOpening::Doubtful:
        outcome.status = ImportOutcome::Status::Doubtful;
        return outcome;
    }
    ImageFile& image = *outcome.image.image;
    const CreatureCatalog& catalog = outcome.image.catalog;
    CreatureRows rows = ReadCreatureRows(image.File(), catalog);
    if (rows.problem) {
        outcome.status = ImportOutcome::Status::TablesUnreadable;
        outcome.problem = rows.problem;
        return outcome;
    }

    std::string text;
    if (!ReadCsv(request.csvPath, outcome, text))
        return outcome;
    const ParsedCsv csv = ParseCreatureCsv(text);
    outcome.plan = PlanCreatureImport(csv, rows.rows);
    outcome.namesDiffering = static_cast<int>(outcome.plan.warnings.size()) + outcome.plan.unlistedWarnings;
    if (!outcome.plan.errors.empty()) {
        outcome.status = ImportOutcome::Status::CsvProblems;
        return outcome;
    }

    const std::vector<CreatureRow> after = WithChanges(rows.rows, outcome.plan.changes);
    outcome.list2After = CheckNumberTable(after, NumberTable::List2);
    outcome.list3After = CheckNumberTable(after, NumberTable::List3);
    // Either list: the table holds the national numbers of the ????? numbers.
    for (const PlannedChange& change : outcome.plan.changes)
        if (change.table == NumberTable::List3 || change.table == NumberTable::List2) {
            outcome.order = OrderStandingWith(image.File(), *catalog.table.game, after);
            break;
        }
    outcome.target = toCopy ? request.outputPath : request.romPath;
    if (request.dryRun) {
        outcome.status = ImportOutcome::Status::DryRun;
        return outcome;
    }
    if (outcome.plan.changes.empty() && !toCopy)
        return outcome;
    const SupportedGame& game = *catalog.table.game;
    const WriteResult written = toCopy
                                    ? WritePlannedChangesToCopy(image, request.outputPath, game, outcome.plan.changes, request.cause)
                                    : WritePlannedChanges(image, game, outcome.plan.changes, request.cause);
    if ((outcome.problem = written.problem))
        outcome.status = ImportOutcome::Status::WriteFailed;
    outcome.notRecorded = written.notRecorded;
    outcome.notTrimmed = written.notTrimmed;
    return outcome;
}
