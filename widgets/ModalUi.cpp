#include "ModalUi.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QFileInfo>
#include <QMessageBox>

#include "clsCommonDialog.h"

namespace {

// While a question is up, letters, digits and spaces that come in a run (the rest of a name
// typed into the creature list, keys pressed before the question appeared) never answer it:
// they are dropped until the keyboard has rested, as a reader's eye reaches the question.
class TypedKeysWait final : public QObject {
public:
    explicit TypedKeysWait(QWidget* question) : question_(question)
    {
        sinceLastKey_.start();
        qApp->installEventFilter(this);
    }
    ~TypedKeysWait() override { qApp->removeEventFilter(this); }
    TypedKeysWait(const TypedKeysWait&) = delete;
    TypedKeysWait& operator=(const TypedKeysWait&) = delete;

    static constexpr int kRestMilliseconds = 1000;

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
        if (!typed || sinceLastKey_.elapsed() >= kRestMilliseconds)
            return false;
        if (event->type() == QEvent::KeyPress)
            sinceLastKey_.start();  // each key of the run keeps the wait going
        return true;
    }

private:
    QWidget* question_;
    QElapsedTimer sinceLastKey_;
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
