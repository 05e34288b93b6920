// The window's document without a window: which numbers are pending, what a save writes and
// refuses, and when the window follows the file. Every case compares the whole file.
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "document/EditorDocument.h"
#include "document/EditorSettings.h"
#include "document/LanguageSetting.h"
#include "SyntheticRom.h"
#include "TestFiles.h"

// Drives an EditorDocument, and the EditorSettings beside it, against real files in a temporary
// folder, with no window. Before every test function and data row, init() builds a fresh image,
// writes it to path_ and has document_ adopt it. A test then selects a creature, chooses numbers
// and saves or rereads, and compares the file with a SyntheticRom that had the same changes made
// in memory, so a stray byte anywhere fails it. Qt Test finds the tests through the private slots,
// and a slot ending in _data supplies the rows for the slot it is named after.
class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void openTellsWhatTheFileIs_data();
    void openTellsWhatTheFileIs();
    void choicesArePendingOnlyWhenTheyDiffer();
    void saveWritesTheChoicesAndThenNothingIsPending();
    void saveRefusesNumbersChangedElsewhere();
    void rereadFollowsTheFileOnlyWithoutChoices();
    void entriesThatCannotBeShownAreKept();
    void aJournalThatStaysIsToldOncePerOpen();
    void namesElsewhereAreToldAtTheFirstSaveOnly();
    void languageByteOfTheSettingsFile_data();
    void languageByteOfTheSettingsFile();
    void lastFolderReadsAndWritesAsEarlierVersions_data();
    void lastFolderReadsAndWritesAsEarlierVersions();

private:
    // Held by pointer so that init() can replace it: destroying the old QTemporaryDir deletes its
    // folder with everything a test left there.
    std::unique_ptr<QTemporaryDir> folder_;
    // The image as init() wrote it, and the base for expected bytes. Tests mostly change a copy,
    // so that this one still matches the untouched file.
    std::unique_ptr<SyntheticRom> rom_;
    QString path_;
    EditorDocument document_;
};

// Adopts the image directly, so a test that never calls Open() still starts with an editable
// document but with no creature selected. Assigning a new EditorDocument first keeps selections
// and choices of the previous test from leaking into this one.
void DocumentTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    rom_ = std::make_unique<SyntheticRom>(*LookUpGame("BPEE"));
    rom_->SetList2(7, 0x0385);  // 901: no item of the lists
    path_ = folder_->filePath(QStringLiteral("emerald.gba"));
    QVERIFY(rom_->WriteTo(path_));
    document_ = EditorDocument();
    document_.Adopt(path_.toStdString(),
                    ReadRomNameTable(RawFile(path_.toStdString(), RawFile::Access::ReadOnly, RawFile::MissingFile::Fail)));
}

// Every read finds the journal that stays (another's file at its place); the window is told
// once per image opened, while a blocked save still says why.
void DocumentTest::aJournalThatStaysIsToldOncePerOpen()
{
    const QString journal = folder_->filePath(QStringLiteral(".emerald.gba.zindle-journal"));
    const QString linked = folder_->filePath(QStringLiteral("elsewhere"));
    // QFile::link() takes the target first and the new name second, so the journal's name becomes
    // a link to the foreign file.
    QVERIFY(WriteWholeFile(linked, "not ours") && QFile::link(linked, journal));
#ifdef _WIN32
    QSKIP("Windows keeps owners as security identifiers: there every journal counts as the user's");
#endif
    // The second round shows that "once" is counted per Open(): opening again reports the finding
    // again, while the two Select() calls after it stay silent.
    for (int round = 0; round < 2; ++round) {
        const EditorDocument::Opened opened = document_.Open(path_.toStdString());
        QCOMPARE(opened.findings.size(), std::size_t{1});
        QCOMPARE(opened.findings[0].kind, JournalFinding::Kind::Untrusted);
        QVERIFY(document_.Select(3).findings.empty());
        QVERIFY(document_.Select(4).findings.empty());
    }
    // The finding was already told in this round, yet Save() must repeat it, since it is the
    // reason for the refusal. The image has to come out byte for byte as init() wrote it.
    document_.Choose(NumberTable::List2, 9);
    const SaveOutcome saved = document_.Save();
    QCOMPARE(saved.status, SaveOutcome::Status::ImageRefused);
    QCOMPARE(saved.image.refusal, OpenRefusal::PendingJournal);
    QCOMPARE(saved.findings.size(), std::size_t{1});
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(path_));
}

// An image with a name in another folder is saved with a word about it, once per image opened.
void DocumentTest::namesElsewhereAreToldAtTheFirstSaveOnly()
{
#ifdef _WIN32
    QSKIP("hard links are made with POSIX link() here");
#else
    QTemporaryDir elsewhere;
    // Gives the image a second hard link in another folder. Hard links cannot cross file systems,
    // so both temporary folders must lie on the same one.
    QCOMPARE(::link(QFile::encodeName(path_).constData(), QFile::encodeName(elsewhere.filePath(QStringLiteral("x.gba"))).constData()), 0);
    QCOMPARE(document_.Open(path_.toStdString()).status, EditorDocument::Opened::Status::Loaded);
    // Two different numbers, so that the second pass has a real change to save. Both saves must
    // succeed: the finding accompanies the first one and does not block it.
    for (const int value : {12, 13}) {
        document_.Select(4);
        document_.Choose(NumberTable::List2, value);
        const SaveOutcome saved = document_.Save();
        QCOMPARE(saved.status, SaveOutcome::Status::Written);
        QCOMPARE(saved.findings.size(), value == 12 ? std::size_t{1} : std::size_t{0});
        if (value == 12)
            QCOMPARE(saved.findings[0].kind, JournalFinding::Kind::OtherNames);
    }
    // Only the last number, 13, is left in the file, so that is the single change to the expected
    // image.
    rom_->SetList2(4, 13);
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(path_));
#endif
}

// Lets the enum travel through QVariant, which addColumn() and QFETCH need. It has to stand at
// global scope and before the first use of the type in a column.
Q_DECLARE_METATYPE(EditorDocument::Opened::Status)

void DocumentTest::openTellsWhatTheFileIs_data()
{
    using Status = EditorDocument::Opened::Status;
    // The key the test branches on. A situation without a branch there, such as "good", gets the
    // unchanged image, so a misspelt key would quietly test that instead.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<Status>("status");
    QTest::addColumn<bool>("edited");  // the document edits it from now on
    QTest::newRow("a first release") << "good" << Status::Loaded << true;
    QTest::newRow("another game code") << "unsupported" << Status::Unsupported << false;
    QTest::newRow("cut inside its tables") << "cut" << Status::TooShort << false;
    QTest::newRow("missing") << "missing" << Status::CannotRead << false;
    QTest::newRow("names that are no names") << "junk" << Status::Doubtful << false;
    QTest::newRow("a later revision") << "revision" << Status::Doubtful << false;
    QTest::newRow("a CSV in the image's place") << "text" << Status::Unsupported << false;
}

void DocumentTest::openTellsWhatTheFileIs()
{
    QFETCH(QString, situation);
    QFETCH(EditorDocument::Opened::Status, status);
    QFETCH(bool, edited);
    SyntheticRom rom = *rom_;
    if (situation == QLatin1String("unsupported"))
        rom.SetGameCode("bpee");
    // Overwrites the whole name table, 11 bytes per creature, with the same number of bytes, so
    // nothing behind it moves. The "revision" row needs this as well as the version byte below;
    // both rows end as Doubtful, and laterRevision tells them apart.
    if (situation == QLatin1String("junk") || situation == QLatin1String("revision"))
        rom.Bytes().replace(rom.Game().firstNameEntry, 11 * kCreatureCount, QByteArray(11 * kCreatureCount, '\x0A'));
    if (situation == QLatin1String("revision"))
        rom.SetVersion(3);  // a version byte the release table does not know
    if (situation == QLatin1String("text"))
        QVERIFY(WriteWholeFile(path_, "number,name,list2,list3\n#001,MonAa,1,900\n"));
    else
        QVERIFY(situation == QLatin1String("cut") ? WriteWholeFile(path_, rom.Bytes().left(0x1000)) : rom.WriteTo(path_));
    // The branch above has already written a good image for this row; it is removed again here.
    if (situation == QLatin1String("missing"))
        QVERIFY(QFile::remove(path_));
    const QByteArray before = ReadWholeFile(path_);

    // Runs on the document adopted in init(), before Open(), so that there is a choice for Open()
    // to discard.
    document_.Select(4);
    document_.Choose(NumberTable::List2, 9);
    const EditorDocument::Opened opened = document_.Open(path_.toStdString());
    QCOMPARE(opened.status, status);
    QCOMPARE(opened.laterRevision, situation == QLatin1String("revision"));
    // Since init() adopted an image, a null game here shows that an Open() that does not end as
    // Loaded also lets go of the image held before.
    QCOMPARE(document_.Game() != nullptr, edited);
    QVERIFY(!document_.HasPendingChoice());  // the last image's choices went with it
    VERIFY_SAME_BYTES(before, ReadWholeFile(path_));
}

// Walks one creature through the pending rule: a choice counts only while it differs from the
// stored number, so choosing the stored number again leaves nothing to save. LeaveCreature()
// answers by the same rule.
void DocumentTest::choicesArePendingOnlyWhenTheyDiffer()
{
    QVERIFY(!document_.HasPendingChoice());  // nothing shown yet
    const EditorDocument::Shown shown = document_.Select(4);
    QCOMPARE(shown.stored.list2.value, SyntheticRom::DefaultList2(4));
    QVERIFY(!document_.HasPendingChoice());
    document_.Choose(NumberTable::List2, SyntheticRom::DefaultList2(4));
    QVERIFY(!document_.HasPendingChoice());
    QCOMPARE(document_.LeaveCreature(), EditorDocument::Leave::Go);
    // -1 means no number: Chosen() then gives kNoNumber, which is a choice of its own and not the
    // empty optional of an entry that cannot be shown.
    document_.Choose(NumberTable::List3, -1);
    QVERIFY(document_.HasPendingChoice());
    QCOMPARE(document_.LeaveCreature(), EditorDocument::Leave::AskToSave);
    QCOMPARE(document_.Chosen(NumberTable::List3), std::optional<std::uint16_t>(kNoNumber));
    // Selecting a creature reads it afresh: what was chosen for the last one is gone.
    document_.Select(5);
    // Select() drops a pending choice without asking, so a caller that wants to offer a save must
    // ask LeaveCreature() beforehand.
    QVERIFY(!document_.HasPendingChoice());
    document_.Close();
    QVERIFY(!document_.HasPendingChoice());
}

void DocumentTest::saveWritesTheChoicesAndThenNothingIsPending()
{
    document_.Select(4);
    document_.Choose(NumberTable::List2, 500);
    QCOMPARE(document_.Save().status, SaveOutcome::Status::Written);
    QVERIFY(!document_.HasPendingChoice());
    SyntheticRom expected = *rom_;
    expected.SetList2(4, 500);
    VERIFY_SAME_BYTES(expected.Bytes(), ReadWholeFile(path_));
    // What was written is what the next save must find: it goes through.
    document_.Choose(NumberTable::List3, 1);
    // Had the document kept the numbers from before the first save, it would take its own 500 for
    // a change made elsewhere and refuse.
    QCOMPARE(document_.Save().status, SaveOutcome::Status::Written);
    expected.SetList3(4, 1);
    VERIFY_SAME_BYTES(expected.Bytes(), ReadWholeFile(path_));
}

// The choice is in List3 and the foreign change in List2 of the same creature. Save() still
// refuses, so it compares both stored numbers of the creature and not just the one being written.
void DocumentTest::saveRefusesNumbersChangedElsewhere()
{
    document_.Select(4);
    document_.Choose(NumberTable::List3, 55);
    SyntheticRom elsewhere = *rom_;
    elsewhere.SetList2(4, 11);
    QVERIFY(elsewhere.WriteTo(path_));

    const SaveOutcome outcome = document_.Save();
    QCOMPARE(outcome.refusal, SaveOutcome::Refusal::ChangedElsewhere);
    QCOMPARE(outcome.stored.list2.value, quint16{11});
    VERIFY_SAME_BYTES(elsewhere.Bytes(), ReadWholeFile(path_));
    // The numbers now stored are the ones shown: nothing is pending until the user chooses again.
    QVERIFY(!document_.HasPendingChoice());
    // The refusal dropped the 55, so it is chosen again. This save goes through because 11 is now
    // the known stored number, and the file ends with both 11 and 55.
    document_.Choose(NumberTable::List3, 55);
    QCOMPARE(document_.Save().status, SaveOutcome::Status::Written);
    elsewhere.SetList3(4, 55);
    VERIFY_SAME_BYTES(elsewhere.Bytes(), ReadWholeFile(path_));
}

// Reread() gives an empty result when no creature is shown or a choice is pending. Otherwise it
// returns what it read, with keepShown set if the read failed.
void DocumentTest::rereadFollowsTheFileOnlyWithoutChoices()
{
    QVERIFY(!document_.Reread());  // nothing shown
    document_.Select(4);
    SyntheticRom elsewhere = *rom_;
    elsewhere.SetList2(4, 321);
    QVERIFY(elsewhere.WriteTo(path_));
    const auto followed = document_.Reread();
    QVERIFY(followed && !followed->keepShown);
    QCOMPARE(followed->stored.list2.value, quint16{321});

    document_.Choose(NumberTable::List2, 12);
    QVERIFY(!document_.Reread());
    QCOMPARE(document_.Chosen(NumberTable::List2), std::optional<std::uint16_t>(12));

    // A failed read while following keeps what is shown, and what was chosen.
    document_.Choose(NumberTable::List2, 321);
    // Choosing 321, the number already stored, ended the pending state left by 12. Without that,
    // Reread() would return nothing and the failing read would not be reached.
    QVERIFY(QFile::remove(path_));
    const auto failed = document_.Reread();
    QVERIFY(failed && failed->keepShown);
    QVERIFY(!document_.HasPendingChoice());
    QCOMPARE(document_.Chosen(NumberTable::List2), std::optional<std::uint16_t>(321));
}

// A stored number the lists cannot show, or an image that cannot be read, is kept as stored
// until the user chooses a number there.
void DocumentTest::entriesThatCannotBeShownAreKept()
{
    // Creature 7 holds the 901 that init() stored. Chosen() is empty for it, and that alone must
    // not count as a change.
    document_.Select(7);
    QCOMPARE(document_.Chosen(NumberTable::List2), std::optional<std::uint16_t>());
    QVERIFY(!document_.HasPendingChoice());
    document_.Choose(NumberTable::List3, 2);
    QCOMPARE(document_.Save().status, SaveOutcome::Status::Written);
    SyntheticRom expected = *rom_;
    // The expected image still carries 901 in List2: saving a List3 choice must not replace the
    // entry that could not be shown.
    expected.SetList3(7, 2);
    VERIFY_SAME_BYTES(expected.Bytes(), ReadWholeFile(path_));

    QVERIFY(QFile::remove(path_));
    const EditorDocument::Shown unreadable = document_.Select(8);
    QVERIFY(unreadable.unopened);
    QVERIFY(!document_.HasPendingChoice());
    // With no stored number to compare against, a chosen number is pending.
    document_.Choose(NumberTable::List2, 10);
    QVERIFY(document_.HasPendingChoice());
}

void DocumentTest::languageByteOfTheSettingsFile_data()
{
    QTest::addColumn<QByteArray>("before");  // "missing": no file yet
    QTest::addColumn<int>("flag");
    QTest::addColumn<int>("language");  // -1: none of the two
    QTest::newRow("no file yet: made, English") << QByteArray("missing") << 0 << int(InterfaceLanguage::English);
    QTest::newRow("empty: English") << QByteArray() << 0 << int(InterfaceLanguage::English);
    // The hex escape ends at the "r", which is no hex digit, so this is byte 1 followed by "rest".
    // Text starting with a digit or a letter from a to f would be drawn into the escape.
    QTest::newRow("French, more bytes after it") << QByteArray("\x01rest") << 1 << int(InterfaceLanguage::French);
    QTest::newRow("another byte") << QByteArray("\x07") << 7 << -1;
}

void DocumentTest::languageByteOfTheSettingsFile()
{
    QFETCH(QByteArray, before);
    QFETCH(int, flag);
    QFETCH(int, language);
    const QString settings = folder_->filePath(QStringLiteral("qvsettings.ini"));
    if (before != "missing")
        QVERIFY(WriteWholeFile(settings, before));
    const SavedLanguage saved = ReadSavedLanguage(settings.toStdString());
    QVERIFY(!saved.problem);
    QCOMPARE(saved.flag, flag);
    // Folds the empty optional into -1. Byte 7, for instance, gives flag 7 and no language,
    // whereas Language() further down falls back to English.
    QCOMPARE(saved.language ? int(*saved.language) : -1, language);

    // The settings show what was read (English for another byte), and changing the
    // language writes its byte and nothing else of the file.
    EditorSettings shown(settings.toStdString(), {});
    QCOMPARE(shown.LoadLanguage().flag, flag);
    QCOMPARE(shown.Language(), language == int(InterfaceLanguage::French) ? InterfaceLanguage::French : InterfaceLanguage::English);
    QVERIFY(!shown.ChangeLanguage(InterfaceLanguage::French));
    QCOMPARE(shown.Language(), InterfaceLanguage::French);
    const QByteArray after = ReadWholeFile(settings);
    // Only the first byte may differ: "\x01rest" stays as it is and "\x07" becomes "\x01". A
    // missing or empty file ends up as that one byte.
    QCOMPARE(after, QByteArray("\x01") + (before == "missing" || before.isEmpty() ? QByteArray() : before.mid(1)));
}

// The rows hold characters that mean something in Qt's INI format: backslash escapes, commas and
// semicolons, quotes, outer spaces that would be trimmed, and a leading @ that marks encoded
// values.
void DocumentTest::lastFolderReadsAndWritesAsEarlierVersions_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << QStringLiteral("/home/me/roms");
    QTest::newRow("accents and other scripts") << QStringLiteral("/home/me/ROMs à modifier – Ελληνικά 日本");
    QTest::newRow("Windows, backslashes") << QStringLiteral("C:\\Jeux\\ROMs");
    QTest::newRow("separators and quotes") << QStringLiteral("/a;b,c=d/\"quoted\"");
    QTest::newRow("spaces at either end") << QStringLiteral(" /spaced ");
    QTest::newRow("an at sign first") << QStringLiteral("@home");
}

// Earlier versions kept the folder through Qt's settings: each reads what the other wrote.
void DocumentTest::lastFolderReadsAndWritesAsEarlierVersions()
{
    QFETCH(QString, folder);
    const QString file = folder_->filePath(QStringLiteral("zindle-zodad-editor.ini"));
    EditorSettings settings({}, file.toStdString());
    QVERIFY(settings.LastFolder().empty());  // no file yet
    // The temporary QSettings is destroyed at the end of this statement, which writes the file out
    // before LastFolder() reads it.
    QSettings(file, QSettings::IniFormat).setValue(QStringLiteral("LastRomFolder"), folder);
    QCOMPARE(QString::fromStdString(settings.LastFolder()), folder);
    // Removes what Qt wrote, so that the checks below can only pass on what RememberFolder()
    // writes into a new file.
    QVERIFY(QFile::remove(file));
    QVERIFY(!settings.RememberFolder(folder.toStdString()));
    QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("LastRomFolder")).toString(), folder);
    QCOMPARE(QString::fromStdString(settings.LastFolder()), folder);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(DocumentTest)
#include "test_document.moc"
