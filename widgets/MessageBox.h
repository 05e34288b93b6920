#pragma once

#include <QString>

#include "ModalUi.h"

class QWidget;

// The program's title, used for message boxes that are given no title of their own.
QString ProgramTitle();

// A modal box with the text, an OK button and no icon.
void ShowMessageBox(QWidget* owner, const QString& text, const QString& title = ProgramTitle());

// A modal question with Yes and No (the default); true when the user answers Yes.
bool AskYesNo(QWidget* owner, const QString& text, const QString& title = ProgramTitle());

// A modal question with Yes (the default), No and Cancel.
ModalUi::Answer AskYesNoCancel(QWidget* owner, const QString& text, const QString& title = ProgramTitle());
