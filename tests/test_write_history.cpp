#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "CompanionRun.h"
#include "StateFolder.h"
#include "SyntheticRom.h"
#include "TestFiles.h"
#include "files/FileFaults.h"
#include "cli/MessageLanguage.h"
#include "messages/Translation.h"
#include "files/FileSystem.h"
#include "files/ImageLock.h"
#include "InjectedFaults.h"
#include "writes/WriteHistory.h"

// Every write is kept in the user's history with its old and new bytes; undo takes any of
// them back, judged by the bytes the image holds now.

namespace {

// One command of a row, and what the image must be afterwards: as after step `same` (0: as
// made), or -1 for anything (a new state).
struct Step {
    QStringList arguments;  // "ROM", "SWAPPED", "COPY" stand for the test's files
    int status = 0;
    int same = -1;
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class WriteHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void undoGivesBackTheBytes_data();
    void undoGivesBackTheBytes();
    void undoRefusesWhatAnotherProgramChanged();
    void historyTellsEveryWrite();
    void undoTellsTheNumberHistoryGivesIt();
    void historyFollowsTheFile_data();
    void historyFollowsTheFile();
    void damagedRecordsAreNeverUsed_data();
    void damagedRecordsAreNeverUsed();
    void historyKeepsWithinItsBounds();
    void anImageKeepsItsNewestWritesWhateverItsNames();
    void historyFolderIsPrivate();
    void historyIsInTheOrderOfWrites();
    void aDamagedOrderCounterNeverWraps();
    void warningsSayWhatHappened();
    void anyUndoIsRecordedAndReadBack();
    void readingNeedsNoWriteAccess();
    void readersNeverKeepAWriterWaiting();

private:
    QString Path(const QString& name) const { return folder_->filePath(name); }
    QStringList Arguments(const QStringList& pattern) const;
    QString HistoryFile() const;
    static QByteArray Csv(const std::function<int(int)>& list2, const std::function<int(int)>& list3);
    std::unique_ptr<StateFolder> state_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<SyntheticRom> rom_;
    QString romPath_;
    QString swappedCsv_;
    QString shiftedCsv_;
};

void WriteHistoryTest::init()
{
    state_.reset();  // the last test's goes first, putting back what it found
    state_ = std::make_unique<StateFolder>();
    folder_ = std::make_unique<QTemporaryDir>();
    rom_ = std::make_unique<SyntheticRom>(*LookUpGame("BPRE"));
    romPath_ = Path(QStringLiteral("fire red.gba"));
    QVERIFY(rom_->WriteTo(romPath_));
    // The new user's mistake: list2 and list3 swapped in the spreadsheet.
    swappedCsv_ = Path(QStringLiteral("swapped.csv"));
    QVERIFY(WriteWholeFile(swappedCsv_, Csv([](int i) { return SyntheticRom::DefaultList3(i); },
                                             [](int i) { return SyntheticRom::DefaultList2(i); })));
    shiftedCsv_ = Path(QStringLiteral("shifted.csv"));
    QVERIFY(WriteWholeFile(shiftedCsv_, Csv([](int i) { return i + 2; }, [](int i) { return SyntheticRom::DefaultList3(i); })));
}

QByteArray WriteHistoryTest::Csv(const std::function<int(int)>& list2, const std::function<int(int)>& list3)
{
    QByteArray csv = "number,name,list2,list3\n";
    for (int i = 0; i < kCreatureCount; ++i)
        csv += QStringLiteral("#%1,%2,%3,%4\n")
                   .arg(QString::number(i + 1, 16).rightJustified(3, QLatin1Char('0')).toUpper(), SyntheticRom::DefaultName(i))
                   .arg(list2(i))
                   .arg(list3(i))
                   .toUtf8();
    return csv;
}

QStringList WriteHistoryTest::Arguments(const QStringList& pattern) const
{
    QStringList arguments;
    for (const QString& argument : pattern)
        arguments << (argument == QLatin1String("ROM")       ? romPath_
                      : argument == QLatin1String("SWAPPED") ? swappedCsv_
                      : argument == QLatin1String("COPY")    ? Path(QStringLiteral("copy.gba"))
                                                             : argument);
    return arguments;
}

QString WriteHistoryTest::HistoryFile() const
{
    // Hidden on Windows, as every private file of the program's is.
    const QStringList files = QDir(state_->HistoryPath()).entryList({QStringLiteral("*.history")}, QDir::Files | QDir::Hidden);
    return files.size() == 1 ? QDir(state_->HistoryPath()).filePath(files.front()) : QString();
}

void WriteHistoryTest::undoGivesBackTheBytes_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<bool>("orderTable");  // the image's order table is made in step with its ????? numbers
    const Step import{{"import", "ROM", "SWAPPED"}};
    const Step setA{{"set", "ROM", "0A0", "--list2", "500"}};
    const Step setB{{"set", "ROM", "0A1", "--list3", "7", "--list2", "-"}};
    const auto undo = [](int same, const QStringList& more = {}) { return Step{QStringList{"undo", "ROM"} + more, 0, same}; };
    QTest::newRow("the swapped import, taken back") << QList<Step>{import, undo(0)} << false;
    QTest::newRow("two writes, newest first") << QList<Step>{setA, setB, undo(1), undo(0)} << false;
    QTest::newRow("undo N takes the later ones too") << QList<Step>{setA, import, setB, undo(1, {"2"})} << false;
    QTest::newRow("an undo undone") << QList<Step>{import, undo(0), undo(1, {"2"})} << false;
    QTest::newRow("undos in turn skip what was undone")
        << QList<Step>{setA, import, undo(1), undo(0), Step{{"undo", "ROM"}, 1, 0}} << false;
    QTest::newRow("a set that changes nothing is no write") << QList<Step>{setA, setA, setB, undo(2), undo(0)} << false;
    QTest::newRow("dry run writes nothing") << QList<Step>{import, undo(1, {"--dry-run"})} << false;
    QTest::newRow("no write recorded") << QList<Step>{Step{{"undo", "ROM"}, 1, 0}} << false;
    QTest::newRow("no such write") << QList<Step>{setA, Step{{"undo", "ROM", "2"}, 1, 1}} << false;
    QTest::newRow("the order command") << QList<Step>{Step{{"set", "ROM", "001", "--list3", "2"}}, Step{{"set", "ROM", "002", "--list3", "1"}},
                                                      Step{{"order", "ROM"}}, undo(2), undo(1), undo(0)}
                                       << true;
}

// Each step's command through the companion, the image compared whole after each.
void WriteHistoryTest::undoGivesBackTheBytes()
{
    QFETCH(QList<Step>, steps);
    QFETCH(bool, orderTable);
    if (orderTable) {
        for (int i = 0; i < kCreatureCount; ++i) {
            rom_->SetList3(i, static_cast<quint16>(i + 1));
            SetEntry(rom_->Bytes(), OrderEntryOffset(rom_->Game(), i + 1), static_cast<quint16>(i + 1));
        }
        QVERIFY(rom_->WriteTo(romPath_));
    }
    QList<QByteArray> after{ReadWholeFile(romPath_)};
    for (const Step& step : steps) {
        const CompanionRun run = RunCompanionHere(Arguments(step.arguments));
        QVERIFY2(run.status == step.status, qPrintable(step.arguments.join(' ') + ": " + run.err));
        const QByteArray now = ReadWholeFile(romPath_);
        if (step.same >= 0)
            VERIFY_SAME_BYTES(after.at(step.same), now);
        after << now;
    }
    // The history's records never lie beside the image.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"fire red.gba", "shifted.csv", "swapped.csv"}));
}

void WriteHistoryTest::undoRefusesWhatAnotherProgramChanged()
{
    QCOMPARE(RunCompanionHere(Arguments({"import", "ROM", "SWAPPED"})).status, 0);
    // A hex editor changes one entry the import wrote.
    const QByteArray changed = WithEntry(ReadWholeFile(romPath_), List2EntryOffset(rom_->Game(), 0xA0 - 1), 7);
    QVERIFY(WriteWholeFile(romPath_, changed));

    const CompanionRun refused = RunCompanionHere(Arguments({"undo", "ROM"}));
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("write 1 (")) && refused.err.contains(QStringLiteral("cannot be taken back"))
                 && refused.err.contains(QStringLiteral("0A0 MonGd list2 (it wrote 741, the image holds 7)"))
                 && refused.err.contains(QStringLiteral("nothing written")),
             qPrintable(refused.err));
    VERIFY_SAME_BYTES(changed, ReadWholeFile(romPath_));
    const CompanionRun history = RunCompanionHere(Arguments({"history", "ROM"}));
    QVERIFY2(history.out.contains(QStringLiteral("changed since by another program: 0A0 MonGd list2")), qPrintable(history.out));

    // Put back as the import left it, the undo goes through.
    QVERIFY(WriteWholeFile(romPath_, WithEntry(changed, List2EntryOffset(rom_->Game(), 0xA0 - 1), 741)));
    QCOMPARE(RunCompanionHere(Arguments({"undo", "ROM"})).status, 0);
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
}

void WriteHistoryTest::historyTellsEveryWrite()
{
    const CompanionRun none = RunCompanionHere(Arguments({"history", "ROM"}));
    QCOMPARE(none.status, 0);
    QVERIFY2(none.out.startsWith(QStringLiteral("no write of %1 is recorded").arg(romPath_)), qPrintable(none.out));

    QCOMPARE(RunCompanionHere(Arguments({"set", "ROM", "0A0", "--list2", "500"})).status, 0);
    QCOMPARE(RunCompanionHere(Arguments({"import", "ROM", "SWAPPED"})).status, 0);
    const CompanionRun undo = RunCompanionHere(Arguments({"undo", "ROM", "--dry-run"}));
    QVERIFY2(undo.out.contains(QStringLiteral("taking back write 2 (")) && undo.out.contains(QStringLiteral("import "))
                 && undo.out.contains(QStringLiteral("822 entries would change; nothing written (dry run)")),
             qPrintable(undo.out));
    const CompanionRun taken = RunCompanionHere(Arguments({"undo", "ROM"}));
    QVERIFY2(taken.out.endsWith(QStringLiteral("822 entries changed in %1; recorded as write 3, which undo 3 takes back\n").arg(romPath_)),
             qPrintable(taken.out));

    const CompanionRun history = RunCompanionHere(Arguments({"history", "ROM"}));
    QCOMPARE(history.status, 0);
    const QStringList lines = history.out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("writes of %1, newest first:").arg(romPath_));
    const QString time = QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
    const QStringList expected = {
        QStringLiteral("  3  %1  zindle-zodad undo 2, 822 entries: can be undone"),
        QStringLiteral("  2  %1  zindle-zodad import .*swapped\\.csv, 822 entries: undone by write 3"),
        QStringLiteral("  1  %1  zindle-zodad set 0A0 --list2 500, 1 entry: can be undone"),
    };
    for (int i = 0; i < 3; ++i)
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(expected[i].arg(time))).match(lines[i + 1]).hasMatch(),
                 qPrintable(lines[i + 1]));

    // The same history in French, each count in its form.
    const ScopedCatalogue french(CatalogueOf(MessageLanguage::French));
    const QStringList inFrench = RunCompanionHere(Arguments({"history", "ROM"})).out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(inFrench.size(), 4);
    QCOMPARE(inFrench[0], QStringLiteral("écritures de %1, la plus récente d'abord\u00A0:").arg(romPath_));
    const QStringList expectedInFrench = {
        QStringLiteral("  3  %1  zindle-zodad undo 2, 822 entrées\u00A0: peut être annulée"),
        QStringLiteral("  2  %1  zindle-zodad import .*swapped\\.csv, 822 entrées\u00A0: annulée par l'écriture 3"),
        QStringLiteral("  1  %1  zindle-zodad set 0A0 --list2 500, 1 entrée\u00A0: peut être annulée"),
    };
    for (int i = 0; i < 3; ++i)
        QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(expectedInFrench[i].arg(time))).match(inFrench[i + 1]).hasMatch(),
                 qPrintable(inFrench[i + 1]));
}

// Known without reading the history again: after the image's own records in place; a copy starts
// its own, also where it replaces a file written before.
void WriteHistoryTest::undoTellsTheNumberHistoryGivesIt()
{
    const QString copy = Path(QStringLiteral("copy.gba"));
    QCOMPARE(RunCompanionHere(Arguments({"set", "ROM", "0A0", "--list2", "500"})).status, 0);
    QCOMPARE(RunCompanionHere(Arguments({"set", "ROM", "0A1", "--list2", "501"})).status, 0);
    const std::pair<QStringList, QString> undos[] = {
        {{"undo", "ROM", "-o", copy}, "recorded as write 1, which undo 1 takes back"},
        {{"undo", "ROM", "1", "-o", copy}, "recorded as write 1, which undo 1 takes back"},
        {{"undo", "ROM"}, "recorded as write 3, which undo 3 takes back"},
    };
    for (const auto& [undo, told] : undos) {
        const CompanionRun run = RunCompanionHere(Arguments(undo));
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.endsWith(told + QLatin1Char('\n')), qPrintable(run.out + run.err));
        const QString target = undo.contains(copy) ? copy : romPath_;
        const CompanionRun history = RunCompanionHere({"history", target});
        const QString number = told.section(QLatin1Char(' '), 3, 3).chopped(1);
        QVERIFY2(history.out.section(QLatin1Char('\n'), 1, 1).startsWith(QStringLiteral("  %1  ").arg(number)),
                 qPrintable(history.out));
    }
}

void WriteHistoryTest::historyFollowsTheFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("keeps");  // the image at its new place can be taken back
    QTest::newRow("renamed") << "rename" << true;
    QTest::newRow("another name of the file") << "link" << true;
    QTest::newRow("copied by another program") << "copy" << false;
    QTest::newRow("a fresh image put at its place") << "replace" << false;
    QTest::newRow("a copy of it put back at its place") << "copy back" << false;
}

// Found by file, used by content: a copy made by another program starts a history of its own,
// and another file put where the written one was (a fresh image, or a copy of it that a program
// saved whole) is never changed by its records, which are counted.
void WriteHistoryTest::historyFollowsTheFile()
{
    QFETCH(QString, how);
    QFETCH(bool, keeps);
    QCOMPARE(RunCompanionHere(Arguments({"import", "ROM", "SWAPPED"})).status, 0);
    const QByteArray imported = ReadWholeFile(romPath_);
    const QString other = Path(QStringLiteral("other.gba"));
    QString image = other;
    if (how == QLatin1String("rename")) {
        QVERIFY(QFile::rename(romPath_, other));
    } else if (how == QLatin1String("link")) {
        std::error_code error;
        std::filesystem::create_hard_link(romPath_.toStdWString(), other.toStdWString(), error);
        QVERIFY(!error);
    } else if (how == QLatin1String("copy")) {
        QVERIFY(QFile::copy(romPath_, other));
    } else if (how == QLatin1String("copy back")) {
        QVERIFY(QFile::copy(romPath_, other) && QFile::remove(romPath_) && QFile::rename(other, romPath_));
        image = romPath_;
    } else {
        QVERIFY(rom_->WriteTo(other) && QFile::remove(romPath_) && QFile::rename(other, romPath_));
        image = romPath_;
    }
    const QByteArray before = ReadWholeFile(image);

    const CompanionRun undo = RunCompanionHere({"undo", image});
    QCOMPARE(undo.status, keeps ? 0 : 1);
    VERIFY_SAME_BYTES(keeps ? rom_->Bytes() : before, ReadWholeFile(image));
    if (how == QLatin1String("copy")) {
        QVERIFY2(undo.err.contains(QStringLiteral("no write of this image is recorded")), qPrintable(undo.err));
        QCOMPARE(RunCompanionHere(Arguments({"undo", "ROM"})).status, 0);  // the original keeps its own
        VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
    }
    if (image == romPath_)
        QVERIFY2(undo.err.contains(QStringLiteral("1 record at this place is of the file that was there before"))
                     && undo.err.contains(QStringLiteral("no write of this image is recorded")),
                 qPrintable(undo.err));

    // A copy made with -o starts its history with the write that made it.
    const QString copy = Path(QStringLiteral("copy.gba"));
    const QByteArray source = ReadWholeFile(image);
    QCOMPARE(RunCompanionHere({"import", image, shiftedCsv_, "-o", copy}).status, 0);
    QCOMPARE(RunCompanionHere({"undo", copy}).status, 0);
    VERIFY_SAME_BYTES(source, ReadWholeFile(copy));
}

void WriteHistoryTest::damagedRecordsAreNeverUsed_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("told");
    QTest::newRow("a byte changed") << "flip" << "1 damaged record of this image's history is not used";
    QTest::newRow("cut short") << "cut" << "1 damaged record of this image's history is not used";
    QTest::newRow("a record of places that are no number entries") << "names" << "1 damaged record of this image's history is not used";
}

// The first of two records damaged: only the second is used, and the image never gets the
// damaged record's bytes.
void WriteHistoryTest::damagedRecordsAreNeverUsed()
{
    QFETCH(QString, damage);
    QFETCH(QString, told);
    QCOMPARE(RunCompanionHere(Arguments({"set", "ROM", "0A0", "--list2", "500"})).status, 0);
    const QString file = HistoryFile();
    QVERIFY(!file.isEmpty());
    QByteArray bytes = ReadWholeFile(file);
    const int firstRecord = bytes.size();
    QCOMPARE(RunCompanionHere(Arguments({"set", "ROM", "0A1", "--list2", "501"})).status, 0);
    bytes = ReadWholeFile(file);
    if (damage == QLatin1String("flip")) {
        bytes[firstRecord - 12] = static_cast<char>(bytes[firstRecord - 12] ^ 0x01);  // an old byte of its entry
    } else if (damage == QLatin1String("cut")) {
        bytes.chop(5);  // the second, cut while written: the first stays of use
    } else {
        // A whole record with a good checksum, whose entry lies in the name table.
        HistoryRecord forged;
        forged.sequence = 1;
        forged.place = "x";
        forged.write.gameCode = "BPRE";
        forged.write.entries.push_back({NameEntryOffset(rom_->Game(), 0), {0, 0}, {1, 1}});
        const std::string encoded = EncodeHistoryRecord(forged);
        bytes = QByteArray(encoded.data(), static_cast<qsizetype>(encoded.size())) + bytes.mid(firstRecord);
    }
    QVERIFY(WritePrivateFile(file, bytes));
    const QByteArray image = ReadWholeFile(romPath_);

    const CompanionRun history = RunCompanionHere(Arguments({"history", "ROM"}));
    QVERIFY2(history.err.contains(told), qPrintable(history.err));
    const bool secondKept = damage != QLatin1String("cut");
    QCOMPARE(history.out.contains(QStringLiteral("set 0A1")), secondKept);
    QCOMPARE(history.out.contains(QStringLiteral("set 0A0")), damage == QLatin1String("cut"));
    QCOMPARE(RunCompanionHere(Arguments({"undo", "ROM"})).status, 0);
    QCOMPARE(RunCompanionHere(Arguments({"undo", "ROM"})).status, 1);
    const std::int32_t taken = List2EntryOffset(rom_->Game(), secondKept ? 0xA1 - 1 : 0xA0 - 1);
    VERIFY_SAME_BYTES(WithEntry(image, taken, SyntheticRom::DefaultList2(secondKept ? 0xA0 : 0x9F)), ReadWholeFile(romPath_));

    // The next write is kept all the same.
    QCOMPARE(RunCompanionHere(Arguments({"set", "ROM", "0A2", "--list2", "502"})).status, 0);
    QVERIFY(RunCompanionHere(Arguments({"history", "ROM"})).out.contains(QStringLiteral("set 0A2 --list2 502, 1 entry: can be undone")));
}

void WriteHistoryTest::historyKeepsWithinItsBounds()
{
    // One image: its newest writes are kept, and history says that older ones went.
    const int writes = kWritesBeforeTrimming + 5;
    for (int i = 1; i <= writes; ++i)  // write i leaves i + 1
        QCOMPARE(RunCompanionHere(Arguments({"set", "ROM", "001", "--list2", QString::number(i + 1)})).status, 0);
    const CompanionRun history = RunCompanionHere(Arguments({"history", "ROM"}));
    const QStringList lines = history.out.split('\n', Qt::SkipEmptyParts);
    const int kept = static_cast<int>(lines.size()) - 2;
    QVERIFY2(kept >= kKeptWritesPerImage && kept <= kWritesBeforeTrimming, qPrintable(history.out));
    QVERIFY2(lines.last() == QStringLiteral("writes 1 to %1 are no longer kept (each image keeps its last %2)")
                                 .arg(writes - kept)
                                 .arg(kKeptWritesPerImage),
             qPrintable(lines.last()));
    // The oldest kept is taken back with every later one: the image is as the last dropped write left it.
    const int oldest = writes - kept + 1;
    QCOMPARE(RunCompanionHere(Arguments({"undo", "ROM", QString::number(oldest)})).status, 0);
    VERIFY_SAME_BYTES(WithEntry(rom_->Bytes(), List2EntryOffset(rom_->Game(), 0), static_cast<quint16>(oldest)),
                      ReadWholeFile(romPath_));

    // Many images: the folder keeps the histories written most lately.
    for (int i = 0; i < kMostImageHistories + 4; ++i) {
        HistoryRecord record;
        record.time = i;
        record.place = "/images/" + std::to_string(i) + ".gba";
        record.write.gameCode = "BPRE";
        record.write.image = {1, static_cast<std::uint64_t>(1000 + i)};
        record.write.entries.push_back({List2EntryOffset(rom_->Game(), 0), {1, 0}, {2, 0}});
        QCOMPARE(AppendToHistory(record), FileProblem{});
    }
    const QStringList files = QDir(state_->HistoryPath()).entryList({QStringLiteral("*.history")}, QDir::Files | QDir::Hidden);
    QCOMPARE(files.size(), kMostImageHistories);
    QVERIFY(ReadImageHistory("/images/0.gba", {1, 1000}, 0).records.empty());
    QCOMPARE(ReadImageHistory("/images/" + std::to_string(kMostImageHistories + 3) + ".gba",
                              {1, static_cast<std::uint64_t>(1000 + kMostImageHistories + 3)}, 0)
                 .records.size(),
             1u);

    // Whole imports, image after image, none trimmed until the last: once it is, about so many
    // bytes are left in all, the newest image's writes kept, the oldest image's gone.
    HistoryRecord import;
    import.write.gameCode = "BPRE";
    for (const std::int32_t list : {rom_->Game().list2Table, rom_->Game().list3Table})
        for (int i = 0; i < kCreatureCount; ++i)
            import.write.entries.push_back({list + i * kNumberEntryWidth, {1, 0}, {2, 0}});
    const std::int64_t largest = static_cast<std::int64_t>(EncodeHistoryRecord(import).size()) + 64;
    const int images = static_cast<int>(kMostHistoryBytes / (largest * kWritesBeforeTrimming)) + 3;
    for (int image = 0; image < images; ++image)
        for (int write = 0; write < kWritesBeforeTrimming + (image == images - 1 ? 1 : -1); ++write) {
            import.time = 1000000 + image * 1000 + write;
            import.place = "/imports/" + std::to_string(image) + ".gba";
            import.write.image = {2, static_cast<std::uint64_t>(image)};
            QCOMPARE(AppendToHistory(import), FileProblem{});
        }
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(state_->HistoryPath()).entryInfoList({QStringLiteral("*.history")}, QDir::Files | QDir::Hidden))
        bytes += file.size();
    QVERIFY2(bytes <= kMostHistoryBytes, qPrintable(QString::number(bytes)));
    const std::string newest = "/imports/" + std::to_string(images - 1) + ".gba";
    QVERIFY(ReadImageHistory(newest, {2, static_cast<std::uint64_t>(images - 1)}, 0).records.size()
            >= static_cast<std::size_t>(kKeptWritesPerImage));
    QVERIFY(ReadImageHistory("/imports/0.gba", {2, 0}, 0).records.empty());
}

void WriteHistoryTest::historyFolderIsPrivate()
{
    QCOMPARE(RunCompanionHere(Arguments({"set", "ROM", "0A0", "--list2", "500"})).status, 0);
    const QFileInfo folder(state_->HistoryPath());
    const QFileInfo file(HistoryFile());
#ifndef _WIN32
    QCOMPARE(folder.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                      | QFile::WriteUser | QFile::ExeUser),
             QFile::Permissions());
    QCOMPARE(file.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
             QFile::Permissions());

    // A history file open to others is never read, and a write says its record could not be kept.
    QVERIFY(QFile::setPermissions(file.filePath(), file.permissions() | QFile::ReadOther));
    const CompanionRun history = RunCompanionHere(Arguments({"history", "ROM"}));
    QVERIFY2(history.err.contains(QStringLiteral("or open to others, is not read")), qPrintable(history.err));
    QVERIFY(history.out.startsWith(QStringLiteral("no write of")));
    const CompanionRun set = RunCompanionHere(Arguments({"set", "ROM", "0A0", "--list2", "501"}));
    QCOMPARE(set.status, 0);
    QVERIFY2(set.err.contains(QStringLiteral("written, but the write is not in the history")), qPrintable(set.err));
    QCOMPARE(RunCompanionHere(Arguments({"undo", "ROM"})).status, 1);
#else
    QVERIFY(folder.isDir() && file.isFile());
#endif
}

namespace {

// A record of the image at path, as a write through another of its names made it: a write of
// list2 of creature index from one value to another.
HistoryRecord RecordOfImage(const QString& path, const SupportedGame& game, const std::string& place, int index,
                            quint16 from, quint16 to)
{
    HistoryRecord record;
    const RawFile file(path.toStdString(), RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
    FileFacts facts;
    file.Facts(facts);
    record.write.image = file.Identity();
    record.born = facts.born;
    record.place = place;
    record.program = "another";
    record.command = "set";
    record.write.writeId = NewWriteId();
    record.write.gameCode = std::string(game.code);
    record.write.entries.push_back({List2EntryOffset(game, index), {static_cast<std::uint8_t>(from & 0xFF),
                                                                      static_cast<std::uint8_t>(from >> 8)},
                                    {static_cast<std::uint8_t>(to & 0xFF), static_cast<std::uint8_t>(to >> 8)}});
    return record;
}

} // namespace

// The clock steps back an hour between two writes of one image through two of its names (two
// history files): they are told, and undone, in the order they were written.
void WriteHistoryTest::historyIsInTheOrderOfWrites()
{
    QCOMPARE(RunCompanionHere(Arguments({"set", "ROM", "0A0", "--list2", "500"})).status, 0);
    const QByteArray first = ReadWholeFile(romPath_);
    HistoryRecord second = RecordOfImage(romPath_, rom_->Game(), "/another/name.gba", 0x9F, 500, 600);
    second.time = 1;  // long before the first, by a clock that was wrong
    QCOMPARE(AppendToHistory(second), FileProblem{});
    QVERIFY(WriteWholeFile(romPath_, WithEntry(first, List2EntryOffset(rom_->Game(), 0x9F), 600)));

    const QStringList lines = RunCompanionHere(Arguments({"history", "ROM"})).out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[1].startsWith(QStringLiteral("  2  ")) && lines[1].contains(QStringLiteral("another set"))
                 && lines[1].endsWith(QStringLiteral("can be undone")),
             qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith(QStringLiteral("  1  ")) && lines[2].contains(QStringLiteral("set 0A0 --list2 500")),
             qPrintable(lines[2]));
    QCOMPARE(RunCompanionHere(Arguments({"undo", "ROM"})).status, 0);
    VERIFY_SAME_BYTES(first, ReadWholeFile(romPath_));
    QCOMPARE(RunCompanionHere(Arguments({"undo", "ROM", "1"})).status, 0);
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
}

// The folder's count of writes, in its lock file, at its largest: the next writes come after the
// ones before all the same, and undo takes back the newest.
void WriteHistoryTest::aDamagedOrderCounterNeverWraps()
{
    QCOMPARE(RunCompanionHere(Arguments({"set", "ROM", "0A0", "--list2", "500"})).status, 0);
    const QString lock = QDir(state_->HistoryPath()).filePath(QStringLiteral("history.lock"));
    QVERIFY(QFile::exists(lock));
    QFile counter(lock);
    QVERIFY(counter.open(QIODevice::ReadWrite));
    QCOMPARE(counter.write(QByteArray(8, '\xFF')), qint64{8});
    counter.close();
    QCOMPARE(RunCompanionHere(Arguments({"set", "ROM", "0A0", "--list2", "501"})).status, 0);
    const QByteArray second = ReadWholeFile(romPath_);
    QCOMPARE(RunCompanionHere(Arguments({"set", "ROM", "0A0", "--list2", "502"})).status, 0);
    const QStringList lines = RunCompanionHere(Arguments({"history", "ROM"})).out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[1].startsWith(QStringLiteral("  3  ")) && lines[1].contains(QStringLiteral("--list2 502")), qPrintable(lines[1]));
    QVERIFY2(lines[3].startsWith(QStringLiteral("  1  ")) && lines[3].contains(QStringLiteral("--list2 500")), qPrintable(lines[3]));
    QCOMPARE(RunCompanionHere(Arguments({"undo", "ROM"})).status, 0);
    VERIFY_SAME_BYTES(second, ReadWholeFile(romPath_));
}

// A trim that fails after the record was kept is a warning about the trim, and the write can
// be undone; a lock held too long is told as the lock, not as another writer.
void WriteHistoryTest::warningsSayWhatHappened()
{
    const std::string place = ResolvedPath(romPath_.toStdString());
    for (int i = 0; i < kWritesBeforeTrimming; ++i)
        QCOMPARE(AppendToHistory(RecordOfImage(romPath_, rom_->Game(), place, 0, 7, 7)), FileProblem{});
    const QByteArray historyBefore = ReadWholeFile(HistoryFile());
    // What a trim killed part way left: told, and removed by the next trim.
    const QString leftover = QDir(state_->HistoryPath()).filePath(QStringLiteral(".") + QFileInfo(HistoryFile()).fileName()
                                                                  + QStringLiteral(".zindle-12345"));
    QVERIFY(WritePrivateFile(leftover, historyBefore.left(100)));
    const CompanionRun told = RunCompanionHere(Arguments({"history", "ROM"}));
    QVERIFY2(told.err.contains(QStringLiteral("1 file left by a trim of the history that was interrupted; the next trim "
                                              "removes it")),
             qPrintable(told.err));
    CompanionRun set;
    {
        // The trim's new version of the history file cannot be put in place.
        InjectedFaults faults(FileStep::Rename, 1, ENOSPC);
        set = RunCompanionHere(Arguments({"set", "ROM", "0A0", "--list2", "500"}));
        QCOMPARE(faults.Seen(), 1);
    }
    QCOMPARE(set.status, 0);
    QVERIFY2(set.err.contains(QStringLiteral("written and recorded, but the history's oldest writes could not be dropped"))
                 && !set.err.contains(QStringLiteral("not in the history")),
             qPrintable(set.err));
    QVERIFY(ReadWholeFile(HistoryFile()).startsWith(historyBefore));  // kept whole, the record after it
    QVERIFY(!QFile::exists(leftover));
    QVERIFY(RunCompanionHere(Arguments({"history", "ROM"})).out.contains(QStringLiteral("set 0A0 --list2 500, 1 entry: can be undone")));
    QCOMPARE(RunCompanionHere(Arguments({"undo", "ROM"})).status, 0);
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));

    // Another program of the user's holds the folder's lock for longer than a write waits.
    RawFile lock(QDir(state_->HistoryPath()).filePath(QStringLiteral("history.lock")).toStdString(),
                 RawFile::Access::ReadWrite, RawFile::MissingFile::Fail);
    QCOMPARE(LockImage(lock, LockMode::Exclusive, 0), FileProblem{});
    const QByteArray historyHeld = ReadWholeFile(HistoryFile());
    const CompanionRun waited = RunCompanionHere(Arguments({"set", "ROM", "0A1", "--list2", "501"}));
    QCOMPARE(waited.status, 0);
    QVERIFY2(waited.err.contains(QStringLiteral("another program of yours held the history's lock (writing to it, or "
                                                "reading it) for longer than a write waits")),
             qPrintable(waited.err));
    QCOMPARE(ReadWholeFile(HistoryFile()), historyHeld);
    VERIFY_SAME_BYTES(WithEntry(rom_->Bytes(), List2EntryOffset(rom_->Game(), 0xA0), 501), ReadWholeFile(romPath_));
}

// One image, one history: a write made through another of its names, in the same folder, goes
// when the image's later writes push its older ones out, and one made after them is listed as
// the image's newest, numbered after them.
void WriteHistoryTest::anImageKeepsItsNewestWritesWhateverItsNames()
{
    const QString other = Path(QStringLiteral("other name.gba"));
    std::error_code error;
    std::filesystem::create_hard_link(romPath_.toStdWString(), other.toStdWString(), error);
    QVERIFY(!error);
    QCOMPARE(RunCompanionHere({"set", other, "001", "--list2", "2"}).status, 0);
    const int writes = kWritesBeforeTrimming + 5;  // through the first name: write i leaves i + 2
    for (int i = 1; i <= writes; ++i)
        QCOMPARE(AppendToHistory(RecordOfImage(romPath_, rom_->Game(), "/first/name.gba", 0,
                                               static_cast<quint16>(i + 1), static_cast<quint16>(i + 2))),
                 FileProblem{});
    QVERIFY(WriteWholeFile(romPath_, WithEntry(rom_->Bytes(), List2EntryOffset(rom_->Game(), 0), writes + 2)));
    QCOMPARE(RunCompanionHere({"set", other, "001", "--list2", "7"}).status, 0);

    for (const QString& name : {romPath_, other}) {
        const CompanionRun history = RunCompanionHere({"history", name});
        const QStringList lines = history.out.split('\n', Qt::SkipEmptyParts);
        const int kept = static_cast<int>(lines.size()) - 2;
        const int all = writes + 2;
        QVERIFY2(history.status == 0 && kept >= kKeptWritesPerImage && kept < all
                     && !history.out.contains(QStringLiteral("--list2 2,")) && !history.out.contains(QStringLiteral("changed since")),
                 qPrintable(history.out + history.err));
        QVERIFY2(lines[1].startsWith(QStringLiteral("  %1  ").arg(all)) && lines[1].contains(QStringLiteral("set 001 --list2 7"))
                     && lines[1].endsWith(QStringLiteral("can be undone")),
                 qPrintable(lines[1]));
        QVERIFY2(lines.last() == QStringLiteral("writes 1 to %1 are no longer kept (each image keeps its last %2)")
                                     .arg(all - kept)
                                     .arg(kKeptWritesPerImage),
                 qPrintable(history.out));
    }
}

// An undo of more than 1,000 writes (the image written through many names) is recorded, read
// back whole and undone in turn; a record past what the reader takes is never written.
void WriteHistoryTest::anyUndoIsRecordedAndReadBack()
{
    const int writes = 1005;
    for (int i = 0; i < writes; ++i)  // write i leaves 1000 + i + 1 in 0A0's list2, each through one of 11 names
        QCOMPARE(AppendToHistory(RecordOfImage(romPath_, rom_->Game(), "/name/" + std::to_string(i % 11) + ".gba", 0x9F,
                                               static_cast<quint16>(i == 0 ? 160 : 1000 + i),
                                               static_cast<quint16>(1000 + i + 1))),
                 FileProblem{});
    const QByteArray written = WithEntry(rom_->Bytes(), List2EntryOffset(rom_->Game(), 0x9F), 1000 + writes);
    QVERIFY(WriteWholeFile(romPath_, written));
    const CompanionRun undo = RunCompanionHere(Arguments({"undo", "ROM", "1"}));
    QVERIFY2(undo.status == 0 && undo.err.isEmpty(), qPrintable(undo.err));
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
    const CompanionRun history = RunCompanionHere(Arguments({"history", "ROM"}));
    QVERIFY2(history.err.isEmpty() && history.out.contains(QStringLiteral("undo 1, 1 entry: can be undone")),
             qPrintable(history.err + history.out));
    QCOMPARE(RunCompanionHere(Arguments({"undo", "ROM", QString::number(writes + 1)})).status, 0);
    VERIFY_SAME_BYTES(written, ReadWholeFile(romPath_));

    // At the limit of the record's count, and past it.
    HistoryRecord most = RecordOfImage(romPath_, rom_->Game(), "/most.gba", 0, 1, 2);
    most.kind = HistoryRecord::Kind::Undo;
    most.undoes.assign(0xFFFF, NewWriteId());
    QCOMPARE(AppendToHistory(most), FileProblem{});
    most.sequence = 1;  // as appending numbers it
    const DecodedHistory decoded = DecodeHistory(EncodeHistoryRecord(most));
    QCOMPARE(decoded.damaged, 0);
    QCOMPARE(decoded.records.size(), std::size_t{1});
    QCOMPARE(decoded.records.front().undoes.size(), std::size_t{0xFFFF});
    most.undoes.push_back(NewWriteId());
    QCOMPARE(AppendToHistory(most), FileProblem::Of(FileProblem::Kind::TooLarge));
    const RawFile file(romPath_.toStdString(), RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
    FileFacts facts;
    file.Facts(facts);
    const ImageHistory read = ReadImageHistory("/most.gba", file.Identity(), facts.born);
    QCOMPARE(read.damaged, 0);
    QVERIFY(!read.records.empty() && read.records.back().undoes.size() == 0xFFFF);
}

// history and undo --dry-run read a folder where nothing can be made (a read-only disk, a
// backup restored read-only): they make nothing, not even the folder's lock, and take no lock.
void WriteHistoryTest::readingNeedsNoWriteAccess()
{
    QCOMPARE(RunCompanionHere(Arguments({"set", "ROM", "0A0", "--list2", "500"})).status, 0);
    const QString lock = QDir(state_->HistoryPath()).filePath(QStringLiteral("history.lock"));
    QVERIFY(QFile::remove(lock));
    const QByteArray image = ReadWholeFile(romPath_);
    const QByteArray history = ReadWholeFile(HistoryFile());
    CompanionRun shown;
    CompanionRun dryRun;
    {
        InjectedFaults faults(FileStep::Create, 1, EROFS);
        shown = RunCompanionHere(Arguments({"history", "ROM"}));
        dryRun = RunCompanionHere(Arguments({"undo", "ROM", "--dry-run"}));
        QCOMPARE(faults.Seen(), 0);
    }
    QVERIFY2(shown.status == 0 && shown.err.isEmpty() && shown.out.contains(QStringLiteral("set 0A0 --list2 500, 1 entry: can be undone")),
             qPrintable(shown.err + shown.out));
    QVERIFY2(dryRun.status == 0 && dryRun.out.contains(QStringLiteral("0A0 MonGd: list2 500 -> 160")), qPrintable(dryRun.err + dryRun.out));
    QVERIFY(!QFile::exists(lock));
    VERIFY_SAME_BYTES(image, ReadWholeFile(romPath_));
    VERIFY_SAME_BYTES(history, ReadWholeFile(HistoryFile()));
}

// Four processes read the history of a large folder over and over while another writes: every
// write is recorded, with no warning, and the history tells each one.
void WriteHistoryTest::readersNeverKeepAWriterWaiting()
{
#ifdef _WIN32
    QSKIP("readers and writers as processes of their own: POSIX only");
#else
    // The readers read another image's history: their image lock never meets the writer's.
    const QString other = Path(QStringLiteral("other.gba"));
    QVERIFY(rom_->WriteTo(other));
    // About the most the folder keeps: whole imports of other images.
    const QString filler = Path(QStringLiteral("filler.gba"));
    QVERIFY(rom_->WriteTo(filler));
    HistoryRecord import = RecordOfImage(filler, rom_->Game(), {}, 0, 1, 2);
    for (const std::int32_t list : {rom_->Game().list2Table, rom_->Game().list3Table})
        for (int i = 1; i < kCreatureCount; ++i)
            import.write.entries.push_back({list + i * kNumberEntryWidth, {1, 0}, {2, 0}});
    for (int image = 0; image < 15; ++image)
        for (int write = 0; write < kWritesBeforeTrimming - 10; ++write) {
            import.place = "/other/" + std::to_string(image) + ".gba";
            QCOMPARE(AppendToHistory(import), FileProblem{});
        }
    std::vector<pid_t> readers;
    for (int i = 0; i < 4; ++i) {
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            while (true)
                RunCompanionHere({"history", other});
        }
        readers.push_back(child);
    }
    QTest::qWait(300);  // the readers at work
    const int writes = 20;
    QStringList warnings;
    for (int i = 1; i <= writes; ++i) {
        // Numbers no other creature holds, so that a write says nothing but what went wrong.
        const CompanionRun set = RunCompanionHere(Arguments({"set", "ROM", "001", "--list2", QString::number(i + 500)}));
        if (set.status != 0 || !set.err.isEmpty())
            warnings << set.err;
    }
    for (const pid_t reader : readers) {
        ::kill(reader, SIGKILL);
        ::waitpid(reader, nullptr, 0);
    }
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    const QStringList lines = RunCompanionHere(Arguments({"history", "ROM"})).out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + writes);
    VERIFY_SAME_BYTES(WithEntry(rom_->Bytes(), List2EntryOffset(rom_->Game(), 0), writes + 500), ReadWholeFile(romPath_));
#endif
}

QTEST_GUILESS_MAIN(WriteHistoryTest)
#include "test_write_history.moc"
