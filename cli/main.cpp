#include <iostream>
#include <string>
#include <vector>

#include "CommandRuns.h"
#include "Companion.h"
#include "MessageLanguage.h"
#include "files/SystemReason.h"
#include "messages/Translation.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include <memory>

#include "files/ConsoleText.h"
#include "files/WindowsFiles.h"

namespace {

// The arguments as the system has them, in UTF-16, turned into UTF-8: the narrow argv of a
// Windows program holds only what the ANSI code page can spell.
std::vector<std::string> Utf8Arguments()
{
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&LocalFree)> wide(CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
    std::vector<std::string> arguments;
    for (int i = 1; wide && i < count; ++i)
        arguments.push_back(Utf8Path(wide.get()[i]));
    return arguments;
}

} // namespace

int main()
{
    // The companion writes UTF-8; a console shows it through its wide characters.
    ConsoleTextBuffer outBuffer(STD_OUTPUT_HANDLE);
    ConsoleTextBuffer errBuffer(STD_ERROR_HANDLE);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    InstallCatalogue(CatalogueOf(LanguageOfUser()));
    return RunCompanion(Utf8Arguments(), out, err);
}
#else
#include <csignal>

int main(int argc, char* argv[])
{
    // A reader that stops early (| head) is a full standard output, told as such, never a
    // death by SIGPIPE after a write that completed.
    std::signal(SIGPIPE, SIG_IGN);
    const MessageLanguage language = LanguageOfUser();
    InstallCatalogue(CatalogueOf(language));
    if (language != MessageLanguage::English)
        UseUsersWordsForReasons();
    const int status = RunCompanion(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    if (status == kReaderGone) {
        std::signal(SIGPIPE, SIG_DFL);
        std::raise(SIGPIPE);
    }
    return status;
}
#endif
