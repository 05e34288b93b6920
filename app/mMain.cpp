#include <QApplication>

#include "CommandLine.h"
#include "MessageBoxReporter.h"
#include "ProgramFolder.h"
#include "frmMain.h"

#ifdef _WIN32
#include "WindowsDesktop.h"
#endif

int Main(int argc, char* argv[])
{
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
    OpenRomNamedOnCommandLine(window, QApplication::arguments());
    return application.exec();
}

int main(int argc, char* argv[])
{
    return Main(argc, argv);
}
