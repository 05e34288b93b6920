/*
 * Words the outcome of importing a CSV file into an image. Refusals that stop the import before
 * its rows are judged are told first and end it. Warnings and errors on single rows follow, each
 * with its line number, and a plan with errors ends there with a total. Only then come a failed
 * write, warnings on unusual lists, the changes, and what they mean for the regional order table.
 */
#include "ImportMessages.h"

#include "CompanionMessages.h"
#include "CsvProblemMessages.h"
#include "editing/CreatureCsv.h"
#include "messages/Translation.h"
#include "Printable.h"
#include "WriteStageMessages.h"
#include "OrderMessages.h"

void TellImport(CompanionOutput& output, const ImportRequest& request, const ImportOutcome& outcome,
                const std::string& rightOrder)
{
    using Refusal = ImportOutcome::Refusal;
    if (!TellWriteStart(output, request, outcome, rightOrder))
        return;
    switch (outcome.refusal) {
    case Refusal::TablesUnreadable:
        output.Error(request.romPath, Fill(Tr("cannot read the number tables: %1"), {DescribeFileProblem(outcome.problem)}));
        return;
    case Refusal::CsvRefused:
        // Tested before the size, so that a file recognised as a ROM image is called one whatever
        // csvProblem says. The likely cause is swapped arguments, hence the example commands.
        if (outcome.csvIsImageOf)
            // TRANSLATORS: %1 is the game's title, %2 the program's name, %3 the image.
            output.Error(request.csvPath, Fill(Tr("this looks like a ROM image of %1, not a CSV file; the CSV goes second "
                                                  "(%2 export %3 -o numbers.csv writes one): %2 import %3 numbers.csv"),
                                               {std::string(outcome.csvIsImageOf->title), kProgram, ShellWord(request.romPath)}));
        else if (outcome.csvProblem.kind == FileProblem::Kind::TooLarge)
            output.Error(request.csvPath, Fill(Tr("cannot read: larger than %1 MiB, far more than a table of 411 "
                                                  "creatures; nothing written"),
                                               {std::to_string(kLargestCsvFile >> 20)}));
        else
            output.Error(request.csvPath,
                         Fill(Tr("cannot read: %1; nothing written"), {DescribeFileProblem(outcome.csvProblem)}));
        return;
    case Refusal::None:
    // Not told yet: the rows at fault are listed below before the closing total.
    case Refusal::CsvProblems:
        break;
    }

    const ImportPlan& plan = outcome.plan;
    const std::string csv = Printable(request.csvPath);
    // A CSV of the other language differs in nearly every name: one line says it.
    constexpr int kNamesListed = 10;
    // Quiet leaves out the warnings only; errors are still listed. Otherwise 11 differing rows
    // give the one summary line in place of the list, while 10 are listed row by row.
    if (output.quiet) {
    } else if (outcome.namesDiffering > kNamesListed) {
        output.Warning(request.csvPath,
                       Fill(TrN("the names differ from the image's in %1 row (a CSV of an image in another language?); "
                                "names are never written, only the numbers (--quiet leaves this out)",
                                "the names differ from the image's in %1 rows (a CSV of an image in another language?); "
                                "names are never written, only the numbers (--quiet leaves this out)",
                                outcome.namesDiffering),
                            {std::to_string(outcome.namesDiffering)}));
    } else {
        for (const CsvProblem& warning : plan.warnings)
            output.Warning(request.csvPath + ":" + std::to_string(warning.line), CsvProblemText(warning));
    }
    for (const CsvProblem& error : plan.errors)
        output.Error(request.csvPath + ":" + std::to_string(error.line), CsvProblemText(error));
    // The plan lists a limited number of errors and counts the rest, so this line keeps the list
    // from looking complete.
    if (plan.unlistedErrors > 0)
        output.err << kProgram << ": "
                   << Fill(TrN("%1 more problem in %2 not listed", "%1 more problems in %2 not listed", plan.unlistedErrors),
                           {std::to_string(plan.unlistedErrors), csv})
                   << '\n';
    if (outcome.refusal == Refusal::CsvProblems) {
        // Listed and unlisted errors together: 20 listed and 7 not give "27 problems".
        const auto problems = static_cast<long long>(plan.errors.size()) + plan.unlistedErrors;
        output.err << kProgram << ": "
                   << Fill(TrN("%1 problem in %2; nothing written", "%1 problems in %2; nothing written", problems),
                           {std::to_string(problems), csv})
                   << '\n';
        return;
    }
    if (TellWriteFailed(output, outcome))
        return;
    // Past TellWriteFailed this is still false when nothing was written, and the wording below
    // then says what would be rather than what is.
    const bool written = outcome.status == WriteOutcome::Status::Written;
    WarnIfUnusual(output, outcome.target, outcome.image.catalog, "list2", outcome.list2After, written);
    WarnIfUnusual(output, outcome.target, outcome.image.catalog, "list3", outcome.list3After, written);
    TellChanges(output, request, outcome, plan.changes, true);
    // The advice names the file that holds the new numbers: the target once written, otherwise the
    // image that was read.
    TellOrderAfter(output, written ? outcome.target : request.romPath, outcome.order, written);
}
