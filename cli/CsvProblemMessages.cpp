#include "CsvProblemMessages.h"

#include "messages/Translation.h"
#include "text/CreatureName.h"

namespace {

// A cell as a message quotes it: whole up to a few hundred bytes, else its start and its length,
// so that one huge cell gives no huge message.
std::string Quoted(const std::string& cell)
{
    constexpr std::size_t kShown = 200;
    if (cell.size() <= kShown)
        // TRANSLATORS: a cell of the CSV file, quoted in a message.
        return Fill(Tr("\"%1\""), {cell});
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80)
        --cut;  // not inside a character
    // TRANSLATORS: the start of a long cell of the CSV file, quoted in a message; %2, its size, is over 200.
    return Fill(Tr("\"%1...\" (%2 bytes)"), {cell.substr(0, cut), std::to_string(cell.size())});
}

// How to save the file so that it is read; the end of each refusal of what the file holds.
std::string SaveAsUtf8()
{
    // TRANSLATORS: the end of a message about the CSV file ("it"), after "and" or a semicolon; the
    // names in it are the spreadsheets' own menus and choices.
    return Tr("save it as CSV in UTF-8 (LibreOffice Calc: File > Save As, Text CSV, character set \"Unicode (UTF-8)\"; "
              "Excel: \"CSV UTF-8 (Comma delimited)\")");
}

} // namespace

std::string CsvProblemText(const CsvProblem& problem)
{
    using Kind = CsvProblem::Kind;
    switch (problem.kind) {
    case Kind::Spreadsheet:
        return Fill(Tr("the file is an .ods or .xlsx spreadsheet, not CSV: open it in the spreadsheet and %1"), {SaveAsUtf8()});
    case Kind::OldSpreadsheet:
        return Fill(Tr("the file is an .xls spreadsheet, not CSV: open it in the spreadsheet and %1"), {SaveAsUtf8()});
    case Kind::NotUtf16:
        return Fill(Tr("the file is not valid UTF-16 text; %1"), {SaveAsUtf8()});
    case Kind::NotUtf8:
        // TRANSLATORS: %1 is the encoding the file seems to be in, %2 how to save it instead.
        return Fill(Tr("the file is not UTF-8 text: it seems to be %1, as older spreadsheets save accented names; %2"),
                    // TRANSLATORS: the encodings a CSV file that is not UTF-8 seems to be in.
                    {problem.latin1Too ? Tr("Windows-1252 or ISO-8859-1 (Latin-1)") : std::string("Windows-1252"),
                     SaveAsUtf8()});
    case Kind::OutOfMemory:
        return Tr("out of memory");
    case Kind::Malformed:
        // TRANSLATORS: %1 is the CSV reader's own reason, in English.
        return Fill(Tr("malformed CSV (%1): a quote in an unquoted field, or a quoted field that is not closed"),
                    {problem.text});
    case Kind::Empty:
        return Tr("the file is empty: it needs the header number,name,list2,list3");
    case Kind::MarkReadAsLatin1:
        return Tr("the file starts with \"\xC3\xAF\xC2\xBB\xC2\xBF\" in front of its header: a spreadsheet read it "
                  "as Latin-1 (Windows-1252) instead of UTF-8 and saved it so, which turned its UTF-8 mark into "
                  "these three characters and garbles accented names the same way (\xC3\xA9 into "
                  "\xC3\x83\xC2\xA9); the numbers are intact. Delete the three characters at the start of the "
                  "file (names are only compared, never written), or open the export again with the character "
                  "set \"Unicode (UTF-8)\" (LibreOffice Calc: in the Text Import window; Excel: Data > From "
                  "Text/CSV, File Origin \"65001: Unicode (UTF-8)\") and make the changes there");
    case Kind::NoHeader:
        return Tr("the first row must be the header number,name,list2,list3");
    case Kind::FieldCount:
        return Fill(Tr("expected 4 fields (number,name,list2,list3), found %1"), {std::to_string(problem.count)});
    case Kind::PastTable:
        if (problem.count == 1)
            return Fill(Tr("this row is past the rows of a table of %1 creatures; it was not read"),
                        {std::to_string(problem.creatures)});
        // TRANSLATORS: %1 rows more than this one, so English says "are" even for 1.
        return Fill(TrN("this row and %1 more are past the rows of a table of %2 creatures; they were not read",
                        "this row and %1 more are past the rows of a table of %2 creatures; they were not read",
                        problem.count - 1),
                    {std::to_string(problem.count - 1), std::to_string(problem.creatures)});
    case Kind::UnknownCreature:
        // TRANSLATORS: %2 is the last creature's number, 19B in the games.
        return Fill(Tr("unknown creature number %1 (hexadecimal, 001 to %2)"),
                    {Quoted(problem.text), ItemNumberText(problem.creatures - 1)});
    case Kind::RepeatedCreature:
        return Fill(Tr("creature %1 is already given on line %2"),
                    {ItemNumberText(problem.creature), std::to_string(problem.firstLine)});
    case Kind::NameDiffers:
        // TRANSLATORS: %1 is the CSV's name, quoted; %2 the image's.
        return Fill(Tr("the name %1 differs from the image's \"%2\" (names are not written)"), {Quoted(problem.text), problem.name});
    case Kind::NoList3Entry:
        // TRANSLATORS: %1 is a creature's number, %2 the cell, quoted.
        return Fill(Tr("creature %1 has no ????? entry in this image (its ????? list ends before it): "
                       "list3 %2 must stay empty"),
                    {ItemNumberText(problem.creature), Quoted(problem.text)});
    case Kind::NotANumber:
        // TRANSLATORS: %1 is the column, list2 or list3; %2 its cell, quoted.
        return Fill(Tr("%1 %2 is not a number from 0 to 900 (leave it empty for none)"),
                    {problem.table == NumberTable::List2 ? "list2" : "list3", Quoted(problem.text)});
    }
    return {};
}
