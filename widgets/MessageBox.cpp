/*
 * Hands each message or question to whatever CurrentModalUi returns at that moment, so an
 * installed replacement answers here too; only the default title is decided here.
 */
#include "MessageBox.h"

#include "ModalUi.h"

QString ProgramTitle()
{
    return QStringLiteral("Zindle Zodad Editor");
}

void ShowMessageBox(QWidget* owner, const QString& text, const QString& title)
{
    CurrentModalUi().ShowMessage(owner, text, title);
}

bool AskYesNo(QWidget* owner, const QString& text, const QString& title)
{
    return CurrentModalUi().AskYesNo(owner, text, title);
}

ModalUi::Answer AskYesNoCancel(QWidget* owner, const QString& text, const QString& title)
{
    return CurrentModalUi().AskYesNoCancel(owner, text, title);
}
