#include "EditorHarness.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QListWidget>
#include <QPushButton>
#include <QTest>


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
    ui.openAnswers.append(path);
    QTest::mouseClick(Button("Open1"), Qt::LeftButton);
}

void EditorHarness::ClickItem(QListWidget* list, int index)
{
    QListWidgetItem* item = list->item(index);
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

QString CaptionOf(const QObject* control)
{
    if (const auto* menu = qobject_cast<const QMenu*>(control))
        return menu->title();
    if (const auto* action = qobject_cast<const QAction*>(control))
        return action->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return {};
}
