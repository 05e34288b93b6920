#include "CommandLine.h"

#include <QFileInfo>
#include <QTimer>

#include "frmMain.h"

void OpenRomNamedOnCommandLine(frmMain& window, const QStringList& arguments)
{
    if (arguments.size() < 2 || arguments.at(1).isEmpty())
        return;
    const QString path = QFileInfo(arguments.at(1)).absoluteFilePath();
    QTimer::singleShot(0, &window, [&window, path] { window.OpenChosenFile(path); });
}
