#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CreatureRows.h"
#include "CsvProblem.h"
#include "ImageEdit.h"

// A CSV file larger than this is no table of 411 rows: it is refused unread.
inline constexpr std::int64_t kLargestCsvFile = std::int64_t{4} << 20;
// Past this many problems (or warnings), they are counted, not listed.
inline constexpr std::size_t kMostProblemsListed = 100;

// The spreadsheet round trip: RFC 4180 CSV in UTF-8 with the header number,name,list2,list3,
// one row per creature. An empty cell is "no number" (0xFFFF). The creature number is written
// "#0E0": with the mark, no spreadsheet reads it as a number ("0E0" is 0 in scientific
// notation, "001" loses its zeros); without it, as earlier exports wrote it, it is read too.
// A name that a spreadsheet would run as a formula is written behind an apostrophe.

std::string ExportCreatureCsv(const std::vector<CreatureRow>& rows);

struct ParsedCsv {
    struct Row {
        int line = 0;
        std::vector<std::string> fields;
    };
    std::vector<Row> rows;  // the records after the header
    std::vector<CsvProblem> errors;
    int unlistedErrors = 0;  // past kMostProblemsListed
};

// Reads the file's structure: UTF-8 (an optional byte order mark) or UTF-16, the header, four
// fields per row, separated by what separates the header's (comma, semicolon or tab); rows past
// a table of that many creatures are only counted.
ParsedCsv ParseCreatureCsv(std::string_view bytes, int creatures = kCreatureCount);

struct ImportPlan {
    std::vector<PlannedChange> changes;
    std::vector<CsvProblem> errors;
    std::vector<CsvProblem> warnings;  // names that differ from the image's: the name column is for people
    int unlistedErrors = 0;            // past kMostProblemsListed
    int unlistedWarnings = 0;
};

// Checks every row against the image's current rows and lists the entries that would change.
// A number must be empty or 0 to 900; a larger one is accepted only where the image already
// holds it, so that an export of an unusual image imports unchanged.
ImportPlan PlanCreatureImport(const ParsedCsv& csv, const std::vector<CreatureRow>& current);

// A number cell: empty for none (0xFFFF), else digits (spaces around them allowed) from 0 to
// 900, or a larger value that equals stored. No value when the text is none of these.
std::optional<std::uint16_t> ParseNumberCell(std::string_view cell, std::uint16_t stored);

// "001" to the last creature's number, "19B" in the games (one to three hexadecimal digits,
// either case, "#" in front or not) to a creature index, or -1.
int ParseItemNumber(std::string_view text, int creatures = kCreatureCount);
