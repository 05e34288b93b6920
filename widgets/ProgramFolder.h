#pragma once

#include <QString>

// The folder that holds the program file, without a trailing separator except for a root.
QString ProgramFolder();

// An installed copy (program in <prefix>/bin, its Read Me in <prefix>/share/...) cannot
// write its own folder; a portable copy or a build folder keeps everything beside the program.
bool IsInstalledCopy(const QString& programFolder);

// Where "qvsettings.ini" lives: beside the program, or for an installed copy in the
// user's configuration folder for the program (created when missing).
QString SettingsFolder(const QString& programFolder);

// The Read Me beside the program, or in the installed data folder.
QString ReadMePath(const QString& programFolder);
