#pragma once

#include <QString>
#include <QStringList>

class frmMain;

// What the editor's command line asks: a ROM to open, or text to print and a status to end with.
struct EditorArguments {
    QString rom;          // absolute path, or empty
    int romArgument = -1; // where it stands in the arguments, for its bytes as the system gave them
    QString out;          // for standard output (--help, --version)
    QString err;          // for standard error (a mistake, or what was left out)
    int exitStatus = -1;  // 0 or more: end at once with it, before any window
};

// Reads the arguments (the program's name first): --help and --version, one ROM, and the
// mistakes a user makes (an unknown option, a second ROM, "-" for standard input).
EditorArguments ParseEditorArguments(const QStringList& arguments);

// Opens the ROM, as if chosen in the open dialog, once the event loop runs and the window is
// shown; nativeRom: its name as the system spells it (see frmMain::OpenChosenFile).
void OpenRomNamedOnCommandLine(frmMain& window, const QString& rom, const std::string& nativeRom = {});
