#include <QApplication>

#include <cstdio>

#include "CommandLine.h"
#include "MessageBoxReporter.h"
#include "widgets/ProgramFolder.h"
#include "frmMain.h"

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>

#include <ostream>

#include "files/ConsoleText.h"
#include "widgets/windows/WindowsDesktop.h"
#else
#include <unistd.h>
#endif

namespace {

// The arguments as the system has them: in UTF-16 on Windows, whose narrow argv holds only
// what the ANSI code page can spell; as bytes elsewhere, shown in the locale's encoding.
QStringList ProgramArguments(int argc, char* argv[])
{
    QStringList words;
#ifdef _WIN32
    (void)argv;
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            words << QString::fromWCharArray(wide[i]);
        LocalFree(wide);
    }
    (void)argc;
#else
    for (int i = 0; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
#endif
    return words;
}

// The ROM's name as the system gave it, where its shown form would lose bytes (a Linux name
// that is not valid UTF-8); empty where the shown form serves.
std::string NativeRom(const EditorArguments& arguments, int argc, char* argv[])
{
#ifdef _WIN32
    (void)arguments;
    (void)argc;
    (void)argv;
    return {};
#else
    if (arguments.romArgument < 0 || arguments.romArgument >= argc)
        return {};
    const std::string bytes = argv[arguments.romArgument];
    if (QString::fromLocal8Bit(bytes.c_str()).toLocal8Bit().toStdString() == bytes)
        return {};
    if (bytes.front() == '/')
        return bytes;
    char folder[4096];
    return ::getcwd(folder, sizeof folder) ? std::string(folder) + "/" + bytes : bytes;
#endif
}

// What the command line answers, where the user typed it. A Windows program of the window
// subsystem has no standard output of its own: it prints into the Command Prompt it came from.
bool PrintAnswers(const EditorArguments& arguments)
{
#ifdef _WIN32
    if (arguments.out.isEmpty() && arguments.err.isEmpty())
        return true;
    UseParentConsole();
    ConsoleTextBuffer outBuffer(STD_OUTPUT_HANDLE);
    ConsoleTextBuffer errBuffer(STD_ERROR_HANDLE);
    std::ostream out(&outBuffer);
    std::ostream err(&errBuffer);
    out << arguments.out.toStdString() << std::flush;
    err << arguments.err.toStdString() << std::flush;
    return static_cast<bool>(out);
#else
    std::fputs(arguments.out.toLocal8Bit().constData(), stdout);
    std::fputs(arguments.err.toLocal8Bit().constData(), stderr);
    return std::fflush(stdout) == 0;
#endif
}

} // namespace

int Main(int argc, char* argv[])
{
    // Help, the version and mistakes on the command line need no desktop: answered before one is asked for.
    const EditorArguments arguments = ParseEditorArguments(ProgramArguments(argc, argv));
    const bool printed = PrintAnswers(arguments);
    if (arguments.exitStatus >= 0)
        return printed ? arguments.exitStatus : 1;
#if defined(__linux__)
    // Without a desktop Qt can only abort; say what is missing instead.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("zindle-zodad-editor: error: the editor is a window and needs a graphical desktop (no DISPLAY or "
                   "WAYLAND_DISPLAY is set); for batch edits from a shell, see zindle-zodad --help\n",
                   stderr);
        return 1;
    }
#endif

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zindle-zodad-editor"));
    QApplication::setApplicationVersion(QStringLiteral(ZZE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zindle-zodad-editor"));

#ifdef _WIN32
    EnableVisualStyles();
#endif
    const MessageBoxReporter reporter;

    frmMain window(ProgramFolder());
    window.show();
    OpenRomNamedOnCommandLine(window, arguments.rom, NativeRom(arguments, argc, argv));
    return application.exec();
}

int main(int argc, char* argv[])
{
    return Main(argc, argv);
}
