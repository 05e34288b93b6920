#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "CsvProblem.h"

// What a file handed in as CSV holds, as the UTF-8 text the CSV reader takes: UTF-8 (a byte
// order mark dropped) as it is, UTF-16 of either byte order (with or without its mark, as
// spreadsheets save "Unicode text") turned into UTF-8. Anything else is refused, saying what
// the file seems to be (Spreadsheet, OldSpreadsheet, NotUtf16, NotUtf8); names are compared
// with the image's, so no other encoding is guessed at.
struct CsvText {
    std::string utf8;
    std::optional<CsvProblem> refusal;
};

CsvText DecodeCsvText(std::string_view bytes);

// Whether the character at i ends a line: LF, or a CR that no LF follows (CR, LF and CRLF
// endings count alike), for the encoding check and the records alike.
bool EndsLine(std::string_view text, std::size_t i);

// The start of a file looks like text (CSV or other), not like a ROM image: it decodes as
// above and holds no control bytes but line breaks and tabs.
bool LooksLikeText(std::string_view head);
