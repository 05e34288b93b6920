#include "SetMessages.h"

#include "CompanionMessages.h"
#include "messages/Translation.h"
#include "Printable.h"
#include "text/CreatureName.h"
#include "WriteStageMessages.h"
#include "OrderMessages.h"

void TellSet(CompanionOutput& output, const SetRequest& request, const SetOutcome& outcome, const std::string& rightOrder)
{
    using Refusal = SetOutcome::Refusal;
    switch (outcome.refusal) {
    case Refusal::NothingAsked:
        output.Error(kProgram, Tr("set needs --list2, --list3 or both"));
        return;
    case Refusal::EmptyValue:
        // An empty value is most often an unset shell variable, not a wish for "none".
        // TRANSLATORS: %1 is list2 or list3, the option's name.
        output.Error(kProgram, Fill(Tr("--%1 is empty: give a number from 0 to 900, or - for none"), {TableName(outcome.table)}));
        return;
    default:
        break;
    }
    if (!TellWriteStart(output, request, outcome, rightOrder))
        return;
    const CreatureCatalog& catalog = outcome.image.catalog;
    switch (outcome.refusal) {
    case Refusal::NoSuchCreature:
    case Refusal::SeveralCreatures:
        TellLookup(output, request.creature, catalog, outcome.lookup);
        return;
    case Refusal::CannotReadCreature:
        output.Error(request.romPath, Fill(Tr("cannot read creature %1: %2"),
                                           {ItemNumberText(outcome.creature), DescribeFileProblem(outcome.problem)}));
        return;
    case Refusal::BadValue:
        // TRANSLATORS: %1 is list2 or list3.
        output.Error(outcome.value, Fill(Tr("%1 must be a number from 0 to 900, or - for none"), {TableName(outcome.table)}));
        return;
    case Refusal::NoList3Entry:
        // TRANSLATORS: %1 is a creature, "4F3 NAME"; %2 how many entries the ????? list has.
        output.Error(request.romPath, Fill(Tr("%1 has no ????? entry: this image's ????? list ends after its first %2 "
                                              "creatures, and the game reads none for the others; nothing written"),
                                           {CreaturesText(catalog, {outcome.creature}),
                                            std::to_string(catalog.table.located.used.list3Entries)}));
        return;
    default:
        break;
    }
    if (TellWriteFailed(output, outcome))
        return;
    if (outcome.changes.empty())
        // TRANSLATORS: %1 is a creature's number, %2 its name.
        output.out << Fill(Tr("%1 %2: unchanged"), {ItemNumberText(outcome.creature),
                                                   Printable(catalog.names[static_cast<std::size_t>(outcome.creature)])})
                   << '\n';
    const bool written = outcome.status == WriteOutcome::Status::Written;
    WarnIfUnusual(output, outcome.target, catalog, "list2", outcome.list2Shared, written);
    WarnIfUnusual(output, outcome.target, catalog, "list3", outcome.list3Shared, written);
    // In place, the changes say it all; a copy is named.
    TellChanges(output, request, outcome, outcome.changes, request.ToCopy());
    TellOrderAfter(output, outcome.target, outcome.order, true);
}
