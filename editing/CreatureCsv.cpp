#include "CreatureCsv.h"

#include <csv.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "text/CreatureName.h"
#include "CsvText.h"
#include "messages/Translation.h"
#include "rom/SupportedGames.h"

namespace {

constexpr std::string_view kHeader[] = {"number", "name", "list2", "list3"};
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The byte order mark as a spreadsheet that read the file as Latin-1 (or Windows-1252) shows
// it, "ï»¿", and saved it back as text of its own.
constexpr std::string_view kMarkReadAsLatin1 = "\xC3\xAF\xC2\xBB\xC2\xBF";
// A valid table has a header and one row per creature; rows past room for that and for the
// problems listed are only counted, so that a huge file of bad lines costs little.
std::size_t MostRecords(int creatures)
{
    return 1 + static_cast<std::size_t>(creatures) + kMostProblemsListed;
}
// Spreadsheets run a cell that starts with one of these as a formula; the apostrophe in
// front keeps it text, and a name that starts with an apostrophe gets one too, so that
// taking one off on import is exact.
constexpr std::string_view kFormulaStarts = "=+-@\t\r'";
constexpr char kFormulaGuard = '\'';
constexpr char kItemMark = '#';
constexpr std::string_view kSeparators = ",;\t";

bool StartsFormula(std::string_view text)
{
    return !text.empty() && kFormulaStarts.find(text.front()) != std::string_view::npos;
}

std::string GuardedName(const std::string& name)
{
    return StartsFormula(name) ? kFormulaGuard + name : name;
}

// A name cell as an export wrote it, or as a spreadsheet wrote it back: some keep the guard
// as text, others take it as their own text mark and drop it.
bool NameMatches(std::string_view cell, std::string_view name)
{
    if (cell == name)
        return true;
    return cell.size() > 1 && cell.front() == kFormulaGuard && StartsFormula(cell.substr(1)) && cell.substr(1) == name;
}

bool HasOuterSpace(const std::string& field)
{
    return !field.empty() && (field.front() == ' ' || field.back() == ' ');
}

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

std::string QuotedIfNeeded(const std::string& field)
{
    if (field.find_first_of(",;\"\r\n\t") == std::string::npos && !HasOuterSpace(field))
        return field;
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string NumberCell(std::uint16_t value)
{
    return value == kNoNumber ? std::string() : std::to_string(value);
}

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Line breaks in text, CR, LF and CRLF alike.
int CountLineBreaks(std::string_view text)
{
    int breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        breaks += EndsLine(text, i);
    return breaks;
}

// Collects libcsv's records with the line each starts on. Unquoted line breaks are
// reported one by one (CSV_REPALL_NL), CR and LF apart, so lines can be counted; quoted
// ones are inside fields.
struct RecordCollector {
    std::size_t mostRecords = 0;
    std::vector<ParsedCsv::Row> records;
    int surplus = 0;  // records past mostRecords, counted only
    int firstSurplusLine = 0;
    std::vector<std::string> fields;
    int line = 1;
    int recordLine = 1;
    bool afterCarriageReturn = false;  // an LF right after a CR ends the same line

    static void OnField(void* data, std::size_t length, void* self)
    {
        auto& collector = *static_cast<RecordCollector*>(self);
        if (collector.fields.empty())
            collector.recordLine = collector.line;
        std::string field(static_cast<const char*>(data), length);
        collector.line += CountLineBreaks(field);
        collector.afterCarriageReturn = false;
        collector.fields.push_back(std::move(field));
    }

    static void OnRecordEnd(int terminator, void* self)
    {
        auto& collector = *static_cast<RecordCollector*>(self);
        if (!collector.fields.empty() && collector.records.size() < collector.mostRecords)
            collector.records.push_back({collector.recordLine, std::move(collector.fields)});
        else if (!collector.fields.empty() && collector.surplus++ == 0)
            collector.firstSurplusLine = collector.recordLine;
        collector.fields.clear();
        if (terminator == '\r' || (terminator == '\n' && !collector.afterCarriageReturn))
            ++collector.line;
        collector.afterCarriageReturn = terminator == '\r';
    }
};

// The header's separator is the file's: a comma, or the semicolon or tab that spreadsheets
// in other locales, and copies from them, write.
char SeparatorOf(std::string_view text)
{
    const std::string_view header = text.substr(0, text.find_first_of("\r\n"));
    const auto first = header.find_first_of(kSeparators);
    return first == std::string_view::npos ? ',' : header[first];
}

void AddProblem(std::vector<CsvMessage>& messages, int& unlisted, CsvMessage message)
{
    if (messages.size() < kMostProblemsListed)
        messages.push_back(std::move(message));
    else
        ++unlisted;
}

std::string NumberCell(const std::optional<std::uint16_t>& value)
{
    return value ? NumberCell(*value) : std::string();
}

} // namespace

std::string ExportCreatureCsv(const std::vector<CreatureRow>& rows)
{
    // The byte order mark makes spreadsheets read the names as UTF-8 whatever the locale.
    std::string csv = std::string(kByteOrderMark) + "number,name,list2,list3\r\n";
    for (const CreatureRow& row : rows)
        csv += kItemMark + ItemNumberText(row.creatureIndex) + ',' + QuotedIfNeeded(GuardedName(row.name)) + ','
             + NumberCell(row.list2) + ',' + NumberCell(row.list3) + "\r\n";
    return csv;
}

std::optional<std::uint16_t> ParseNumberCell(std::string_view cell, std::uint16_t stored)
{
    const std::string_view digits = Trimmed(cell);
    if (digits.empty())
        return kNoNumber;
    if (digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const unsigned long number = std::stoul(std::string(digits));
    const bool shownByTheLists = number <= kLargestNumber;
    const bool alreadyStored = number < kNoNumber && number == stored;
    if (!shownByTheLists && !alreadyStored)
        return std::nullopt;
    return static_cast<std::uint16_t>(number);
}

int ParseItemNumber(std::string_view text, int creatures)
{
    std::string_view digits = Trimmed(text);
    if (!digits.empty() && digits.front() == kItemMark)
        digits.remove_prefix(1);
    if (digits.empty() || digits.size() > 3
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return -1;
    const int number = std::stoi(std::string(digits), nullptr, 16);
    return number >= 1 && number <= creatures ? number - 1 : -1;
}

ParsedCsv ParseCreatureCsv(std::string_view bytes, int creatures)
{
    ParsedCsv parsed;
    const CsvText decoded = DecodeCsvText(bytes);
    if (decoded.refusal) {
        parsed.errors.push_back({decoded.refusalLine, *decoded.refusal});
        return parsed;
    }
    const std::string_view text = decoded.utf8;

    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0) {
        parsed.errors.push_back({0, Tr("out of memory")});
        return parsed;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(SeparatorOf(text)));
    // Spaces belong to the fields: a name may begin or end with one, and the number cells
    // are trimmed where they are read.
    csv_set_space_func(&parser, [](unsigned char) { return 0; });
    RecordCollector collector;
    collector.mostRecords = MostRecords(creatures);
    const std::size_t consumed =
        csv_parse(&parser, text.data(), text.size(), RecordCollector::OnField, RecordCollector::OnRecordEnd, &collector);
    const bool complete = consumed == text.size()
                       && csv_fini(&parser, RecordCollector::OnField, RecordCollector::OnRecordEnd, &collector) == 0;
    if (!complete) {
        // Report the record that was being read: it starts after the last complete one.
        const int line = collector.fields.empty() ? collector.line : collector.recordLine;
        // TRANSLATORS: %1 is the CSV reader's own reason, in English.
        parsed.errors.push_back({line, Fill(Tr("malformed CSV (%1): a quote in an unquoted field, or a quoted field that is not closed"),
                                            {csv_strerror(csv_error(&parser))})});
    }
    csv_free(&parser);
    if (!complete)
        return parsed;

    if (collector.records.empty()) {
        parsed.errors.push_back({1, Tr("the file is empty: it needs the header number,name,list2,list3")});
        return parsed;
    }
    const ParsedCsv::Row& header = collector.records.front();
    const bool headerMatches = header.fields.size() == std::size(kHeader)
                            && std::equal(header.fields.begin(), header.fields.end(), std::begin(kHeader),
                                          [](const std::string& field, std::string_view expected) {
                                              return EqualsIgnoringCase(Trimmed(field), expected);
                                          });
    if (!headerMatches) {
        const bool markMisread = header.fields.front().rfind(kMarkReadAsLatin1, 0) == 0;
        parsed.errors.push_back(
            {header.line,
             markMisread ? Tr("the file starts with \"\xC3\xAF\xC2\xBB\xC2\xBF\" in front of its header: a spreadsheet read it "
                           "as Latin-1 (Windows-1252) instead of UTF-8 and saved it so, which turned its UTF-8 mark into "
                           "these three characters and garbles accented names the same way (\xC3\xA9 into "
                           "\xC3\x83\xC2\xA9); the numbers are intact. Delete the three characters at the start of the "
                           "file (names are only compared, never written), or open the export again with the character "
                           "set \"Unicode (UTF-8)\" (LibreOffice Calc: in the Text Import window; Excel: Data > From "
                           "Text/CSV, File Origin \"65001: Unicode (UTF-8)\") and make the changes there")
                         : Tr("the first row must be the header number,name,list2,list3")});
        return parsed;
    }
    for (std::size_t i = 1; i < collector.records.size(); ++i) {
        ParsedCsv::Row& row = collector.records[i];
        if (row.fields.size() != std::size(kHeader)) {
            AddProblem(parsed.errors, parsed.unlistedErrors,
                       {row.line, Fill(Tr("expected 4 fields (number,name,list2,list3), found %1"),
                                       {std::to_string(row.fields.size())})});
            continue;
        }
        parsed.rows.push_back(std::move(row));
    }
    // Said even past the listed problems: it tells why the rest went uncounted.
    if (collector.surplus > 0)
        parsed.errors.push_back(
            {collector.firstSurplusLine,
             collector.surplus == 1
                 ? Fill(Tr("this row is past the rows of a table of %1 creatures; it was not read"),
                        {std::to_string(creatures)})
                 // TRANSLATORS: %1 rows more than this one, so English says "are" even for 1.
                 : Fill(TrN("this row and %1 more are past the rows of a table of %2 creatures; they were not read",
                            "this row and %1 more are past the rows of a table of %2 creatures; they were not read",
                            collector.surplus - 1),
                        {std::to_string(collector.surplus - 1), std::to_string(creatures)})});
    return parsed;
}

ImportPlan PlanCreatureImport(const ParsedCsv& csv, const std::vector<CreatureRow>& current)
{
    ImportPlan plan;
    plan.errors = csv.errors;
    plan.unlistedErrors = csv.unlistedErrors;
    const auto problem = [&plan](CsvMessage message) { AddProblem(plan.errors, plan.unlistedErrors, std::move(message)); };
    std::map<int, int> lineOfCreature;
    for (const ParsedCsv::Row& row : csv.rows) {
        const int index = ParseItemNumber(row.fields[0], static_cast<int>(current.size()));
        if (index < 0 || index >= static_cast<int>(current.size())) {
            // TRANSLATORS: %2 is the last creature's number, 19B in the games.
            problem({row.line, Fill(Tr("unknown creature number %1 (hexadecimal, 001 to %2)"),
                                    {Quoted(row.fields[0]), ItemNumberText(static_cast<int>(current.size()) - 1)})});
            continue;
        }
        const auto [earlier, first] = lineOfCreature.emplace(index, row.line);
        if (!first) {
            problem({row.line, Fill(Tr("creature %1 is already given on line %2"),
                                    {ItemNumberText(index), std::to_string(earlier->second)})});
            continue;
        }
        const CreatureRow& stored = current[static_cast<std::size_t>(index)];
        const std::string& name = row.fields[1];
        if (!NameMatches(name, stored.name))
            AddProblem(plan.warnings, plan.unlistedWarnings,
                       // TRANSLATORS: %1 is the CSV's name, quoted; %2 the image's.
                       {row.line, Fill(Tr("the name %1 differs from the image's \"%2\" (names are not written)"),
                                       {Quoted(name), stored.name})});

        if (!stored.list3 && !Trimmed(row.fields[3]).empty()) {
            // TRANSLATORS: %1 is a creature's number, %2 the cell, quoted.
            problem({row.line, Fill(Tr("creature %1 has no ????? entry in this image (its ????? list ends before it): "
                                       "list3 %2 must stay empty"),
                                    {ItemNumberText(index), Quoted(row.fields[3])})});
            continue;
        }
        const struct {
            const char* column;
            const std::string& cell;
            std::uint16_t stored;
            NumberTable table;
        } cells[] = {{"list2", row.fields[2], stored.list2, NumberTable::List2},
                     {"list3", row.fields[3], stored.list3.value_or(kNoNumber), NumberTable::List3}};
        for (const auto& cell : cells) {
            const auto value = ParseNumberCell(cell.cell, cell.stored);
            if (!value) {
                // TRANSLATORS: %1 is the column, list2 or list3; %2 its cell, quoted.
                problem({row.line, Fill(Tr("%1 %2 is not a number from 0 to 900 (leave it empty for none)"),
                                        {cell.column, Quoted(cell.cell)})});
                continue;
            }
            if (*value != cell.stored)
                plan.changes.push_back({index, cell.table, cell.stored, *value});
        }
    }
    if (!plan.errors.empty())
        plan.changes.clear();
    return plan;
}
