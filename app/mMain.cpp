#include <QApplication>

#include <cstdio>

#include "CommandLine.h"
#include "MessageBoxReporter.h"
#include "ProgramFolder.h"
#include "frmMain.h"

#ifdef _WIN32
#include "WindowsDesktop.h"
#endif

int Main(int argc, char* argv[])
{
    // Help, the version and mistakes on the command line need no desktop: answered before one is asked for.
    QStringList words;
    for (int i = 0; i < argc; ++i)
        words << QString::fromLocal8Bit(argv[i]);
    const EditorArguments arguments = ParseEditorArguments(words);
    std::fputs(arguments.out.toLocal8Bit().constData(), stdout);
    std::fputs(arguments.err.toLocal8Bit().constData(), stderr);
    if (arguments.exitStatus >= 0)
        return std::fflush(stdout) == 0 ? arguments.exitStatus : 1;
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
    OpenRomNamedOnCommandLine(window, arguments.rom);
    return application.exec();
}

int main(int argc, char* argv[])
{
    return Main(argc, argv);
}
