/*
 * Drives a real main window the way a user does, with mouse clicks and menu actions sent through
 * QTest. The window is made on first use and found again through Window(), so each lookup or click
 * by object name starts it if needed. Dialogs it opens take their answers from the ui member,
 * which must be filled before the click that opens them.
 */
#include "EditorHarness.h"

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "widgets/ListBox.h"

EditorHarness::EditorHarness()
{
    QDir(folder_.path()).mkpath(QStringLiteral("program"));
}

EditorHarness::~EditorHarness()
{
    window_.reset();
}

QString EditorHarness::ProgramFolder() const
{
    return QDir(folder_.path()).filePath(QStringLiteral("program"));
}

QString EditorHarness::FilePath(const QString& name) const
{
    return QDir(folder_.path()).filePath(name);
}

frmMain& EditorHarness::Window()
{
    return window_ ? *window_ : Restart();
}

frmMain& EditorHarness::Restart()
{
    // The old window is destroyed before the new one is built, so two never run on the same
    // program folder at once.
    window_.reset();
    window_ = std::make_unique<frmMain>(ProgramFolder());
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get()))
        qWarning("the main window was not exposed");
    return *window_;
}

QListWidget* EditorHarness::List(const char* objectName)
{
    return Window().findChild<QListWidget*>(QLatin1String(objectName));
}

QPushButton* EditorHarness::Button(const char* objectName)
{
    return Window().findChild<QPushButton*>(QLatin1String(objectName));
}

void EditorHarness::OpenWithButton(const QString& path)
{
    // Queued before the click, because an open dialog with no answer left returns an empty path,
    // which means cancel.
    ui.openAnswers.append(path);
    QTest::mouseClick(Button("Open1"), Qt::LeftButton);
}

void EditorHarness::ClickItem(QListWidget* list, int index)
{
    QListWidgetItem* item = list->item(index);
    // The click position comes from the item's rectangle in the viewport, so the item must be
    // scrolled into view first.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void EditorHarness::ClickSave()
{
    QTest::mouseClick(Button("Save"), Qt::LeftButton);
}

void TriggerAction(QWidget& window, const char* objectName)
{
    auto* action = window.findChild<QAction*>(QLatin1String(objectName));
    if (!action) {
        // qFail only records the failure, so the return is what keeps a missing action from being
        // used.
        QTest::qFail(qPrintable(QStringLiteral("no menu entry %1").arg(QLatin1String(objectName))), __FILE__, __LINE__);
        return;
    }
    if (!action->isEnabled()) {
        QTest::qFail(qPrintable(QStringLiteral("the menu entry %1 is disabled").arg(QLatin1String(objectName))), __FILE__,
                     __LINE__);
        return;
    }
    action->trigger();
}

void PickNumber(EditorHarness& editor, QListWidget* list, int value)
{
    if (value >= 0) {
        editor.ClickItem(list, value);
        return;
    }
    // With nothing selected the work is already done, and a Ctrl+click would select an item
    // instead of clearing one.
    const int selected = ListIndex(list);
    if (selected < 0)
        return;
    QListWidgetItem* item = list->item(selected);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(item).center());
}
