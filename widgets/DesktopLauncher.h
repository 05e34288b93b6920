#pragma once

#include <QString>

#include "files/Installed.h"

// Starts other programs for the user without waiting for them: the plain-text viewer
// for the Read Me and the browser for a web address. Behind one interface so that
// tests can record what would be started.
class DesktopLauncher {
public:
    virtual ~DesktopLauncher() = default;
    // Opens the file in the user's text viewer; the path is one argument, never a shell line.
    // False when no viewer could be started (a desktop without an opener).
    virtual bool StartTextViewer(const QString& filePath) = 0;
    // Opens a document or address in its associated program. Greater than 32 on
    // success, an error code otherwise. showCommand is a window state wish the
    // platform may ignore (3: maximised).
    virtual int OpenWithShell(const QString& target, int showCommand) = 0;
};

// Tests install a launcher of their own; without one, the real one starts programs.
using InstalledLauncher = Installed<DesktopLauncher>;
DesktopLauncher& CurrentLauncher();
