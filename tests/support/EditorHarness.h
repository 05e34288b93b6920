#pragma once

#include <QTemporaryDir>

#include <memory>

#include "app/ControlTable.h"
#include "GuiDoubles.h"
#include "app/MessageBoxReporter.h"
#include "app/frmMain.h"

class QListWidget;
class QPushButton;

// A main window that runs from a fresh temporary program folder, with the modal windows
// answered by a script, the launcher recorded and failures shown as (recorded) message boxes.
class EditorHarness {
public:
    EditorHarness();
    ~EditorHarness();

    QString ProgramFolder() const;
    QString FilePath(const QString& name) const;

    // Creates and shows the window on first use.
    frmMain& Window();
    // Creates a new window, as at the next start of the program.
    frmMain& Restart();

    QListWidget* List(const char* objectName);
    QPushButton* Button(const char* objectName);

    // The user chooses path in the open dialog, started with the Open button.
    void OpenWithButton(const QString& path);
    // Mouse click on the item at index (scrolled into view first).
    void ClickItem(QListWidget* list, int index);
    void ClickSave();

    ScriptedModalUi ui;
    MessageBoxReporter reporter;
    RecordingLauncher launcher;

private:
    QTemporaryDir folder_;
    std::unique_ptr<frmMain> window_;
};

// Selects value in a number list as the user would: a click, or for -1 a Ctrl+click on the
// selected item, which leaves nothing selected.
void PickNumber(EditorHarness& editor, QListWidget* list, int value);

// Triggers the window's menu entry as a user would; fails the test, and triggers nothing,
// when the entry is missing or disabled (a user could not choose it either).
void TriggerAction(QWidget& window, const char* objectName);
