#pragma once

#include <QString>
#include <QStringList>

#include "files/Installed.h"

class QWidget;

// What a file dialog is asked to show.
struct OpenFileRequest {
    QWidget* owner = nullptr;
    QString title;
    QString initialPath;      // a folder or a file; empty lets the toolkit choose
    QStringList nameFilters;  // Qt's "description (patterns)" form
    int flags = 0;            // the dialog flags of clsCommonDialog
};

// The modal windows of the program, behind one interface so that tests can answer
// them without blocking. The default shows real Qt dialogs.
class ModalUi {
public:
    virtual ~ModalUi() = default;
    // The confirmed path, or the empty text when the user cancelled.
    virtual QString ChooseFileToOpen(const OpenFileRequest& request) = 0;
    // The same for a new file to save into (flags unused); a file chosen that exists was
    // confirmed by the user.
    virtual QString ChooseFileToSave(const OpenFileRequest& request) = 0;
    virtual void ShowMessage(QWidget* owner, const QString& text, const QString& title) = 0;
    // A question with Yes and No, No being the default; true for Yes.
    virtual bool AskYesNo(QWidget* owner, const QString& text, const QString& title) = 0;
    // A question with Yes (the default), No and Cancel (also Esc and the close box).
    enum class Answer { Yes, No, Cancel };
    virtual Answer AskYesNoCancel(QWidget* owner, const QString& text, const QString& title) = 0;
};

// Tests install windows of their own; without them, the real dialogs show.
using InstalledModalUi = Installed<ModalUi>;
ModalUi& CurrentModalUi();
