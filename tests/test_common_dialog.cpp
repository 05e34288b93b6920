/*
 * Tests the open dialog and the message boxes twice over: against a ScriptedModalUi that hands out
 * prepared answers and records each request, and against the real windows. A real modal call
 * blocks until its window closes, so a test first arranges who will answer it, then makes the
 * call. That driver, or on Windows a thread for the file dialog, copies what it saw into variables
 * which the test compares once the call has returned.
 */
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include "GuiDoubles.h"
#include "widgets/MessageBox.h"
#include "widgets/TypeToFind.h"
#include "ModalDriver.h"
#include "TestFiles.h"
#include "widgets/clsCommonDialog.h"

#ifdef _WIN32
#include <QDir>
#include "NativeWindows.h"
#endif


class CommonDialogTest : public QObject {
    Q_OBJECT
private slots:
    void filterBecomesQtNameFilters_data();
    void filterBecomesQtNameFilters();
    void handsOverTitleFlagsAndStartFolder();
    void cancelReturnsEmptyAndKeepsTheLastPath();
    void realDialogReturnsTheChosenFile();
    void realDialogCancelled();
    void realMessageBoxShowsMarkupAsText();
    void realQuestionRaisedByTypingWaitsForTheRunToEnd();
    void realQuestionRaisedOtherwiseTakesItsKeysAtOnce_data();
    void realQuestionRaisedOtherwiseTakesItsKeysAtOnce();
};

void CommonDialogTest::filterBecomesQtNameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("nameFilters");
    QTest::newRow("the ROM filter") << "GBA ROMs (*.gba)|*.gba" << QStringList{"GBA ROMs (*.gba)"};
    // The bar at the end closes the pair and must not add a second, empty filter.
    QTest::newRow("the default, trailing bar") << "All Files (*.*)|*.*|" << QStringList{"All Files (*.*)"};
    QTest::newRow("empty") << "" << QStringList{};
    // A description that lacks its patterns gets them added in parentheses, with semicolons turned
    // into spaces: Images with *.gba;*.bin gives "Images (*.gba *.bin)". In the rows above, the
    // description already shows them and stays as it is.
    QTest::newRow("description without patterns") << "Images|*.gba;*.bin|Text|*.txt"
                                                   << QStringList{"Images (*.gba *.bin)", "Text (*.txt)"};
}

void CommonDialogTest::filterBecomesQtNameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, nameFilters);
    QCOMPARE(clsCommonDialog::QtNameFilters(filter), nameFilters);
}

void CommonDialogTest::handsOverTitleFlagsAndStartFolder()
{
    ScriptedModalUi ui;
    QWidget owner;
    // Answers are used up in order, one for each ShowOpen. The third call below finds none left
    // and returns an empty path, as a cancelled dialog does.
    ui.openAnswers = {QStringLiteral("/roms/first.gba"), QStringLiteral("/roms/second.gba")};

    clsCommonDialog dialog;
    const int flags = clsCommonDialog::kDefaultFlags;
    QCOMPARE(flags, 6148);
    QCOMPARE(dialog.ShowOpen(&owner, QStringLiteral("Pick one"), QString(), QStringLiteral("GBA ROMs (*.gba)|*.gba"), flags),
             QStringLiteral("/roms/first.gba"));
    QCOMPARE(dialog.ShowOpen(&owner, QStringLiteral("Again")), QStringLiteral("/roms/second.gba"));
    // A start folder that is given wins over the last path, which at this point is
    // /roms/second.gba.
    QCOMPARE(dialog.ShowOpen(&owner, QStringLiteral("Elsewhere"), QStringLiteral("/other")), QString());

    QCOMPARE(ui.openRequests.size(), 3);
    QCOMPARE(ui.openRequests[0].owner, &owner);
    QCOMPARE(ui.openRequests[0].title, QStringLiteral("Pick one"));
    QCOMPARE(ui.openRequests[0].initialPath, QString());
    QCOMPARE(ui.openRequests[0].nameFilters, QStringList{"GBA ROMs (*.gba)"});
    QCOMPARE(ui.openRequests[0].flags, 6148);
    // An empty start folder means the last path this object returned.
    QCOMPARE(ui.openRequests[1].initialPath, QStringLiteral("/roms/first.gba"));
    // This call passed no filter, so the default applies.
    QCOMPARE(ui.openRequests[1].nameFilters, QStringList{"All Files (*.*)"});
    QCOMPARE(ui.openRequests[2].initialPath, QStringLiteral("/other"));
    QCOMPARE(flags, 6148);
}

// The empty second answer plays the cancel. The path of the first answer has to survive it, since
// the next dialog without a start folder opens there.
void CommonDialogTest::cancelReturnsEmptyAndKeepsTheLastPath()
{
    ScriptedModalUi ui;
    ui.openAnswers = {QStringLiteral("/roms/a.gba"), QString()};
    clsCommonDialog dialog;
    dialog.ShowOpen(nullptr, QStringLiteral("t"));
    QCOMPARE(dialog.ShowOpen(nullptr, QStringLiteral("t")), QString());
    QCOMPARE(dialog.LastPath(), QStringLiteral("/roms/a.gba"));
}

// The dialog a user gets: Qt's own where the desktop has none, the system's on Windows.
void CommonDialogTest::realDialogReturnsTheChosenFile()
{
    QTemporaryDir folder;
    const QString rom = folder.filePath(QStringLiteral("Tavrel test image.gba"));
    QVERIFY(WriteWholeFile(rom, QByteArray(16, 'x')));
    QVERIFY(WriteWholeFile(folder.filePath(QStringLiteral("notes.txt")), "x"));

    QWidget owner;
    owner.show();
    QString title;
    QStringList nameFilters;
#ifdef _WIN32
    // As a user would: type the whole name into the file name box, press Open.
    std::future<NativeFileDialogVisit> visit =
        AnswerNativeFileDialog(QStringLiteral("Open Tavrel GBA ROM..."), QDir::toNativeSeparators(rom));
#else
    // Starts as a mode the dialog must not have, so the comparison with ExistingFile holds only if
    // the driver ran and read the real one.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    WhenModalShows<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        nameFilters = dialog->nameFilters();
        mode = dialog->fileMode();
        // As a user would: go to the folder, type the name, press Enter.
        dialog->setDirectory(folder.path());
        // The object name Qt gives the file name box of its own dialog. The bare name typed there
        // is resolved against the folder set just before.
        auto* nameEdit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QTest::keyClicks(nameEdit, QStringLiteral("Tavrel test image.gba"));
        QTest::keyClick(nameEdit, Qt::Key_Return);
    });
#endif

    clsCommonDialog dialog;
    const QString chosen = dialog.ShowOpen(&owner, QStringLiteral("Open Tavrel GBA ROM..."), QString(),
                                           QStringLiteral("GBA ROMs (*.gba)|*.gba"));
#ifdef _WIN32
    // Waits for the thread to finish. Before ShowOpen it would wait for a dialog that nothing had
    // raised yet.
    const NativeFileDialogVisit seen = visit.get();
    QVERIFY2(seen.found, "the system's file dialog did not show");
    title = seen.title;
    nameFilters = seen.fileTypes;
#else
    QCOMPARE(mode, QFileDialog::ExistingFile);
#endif
    // On Windows the name was typed with backslashes; the returned path must still have the
    // forward slashes of rom.
    QCOMPARE(chosen, rom);
    QCOMPARE(title, QStringLiteral("Open Tavrel GBA ROM..."));
    QCOMPARE(nameFilters, QStringList{"GBA ROMs (*.gba)"});
    QCOMPARE(ReadWholeFile(rom), QByteArray(16, 'x'));
}

void CommonDialogTest::realDialogCancelled()
{
    QWidget owner;
    owner.show();
#ifdef _WIN32
    std::future<NativeFileDialogVisit> visit = AnswerNativeFileDialog(QStringLiteral("Open Tavrel GBA ROM..."), QString());
#else
    WhenModalShows<QFileDialog>([](QFileDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
#endif
    clsCommonDialog dialog;
    QCOMPARE(dialog.ShowOpen(&owner, QStringLiteral("Open Tavrel GBA ROM...")), QString());
    QCOMPARE(dialog.LastPath(), QString());
#ifdef _WIN32
    // An empty path alone does not prove a cancel, so the visit must also report that the dialog
    // came up.
    QVERIFY2(visit.get().found, "the system's file dialog did not show");
#endif
}

void CommonDialogTest::realMessageBoxShowsMarkupAsText()
{
    QWidget owner;
    owner.show();
    // The tag makes this text look like markup to Qt::AutoText, which would swallow the tag and
    // enlarge the rest.
    const QString text = QStringLiteral("The file \"<font size=7 color=red>x.gba\" cannot be opened.");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    WhenModalShows<QMessageBox>([&](QMessageBox* box) {
        shown = box->text();
        format = box->textFormat();
        QTest::keyClick(box, Qt::Key_Return);
    });
    ShowMessageBox(&owner, text);
    QCOMPARE(shown, text);
    QCOMPARE(format, Qt::PlainText);

    WhenModalShows<QMessageBox>([&](QMessageBox* box) {
        format = box->textFormat();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // Escape on a Yes or No question counts as No.
    QVERIFY(!AskYesNo(&owner, text));
    QCOMPARE(format, Qt::PlainText);
}

// The rest of a name typed into a list (n is No's letter) never answers the question the name's
// first letter raised; a key pressed once the typing has paused does.
void CommonDialogTest::realQuestionRaisedByTypingWaitsForTheRunToEnd()
{
    TypeToFindList list;
    list.addItems({QStringLiteral("Eno"), QStringLiteral("Nova")});
    std::optional<ModalUi::Answer> answer;
    // The finder runs while the list handles the key, so the question opens in the middle of
    // typing. The test on answer keeps a later search from raising it again.
    list.SetFinder([&](const QString&, int) {
        if (!answer)
            answer = AskYesNoCancel(&list, QStringLiteral("Save the changes before leaving it?"));
        return -1;
    });
    list.show();
    bool upAfterTyping = false;
    WhenModalShows<QMessageBox>([&](QMessageBox* box) {
        QWidget* focused = box->focusWidget() ? box->focusWidget() : box;
        // The n's are No's letter and the space would press the focused button; both belong to the
        // typing and must be ignored. With an interval of 400 ms, y follows 200 ms later, still
        // within the run, and the last n comes 700 ms after that, when the run is over.
        QTest::keyClicks(focused, QStringLiteral("no n"));
        QTest::qWait(QApplication::keyboardInputInterval() / 2);
        QTest::keyClicks(focused, QStringLiteral("y"));
        upAfterTyping = box->isVisible();
        QTest::qWait(QApplication::keyboardInputInterval() + 300);
        QTest::keyClick(focused, Qt::Key_N);
    });
    // Returns only after the box has closed, so answer is set by the next line.
    QTest::keyClick(&list, Qt::Key_E);
    QCOMPARE(answer, std::optional<ModalUi::Answer>(ModalUi::Answer::No));
    QVERIFY(upAfterTyping);
}

void CommonDialogTest::realQuestionRaisedOtherwiseTakesItsKeysAtOnce_data()
{
    QTest::addColumn<bool>("threeButtons");
    QTest::addColumn<QString>("keys");  // "\t" for Tab
    QTest::addColumn<int>("answer");    // 0 Yes, 1 No, 2 Cancel
    QTest::newRow("Yes or No: n") << false << "n" << 1;
    QTest::newRow("Yes or No: y") << false << "y" << 0;
    QTest::newRow("Yes, No or Cancel: n") << true << "n" << 1;
    // Tab moves the focus one button on, to No, and Space presses it.
    QTest::newRow("Yes, No or Cancel: Tab then Space") << true << "\t " << 1;
}

// Raised by a click or a menu, after no typing: the first key answers, as fast as it comes.
void CommonDialogTest::realQuestionRaisedOtherwiseTakesItsKeysAtOnce()
{
    QFETCH(bool, threeButtons);
    QFETCH(QString, keys);
    QFETCH(int, answer);
    QWidget owner;
    owner.show();
    QTest::qWait(QApplication::keyboardInputInterval() + 100);  // no run of typing before
    bool answered = true;
    WhenModalShows<QMessageBox>([&](QMessageBox* box) {
        for (const QChar key : keys) {
            // Looked up again for each key, because Tab moves the focus. Without a focused button
            // the box itself takes the key.
            QWidget* focused = box->focusWidget() ? box->focusWidget() : box;
            if (key == QLatin1Char('\t'))
                QTest::keyClick(focused, Qt::Key_Tab);
            else
                QTest::keyClicks(focused, QString(key));
        }
        QTest::qWait(300);  // a button's letter clicks it with a short animation
        if ((answered = !box->isVisible()))
            return;
        // Closes a box the keys left open, so that the blocking call returns and the test fails on
        // answered instead of hanging.
        box->reject();
    });
    const QString text = QStringLiteral("Save the changes before leaving it?");
    // AskYesNo gives a bool, mapped to 0 for Yes and 1 for No to share the answer column with the
    // three-button question.
    if (threeButtons)
        QCOMPARE(int(AskYesNoCancel(&owner, text)), answer);
    else
        QCOMPARE(AskYesNo(&owner, text) ? 0 : 1, answer);
    QVERIFY(answered);
}

QTEST_MAIN(CommonDialogTest)
#include "test_common_dialog.moc"
