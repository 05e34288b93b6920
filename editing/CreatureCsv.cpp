#include "CreatureCsv.h"

#include <csv.h>

#include <algorithm>
#include <cctype>
#include <map>

#include "text/CreatureName.h"
#include "CsvText.h"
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

CsvProblem ProblemAt(int line, CsvProblem::Kind kind)
{
    CsvProblem problem;
    problem.line = line;
    problem.kind = kind;
    return problem;
}

void AddProblem(std::vector<CsvProblem>& problems, int& unlisted, CsvProblem problem)
{
    if (problems.size() < kMostProblemsListed)
        problems.push_back(std::move(problem));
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
        parsed.errors.push_back(*decoded.refusal);
        return parsed;
    }
    const std::string_view text = decoded.utf8;

    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_REPALL_NL) != 0) {
        parsed.errors.push_back(ProblemAt(0, CsvProblem::Kind::OutOfMemory));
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
        CsvProblem malformed = ProblemAt(line, CsvProblem::Kind::Malformed);
        malformed.text = csv_strerror(csv_error(&parser));
        parsed.errors.push_back(malformed);
    }
    csv_free(&parser);
    if (!complete)
        return parsed;

    if (collector.records.empty()) {
        parsed.errors.push_back(ProblemAt(1, CsvProblem::Kind::Empty));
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
        parsed.errors.push_back(ProblemAt(header.line, markMisread ? CsvProblem::Kind::MarkReadAsLatin1 : CsvProblem::Kind::NoHeader));
        return parsed;
    }
    for (std::size_t i = 1; i < collector.records.size(); ++i) {
        ParsedCsv::Row& row = collector.records[i];
        if (row.fields.size() != std::size(kHeader)) {
            CsvProblem fields = ProblemAt(row.line, CsvProblem::Kind::FieldCount);
            fields.count = static_cast<long long>(row.fields.size());
            AddProblem(parsed.errors, parsed.unlistedErrors, fields);
            continue;
        }
        parsed.rows.push_back(std::move(row));
    }
    // Said even past the listed problems: it tells why the rest went uncounted.
    if (collector.surplus > 0) {
        CsvProblem past = ProblemAt(collector.firstSurplusLine, CsvProblem::Kind::PastTable);
        past.count = collector.surplus;
        past.creatures = creatures;
        parsed.errors.push_back(past);
    }
    return parsed;
}

ImportPlan PlanCreatureImport(const ParsedCsv& csv, const std::vector<CreatureRow>& current)
{
    ImportPlan plan;
    plan.errors = csv.errors;
    plan.unlistedErrors = csv.unlistedErrors;
    const auto problem = [&plan](CsvProblem found) { AddProblem(plan.errors, plan.unlistedErrors, std::move(found)); };
    std::map<int, int> lineOfCreature;
    for (const ParsedCsv::Row& row : csv.rows) {
        const int index = ParseItemNumber(row.fields[0], static_cast<int>(current.size()));
        if (index < 0 || index >= static_cast<int>(current.size())) {
            CsvProblem unknown = ProblemAt(row.line, CsvProblem::Kind::UnknownCreature);
            unknown.text = row.fields[0];
            unknown.creatures = static_cast<int>(current.size());
            problem(unknown);
            continue;
        }
        const auto [earlier, first] = lineOfCreature.emplace(index, row.line);
        if (!first) {
            CsvProblem repeated = ProblemAt(row.line, CsvProblem::Kind::RepeatedCreature);
            repeated.creature = index;
            repeated.firstLine = earlier->second;
            problem(repeated);
            continue;
        }
        const CreatureRow& stored = current[static_cast<std::size_t>(index)];
        const std::string& name = row.fields[1];
        if (!NameMatches(name, stored.name)) {
            CsvProblem differs = ProblemAt(row.line, CsvProblem::Kind::NameDiffers);
            differs.text = name;
            differs.name = stored.name;
            AddProblem(plan.warnings, plan.unlistedWarnings, differs);
        }

        if (!stored.list3 && !Trimmed(row.fields[3]).empty()) {
            CsvProblem noEntry = ProblemAt(row.line, CsvProblem::Kind::NoList3Entry);
            noEntry.creature = index;
            noEntry.text = row.fields[3];
            problem(noEntry);
            continue;
        }
        const struct {
            const std::string& cell;
            std::uint16_t stored;
            NumberTable table;
        } cells[] = {{row.fields[2], stored.list2, NumberTable::List2},
                     {row.fields[3], stored.list3.value_or(kNoNumber), NumberTable::List3}};
        for (const auto& cell : cells) {
            const auto value = ParseNumberCell(cell.cell, cell.stored);
            if (!value) {
                CsvProblem notANumber = ProblemAt(row.line, CsvProblem::Kind::NotANumber);
                notANumber.table = cell.table;
                notANumber.text = cell.cell;
                problem(notANumber);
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
