#include <QApplication>

#include "CommandLine.h"
#include "MessageBox.h"
#include "ProgramFolder.h"
#include "MessageBoxReporter.h"
#include "frmMain.h"

#ifdef _WIN32
#include <windows.h>
#include <commctrl.h>
#endif

namespace {

// Not named InitCommonControls: <commctrl.h> declares that name globally.
void EnableVisualStyles()
{
#ifdef _WIN32
    // Visual styles for the common controls; a failure changes nothing that matters.
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_USEREX_CLASSES};
    InitCommonControlsEx(&controls);
#endif
}

} // namespace

int Main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zindle-zodad-editor"));
    QApplication::setApplicationVersion(QStringLiteral(ZZE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("zindle-zodad-editor"));

    EnableVisualStyles();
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
