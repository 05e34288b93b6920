/*
 * Words everything the companion says about the regional order table: the section printed by a
 * check, the note after another write, and the outcome of the order command. The three share two
 * phrases, OrderRefusalText for why the table cannot be written and FillText for a place that no
 * creature claims. A place out of step is thus described alike wherever it is told. None of them
 * judges the table itself; they put into words an OrderCheck or OrderStanding worked out
 * beforehand.
 */
#include "OrderMessages.h"

#include "CompanionMessages.h"
#include "messages/Translation.h"
#include "Printable.h"
#include "text/CreatureName.h"
#include "WriteStageMessages.h"

namespace {

// What keeps order from writing the table, naming the creatures.
std::string OrderRefusalText(const CreatureCatalog& catalog, const OrderCheck& check)
{
    // Each kind of obstacle adds one reason with the creatures concerned, so a table with several
    // faults has them all told at once. With no obstacle the result is empty, so callers ask for
    // it only when the table is refused.
    std::vector<std::string> reasons;
    if (!check.repeated.empty())
        reasons.push_back(Fill(Tr("creatures share a ????? number (%1)"), {CreaturesText(catalog, check.repeated)}));
    if (!check.outside.empty())
        // TRANSLATORS: %2 is the order table's last place, 411 in the games.
        reasons.push_back(Fill(TrN("a ????? number lies past %2 (%1)", "????? numbers lie past %2 (%1)",
                                   static_cast<long long>(check.outside.size())),
                               {CreaturesText(catalog, check.outside), std::to_string(check.places)}));
    if (!check.withoutNational.empty())
        reasons.push_back(Fill(TrN("a creature of the regional list has no national number: none, 0 or past 900 (%1)",
                                   "creatures of the regional list have no national number: none, 0 or past 900 (%1)",
                                   static_cast<long long>(check.withoutNational.size())),
                               {CreaturesText(catalog, check.withoutNational)}));
    if (!check.sharedNational.empty())
        reasons.push_back(Fill(Tr("creatures of the regional list share a national number (%1)"),
                               {CreaturesText(catalog, check.sharedNational)}));
    std::string why;
    for (const std::string& reason : reasons)
        // TRANSLATORS: two reasons why order cannot write the table.
        why = why.empty() ? reason : Fill(Tr("%1; %2"), {why, reason});
    return why;
}

// How many creatures the refusal names: one alone reads "the order table cannot follow it".
std::size_t CreaturesInTheWay(const OrderCheck& check)
{
    // Sums the same four lists that OrderRefusalText words, so a new kind of obstacle has to be
    // added in both. The sum only selects between "it" and "them" and is not printed.
    return check.repeated.size() + check.outside.size() + check.withoutNational.size() + check.sharedNational.size();
}

std::string FillText(const OrderFill& fill)
{
    // A value of 0 or past kLargestNumber is no national number at all. A value in range is said
    // to stand at another place too, which is not looked up here: it holds because a fill is made
    // for such a place, and whoever builds fills has to keep to that.
    const bool heldElsewhere = fill.holds != 0 && fill.holds <= kLargestNumber;
    // TRANSLATORS: %1 is a ????? number, %2 the national number the order table holds at it, %3 the one order gives it.
    return Fill(heldElsewhere ? Tr("????? %1 is no creature's ????? number and the table holds %2 there, a national "
                                   "number it holds at another place too; order gives it %3, which the table would hold "
                                   "nowhere else")
                              : Tr("????? %1 is no creature's ????? number and the table holds %2 there, which is no "
                                   "national number; order gives it %3, which the table would hold nowhere else"),
                {std::to_string(fill.regional), NumberText(fill.holds), NumberText(fill.takes)});
}

} // namespace

// Prints a heading and then indented lines for each finding. Disagreements and fills are listed
// even when the table cannot be written, as they are true either way; only the last line depends
// on it.
void PrintOrderCheck(CompanionOutput& output, const std::string& romPath, const CreatureCatalog& catalog,
                     const OrderCheck& check)
{
    std::ostream& out = output.out;
    out << Tr("Regional order (the ????? list as the game builds it):") << '\n';
    // Without a table there is nothing to compare, so this returns before the lists are looked at
    // and never claims that the order is in step.
    if (!check.found) {
        out << "  "
            << Tr("the order table could not be found (most of its entries are not national numbers, each once); "
                  "nothing judged")
            << '\n';
        return;
    }
    // Places that belong to a creature and places that belong to none are added up, as order would
    // write both: 3 disagreements and 2 fills give "5 places disagree".
    const std::size_t places = check.disagreements.size() + check.fills.size();
    // Both conditions are needed, since creatures can stand in the way of order even while no
    // place is out of step.
    if (places == 0 && !check.Refused())
        out << "  " << Tr("in step with the two lists") << '\n';
    for (const OrderDisagreement& place : check.disagreements)
        // TRANSLATORS: %1 %2 a creature's number and name, %3 its ????? number, %4 the national number the order
        // table holds there, %5 the creature's national number.
        out << "  "
            << Fill(Tr("%1 %2 has ????? %3: the order table holds %4 there, so the regional list shows national number %4 "
                       "instead of %5"),
                    {ItemNumberText(place.creature), Printable(catalog.names[static_cast<std::size_t>(place.creature)]),
                     std::to_string(place.regional), NumberText(place.holds), NumberText(place.national)})
            << '\n';
    for (const OrderFill& fill : check.fills)
        out << "  " << FillText(fill) << '\n';
    // A refusal takes the place of the advice to run order, which would only be refused.
    if (check.Refused())
        // TRANSLATORS: %1 is the program's name, %2 why order cannot write the table.
        out << "  " << Fill(Tr("%1 order cannot write the table: %2"), {kProgram, Printable(OrderRefusalText(catalog, check))})
            << '\n';
    else if (places != 0)
        // TRANSLATORS: %2 is the program's name, %3 the image.
        out << "  "
            << Fill(TrN("%1 place disagrees; %2 order %3 brings it in step", "%1 places disagree; %2 order %3 brings them in step",
                        static_cast<long long>(places)),
                    {std::to_string(places), kProgram, ShellWord(romPath)})
            << '\n';
}

void TellOrderAfter(CompanionOutput& output, const std::string& romPath, const OrderStanding& order, bool written)
{
    if (order.places <= 0)
        return;  // nothing disagrees: whether order could write is check's to tell
    const std::string places = std::to_string(order.places);
    // Quoted for the shell, because the path goes into a command the user may copy.
    const std::string image = ShellWord(romPath);
    std::string said;
    // TRANSLATORS: %1 is how many places, %2 the program's name, %3 the image.
    if (order.refused && written)
        said = Fill(TrN("%1 place of the regional order table now disagrees with the ????? numbers; %2 order cannot write "
                        "the table yet; %2 check %3 tells why",
                        "%1 places of the regional order table now disagree with the ????? numbers; %2 order cannot write "
                        "the table yet; %2 check %3 tells why",
                        order.places),
                    {places, kProgram, image});
    else if (order.refused)
        said = Fill(TrN("%1 place of the regional order table would disagree with the ????? numbers; %2 order cannot "
                        "write the table yet; %2 check %3 tells why",
                        "%1 places of the regional order table would disagree with the ????? numbers; %2 order cannot "
                        "write the table yet; %2 check %3 tells why",
                        order.places),
                    {places, kProgram, image});
    else if (written)
        said = Fill(TrN("%1 place of the regional order table now disagrees with the ????? numbers; %2 order %3 brings it "
                        "in step",
                        "%1 places of the regional order table now disagree with the ????? numbers; %2 order %3 brings "
                        "them in step",
                        order.places),
                    {places, kProgram, image});
    else
        said = Fill(TrN("%1 place of the regional order table would disagree with the ????? numbers; %2 order %3 brings "
                        "it in step",
                        "%1 places of the regional order table would disagree with the ????? numbers; %2 order %3 brings "
                        "them in step",
                        order.places),
                    {places, kProgram, image});
    output.out << said << '\n';
}

// Tells the outcome of the order command. Refusals end it with "nothing written" or the file
// problem; after them come a failed write, a table already in step, and last the changes with a
// line for every filled place.
void TellOrder(CompanionOutput& output, const WriteRequest& request, const OrderOutcome& outcome, const std::string& rightOrder)
{
    using Refusal = OrderOutcome::Refusal;
    if (!TellWriteStart(output, request, outcome, rightOrder))
        return;
    const CreatureCatalog& catalog = outcome.image.catalog;
    switch (outcome.refusal) {
    case Refusal::TablesUnreadable:
        output.Error(request.romPath, Fill(Tr("cannot read the number tables: %1"), {DescribeFileProblem(outcome.problem)}));
        return;
    case Refusal::NotFound:
        output.Error(request.romPath, Tr("the regional order table could not be found (most of its entries are not "
                                         "national numbers, each once); nothing written"));
        return;
    case Refusal::Refused:
        // TRANSLATORS: %1 is why order cannot write the table, naming the creatures in the way.
        output.Error(request.romPath,
                     Fill(TrN("%1: the order table cannot follow it; nothing written (give each creature of the regional "
                              "list its own ????? number from 1 to %2 and its own national number from 1 to 900)",
                              "%1: the order table cannot follow them; nothing written (give each creature of the "
                              "regional list its own ????? number from 1 to %2 and its own national number from 1 to 900)",
                              static_cast<long long>(CreaturesInTheWay(outcome.check))),
                          {OrderRefusalText(catalog, outcome.check), std::to_string(outcome.check.places)}));
        return;
    case Refusal::None:
        break;
    }
    // Comes after the refusals, which have their own messages: from here on the order could be
    // worked out, and only the writing can have failed.
    if (TellWriteFailed(output, outcome))
        return;
    // With a copy asked for, even an empty list of changes goes on to TellChanges, so "nothing
    // written" is said only when the image itself was the target.
    if (outcome.changes.empty() && !request.ToCopy()) {
        output.out << Fill(Tr("%1: the regional order table is in step with the two lists; nothing written"),
                           {Printable(request.romPath)})
                   << '\n';
        return;
    }
    // Filled places belong to no creature, so they get sentences of their own beside the list of
    // changes.
    std::vector<std::string> fills;
    for (const OrderFill& fill : outcome.check.fills)
        fills.push_back(FillText(fill));
    TellChanges(output, request, outcome, outcome.changes, true, {}, fills);
}
