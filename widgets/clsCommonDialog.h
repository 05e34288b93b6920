#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The open-file dialog behind plain strings: the caller hands over a title, a start
// folder and a "description|pattern|" filter list and gets the chosen path back.
class clsCommonDialog {
public:
    static constexpr int kFileMustExist = 0x1000;
    static constexpr int kPathMustExist = 0x800;
    static constexpr int kHideReadOnly = 0x4;
    static constexpr int kDefaultFlags = kFileMustExist | kPathMustExist | kHideReadOnly;  // 6148

    // The chosen file's full path, or the empty text when the user cancelled.
    // An empty InitDir starts at the last path this object returned.
    QString ShowOpen(QWidget* hwnd, const QString& Title, const QString& InitDir = QString(),
                     const QString& Filter = QStringLiteral("All Files (*.*)|*.*|"),
                     const int& flags = kDefaultFlags);

    const QString& LastPath() const { return lastPath_; }

    // "description|patterns|..." in Qt's "description (patterns)" form, one entry per pair.
    static QStringList QtNameFilters(const QString& filter);

private:
    QString lastPath_;
};
