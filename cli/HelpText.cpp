#include "HelpText.h"

#include <CLI/CLI.hpp>

#include "messages/Translation.h"

namespace {

// Counts every byte except UTF-8 continuation bytes (binary 10xxxxxx), which gives one column per
// code point. "é" is C3 A9: C3 counts and A9 does not, so the result is 1. Wide and combining
// characters count as one too.
std::size_t Columns(const std::string& utf8)
{
    std::size_t columns = 0;
    for (const char c : utf8)
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return columns;
}

// The argument library's headings in the installed catalogue's language. Its own groups are
// named in English ("Options"), as it matches them by name.
std::string Heading(const std::string& group)
{
    if (group == "Positionals")
        return Tr("Positionals:");
    if (group == "Options")
        return Tr("Options:");
    // A group with another name is shown under that name, untranslated.
    return group + ":";
}

class FittedFormatter : public CLI::Formatter {
public:
    // Labels are looked up once, here, so the catalogue must be installed before the formatter is
    // made. Headings are looked up later, when the help is produced.
    FittedFormatter()
    {
        // TRANSLATORS: the kind of value an option or argument takes, in the help: "-o,--output TEXT".
        label("TEXT", Tr("TEXT"));
        // TRANSLATORS: after an argument the command line must give, in the help: "ROM TEXT REQUIRED".
        label("REQUIRED", Tr("REQUIRED"));
        // TRANSLATORS: in the help's usage line: "Usage: zindle-zodad [OPTIONS] SUBCOMMAND".
        label("OPTIONS", Tr("OPTIONS"));
        label("SUBCOMMAND", Tr("SUBCOMMAND"));
    }
    std::string make_usage(const CLI::App* app, std::string name) const override
    {
        const std::string usage = CLI::Formatter::make_usage(app, name);
        // Only this leading label is swapped; a usage text that starts otherwise is returned
        // unchanged.
        const std::string english = get_label("Usage") + ":";
        return usage.compare(0, english.size(), english) == 0 ? Tr("Usage:") + usage.substr(english.size()) : usage;
    }
    std::string make_group(std::string group, bool positional, std::vector<const CLI::Option*> options) const override
    {
        std::string rows = "\n" + Heading(group) + "\n";
        for (const CLI::Option* option : options)
            rows += make_option(option, positional);
        return rows;
    }
    // One group, as the companion has: the library's own names it by the group's name.
    std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode) const override
    {
        std::string rows;
        // The empty filter makes CLI11 return the subcommands defined; called without an argument
        // it would return those parsed from the command line.
        for (const CLI::App* command : app->get_subcommands({}))
            rows += make_subcommand(command);
        return rows.empty() ? rows : "\n" + Tr("Subcommands:") + "\n" + rows;
    }
    std::string make_option(const CLI::Option* option, bool positional) const override
    {
        return HelpRow(make_option_name(option, positional) + make_option_opts(option), make_option_desc(option),
                       column_width_);
    }
    std::string make_subcommand(const CLI::App* command) const override
    {
        return HelpRow(command->get_display_name(true), command->get_description(), column_width_);
    }
    std::string make_description(const CLI::App* app) const override
    {
        return WrappedText(CLI::Formatter::make_description(app), kHelpWidth);
    }
    std::string make_footer(const CLI::App* app) const override
    {
        const std::string footer = app->get_footer();
        return footer.empty() ? std::string() : WrappedText(footer, kHelpWidth) + "\n";
    }
};

} // namespace

// Fills each line greedily, paragraph by paragraph. With width 7, "one two three" puts "one two"
// on a line (3 + 1 + 3 = 7 fits) and "three" on the next (7 + 1 + 5 = 13 does not).
std::string WrappedText(const std::string& text, std::size_t width)
{
    std::string wrapped;
    std::size_t paragraphStart = 0;
    while (true) {
        const std::size_t found = text.find('\n', paragraphStart);
        const std::size_t paragraphEnd = found == std::string::npos ? text.size() : found;
        std::size_t lineColumns = 0;
        for (std::size_t wordStart = paragraphStart; wordStart < paragraphEnd;) {
            const std::size_t space = text.find(' ', wordStart);
            // The next space may lie in a later paragraph, so the word is cut at this paragraph's
            // end.
            const std::size_t wordEnd = space == std::string::npos || space > paragraphEnd ? paragraphEnd : space;
            const std::string word = text.substr(wordStart, wordEnd - wordStart);
            wordStart = wordEnd + 1;
            // Runs of spaces, and spaces at the start of a paragraph, give empty words; dropping
            // them leaves single spaces between words.
            if (word.empty())
                continue;
            if (lineColumns > 0 && lineColumns + 1 + Columns(word) > width) {
                wrapped += '\n';
                lineColumns = 0;
            } else if (lineColumns > 0) {
                wrapped += ' ';
                ++lineColumns;
            }
            wrapped += word;
            lineColumns += Columns(word);
        }
        if (found == std::string::npos)
            return wrapped;
        wrapped += '\n';
        paragraphStart = found + 1;
    }
}

// Precondition: column is below kHelpWidth, as the unsigned difference below would otherwise wrap
// round. With column 30, "  -o" takes 4 columns and gets 26 spaces, and the description wraps at
// 50.
std::string HelpRow(const std::string& name, const std::string& description, std::size_t column)
{
    std::string row = "  " + name;
    const std::size_t nameColumns = Columns(row);
    if (description.empty())
        return row + "\n";
    // A name that ends exactly at column also moves the description down, since no space would be
    // left between them.
    if (nameColumns >= column)
        row += "\n" + std::string(column, ' ');
    else
        row += std::string(column - nameColumns, ' ');
    for (const char c : WrappedText(description, kHelpWidth - column)) {
        row += c;
        if (c == '\n')
            row += std::string(column, ' ');
    }
    return row + "\n";
}

std::shared_ptr<CLI::Formatter> FittedHelpFormatter()
{
    return std::make_shared<FittedFormatter>();
}

std::string ParserFinding(const std::string& english)
{
    // As the argument library words them (CLI11 2.x), each with its parts.
    const auto after = [&](const std::string& start) {
        // An empty result means no match, so a message with nothing after its fixed part falls
        // through as well.
        return english.compare(0, start.size(), start) == 0 ? english.substr(start.size()) : std::string();
    };
    const auto before = [&](const std::string& end) {
        return english.size() > end.size() && english.compare(english.size() - end.size(), end.size(), end) == 0
                   ? english.substr(0, english.size() - end.size())
                   : std::string();
    };
    if (const std::string word = after("The following argument was not expected: "); !word.empty())
        return Fill(TrN("The following argument was not expected: %1", "The following arguments were not expected: %1", 1),
                    {word});
    // The 2 only selects the plural form: the words arrive as one string and are not counted.
    if (const std::string words = after("The following arguments were not expected: "); !words.empty())
        return Fill(TrN("The following argument was not expected: %1", "The following arguments were not expected: %1", 2),
                    {words});
    if (english == "A subcommand is required")
        return Tr("A subcommand is required");
    if (const std::string option = before(": 1 required TEXT missing"); !option.empty())
        return Fill(Tr("%1: 1 required TEXT missing"), {option});
    if (const std::string flag = before(": too many inputs for a flag"); !flag.empty())
        return Fill(Tr("%1: too many inputs for a flag"), {flag});
    if (const std::string flag = before(": Should be true/false or a number"); !flag.empty())
        return Fill(Tr("%1: Should be true/false or a number"), {flag});
    return english;
}
