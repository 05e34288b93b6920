/*
 * Drives the editor's main window through its two language actions and checks captions, check
 * marks and the settings file where the choice is kept. The first byte of that file holds the
 * language: 1 is French, 0 or an empty file is English, and other values start in English with
 * neither action marked. The slots run the window on an empty, prepared, unreadable or per-user
 * settings file, usually through an EditorHarness, and one helper compares the whole window with
 * the caption table. Qt's own texts and the messages of the program are checked as well.
 */
#include <QAction>
#include <cerrno>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

#include "app/ControlTable.h"
#include "files/FailureReporter.h"
#include "EditorHarness.h"
#include "app/MessageBoxReporter.h"
#include "SyntheticRom.h"
#include "TestFiles.h"

namespace {

// The two marks are passed apart from the language because English captions can appear with
// neither action checked. A failed QCOMPARE returns from this helper only: the test is recorded as
// failed, but the calling slot carries on.
void VerifyLanguage(frmMain& window, InterfaceLanguage language, bool englishMarked, bool frenchMarked)
{
    // Rows without an English text are passed over, as they give no caption to compare.
    for (const ControlRow& row : MainWindowControls())
        if (row.english)
            QCOMPARE(CaptionOf(window.findChild<QObject*>(QLatin1String(row.name))),
                     QString::fromUtf8(CaptionFor(row, language)));
    QCOMPARE(window.findChild<QAction*>(QStringLiteral("engLan"))->isChecked(), englishMarked);
    QCOMPARE(window.findChild<QAction*>(QStringLiteral("FrLan"))->isChecked(), frenchMarked);
    // Texts outside the tables never change.
    QCOMPARE(window.windowTitle(), QStringLiteral("Zindle Zodad Editor"));
    QCOMPARE(CaptionOf(window.findChild<QObject*>(QStringLiteral("Frame3"))), QStringLiteral("Tavrel:"));
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void firstStartIsEnglish();
    void frenchIsKeptForTheNextStart();
    void onlyTheFirstByteIsEverWritten();
    void unknownFirstByte_data();
    void unknownFirstByte();
    void unreadableSettingsStartInEnglishAfterOneReport();
    void frenchLeavesTitlesAndMessagesAlone();
    void installedCopyKeepsSettingsInTheUsersConfiguration();
    void qtsOwnTextsFollowTheLanguage();
};

void LanguageTest::initTestCase()
{
    // The application name is part of the AppConfigLocation path, and test mode moves that path
    // away from the user's real settings. Both must be set before a slot asks for the folder,
    // because one slot deletes it with all its content.
    QCoreApplication::setApplicationName(QStringLiteral("zindle-zodad-editor"));
    QStandardPaths::setTestModeEnabled(true);
}

// The question's buttons and the open dialog's labels are Qt's: French with the window, and
// English again with it.
void LanguageTest::qtsOwnTextsFollowTheLanguage()
{
    EditorHarness editor;
    // Builds a new box on each call, so the texts come from the translation in force at that
    // moment and not from an earlier one.
    const auto buttons = [] {
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QStringList texts;
        for (const QMessageBox::StandardButton button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            texts << box.button(button)->text();
        return texts;
    };
    const auto dialogLabel = [] {
        QFileDialog dialog;
        // A native dialog would not have Qt's own label as a child, so Qt's widget version is
        // forced. If the label is not found, the empty string fails the comparison.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const QLabel* label = dialog.findChild<QLabel*>(QStringLiteral("fileTypeLabel"));
        return label ? label->text() : QString();
    };
    TriggerAction(editor.Window(), "engLan");
    const QStringList english = buttons();
    QCOMPARE(english, (QStringList{"&Yes", "&No", "Cancel"}));
    const QString englishLabel = dialogLabel();
    QCOMPARE(englishLabel, QStringLiteral("Files of type:"));

    TriggerAction(editor.Window(), "FrLan");
    QCOMPARE(buttons(), (QStringList{"&Oui", "&Non", "Annuler"}));
    QCOMPARE(dialogLabel(), QStringLiteral("Fichiers de type :"));

    // Going back shows that the French texts of Qt are really withdrawn, and not merely covered
    // once.
    TriggerAction(editor.Window(), "engLan");
    QCOMPARE(buttons(), english);
    QCOMPARE(dialogLabel(), englishLabel);
}

void LanguageTest::firstStartIsEnglish()
{
    EditorHarness editor;
    VerifyLanguage(editor.Window(), InterfaceLanguage::English, true, false);
    // An empty settings file counts as flag 0, and starting adds nothing to it: the file exists
    // afterwards but holds no byte.
    QCOMPARE(editor.Window().languageFlag(), 0);
    QVERIFY(QFile::exists(editor.Window().settingsFileName()));
    QCOMPARE(ReadWholeFile(editor.Window().settingsFileName()), QByteArray());
    QVERIFY(editor.ui.messages.isEmpty());
}

void LanguageTest::frenchIsKeptForTheNextStart()
{
    EditorHarness editor;
    TriggerAction(editor.Window(), "FrLan");
    VerifyLanguage(editor.Window(), InterfaceLanguage::French, false, true);
    QCOMPARE(ReadWholeFile(editor.Window().settingsFileName()), QByteArray("\x01"));

    frmMain& next = editor.Restart();
    VerifyLanguage(next, InterfaceLanguage::French, false, true);
    QCOMPARE(next.languageFlag(), 1);

    // Picking the language already in use must leave its mark set. A checkable action left to
    // itself would toggle and lose the mark.
    TriggerAction(next, "FrLan");
    VerifyLanguage(next, InterfaceLanguage::French, false, true);
    TriggerAction(next, "engLan");
    VerifyLanguage(next, InterfaceLanguage::English, true, false);
    // Built from a count and a character, since QByteArray("\0") would stop at the zero byte and
    // be empty. English is stored as one byte of value 0, not by emptying the file.
    QCOMPARE(ReadWholeFile(next.settingsFileName()), QByteArray(1, '\0'));
    VerifyLanguage(editor.Restart(), InterfaceLanguage::English, true, false);
}

void LanguageTest::onlyTheFirstByteIsEverWritten()
{
    EditorHarness editor;
    const QString settings = QDir(editor.ProgramFolder()).filePath(QStringLiteral("qvsettings.ini"));
    // The length is 17: one language byte and the 16 characters of the text. It is given
    // explicitly because the same text with a leading zero byte, compared further down, would
    // otherwise be cut to nothing. The file is written before the window is first asked for, as
    // the window must already start in French.
    QVERIFY(WriteWholeFile(settings, QByteArray("\x01rest of the file", 17)));

    frmMain& window = editor.Window();
    VerifyLanguage(window, InterfaceLanguage::French, false, true);
    TriggerAction(window, "engLan");
    QCOMPARE(ReadWholeFile(settings), QByteArray("\x00rest of the file", 17));
    TriggerAction(window, "FrLan");
    QCOMPARE(ReadWholeFile(settings), QByteArray("\x01rest of the file", 17));
}

void LanguageTest::unknownFirstByte_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("flag");
    // Each row gives the file content and the flag expected from its first byte. The character 0
    // is byte 0x30, so it is not the English value 0, and the 0x01 after it must not be taken for
    // French. 0xFF must come out as 255, not as -1, so the byte is read as unsigned.
    QTest::newRow("0x02") << QByteArray("\x02") << 2;
    QTest::newRow("the character 0") << QByteArray("0\x01") << 0x30;
    QTest::newRow("0xFF") << QByteArray("\xFF") << 255;
}

void LanguageTest::unknownFirstByte()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, flag);
    EditorHarness editor;
    const QString path = QDir(editor.ProgramFolder()).filePath(QStringLiteral("qvsettings.ini"));
    QVERIFY(WriteWholeFile(path, settings));

    frmMain& window = editor.Window();
    QCOMPARE(window.languageFlag(), flag);
    VerifyLanguage(window, InterfaceLanguage::English, false, false);
    // Starting with an unknown value must not correct the file; it changes only when a language is
    // picked.
    QCOMPARE(ReadWholeFile(path), settings);

    TriggerAction(window, "FrLan");
    VerifyLanguage(window, InterfaceLanguage::French, false, true);
    // Only the first byte is replaced. The row "0\x01" becomes 0x01 0x01, and the rows of one byte
    // become a single 0x01.
    QCOMPARE(ReadWholeFile(path), QByteArray("\x01") + settings.mid(1));
}

void LanguageTest::unreadableSettingsStartInEnglishAfterOneReport()
{
    ScriptedModalUi ui;
    QTemporaryDir folder;
    // A plain file used as a folder makes each path below it fail with ENOTDIR. Unlike removed
    // permissions, this also works when the tests run as root.
    const QString notAFolder = folder.filePath(QStringLiteral("plain-file"));
    QVERIFY(WriteWholeFile(notAFolder, "x"));

    {
        // Created before the window, whose start already reports the unreadable file, and in the
        // same block, so it outlives the window.
        const MessageBoxReporter reporter;
        frmMain window(notAFolder + QStringLiteral("/program"));
        window.show();
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages[0].title, QStringLiteral("Error: %1").arg(ENOTDIR));
        // Only the beginning is compared; what follows the colon is left open.
        QVERIFY2(ui.messages[0].text.startsWith(QStringLiteral("The settings file \"%1\" cannot be read: ")
                                                    .arg(QDir::toNativeSeparators(notAFolder + QStringLiteral("/program/qvsettings.ini")))),
                 qPrintable(ui.messages[0].text));
        VerifyLanguage(window, InterfaceLanguage::English, false, false);

        // Picking a language still works for this run; its byte cannot be stored.
        TriggerAction(window, "FrLan");
        VerifyLanguage(window, InterfaceLanguage::French, false, true);
        QCOMPARE(ui.messages.size(), 2);
        QCOMPARE(ui.messages[1].title, QStringLiteral("Error: %1").arg(ENOTDIR));
        // The window is already French when storing fails, so this report is in French, while its
        // title keeps the English form.
        QVERIFY2(ui.messages[1].text.startsWith(QStringLiteral("Le fichier de réglages « %1 » ne peut pas être écrit : ")
                                                    .arg(QDir::toNativeSeparators(notAFolder + QStringLiteral("/program/qvsettings.ini")))),
                 qPrintable(ui.messages[1].text));
    }
    // The file standing in the folder's place must come through both failed attempts unchanged.
    QCOMPARE(ReadWholeFile(notAFolder), QByteArray("x"));
}

void LanguageTest::frenchLeavesTitlesAndMessagesAlone()
{
    EditorHarness editor;
    TriggerAction(editor.Window(), "FrLan");
    const QString ruby = editor.FilePath(QStringLiteral("ruby.gba"));
    QVERIFY(SyntheticRom(*LookUpGame("AXVE")).WriteTo(ruby));
    SyntheticRom unsupported(*LookUpGame("AXVE"));
    // The same ROM with a game code the editor does not know, so that opening it brings up the
    // message tested below.
    unsupported.SetGameCode("ZZZZ");
    const QString other = editor.FilePath(QStringLiteral("other.gba"));
    QVERIFY(unsupported.WriteTo(other));

    editor.OpenWithButton(ruby);
    QCOMPARE(editor.Window().findChild<QLabel*>(QStringLiteral("RomName"))->text(), QStringLiteral("Tavrel Ruby (English)"));
    editor.OpenWithButton(other);
    QCOMPARE(editor.ui.messages.size(), 1);
    QCOMPARE(editor.ui.messages[0].text, QStringLiteral("Unsupported ROM! Check the ReadMe!"));
    VerifyLanguage(editor.Window(), InterfaceLanguage::French, false, true);
}

void LanguageTest::installedCopyKeepsSettingsInTheUsersConfiguration()
{
    ScriptedModalUi ui;
    QTemporaryDir prefix;
    // A bin folder with the Read Me under share beside it is laid out like an installed copy,
    // which moves the settings from the program's folder to the user's configuration.
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/zindle-zodad-editor")));
    QVERIFY(WriteWholeFile(prefix.filePath(QStringLiteral("share/zindle-zodad-editor/Readme.txt")), "Read me"));
    const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Clears what an earlier run may have left: a failed check returns before the removal at the
    // end, and an old French byte would change how the first window starts.
    QDir(configFolder).removeRecursively();

    {
        frmMain window(prefix.filePath(QStringLiteral("bin")));
        QCOMPARE(window.settingsFileName(), QDir::toNativeSeparators(configFolder + QStringLiteral("/qvsettings.ini")));
        TriggerAction(window, "FrLan");
    }
    // Nothing may be written beside the program, even after a language was picked.
    QCOMPARE(QDir(prefix.filePath(QStringLiteral("bin"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QCOMPARE(ReadWholeFile(configFolder + QStringLiteral("/qvsettings.ini")), QByteArray("\x01"));
    {
        // A second window on the same folder has to find the byte the first one stored, which
        // shows that reading and writing use the same place.
        frmMain window(prefix.filePath(QStringLiteral("bin")));
        VerifyLanguage(window, InterfaceLanguage::French, false, true);
    }
    QVERIFY(ui.messages.isEmpty());
    QDir(configFolder).removeRecursively();
}

QTEST_MAIN(LanguageTest)
#include "test_language.moc"
