// Expansions, images with more creatures than the games' 411: every creature is read and
// written where the expansion's code has the game read it, each table by its own length; the
// release's old tables are never touched, and a build this program cannot follow is refused.
#include <QListWidget>
#include <QTest>

#include "CompanionRun.h"
#include "EditorHarness.h"
#include "ExpansionRom.h"
#include "StateFolder.h"
#include "SyntheticRom.h"
#include "TestFiles.h"
#include "rom/ExpansionKinds.h"
#include "text/CreatureName.h"
#include "writes/WriteJournal.h"

namespace {

// Works on its own copy of the bytes, so the caller's image stays as it was and calls can be
// nested to build up an expected file. The offset is narrowed to 32 bits and must fit there.
QByteArray WithEntryAt(QByteArray bytes, std::int64_t offset, quint16 value)
{
    SetEntry(bytes, static_cast<std::int32_t>(offset), value);
    return bytes;
}

// Upper-case digits after a lower-case 0x, the form in which the window test looks for the code's
// address in the message shown at open.
QString Hex(std::int64_t value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}

// Turns an index counted from 0 into the number that commands and lists use, which counts from 1
// in hexadecimal: index 0x18 is creature 019.
QString Number(int creatureIndex)
{
    return QString::fromStdString(ItemNumberText(creatureIndex));
}

// Rows shared by the command test and the window test. The column names must match their QFETCH
// names, and the kind travels as an int that each test casts back. SpeciesRecords has no row here
// because such an image is refused outright and has a test of its own.
void AddKindRows()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("shift");
    const std::tuple<const char*, ExpansionKind, qint64> rows[] = {
        {"Fire Red, hooked, as measured", ExpansionKind::FireRedHooked, 0},
        {"Fire Red, hooked, elsewhere", ExpansionKind::FireRedHooked, 0x20000},
        {"Emerald, hooked, as measured", ExpansionKind::EmeraldHooked, 0},
        {"Emerald, hooked, elsewhere", ExpansionKind::EmeraldHooked, 0x20000},
        {"decompilation, separate tables, as measured", ExpansionKind::SeparateTables, 0},
        {"decompilation, separate tables, elsewhere", ExpansionKind::SeparateTables, 0x10000},
    };
    for (const auto& [name, kind, shift] : rows)
        QTest::newRow(name) << static_cast<int>(kind) << shift;
}

} // namespace

// Each test builds an expansion image in memory, writes it to a file, runs commands or the window
// on that file, and compares the whole file with an expected copy. The expected copy is the built
// image with single entries changed at the places the image itself reports, so a write to a wrong
// table or past a table's end shows up as a difference.
class ExpansionsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the file or the write history of the one before.
    void init();
    void everyCommandEditsWhereTheCodeReads_data();
    void everyCommandEditsWhereTheCodeReads();
    void theStaleCopyIsNeitherReadNorWritten();
    void anImportOfEveryCreatureIsRecordedAndUndone();
    void theLargestWriteKilledIsUndoneAtTheNextOpen();
    void speciesRecordsAreNeverEdited();
    void codeThatCannotBeFollowedIsNeverWritten_data();
    void codeThatCannotBeFollowedIsNeverWritten();
    void theWindowShowsAndSavesEveryCreature_data();
    void theWindowShowsAndSavesEveryCreature();

private:
    // Owns the directory that path_ points into; replacing it removes the old directory with the
    // image and CSV files in it.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<StateFolder> state_;
    QString path_;
};

void ExpansionsTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    // The last test's folder goes first: it puts back the variables it found, which would undo
    // a new one's made before it.
    state_.reset();
    state_ = std::make_unique<StateFolder>();
    path_ = folder_->filePath(QStringLiteral("expansion.gba"));
}

void ExpansionsTest::everyCommandEditsWhereTheCodeReads_data()
{
    AddKindRows();
}

// Takes one image through the commands in turn. After a successful write the test runs undo and
// checks that the file is back to image.bytes, so each later expectation can start from the
// untouched image and not from the step before.
void ExpansionsTest::everyCommandEditsWhereTheCodeReads()
{
    QFETCH(int, kind);
    QFETCH(qint64, shift);
    const ExpansionImage image = MakeExpansion(static_cast<ExpansionKind>(kind), shift);
    const TablePlaces& at = image.used;
    // The last creature is the telling one: its entries are at the far end of each table, where a
    // length taken from the wrong table would first go wrong.
    const int last = at.creatures - 1;
    // List3 may have fewer entries than there are creatures. The last creature then has no list3
    // entry, and the steps below expect an empty cell or a refusal in place of a write.
    const bool shortList3 = at.list3Entries < at.creatures;
    QVERIFY(WriteWholeFile(path_, image.bytes));
    const auto unchanged = [&] { VERIFY_SAME_BYTES(image.bytes, ReadWholeFile(path_)); };

    const CompanionRun info = RunCompanionHere({"info", path_});
    QCOMPARE(info.status, 0);
    // The source of the count depends on the kind: separate tables give it in the look-up code,
    // while both hooked kinds give it in the look-up they jump to.
    const QString from = static_cast<ExpansionKind>(kind) == ExpansionKind::SeparateTables
                             ? QStringLiteral("(from the counts in the game's look-up code)")
                             : QStringLiteral("(from the new national look-up the image jumps to)");
    QVERIFY2(info.out.contains(QStringLiteral("creatures: %1 %2").arg(at.creatures).arg(from)), qPrintable(info.out));
    // Names and list2 both have one entry per creature, so %1 stands twice and one arg call fills
    // both. List3 and the order table are reported by lengths of their own.
    QVERIFY2(info.out.contains(QStringLiteral("entries:   names %1, list2 %1, list3 %2, order %3")
                                   .arg(at.creatures)
                                   .arg(at.list3Entries)
                                   .arg(at.orderEntries)),
             qPrintable(info.out));

    const CompanionRun list = RunCompanionHere({"list", path_});
    QCOMPARE(list.status, 0);
    const QStringList rows = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), at.creatures + 1);  // and the heading
    QVERIFY2(rows.last().startsWith(Number(last) + QStringLiteral("  ") + ExpansionName(last)), qPrintable(rows.last()));
    // The list command ends a row with x when the creature has no list3 entry, so the mark must
    // appear exactly when list3 is short.
    QCOMPARE(rows.last().endsWith(QStringLiteral("  x")), shortList3);
    unchanged();

    // The last creature's two entries, each where its table lies.
    QCOMPARE(RunCompanionHere({"set", path_, Number(last), "--list2", "777"}).status, 0);
    // Entries are two bytes wide, so creature i lies at the table's start plus 2 * i.
    VERIFY_SAME_BYTES(WithEntryAt(image.bytes, at.list2 + 2 * last, 777), ReadWholeFile(path_));
    QCOMPARE(RunCompanionHere({"undo", path_}).status, 0);
    unchanged();
    const CompanionRun list3 = RunCompanionHere({"set", path_, Number(last), "--list3", "5"});
    // A refused set must leave the file as it was, and there is then no write to undo. Only the
    // other branch writes, and so only it runs undo.
    if (shortList3) {
        QCOMPARE(list3.status, 1);
        QVERIFY2(list3.err.contains(QStringLiteral("has no ????? entry")), qPrintable(list3.err));
        unchanged();
    } else {
        QCOMPARE(list3.status, 0);
        VERIFY_SAME_BYTES(WithEntryAt(image.bytes, at.list3 + 2 * last, 5), ReadWholeFile(path_));
        QCOMPARE(RunCompanionHere({"undo", path_}).status, 0);
        unchanged();
    }

    // One row a creature out, and back in with the last creature's numbers changed.
    const QString csv = folder_->filePath(QStringLiteral("numbers.csv"));
    QCOMPARE(RunCompanionHere({"export", path_, "-o", csv}).status, 0);
    const QList<QByteArray> exported = ReadWholeFile(csv).split('\n');
    QCOMPARE(exported.size(), at.creatures + 2);  // the header, and the empty piece after the last line break
    // The header is piece 0, so creature i is on piece i + 1 and the last one on piece
    // at.creatures. The lines end in CR LF and the split is at LF, so an empty list3 cell leaves a
    // comma and a CR at the end.
    QCOMPARE(exported[at.creatures].endsWith(",\r"), shortList3);
    // A file with a single row is a valid import, and creatures it leaves out keep their numbers.
    // An empty last cell means no list3 number is given, which is the only form accepted for a
    // creature without that entry.
    const QString row = QStringLiteral("#%1,%2,12,%3\n").arg(Number(last), ExpansionName(last), shortList3 ? QString() : "34");
    QVERIFY(WriteWholeFile(csv, "number,name,list2,list3\n" + row.toLatin1()));
    QCOMPARE(RunCompanionHere({"import", path_, csv}).status, 0);
    QByteArray imported = WithEntryAt(image.bytes, at.list2 + 2 * last, 12);
    if (!shortList3)
        imported = WithEntryAt(imported, at.list3 + 2 * last, 34);
    VERIFY_SAME_BYTES(imported, ReadWholeFile(path_));
    QCOMPARE(RunCompanionHere({"undo", path_}).status, 0);
    unchanged();
    if (shortList3) {
        // The same row with 34 in the cell that has no entry behind it. The whole import is
        // refused, so the valid list2 number 12 in that row must not reach the file either.
        QVERIFY(WriteWholeFile(csv, QStringLiteral("number,name,list2,list3\n#%1,%2,12,34\n").arg(Number(last), ExpansionName(last)).toLatin1()));
        const CompanionRun refused = RunCompanionHere({"import", path_, csv});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("creature %1 has no ????? entry").arg(Number(last))), qPrintable(refused.err));
        unchanged();
    }

    // The order table, by its own length: its two swapped entries, and nothing past it.
    const CompanionRun order = RunCompanionHere({"order", path_});
    QVERIFY2(order.status == 0, qPrintable(order.out + order.err));
    VERIFY_SAME_BYTES(WithEntryAt(WithEntryAt(image.bytes, at.order, 1), at.order + 2, 2), ReadWholeFile(path_));
    const CompanionRun check = RunCompanionHere({"check", path_});
    // The check may report on other matters as well, so its status is not tested. What counts is
    // that any mention of the order comes with the words that it is in step.
    QVERIFY2(!check.out.contains(QStringLiteral("order")) || check.out.contains(QStringLiteral("in step")),
             qPrintable(check.out + check.err));
    QCOMPARE(RunCompanionHere({"undo", path_}).status, 0);
    unchanged();
    // By now several writes have been made and undone; their records must still be readable, even
    // where they name creatures past the games' 411.
    const CompanionRun history = RunCompanionHere({"history", path_});
    QVERIFY2(!history.err.contains(QStringLiteral("damaged")) && !history.err.contains(QStringLiteral("not used")),
             qPrintable(history.err));
}

// The expansion moved list2 and rewrote every pointer to it, but left the release's old list in
// place: its bytes are the game's no longer, and look right all the same.
void ExpansionsTest::theStaleCopyIsNeitherReadNorWritten()
{
    const ExpansionImage image = MakeExpansion(ExpansionKind::FireRedHooked);
    QVERIFY(WriteWholeFile(path_, image.bytes));
    const CompanionRun get = RunCompanionHere({"get", path_, "019"});
    QCOMPARE(get.status, 0);
    // Creature 019 is 25 in decimal, and both of its numbers are 25 in the table the code reads.
    QVERIFY2(get.out.contains(QStringLiteral("   25     25")), qPrintable(get.out));
    // Its old entry, at 0x25201E, stays what it was.
    QCOMPARE(RunCompanionHere({"set", path_, "019", "--list2", "777"}).status, 0);
    // Index 0x18 puts the entry 0x30 bytes into the table. The old list would have it at 0x251FEE
    // + 0x30 = 0x25201E, and comparing the whole file shows that those bytes did not change.
    VERIFY_SAME_BYTES(WithEntryAt(image.bytes, image.used.list2 + 2 * 0x18, 777), ReadWholeFile(path_));
}

// More entries in one write than three tables of 411 hold: journaled, recorded, taken back.
void ExpansionsTest::anImportOfEveryCreatureIsRecordedAndUndone()
{
    const ExpansionImage image = MakeExpansion(ExpansionKind::FireRedHooked);
    const TablePlaces& at = image.used;
    QVERIFY(WriteWholeFile(path_, image.bytes));
    QByteArray csv = "number,name,list2,list3\n";
    QByteArray imported = image.bytes;
    for (int i = 0; i < at.creatures; ++i) {
        // Runs from 900 down to 1 and then starts again, so it stays above 0: index 0 gives 900,
        // index 899 gives 1, and index 900 would give 900 again.
        const auto list2 = static_cast<quint16>(900 - i % 900);
        const bool hasList3 = i < at.list3Entries;
        csv += QStringLiteral("%1,%2,%3,%4\n")
                   .arg(Number(i), ExpansionName(i))
                   .arg(list2)
                   .arg(hasList3 ? QString::number(i + 2) : QString())
                   .toLatin1();
        // The expected image is filled in the same loop as the CSV, so the two cannot drift apart.
        // A creature past the end of list3 gets an empty cell and no entry here.
        SetEntry(imported, static_cast<std::int32_t>(at.list2 + 2 * i), list2);
        if (hasList3)
            SetEntry(imported, static_cast<std::int32_t>(at.list3 + 2 * i), static_cast<quint16>(i + 2));
    }
    const QString csvPath = folder_->filePath(QStringLiteral("every.csv"));
    QVERIFY(WriteWholeFile(csvPath, csv));
    const CompanionRun run = RunCompanionHere({"import", path_, csvPath});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    VERIFY_SAME_BYTES(imported, ReadWholeFile(path_));
    const CompanionRun history = RunCompanionHere({"history", path_});
    // The record counts entries, not creatures: one for each list2 number and one for each list3
    // number that exists.
    QVERIFY2(history.out.contains(QStringLiteral("%1 entries: can be undone").arg(at.creatures + at.list3Entries)),
             qPrintable(history.out + history.err));
    QCOMPARE(RunCompanionHere({"undo", path_}).status, 0);
    VERIFY_SAME_BYTES(image.bytes, ReadWholeFile(path_));
}

// FFF creatures, every entry of both lists in one write, killed half way: its journal is read
// whole at the next open, and the image is as it was.
void ExpansionsTest::theLargestWriteKilledIsUndoneAtTheNextOpen()
{
    const ExpansionImage image = MakeEmeraldExpansionOf(kMostCreatures);
    const TablePlaces& at = image.used;
    QVERIFY(WriteWholeFile(path_, image.bytes));
    // The image is opened once while intact, so a failure further down comes from the journal or
    // the half-written file and not from an image the program would refuse anyway.
    QCOMPARE(RunCompanionHere({"info", path_}).status, 0);
    JournalRecord record;
    record.gameCode = "BPEE";
    QByteArray halfWritten = image.bytes;
    // Both lists are walked to at.creatures, which relies on this image having a list3 entry for
    // each creature. With FFF creatures, 4095, that makes 8190 entries in one record.
    for (const NumberTable table : {NumberTable::List2, NumberTable::List3})
        for (int i = 0; i < at.creatures; ++i) {
            const std::int64_t offset = at.Start(table) + 2 * i;
            const std::array<std::uint8_t, 2> old{static_cast<std::uint8_t>(image.bytes[static_cast<qsizetype>(offset)]),
                                                  static_cast<std::uint8_t>(image.bytes[static_cast<qsizetype>(offset) + 1])};
            // Holds the place, the two bytes to put back, and the two that were to be written: 7
            // with the low byte first.
            record.entries.push_back({offset, old, {7, 0}});
            // Only list2 gets its new number, which leaves the file as a write stopped between the
            // two lists would. List3 still has its old bytes although the journal names them, and
            // undoing must cope with both states.
            if (table == NumberTable::List2)
                SetEntry(halfWritten, static_cast<std::int32_t>(offset), 7);
        }
    QVERIFY(WriteWholeFile(path_, halfWritten));
    const QString journal = QString::fromStdString(JournalBeside(path_.toStdString(), 255));
    QVERIFY(WritePrivateFile(journal, QByteArray::fromStdString(EncodeJournal(record))));
    // Reading a creature is enough to trigger the recovery: opening the image finds the journal,
    // puts the old bytes back and says so on the error stream.
    const CompanionRun get = RunCompanionHere({"get", path_, "FFF"});
    QVERIFY2(get.err.contains(QStringLiteral("was undone")), qPrintable(get.err));
    VERIFY_SAME_BYTES(image.bytes, ReadWholeFile(path_));
}

// Its names and numbers live in records the source builds: nothing here is the game's table.
void ExpansionsTest::speciesRecordsAreNeverEdited()
{
    const ExpansionImage image = MakeExpansion(ExpansionKind::SpeciesRecords);
    QVERIFY(WriteWholeFile(path_, image.bytes));
    const QString said = QStringLiteral("its creatures are kept in species records of a decompilation build: edit its source");
    // Even info and list are refused, since there is no table to read from, and --force does not
    // get past it.
    for (const QStringList& command : {QStringList{"info", path_}, QStringList{"list", path_},
                                       QStringList{"set", path_, "001", "--list2", "500", "--force"}}) {
        const CompanionRun run = RunCompanionHere(command);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        VERIFY_SAME_BYTES(image.bytes, ReadWholeFile(path_));
    }
    EditorHarness editor;
    const QString path = editor.FilePath(QStringLiteral("records.gba"));
    QVERIFY(WriteWholeFile(path, image.bytes));
    editor.OpenWithButton(path);
    QCOMPARE(editor.ui.messages.size(), 1);
    QVERIFY(editor.ui.messages.front().text.contains(QStringLiteral("species records")));
    // After the refusal the window must be left without creatures, so there is nothing to select
    // or save.
    QCOMPARE(editor.List("List1")->count(), 0);
}

void ExpansionsTest::codeThatCannotBeFollowedIsNeverWritten_data()
{
    QTest::addColumn<int>("kind");
    // The sign chooses the base: -0x84 means 0x84 bytes after the hook, while a positive value
    // counts from the start of the look-up code.
    QTest::addColumn<qint64>("wordAt");  // from the code's start, or the hook's when negative
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("said");
    const QString unknown = QStringLiteral("code this program does not know");
    const QString count = QStringLiteral("as its creature count");
    QTest::newRow("a hook's pool that leads to no list") << int(ExpansionKind::FireRedHooked) << qint64(-0x84) << 0x09000000u << unknown;
    QTest::newRow("a jump past the end") << int(ExpansionKind::EmeraldHooked) << qint64(kHookAt + 4) << 0x09F00001u << unknown;
    // One more than FFF, the highest count accepted; the next row tries the other end, a count of
    // 0.
    QTest::newRow("a hook's count past FFF") << int(ExpansionKind::EmeraldHooked) << qint64(-0x34) << 0x1000u << count;
    QTest::newRow("a hook's count of none") << int(ExpansionKind::FireRedHooked) << qint64(-0x94) << 0u << count;
    // Only one of the count words is changed, so it no longer agrees with the others and no single
    // count can be relied on.
    QTest::newRow("count words that disagree") << int(ExpansionKind::SeparateTables) << qint64(kSeparateTablesCountWords[1])
                                               << 0x4B7u << count;
}

void ExpansionsTest::codeThatCannotBeFollowedIsNeverWritten()
{
    QFETCH(int, kind);
    QFETCH(qint64, wordAt);
    QFETCH(quint32, value);
    QFETCH(QString, said);
    ExpansionImage image = MakeExpansion(static_cast<ExpansionKind>(kind));
    // Subtracting a negative wordAt moves forward from the hook: -0x34 becomes hookAt + 0x34.
    const std::int64_t at = wordAt < 0 ? image.hookAt - wordAt : image.codeAt + wordAt;
    // Stores the word with its low byte first, as the console reads it: 0x4B7 becomes B7 04 00 00.
    // The changed image is then the one the file is compared with at the end.
    for (int i = 0; i < 4; ++i)
        image.bytes[static_cast<qsizetype>(at) + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    QVERIFY(WriteWholeFile(path_, image.bytes));
    const CompanionRun info = RunCompanionHere({"info", path_});
    // Info may either fail or report the trouble in its normal output, so both streams are
    // accepted and the status is left untested. The set commands below must fail.
    QVERIFY2(info.err.contains(said) || info.out.contains(said), qPrintable(info.out + info.err));
    for (const QStringList& command : {QStringList{"set", path_, "001", "--list2", "500"},
                                       QStringList{"set", path_, "001", "--list2", "500", "--force"}}) {
        const CompanionRun run = RunCompanionHere(command);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
    }
    VERIFY_SAME_BYTES(image.bytes, ReadWholeFile(path_));
}

void ExpansionsTest::theWindowShowsAndSavesEveryCreature_data()
{
    AddKindRows();
}

void ExpansionsTest::theWindowShowsAndSavesEveryCreature()
{
    QFETCH(int, kind);
    QFETCH(qint64, shift);
    const ExpansionImage image = MakeExpansion(static_cast<ExpansionKind>(kind), shift);
    const TablePlaces& at = image.used;
    const int last = at.creatures - 1;
    EditorHarness editor;
    const QString path = editor.FilePath(QStringLiteral("expansion.gba"));
    QVERIFY(WriteWholeFile(path, image.bytes));
    editor.OpenWithButton(path);
    QCOMPARE(editor.List("List1")->count(), at.creatures);
    QCOMPARE(editor.List("List1")->item(last)->text(), Number(last) + QStringLiteral(". ") + ExpansionName(last));
    // Said once, at open: the count and where the code is.
    QCOMPARE(editor.ui.messages.size(), 1);
    // The message must carry both the count and the code's address, so a user can see that the
    // image was taken for an expansion and where it was read.
    QVERIFY(editor.ui.messages.front().text.contains(QStringLiteral("%1 creatures").arg(at.creatures)));
    QVERIFY(editor.ui.messages.front().text.contains(Hex(image.codeAt)));

    editor.ClickItem(editor.List("List1"), last);
    const bool shortList3 = at.list3Entries < at.creatures;
    QCOMPARE(editor.List("List3")->isEnabled(), !shortList3);
    // A row of List3 stands for the number equal to its index, so the selected row can be compared
    // with the entry itself. Without an entry the list is disabled and has no current row, which
    // Qt reports as -1.
    QCOMPARE(editor.List("List3")->currentRow(), shortList3 ? -1 : int(ExpansionList3(at, last)));
    PickNumber(editor, editor.List("List2"), 5);
    if (!shortList3)
        PickNumber(editor, editor.List("List3"), 7);
    editor.ClickSave();
    // One Save writes both picked numbers. For a short list3 only the list2 entry may change, and
    // the rest of the file must stay equal to the image.
    QByteArray saved = WithEntryAt(image.bytes, at.list2 + 2 * last, 5);
    if (!shortList3)
        saved = WithEntryAt(saved, at.list3 + 2 * last, 7);
    VERIFY_SAME_BYTES(saved, ReadWholeFile(path));
    // Still only the message from opening: apart from its own notes, saving must not add another.
    QCOMPARE(editor.ui.MessagesBesidesSaveNotes().size(), 1);
}

// The class is declared in this source file, so the moc output has to be included after it or its
// Q_OBJECT code would be missing at link time.
QTEST_MAIN(ExpansionsTest)
#include "test_expansions.moc"
