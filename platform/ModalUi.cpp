/*
 * Puts questions and messages to the user through Qt's modal dialogs, behind an interface that
 * callers reach with CurrentModalUi(). Each method builds its dialog on the stack and blocks in
 * exec() until the user answers, then turns the outcome into a plain value, so no dialog outlives
 * its call. An installed replacement takes precedence over the Qt dialogs.
 */
#include "ModalUi.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "clsCommonDialog.h"

namespace {

class QtModalUi final : public ModalUi {
public:
    QString ChooseFileToOpen(const OpenFileRequest& request) override
    {
        QFileDialog dialog(request.owner, request.title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode((request.flags & clsCommonDialog::kFileMustExist) ? QFileDialog::ExistingFile
                                                                              : QFileDialog::AnyFile);
        dialog.setNameFilters(request.nameFilters);
        if (!request.initialPath.isEmpty()) {
            const QFileInfo initial(request.initialPath);
            if (initial.isDir()) {
                dialog.setDirectory(initial.absoluteFilePath());
            } else {
                // A path that is no folder, even one that does not exist, is split: "/roms/a.gba"
                // opens "/roms" with "a.gba" already filled in.
                dialog.setDirectory(initial.absolutePath());
                dialog.selectFile(initial.fileName());
            }
        }
        // Cancelling gives an empty string, which callers must take as "no file".
        if (dialog.exec() != QDialog::Accepted)
            return {};
        const QStringList chosen = dialog.selectedFiles();
        return chosen.isEmpty() ? QString() : chosen.first();
    }

    void ShowMessage(QWidget* owner, const QString& text, const QString& title) override
    {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, owner);
        // File names and stored values are shown as they are, never as markup.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

    bool AskYesNo(QWidget* owner, const QString& text, const QString& title) override
    {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, owner);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        // Escape or closing the box counts as No, as does Enter on the default button.
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    Answer AskYesNoCancel(QWidget* owner, const QString& text, const QString& title) override
    {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        owner);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        // Escape and closing the box arrive here as Cancel.
        default:
            return Answer::Cancel;
        }
    }
};

} // namespace

ModalUi& CurrentModalUi()
{
    // Built on the first call and kept until the program ends; an installed object must itself
    // outlive the reference handed out.
    static QtModalUi realDialogs;
    ModalUi* installed = InstalledModalUi::Get();
    return installed ? *installed : realDialogs;
}
