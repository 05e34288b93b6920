#include "ModalUi.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QFileInfo>
#include <QMessageBox>

#include "TypingRun.h"
#include "clsCommonDialog.h"

namespace {

// The file the user chose in dialog, or nothing when it was cancelled.
QString ChosenFile(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

// A question raised by a key of a run of typing (the first letter of a name typed into the
// creature list) drops the letters, digits and spaces of the run that follow, the rest of the
// name: they go on until the user pauses as long as type-to-find does. A question raised by the
// mouse, a menu or any other key takes its keys at once.
class TypedKeysWait final : public QObject {
public:
    explicit TypedKeysWait(QWidget* question) : question_(question), holding_(TypingGoesOn())
    {
        if (holding_)
            qApp->installEventFilter(this);
    }
    ~TypedKeysWait() override
    {
        if (holding_)
            qApp->removeEventFilter(this);
    }
    TypedKeysWait(const TypedKeysWait&) = delete;
    TypedKeysWait& operator=(const TypedKeysWait&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || (widget != question_ && !question_->isAncestorOf(widget)))
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool typed = !key->text().isEmpty() && key->text().at(0).isPrint()
                        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (!typed || !TypingGoesOn())
            return false;
        if (event->type() == QEvent::KeyPress)
            NoteTypedKey();  // the run goes on
        return true;
    }

private:
    QWidget* question_;
    const bool holding_;
};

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
                dialog.setDirectory(initial.absolutePath());
                dialog.selectFile(initial.fileName());
            }
        }
        return ChosenFile(dialog);
    }

    QString ChooseFileToSave(const OpenFileRequest& request) override
    {
        QFileDialog dialog(request.owner, request.title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(request.nameFilters);
        dialog.setDefaultSuffix(QStringLiteral("gba"));
        const QFileInfo initial(request.initialPath);
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
        return ChosenFile(dialog);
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
        box.setEscapeButton(QMessageBox::No);
        const TypedKeysWait typing(&box);
        return box.exec() == QMessageBox::Yes;
    }

    Answer AskYesNoCancel(QWidget* owner, const QString& text, const QString& title) override
    {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                        owner);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        const TypedKeysWait typing(&box);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
};

} // namespace

ModalUi& CurrentModalUi()
{
    static QtModalUi realDialogs;
    ModalUi* installed = InstalledModalUi::Get();
    return installed ? *installed : realDialogs;
}
