#pragma once

#include <QStringList>

class frmMain;

// Opens the ROM named by the first argument after the program (a file manager's "Open with"),
// as if chosen in the open dialog, once the event loop runs and the window is shown.
void OpenRomNamedOnCommandLine(frmMain& window, const QStringList& arguments);
