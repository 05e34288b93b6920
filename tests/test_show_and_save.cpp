/*
 * Drives the editor's window with scripted clicks and keys on a generated game image, then
 * compares the file on disk byte for byte with the bytes expected of it. Most tests follow one
 * path: prepare the image in memory, write it out, open it in the window, choose numbers, save,
 * and check lists, messages and file together. The in-memory image stays as the baseline that the
 * file is measured against. Other writers are played by companion commands run in the same
 * process, by direct file writes, or by a journal planted beforehand. Answers to modal questions
 * are set before the click that raises them, since the click runs the dialog to its end.
 */
#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <sstream>

#include "cli/Companion.h"
#include "EditorHarness.h"
#ifndef _WIN32
#include "InjectedFaults.h"
#endif
#include "writes/ImageFile.h"
#include "widgets/ListBox.h"
#include "StateFolder.h"
#include "SyntheticRom.h"
#include "writes/WriteJournal.h"
#include "TestFiles.h"

namespace {


// Bundles what one test needs: the window under test, the image in memory and the path it is
// written to. Changes made to rom before Open reach the file; later ones do not, which is what
// lets rom serve as the baseline for comparisons.
class Fixture {
public:
    // The code must be one LookUpGame knows, because its result is dereferenced at once. The path
    // comes from editor, so editor has to be constructed before it.
    Fixture(const char* code) : rom(*LookUpGame(code)), path(editor.FilePath(QStringLiteral("image.gba"))) {}

    // Writes the image before the window is told to open it. The count of 411 fixes the row
    // numbers used throughout: creatures are rows 0 to 410, so 0 and 410 are the two ends that
    // tests probe.
    void Open()
    {
        QVERIFY(rom.WriteTo(path));
        editor.OpenWithButton(path);
        QCOMPARE(editor.List("List1")->count(), 411);
    }

    // Reads from disk on each call, so a comparison sees what was really written and not the copy
    // held in rom.
    QByteArray File() const { return ReadWholeFile(path); }

    // Members are initialised in the order they are declared, whatever the order in the
    // constructor's list. Moving path above editor would call FilePath on an object that does not
    // exist yet.
    EditorHarness editor;
    SyntheticRom rom;
    QString path;
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name, which then runs once per row. Each test builds
// its own Fixture, so none depends on what an earlier one left behind.
class ShowAndSaveTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheStoredNumbers_data();
    void showsTheStoredNumbers();
    void keyboardSelectsCreatures();
    void savesExactlyFourBytes_data();
    void savesExactlyFourBytes();
    void savedNumbersShowAgain();
    void saveIsTakenBackByTheCompanion();
    void saveSaysWhatTheGameNowSees();
    void pickingNumbersWritesNothing();
    void saveWithoutACreatureWritesNothing();
    void numberTheListsCannotShow_data();
    void numberTheListsCannotShow();
    void removedRomIsReportedNotRecreated();
    void readOnlyRomIsShownButNotSaved();
    void imageChangedAfterOpenIsNotWritten_data();
    void imageChangedAfterOpenIsNotWritten();
    void saveWaitsForAnotherWriter();
    void numbersImportedInBatchShowInTheWindow();
    void changeByAnotherProgramIsKeptAndShown();
    void windowFollowsTheFileWhileNothingIsChosen();
    void windowFollowsTheNameThroughReplacements();
    void openUndoesAnInterruptedWrite();
    void journalItDoesNotTrustIsNamedAndLeftAlone();
    void leavingACreatureAsksFirst_data();
    void leavingACreatureAsksFirst();
    void folderWithoutAJournalOffersACopy_data();
    void folderWithoutAJournalOffersACopy();
};

// Two games, two creatures and two number pairs give 8 rows. The stored and shown columns are kept
// apart because they differ for the empty value: 0x019B is shown as row 411 and 0x0384 as row 900,
// while 0xFFFF is shown as no selection, -1.
void ShowAndSaveTest::showsTheStoredNumbers_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("creature");
    QTest::addColumn<int>("list2Stored");
    QTest::addColumn<int>("list3Stored");
    QTest::addColumn<int>("list2Shown");
    QTest::addColumn<int>("list3Shown");
    for (const char* code : {"AXVE", "BPEF"}) {
        for (const int creature : {0, 410}) {
            const QString row = QStringLiteral("%1 creature %2").arg(QLatin1String(code)).arg(creature);
            QTest::newRow(qPrintable(row + ": 411 and 0")) << code << creature << 0x019B << 0x0000 << 411 << 0;
            QTest::newRow(qPrintable(row + ": 900 and none")) << code << creature << 0x0384 << 0xFFFF << 900 << -1;
        }
    }
}

void ShowAndSaveTest::showsTheStoredNumbers()
{
    QFETCH(QString, code);
    QFETCH(int, creature);
    QFETCH(int, list2Stored);
    QFETCH(int, list3Stored);
    QFETCH(int, list2Shown);
    QFETCH(int, list3Shown);
    Fixture fixture(code.toLatin1().constData());
    // Both entries must be set before Open, which writes the image out. The cast keeps 0xFFFF as
    // the 16-bit pattern that the table holds.
    fixture.rom.SetList2(creature, static_cast<quint16>(list2Stored));
    fixture.rom.SetList3(creature, static_cast<quint16>(list3Stored));
    fixture.Open();
    EditorHarness& editor = fixture.editor;

    // Another row is clicked first, so that the click under test is a real change of selection
    // even for row 0. Creature 0 is reached from row 1, creature 410 from row 0.
    editor.ClickItem(editor.List("List1"), creature == 0 ? 1 : 0);
    editor.ClickItem(editor.List("List1"), creature);

    QCOMPARE(editor.Window().selectedEntry(), creature);
    QCOMPARE(ListIndex(editor.List("List2")), list2Shown);
    QCOMPARE(ListIndex(editor.List("List3")), list3Shown);
    QVERIFY(editor.ui.messages.isEmpty());
    // Showing numbers is a read: the file must still equal the image it was made from.
    VERIFY_SAME_BYTES(fixture.rom.Bytes(), fixture.File());
}

// Selecting by key has to fill the two number lists just as a click does, so the lists are
// compared with the defaults of whichever row the keys reached.
void ShowAndSaveTest::keyboardSelectsCreatures()
{
    Fixture fixture("AXVE");
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    QListWidget* creatures = editor.List("List1");
    creatures->setFocus();

    QTest::keyClick(creatures, Qt::Key_Down);
    QTest::keyClick(creatures, Qt::Key_Down);
    // Where two presses of Down land depends on which row was current when the list got the focus.
    // The test therefore asks which row is selected and only requires that there is one.
    const int afterTwoDowns = ListIndex(creatures);
    QVERIFY(afterTwoDowns >= 0);
    QCOMPARE(ListIndex(editor.List("List2")), int(SyntheticRom::DefaultList2(afterTwoDowns)));
    QCOMPARE(ListIndex(editor.List("List3")), int(SyntheticRom::DefaultList3(afterTwoDowns)));

    QTest::keyClick(creatures, Qt::Key_End);
    QCOMPARE(ListIndex(creatures), 410);
    QCOMPARE(ListIndex(editor.List("List2")), int(SyntheticRom::DefaultList2(410)));
    QCOMPARE(ListIndex(editor.List("List3")), int(SyntheticRom::DefaultList3(410)));
    VERIFY_SAME_BYTES(fixture.rom.Bytes(), fixture.File());
}

// The first two numbers are what is picked in the lists, the two words what the file must then
// hold. Picking -1 means selecting nothing, stored as 0xFFFF. The pair 255 and 256 (0x00FF and
// 0x0100) sits on either side of a byte boundary, so swapped bytes or a lost high byte would show
// up.
void ShowAndSaveTest::savesExactlyFourBytes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("creature");
    QTest::addColumn<int>("list2");
    QTest::addColumn<int>("list3");
    QTest::addColumn<int>("list2Word");
    QTest::addColumn<int>("list3Word");
    QTest::newRow("AXVE first: 411 and 0") << "AXVE" << 0 << 411 << 0 << 0x019B << 0x0000;
    QTest::newRow("AXVE first: 900 and none") << "AXVE" << 0 << 900 << -1 << 0x0384 << 0xFFFF;
    QTest::newRow("AXVE last: 1 and 2") << "AXVE" << 410 << 1 << 2 << 0x0001 << 0x0002;
    QTest::newRow("BPEF last: none and 900") << "BPEF" << 410 << -1 << 900 << 0xFFFF << 0x0384;
    QTest::newRow("BPEF first: 255 and 256") << "BPEF" << 0 << 255 << 256 << 0x00FF << 0x0100;
}

void ShowAndSaveTest::savesExactlyFourBytes()
{
    QFETCH(QString, code);
    QFETCH(int, creature);
    QFETCH(int, list2);
    QFETCH(int, list3);
    QFETCH(int, list2Word);
    QFETCH(int, list3Word);
    Fixture fixture(code.toLatin1().constData());
    fixture.Open();
    EditorHarness& editor = fixture.editor;

    editor.ClickItem(editor.List("List1"), creature);
    PickNumber(editor, editor.List("List2"), list2);
    PickNumber(editor, editor.List("List3"), list3);
    QCOMPARE(ListIndex(editor.List("List2")), list2);
    QCOMPARE(ListIndex(editor.List("List3")), list3);
    editor.ClickSave();

    // The expected bytes are the whole baseline image with just this creature's two 16-bit entries
    // replaced. Comparing everything, and not only the four bytes, also catches a write that
    // strays into a neighbouring entry.
    VERIFY_SAME_BYTES(WithEntries(fixture.rom, creature, static_cast<quint16>(list2Word), static_cast<quint16>(list3Word)),
                fixture.File());
    QVERIFY(editor.ui.MessagesBesidesSaveNotes().isEmpty());  // a number another creature holds too is only noted
    // Save changes nothing in the window.
    QCOMPARE(ListIndex(editor.List("List1")), creature);
    QCOMPARE(ListIndex(editor.List("List2")), list2);
}

void ShowAndSaveTest::savedNumbersShowAgain()
{
    Fixture fixture("AXVE");
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    editor.ClickItem(editor.List("List1"), 7);
    PickNumber(editor, editor.List("List2"), -1);
    PickNumber(editor, editor.List("List3"), 123);
    // The menu entry saves as the button does.
    TriggerAction(editor.Window(), "mnuFileSave");

    // Moving to row 8 and back makes the window show row 7 afresh, so the numbers checked are not
    // merely what the picks left on screen. The empty selection must survive the round trip: -1 is
    // saved as 0xFFFF and comes back as -1.
    editor.ClickItem(editor.List("List1"), 8);
    QCOMPARE(ListIndex(editor.List("List2")), int(SyntheticRom::DefaultList2(8)));
    editor.ClickItem(editor.List("List1"), 7);
    QCOMPARE(ListIndex(editor.List("List2")), -1);
    QCOMPARE(ListIndex(editor.List("List3")), 123);
    VERIFY_SAME_BYTES(WithEntries(fixture.rom, 7, 0xFFFF, 123), fixture.File());
}

// After a Save the window says once what the game now sees: the numbers the creature shares,
// naming the others, and the regional order table out of step, which it offers to bring in step
// as a write of its own; where order could not write the table, it says why and offers nothing.
void ShowAndSaveTest::saveSaysWhatTheGameNowSees()
{
    // Declared before the fixture and so destroyed after it, which keeps it in place for the whole
    // life of the window and for every companion command below.
    const StateFolder state;
    Fixture fixture("AXVE");
    // The order table in step: creature i is ????? i + 1; the last creature has none, so ????? 411 is free.
    for (int i = 0; i < kCreatureCount; ++i) {
        fixture.rom.SetList3(i, static_cast<quint16>(i + 1));
        // The order table is the reverse of the two lists: its entry for a List3 number holds the
        // List2 number of the creature with that List3 number. Creature 0 has List3 number 1, so
        // entry 1 must hold creature 0's List2 number. Unless all of them agree, the first check
        // below would not return 0.
        SetEntry(fixture.rom.Bytes(), OrderEntryOffset(fixture.rom.Game(), i + 1), SyntheticRom::DefaultList2(i));
    }
    // The loop has just given row 410 the number 411. Taking it away leaves 411 free, so that
    // creature 0 can move to it later without sharing it.
    fixture.rom.SetList3(410, 0xFFFF);
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    // Runs one companion command with fresh streams and returns its exit status. The normal output
    // is handed back only when told is given; the error output is dropped.
    const auto companion = [&](const std::vector<std::string>& arguments, std::string* told = nullptr) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunCompanion(arguments, out, err);
        if (told)
            *told = out.str();
        return status;
    };
    const std::string path = fixture.path.toStdString();

    // A number nobody else holds, of a creature outside the regional list: nothing said.
    editor.ClickItem(editor.List("List1"), 410);
    PickNumber(editor, editor.List("List2"), 600);
    editor.ClickSave();
    QVERIFY(editor.ui.messages.isEmpty() && editor.ui.questions.isEmpty());
    QCOMPARE(companion({"check", path}), 0);

    // The baseline now takes in the save just made. The two undos further down are expected to
    // lead back to this state and not to the image first written.
    fixture.rom.Bytes() = fixture.File();
    // Accepts the offer in advance, so the single click on Save below leads to two writes: the
    // numbers, then the order table.
    editor.ui.yesNoAnswers = {true};
    editor.ClickItem(editor.List("List1"), 0);
    PickNumber(editor, editor.List("List3"), 411);
    editor.ClickSave();
    QCOMPARE(editor.ui.questions.size(), 1);
    QVERIFY2(editor.ui.questions[0].text.startsWith(QStringLiteral("The numbers of 001 MonAa were saved. The regional order "
                                                                   "table, from which the game builds its regional list, now "
                                                                   "disagrees with the two lists in "))
                 && editor.ui.questions[0].text.endsWith(QStringLiteral("Bring the table in step now? It is a write of its own, "
                                                                        "which can be undone.")),
             qPrintable(editor.ui.questions[0].text));
    QVERIFY(editor.ui.messages.isEmpty());
    // Creature 0 moved from List3 number 1 to 411, which left the order table out of step. A
    // status of 0 shows that the accepted offer repaired it.
    QCOMPARE(companion({"check", path}), 0);
    std::string history;
    QCOMPARE(companion({"history", path}, &history), 0);
    // The table's write must appear as an entry of its own, tied to the Save it followed. It
    // touches other bytes than the Save did, so the Save must not be listed as written over.
    // Creature numbers are the row plus one, hence 001 for row 0.
    QVERIFY2(history.find("order (after Save 001)") != std::string::npos
                 && history.find("zindle-zodad-editor Save 001, 1 entry: written over by later writes") == std::string::npos,
             history.c_str());
    // Undo takes back the newest write first, so the order of the two calls cannot be told apart
    // here but the number of them matters: one call would leave the numbers of the Save in the
    // file.
    QCOMPARE(companion({"undo", path}), 0);  // the order, then the Save
    QCOMPARE(companion({"undo", path}), 0);
    VERIFY_SAME_BYTES(fixture.rom.Bytes(), fixture.File());

    // A taken number: the creatures sharing it named, and why order could not follow; no offer.
    editor.ui.questions.clear();
    // Creature numbers in messages are hexadecimal and one above the row. National/Regional number
    // 25 belongs to 019, which is 0x19 = 25, so row 24. Row 1 has List3 number 2, and only order
    // entry 2 still holds its old number, hence the disagreement in 1 place.
    editor.ClickItem(editor.List("List1"), 1);
    PickNumber(editor, editor.List("List2"), 25);
    editor.ClickSave();
    editor.ClickItem(editor.List("List1"), 2);
    // Row 4, named 005 MonAe, was given List3 number 5 by the loop above, so row 2 now shares it.
    PickNumber(editor, editor.List("List3"), 5);
    editor.ClickSave();
    // No question may appear for either Save: while two creatures share a number the table cannot
    // be written, so there is nothing to offer, just one message per Save.
    QCOMPARE(editor.ui.questions.size(), 0);
    QCOMPARE(editor.ui.messages.size(), 2);
    QCOMPARE(editor.ui.messages[0].text, QStringLiteral("The numbers of 002 MonAb were saved. In the game, it now shares its "
                                                        "National/Regional number 25 with 019 MonAy. The regional order table, "
                                                        "from which the game builds its regional list, now disagrees with the "
                                                        "two lists in 1 place. It cannot be brought in step yet: creatures of "
                                                        "the regional list share a national number (002 MonAb, 019 MonAy)."));
    QVERIFY2(editor.ui.messages[1].text.startsWith(QStringLiteral("The numbers of 003 MonAc were saved. In the game, it now shares "
                                                                  "its ????? number 5 with 005 MonAe.")),
             qPrintable(editor.ui.messages[1].text));
}

// The window's Save is kept in the history like the companion's writes: undo takes it back,
// and the window shows the numbers as they were.
void ShowAndSaveTest::saveIsTakenBackByTheCompanion()
{
    const StateFolder state;
    Fixture fixture("BPGE");
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    editor.ClickItem(editor.List("List1"), 7);
    PickNumber(editor, editor.List("List2"), 300);
    PickNumber(editor, editor.List("List3"), -1);
    editor.ClickSave();
    VERIFY_SAME_BYTES(WithEntries(fixture.rom, 7, 300, 0xFFFF), fixture.File());
    // Leaves row 7 before the undo, so that returning to it afterwards has to show the numbers
    // anew.
    editor.ClickItem(editor.List("List1"), 9);

    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(RunCompanion({"history", fixture.path.toStdString()}, out, err), 0);
    // Row 7 is creature 008. Both numbers differed from the stored ones, so the Save is recorded
    // with 2 entries; the second Save below changes one number and must be recorded with 1.
    QVERIFY2(out.str().find("zindle-zodad-editor Save 008, 2 entries: can be undone") != std::string::npos, out.str().c_str());
    QCOMPARE(RunCompanion({"undo", fixture.path.toStdString()}, out, err), 0);
    VERIFY_SAME_BYTES(fixture.rom.Bytes(), fixture.File());

    editor.ClickItem(editor.List("List1"), 7);
    QCOMPARE(ListIndex(editor.List("List2")), int(SyntheticRom::DefaultList2(7)));
    QCOMPARE(ListIndex(editor.List("List3")), int(SyntheticRom::DefaultList3(7)));
    QVERIFY(editor.ui.MessagesBesidesSaveNotes().isEmpty());

    // A Save records only the number it changed: another program's later change of the other
    // one does not keep undo from taking the Save back.
    PickNumber(editor, editor.List("List2"), 301);
    editor.ClickSave();
    editor.ClickItem(editor.List("List1"), 9);
    // Plays another program that changes only List3, to 44. List2 keeps the 301 just saved,
    // because undo can take the Save back only while the entry it recorded still holds what the
    // Save wrote.
    const QByteArray changed = WithEntries(fixture.rom, 7, 301, 44);
    QVERIFY(WriteWholeFile(fixture.path, changed));
    // A fresh stream, since out still holds the text of the earlier commands.
    std::ostringstream history;
    QCOMPARE(RunCompanion({"history", fixture.path.toStdString()}, history, err), 0);
    QVERIFY2(history.str().find("zindle-zodad-editor Save 008, 1 entry: can be undone") != std::string::npos,
             history.str().c_str());
    QCOMPARE(RunCompanion({"undo", fixture.path.toStdString()}, out, err), 0);
    // Undo restores the List2 entry alone. If the Save had recorded both entries, the 44 would
    // have stood in the way or been lost.
    VERIFY_SAME_BYTES(WithEntries(fixture.rom, 7, SyntheticRom::DefaultList2(7), 44), fixture.File());
}

void ShowAndSaveTest::pickingNumbersWritesNothing()
{
    Fixture fixture("BPRF");
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    editor.ClickItem(editor.List("List1"), 2);
    PickNumber(editor, editor.List("List2"), 17);
    PickNumber(editor, editor.List("List3"), 700);
    // Moves the List3 selection by keyboard as well, after the picks above. Neither way of
    // choosing may touch the file or the creature selection.
    QTest::keyClick(editor.List("List3"), Qt::Key_Down);
    QCOMPARE(ListIndex(editor.List("List1")), 2);
    VERIFY_SAME_BYTES(fixture.rom.Bytes(), fixture.File());
}

void ShowAndSaveTest::saveWithoutACreatureWritesNothing()
{
    Fixture fixture("AXVE");
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    PickNumber(editor, editor.List("List2"), 5);
    editor.ClickSave();
    VERIFY_SAME_BYTES(fixture.rom.Bytes(), fixture.File());
    // Said, not silently dropped: the number picked belongs to no creature.
    QCOMPARE(editor.ui.messages.size(), 1);
    QCOMPARE(editor.ui.messages.front().text, QStringLiteral("Select a creature first."));
}

// The lists reach up to 900, so 901 (0x0385) is the first number beyond them. 0x8000 and 0xFFFE
// would be negative if read as signed, and 0xFFFE must not be mistaken for the empty value 0xFFFF,
// which needs no message.
void ShowAndSaveTest::numberTheListsCannotShow_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("bothLists");  // the List3 entry stored as the same value
    QTest::newRow("901") << 0x0385 << false;
    QTest::newRow("largest positive") << 0x7FFF << false;
    QTest::newRow("most negative") << 0x8000 << false;
    QTest::newRow("minus two") << 0xFFFE << false;
    QTest::newRow("both lists, 901") << 0x0385 << true;
}

void ShowAndSaveTest::numberTheListsCannotShow()
{
    QFETCH(int, stored);
    QFETCH(bool, bothLists);
    Fixture fixture("AXVE");
    fixture.rom.SetList2(4, static_cast<quint16>(stored));
    if (bothLists)
        fixture.rom.SetList3(4, static_cast<quint16>(stored));
    fixture.Open();
    EditorHarness& editor = fixture.editor;

    editor.ClickItem(editor.List("List1"), 4);
    QCOMPARE(ListIndex(editor.List("List2")), -1);
    QCOMPARE(ListIndex(editor.List("List3")), bothLists ? -1 : int(SyntheticRom::DefaultList3(4)));
    // One message for the creature, the value written unsigned as the companion writes it.
    QCOMPARE(editor.ui.messages.size(), 1);
    const QString message = editor.ui.messages[0].text;
    const QString said = QStringLiteral("The %1 number of creature 005 MonAe is stored as %2, which the list cannot show.");
    // The stored value is an int put in as decimal, so 0x8000 is expected as 32768 and not as a
    // negative number. When both entries are out of range the message gains a second line, still
    // followed by a single closing line.
    QStringList expected{said.arg(QStringLiteral("National/Regional")).arg(stored)};
    if (bothLists)
        expected << said.arg(QStringLiteral("?????")).arg(stored);
    expected << QStringLiteral("A number the list cannot show stays as it is unless you select a number in that list.");
    QCOMPARE(message, expected.join(QLatin1Char('\n')));
    // The saving steps below rely on List3 holding a number that can be shown, so the row with
    // both entries out of range ends here.
    if (bothLists)
        return;

    // Saving with nothing selected in that list keeps the stored entry.
    PickNumber(editor, editor.List("List3"), 9);
    editor.ClickSave();
    // An empty selection has two meanings at Save. Here it stands for a number that could not be
    // shown, so the entry keeps, say, 0xFFFE; it must not turn into 0xFFFF as it does when the
    // user clears a number.
    VERIFY_SAME_BYTES(WithEntries(fixture.rom, 4, static_cast<quint16>(stored), 9), fixture.File());

    // Once the user picks a number there, it is written.
    PickNumber(editor, editor.List("List2"), 42);
    editor.ClickSave();
    VERIFY_SAME_BYTES(WithEntries(fixture.rom, 4, 42, 9), fixture.File());
}

void ShowAndSaveTest::removedRomIsReportedNotRecreated()
{
    Fixture fixture("AXVE");
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    QVERIFY(QFile::remove(fixture.path));

    // One message for both numbers: the file itself cannot be opened.
    editor.ClickItem(editor.List("List1"), 3);
    QCOMPARE(editor.ui.messages.size(), 1);
    const ShownMessage& message = editor.ui.messages[0];
    // The title carries the system's error number: 2 is ENOENT, the same failure that the text
    // spells out.
    QCOMPARE(message.title, QStringLiteral("Error: 2"));
    QVERIFY2(message.text.contains(QDir::toNativeSeparators(fixture.path)), qPrintable(message.text));
    QVERIFY2(message.text.endsWith(QStringLiteral(": No such file or directory.")), qPrintable(message.text));
    QCOMPARE(ListIndex(editor.List("List2")), -1);
    QCOMPARE(ListIndex(editor.List("List3")), -1);

    // Saving must fail with a message of its own and must not create the file. A freshly made one
    // would hold no game, only the numbers.
    PickNumber(editor, editor.List("List2"), 10);
    editor.ClickSave();
    QCOMPARE(editor.ui.messages.size(), 2);
    QVERIFY(!QFile::exists(fixture.path));

    // The window stays usable: the image is back and the next selection reads it, once the
    // user has let the unsaved number go.
    QVERIFY(fixture.rom.WriteTo(fixture.path));
    // The refused Save left the number 10 unsaved, so moving to row 6 asks first. Answering No
    // drops it, and the count of messages must stay at 2.
    editor.ui.yesNoCancelAnswers = {ModalUi::Answer::No};
    editor.ClickItem(editor.List("List1"), 6);
    QCOMPARE(editor.ui.messages.size(), 2);
    QCOMPARE(ListIndex(editor.List("List2")), int(SyntheticRom::DefaultList2(6)));
}

void ShowAndSaveTest::readOnlyRomIsShownButNotSaved()
{
    Fixture fixture("BPGE");
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    // Declared after the fixture, so it is destroyed first, while the file's folder still belongs
    // to the test.
    const ReadOnlyFile readOnly(fixture.path);
    if (!readOnly.Effective())
        QSKIP("this machine cannot make a file read-only for this user");

    editor.ClickItem(editor.List("List1"), 0);
    QCOMPARE(ListIndex(editor.List("List2")), int(SyntheticRom::DefaultList2(0)));
    QVERIFY(editor.ui.messages.isEmpty());

    // Both numbers are one write, refused once; the file's protection is never overridden.
    PickNumber(editor, editor.List("List2"), 300);
    editor.ClickSave();
    QCOMPARE(editor.ui.messages.size(), 1);
    QVERIFY(editor.ui.messages[0].title.startsWith(QStringLiteral("Error: ")));
    QVERIFY2(editor.ui.messages[0].text.endsWith(QStringLiteral("Nothing was saved.")), qPrintable(editor.ui.messages[0].text));
    VERIFY_SAME_BYTES(fixture.rom.Bytes(), fixture.File());
}

// Each row gives the bytes that replace the open image and a part of the message Save must answer
// with. The rows run from damage that the size reveals, through another game, to a full-sized
// image of the same game whose tables have moved.
void ShowAndSaveTest::imageChangedAfterOpenIsNotWritten_data()
{
    QTest::addColumn<QByteArray>("now");
    QTest::addColumn<QString>("message");
    SyntheticRom other(*LookUpGame("BPEE"));
    QTest::newRow("cut to 4 bytes") << QByteArray("\x01\x02\x03\x04") << "no longer a complete image of Tavrel Ruby (English) (it now holds 4 bytes (0x4))";
    QTest::newRow("cut inside the tables") << SyntheticRom(*LookUpGame("AXVE")).Bytes().left(0x1FC300)
                                           << "(it now holds 2081536 bytes (0x1FC300))";
    QTest::newRow("another game") << other.Bytes() << "no longer a complete image of Tavrel Ruby (English)";
    // The same size, its code pointing at tables another tool put elsewhere.
    SyntheticRom moved = UnmodifiedRom(*LookUpGame("AXVE"));
    TablePlaces elsewhere = ReleasePlaces(moved.Game());
    // The code planted below points at 0x300000 for List2, so a table has to be there. Its 2 * 411
    // = 822 bytes are copied from List3, and since replace() swaps equal lengths the image keeps
    // its size.
    elsewhere.list2 = 0x300000;
    moved.PlantLookupCode(KnownCodeStart(moved.Game()), elsewhere);
    moved.Bytes().replace(0x300000, 2 * kCreatureCount, moved.Bytes().mid(elsewhere.list3, 2 * kCreatureCount));
    QTest::newRow("tables moved by another program") << moved.Bytes() << "has changed since it was opened: another program moved its tables";
    // Another game now, whose own code is in doubt: that it is another game is what is said.
    SyntheticRom doubtful = UnmodifiedRom(*LookUpGame("BPEE"));
    TablePlaces odd = ReleasePlaces(doubtful.Game());
    // The same move as above, but to an odd offset, though the entries are two bytes wide. This
    // puts the image's own tables in doubt, yet the message must still be about the game being a
    // different one.
    odd.list2 = 0x300001;
    doubtful.PlantLookupCode(KnownCodeStart(doubtful.Game()), odd);
    QTest::newRow("another game, its tables in doubt") << doubtful.Bytes() << "no longer a complete image of Tavrel Ruby (English)";
}

void ShowAndSaveTest::imageChangedAfterOpenIsNotWritten()
{
    QFETCH(QByteArray, now);
    QFETCH(QString, message);
    Fixture fixture("AXVE");
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    editor.ClickItem(editor.List("List1"), 4);
    PickNumber(editor, editor.List("List2"), 300);
    // The file changes after the number was chosen, so Save meets an image that is not the one
    // opened. It has to look at the file again before writing and not rely on what it learned at
    // opening.
    QVERIFY(WriteWholeFile(fixture.path, now));

    editor.ClickSave();
    QCOMPARE(editor.ui.messages.size(), 1);
    QVERIFY2(editor.ui.messages[0].text.contains(message), qPrintable(editor.ui.messages[0].text));
    QVERIFY2(editor.ui.messages[0].text.endsWith(QStringLiteral("Nothing was saved.")), qPrintable(editor.ui.messages[0].text));
    VERIFY_SAME_BYTES(now, fixture.File());

    // Showing a creature of the cut image says so instead of showing zeros.
    if (now.size() < 0x1FC000) {
        editor.ui.yesNoCancelAnswers = {ModalUi::Answer::No};
        editor.ClickItem(editor.List("List1"), 5);
        QCOMPARE(editor.ui.messages.size(), 2);  // one for both numbers
        QVERIFY(editor.ui.messages[1].text.startsWith(QStringLiteral("The numbers of creature 006 MonAf cannot be read")));
        QVERIFY(editor.ui.messages[1].text.contains(QStringLiteral("the file ends before the bytes asked for")));
        QCOMPARE(ListIndex(editor.List("List2")), -1);
        VERIFY_SAME_BYTES(now, fixture.File());
    }
}

void ShowAndSaveTest::saveWaitsForAnotherWriter()
{
    Fixture fixture("AXVE");
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    editor.ClickItem(editor.List("List1"), 4);
    PickNumber(editor, editor.List("List2"), 300);
    {
        // Holds the image open for editing just as long as the block lasts. The first Save meets
        // this writer and is refused; the closing brace releases the image for the second.
        const ImageFile companion(fixture.path.toStdString(), ImageFile::Use::Edit);
        editor.ClickSave();
    }
    QCOMPARE(editor.ui.messages.size(), 1);
    QVERIFY2(editor.ui.messages[0].text.startsWith(QStringLiteral("Another program is writing to")),
             qPrintable(editor.ui.messages[0].text));
    VERIFY_SAME_BYTES(fixture.rom.Bytes(), fixture.File());

    // Nothing is picked again: a refused Save has to keep the chosen 300, or this second click
    // would have nothing to write. The one message still counted is the earlier refusal.
    editor.ClickSave();
    QCOMPARE(editor.ui.MessagesBesidesSaveNotes().size(), 1);
    VERIFY_SAME_BYTES(WithEntries(fixture.rom, 4, 300, SyntheticRom::DefaultList3(4)), fixture.File());
}

void ShowAndSaveTest::numbersImportedInBatchShowInTheWindow()
{
    Fixture fixture("BPEE");
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    const QString csv = editor.FilePath(QStringLiteral("batch.csv"));
    // 00C is hexadecimal for 12, which is row 11. The empty last field means no number, so List3
    // ends up as 0xFFFF and is shown as -1.
    QVERIFY(WriteWholeFile(csv, "number,name,list2,list3\n00C,MonAl,321,\n"));
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(RunCompanion({"import", fixture.path.toStdString(), csv.toStdString()}, out, err), 0);

    // The creature is selected for the first time after the import, so its numbers must come from
    // the file as it is now and not from a copy taken at opening.
    editor.ClickItem(editor.List("List1"), 11);
    QCOMPARE(ListIndex(editor.List("List2")), 321);
    QCOMPARE(ListIndex(editor.List("List3")), -1);
    VERIFY_SAME_BYTES(WithEntries(fixture.rom, 11, 321, 0xFFFF), fixture.File());
}

// The window shows 197/39 for a creature; the companion then stores 11/22; the user, still
// seeing 197/39, changes only the second number and saves. The companion's numbers stay.
void ShowAndSaveTest::changeByAnotherProgramIsKeptAndShown()
{
    Fixture fixture("AXVE");
    fixture.rom.SetList2(4, 197);
    fixture.rom.SetList3(4, 39);
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    editor.ClickItem(editor.List("List1"), 4);
    PickNumber(editor, editor.List("List3"), 55);
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(RunCompanion({"set", fixture.path.toStdString(), "005", "--list2", "11", "--list3", "22"}, out, err), 0);
    const QByteArray companions = WithEntries(fixture.rom, 4, 11, 22);

    // Save finds that the file no longer holds the 197/39 the window showed and refuses as a
    // whole. Writing List3 alone would have mixed 11 with 55, a pair nobody chose. The lists then
    // switch to 11/22, so the 55 has to be picked again.
    editor.ClickSave();
    VERIFY_SAME_BYTES(companions, fixture.File());
    QCOMPARE(editor.ui.messages.size(), 1);
    QVERIFY2(editor.ui.messages[0].text.startsWith(QStringLiteral("Another program changed the numbers of creature 005")),
             qPrintable(editor.ui.messages[0].text));
    QCOMPARE(ListIndex(editor.List("List2")), 11);
    QCOMPARE(ListIndex(editor.List("List3")), 22);

    // Chosen again over what the file now holds, the number is saved.
    PickNumber(editor, editor.List("List3"), 55);
    editor.ClickSave();
    QCOMPARE(editor.ui.messages.size(), 1);
    VERIFY_SAME_BYTES(WithEntries(fixture.rom, 4, 11, 55), fixture.File());
}

void ShowAndSaveTest::windowFollowsTheFileWhileNothingIsChosen()
{
    Fixture fixture("BPEE");
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    editor.ClickItem(editor.List("List1"), 9);
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(RunCompanion({"set", fixture.path.toStdString(), "00A", "--list2", "444"}, out, err), 0);
    // News of the change reaches the window through the event loop, so the check is repeated until
    // 444 appears or time runs out. A plain comparison would run before the window had a chance to
    // react.
    QTRY_COMPARE(ListIndex(editor.List("List2")), 444);
    QCOMPARE(ListIndex(editor.List("List3")), int(SyntheticRom::DefaultList3(9)));

    // A number the user chose stays on screen when the file changes again.
    PickNumber(editor, editor.List("List2"), 12);
    QCOMPARE(RunCompanion({"set", fixture.path.toStdString(), "00A", "--list3", "5"}, out, err), 0);
    // Here the point is that nothing happens, so there is no result to wait for. The pause lets
    // the notice of the change arrive; without it the check would pass simply because the window
    // had not noticed yet.
    QTest::qWait(300);
    QCOMPARE(ListIndex(editor.List("List2")), 12);
    QVERIFY(editor.ui.messages.isEmpty());
}

// The window goes on following the name when another file takes its place: deleted and made
// again, or replaced by a rename.
void ShowAndSaveTest::windowFollowsTheNameThroughReplacements()
{
    Fixture fixture("AXVE");
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    editor.ClickItem(editor.List("List1"), 2);
    const QString replacement = editor.FilePath(QStringLiteral("replacement.gba"));
    int value = 100;
    // The last round repeats the first, to show that following still works after a rename. The
    // List2 number rises from 101 to 103, so each round waits for a value that was not on screen
    // before.
    for (const char* how : {"deleted and made again", "replaced by a rename", "deleted and made again"}) {
        QVERIFY(QFile::remove(fixture.path));
        QTest::qWait(100);  // the window sees the name gone before a file comes back
        QVERIFY(WriteWholeFile(replacement, WithEntries(fixture.rom, 2, ++value, 7)));
        // Comparing with a QByteArray compares the text; two plain char pointers would be compared
        // by address. The old file was removed above, which the rename needs, since QFile::rename
        // does not replace an existing file.
        if (how == QByteArray("replaced by a rename"))
            QVERIFY(QFile::rename(replacement, fixture.path));
        else
            QVERIFY(WriteWholeFile(fixture.path, ReadWholeFile(replacement)) && QFile::remove(replacement));
        QTRY_COMPARE(ListIndex(editor.List("List2")), value);
        QCOMPARE(ListIndex(editor.List("List3")), 7);
        std::ostringstream out;
        std::ostringstream err;
        // A second change, made in place, shows that the window now watches the new file and did
        // not just catch the moment of replacement. It also moves List3 from 7 to 9, so the 7 of
        // the next round is a visible change again.
        QCOMPARE(RunCompanion({"set", fixture.path.toStdString(), "003", "--list3", "9"}, out, err), 0);
        QTRY_COMPARE(ListIndex(editor.List("List3")), 9);
    }
}

// A write that was interrupted half way left its journal and a half-written image: opening
// the image in the window puts the old numbers back and says so once.
void ShowAndSaveTest::openUndoesAnInterruptedWrite()
{
    Fixture fixture("AXVE");
    // Writes the image without Fixture::Open, because the journal and the half-written state must
    // be on disk before the window opens the image.
    QVERIFY(fixture.rom.WriteTo(fixture.path));
    const std::string path = fixture.path.toStdString();
    FileIdentity identity;
    // The journal names the image it belongs to, so the identity is taken from the file on disk,
    // which must exist by now. The call yields a true value on failure, hence the negation.
    QVERIFY(!IdentityOfPath(path, identity));
    const std::int32_t entry = List2EntryOffset(fixture.rom.Game(), 4);
    JournalRecord record;
    record.image = identity;
    record.gameCode = "AXVE";
    // An entry holds the offset, the two old bytes and the two new ones, low byte first: 999 is
    // 0x03E7, so E7 then 03. The old high byte is given as 0, which requires the default number of
    // row 4 to be below 256.
    record.entries = {{entry, {std::uint8_t(SyntheticRom::DefaultList2(4)), 0}, {999 & 0xFF, 999 >> 8}}};
    const std::string journal = EncodeJournal(record);
    QVERIFY(WritePrivateFile(QString::fromStdString(JournalBeside(path, 255)), QByteArray::fromStdString(journal)));
    // Puts 999 into the entry that the journal describes, so the file holds the journal's new
    // bytes and opening has something to take back.
    QVERIFY(WriteWholeFile(fixture.path, WithEntries(fixture.rom, 4, 999, SyntheticRom::DefaultList3(4))));

    EditorHarness& editor = fixture.editor;
    editor.OpenWithButton(fixture.path);
    QCOMPARE(editor.ui.messages.size(), 1);
    QVERIFY2(editor.ui.messages[0].text.startsWith(QStringLiteral("An interrupted write to \"%1\" was undone").arg(QDir::toNativeSeparators(fixture.path))),
             qPrintable(editor.ui.messages[0].text));
    VERIFY_SAME_BYTES(fixture.rom.Bytes(), fixture.File());
    // The journal must go once the old bytes are back, or the next opening would find it again.
    QVERIFY(!QFile::exists(QString::fromStdString(JournalBeside(path, 255))));
    editor.ClickItem(editor.List("List1"), 4);
    QCOMPARE(ListIndex(editor.List("List2")), int(SyntheticRom::DefaultList2(4)));
    QCOMPARE(editor.ui.messages.size(), 1);
}

// A file at the journal's place that this program did not make for the user is named, never
// applied, and keeps Save from writing until it is gone.
void ShowAndSaveTest::journalItDoesNotTrustIsNamedAndLeftAlone()
{
#ifdef _WIN32
    QSKIP("Windows keeps owners as security identifiers: there every journal counts as the user's");
#endif
    Fixture fixture("AXVE");
    QVERIFY(fixture.rom.WriteTo(fixture.path));
    const QString journal = QString::fromStdString(JournalBeside(fixture.path.toStdString(), 255));
    // A link, as someone may leave one: never followed, never set aside.
    const QString linked = fixture.editor.FilePath(QStringLiteral("elsewhere"));
    // The link has to be in place before the window opens the image. Its target lies in the test's
    // own folder with known content, so that following the link or writing through it would be
    // noticed.
    QVERIFY(WriteWholeFile(linked, "left here by someone") && QFile::link(linked, journal));
    EditorHarness& editor = fixture.editor;
    editor.OpenWithButton(fixture.path);
    QCOMPARE(editor.ui.messages.size(), 1);
    QVERIFY2(editor.ui.messages[0].text.startsWith(QStringLiteral("\"%1\", owned by ").arg(QDir::toNativeSeparators(journal))),
             qPrintable(editor.ui.messages[0].text));
    editor.ClickItem(editor.List("List1"), 4);
    editor.ClickItem(editor.List("List2"), 42);
    editor.ClickSave();
    VERIFY_SAME_BYTES(fixture.rom.Bytes(), fixture.File());
    // Neither the link nor its target may have changed, whatever the refused Save tried. The
    // messages number at least two: one from opening and one or more from Save.
    QCOMPARE(QFileInfo(journal).symLinkTarget(), linked);
    QCOMPARE(ReadWholeFile(linked), QByteArray("left here by someone"));
    QVERIFY(editor.ui.messages.size() >= 2);

    // Once it is gone, Save writes.
    QVERIFY(QFile::remove(journal));
    editor.ClickSave();
    VERIFY_SAME_BYTES(WithEntries(fixture.rom, 4, 42, SyntheticRom::DefaultList3(4)), fixture.File());
}

// Numbers chosen and not saved are never dropped without a word: leaving the creature asks.
// Yes saves them and goes on, No drops them and goes on, Cancel stays with them.
void ShowAndSaveTest::leavingACreatureAsksFirst_data()
{
    QTest::addColumn<QString>("leave");  // "creature" (another one) or "open" (another image)
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("french");
    QTest::newRow("another creature, Yes") << "creature" << int(ModalUi::Answer::Yes) << false;
    QTest::newRow("another creature, No") << "creature" << int(ModalUi::Answer::No) << false;
    QTest::newRow("another creature, Cancel") << "creature" << int(ModalUi::Answer::Cancel) << false;
    QTest::newRow("another image, Yes, in French") << "open" << int(ModalUi::Answer::Yes) << true;
    QTest::newRow("another image, Cancel") << "open" << int(ModalUi::Answer::Cancel) << false;
}

void ShowAndSaveTest::leavingACreatureAsksFirst()
{
    QFETCH(QString, leave);
    QFETCH(int, answer);
    QFETCH(bool, french);
    Fixture fixture("AXVE");
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    if (french)
        TriggerAction(editor.Window(), "FrLan");
    const QString other = editor.FilePath(QStringLiteral("other.gba"));
    QVERIFY(SyntheticRom(*LookUpGame("BPEE")).WriteTo(other));
    editor.ClickItem(editor.List("List1"), 4);
    PickNumber(editor, editor.List("List2"), 500);
    // The answer is set as an int in the data table and cast back here, before the move that
    // raises the question.
    editor.ui.yesNoCancelAnswers = {ModalUi::Answer(answer)};

    if (leave == QLatin1String("creature"))
        editor.ClickItem(editor.List("List1"), 5);
    else
        editor.OpenWithButton(other);

    QCOMPARE(editor.ui.questions.size(), 1);
    QCOMPARE(editor.ui.questions[0].text,
             french ? QStringLiteral("Vous avez modifié les numéros de la créature 005 MonAe. Sauvegarder les modifications avant de la quitter ?")
                    : QStringLiteral("You changed the numbers of creature 005 MonAe. Save the changes before leaving it?"));
    const bool stays = ModalUi::Answer(answer) == ModalUi::Answer::Cancel;
    const bool saved = ModalUi::Answer(answer) == ModalUi::Answer::Yes;
    // Only Yes changes the file. After No and after Cancel it must equal the baseline, though for
    // different reasons: the number is dropped in one case and still waiting on screen in the
    // other.
    VERIFY_SAME_BYTES(saved ? WithEntries(fixture.rom, 4, 500, SyntheticRom::DefaultList3(4)) : fixture.rom.Bytes(), fixture.File());
    if (stays) {
        QCOMPARE(ListIndex(editor.List("List1")), 4);
        QCOMPARE(ListIndex(editor.List("List2")), 500);
        QCOMPARE(editor.Window().romFileName(), fixture.path);
    } else if (leave == QLatin1String("creature")) {
        QCOMPARE(ListIndex(editor.List("List1")), 5);
        QCOMPARE(ListIndex(editor.List("List2")), int(SyntheticRom::DefaultList2(5)));
    } else {
        QCOMPARE(editor.Window().romFileName(), other);
    }
    // Once dealt with, the next move asks nothing.
    editor.ClickItem(editor.List("List1"), 7);
    // After Cancel the 500 is still unsaved, so this move asks again and the count becomes 2.
    // After Yes or No nothing is pending and it stays at 1.
    QCOMPARE(editor.ui.questions.size(), stays ? 2 : 1);
}

// An empty name stands for leaving the save dialog without choosing. The last two rows choose
// names that must be refused: the image being edited, and the name its journal would have.
void ShowAndSaveTest::folderWithoutAJournalOffersACopy_data()
{
    QTest::addColumn<bool>("yes");      // the answer to the offer
    QTest::addColumn<QString>("copy");  // the save dialog's answer: a name in the folder, "" cancels
    QTest::addColumn<bool>("written");  // the copy holds the changes, and is the image edited from now on
    QTest::newRow("a copy") << true << "copy.gba" << true;
    QTest::newRow("no copy") << false << "" << false;
    QTest::newRow("the dialog cancelled") << true << "" << false;
    QTest::newRow("the image itself chosen") << true << "image.gba" << false;
    QTest::newRow("the image's journal chosen") << true << ".image.gba.zindle-journal" << false;
}

// Where the image's folder cannot take the journal, Save offers to write the changes into a new
// copy, as the companion's -o does; the image itself never changes.
void ShowAndSaveTest::folderWithoutAJournalOffersACopy()
{
#ifdef _WIN32
    QSKIP("the folder's refusal is injected with the POSIX test faults");
#else
    QFETCH(bool, yes);
    QFETCH(QString, copy);
    QFETCH(bool, written);
    Fixture fixture("BPRE");
    fixture.Open();
    EditorHarness& editor = fixture.editor;
    editor.ClickItem(editor.List("List1"), 4);
    PickNumber(editor, editor.List("List2"), 321);
    const QString copyPath = copy.isEmpty() ? QString() : editor.FilePath(copy);
    editor.ui.yesNoAnswers = {yes};
    editor.ui.saveAnswers = {copyPath};
    {
        // The fault is in force for this one Save, and the copy has to be written while it still
        // is. The later Save into the copy runs after the block, so it can create its journal
        // normally.
        const InjectedFaults noJournal(FileStep::Create, 1, EACCES);
        editor.ClickSave();
    }
    QCOMPARE(editor.ui.questions.size(), 1);
    QVERIFY2(editor.ui.questions[0].text.startsWith(QStringLiteral("The folder of \"%1\" cannot take the journal")
                                                        .arg(QDir::toNativeSeparators(fixture.path))),
             qPrintable(editor.ui.questions[0].text));
    QVERIFY(editor.ui.questions[0].text.contains(QStringLiteral("creature 005 MonAe")));
    // The save dialog may appear only after a Yes; with No, the answer prepared for it stays
    // unused.
    QCOMPARE(editor.ui.saveRequests.size(), yes ? 1 : 0);
    VERIFY_SAME_BYTES(fixture.rom.Bytes(), fixture.File());
    const QByteArray changed = WithEntries(fixture.rom, 4, 321, SyntheticRom::DefaultList3(4));
    if (!written) {
        // A copy onto the image, or onto a file of the write protocol, is refused in so many words.
        QCOMPARE(editor.ui.messages.size(), copy.isEmpty() ? 0 : 1);
        if (!copy.isEmpty())
            QVERIFY2(editor.ui.messages[0].text.contains(copy == QLatin1String("image.gba") ? QStringLiteral("is the image itself")
                                                                                          : QStringLiteral("own protocol")),
                     qPrintable(editor.ui.messages[0].text));
        // A refused or declined offer must leave nothing behind, neither a copy nor a file under
        // the journal's name.
        QVERIFY(copy != QLatin1String("copy.gba") && !QFile::exists(editor.FilePath(QStringLiteral("copy.gba"))));
        QVERIFY(!QFile::exists(editor.FilePath(QStringLiteral(".image.gba.zindle-journal"))));
        return;
    }
    QVERIFY(editor.ui.messages.isEmpty());
    VERIFY_SAME_BYTES(changed, ReadWholeFile(copyPath));
    // From here on the window edits the copy. Without this switch the next Save would go back to
    // the image whose folder refused the journal.
    QCOMPARE(editor.Window().romFileName(), copyPath);
    // The next save goes into the copy, in place.
    PickNumber(editor, editor.List("List3"), 12);
    editor.ClickSave();
    VERIFY_SAME_BYTES(WithEntries(fixture.rom, 4, 321, 12), ReadWholeFile(copyPath));
    VERIFY_SAME_BYTES(fixture.rom.Bytes(), fixture.File());
#endif
}

QTEST_MAIN(ShowAndSaveTest)
#include "test_show_and_save.moc"
