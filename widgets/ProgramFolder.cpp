/*
 * Tells an installed copy from a portable one by which Read Me exists, and derives the settings
 * folder and the Read Me's path from that. The disk is checked again on each call.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kReadMeName = QStringLiteral("Readme.txt");

QString InstalledDataFolder(const QString& programFolder)
{
    // A program in /usr/bin gets /usr/share/ plus the data name; cleanPath resolves the ".." in
    // the text alone, without following links.
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/") + QStringLiteral(ZZE_DATA_DIR_NAME));
}

QString PortableReadMe(const QString& programFolder)
{
    return QDir(programFolder).filePath(kReadMeName);
}

} // namespace

QString ProgramFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

bool IsInstalledCopy(const QString& programFolder)
{
    // A Read Me beside the program decides for portable, even when the shared one exists too.
    return !QFileInfo::exists(PortableReadMe(programFolder))
        && QFileInfo::exists(QDir(InstalledDataFolder(programFolder)).filePath(kReadMeName));
}

QString SettingsFolder(const QString& programFolder)
{
    if (!IsInstalledCopy(programFolder))
        return programFolder;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(folder);
    return QDir::toNativeSeparators(folder);
}

QString ReadMePath(const QString& programFolder)
{
    if (IsInstalledCopy(programFolder))
        return QDir::toNativeSeparators(QDir(InstalledDataFolder(programFolder)).filePath(kReadMeName));
    return QDir::toNativeSeparators(PortableReadMe(programFolder));
}
