#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace CLI {
class Formatter;
}

// The help and the usage as they fit a terminal of 80 columns.
inline constexpr std::size_t kHelpWidth = 80;

// text broken at its spaces into lines of at most width columns (a longer word stays whole on
// a line of its own); its own line breaks are kept.
std::string WrappedText(const std::string& text, std::size_t width);

// One line of a list of commands or options, ended by a line break: "  name", padded to column,
// then the description wrapped to kHelpWidth with its further lines under its first. A name that
// reaches column puts the description on the next line.
std::string HelpRow(const std::string& name, const std::string& description, std::size_t column);

// The argument library's help, with every row and the footer wrapped as above.
std::shared_ptr<CLI::Formatter> FittedHelpFormatter();

// What the argument library found wrong with a command line, given in its English, in the
// installed catalogue's language; a finding it words otherwise stays as it is.
std::string ParserFinding(const std::string& english);
