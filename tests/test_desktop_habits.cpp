// What a desktop user expects beyond the menus: opening a ROM by its name on the command line
// or by a drop, the keyboard on the buttons and the creature list, and the messages in the
// interface language.
#include <QAction>
#include <QFile>
#include <QApplication>
#include <QKeyEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#ifndef _WIN32
#include <fcntl.h>
#endif

#include <map>
#include <sstream>

#include "cli/Companion.h"
#include "ModalDriver.h"
#include "app/CommandLine.h"
#include "EditorHarness.h"
#include "writes/ImageFile.h"
#include "widgets/ListBox.h"
#include "SyntheticRom.h"
#include "TestFiles.h"

namespace {

// What a user sees after an attempt to open a file.
struct Outcome {
    // Two outcomes are equal only when every field agrees, so a field added here counts only once
    // OutcomeOf fills it and operator== compares it.
    QString romName;
    int creatures = 0;
    bool editing = false;
    QString romFileName;
    QStringList messages;
    bool operator==(const Outcome& other) const
    {
        return romName == other.romName && creatures == other.creatures && editing == other.editing
            && romFileName == other.romFileName && messages == other.messages;
    }
};

// Reads the result from the widgets themselves, so it must run after the attempt to open has
// finished. The ROM label is found by its object name, which the window has to keep for this
// lookup to work.
Outcome OutcomeOf(EditorHarness& editor)
{
    Outcome outcome;
    outcome.romName = editor.Window().findChild<QLabel*>(QStringLiteral("RomName"))->text();
    outcome.creatures = editor.List("List1")->count();
    outcome.editing = editor.Button("Save")->isEnabled();
    outcome.romFileName = editor.Window().romFileName();
    // Messages are kept in the order they were shown, so the same texts in another order make a
    // different outcome.
    for (const ShownMessage& message : editor.ui.messages)
        outcome.messages << message.text;
    return outcome;
}

// A drop of the given files on the window; true when the window took it.
bool Drop(QWidget& window, const QStringList& paths)
{
    // The events hold only a pointer to this data, so it has to outlive both of them.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPoint where = window.rect().center();
    QDragEnterEvent enter(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    // A desktop delivers the drop only to a window that accepted the drag on entry. Sending the
    // drop regardless would test a path no user can reach, so a refusal ends here.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(where, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    return drop.isAccepted();
}


// The window with an image open, as a user who is editing it has it.
struct OpenImage {
    // The order of these members matters: path is initialised by a call on editor, so editor has
    // to be declared, and so built, before it.
    EditorHarness editor;
    SyntheticRom rom{*LookUpGame("AXVE")};
    QString path = editor.FilePath(QStringLiteral("ruby.gba"));
    QListWidget* creatures = nullptr;

    OpenImage()
    {
        // Opens the image through the button, as a user would. When the file cannot be written
        // nothing is opened.
        if (rom.WriteTo(path))
            editor.OpenWithButton(path);
        creatures = editor.List("List1");
    }
    // The creature selected and a number chosen for it, not saved.
    void Choose(int creature, int list2)
    {
        // The creature is given as a zero-based row, while the texts of the program show its
        // number in hexadecimal, counted from one: row 0x9F is creature 0A0.
        editor.ClickItem(creatures, creature);
        PickNumber(editor, editor.List("List2"), list2);
    }
};

} // namespace

class DesktopHabitsTest : public QObject {
    Q_OBJECT
private slots:
    void nameThatIsNotUtf8Opens();
    void commandLineAnswersBeforeAWindow_data();
    void commandLineAnswersBeforeAWindow();
    void typingFindsWhatWasTyped_data();
    void typingFindsWhatWasTyped();
    void argumentAndDropOpenAsTheDialogDoes_data();
    void argumentAndDropOpenAsTheDialogDoes();
    void dropTakesOneRomOnly();
    void startUpMessagesStandOverTheWindow();
    void enterPressesTheFocusedButton();
    void selectingTheSelectedCreatureReadsItAgain_data();
    void selectingTheSelectedCreatureReadsItAgain();
    void messagesSpeakTheInterfaceLanguage_data();
    void messagesSpeakTheInterfaceLanguage();
    void cancelAsksOnceWhateverMoved_data();
    void cancelAsksOnceWhateverMoved();
    void deselectingLeavesTheCreature();
    void typingANameNeverAnswersTheQuestion();
    void questionOfAClickOrAMenuTakesItsKeysAtOnce_data();
    void questionOfAClickOrAMenuTakesItsKeysAtOnce();
};

void DesktopHabitsTest::argumentAndDropOpenAsTheDialogDoes_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("file");
    // Two ways times three files gives six rows, each compared with what the dialog does for the
    // same file.
    for (const char* way : {"argument", "drop"})
        for (const char* file : {"ruby.gba", "unsupported.gba", "missing.gba"})
            QTest::addRow("%s, %s", way, file) << QString::fromLatin1(way) << QString::fromLatin1(file);
}

void DesktopHabitsTest::argumentAndDropOpenAsTheDialogDoes()
{
    QFETCH(QString, way);
    QFETCH(QString, file);
    QTemporaryDir folder;
    QVERIFY(SyntheticRom(*LookUpGame("AXVE")).WriteTo(folder.filePath(QStringLiteral("ruby.gba"))));
    SyntheticRom unsupported(*LookUpGame("AXVE"));
    // Only the game code differs from the good image, so whatever is refused here is refused for
    // that code and not for a damaged file.
    unsupported.SetGameCode("AXVZ");
    QVERIFY(unsupported.WriteTo(folder.filePath(QStringLiteral("unsupported.gba"))));
    const QString path = folder.filePath(file);
    // Opens the same path in a fresh editor, so nothing from the first way can leak into the
    // second. The outcome goes out through a reference because QVERIFY returns without a value,
    // which a lambda returning Outcome could not compile.
    auto outcome = [&](const QString& how, Outcome& result) {
        EditorHarness editor;
        if (how == QLatin1String("dialog")) {
            editor.OpenWithButton(path);
        } else if (how == QLatin1String("drop")) {
            QVERIFY(Drop(editor.Window(), {path}));
        } else {
            // The path goes through the real argument parser first, so the parser's handling of
            // the name is part of what is compared.
            OpenRomNamedOnCommandLine(editor.Window(), ParseEditorArguments({QStringLiteral("zindle-zodad-editor"), path}).rom);
            // The opening may finish only once events are processed, so the test polls for it. The
            // window is expected to take the file name even for an image it cannot open, otherwise
            // the unsupported and missing rows would time out here.
            QTRY_VERIFY(!editor.Window().romFileName().isEmpty());
        }
        result = OutcomeOf(editor);
    };
    Outcome byDialog;
    Outcome byWay;
    outcome(QStringLiteral("dialog"), byDialog);
    outcome(way, byWay);
    // A failed QVERIFY inside the lambda leaves only the lambda. Without this check the test would
    // go on to compare outcomes that were never filled in.
    if (QTest::currentTestFailed())
        return;
    // Compared ahead of the whole outcome because QCOMPARE can name the differing message, while
    // the check of the whole only says that something differs.
    QCOMPARE(byWay.messages, byDialog.messages);
    QVERIFY(byWay == byDialog);
    // Two ways that fail alike would also compare equal, so the count is checked on its own: the
    // full list for the good image, none for the other two.
    QCOMPARE(byWay.creatures, file == QLatin1String("ruby.gba") ? kCreatureCount : 0);
}

// An image named on the command line is opened once the window is on the screen, so that what
// its opening says stands over the window, as every later message does.
void DesktopHabitsTest::startUpMessagesStandOverTheWindow()
{
    QTemporaryDir folder;
    SyntheticRom unsupported(*LookUpGame("AXVE"));
    unsupported.SetGameCode("AXVZ");
    const QString path = folder.filePath(QStringLiteral("unsupported.gba"));
    QVERIFY(unsupported.WriteTo(path));
    ScriptedModalUi ui;
    frmMain window(folder.path());
    OpenRomNamedOnCommandLine(window, path);
    QTest::qWait(50);  // the event loop turns: the window is not on the screen yet
    QCOMPARE(ui.messages.size(), 0);
    window.show();
    QTRY_COMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].text, QStringLiteral("Unsupported ROM! Check the ReadMe!"));
    QVERIFY(ui.messages[0].ownerOnScreen);
}

void DesktopHabitsTest::dropTakesOneRomOnly()
{
    EditorHarness editor;
    const QString ruby = editor.FilePath(QStringLiteral("ruby.gba"));
    const QString text = editor.FilePath(QStringLiteral("notes.txt"));
    QVERIFY(SyntheticRom(*LookUpGame("AXVE")).WriteTo(ruby));
    QVERIFY(WriteWholeFile(text, "notes"));

    QVERIFY(!Drop(editor.Window(), {text}));
    QVERIFY(!Drop(editor.Window(), {ruby, ruby}));
    // Both refused drops left the window as it was: not even the first of the two ROMs was loaded.
    QCOMPARE(editor.List("List1")->count(), 0);
    // The suffix in any case; a name that exists in no case, where names are case-blind too.
    QVERIFY(Drop(editor.Window(), {editor.FilePath(QStringLiteral("SAPPHIRE.GBA"))}));
    QCOMPARE(editor.ui.messages.size(), 1);  // that file does not exist
}

void DesktopHabitsTest::enterPressesTheFocusedButton()
{
    EditorHarness editor;
    const SyntheticRom rom(*LookUpGame("AXVE"));
    const QString path = editor.FilePath(QStringLiteral("ruby.gba"));
    QVERIFY(rom.WriteTo(path));

    editor.ui.openAnswers.append(path);
    editor.Button("Open1")->setFocus();
    QTest::keyClick(editor.Button("Open1"), Qt::Key_Return);
    QCOMPARE(editor.ui.openRequests.size(), 1);
    QCOMPARE(editor.List("List1")->count(), kCreatureCount);

    editor.ClickItem(editor.List("List1"), 2);
    PickNumber(editor, editor.List("List2"), 77);
    editor.Button("Save")->setFocus();
    QTest::keyClick(editor.Button("Save"), Qt::Key_Enter);
    SyntheticRom saved = rom;
    saved.SetList2(2, 77);
    VERIFY_SAME_BYTES(saved.Bytes(), ReadWholeFile(path));
    QVERIFY(editor.ui.MessagesBesidesSaveNotes().isEmpty());
}

void DesktopHabitsTest::selectingTheSelectedCreatureReadsItAgain_data()
{
    // The keyboard rows all leave the selection where it is: Space selects the current row again,
    // and Up and Home have nowhere to go from row 0.
    QTest::addColumn<int>("key");  // 0: a mouse click on the selected creature
    QTest::newRow("click") << 0;
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Up on the first creature") << int(Qt::Key_Up);
    QTest::newRow("Home on the first creature") << int(Qt::Key_Home);
}

void DesktopHabitsTest::selectingTheSelectedCreatureReadsItAgain()
{
    QFETCH(int, key);
    EditorHarness editor;
    const QString path = editor.FilePath(QStringLiteral("ruby.gba"));
    QVERIFY(SyntheticRom(*LookUpGame("AXVE")).WriteTo(path));
    editor.OpenWithButton(path);
    QListWidget* creatures = editor.List("List1");
    editor.ClickItem(creatures, 0);
    // Both number lists are changed, so the checks below can tell a full reading from one that
    // refreshes a single list.
    PickNumber(editor, editor.List("List2"), 300);
    PickNumber(editor, editor.List("List3"), 5);

    // Reading it again would drop the numbers chosen: the user is asked, and says No.
    editor.ui.yesNoCancelAnswers = {ModalUi::Answer::No};
    if (key == 0) {
        editor.ClickItem(creatures, 0);
    } else {
        creatures->setFocus();
        QTest::keyClick(creatures, Qt::Key(key));
    }
    // Exactly one question: none would mean the numbers were dropped silently or the creature was
    // not read again, two that one key or click was handled twice.
    QCOMPARE(editor.ui.questions.size(), 1);
    QCOMPARE(ListIndex(creatures), 0);
    // The numbers are those of the file again, not 300 and 5, which proves the creature was read
    // anew after the No.
    QCOMPARE(ListIndex(editor.List("List2")), int(SyntheticRom::DefaultList2(0)));
    QCOMPARE(ListIndex(editor.List("List3")), int(SyntheticRom::DefaultList3(0)));

    // Moving on reads the next creature once.
    creatures->setFocus();
    QTest::keyClick(creatures, Qt::Key_Down);
    QCOMPARE(ListIndex(creatures), 1);
    QCOMPARE(ListIndex(editor.List("List2")), int(SyntheticRom::DefaultList2(1)));
    QVERIFY(editor.ui.messages.isEmpty());
}

void DesktopHabitsTest::cancelAsksOnceWhateverMoved_data()
{
    QTest::addColumn<QString>("move");
    for (const char* move : {"click", "Down", "Up", "Home", "End", "PageDown", "PageUp", "typed", "deselect"})
        QTest::newRow(move) << QString::fromLatin1(move);
}

// With numbers chosen and not saved, each attempt to leave the creature asks once; Cancel puts
// the selection back without asking again, and the numbers chosen stay.
void DesktopHabitsTest::cancelAsksOnceWhateverMoved()
{
    QFETCH(QString, move);
    OpenImage open;
    EditorHarness& editor = open.editor;
    QListWidget* creatures = open.creatures;
    // Row 40 lies well inside the list, so Home, End, Up, Down and the page keys all have another
    // row to go to. From the first or last row some of them would not leave the creature.
    open.Choose(40, 500);

    // A single Cancel is queued, for the single question expected. Putting the selection back is
    // itself a selection change, and it must not bring up a second one.
    editor.ui.yesNoCancelAnswers = {ModalUi::Answer::Cancel};
    creatures->setFocus();
    // Holds only the moves that are one plain key. A new row in the data table needs an entry here
    // or a branch of its own below, since at() throws for a name it does not know.
    const std::map<QString, Qt::Key> keys = {{"Down", Qt::Key_Down},     {"Up", Qt::Key_Up},         {"Home", Qt::Key_Home},
                                             {"End", Qt::Key_End},       {"PageDown", Qt::Key_PageDown}, {"PageUp", Qt::Key_PageUp}};
    if (move == QLatin1String("click"))
        editor.ClickItem(creatures, 3);
    else if (move == QLatin1String("typed"))
        QTest::keyClicks(creatures, QStringLiteral("0"));
    else if (move == QLatin1String("deselect"))
        QTest::mouseClick(creatures->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          creatures->visualItemRect(creatures->item(40)).center());
    else
        QTest::keyClick(creatures, keys.at(move));
    QCOMPARE(editor.ui.questions.size(), 1);
    // Row 40 is the 41st creature, and 41 is 0x29, hence 029. The question has to name the
    // creature being left, not the one moved to.
    QVERIFY2(editor.ui.questions[0].text.contains(QStringLiteral("creature 029")), qPrintable(editor.ui.questions[0].text));
    QCOMPARE(ListIndex(creatures), 40);
    QCOMPARE(ListIndex(editor.List("List2")), 500);

    // The choice is still the creature's: Save writes it there.
    editor.ClickSave();
    // Builds the expected file from the image as first written, so a save into the row the user
    // tried to move to would show up as a difference.
    SyntheticRom saved = open.rom;
    saved.SetList2(40, 500);
    VERIFY_SAME_BYTES(saved.Bytes(), ReadWholeFile(open.path));
    QCOMPARE(editor.ui.questions.size(), 1);
    QVERIFY(editor.ui.messages.isEmpty());
}

// Deselecting a creature (Ctrl+click) leaves it: numbers chosen for it are asked about by its
// own number first, and afterwards no creature is shown, saved or asked about.
void DesktopHabitsTest::deselectingLeavesTheCreature()
{
    OpenImage open;
    EditorHarness& editor = open.editor;
    QListWidget* creatures = open.creatures;
    const auto ctrlClick = [&](int row) {
        QTest::mouseClick(creatures->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          creatures->visualItemRect(creatures->item(row)).center());
    };
    open.Choose(0x9F, 500);
    editor.ui.yesNoCancelAnswers = {ModalUi::Answer::Yes};
    ctrlClick(0x9F);
    QCOMPARE(editor.ui.questions.size(), 1);
    QVERIFY2(editor.ui.questions[0].text.contains(QStringLiteral("creature 0A0")), qPrintable(editor.ui.questions[0].text));
    SyntheticRom saved = open.rom;
    saved.SetList2(0x9F, 500);
    VERIFY_SAME_BYTES(saved.Bytes(), ReadWholeFile(open.path));
    QCOMPARE(ListIndex(creatures), -1);
    QCOMPARE(ListIndex(editor.List("List2")), -1);
    QCOMPARE(editor.Window().selectedEntry(), qint16{-1});

    // A number picked with no creature shown belongs to none: nothing to save (Save says so),
    // nothing to ask.
    PickNumber(editor, editor.List("List2"), 12);
    editor.ClickSave();
    QCOMPARE(editor.ui.messages.size(), 1);
    QCOMPARE(editor.ui.messages.front().text, QStringLiteral("Select a creature first."));
    editor.ClickItem(creatures, 3);
    QCOMPARE(editor.ui.questions.size(), 1);
    QCOMPARE(ListIndex(editor.List("List2")), int(SyntheticRom::DefaultList2(3)));
    VERIFY_SAME_BYTES(saved.Bytes(), ReadWholeFile(open.path));
    QCOMPARE(editor.ui.messages.size(), 1);
}

// With a number chosen for 0A0, typing a name in the list brings the real question up at its
// first letter; the rest of the name reaches the question and answers nothing (n would be No),
// and the user's Escape, once they have read it, keeps the choice.
void DesktopHabitsTest::typingANameNeverAnswersTheQuestion()
{
    OpenImage open;
    EditorHarness& editor = open.editor;
    QListWidget* creatures = open.creatures;
    open.Choose(0x9F, 500);

    // Takes the scripted answers away for this test, so a real message box appears and real key
    // events decide it.
    const ScopedInstall<ModalUi> realQuestions(nullptr);
    bool upAfterTheName = false;
    QString asked;
    // Has to be set up before the key press that raises the box: that press does not return until
    // the box is closed, so only this callback can act while it is up.
    WhenModalShows<QMessageBox>([&](QMessageBox* box) {
        asked = box->text();
        // Where the keys go: the question's focused button (a window manager may not have made it active).
        QWidget* focused = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClicks(focused, QStringLiteral("onaan"));
        // Recorded here and checked after the box is gone. A QVERIFY that failed inside the
        // callback would leave it before Escape is sent, and the box would stay open.
        upAfterTheName = box->isVisible();
        // The pause sets the Escape apart from the run of typed letters, so it counts as the
        // user's own answer.
        QTest::qWait(1200);
        QTest::keyClick(focused, Qt::Key_Escape);
    });
    creatures->setFocus();
    // The first letter of a name such as MonAa. It moves the selection, which raises the question,
    // and the letters sent by the callback are the rest of the typing.
    QTest::keyClick(creatures, Qt::Key_M);
    QVERIFY2(asked.contains(QStringLiteral("creature 0A0")), qPrintable(asked));
    QVERIFY(upAfterTheName);
    QCOMPARE(ListIndex(creatures), 0x9F);
    QCOMPARE(ListIndex(editor.List("List2")), 500);
    // The file still equals the image as first written: no letter of the name was taken as a Yes.
    VERIFY_SAME_BYTES(open.rom.Bytes(), ReadWholeFile(open.path));
}

void DesktopHabitsTest::questionOfAClickOrAMenuTakesItsKeysAtOnce_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("a click on another creature") << "click";
    QTest::newRow("File, Exit") << "menu";
}

// With a number chosen for 0A0 and no typing going on, the real question takes No's letter as
// soon as it shows: the choice is dropped, nothing is written, and what was asked for goes on.
void DesktopHabitsTest::questionOfAClickOrAMenuTakesItsKeysAtOnce()
{
    QFETCH(QString, situation);
    OpenImage open;
    EditorHarness& editor = open.editor;
    open.Choose(0x9F, 500);
    // Lets the keyboard input interval run out, so no key sent while choosing the number can count
    // as typing still in progress when the question comes up.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);

    const ScopedInstall<ModalUi> realQuestions(nullptr);
    bool answeredAtOnce = false;
    WhenModalShows<QMessageBox>([&](QMessageBox* box) {
        QWidget* focused = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyClick(focused, Qt::Key_N);
        QTest::qWait(300);  // the button's short click animation
        answeredAtOnce = !box->isVisible();
        // Closes the box when the letter did not. Otherwise the click or menu call below would
        // never return, and the test would hang instead of failing.
        if (!answeredAtOnce)
            box->reject();
    });
    if (situation == QLatin1String("click"))
        editor.ClickItem(open.creatures, 3);
    else
        TriggerAction(editor.Window(), "mnuFileExit");
    // Checked before the effects, since a box closed by reject() would make the checks below fail
    // for a less telling reason.
    QVERIFY(answeredAtOnce);
    if (situation == QLatin1String("click"))
        QCOMPARE(editor.Window().selectedEntry(), qint16(3));
    else
        QVERIFY(!editor.Window().isVisible());
    VERIFY_SAME_BYTES(open.rom.Bytes(), ReadWholeFile(open.path));
}

// Each row: how to bring the message up, and a part of its text in each language.
void DesktopHabitsTest::messagesSpeakTheInterfaceLanguage_data()
{
    // The first column picks the branch in the test that prepares the file, so its words must
    // match the comparisons there exactly. The other two are parts of the message, not the whole
    // of it.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    QTest::newRow("missing file") << "missing" << "cannot be opened: No such file" << "ne peut pas être ouvert : fichier ou dossier introuvable.";
    QTest::newRow("folder") << "folder" << "cannot be opened: not a regular file"
                            << "ne peut pas être ouvert : ce n'est pas un fichier ordinaire";
    // The numbers follow from the test: it keeps the first 0x1000 bytes, which is 4096, and
    // 2083714 is 0x1FCB82.
    QTest::newRow("cut image") << "cut" << "holds 4096 bytes (0x1000), too few for a complete image of Tavrel Ruby (English), "
                                           "whose tables need 2083714 bytes (0x1FCB82)"
                               << "contient 4096 octets (0x1000), trop peu pour une image complète de Tavrel Ruby "
                                  "(English), dont les tables occupent 2083714 octets (0x1FCB82)";
    // The test spoils all the names, hence 0 good entries out of 411.
    QTest::newRow("names look wrong") << "junk names" << "Only 0 of the 411 name entries" << "Seules 0 des 411 entrées de noms";
    QTest::newRow("a later revision") << "later revision" << "is a later revision of Tavrel Ruby (English) (its version byte at 0xBC is 3)"
                                      << "est une révision ultérieure de Tavrel Ruby (English) (son octet de version en 0xBC vaut 3)";
    // 65534 is the 0xFFFE the test stores for row 0, a number the list has no item for.
    QTest::newRow("value the list cannot show") << "odd value" << "The National/Regional number of creature 001 MonAa is stored as 65534,"
                                                << "Le numéro National/Régional de la créature 001 MonAa est enregistré comme 65534,";
    QTest::newRow("image cut after open") << "cut after open" << "The numbers of creature 001 MonAa cannot be read"
                                          << "Les numéros de la créature 001 MonAa ne peuvent pas être lus";
    QTest::newRow("another writer") << "locked" << "Another program is writing to" << "Un autre programme écrit dans";
    QTest::newRow("changed before a save") << "changed" << "no longer a complete image of Tavrel Ruby (English) (it now holds 4 bytes (0x4))"
                                           << "ce n'est plus une image complète de Tavrel Ruby (English) (il contient maintenant 4 octets (0x4))";
}

void DesktopHabitsTest::messagesSpeakTheInterfaceLanguage()
{
    QFETCH(QString, situation);
    QFETCH(QString, english);
    QFETCH(QString, french);
    // Each language gets a new editor and a new file, because the messages add up within one
    // editor and only the first of them is checked.
    for (const bool inFrench : {false, true}) {
        EditorHarness editor;
        // The language is switched before the file is opened, since some of the messages come up
        // during the opening. Without the switch the window is expected to speak English.
        if (inFrench)
            TriggerAction(editor.Window(), "FrLan");
        SyntheticRom rom(*LookUpGame("AXVE"));
        const QString path = editor.FilePath(QStringLiteral("image.gba"));
        if (situation == QLatin1String("odd value"))
            rom.SetList2(0, 0xFFFE);
        if (situation == QLatin1String("later revision"))
            rom.SetVersion(3);  // a version byte the release table does not know
        // Overwrites the whole name table, 11 bytes for each creature, with as many bytes as it
        // takes out. A replacement of another length would shift everything behind the table.
        if (situation == QLatin1String("junk names") || situation == QLatin1String("later revision"))
            rom.Bytes().replace(rom.Game().firstNameEntry, 11 * kCreatureCount, QByteArray(11 * kCreatureCount, '\x0A'));
        // In the "missing" situation none of these branches runs, so nothing exists at the path.
        if (situation == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (situation == QLatin1String("cut"))
            QVERIFY(WriteWholeFile(path, rom.Bytes().left(0x1000)));
        else if (situation != QLatin1String("missing"))
            QVERIFY(rom.WriteTo(path));

        editor.OpenWithButton(path);
        // Cut between the opening and the first click, so the list is already filled and it is the
        // reading of the creature that fails.
        if (situation == QLatin1String("cut after open"))
            QVERIFY(WriteWholeFile(path, "\x01\x02\x03\x04"));
        // Images that are refused leave the list empty, and their message is already there. Only a
        // loaded list has a creature to click.
        if (editor.List("List1")->count() == kCreatureCount) {
            editor.ClickItem(editor.List("List1"), 0);
            // Changed after the creature was read, so the reading succeeds and it is the save that
            // finds 4 bytes in place of the image.
            if (situation == QLatin1String("changed"))
                QVERIFY(WriteWholeFile(path, "\x01\x02\x03\x04"));
            if (situation == QLatin1String("locked")) {
                // Holds the image open for editing while Save is pressed, as a second program
                // would. It has to stay alive until the click is done, so the save belongs inside
                // this block.
                const ImageFile other(path.toStdString(), ImageFile::Use::Edit, 0);
                editor.ClickSave();
            } else if (situation == QLatin1String("changed")) {
                editor.ClickSave();
            }
        }
        QStringList shown;
        // Some situations tell and others ask, so both kinds are gathered, messages first.
        for (const ShownMessage& message : editor.ui.messages + editor.ui.questions)
            shown << message.text;
        const QString expected = inFrench ? french : english;
        // Only the first text has to match. On failure all of them are printed, which shows what
        // came up instead.
        QVERIFY2(!shown.isEmpty() && shown.first().contains(expected), qPrintable(shown.join(QLatin1Char('\n'))));
    }
}

namespace {

// Types text as a keyboard does, letters outside ASCII included (QTest::keyClicks takes ASCII only).
void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Qt's key codes for Latin letters are the code points of the capitals: l gives 0x4C,
        // which is Key_L, and é gives 0xC9, which is Key_Eacute. The character as typed travels in
        // the event's text.
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace

// A Linux file name is bytes: one that is not UTF-8 (a Latin-1 "é") opens by its own bytes,
// as the companion edits it.
void DesktopHabitsTest::nameThatIsNotUtf8Opens()
{
#ifdef _WIN32
    QSKIP("Windows names are UTF-16 and reach the program whole");
#else
    EditorHarness editor;
    const std::string native = editor.FilePath(QStringLiteral("caf")).toStdString() + "\xE9.gba";
    SyntheticRom rom(*LookUpGame("AXVE"));
    {
        QFile file;
        const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0 && file.open(fd, QIODevice::WriteOnly, QFile::AutoCloseHandle));
        QCOMPARE(file.write(rom.Bytes()), rom.Bytes().size());
    }
    editor.Window().OpenChosenFile(QString::fromLocal8Bit(native.c_str()), native);
    QCOMPARE(editor.List("List1")->count(), kCreatureCount);
    QVERIFY(editor.ui.messages.isEmpty());
    editor.ClickItem(editor.List("List1"), 0);
    editor.ClickItem(editor.List("List2"), 42);
    editor.ClickSave();
    QVERIFY(editor.ui.MessagesBesidesSaveNotes().isEmpty());
    QFile saved;
    const int fd = ::open(native.c_str(), O_RDONLY);
    QVERIFY(fd >= 0 && saved.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle));
    rom.SetList2(0, 42);
    VERIFY_SAME_BYTES(rom.Bytes(), saved.readAll());

    // And the window follows it as any other: a change by the companion shows.
    std::ostringstream out;
    std::ostringstream err;
    QCOMPARE(RunCompanion({"set", native, "001", "--list2", "43"}, out, err), 0);
    QTRY_COMPARE(editor.List("List2")->currentRow(), 43);
#endif
}

// What the editor's command line answers before a window (or a desktop) is needed.
void DesktopHabitsTest::commandLineAnswersBeforeAWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");  // -1: the window starts
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("rom");
    // An expected text may be only a part: output is matched from its start and errors anywhere,
    // while an empty text requires that nothing was printed.
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: zindle-zodad-editor [ROM]" << "" << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "zindle-zodad-editor 1.1.0\n" << "" << "";
    QTest::newRow("an unknown option") << QStringList{"--frob"} << 2 << ""
                                       << "zindle-zodad-editor: error: unknown option \"--frob\"" << "";
    QTest::newRow("standard input") << QStringList{"-"} << 2 << "" << "standard input (\"-\") cannot be opened" << "";
    // A second ROM is reported but does not stop the start: the status stays -1 and the first path
    // is the one to open.
    QTest::newRow("two ROMs") << QStringList{"/x/a.gba", "/x/b.gba"} << -1 << ""
                              << "opening \"/x/a.gba\"; \"/x/b.gba\" is left out"
                              << QFileInfo(QStringLiteral("/x/a.gba")).absoluteFilePath();  // on Windows, on the current drive
    // After "--" a leading dash no longer makes an option, so the name is taken as a file in the
    // current folder.
    QTest::newRow("a ROM named like an option") << QStringList{"--", "-odd.gba"} << -1 << "" << ""
                                                << QDir::current().absoluteFilePath(QStringLiteral("-odd.gba"));
    QTest::newRow("nothing") << QStringList() << -1 << "" << "" << "";
}

void DesktopHabitsTest::commandLineAnswersBeforeAWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QString, rom);
    // The program's own name goes first, as in a real argument list.
    const EditorArguments parsed = ParseEditorArguments(QStringList{QStringLiteral("zindle-zodad-editor")} + arguments);
    QCOMPARE(parsed.exitStatus, status);
    QVERIFY2(out.isEmpty() ? parsed.out.isEmpty() : parsed.out.startsWith(out), qPrintable(parsed.out));
    QVERIFY2(err.isEmpty() ? parsed.err.isEmpty() : parsed.err.contains(err), qPrintable(parsed.err));
    QCOMPARE(parsed.rom, rom);
}

// Typing in the creature list finds a creature by name (case and accents ignored) or by its
// hexadecimal number; digits typed in a number list select exactly that number.
void DesktopHabitsTest::typingFindsWhatWasTyped_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("from");  // the item selected before typing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("selected");
    QTest::newRow("a name in small letters") << "List1" << 0 << "lob" << 2;
    QTest::newRow("a name in capitals") << "List1" << 0 << "LOB" << 2;
    QTest::newRow("a name with another accent") << "List1" << 0 << QStringLiteral("Lób") << 2;
    QTest::newRow("the whole name with its accent") << "List1" << 5 << QStringLiteral("lobelrimé") << 2;
    QTest::newRow("a hexadecimal number") << "List1" << 0 << "00A" << 9;
    QTest::newRow("a number without its leading zero") << "List1" << 0 << "26" << 0x25;
    QTest::newRow("a number without its zero, with a letter") << "List1" << 0 << "1a" << 0x19;
    QTest::newRow("a number some numbers begin with") << "List1" << 0 << "12" << 0x11F;
    QTest::newRow("letters alone are no number") << "List1" << 4 << "ab" << 4;
    QTest::newRow("a letter steps to the next") << "List1" << 2 << "l" << 3;
    QTest::newRow("a name typed whole, another beginning so before it") << "List1" << 0 << "zeda" << 7;
    QTest::newRow("the start of both, the first") << "List1" << 0 << "zed" << 6;
    QTest::newRow("50 from 253") << "List2" << 253 << "50" << 50;
    QTest::newRow("7 from 669") << "List3" << 669 << "7" << 7;
    QTest::newRow("900") << "List2" << 0 << "900" << 900;
    QTest::newRow("past the largest: the last number typed stays") << "List2" << 12 << "901" << 90;
}

void DesktopHabitsTest::typingFindsWhatWasTyped()
{
    QFETCH(QString, list);
    QFETCH(int, from);
    QFETCH(QString, typed);
    QFETCH(int, selected);
    EditorHarness editor;
    SyntheticRom rom(*LookUpGame("AXVE"));
    rom.SetNameEntry(2, EncodeWestern("Lobelrim") + "\x1B\xFF");  // "Lobelrimé"
    rom.SetNameEntry(3, EncodeWestern("Lumen") + "\xFF");
    rom.SetNameEntry(6, EncodeWestern("Zedab") + "\xFF");
    rom.SetNameEntry(7, EncodeWestern("Zeda") + "\xFF");
    const QString path = editor.FilePath(QStringLiteral("image.gba"));
    QVERIFY(rom.WriteTo(path));
    editor.OpenWithButton(path);
    editor.ClickItem(editor.List("List1"), list == QLatin1String("List1") ? from : 0);
    QListWidget* target = editor.List(list.toLatin1().constData());
    if (list != QLatin1String("List1"))
        editor.ClickItem(target, from);
    editor.ui.yesNoCancelAnswers = {ModalUi::Answer::No};

    target->setFocus();
    TypeText(target, typed);
    QCOMPARE(ListIndex(target), selected);
    if (list == QLatin1String("List1"))
        QCOMPARE(ListIndex(editor.List("List2")), int(SyntheticRom::DefaultList2(selected)));
    // After a pause, typing starts a new search.
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
    if (list != QLatin1String("List1")) {
        QTest::keyClicks(target, "3");
        QCOMPARE(ListIndex(target), 3);
    }
}

// Supplies main() with the application object the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DesktopHabitsTest)
#include "test_desktop_habits.moc"
