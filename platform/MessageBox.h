#pragma once

#include <QString>

class QWidget;

// The program's title, used for message boxes that are given no title of their own.
QString ProgramTitle();

// A modal box with the text, an OK button and no icon.
void ShowMessageBox(QWidget* owner, const QString& text, const QString& title = ProgramTitle());
