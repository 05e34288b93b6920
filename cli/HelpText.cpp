#include "HelpText.h"

#include <CLI/CLI.hpp>

namespace {

std::size_t Columns(const std::string& utf8)
{
    std::size_t columns = 0;
    for (const char c : utf8)
        columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return columns;
}

class FittedFormatter : public CLI::Formatter {
public:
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
            const std::size_t wordEnd = space == std::string::npos || space > paragraphEnd ? paragraphEnd : space;
            const std::string word = text.substr(wordStart, wordEnd - wordStart);
            wordStart = wordEnd + 1;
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

std::string HelpRow(const std::string& name, const std::string& description, std::size_t column)
{
    std::string row = "  " + name;
    const std::size_t nameColumns = Columns(row);
    if (description.empty())
        return row + "\n";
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
