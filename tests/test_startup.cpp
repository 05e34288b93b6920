/*
 * Starts the editor's main window and checks the state it is in before any ROM has been opened:
 * captions, menus, lists, size, focus and settings file. Each test builds its own EditorHarness,
 * so nothing one test enables, selects or translates reaches the next. Controls are found by
 * object name, and the control table from MainWindowControls supplies the names, English captions
 * and needed room that the caption tests go through. The tests that need enabled lists or a second
 * window set that up themselves.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "app/ControlTable.h"
#include "app/LayoutScale.h"
#include "EditorHarness.h"
#include "widgets/ListBox.h"
#include "TestFiles.h"
#include "app/frmAbout.h"

namespace {

// Lists a menu's entries in the order shown, separators included. An entry that opens a submenu is
// named after the submenu, as its action merely stands for that menu; so the help menu yields
// "mnuHelpMnuLan" in second place.
QStringList EntryNames(const QWidget* menu)
{
    QStringList names;
    for (const QAction* action : menu->actions())
        names << (action->menu() ? action->menu()->objectName() : action->objectName());
    return names;
}

// Every caption of the window's control table, in the language shown now, in its control.
void VerifyNothingClipped(QWidget& window, const ControlTable& table)
{
    for (const ControlRow& row : table) {
        // A row without room has no text that could be cut off, so it is not measured.
        if (row.room == CaptionRoom::None)
            continue;
        const auto* control = window.findChild<const QWidget*>(QLatin1String(row.name));
        // A failed check returns from this helper only. The test is then marked as failed, but the
        // caller still goes on with its next statement.
        QVERIFY2(control, row.name);
        QStringList texts{CaptionOf(control)};
        // With no ROM open List1 has no rows to measure, so a sample row stands in for them.
        if (QLatin1String(row.name) == QLatin1String("List1"))
            texts << QStringLiteral("00A. Mabcdefghi");  // a ten-letter name
        for (const QString& text : texts) {
            // The width in the control's own font plus what its style takes up around the text.
            // Both depend on the platform, which is why the need is worked out here and not
            // compared with fixed numbers.
            const int needed = control->fontMetrics().horizontalAdvance(text) + RoomPixels(row.room, control->style());
            QVERIFY2(needed <= control->width(), qPrintable(QStringLiteral("%1: \"%2\" needs %3 px, has %4")
                                                                .arg(control->objectName(), text)
                                                                .arg(needed)
                                                                .arg(control->width())));
        }
    }
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void numberListsHoldZeroToNineHundred();
    void onlyOpeningIsPossible();
    void captionsAndFramesAreThoseOfTheLayout();
    void menusInOrderWithAccessKeysOnly();
    void settingsFileLivesBesideTheProgram();
    void windowHasAFixedSize();
    void keyboardFocusOrder();
    void noCaptionIsClippedInEitherLanguage();
};

void StartupTest::numberListsHoldZeroToNineHundred()
{
    EditorHarness editor;
    for (const char* name : {"List2", "List3"}) {
        QListWidget* list = editor.List(name);
        // 0 to 900 with both ends included makes 901 rows.
        QCOMPARE(list->count(), 901);
        QCOMPARE(list->item(0)->text(), QStringLiteral("0"));
        QCOMPARE(list->item(411)->text(), QStringLiteral("411"));
        QCOMPARE(list->item(900)->text(), QStringLiteral("900"));
        // Row and number must coincide, so that a row index can serve as the value. toInt also
        // gives 0 for a text that is no number, but row 0 has had its text compared above.
        for (int k = 0; k <= 900; ++k)
            QCOMPARE(list->item(k)->text().toInt(), k);
        // An index of -1 means that no row is selected; a selected 0 would look like a stored
        // value.
        QCOMPARE(ListIndex(list), -1);
        QVERIFY(!list->isEnabled());
    }
}

void StartupTest::onlyOpeningIsPossible()
{
    EditorHarness editor;
    frmMain& window = editor.Window();
    QCOMPARE(editor.List("List1")->count(), 0);
    QVERIFY(!editor.List("List1")->isEnabled());
    // Saving is offered twice, by the button and by the menu entry, and both have to be off while
    // there is nothing to save.
    QVERIFY(!editor.Button("Save")->isEnabled());
    QVERIFY(!window.findChild<QAction*>(QStringLiteral("mnuFileSave"))->isEnabled());
    QVERIFY(editor.Button("Open1")->isEnabled());
    // focusWidget names the child that would have the focus even if the window is not the active
    // one, so this does not depend on the window manager.
    QCOMPARE(window.focusWidget(), editor.Button("Open1"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("RomName"))->text(), QString());
    QVERIFY(window.romFileName().isEmpty());
    QVERIFY(editor.ui.messages.isEmpty());
}

void StartupTest::captionsAndFramesAreThoseOfTheLayout()
{
    EditorHarness editor;
    frmMain& window = editor.Window();
    QCOMPARE(window.windowTitle(), QStringLiteral("Zindle Zodad Editor"));
    QCOMPARE(window.findChild<QGroupBox*>(QStringLiteral("Frame3"))->title(), QStringLiteral("Tavrel:"));
    QCOMPARE(window.findChild<QGroupBox*>(QStringLiteral("Frame2"))->title(), QString());
    QVERIFY(!window.findChild<QLabel*>(QStringLiteral("Label3"))->text().isEmpty());
    // The lookup is for QObject and not QWidget, so that a row may name a menu action as well as a
    // control.
    for (const ControlRow& row : MainWindowControls()) {
        QObject* control = window.findChild<QObject*>(QLatin1String(row.name));
        QVERIFY2(control, row.name);
        // A row with a null English text has no caption to compare; for it the control only has to
        // exist.
        if (row.english)
            QCOMPARE(CaptionOf(control), QString::fromUtf8(row.english));
    }
    // The lists sit inside their frames, as the frames group them.
    QCOMPARE(editor.List("List1")->parent()->objectName(), QStringLiteral("Frame3"));
    QCOMPARE(editor.List("List2")->parent()->objectName(), QStringLiteral("Frame4"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("RomName"))->parent()->objectName(), QStringLiteral("Frame1"));
}

void StartupTest::menusInOrderWithAccessKeysOnly()
{
    EditorHarness editor;
    frmMain& window = editor.Window();
    // The parentheses around the list keep its commas from being read as further arguments of the
    // macro.
    QCOMPARE(EntryNames(window.menuBar()), (QStringList{"mnuFile", "mnuHelp"}));
    const auto* file = window.findChild<QMenu*>(QStringLiteral("mnuFile"));
    const auto* help = window.findChild<QMenu*>(QStringLiteral("mnuHelp"));
    const auto* language = window.findChild<QMenu*>(QStringLiteral("mnuHelpMnuLan"));
    QCOMPARE(EntryNames(file), (QStringList{"mnuFileOpen", "mnuFileBar0", "mnuFileSave", "mnuFileBar1", "mnuFileExit"}));
    QCOMPARE(EntryNames(help), (QStringList{"mnuHelpmnuread", "mnuHelpMnuLan", "mnuHelpBar0", "mnuHelpAbout"}));
    QCOMPARE(EntryNames(language), (QStringList{"engLan", "FrLan"}));
    QVERIFY(file->actions()[1]->isSeparator());
    QVERIFY(file->actions()[3]->isSeparator());
    QVERIFY(help->actions()[2]->isSeparator());
    // The search goes through all levels, so entries of submenus are covered too. An entry must be
    // reachable by its access key alone, without a shortcut.
    for (const QAction* action : window.findChildren<QAction*>()) {
        QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->objectName()));
        QVERIFY(action->isVisible());
    }
    // A first start with no settings file applies English.
    QVERIFY(window.findChild<QAction*>(QStringLiteral("engLan"))->isChecked());
    QVERIFY(!window.findChild<QAction*>(QStringLiteral("FrLan"))->isChecked());
}

void StartupTest::settingsFileLivesBesideTheProgram()
{
    EditorHarness editor;
    // The window reports its path with the platform's separators, so the expected path is
    // converted before the two are compared.
    const QString expected = QDir::toNativeSeparators(editor.ProgramFolder() + QStringLiteral("/qvsettings.ini"));
    QCOMPARE(editor.Window().settingsFileName(), expected);
    // Starting alone creates the file, and it stays empty: no setting is written until there is
    // something to store.
    QVERIFY(QFile::exists(expected));
    QCOMPARE(ReadWholeFile(expected), QByteArray());
}

void StartupTest::windowHasAFixedSize()
{
    EditorHarness editor;
    frmMain& window = editor.Window();
    // Equal minimum and maximum sizes leave the user nothing to drag.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    const QWidget* client = window.centralWidget();
    // The client area keeps the proportions of 482 × 404.
    QVERIFY(qAbs(client->width() * 404.0 / client->height() - 482.0) < 3.0);
    // The layout is never drawn smaller than its own 482 pixels.
    QVERIFY(client->width() >= 482);
    // Scaled by the font's factor alone: every text fits its box at that size, in both languages.
    const double factor = LayoutScale::FontFactor(window.font());
    // Halves are rounded away from zero: a factor of 1.25 gives 602.5, hence a width of 603.
    QCOMPARE(client->width(), int(std::lround(482 * factor)));
    // The factor worked out from the texts must equal the one from the font alone. List1 is empty
    // at this point, so its sample row is passed in to be counted.
    QCOMPARE(LayoutScale(window.font(), FitsOf(&window, MainWindowControls(), {{"List1", QStringLiteral("00A. Mabcdefghi")}})).Factor(),
             factor);
    // Below the menu bar, the client area is the window's whole height: nothing is cut off.
    QCOMPARE(window.height(), window.menuBar()->height() + client->height());
    // A number list's selection is drawn in the highlight colour with the focus elsewhere, even
    // in another window, where some styles draw it in grey (here: the list's inactive colour).
    QWidget elsewhere;
    elsewhere.show();
    // With the other window active, the lists belong to an inactive window and a style would take
    // the inactive colours for them.
    QApplication::setActiveWindow(&elsewhere);
    for (const char* name : {"List2", "List3"}) {
        QListWidget* list = editor.List(name);
        QPalette palette = list->palette();
        // Light grey makes the inactive highlight tell itself apart from the active one; on a
        // platform where both are the same colour the test would otherwise prove nothing.
        palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::lightGray);
        list->setPalette(palette);
        // The lists start disabled, and a disabled list is drawn in a third set of colours.
        list->setEnabled(true);
        SetListIndex(list, 0);
        list->scrollToTop();
        const QImage drawn = list->viewport()->grab().toImage();
        const QRect row = list->visualItemRect(list->item(0));
        // The pixel is taken two in from the row's right edge, at mid height, clear of the digit
        // at the left.
        QCOMPARE(drawn.pixelColor(row.right() - 2, row.center().y()), list->palette().color(QPalette::Active, QPalette::Highlight));
    }

    // Minimising and restoring must not scale the layout a second time, so List1 has to keep its
    // place and size.
    const QRect before = editor.List("List1")->geometry();
    window.showMinimized();
    window.showNormal();
    QCOMPARE(editor.List("List1")->geometry(), before);
}

void StartupTest::keyboardFocusOrder()
{
    EditorHarness editor;
    frmMain& window = editor.Window();
    // These four are disabled at the start, and the walk below passes over disabled controls.
    for (const char* name : {"List1", "List2", "List3", "Save"})
        window.findChild<QWidget*>(QLatin1String(name))->setEnabled(true);
    QStringList order;
    QWidget* widget = editor.Button("Open1");
    // Collects five stops, starting with Open1. The inner loop steps on until it finds a visible,
    // enabled widget that takes the Tab key, since the focus chain also holds frames, labels and
    // the inner parts of lists.
    for (int i = 0; i < 5; ++i) {
        order << widget->objectName();
        do
            widget = widget->nextInFocusChain();
        while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled() || !widget->isVisible());
    }
    QCOMPARE(order, (QStringList{"Open1", "Save", "List1", "List2", "List3"}));
    QCOMPARE(window.findChild<QWidget*>(QStringLiteral("Picture1"))->focusPolicy(), Qt::NoFocus);
}

void StartupTest::noCaptionIsClippedInEitherLanguage()
{
    EditorHarness editor;
    frmMain& window = editor.Window();
    VerifyNothingClipped(window, MainWindowControls());
    // The captions are exchanged in the window as it stands, so the French ones must fit the
    // widths that the English ones were measured in.
    ApplyCaptions(&window, MainWindowControls(), MainWindowCaptionOrder(), InterfaceLanguage::French);
    VerifyNothingClipped(window, MainWindowControls());
    frmAbout about(&window);
    // Shown before measuring, so that its controls have their final widths.
    about.show();
    VerifyNothingClipped(about, AboutWindowControls());
}

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
