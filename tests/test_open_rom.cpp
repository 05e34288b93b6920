/*
 * Drives the editor's main window through opening ROM images and checks what the window, the
 * recorded dialogs and the file on disk look like afterwards. A test builds a SyntheticRom, writes
 * it into the harness's folder, then opens it through EditorHarness, which supplies the answers to
 * the file dialog and to questions and records requests and messages in editor.ui. Snapshot
 * condenses the window into plain values, and VerifyNoRomState checks what a refused file must
 * leave behind. The image has to be written and the answers queued before the open is triggered.
 * Many tests finish by comparing the file with the bytes in memory, since opening must not write.
 */
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "EditorHarness.h"
#include "widgets/ListBox.h"
#include "SyntheticRom.h"
#include "TestFiles.h"

namespace {

// The result is dereferenced unchecked, so code has to be one that LookUpGame knows.
const SupportedGame& Game(const char* code)
{
    return *LookUpGame(code);
}

// Holds copies of the values rather than widget pointers, so a snapshot taken before an action can
// still be compared after the window has changed.
struct WindowSnapshot {
    QString romFileName;
    std::string gameCode;
    QString title;
    QStringList items;
    QList<bool> enabled;
    int list2 = -1;
    int list3 = -1;

    // A field added to the struct has to be added here as well, or cancelChangesNothing would not
    // notice a change in it. The selection in List1 is not part of the snapshot; tests that care
    // about it check it themselves.
    bool operator==(const WindowSnapshot& other) const
    {
        return romFileName == other.romFileName && gameCode == other.gameCode && title == other.title
            && items == other.items && enabled == other.enabled && list2 == other.list2 && list3 == other.list3;
    }
};

// Finds the label and the menu action by object name, so renaming them in the window breaks this
// helper at run time, not at compile time.
WindowSnapshot Snapshot(EditorHarness& editor)
{
    frmMain& window = editor.Window();
    WindowSnapshot snapshot;
    snapshot.romFileName = window.romFileName();
    snapshot.gameCode = window.gameCode();
    snapshot.title = window.findChild<QLabel*>(QStringLiteral("RomName"))->text();
    for (int i = 0; i < editor.List("List1")->count(); ++i)
        snapshot.items << editor.List("List1")->item(i)->text();
    // The order is fixed: Save button, List1, List2, List3, Save menu entry. Tests compare against
    // five literal values by position.
    snapshot.enabled = {editor.Button("Save")->isEnabled(), editor.List("List1")->isEnabled(),
                        editor.List("List2")->isEnabled(), editor.List("List3")->isEnabled(),
                        window.findChild<QAction*>(QStringLiteral("mnuFileSave"))->isEnabled()};
    snapshot.list2 = ListIndex(editor.List("List2"));
    snapshot.list3 = ListIndex(editor.List("List3"));
    return snapshot;
}

// The file name and game code are left to the callers, because they differ by the kind of refusal:
// an unsupported code is kept, while an unreadable or cut file leaves the code empty. A failing
// check returns from this helper only; the failure is recorded, but the calling test runs on.
void VerifyNoRomState(EditorHarness& editor)
{
    const WindowSnapshot state = Snapshot(editor);
    QVERIFY(state.items.isEmpty());
    QVERIFY(state.title.isEmpty());
    QCOMPARE(state.enabled, (QList<bool>{false, false, false, false, false}));
}

} // namespace

class OpenRomTest : public QObject {
    Q_OBJECT
private slots:
    void dialogStartsInTheLastRomsFolder();
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row, so
    // the two names must stay in step.
    void listsTheCreaturesOfEveryGame_data();
    void listsTheCreaturesOfEveryGame();
    void laterRevisionsOpenAndSaveAtTheirTables_data();
    void laterRevisionsOpenAndSaveAtTheirTables();
    void unsupportedCodeAfterASupportedRom_data();
    void unsupportedCodeAfterASupportedRom();
    void cancelChangesNothing();
    void anotherGameReplacesTheList();
    void menuEntryOpensFromTheKeyboard();
    void fileThatCannotBeReadIsRefused_data();
    void fileThatCannotBeReadIsRefused();
    void cutImageIsRefused();
    void readOnlyRomOpens();
    void namesThatDoNotLookLikeNamesAskFirst_data();
    void namesThatDoNotLookLikeNamesAskFirst();
};

void OpenRomTest::listsTheCreaturesOfEveryGame_data()
{
    // The rows must come with a QString column named "code", which the test fetches by that name.
    AddGameCodeRows();
}

void OpenRomTest::listsTheCreaturesOfEveryGame()
{
    QFETCH(QString, code);
    EditorHarness editor;
    // The temporary byte array lives until the end of this statement, long enough for the lookup
    // to read its characters.
    const SupportedGame& game = Game(code.toLatin1().constData());
    SyntheticRom rom(game);
    for (const AwkwardName& awkward : AwkwardNames())
        rom.SetNameEntry(awkward.creatureIndex, awkward.entry);
    const QString path = editor.FilePath(QStringLiteral("image.gba"));
    QVERIFY(rom.WriteTo(path));

    editor.OpenWithButton(path);

    QVERIFY(editor.ui.messages.isEmpty());
    QCOMPARE(editor.ui.openRequests.size(), 1);
    QCOMPARE(editor.ui.openRequests[0].title, QStringLiteral("Open Tavrel GBA ROM..."));
    QCOMPARE(editor.ui.openRequests[0].nameFilters, QStringList{"GBA ROMs (*.gba)"});
    // Nothing was opened before in this harness, so the dialog gets no starting folder.
    QCOMPARE(editor.ui.openRequests[0].initialPath, QString());
    QCOMPARE(editor.ui.openRequests[0].owner, &editor.Window());

    const WindowSnapshot state = Snapshot(editor);
    QCOMPARE(state.romFileName, path);
    QCOMPARE(QString::fromStdString(state.gameCode), code);
    // The title is passed with its length, so it does not have to end in a zero byte.
    QCOMPARE(state.title, QString::fromUtf8(game.title.data(), static_cast<qsizetype>(game.title.size())));
    QCOMPARE(state.enabled, (QList<bool>{true, true, true, true, true}));
    QCOMPARE(state.items.size(), 411);
    for (const AwkwardName& awkward : AwkwardNames())
        QCOMPARE(state.items[awkward.creatureIndex], awkward.item);
    // An item shows the creature's number, index plus one, as three upper-case hex digits: index
    // 159 is 160, or 0A0, and index 9 is 10, or 00A.
    QCOMPARE(state.items[159], SyntheticRom::DefaultItem(159));
    QVERIFY(state.items[159].startsWith(QStringLiteral("0A0. ")));
    QCOMPARE(state.items[9], SyntheticRom::DefaultItem(9));
    QVERIFY(state.items[9].startsWith(QStringLiteral("00A. ")));
    QCOMPARE(ListIndex(editor.List("List1")), -1);
    QCOMPARE(ReadWholeFile(path), rom.Bytes());
}

void OpenRomTest::laterRevisionsOpenAndSaveAtTheirTables_data()
{
    QTest::addColumn<int>("row");
    // The row carries only an index into kLaterRevisions. The code is copied into a std::string
    // because %s needs a terminated string.
    for (std::size_t i = 0; i < kLaterRevisions.size(); ++i)
        QTest::addRow("%s version %d", std::string(kLaterRevisions[i].code).c_str(), int(kLaterRevisions[i].version))
            << int(i);
}

// A later revision opens without the doubt question, shows its revision after the title in
// both languages, and saves at its own offsets.
void OpenRomTest::laterRevisionsOpenAndSaveAtTheirTables()
{
    QFETCH(int, row);
    const SupportedGame& release = kLaterRevisions[static_cast<std::size_t>(row)];
    EditorHarness editor;
    // The image reaches 4096 bytes past this release's tables, so none of them is cut off.
    SyntheticRom rom(release, TablesEnd(release) + 4096);
    const QString path = editor.FilePath(QStringLiteral("image.gba"));
    QVERIFY(rom.WriteTo(path));
    editor.OpenWithButton(path);
    QVERIFY(editor.ui.questions.isEmpty() && editor.ui.messages.isEmpty());
    const QString title = QString::fromUtf8(release.title.data(), static_cast<qsizetype>(release.title.size()));
    QLabel* shown = editor.Window().findChild<QLabel*>(QStringLiteral("RomName"));
    QCOMPARE(shown->text(), QStringLiteral("%1 (revision %2)").arg(title).arg(release.version));
    // Switching the language with a ROM open must rewrite the label at once, without opening the
    // file again.
    TriggerAction(editor.Window(), "FrLan");
    QCOMPARE(shown->text(), QStringLiteral("%1 (révision %2)").arg(title).arg(release.version));

    editor.ClickItem(editor.List("List1"), 0x9F);
    // Creature index 0x9F is 159, and its untouched List2 number is index plus one, 160.
    QCOMPARE(ListIndex(editor.List("List2")), 160);
    PickNumber(editor, editor.List("List2"), 42);
    editor.ClickSave();
    // The same edit is made to the image in memory only after the save. Equal bytes then show that
    // the save changed this entry at this release's offset and nothing else.
    rom.SetList2(0x9F, 42);
    VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(path));
}

void OpenRomTest::unsupportedCodeAfterASupportedRom_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("lower case") << QByteArray("axve");
    QTest::newRow("last letter a space") << QByteArray("AXV ");
    // Built by count, since a string literal would end at its first zero byte.
    QTest::newRow("four zero bytes") << QByteArray(4, '\0');
}

void OpenRomTest::unsupportedCodeAfterASupportedRom()
{
    QFETCH(QByteArray, code);
    EditorHarness editor;
    const QString supported = editor.FilePath(QStringLiteral("ruby.gba"));
    const QString refused = editor.FilePath(QStringLiteral("other.gba"));
    QVERIFY(SyntheticRom(Game("AXVE")).WriteTo(supported));
    SyntheticRom other(Game("AXVE"));
    other.SetGameCode(code);
    QVERIFY(other.WriteTo(refused));

    editor.OpenWithButton(supported);
    editor.OpenWithButton(refused);

    QCOMPARE(editor.ui.messages.size(), 1);
    QCOMPARE(editor.ui.messages[0].text, QStringLiteral("Unsupported ROM! Check the ReadMe!"));
    QCOMPARE(editor.ui.messages[0].title, QStringLiteral("Zindle Zodad Editor"));
    VerifyNoRomState(editor);
    // The window keeps the refused file's name and code, not those of the ROM that was open
    // before.
    QCOMPARE(editor.Window().romFileName(), refused);
    QCOMPARE(QByteArray::fromStdString(editor.Window().gameCode()), code);
    QCOMPARE(ReadWholeFile(refused), other.Bytes());
}

void OpenRomTest::cancelChangesNothing()
{
    EditorHarness editor;
    const QString path = editor.FilePath(QStringLiteral("ruby.gba"));
    QVERIFY(SyntheticRom(Game("AXVE")).WriteTo(path));
    editor.OpenWithButton(path);
    editor.ClickItem(editor.List("List1"), 3);
    const WindowSnapshot before = Snapshot(editor);

    // An empty path stands for a dialog that was cancelled.
    editor.OpenWithButton(QString());

    QCOMPARE(editor.ui.openRequests.size(), 2);
    QVERIFY(Snapshot(editor) == before);
    QCOMPARE(ListIndex(editor.List("List1")), 3);
    QVERIFY(editor.ui.messages.isEmpty());
}

void OpenRomTest::anotherGameReplacesTheList()
{
    EditorHarness editor;
    const QString ruby = editor.FilePath(QStringLiteral("ruby.gba"));
    const QString emeraude = editor.FilePath(QStringLiteral("emeraude.gba"));
    QVERIFY(SyntheticRom(Game("AXVE")).WriteTo(ruby));
    SyntheticRom french(Game("BPEF"));
    // The 0xFF byte ends the name, so the item checked below reads just "Premier".
    french.SetNameEntry(0, EncodeWestern("Premier") + QByteArray(1, '\xFF'));
    QVERIFY(french.WriteTo(emeraude));

    editor.OpenWithButton(ruby);
    editor.ClickItem(editor.List("List1"), 5);
    // Read before the second open, to prove that the lists did show numbers that opening then had
    // to clear.
    const int list2 = ListIndex(editor.List("List2"));
    const int list3 = ListIndex(editor.List("List3"));
    editor.OpenWithButton(emeraude);

    const WindowSnapshot state = Snapshot(editor);
    QCOMPARE(state.title, QStringLiteral("Tavrel Emeraude (Français)"));
    QCOMPARE(state.items.size(), 411);
    QCOMPARE(state.items[0], QStringLiteral("001. Premier"));
    // Opening selects no creature, and shows no numbers: the last image's were no creature's here.
    QVERIFY(list2 >= 0 && list3 >= 0);
    QCOMPARE(ListIndex(editor.List("List1")), -1);
    QCOMPARE(state.list2, -1);
    QCOMPARE(state.list3, -1);
}

void OpenRomTest::menuEntryOpensFromTheKeyboard()
{
    EditorHarness editor;
    frmMain& window = editor.Window();
    const QString path = editor.FilePath(QStringLiteral("ruby.gba"));
    QVERIFY(SyntheticRom(Game("AXVE")).WriteTo(path));
    editor.ui.openAnswers.append(path);

    auto* file = window.findChild<QMenu*>(QStringLiteral("mnuFile"));
    window.menuBar()->setActiveAction(file->menuAction());
    // The menu has to be on screen before it can take the key, so the test waits for it.
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_O);

    // Polls, because the key press may lead to the open only after events have been processed.
    QTRY_COMPARE(editor.List("List1")->count(), 411);
    QCOMPARE(editor.ui.openRequests.size(), 1);
}

void OpenRomTest::fileThatCannotBeReadIsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // The test never creates this file, so the path is already missing when the editor tries it.
    QTest::newRow("removed after the dialog") << "gone.gba" << "No such file or directory";
    QTest::newRow("a folder") << "folder.gba" << "not a regular file";
#ifndef _WIN32
    QTest::newRow("a FIFO, which must not hang the window") << "fifo.gba" << "not a regular file";
#endif
}

void OpenRomTest::fileThatCannotBeReadIsRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    EditorHarness editor;
    const QString ruby = editor.FilePath(QStringLiteral("ruby.gba"));
    const SyntheticRom rom(Game("AXVE"));
    QVERIFY(rom.WriteTo(ruby));
    const QString chosen = editor.FilePath(name);
    if (name == QLatin1String("folder.gba"))
        QVERIFY(QDir().mkpath(chosen));
#ifndef _WIN32
    if (name == QLatin1String("fifo.gba"))
        QCOMPARE(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
#endif

    editor.OpenWithButton(ruby);
    editor.OpenWithButton(chosen);

    QCOMPARE(editor.ui.messages.size(), 1);
    const QString message = editor.ui.messages[0].text;
    QVERIFY2(message.contains(QDir::toNativeSeparators(chosen)), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    VerifyNoRomState(editor);
    QCOMPARE(editor.Window().romFileName(), chosen);
    QVERIFY(editor.Window().gameCode().empty());
    // A refused open must neither create the missing file nor remove the folder or FIFO.
    QCOMPARE(QFileInfo::exists(chosen), name != QLatin1String("gone.gba"));
    QCOMPARE(ReadWholeFile(ruby), rom.Bytes());
}

void OpenRomTest::cutImageIsRefused()
{
    EditorHarness editor;
    const SupportedGame& emerald = Game("BPEE");
    // One byte short of the tables' end, the longest image that still has to be refused.
    const QByteArray cut = SyntheticRom(emerald).Bytes().left(TablesEnd(emerald) - 1);
    const QString path = editor.FilePath(QStringLiteral("cut.gba"));
    QVERIFY(WriteWholeFile(path, cut));

    editor.OpenWithButton(path);

    QCOMPARE(editor.ui.messages.size(), 1);
    QVERIFY(editor.ui.messages[0].text.contains(QStringLiteral("Tavrel Emerald (English)")));
    QVERIFY(editor.ui.messages[0].text.contains(QString::number(cut.size())));
    VerifyNoRomState(editor);
    QVERIFY(editor.Window().gameCode().empty());
    QCOMPARE(ReadWholeFile(path), cut);
}

void OpenRomTest::readOnlyRomOpens()
{
    EditorHarness editor;
    const QString path = editor.FilePath(QStringLiteral("ruby.gba"));
    const SyntheticRom rom(Game("AXVE"));
    QVERIFY(rom.WriteTo(path));
    const ReadOnlyFile readOnly(path);
    // Some users, such as root, can write to a file whatever its permissions say; the test would
    // then prove nothing.
    if (!readOnly.Effective())
        QSKIP("this machine cannot make a file read-only for this user");

    editor.OpenWithButton(path);

    QVERIFY(editor.ui.messages.isEmpty());
    QCOMPARE(editor.List("List1")->count(), 411);
    QCOMPARE(ReadWholeFile(path), rom.Bytes());
}

void OpenRomTest::namesThatDoNotLookLikeNamesAskFirst_data()
{
    QTest::addColumn<bool>("goOn");
    QTest::newRow("No") << false;
    QTest::newRow("Yes") << true;
}

void OpenRomTest::namesThatDoNotLookLikeNamesAskFirst()
{
    QFETCH(bool, goOn);
    EditorHarness editor;
    SyntheticRom rom(Game("AXPF"));
    // Every name entry a run of bytes without characters, as tables elsewhere would read.
    const QByteArray junk(kNameEntryLength * kCreatureCount, '\x0A');
    // The junk is as long as what it replaces, so the image keeps its size and later tables stay
    // at their offsets.
    rom.Bytes().replace(rom.Game().firstNameEntry, junk.size(), junk);
    const QString path = editor.FilePath(QStringLiteral("revision.gba"));
    QVERIFY(rom.WriteTo(path));
    editor.ui.yesNoAnswers = {goOn};

    editor.OpenWithButton(path);

    QCOMPARE(editor.ui.questions.size(), 1);
    const QString question = editor.ui.questions[0].text;
    QVERIFY2(question.contains(QStringLiteral("Only 0 of the 411")), qPrintable(question));
    QVERIFY(question.contains(QStringLiteral("Tavrel Saphi (Français)")));
    QVERIFY(editor.ui.messages.isEmpty());
    if (goOn) {
        QCOMPARE(editor.List("List1")->count(), 411);
        QCOMPARE(QString::fromStdString(editor.Window().gameCode()), QStringLiteral("AXPF"));
    } else {
        VerifyNoRomState(editor);
        QVERIFY(editor.Window().gameCode().empty());
    }
    QCOMPARE(ReadWholeFile(path), rom.Bytes());

    // A genuine image, with a few awkward names, opens without a question.
    SyntheticRom genuine(Game("AXPF"));
    for (const AwkwardName& awkward : AwkwardNames())
        genuine.SetNameEntry(awkward.creatureIndex, awkward.entry);
    QVERIFY(genuine.WriteTo(path));
    editor.OpenWithButton(path);
    // Still one question, the one from the first open: the second image raised none.
    QCOMPARE(editor.ui.questions.size(), 1);
    QCOMPARE(editor.List("List1")->count(), 411);
}

// The open dialog starts in the folder of the last ROM opened, also after a restart.
void OpenRomTest::dialogStartsInTheLastRomsFolder()
{
    EditorHarness editor;
    const QString folder = editor.FilePath(QStringLiteral("roms"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/image.gba");
    QVERIFY(SyntheticRom(Game("AXVE")).WriteTo(path));
    const QString settings = QDir(editor.ProgramFolder()).filePath(QStringLiteral("qvsettings.ini"));

    editor.OpenWithButton(path);
    // This request was made before any ROM had been opened; the folder shows up from the next
    // request on.
    QCOMPARE(editor.ui.openRequests.last().initialPath, QString());
    QMetaObject::invokeMethod(&editor.Window(), "mnuFileOpen_Click");
    QCOMPARE(editor.ui.openRequests.last().initialPath, folder);

    // Also at the next start, and the one-byte settings file keeps its form.
    editor.Restart();
    QMetaObject::invokeMethod(&editor.Window(), "mnuFileOpen_Click");
    QCOMPARE(editor.ui.openRequests.last().initialPath, folder);
    // A missing file has size 0 and passes too. The check is that the remembered folder was not
    // written into this file.
    QVERIFY(QFileInfo(settings).size() <= 1);
}

// The window needs a full QApplication, which this macro creates. The .moc include below is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(OpenRomTest)
#include "test_open_rom.moc"
