#include "Companion.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>

#include "CommandRuns.h"
#include "Commands.h"
#include "HelpText.h"
#include "Printable.h"
#include "files/FileSystem.h"
#include "files/SystemReason.h"
#include "messages/Translation.h"

// Parsing only, from the command table: each row's run calls one operation of editing/ and words
// its outcome.

namespace {

// A line of the error stream about the command line as a whole.
void TellError(std::ostream& err, const std::string& message)
{
    // TRANSLATORS: %1 is the program's name, %2 what went wrong.
    err << Fill(Tr("%1: error: %2"), {kProgram, message}) << '\n';
}

// A result that never reached its reader is a failure, told on the error stream when it can be;
// but a file that was written stays written, and says so first.
int WithStreamsChecked(int status, std::ostream& out, std::ostream& err, const std::vector<std::string>& written)
{
    errno = 0;
    out.flush();
    if (!out) {
        const int reason = errno;
        if (written.empty() && StandardOutputReaderGone())
            return kReaderGone;
        // The system's own wording of the reason, in its language.
        const std::string cannot = reason ? Fill(Tr("cannot write to standard output: %1"),
                                                 {SystemReason(reason)})
                                          : Tr("cannot write to standard output");
        for (const std::string& file : written)
            err << Fill(Tr("%1: %2 was written; its report was lost"), {kProgram, Printable(file)}) << '\n';
        TellError(err, cannot);
        if (!written.empty())
            return kWrittenReportLost;
        status = kFailed;
    }
    err.flush();
    return err || !written.empty() ? status : kFailed;
}

// A command's parser, made from its row; the values land in given.
struct CommandParser {
    const CompanionCommand* command;
    CLI::App* app;
    std::vector<CLI::Option*> positionals;  // in the row's order
    std::vector<std::pair<CLI::Option*, std::string CommandArguments::*>> fileNames;
};

CommandParser AddCommand(CLI::App& app, const CompanionCommand& command, CommandArguments& given)
{
    CommandParser parser{&command, app.add_subcommand(command.name, command.summary), {}, {}};
    for (const CommandPositional& positional : command.positionals) {
        CLI::Option* option = parser.app->add_option(positional.name, given.*positional.value, positional.help);
        if (positional.required)
            option->required();
        parser.positionals.push_back(option);
        if (positional.fileName)
            parser.fileNames.push_back({option, positional.value});
    }
    for (const CommandOption& option : command.options) {
        if (option.flag)
            parser.app->add_flag(option.spelling, given.*option.flag, option.help);
        else if (option.text && option.fileName)
            parser.fileNames.push_back({parser.app->add_option(option.spelling, given.*option.text, option.help), option.text});
        else if (option.text)
            parser.app->add_option(option.spelling, given.*option.text, option.help);
        else
            parser.app->add_option(option.spelling, given.*option.given, option.help);
    }
    if (command.extras)
        parser.app->allow_extras();
    return parser;
}

// A command line the parser refused, in the program's own words: what is missing and how the
// command is typed, or the parser's finding and where help is.
void TellParseError(std::ostream& err, const CLI::ParseError& error, const std::vector<CommandParser>& parsers)
{
    for (const CommandParser& parser : parsers) {
        if (!parser.app->parsed())
            continue;
        const CompanionCommand& command = *parser.command;
        for (std::size_t i = 0; i < parser.positionals.size(); ++i)
            if (command.positionals[i].required && parser.positionals[i]->count() == 0) {
                TellError(err, Fill(command.positionals[i].missing,
                                    {std::string(kProgram) + ' ' + command.name + ' ' + command.arguments}));
                return;
            }
        TellError(err, Fill(Tr("%1 (%2 --help tells more)"),
                            {ParserFinding(error.what()), std::string(kProgram) + ' ' + command.name}));
        return;
    }
    TellError(err, Fill(Tr("%1 (%2 --help tells more)"), {ParserFinding(error.what()), kProgram}));
}

} // namespace

int RunCompanion(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.empty()) {
        err << ShortUsage(kProgram);
        return WithStreamsChecked(kUsage, out, err, {});
    }
    CLI::App app{Tr("Batch editing of the creature numbers of Tavrel GBA ROM images."), kProgram};
    // Set before the commands are added, which take them from the program: the help flag, the
    // group their options are listed under, the formatter and the footer.
    app.set_help_flag("-h,--help", Tr("Print this help message and exit"));
    app.set_version_flag("--version", ZZE_VERSION, Tr("Display program version information and exit"));
    app.require_subcommand(1);
    app.formatter(FittedHelpFormatter());
    app.footer(Tr("Creatures are numbered in hexadecimal, 001 to 19B, as in the editor's list.\n"
                  "Exit status: 0 when everything was done; 1 after an error, with nothing written; 2 when the "
                  "command line is wrong; 3 when every file was written but standard output failed, so the "
                  "report of the changes was lost. check exits 1 when it reports something to fix (a number "
                  "creatures share, a number outside 0 to 900, an order table out of step with the lists) and 0 "
                  "when it finds none, so that a script can take it as a test.\n"
                  "Images are edited in place through a rollback journal; every write is kept in your history "
                  "of writes, and undo takes it back."));
    CommandArguments given;
    std::vector<CommandParser> parsers;
    for (const CompanionCommand& command : CompanionCommands())
        parsers.push_back(AddCommand(app, command, given));

    // A word where the command goes that is none of them: name it, and the nearest command.
    const std::string& first = arguments.front();
    const auto named = [&](const CommandParser& parser) { return first == parser.command->name; };
    if (!first.empty() && first.front() != '-' && std::none_of(parsers.begin(), parsers.end(), named)) {
        const std::string nearest = NearestCommand(first);
        const std::string typed = Printable(first);
        TellError(err, nearest.empty() ? Fill(Tr("unknown command \"%1\" (the commands: %2; %3 --help)"),
                                              {typed, CommandNames(), kProgram})
                                       : Fill(Tr("unknown command \"%1\"; did you mean \"%2\"? (the commands: %3; %4 --help)"),
                                              {typed, nearest, CommandNames(), kProgram}));
        return WithStreamsChecked(kUsage, out, err, {});
    }
    try {
        std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp& help) {
        return WithStreamsChecked(app.exit(help, out, err) == 0 ? kSucceeded : kUsage, out, err, {});
    } catch (const CLI::CallForVersion& version) {
        return WithStreamsChecked(app.exit(version, out, err) == 0 ? kSucceeded : kUsage, out, err, {});
    } catch (const CLI::ParseError& error) {
        TellParseError(err, error, parsers);
        return WithStreamsChecked(kUsage, out, err, {});
    }
    for (const CommandParser& parser : parsers)
        if (parser.app->parsed()) {
            // An empty name is most often an unset variable: never taken for a file's.
            for (const auto& [option, value] : parser.fileNames)
                if (option->count() > 0 && (given.*value).empty()) {
                    const CompanionCommand& command = *parser.command;
                    TellError(err, Fill(Tr("no file name given: %1"),
                                        {std::string(kProgram) + ' ' + command.name + ' ' + command.arguments}));
                    return WithStreamsChecked(kUsage, out, err, {});
                }
            given.extras = parser.app->remaining();
            CompanionOutput output{out, err, given.quiet, {}};
            return WithStreamsChecked(parser.command->run(output, given), out, err, output.written);
        }
    return WithStreamsChecked(kUsage, out, err, {});  // require_subcommand leaves no way here
}
