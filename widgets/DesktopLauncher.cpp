/*
 * Starts a text viewer or opens a target through the installed launcher, or through a built-in one
 * when none is installed. Windows gets Notepad and its shell call; elsewhere both requests go to
 * the desktop's URL opener, whose yes or no becomes one of two shell-style numbers.
 */
#include "DesktopLauncher.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QUrl>

#ifdef _WIN32
#include "widgets/windows/WindowsDesktop.h"
#endif

namespace {

#ifndef _WIN32
// What the system's shell call answers: above 32 succeeds, 31 means no program is associated.
constexpr int kShellSucceeded = 33;
constexpr int kShellNoAssociation = 31;
#endif

class SystemLauncher final : public DesktopLauncher {
public:
    bool StartTextViewer(const QString& filePath) override
    {
#ifdef _WIN32
        // True means only that the process started: nothing waits to see whether it could open the
        // file.
        return QProcess::startDetached(QStringLiteral("notepad.exe"), {QDir::toNativeSeparators(filePath)});
#else
        return QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
#endif
    }

    int OpenWithShell(const QString& target, int showCommand) override
    {
#ifdef _WIN32
        return ShellOpen(target.toStdWString(), showCommand);
#else
        Q_UNUSED(showCommand);
        return QDesktopServices::openUrl(QUrl(target)) ? kShellSucceeded : kShellNoAssociation;
#endif
    }
};

} // namespace

DesktopLauncher& CurrentLauncher()
{
    static SystemLauncher systemLauncher;
    DesktopLauncher* installed = InstalledLauncher::Get();
    return installed ? *installed : systemLauncher;
}
