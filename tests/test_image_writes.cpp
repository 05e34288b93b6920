// The companion's writes under faults, kills and a second writer, its guards against files
// that are no images or CSV tables, and the wording of its verdicts. Every case compares
// the whole of every file afterwards.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <pwd.h>
#include <sstream>
#include <streambuf>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/Companion.h"
#include "document/EditorDocument.h"
#include "editing/NumberEntries.h"
#include "files/FileSystem.h"
#include "CompanionRun.h"
#include "writes/ImageFile.h"
#include "InjectedFaults.h"
#include "writes/WriteHistory.h"
#include "writes/WriteJournal.h"
#include "StateFolder.h"
#include "SyntheticRom.h"
#include "TestFiles.h"

Q_DECLARE_METATYPE(FileStep)
Q_DECLARE_METATYPE(WriteStage)

namespace {

// A CSV that gives every creature both numbers from the functions, and the image it makes.
template <typename List2, typename List3>
QByteArray FullCsv(List2 list2, List3 list3)
{
    QByteArray csv = "number,name,list2,list3\r\n";
    // Numbers are counted from 1 and written as three upper-case hex digits: i = 9 gives 00A and i
    // = 159 gives 0A0. Number and name are filled in by one arg() call, so a percent sign in a
    // name could not be taken for a later placeholder.
    for (int i = 0; i < kCreatureCount; ++i)
        csv += QStringLiteral("%1,%2,%3,%4\r\n")
                   .arg(QString::number(i + 1, 16).toUpper().rightJustified(3, QLatin1Char('0')),
                        SyntheticRom::DefaultName(i))
                   .arg(list2(i))
                   .arg(list3(i))
                   .toUtf8();
    return csv;
}

template <typename List2, typename List3>
QByteArray ImageWith(const SyntheticRom& rom, List2 list2, List3 list3)
{
    // A copy: the rom passed in stays the reference for the bytes before the write. Bytes outside
    // the two numbers of each creature stay equal to it.
    QByteArray image = rom.Bytes();
    for (int i = 0; i < kCreatureCount; ++i) {
        SetEntry(image, List2EntryOffset(rom.Game(), i), static_cast<quint16>(list2(i)));
        SetEntry(image, List3EntryOffset(rom.Game(), i), static_cast<quint16>(list3(i)));
    }
    return image;
}

// Gives numbers from 0 to 900. With 411 creatures and the small shifts used here nothing wraps:
// Shifted(5) runs from 5 to 415. The numbers must differ from the image's own, since the fault
// cases count one write for each of the 822 entries.
auto Shifted(int by)
{
    return [by](int i) { return (i + by) % 901; };
}

// Every write of this stream fails, as on a full disk or /dev/full.
class FailingBuffer final : public std::streambuf {
protected:
    // The buffer sets up no put area, so characters sent to the stream arrive here; returning eof
    // makes the stream mark itself as bad.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

// st_blocks counts units of 512 bytes whatever the file system's block size, so a file with holes
// shows less here than its length. The result is -1 when the file cannot be examined.
std::int64_t AllocatedBytes(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? std::int64_t{status.st_blocks} * 512 : -1;
}

// The regional order table in step with the lists: creature i is ????? i + 1, the last one
// has none, so that ????? 411 is free for a write that brings the table out of step.
void PutOrderInStep(SyntheticRom& rom)
{
    for (int i = 0; i < kCreatureCount; ++i) {
        rom.SetList3(i, static_cast<quint16>(i + 1));
        SetEntry(rom.Bytes(), OrderEntryOffset(rom.Game(), i + 1), SyntheticRom::DefaultList2(i));
    }
    rom.SetList3(kCreatureCount - 1, 0xFFFF);
}

// An IPS patch giving the list2 entry at offset the number 12: apply's input in the sweeps.
bool WriteNumberPatch(const QString& path, std::int64_t offset)
{
    QByteArray ips("PATCH");
    for (const int shift : {16, 8, 0})
        ips.append(static_cast<char>((offset >> shift) & 0xFF));
    ips.append(QByteArray("\x00\x02\x0C\x00", 4));
    ips.append("EOF");
    return WriteWholeFile(path, ips);
}

} // namespace

class ImageWritesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void faultsLeaveEveryFileAsItWas_data();
    void faultsLeaveEveryFileAsItWas();
    void killedWriteIsWholeAtTheNextOpen_data();
    void killedWriteIsWholeAtTheNextOpen();
    void killsAtEveryStepOnMovedTables_data();
    void killsAtEveryStepOnMovedTables();
    void aFailureAtEveryStepIsToldAsItIs_data() { killsAtEveryStepOnMovedTables_data(); }
    void aFailureAtEveryStepIsToldAsItIs();
    void recordOfAPendingWriteIsNeverShown();
    void undoingAWriteTakesOutNoOtherRecord();
    void journalsAreJudgedByTheBytesTheyUndo_data();
    void journalsAreJudgedByTheBytesTheyUndo();
    void journalThatCannotBeUndoneBlocksEdits();
    void journalThatCannotBeRemovedIsEmptied();
    void signalsLetTheWriteFinishOrUndoIt_data();
    void signalsLetTheWriteFinishOrUndoIt();
    void changesOfProgramsWithoutLocksFailTheWrite_data();
    void changesOfProgramsWithoutLocksFailTheWrite();
    void editsNeedLocksAndWritePermission();
    void ignoredSignalsStopNothing();
    void secondWriterWaitsThenRefuses();
    void simultaneousImportsNeverMix();
    void killedWritersLeaveTheHistoryTrue();
    void editKeepsTheFileAndItsLinks();
    void copyFollowsLinksToWhereTheyPoint();
    void sparseImageStaysSparseInACopy();
    void notRegularFilesAreRefused_data();
    void notRegularFilesAreRefused();
    void outputNeverOverwritesAnInput_data();
    void outputNeverOverwritesAnInput();
    void verdictsAreWorded_data();
    void verdictsAreWorded();
    void namesThatAreNoUtf8AreEscaped();
    void failingStandardOutputIsAnError();
    void suggestedCommandsRunWhenPasted();

private:
    static void KillPartWay(const QStringList& arguments, FileStep step, int nth, int signal);
    static void KillPartWay(const QStringList& arguments, WriteStage from, FileStep step, int nth, int signal);
    QString Path(const QString& name) const { return folder_->filePath(name); }
    QStringList Arguments(const QStringList& pattern) const;
    CompanionRun RunWrite(const QStringList& pattern) const;
    QStringList Entries() const { return QDir(folder_->path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    std::unique_ptr<StateFolder> state_;
    std::unique_ptr<QTemporaryDir> folder_;
    // The image as first written to romPath_. The cases leave it unchanged, so its Bytes() serve
    // as the state before a write.
    std::unique_ptr<SyntheticRom> rom_;
    QString romPath_;
    // What "CSV" stands for in the command patterns; one test points it at another file.
    QString fullCsv_;
};

void ImageWritesTest::init()
{
    state_.reset();
    // The last test's folder goes first: it puts back the variables it found, which would undo
    // a new one's made before it.
    state_.reset();
    state_ = std::make_unique<StateFolder>();
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    QVERIFY(QDir::setCurrent(folder_->path()));
    rom_ = std::make_unique<SyntheticRom>(*LookUpGame("AXVE"));
    romPath_ = Path(QStringLiteral("ruby.gba"));
    QVERIFY(rom_->WriteTo(romPath_));
    fullCsv_ = Path(QStringLiteral("all.csv"));
    QVERIFY(WriteWholeFile(fullCsv_, FullCsv(Shifted(5), Shifted(7))));
}

// "ROM", "CSV" and "DIR/" in a pattern stand for the test's files.
QStringList ImageWritesTest::Arguments(const QStringList& pattern) const
{
    QStringList arguments;
    // Iterates by value, so the replacements below do not touch the pattern. "ROM" and "CSV" count
    // only as whole arguments, while "DIR/copy.gba" loses its first four characters and becomes a
    // path in the folder.
    for (QString argument : pattern) {
        if (argument == QLatin1String("ROM"))
            argument = romPath_;
        else if (argument == QLatin1String("CSV"))
            argument = fullCsv_;
        else if (argument.startsWith(QLatin1String("DIR/")))
            argument = Path(argument.mid(4));
        arguments << argument;
    }
    return arguments;
}

// A write as its front end runs it: a command of the companion, or (Save) the window's Save of
// 0A0's numbers 12 and 13, into a copy with -o; status 0 only when written.
CompanionRun ImageWritesTest::RunWrite(const QStringList& pattern) const
{
    if (pattern.value(0) != QLatin1String("Save"))
        return RunCompanionHere(Arguments(pattern));
    const QStringList arguments = Arguments(pattern);
    EditorDocument document;
    CompanionRun run;
    if (document.Open(romPath_.toStdString()).status != EditorDocument::Opened::Status::Loaded)
        return run;
    document.Select(0xA0);
    document.Choose(NumberTable::List2, 12);
    document.Choose(NumberTable::List3, 13);
    const SaveOutcome saved = arguments.size() == 3 ? document.SaveIntoCopy(arguments[2].toStdString()) : document.Save();
    run.status = saved.status == SaveOutcome::Status::Written ? 0 : 1;
    if (saved.notRecorded)
        run.err = QStringLiteral("not in the history");
    return run;
}

void ImageWritesTest::faultsLeaveEveryFileAsItWas_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("target");  // the file that would have changed
    QTest::addColumn<WriteStage>("from");
    QTest::addColumn<FileStep>("step");
    QTest::addColumn<int>("nth");         // counted from that stage
    QTest::addColumn<int>("errorNumber");

    const QStringList import = {"import", "ROM", "CSV"};
    const QStringList set = {"set", "ROM", "0A0", "--list2", "12", "--list3", "-"};
    const QStringList copy = {"import", "ROM", "CSV", "-o", "DIR/copy.gba"};
    const QStringList exportCsv = {"export", "ROM", "-o", "DIR/old.csv"};
    const WriteStage start = WriteStage::Planned;
    const WriteStage durable = WriteStage::JournalDurable;
    // In place: the journal is made, written (write 1) and flushed with its folder (flushes 1
    // and 2); once it is durable the entries follow (writes 1 to 822), then the image's flush.
    QTest::newRow("import: journal cannot be made") << import << "ruby.gba" << start << FileStep::Create << 1 << ENOSPC;
    QTest::newRow("import: disk full in the journal") << import << "ruby.gba" << start << FileStep::Write << 1 << ENOSPC;
    QTest::newRow("import: journal flush fails") << import << "ruby.gba" << start << FileStep::Flush << 1 << EIO;
    QTest::newRow("import: folder flush fails") << import << "ruby.gba" << start << FileStep::Flush << 2 << EIO;
    QTest::newRow("import: entry 400 fails") << import << "ruby.gba" << durable << FileStep::Write << 400 << ENOSPC;
    QTest::newRow("import: last entry fails") << import << "ruby.gba" << durable << FileStep::Write << 822 << EIO;
    QTest::newRow("import: image flush fails") << import << "ruby.gba" << durable << FileStep::Flush << 1 << EIO;
    QTest::newRow("set: second entry fails") << set << "ruby.gba" << durable << FileStep::Write << 2 << ENOSPC;
    QTest::newRow("set: image flush fails") << set << "ruby.gba" << durable << FileStep::Flush << 1 << EIO;
    // A copy: write 1 sizes the new file, writes 2 and 3 copy the image, then come the entries.
    QTest::newRow("import -o: disk full") << copy << "copy.gba" << start << FileStep::Write << 100 << ENOSPC;
    QTest::newRow("import -o: rename refused") << copy << "copy.gba" << WriteStage::Recorded << FileStep::Rename << 1 << EXDEV;
    QTest::newRow("export -o: disk full") << exportCsv << "old.csv" << start << FileStep::Write << 1 << ENOSPC;
    QTest::newRow("export -o: flush fails") << exportCsv << "old.csv" << start << FileStep::Flush << 1 << EIO;
}

void ImageWritesTest::faultsLeaveEveryFileAsItWas()
{
    QFETCH(QStringList, command);
    QFETCH(QString, target);
    QFETCH(WriteStage, from);
    QFETCH(FileStep, step);
    QFETCH(int, nth);
    QFETCH(int, errorNumber);
    QVERIFY(WriteWholeFile(Path(QStringLiteral("old.csv")), "what was there before\n"));
    const QStringList before = Entries();
    const QByteArray oldCsv = ReadWholeFile(Path(QStringLiteral("old.csv")));
    const QByteArray csv = ReadWholeFile(fullCsv_);

    CompanionRun run;
    int steps = 0;
    {
        InjectedFaults faults(from, step, nth, errorNumber);
        run = RunCompanionHere(Arguments(command));
        steps = faults.Seen();
        QCOMPARE(faults.StageAtStep(), from);  // before the next stage
    }
    QVERIFY2(steps >= nth, "the fault was never reached: the case tests nothing");
    QCOMPARE(run.status, 1);
    const QString expected = QStringLiteral("%1: error: cannot write: %2; nothing was changed")
                                 .arg(Path(target), QString::fromLocal8Bit(std::strerror(errorNumber)));
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QCOMPARE(run.out, QString());  // no change is told before it is written
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
    VERIFY_SAME_BYTES(csv, ReadWholeFile(fullCsv_));
    VERIFY_SAME_BYTES(oldCsv, ReadWholeFile(Path(QStringLiteral("old.csv"))));
    QCOMPARE(Entries(), before);  // no new version left behind

    // Without the fault the same command goes through.
    QCOMPARE(RunCompanionHere(Arguments(command)).status, 0);
}

void ImageWritesTest::killedWriteIsWholeAtTheNextOpen_data()
{
    QTest::addColumn<WriteStage>("from");  // the stage the write has reached
    QTest::addColumn<FileStep>("step");
    QTest::addColumn<int>("nth");          // counted from that stage, and before the next
    QTest::addColumn<bool>("written");     // the kill came after the commit
    QTest::addColumn<QString>("told");     // what the next open says
    const QString undone = QStringLiteral("an interrupted write to %1 was undone");
    // Once the image is written the record follows: the history's lock file is made (create 1)
    // and locked (lock 1), the history file made (create 2), the folder's order kept in the lock
    // file (write 1) and the record appended (write 2); once recorded, the commit removes the
    // journal (remove 1) and flushes its folder (flush 1).
    QTest::newRow("while writing the journal") << WriteStage::Planned << FileStep::Write << 1 << false << "an incomplete journal of";
    QTest::newRow("after flushing it") << WriteStage::JournalDurable << FileStep::Write << 1 << false << undone;
    QTest::newRow("part way through the entries") << WriteStage::JournalDurable << FileStep::Write << 262 << false << undone;
    QTest::newRow("before flushing the image") << WriteStage::JournalDurable << FileStep::Flush << 1 << false << undone;
    QTest::newRow("before locking the history") << WriteStage::ImageWritten << FileStep::Lock << 1 << false << undone;
    QTest::newRow("before making the history file") << WriteStage::ImageWritten << FileStep::Create << 2 << false << undone;
    QTest::newRow("before keeping the order") << WriteStage::ImageWritten << FileStep::Write << 1 << false << undone;
    QTest::newRow("before appending the record") << WriteStage::ImageWritten << FileStep::Write << 2 << false << undone;
    QTest::newRow("after the record, before deleting the journal") << WriteStage::Recorded << FileStep::Remove << 1 << false << undone;
    QTest::newRow("after deleting it") << WriteStage::Recorded << FileStep::Flush << 1 << true << "";
}

// A kill -9 at each step of the journal's protocol: whoever opens the image next finds it
// whole, old or new, byte for byte, and no journal is left. The record is part of the write:
// a write that completed is in the history, one that was undone is not.
void ImageWritesTest::killedWriteIsWholeAtTheNextOpen()
{
    QFETCH(WriteStage, from);
    QFETCH(FileStep, step);
    QFETCH(int, nth);
    QFETCH(bool, written);
    QFETCH(QString, told);
    const QStringList import = Arguments({"import", "ROM", "CSV"});
    // The step lies where the row says: after its stage, before the next.
    {
        InjectedFaults watch(from, step, nth, 0);
        QCOMPARE(RunCompanionHere(import).status, 0);
        QVERIFY2(watch.Seen() >= nth, "the step was never reached: the case tests nothing");
        QCOMPARE(watch.StageAtStep(), from);
    }
    QDir(state_->HistoryPath()).removeRecursively();
    QVERIFY(rom_->WriteTo(romPath_));

    const QStringList before = Entries();
    const QByteArray newImage = ImageWith(*rom_, Shifted(5), Shifted(7));
    const QString none = QStringLiteral("no write of %1 is recorded").arg(romPath_);
    QVERIFY(RunCompanionHere({"history", romPath_}).out.startsWith(none));
    KillPartWay(import, from, step, nth, SIGKILL);

    const CompanionRun next = RunCompanionHere({"info", romPath_});
    QCOMPARE(next.status, 0);
    if (told.isEmpty())
        QCOMPARE(next.err, QString());
    else
        QVERIFY2(next.err.contains(told.contains(QLatin1String("%1")) ? told.arg(romPath_) : told), qPrintable(next.err));
    VERIFY_SAME_BYTES(written ? newImage : rom_->Bytes(), ReadWholeFile(romPath_));
    QCOMPARE(Entries(), before);

    // Said once: the open after that finds nothing to undo.
    QCOMPARE(RunCompanionHere({"info", romPath_}).err, QString());
    const QStringList history = RunCompanionHere({"history", romPath_}).out.split('\n', Qt::SkipEmptyParts);
    if (!written) {
        QCOMPARE(history.size(), 1);
        QVERIFY2(history[0].startsWith(none), qPrintable(history[0]));
        QCOMPARE(RunCompanionHere(Arguments({"import", "ROM", "CSV"})).status, 0);
        VERIFY_SAME_BYTES(newImage, ReadWholeFile(romPath_));
    }
    // The import, once, whether it completed before the kill or was done again.
    const QStringList after = RunCompanionHere({"history", romPath_}).out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(after.size(), 2);
    QVERIFY2(after[1].startsWith(QStringLiteral("  1  ")) && after[1].contains(QStringLiteral("import"))
                 && after[1].endsWith(QStringLiteral("can be undone")),
             qPrintable(after[1]));
    QCOMPARE(RunCompanionHere({"undo", romPath_}).status, 0);
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
}

void ImageWritesTest::killsAtEveryStepOnMovedTables_data()
{
    QTest::addColumn<QStringList>("prepare");  // a write made first, whole
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("stride");  // every so many of the steps of one kind: an import's entries are alike
    const QStringList none;
    QTest::newRow("set") << none << QStringList{"set", "ROM", "0A0", "--list2", "12", "--list3", "13"} << 1;
    QTest::newRow("import") << none << QStringList{"import", "ROM", "CSV"} << 29;
    QTest::newRow("undo") << QStringList{"set", "ROM", "0A0", "--list2", "12"} << QStringList{"undo", "ROM"} << 1;
    QTest::newRow("set into a copy") << none << QStringList{"set", "ROM", "0A0", "--list2", "12", "-o", "DIR/copy.gba"} << 1;
    QTest::newRow("order") << QStringList{"set", "ROM", "0A0", "--list3", "411"} << QStringList{"order", "ROM"} << 1;
    QTest::newRow("apply") << none << QStringList{"apply", "DIR/change.ips", "ROM"} << 1;
    QTest::newRow("the window's Save") << none << QStringList{"Save"} << 1;
    QTest::newRow("the window's Save into a copy") << none << QStringList{"Save", "-o", "DIR/copy.gba"} << 1;
}

// A kill -9 at every step of a write, step after step until the write no longer reaches one, on
// an image whose tables another tool moved: after each, the next open finds the image (and a
// copy) old or new, whole; the history tells the write exactly when it completed; the open
// after that finds nothing pending.
void ImageWritesTest::killsAtEveryStepOnMovedTables()
{
    QFETCH(QStringList, prepare);
    QFETCH(QStringList, command);
    QFETCH(int, stride);
    SyntheticRom moved = UnmodifiedRom(rom_->Game());
    PutOrderInStep(moved);
    TablePlaces elsewhere = ReleasePlaces(moved.Game());
    elsewhere.list3 = 0xA00000;
    elsewhere.list2 = 0xA00400;
    elsewhere.order = elsewhere.list2 + 2 * kCreatureCount;
    const TablePlaces release = ReleasePlaces(moved.Game());
    for (const NumberTable table : {NumberTable::List3, NumberTable::List2, NumberTable::Order})
        moved.Bytes().replace(elsewhere.Start(table), release.Bytes(table), moved.Bytes().mid(release.Start(table), release.Bytes(table)));
    moved.PlantLookupCode(KnownCodeStart(moved.Game()), elsewhere);
    QVERIFY(WriteNumberPatch(Path(QStringLiteral("change.ips")), EntryOffset(elsewhere, NumberTable::List2, 0xA0)));
    const QString copy = Path(QStringLiteral("copy.gba"));
    const QString history = state_->HistoryPath();
    const auto start = [&] {
        QFile::remove(copy);
        QDir(history).removeRecursively();
        QVERIFY(moved.WriteTo(romPath_));
        if (!prepare.isEmpty())
            QCOMPARE(RunCompanionHere(Arguments(prepare)).status, 0);
    };
    const auto records = [&](const QString& image) {
        return RunCompanionHere({"history", image}).out.split('\n', Qt::SkipEmptyParts).size() - 1;
    };

    start();
    const QByteArray old = ReadWholeFile(romPath_);
    const qsizetype recordsBefore = records(romPath_);
    const QStringList entriesBefore = Entries();
    const CompanionRun whole = RunWrite(command);
    QVERIFY2(whole.status == 0, qPrintable(whole.err));
    const bool intoCopy = command.contains(QStringLiteral("-o"));
    const QByteArray written = ReadWholeFile(intoCopy ? copy : romPath_);
    QVERIFY(written != old);

    int kills = 0;
    for (const FileStep step : {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Rename, FileStep::Remove, FileStep::Lock}) {
        for (int nth = 1;; nth += step == FileStep::Write ? stride : 1) {
            start();
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                InjectedFaults faults(step, nth, InjectedFaults::Signal(SIGKILL));
                RunWrite(command);
                ::_exit(faults.Seen() >= nth ? 1 : 0);  // 0: the step was never reached
            }
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                break;
            QVERIFY2(WIFSIGNALED(status), "the write was not ended by the kill");
            ++kills;
            const QString at = QStringLiteral("killed at step %1 of kind %2").arg(nth).arg(static_cast<int>(step));
            QVERIFY2(RunCompanionHere({"info", romPath_}).status == 0, qPrintable(at));
            const QByteArray image = ReadWholeFile(romPath_);
            const bool done = intoCopy ? QFile::exists(copy) : image == written;
            if (intoCopy) {
                VERIFY_SAME_BYTES(old, image);
                if (done)
                    VERIFY_SAME_BYTES(written, ReadWholeFile(copy));
            } else if (!done) {
                VERIFY_SAME_BYTES(old, image);
            }
            QVERIFY2(records(romPath_) == recordsBefore + (done && !intoCopy), qPrintable(at));
            if (intoCopy && done)
                QVERIFY2(records(copy) == 1, qPrintable(at));
            QVERIFY2(RunCompanionHere({"info", romPath_}).err.isEmpty(), qPrintable(at));
            QStringList expected = entriesBefore;
            if (done && intoCopy)
                expected << QStringLiteral("copy.gba");
            expected.sort();
            QStringList entries = Entries();
            // A copy killed before it was put in place leaves its new version, as cp leaves a part.
            if (intoCopy && !done)
                entries.removeIf([](const QString& name) { return name.startsWith(QLatin1String(".copy.gba.zindle-")); });
            QVERIFY2(entries == expected, qPrintable(at + ": " + Entries().join(QLatin1Char(' '))));
        }
    }
    QVERIFY2(kills > 10, qPrintable(QString::number(kills)));
}

// The system failing (EIO) at every step of a write, step after step until the write no longer
// reaches one: the command's status says what the image holds — 0 only with the write whole
// in it (a copy: the copy whole), else the image as it was — and the history tells the write
// exactly when it is in the image; the next open finds nothing pending.
void ImageWritesTest::aFailureAtEveryStepIsToldAsItIs()
{
    QFETCH(QStringList, prepare);
    QFETCH(QStringList, command);
    QFETCH(int, stride);
    PutOrderInStep(*rom_);
    QVERIFY(WriteNumberPatch(Path(QStringLiteral("change.ips")), List2EntryOffset(rom_->Game(), 0xA0)));
    const QString copy = Path(QStringLiteral("copy.gba"));
    const QString history = state_->HistoryPath();
    const auto start = [&] {
        QFile::remove(copy);
        QDir(history).removeRecursively();
        QVERIFY(rom_->WriteTo(romPath_));
        if (!prepare.isEmpty())
            QCOMPARE(RunCompanionHere(Arguments(prepare)).status, 0);
    };
    const auto records = [&](const QString& image) {
        return RunCompanionHere({"history", image}).out.split('\n', Qt::SkipEmptyParts).size() - 1;
    };
    start();
    const QByteArray old = ReadWholeFile(romPath_);
    const qsizetype recordsBefore = records(romPath_);
    const CompanionRun whole = RunWrite(command);
    QVERIFY2(whole.status == 0, qPrintable(whole.err));
    const bool intoCopy = command.contains(QStringLiteral("-o"));
    const QByteArray written = ReadWholeFile(intoCopy ? copy : romPath_);

    int failures = 0;
    for (const FileStep step : {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Rename, FileStep::Remove, FileStep::Lock}) {
        for (int nth = 1;; nth += step == FileStep::Write ? stride : 1) {
            start();
            CompanionRun run;
            {
                InjectedFaults faults(step, nth, EIO);
                run = RunWrite(command);
                if (faults.Seen() < nth)
                    break;
            }
            ++failures;
            const QString at = QStringLiteral("failing at step %1 of kind %2: status %3, %4")
                                   .arg(nth)
                                   .arg(static_cast<int>(step))
                                   .arg(run.status)
                                   .arg(run.err.trimmed());
            // Nothing pending: at most a journal emptied where it could not be removed, told once.
            const CompanionRun next = RunCompanionHere({"info", romPath_});
            QVERIFY2(next.err.isEmpty() || next.err.contains(QLatin1String("it undid nothing")), qPrintable(at + " / next open: " + next.err));
            QVERIFY2(RunCompanionHere({"info", romPath_}).err.isEmpty(), qPrintable(at));
            const QByteArray image = ReadWholeFile(romPath_);
            const bool done = intoCopy ? QFile::exists(copy) && ReadWholeFile(copy) == written : image == written;
            QVERIFY2(done ? run.status == 0 : run.status != 0, qPrintable(at));
            QVERIFY2(intoCopy || done || image == old, qPrintable(at));
            if (intoCopy) {
                VERIFY_SAME_BYTES(old, image);
                QVERIFY2(done || !QFile::exists(copy), qPrintable(at));
            }
            // Recorded exactly when in the image; a write that could not be recorded says so.
            const bool unrecorded = run.err.contains(QLatin1String("not in the history")) || run.err.contains(QLatin1String("no record"));
            if (!intoCopy)
                QVERIFY2(records(romPath_) == recordsBefore + (done && !unrecorded), qPrintable(at));
            else if (done)
                QVERIFY2(records(copy) == (unrecorded ? 0 : 1), qPrintable(at));
        }
    }
    QVERIFY2(failures > 10, qPrintable(QString::number(failures)));
}

// Killed between its record and its commit, the write waits for its journal to be undone; a
// reader who may not write the image sees the journal told, and the record not as a write.
void ImageWritesTest::recordOfAPendingWriteIsNeverShown()
{
    // Remove 1 is the commit, so at this kill the new number and its record are written while the
    // journal still stands.
    KillPartWay(Arguments({"set", "ROM", "0A0", "--list2", "12"}), FileStep::Remove, 1, SIGKILL);
    const QByteArray half = ReadWholeFile(romPath_);
    // With no write bit set the image can be read but its journal cannot be undone. Reading the
    // history must then leave the image alone.
    QVERIFY(QFile::setPermissions(romPath_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const CompanionRun history = RunCompanionHere({"history", romPath_});
    QVERIFY2(history.out.startsWith(QStringLiteral("no write of %1 is recorded").arg(romPath_)), qPrintable(history.out));
    QVERIFY2(history.err.contains(QStringLiteral("interrupted write")), qPrintable(history.err));
    VERIFY_SAME_BYTES(half, ReadWholeFile(romPath_));

    // Once the image may be written, the next open undoes the write and takes its record out.
    QVERIFY(QFile::setPermissions(romPath_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    // This open may write again and therefore undoes the change, which the comparison below
    // confirms.
    QCOMPARE(RunCompanionHere({"info", romPath_}).status, 0);
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
    QVERIFY(RunCompanionHere({"history", romPath_}).out.startsWith(QStringLiteral("no write of")));
    // With the record taken out there is nothing left to undo, so the command fails and changes
    // nothing.
    QCOMPARE(RunCompanionHere({"undo", romPath_}).status, 1);
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));

    // Written through another name in its folder, undone through this one: the record goes too.
    const QString other = Path(QStringLiteral("other name.gba"));
    // A second hard link: both names lead to the same file, so a journal left by a write through
    // one name must be found through the other.
    QCOMPARE(::link(QFile::encodeName(romPath_).constData(), QFile::encodeName(other).constData()), 0);
    KillPartWay({"set", other, "0A0", "--list2", "12"}, FileStep::Remove, 1, SIGKILL);
    QVERIFY2(RunCompanionHere({"info", romPath_}).err.contains(QStringLiteral("was undone")), "the journal was not found");
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
    QVERIFY(RunCompanionHere({"history", other}).out.startsWith(QStringLiteral("no write of")));
}

// Writers forked from one process that has written: the one killed before it changed the
// image takes out its own record, if any, never the newest write of another.
void ImageWritesTest::undoingAWriteTakesOutNoOtherRecord()
{
    QCOMPARE(RunCompanionHere({"set", romPath_, "001", "--list2", "5"}).status, 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0)
        ::_exit(RunCompanionHere({"set", romPath_, "002", "--list2", "6"}).status);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    KillPartWay({"set", romPath_, "003", "--list2", "7"}, WriteStage::JournalDurable, FileStep::Write, 1, SIGKILL);  // its journal made, no more

    QVERIFY2(RunCompanionHere({"info", romPath_}).err.contains(QStringLiteral("interrupted write")), "no journal was found");
    const QStringList history = RunCompanionHere({"history", romPath_}).out.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(history.size(), 1 + 2);
    const QByteArray written = WithEntry(rom_->Bytes(), List2EntryOffset(rom_->Game(), 0), 5);
    VERIFY_SAME_BYTES(WithEntry(written, List2EntryOffset(rom_->Game(), 1), 6), ReadWholeFile(romPath_));
}

// A command line the companion suggests, pasted into sh, runs on the file it names: a path with
// spaces, a quote and an accent in it is quoted as the shell needs.
void ImageWritesTest::suggestedCommandsRunWhenPasted()
{
    QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("dossier été")));
    const QString image = Path(QStringLiteral("dossier été/l'image rouge feu.gba"));
    QVERIFY(rom_->WriteTo(image));
    QCOMPARE(RunCompanionHere({"set", image, "0A0", "--list2", "700"}).status, 0);
    const CompanionRun refused = RunCompanionHere({"undo", image, "first"});
    QCOMPARE(refused.status, 2);
    const QString told = refused.err;
    const qsizetype from = told.indexOf(QStringLiteral("as zindle-zodad history "));
    const qsizetype to = told.indexOf(QStringLiteral(" shows it"));
    QVERIFY2(from >= 0 && to > from, qPrintable(told));
    const QString suggested = told.mid(from + 3, to - from - 3);
    // The companion as a user's PATH finds it.
    const QString programs = Path(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(programs) && QFile::link(QStringLiteral(ZZE_COMPANION), programs + QStringLiteral("/zindle-zodad")));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), programs + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), suggested});
    QVERIFY(shell.waitForFinished(30000));
    const QString out = QString::fromUtf8(shell.readAllStandardOutput());
    QVERIFY2(shell.exitCode() == 0 && out.contains(QStringLiteral("set 0A0 --list2 700, 1 entry: can be undone")),
             qPrintable(suggested + ": " + out + QString::fromUtf8(shell.readAllStandardError())));
}

void ImageWritesTest::KillPartWay(const QStringList& arguments, FileStep step, int nth, int signal)
{
    KillPartWay(arguments, WriteStage::Planned, step, nth, signal);
}

// The nth step of the kind after the write reached from.
void ImageWritesTest::KillPartWay(const QStringList& arguments, WriteStage from, FileStep step, int nth, int signal)
{
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        InjectedFaults faults(from, step, nth, InjectedFaults::Signal(signal));
        RunCompanionHere(arguments);
        ::_exit(0);  // reached only when the signal was not
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == signal, "the write was not ended by the signal");
}

void ImageWritesTest::journalsAreJudgedByTheBytesTheyUndo_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("told");     // in the error stream; JOURNAL and USER stand for their names
    QTest::addColumn<QString>("image");    // what the image holds afterwards: "original", "half", "other", "other+7"
    QTest::addColumn<QString>("journal");  // what becomes of it: "removed", "stays", "kept"
    // The same situation is tried with a read and with an edit where the two differ: a read leaves
    // a journal it cannot match in its place, an edit moves it aside under another name and goes
    // on.
    const QStringList get = {"get", "ROM", "001"};
    const QStringList set = {"set", "ROM", "001", "--list2", "7"};
    const QString undone = QStringLiteral("an interrupted write to ROM was undone");
    const QString unmatched = QStringLiteral("JOURNAL: warning: this journal is not the record of a write to ROM");
    const QString untrusted = QStringLiteral("JOURNAL: error: this file, owned by USER, is where the journal of ROM goes");
    // One changed bit makes the journal count as incomplete. It is removed but not applied, so the
    // image stays half written.
    QTest::newRow("torn") << "torn" << get << 0 << "JOURNAL: warning: an incomplete journal of ROM was removed" << "half"
                          << "removed";
    // The fresh copy holds the old bytes in all entries, which the journal accepts, so undoing
    // leaves the original as it is.
    QTest::newRow("a copy of the image before the write") << "fresh copy" << get << 0 << undone << "original" << "removed";
    QTest::newRow("another image at the name, read") << "other image" << get << 0 << unmatched << "other" << "stays";
    QTest::newRow("another image at the name, edited") << "other image" << set << 0 << "was not applied and was kept as"
                                                       << "other+7" << "kept";
    QTest::newRow("the folder copied") << "folder copied" << get << 0 << undone << "original" << "removed";
    // Bytes added after the tables do not disturb the match: the entries are undone and the
    // padding stays.
    QTest::newRow("the image padded") << "padded" << get << 0 << undone << "original" << "removed";
    QTest::newRow("another name in the folder") << "hard link" << QStringList{"get", "DIR/hard.gba", "001"} << 0
                                                << "an interrupted write to DIR/hard.gba was undone" << "original"
                                                << "removed";
    QTest::newRow("entries outside the tables") << "outside the tables" << set << 0 << "was not applied and was kept as"
                                                << "half+7" << "kept";
    QTest::newRow("junk of this user's") << "junk" << set << 0 << "was not applied and was kept as" << "half+7" << "kept";
    QTest::newRow("this user's journal open to others, read") << "shared" << get << 0 << unmatched << "half" << "stays";
    QTest::newRow("this user's journal open to others, edited") << "shared" << set << 0 << "was not applied and was kept as"
                                                                << "half+7" << "kept";
    // For a link or a FIFO at the journal's name even the edit is refused with status 1, and what
    // lies there is neither moved nor followed.
    QTest::newRow("a symbolic link") << "link" << set << 1 << untrusted << "half" << "stays";
    QTest::newRow("a FIFO") << "fifo" << set << 1 << untrusted << "half" << "stays";
}

// A journal is applied only where every entry holds its old or new bytes and only when its
// file is one this program made; anything else is never applied and never silently lost.
void ImageWritesTest::journalsAreJudgedByTheBytesTheyUndo()
{
    QFETCH(QString, situation);
    QFETCH(QStringList, command);
    QFETCH(int, status);
    QFETCH(QString, told);
    QFETCH(QString, image);
    QFETCH(QString, journal);
    if (situation == QLatin1String("hard link"))
        QCOMPARE(::link(QFile::encodeName(romPath_).constData(), QFile::encodeName(Path(QStringLiteral("hard.gba"))).constData()), 0);
    KillPartWay(Arguments({"import", "ROM", "CSV"}), WriteStage::JournalDurable, FileStep::Write, 400, SIGKILL);
    QString rom = romPath_;
    QString journalPath = QString::fromStdString(JournalBeside(rom.toStdString(), 255));
    const QByteArray valid = ReadWholeFile(journalPath);
    const QByteArray half = ReadWholeFile(romPath_);
    QVERIFY(!valid.isEmpty() && half != rom_->Bytes());
    SyntheticRom other(*LookUpGame("AXVE"));
    for (int i = 0; i < kCreatureCount; ++i)
        other.SetList2(i, static_cast<quint16>(Shifted(3)(i)));
    QByteArray expected = situation == QLatin1String("other image") ? other.Bytes() : image == QLatin1String("original") ? rom_->Bytes() : half;

    if (situation == QLatin1String("torn")) {
        QByteArray torn = valid;
        torn[torn.size() / 2] = static_cast<char>(torn[torn.size() / 2] ^ 0x01);
        QVERIFY(WritePrivateFile(journalPath, torn));
    } else if (situation == QLatin1String("fresh copy") || situation == QLatin1String("other image")) {
        // A new file at the name, which the file system may give the old one's inode.
        QVERIFY(QFile::remove(romPath_));
        QVERIFY(WriteWholeFile(romPath_, situation == QLatin1String("other image") ? other.Bytes() : rom_->Bytes()));
    } else if (situation == QLatin1String("folder copied")) {
        QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("copy")));
        rom = Path(QStringLiteral("copy/ruby.gba"));
        const QString copiedJournal = QString::fromStdString(JournalBeside(rom.toStdString(), 255));
        QVERIFY(WriteWholeFile(rom, half) && WritePrivateFile(copiedJournal, valid));
        journalPath = copiedJournal;
    } else if (situation == QLatin1String("padded")) {
        QVERIFY(WriteWholeFile(romPath_, half + QByteArray(4096, '\xFF')));
        expected += QByteArray(4096, '\xFF');
    } else if (situation == QLatin1String("outside the tables")) {
        JournalRecord record;
        record.gameCode = "AXVE";
        record.entries = {{0, {0x00, 0x00}, {static_cast<std::uint8_t>(half[0]), static_cast<std::uint8_t>(half[1])}}};
        QVERIFY(WritePrivateFile(journalPath, QByteArray::fromStdString(EncodeJournal(record))));
    } else if (situation == QLatin1String("junk")) {
        QVERIFY(WritePrivateFile(journalPath, "not a journal at all"));
    } else if (situation == QLatin1String("shared")) {
        QVERIFY(QFile::setPermissions(journalPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    } else if (situation == QLatin1String("link")) {
        QVERIFY(QFile::rename(journalPath, Path(QStringLiteral("elsewhere"))));
        QVERIFY(QFile::link(Path(QStringLiteral("elsewhere")), journalPath));
    } else if (situation == QLatin1String("fifo")) {
        QVERIFY(QFile::remove(journalPath));
        QCOMPARE(::mkfifo(QFile::encodeName(journalPath).constData(), 0600), 0);
    }
    if (image.endsWith(QLatin1String("+7")))
        expected = WithEntry(expected, List2EntryOffset(rom_->Game(), 0), 7);
    const QByteArray journalBefore = QFileInfo(journalPath).isFile() ? ReadWholeFile(journalPath) : QByteArray();
    const QStringList before = QDir(QFileInfo(journalPath).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    QStringList arguments = Arguments(command);
    arguments.replaceInStrings(romPath_, rom);
    const CompanionRun run = RunCompanionHere(arguments);
    QCOMPARE(run.status, status);
    QString expectedTold = told;
    expectedTold.replace(QLatin1String("JOURNAL"), journalPath).replace(QLatin1String("DIR/"), folder_->path() + QLatin1Char('/'));
    expectedTold.replace(QLatin1String("USER"), QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
    expectedTold.replace(QLatin1String("ROM"), rom);
    QVERIFY2(run.err.contains(expectedTold), qPrintable(run.err));
    VERIFY_SAME_BYTES(expected, ReadWholeFile(rom));

    const QStringList after = QDir(QFileInfo(journalPath).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
    const QString journalName = QFileInfo(journalPath).fileName();
    if (journal == QLatin1String("removed")) {
        QStringList expectedNames = before;
        expectedNames.removeAll(journalName);
        QCOMPARE(after, expectedNames);
    } else if (journal == QLatin1String("stays")) {
        QCOMPARE(after, before);
        if (!journalBefore.isEmpty())
            VERIFY_SAME_BYTES(journalBefore, ReadWholeFile(journalPath));
    } else {
        QVERIFY(!after.contains(journalName));
        const QStringList kept = QDir(QFileInfo(journalPath).path()).entryList({QStringLiteral(".ruby.gba.zindle-journal-kept-*")},
                                                                              QDir::Files | QDir::Hidden);
        QCOMPARE(kept.size(), 1);
        VERIFY_SAME_BYTES(journalBefore, ReadWholeFile(QFileInfo(journalPath).path() + QLatin1Char('/') + kept[0]));
    }
    if (situation == QLatin1String("folder copied"))
        VERIFY_SAME_BYTES(half, ReadWholeFile(romPath_));  // the original's own journal stays for it
}

// Where the user may not write the image, its interrupted write cannot be undone: reads say
// so, edits are refused, and both the image and its journal stay for someone who may.
void ImageWritesTest::journalThatCannotBeUndoneBlocksEdits()
{
    const QString journal = QString::fromStdString(JournalBeside(romPath_.toStdString(), 255));
    KillPartWay(Arguments({"import", "ROM", "CSV"}), WriteStage::JournalDurable, FileStep::Write, 400, SIGKILL);
    const QByteArray halfWritten = ReadWholeFile(romPath_);
    const QByteArray valid = ReadWholeFile(journal);
    {
        const ReadOnlyFile readOnly(romPath_);
        if (!readOnly.Effective())
            QSKIP("this machine cannot make a file read-only for this user");
        const CompanionRun list = RunCompanionHere({"list", romPath_});
        QCOMPARE(list.status, 0);
        QVERIFY2(list.err.contains(QStringLiteral("%1: warning: an interrupted write left its journal %2").arg(romPath_, journal))
                     && list.err.contains(QStringLiteral("the numbers shown may be part way through that write")),
                 qPrintable(list.err));
        const CompanionRun set = RunCompanionHere({"set", romPath_, "001", "--list2", "7"});
        QCOMPARE(set.status, 1);
        QVERIFY2(set.err.contains(QStringLiteral("%1: error: an interrupted write left its journal %2").arg(romPath_, journal))
                     && set.err.endsWith(QStringLiteral("nothing written (write into a copy instead: -o COPY)\n")),
                 qPrintable(set.err));
        VERIFY_SAME_BYTES(halfWritten, ReadWholeFile(romPath_));
        VERIFY_SAME_BYTES(valid, ReadWholeFile(journal));
    }
    // Once the user may write it, the next open undoes the write.
    const CompanionRun get = RunCompanionHere({"get", romPath_, "001"});
    QCOMPARE(get.status, 0);
    QVERIFY2(get.err.contains(QStringLiteral("an interrupted write to %1 was undone").arg(romPath_)), qPrintable(get.err));
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
    QVERIFY(!QFile::exists(journal));
}

// Should the journal refuse to go, the complete write stands: the journal is emptied, so that
// no later open undoes it, and the next open removes what is left.
void ImageWritesTest::journalThatCannotBeRemovedIsEmptied()
{
    CompanionRun run;
    {
        // Fails the first removal, which is the commit's removal of the journal. All entries and
        // the record are written by then.
        InjectedFaults faults(FileStep::Remove, 1, EPERM);
        run = RunCompanionHere(Arguments({"import", "ROM", "CSV"}));
    }
    QCOMPARE(run.status, 0);
    const QByteArray newImage = ImageWith(*rom_, Shifted(5), Shifted(7));
    VERIFY_SAME_BYTES(newImage, ReadWholeFile(romPath_));
    const QString journal = QString::fromStdString(JournalBeside(romPath_.toStdString(), 255));
    QCOMPARE(ReadWholeFile(journal), QByteArray());

    // An emptied journal is treated like an incomplete one: it is removed without being applied,
    // so the new numbers stay.
    run = RunCompanionHere({"list", romPath_});
    QVERIFY2(run.err.contains(QStringLiteral("an incomplete journal of")), qPrintable(run.err));
    VERIFY_SAME_BYTES(newImage, ReadWholeFile(romPath_));
    QVERIFY(!QFile::exists(journal));
}

void ImageWritesTest::signalsLetTheWriteFinishOrUndoIt_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<WriteStage>("from");
    QTest::addColumn<FileStep>("step");
    QTest::addColumn<int>("nth");
    QTest::addColumn<bool>("written");
    for (const auto& [signal, name] : {std::pair{SIGINT, "SIGINT"}, std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}}) {
        QTest::addRow("%s part way through the entries", name)
            << signal << QStringList{"import", "ROM", "CSV"} << WriteStage::JournalDurable << FileStep::Write << 300 << true;
        QTest::addRow("%s while copying for -o", name) << signal << QStringList{"import", "ROM", "CSV", "-o", "DIR/copy.gba"}
                                                       << WriteStage::Planned << FileStep::Write << 2 << false;
    }
}

// A signal during a write lets it end whole (in place: written; a copy: stopped and removed),
// then ends the program as the signal would have, with no file left behind.
void ImageWritesTest::signalsLetTheWriteFinishOrUndoIt()
{
    QFETCH(int, signal);
    QFETCH(QStringList, command);
    QFETCH(WriteStage, from);
    QFETCH(FileStep, step);
    QFETCH(int, nth);
    QFETCH(bool, written);
    const QStringList before = Entries();
    KillPartWay(Arguments(command), from, step, nth, signal);
    VERIFY_SAME_BYTES(written ? ImageWith(*rom_, Shifted(5), Shifted(7)) : rom_->Bytes(), ReadWholeFile(romPath_));
    QCOMPARE(Entries(), before);
    // A write that finished is in the history, to be taken back like any other.
    QCOMPARE(RunCompanionHere({"undo", romPath_}).status, written ? 0 : 1);
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
}

void ImageWritesTest::changesOfProgramsWithoutLocksFailTheWrite_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("cut short") << "cut";
    QTest::newRow("grown") << "grown";
    QTest::newRow("replaced by a rename") << "replaced";
}

// Another program that takes no lock cuts, grows or replaces the image between the journal and
// the commit: the write undoes what it wrote, says so and fails; it never grows the file back.
void ImageWritesTest::changesOfProgramsWithoutLocksFailTheWrite()
{
    QFETCH(QString, change);
    const QString replacement = Path(QStringLiteral("replacement.gba"));
    SyntheticRom other(*LookUpGame("AXVE"));
    other.SetList2(3, 333);
    QVERIFY(other.WriteTo(replacement));
    const QByteArray image = rom_->Bytes();
    QByteArray expected;
    std::function<void()> meanwhile;
    if (change == QLatin1String("cut")) {
        expected = image.left(List2EntryOffset(rom_->Game(), 200));
        meanwhile = [&] { QFile::resize(romPath_, expected.size()); };
    } else if (change == QLatin1String("grown")) {
        expected = image + QByteArray(100, 'x');
        meanwhile = [&] { QFile file(romPath_); file.open(QIODevice::Append); file.write(QByteArray(100, 'x')); };
    } else {
        expected = other.Bytes();
        meanwhile = [&] { QFile::remove(romPath_); QFile::rename(replacement, romPath_); };
    }
    const QStringList before = Entries();

    CompanionRun run;
    {
        // The entries, of list2 entries 0 to 410 first, are the writes once the journal is durable.
        InjectedFaults faults(WriteStage::JournalDurable, FileStep::Write, 300, meanwhile);
        run = RunCompanionHere(Arguments({"import", "ROM", "CSV"}));
        QVERIFY2(faults.Seen() >= 300, "the change came after the write");
    }
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("%1: error: cannot write: another program cut, grew or replaced the file "
                                             "during the write; nothing was changed").arg(romPath_)),
             qPrintable(run.err));
    QCOMPARE(run.out, QString());
    VERIFY_SAME_BYTES(expected, ReadWholeFile(romPath_));
    QStringList left = before;
    left.removeAll(QStringLiteral("replacement.gba"));
    QCOMPARE(Entries(), change == QLatin1String("replaced") ? left : before);
}

// Where the file system gives no locks, reads go on with a word and edits are refused; a file
// without any write permission is refused to everyone, root too.
void ImageWritesTest::editsNeedLocksAndWritePermission()
{
    for (const char* command : {"get", "set"}) {
        CompanionRun run;
        {
            // Lock 1 is the lock on the image itself. The fault covers this single run, and the
            // checks after the block see normal locking again.
            InjectedFaults faults(FileStep::Lock, 1, ENOLCK);
            // Comparing with a QByteArray compares the text; two plain char pointers would be
            // compared by address.
            run = RunCompanionHere(command == QByteArray("get") ? QStringList{"get", romPath_, "001"}
                                                                : QStringList{"set", romPath_, "001", "--list2", "7"});
        }
        const QString reason = QStringLiteral("its file system gives no locks (%1)").arg(QString::fromLocal8Bit(std::strerror(ENOLCK)));
        if (command == QByteArray("get")) {
            QCOMPARE(run.status, 0);
            QVERIFY2(run.err.contains(QStringLiteral("%1: warning: read without a lock: %2").arg(romPath_, reason)), qPrintable(run.err));
            QVERIFY(run.out.startsWith(QStringLiteral("001  MonAa")));
        } else {
            QCOMPARE(run.status, 1);
            QVERIFY2(run.err.contains(QStringLiteral("%1: error: cannot write: %2, which keep two writers apart; nothing written")
                                          .arg(romPath_, reason)),
                     qPrintable(run.err));
        }
        VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
    }

    // No write bit is left for anyone. The refusal is expected for root as well, so unlike other
    // cases this one has no skip.
    QVERIFY(QFile::setPermissions(romPath_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const CompanionRun protectedFile = RunCompanionHere({"set", romPath_, "001", "--list2", "7"});
    QCOMPARE(protectedFile.status, 1);
    QVERIFY2(protectedFile.err.contains(QStringLiteral("%1: error: cannot write: Permission denied (the file or its disk is "
                                                       "write-protected); nothing written (write into a copy "
                                                       "instead: -o COPY)").arg(romPath_)),
             qPrintable(protectedFile.err));
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
    // As offered.
    const QString copyPath = Path(QStringLiteral("copy.gba"));
    // Writing into a copy only reads the protected image, so the way out offered by the message
    // works.
    QCOMPARE(RunCompanionHere({"set", romPath_, "001", "--list2", "7", "-o", copyPath}).status, 0);
    VERIFY_SAME_BYTES(WithEntry(rom_->Bytes(), List2EntryOffset(rom_->Game(), 0), 7), ReadWholeFile(copyPath));
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
}

// A signal the caller ignores (nohup, a script's background job) stays ignored: the copy goes on.
void ImageWritesTest::ignoredSignalsStopNothing()
{
    for (const int signal : {SIGHUP, SIGINT}) {
        // The choice to ignore a signal belongs to the whole process, so it is made in a child and
        // does not reach the test program.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::signal(signal, SIG_IGN);
            // Raised at the first write that copies the image, where a signal that is not ignored
            // would stop the copy and remove it.
            InjectedFaults faults(FileStep::Write, 2, InjectedFaults::Signal(signal));
            ::_exit(RunCompanionHere(Arguments({"import", "ROM", "CSV", "-o", "DIR/copy.gba"})).status);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, qPrintable(QStringLiteral("status %1").arg(status)));
        VERIFY_SAME_BYTES(ImageWith(*rom_, Shifted(5), Shifted(7)), ReadWholeFile(Path(QStringLiteral("copy.gba"))));
        VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
        // Removed so that the next signal starts without a copy and cannot pass on the leftover of
        // this one.
        QVERIFY(QFile::remove(Path(QStringLiteral("copy.gba"))));
    }
}

void ImageWritesTest::secondWriterWaitsThenRefuses()
{
    QProcess second;
    {
        // Holds the lock for editing as long as this object lives. The second writer has to finish
        // inside the block, or it would find the lock free.
        const ImageFile first(romPath_.toStdString(), ImageFile::Use::Edit);
        QVERIFY(first.IsOpen());
        second.start(QStringLiteral(ZZE_COMPANION), {"set", romPath_, "001", "--list2", "7"});
        // 30 seconds is the test's own limit. The second writer is expected to give up earlier by
        // itself and exit with status 1.
        QVERIFY(second.waitForFinished(30000));
    }
    QCOMPARE(second.exitCode(), 1);
    const QString err = QString::fromUtf8(second.readAllStandardError());
    QVERIFY2(err.contains(QStringLiteral("%1: error: another program is writing to this file; nothing written").arg(romPath_)),
             qPrintable(err));
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));

    // With the lock free again, the same command writes.
    QProcess again;
    again.start(QStringLiteral(ZZE_COMPANION), {"set", romPath_, "001", "--list2", "7"});
    QVERIFY(again.waitForFinished(30000));
    QCOMPARE(again.exitCode(), 0);
    VERIFY_SAME_BYTES(WithEntry(rom_->Bytes(), List2EntryOffset(rom_->Game(), 0), 7), ReadWholeFile(romPath_));
}

// Writers of one image killed at random moments while readers read its history: afterwards the
// image is what the original and the recorded writes, in their order, make of it, byte for
// byte; each record found the bytes the one before it left.
void ImageWritesTest::killedWritersLeaveTheHistoryTrue()
{
    // Returns the child's process id to the parent. The child loops until it is killed: writer 0
    // reads the history, and writers 1 to 5 each set list2 of a creature of their own, writer 1
    // that of creature 002.
    const auto startWriter = [&](int writer) {
        const pid_t child = ::fork();
        if (child == 0) {
            const QString creature = QStringLiteral("%1").arg(writer + 1, 3, 10, QLatin1Char('0'));
            // Counts from 1 to 900 and starts again: after 900 comes 900 % 900 + 1 = 1.
            for (int value = 1;; value = value % 900 + 1) {
                const CompanionRun run = RunCompanionHere(
                    writer == 0 ? QStringList{"history", romPath_}
                                : QStringList{"set", romPath_, creature, "--list2", QString::number(value)});
                // A child has no other way to tell the parent that one of its writes is missing
                // from the history. The file's mere existence relaxes the checks below.
                QFile told(Path(QStringLiteral("told.txt")));
                if (run.err.contains(QLatin1String("not in the history")) && told.open(QIODevice::Append))
                    told.write(run.err.toUtf8());
            }
        }
        return child;
    };
    std::vector<pid_t> workers;
    for (int writer = 0; writer < 6; ++writer)
        workers.push_back(startWriter(writer));
    // A failed fork gives -1, and kill() with -1 would signal all processes this user may signal,
    // so the test has to stop before the loop.
    QVERIFY(std::find(workers.begin(), workers.end(), -1) == workers.end());
    // A fixed seed repeats the same pauses and victims, though the moment at which a kill hits a
    // writer still varies from run to run.
    std::srand(7);
    for (int kill = 0; kill < 150; ++kill) {
        ::usleep(static_cast<useconds_t>(2000 + std::rand() % 20000));
        // Picks writers 1 to 5. Worker 0, the reader, lives until the end.
        const std::size_t writer = 1 + static_cast<std::size_t>(std::rand()) % (workers.size() - 1);
        ::kill(workers[writer], SIGKILL);
        ::waitpid(workers[writer], nullptr, 0);
        // The killed child has been waited for, so the new writer takes over the same creature
        // with no second process writing it.
        workers[writer] = startWriter(static_cast<int>(writer));
        QVERIFY(workers[writer] > 0);
    }
    for (const pid_t worker : workers) {
        ::kill(worker, SIGKILL);
        ::waitpid(worker, nullptr, 0);
    }

    QCOMPARE(RunCompanionHere({"info", romPath_}).status, 0);  // undoes a write a kill interrupted
    const QByteArray image = ReadWholeFile(romPath_);
    // The history is read directly and not through the history command, because the checks need
    // the bytes of each entry. Besides the path it takes the file's identity and time of birth,
    // hence the open file.
    const RawFile file(romPath_.toStdString(), RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
    FileFacts facts;
    file.Facts(facts);
    const ImageHistory history = ReadImageHistory(ResolvedPath(romPath_.toStdString()), file.Identity(), facts.born);
    // Makes sure that enough writes completed between the kills for the checks below to mean
    // something.
    QVERIFY(history.records.size() > 20);
    // A writer killed while it appends must not leave a broken record behind.
    QCOMPARE(history.damaged, 0);
    // Only a write that said so (a lock held too long under load) may be missing.
    const bool toldUnrecorded = QFile::exists(Path(QStringLiteral("told.txt")));
    std::map<std::int64_t, JournalEntry> last;  // from the oldest record kept
    for (const HistoryRecord& record : history.records)
        for (const JournalEntry& entry : record.write.entries) {
            // Follows the chain for each offset: the old bytes of a record have to be the new
            // bytes of the one before it. The first record kept for an offset has nothing to be
            // compared with.
            if (const auto before = last.find(entry.offset); before != last.end() && !toldUnrecorded)
                QVERIFY2(before->second.newBytes == entry.oldBytes,
                         qPrintable(QStringLiteral("write %1 found other bytes than the one before left").arg(record.number)));
            last[entry.offset] = entry;
        }
    // Each writer's entry holds what its newest record left; a writer whose records were all
    // dropped by now is not told, one without any (killed before each of its writes under
    // load) holds what the image was made with, and nothing else changed.
    QByteArray expected = rom_->Bytes();
    // Where records were dropped or a write went unrecorded, the image's own bytes are taken, so
    // that such an entry cannot fail. Otherwise an entry without a record must hold its original
    // bytes.
    const QByteArray unknown = history.dropped > 0 || toldUnrecorded ? image : rom_->Bytes();
    for (int writer = 1; writer < 6; ++writer) {
        const std::int64_t offset = List2EntryOffset(rom_->Game(), writer);
        const auto newest = last.find(offset);
        const qsizetype at = static_cast<qsizetype>(offset);
        const bool known = newest != last.end() && !toldUnrecorded;
        // An entry is two bytes long, and both come from the same source: the newest record if
        // there is one, else the fallback above.
        expected[at] = known ? static_cast<char>(newest->second.newBytes[0]) : unknown[at];
        expected[at + 1] = known ? static_cast<char>(newest->second.newBytes[1]) : unknown[at + 1];
    }
    // Covers the whole image, so a byte changed outside the five entries would show up too.
    VERIFY_SAME_BYTES(expected, image);
    // The oldest record kept must still be accepted by number, despite all the writes after it.
    QCOMPARE(RunCompanionHere({"undo", romPath_, QString::number(history.records.front().number)}).status, 0);
}

void ImageWritesTest::simultaneousImportsNeverMix()
{
    const QString csvA = Path(QStringLiteral("a.csv"));
    const QString csvB = Path(QStringLiteral("b.csv"));
    QVERIFY(WriteWholeFile(csvA, FullCsv([](int) { return 111; }, [](int) { return 222; })));
    QVERIFY(WriteWholeFile(csvB, FullCsv([](int) { return 333; }, [](int) { return 444; })));
    // Each file gives the same pair of numbers to all creatures, so a mixture of the two imports
    // would equal neither image.
    const QByteArray imageA = ImageWith(*rom_, [](int) { return 111; }, [](int) { return 222; });
    const QByteArray imageB = ImageWith(*rom_, [](int) { return 333; }, [](int) { return 444; });

    for (int round = 0; round < 3; ++round) {
        // Starts each round from the original image, so the result of the round before cannot pass
        // for that of this one.
        QVERIFY(rom_->WriteTo(romPath_));
        QProcess a;
        QProcess b;
        a.start(QStringLiteral(ZZE_COMPANION), {"import", romPath_, csvA});
        b.start(QStringLiteral(ZZE_COMPANION), {"import", romPath_, csvB});
        QVERIFY(a.waitForFinished(30000) && b.waitForFinished(30000));
        // The second waits for the first, then applies its whole file over the first's.
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        const QByteArray after = ReadWholeFile(romPath_);
        // Either import may get the lock first, so either image is right, as long as it is whole.
        QVERIFY2(after == imageA || after == imageB, qPrintable(DescribeDifferences(imageA, after)));
    }
}

// An edit changes the file itself: every name of it (hard or symbolic link) sees the change,
// and it keeps its inode and permissions.
void ImageWritesTest::editKeepsTheFileAndItsLinks()
{
    const QString link = Path(QStringLiteral("link.gba"));
    const QString hardLink = Path(QStringLiteral("hard.gba"));
    QVERIFY(QFile::link(romPath_, link));
    QCOMPARE(::link(QFile::encodeName(romPath_).constData(), QFile::encodeName(hardLink).constData()), 0);
    QCOMPARE(::chmod(QFile::encodeName(romPath_).constData(), 0640), 0);
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(romPath_).constData(), &before), 0);

    const CompanionRun set = RunCompanionHere({"set", link, "001", "--list2", "7"});
    QCOMPARE(set.status, 0);
    // Its other name is in the same folder: only the name a write went through finds its journal.
    QVERIFY2(set.err.contains(QStringLiteral("this image has other names in its folder (hard links)"))
                 && !set.err.contains(QStringLiteral("other folders")),
             qPrintable(set.err));
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(romPath_).constData(), &after), 0);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_nlink, nlink_t{2});
    const QByteArray edited = WithEntry(rom_->Bytes(), List2EntryOffset(rom_->Game(), 0), 7);
    VERIFY_SAME_BYTES(edited, ReadWholeFile(romPath_));
    VERIFY_SAME_BYTES(edited, ReadWholeFile(hardLink));
}

// A new file (-o) lands where a symbolic link at the name points, also a link whose target does
// not exist yet; links in a circle are refused.
void ImageWritesTest::copyFollowsLinksToWhereTheyPoint()
{
    QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("out")));
    // The target is relative to the folder of the link and does not exist yet, so the link points
    // nowhere until the copy is written.
    QVERIFY(QFile::link(QStringLiteral("out/target.gba"), Path(QStringLiteral("dangling.gba"))));
    QCOMPARE(RunCompanionHere({"import", romPath_, fullCsv_, "-o", Path(QStringLiteral("dangling.gba"))}).status, 0);
    // The rename has to land on the target. Renaming onto the given name would replace the link
    // with a plain file.
    QVERIFY(QFileInfo(Path(QStringLiteral("dangling.gba"))).isSymLink());
    VERIFY_SAME_BYTES(ImageWith(*rom_, Shifted(5), Shifted(7)), ReadWholeFile(Path(QStringLiteral("out/target.gba"))));
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));

    // loop-a.csv leads to loop-b.csv and that one back again, so following the links would not
    // come to an end.
    QVERIFY(QFile::link(QStringLiteral("loop-b.csv"), Path(QStringLiteral("loop-a.csv"))));
    QVERIFY(QFile::link(QStringLiteral("loop-a.csv"), Path(QStringLiteral("loop-b.csv"))));
    const QStringList before = Entries();
    const CompanionRun loop = RunCompanionHere({"export", romPath_, "-o", Path(QStringLiteral("loop-a.csv"))});
    QCOMPARE(loop.status, 1);
    QVERIFY2(loop.err.contains(QStringLiteral("cannot write: its symbolic links lead round in a circle; nothing was changed")),
             qPrintable(loop.err));
    QCOMPARE(Entries(), before);
    QVERIFY(QFileInfo(Path(QStringLiteral("loop-a.csv"))).isSymLink());
}

void ImageWritesTest::sparseImageStaysSparseInACopy()
{
    const QString sparse = Path(QStringLiteral("sparse.gba"));
    {
        QFile file(sparse);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sets the length to 32 MiB without writing data; on a file system with holes almost
        // nothing is allocated, and the gaps read as zeros.
        QVERIFY(file.resize(32 * 1024 * 1024));
        const SupportedGame& game = rom_->Game();
        // Only the parts filled in here carry data: the four bytes of the game code, the names at
        // 11 bytes each, and the stretch from the list3 table to the end of the tables.
        for (const auto& [offset, length] : {std::pair{kGameCodeOffset, 4}, std::pair{game.firstNameEntry, 11 * kCreatureCount},
                                             std::pair{game.list3Table, int(TablesEnd(game) - game.list3Table)}}) {
            QVERIFY(file.seek(offset));
            QCOMPARE(file.write(rom_->Bytes().mid(offset, length)), qint64{length});
        }
    }
    // Far below the 32 MiB of length. A file system that stores the zeros goes past this limit,
    // and the check on the copy would mean nothing there.
    if (AllocatedBytes(sparse) > 1024 * 1024)
        QSKIP("this file system keeps no holes");
    const QByteArray before = ReadWholeFile(sparse);

    const QString copy = Path(QStringLiteral("copy.gba"));
    QCOMPARE(RunCompanionHere({"import", sparse, fullCsv_, "-o", copy}).status, 0);
    QVERIFY2(AllocatedBytes(copy) < 1024 * 1024, qPrintable(QString::number(AllocatedBytes(copy))));
    // Starts from the sparse file and not from rom_, because everything outside the parts written
    // above is zero.
    QByteArray expected = before;
    for (int i = 0; i < kCreatureCount; ++i) {
        SetEntry(expected, List2EntryOffset(rom_->Game(), i), static_cast<quint16>(Shifted(5)(i)));
        SetEntry(expected, List3EntryOffset(rom_->Game(), i), static_cast<quint16>(Shifted(7)(i)));
    }
    VERIFY_SAME_BYTES(expected, ReadWholeFile(copy));
    VERIFY_SAME_BYTES(before, ReadWholeFile(sparse));
}

void ImageWritesTest::notRegularFilesAreRefused_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("message");
    const QString notAFile = QStringLiteral("cannot read: not a regular file");
    const QString tooLarge = QStringLiteral("huge.csv: error: cannot read: larger than 4 MiB");
    // A FIFO can block its reader, a folder has no bytes to read and /dev/zero has no end. Each is
    // tried as the image of four commands and once as the CSV.
    for (const char* kind : {"fifo", "folder", "/dev/zero"}) {
        const QString path = QString::fromLatin1(kind).startsWith(QLatin1Char('/')) ? QString::fromLatin1(kind)
                                                                                   : QStringLiteral("DIR/%1").arg(kind);
        for (const QStringList& command : {QStringList{"info", path}, QStringList{"list", path},
                                           QStringList{"set", path, "001", "--list2", "1"}, QStringList{"import", path, "CSV"}})
            QTest::addRow("%s as the image of %s", kind, qPrintable(command[0])) << command << notAFile;
        QTest::addRow("%s as the CSV", kind) << QStringList{"import", "ROM", path} << notAFile;
    }
    QTest::newRow("CSV past the limit") << QStringList{"import", "ROM", "DIR/huge.csv"} << tooLarge;
}

void ImageWritesTest::notRegularFilesAreRefused()
{
    QFETCH(QStringList, command);
    QFETCH(QString, message);
    // Nothing writes to this FIFO, so a companion that opened it in the ordinary way would wait
    // and the test would hang.
    QCOMPARE(::mkfifo(QFile::encodeName(Path(QStringLiteral("fifo"))).constData(), 0600), 0);
    QVERIFY(QDir(folder_->path()).mkdir(QStringLiteral("folder")));
    QFile huge(Path(QStringLiteral("huge.csv")));
    // 4 * 1048576 + 1 = 4194305 bytes, one more than the limit. Resizing sets the length without
    // writing the data.
    QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize((4 << 20) + 1));
    huge.close();
    // "CSV" now means the oversized file, so an import whose image is a FIFO, a folder or a device
    // must complain about the image and not about the CSV.
    fullCsv_ = Path(QStringLiteral("huge.csv"));

    const CompanionRun run = RunCompanionHere(Arguments(command));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
}

void ImageWritesTest::outputNeverOverwritesAnInput_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("export over the image") << QStringList{"export", "ROM", "-o", "ROM"} << "is the image itself";
    QTest::newRow("export over a link to it") << QStringList{"export", "ROM", "-o", "DIR/link.gba"} << "is the image itself";
    // A hard link has a path of its own and is no symbolic link, so comparing or resolving names
    // does not find it; the files themselves have to be compared.
    QTest::newRow("export over a hard link") << QStringList{"export", "ROM", "-o", "DIR/hard.gba"} << "is the image itself";
    QTest::newRow("import over the CSV") << QStringList{"import", "ROM", "CSV", "-o", "CSV"} << "is the CSV itself";
    QTest::newRow("import over a link to the image")
        << QStringList{"import", "ROM", "CSV", "-o", "DIR/link.gba"} << "is the image itself";
    QTest::newRow("set over a hard link to the image")
        << QStringList{"set", "ROM", "001", "--list2", "7", "-o", "DIR/hard.gba"} << "is the image itself";
}

void ImageWritesTest::outputNeverOverwritesAnInput()
{
    QFETCH(QStringList, command);
    QFETCH(QString, message);
    // Both links are made for all rows, so that a row only has to name the one it wants.
    QVERIFY(QFile::link(romPath_, Path(QStringLiteral("link.gba"))));
    QCOMPARE(::link(QFile::encodeName(romPath_).constData(), QFile::encodeName(Path(QStringLiteral("hard.gba"))).constData()), 0);
    const QByteArray csv = ReadWholeFile(fullCsv_);

    const CompanionRun run = RunCompanionHere(Arguments(command));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(message) && run.err.contains(QStringLiteral("nothing written")), qPrintable(run.err));
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
    // The CSV is compared too, as one of the rows names it as the output.
    VERIFY_SAME_BYTES(csv, ReadWholeFile(fullCsv_));
}

void ImageWritesTest::verdictsAreWorded_data()
{
    QTest::addColumn<QByteArray>("image");  // empty: the test's image
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("stream");  // "out" or "err"
    QTest::addColumn<QString>("expected");

    SyntheticRom lower(*LookUpGame("AXVE"));
    lower.SetGameCode("axve");
    SyntheticRom junk(*LookUpGame("AXVE"));
    // Fills the whole name table, 411 entries of 11 bytes, with one value, so that no entry passes
    // for a name while code and version stay valid.
    junk.Bytes().replace(junk.Game().firstNameEntry, 11 * kCreatureCount, QByteArray(11 * kCreatureCount, '\x0A'));
    const QStringList info = {"info", "ROM"};
    QTest::newRow("info: unsupported") << lower.Bytes() << QByteArray() << info << 1 << "err"
                                       << "ruby.gba: error: unsupported ROM: game code \"axve\"";
    // The game code at 0xAC lies within the 4096 bytes that are kept, so the game is recognised
    // and its length is what fails.
    QTest::newRow("info: cut") << lower.Bytes().left(0x1000).replace(0xAC, 4, "AXVE") << QByteArray() << info << 1 << "err"
                               << "ruby.gba: error: too short for Tavrel Ruby (English): 4096 bytes";
    QTest::newRow("info: implausible") << junk.Bytes() << QByteArray() << info << 1 << "err"
                                       << "ruby.gba: error: only 0 of 411 name entries look like names";
    // Built on the image with unusable names, so the version has to be named as the reason
    // although the names would be refused as well.
    SyntheticRom revision = junk;
    revision.SetVersion(3);  // a version byte the release table does not know
    QTest::newRow("info: a later revision") << revision.Bytes() << QByteArray() << info << 1 << "out"
                                            << "version:   3 (a later revision)\n";
    QTest::newRow("set: a later revision")
        << revision.Bytes() << QByteArray() << QStringList{"set", "ROM", "001", "--list2", "1"} << 1 << "err"
        << "its version byte (at 0xBC) is 3: this is a later revision of the game, whose tables lie elsewhere; this "
           "program edits the first release (version 0); nothing written (use --force to write anyway)";

    const QByteArray h = "number,name,list2,list3";
    const QStringList import = {"import", "ROM", "DIR/edit.csv"};
    // The bad number stands on the third line of the file with each of the three endings, so
    // counting only LF would give a wrong line for CR.
    for (const char* ending : {"\n", "\r\n", "\r"})
        QTest::addRow("line numbers with %s", ending == QByteArray("\n") ? "LF" : ending == QByteArray("\r") ? "CR" : "CRLF")
            << QByteArray() << h + ending + "001,MonAa,1,900" + ending + "002,MonAb,x,899" + ending << import << 1
            << "err" << "edit.csv:3: error: list2 \"x\"";
    // The byte 9B on its own is not valid UTF-8, so the file is refused as a whole before any cell
    // is looked at.
    QTest::newRow("escape before bytes that are no UTF-8") << QByteArray() << h + "\n001,\x1B[2J\x9B,1,900\n" << import << 1 << "err"
                                                << "the file is not UTF-8 text";
    // A name that differs from the image's is only remarked on and the import goes on with status
    // 0. The remark shows the control bytes as \x escapes.
    QTest::newRow("escape sequence in a name") << QByteArray() << h + "\n001,\x1B]0;owned\x07,1,900\n" << import << 0
                                               << "err" << "the name \"\\x1B]0;owned\\x07\" differs";
    // The bytes C2 9B are valid UTF-8 for U+009B and so get past the encoding check. The literal
    // is split because the digit 2 would otherwise be read as part of the hex escape.
    QTest::newRow("C1 control in a name") << QByteArray() << h + "\n001,a\xC2\x9B" "2J,1,900\n" << import << 0 << "err"
                                          << "the name \"a\\u009B2J\" differs";
    // Four million digits are cut to the first 200 in the message, followed by the full length.
    QTest::newRow("a huge cell is quoted by its start and its length")
        << QByteArray() << h + "\n001,MonAa," + QByteArray(4000000, '9') + ",900\n" << import << 1 << "err"
        << "edit.csv:2: error: list2 \"" + QString(200, QLatin1Char('9')) + "...\" (4000000 bytes) is not a number";
    // The image gives this creature 1 and 900. Only list2 differs, so one entry is counted and the
    // equal list3 is not mentioned.
    QTest::newRow("dry run says what would change")
        << QByteArray() << h + "\n001,MonAa,7,900\n" << QStringList{"import", "ROM", "DIR/edit.csv", "--dry-run"} << 0
        << "out" << "001 MonAa: list2 1 -> 7\n1 entry would change; nothing written (dry run)\n";
    QTest::newRow("import says what it changed")
        << QByteArray() << h + "\n001,MonAa,7,900\n" << import << 0 << "out" << "001 MonAa: list2 1 -> 7\n1 entry changed in ";
    QTest::newRow("empty --list2") << QByteArray() << QByteArray() << QStringList{"set", "ROM", "005", "--list2", ""} << 1
                                   << "err" << "--list2 is empty";
    QTest::newRow("blank --list3") << QByteArray() << QByteArray() << QStringList{"set", "ROM", "005", "--list3", " "} << 1
                                   << "err" << "--list3 is empty";
    QTest::newRow("missing image") << QByteArray() << QByteArray() << QStringList{"get", "DIR/gone.gba", "001"} << 1 << "err"
                                   << "gone.gba: error: cannot read: No such file or directory";
}

void ImageWritesTest::verdictsAreWorded()
{
    QFETCH(QByteArray, image);
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, command);
    QFETCH(int, status);
    QFETCH(QString, stream);
    QFETCH(QString, expected);
    if (!image.isEmpty())
        QVERIFY(WriteWholeFile(romPath_, image));
    const QByteArray before = ReadWholeFile(romPath_);
    // Written for all rows, also where the command takes no CSV and the content is empty.
    QVERIFY(WriteWholeFile(Path(QStringLiteral("edit.csv")), csv));

    const CompanionRun run = RunCompanionHere(Arguments(command));
    QCOMPARE(run.status, status);
    const QString& text = stream == QLatin1String("out") ? run.out : run.err;
    QVERIFY2(text.contains(expected), qPrintable(run.out + run.err));
    // Both streams are searched in all rows, not only the one whose text is expected.
    QVERIFY2(!run.err.contains(QLatin1Char('\x1B')) && !run.out.contains(QLatin1Char('\x1B')), "a raw escape reached the terminal");
    // A failed command and a dry run have to leave the image as it was; a completed import is
    // meant to change it.
    if (status != 0 || command.contains(QStringLiteral("--dry-run")))
        VERIFY_SAME_BYTES(before, ReadWholeFile(romPath_));
}

// A name in another encoding than UTF-8 reaches the terminal escaped, as control characters do.
void ImageWritesTest::namesThatAreNoUtf8AreEscaped()
{
    std::ostringstream out;
    std::ostringstream err;
    // Kept as a std::string and given to RunCompanion directly, because these two bytes are not
    // valid UTF-8 and would be lost in a QString.
    const std::string name = folder_->path().toStdString() + "/bad\xFF\xFE.gba";
    QCOMPARE(RunCompanion({"get", name, "001"}, out, err), 1);
    QVERIFY2(err.str().find("/bad\\xFF\\xFE.gba: error: cannot read: No such file or directory") != std::string::npos,
             err.str().c_str());
}

void ImageWritesTest::failingStandardOutputIsAnError()
{
    for (const char* command : {"list", "export", "check", "info"}) {
        FailingBuffer buffer;
        std::ostream out(&buffer);
        const CompanionRun run = RunCompanionHere({command, romPath_}, out);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QStringLiteral("zindle-zodad: error: cannot write to standard output")), qPrintable(run.err));
    }

    // The real program with its output on a full device.
    QProcess full;
    full.setStandardOutputFile(QStringLiteral("/dev/full"));
    full.start(QStringLiteral(ZZE_COMPANION), {"list", romPath_});
    QVERIFY(full.waitForFinished(30000));
    QCOMPARE(full.exitCode(), 1);
    QVERIFY(full.readAllStandardError().contains("cannot write to standard output"));
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));

    // A write that completed is never told as a failure: the lost report has a status of its own.
    QProcess import;
    import.setStandardOutputFile(QStringLiteral("/dev/full"));
    import.start(QStringLiteral(ZZE_COMPANION), {"import", romPath_, fullCsv_});
    QVERIFY(import.waitForFinished(30000));
    QCOMPARE(import.exitCode(), 3);
    const QString err = QString::fromUtf8(import.readAllStandardError());
    QVERIFY2(err.startsWith(QStringLiteral("zindle-zodad: %1 was written; its report was lost\n").arg(romPath_)), qPrintable(err));
    VERIFY_SAME_BYTES(ImageWith(*rom_, Shifted(5), Shifted(7)), ReadWholeFile(romPath_));

    // A reader that went away (| head -c0) is a full output too, never a death by SIGPIPE.
    int output[2];
    int errors[2];
    QVERIFY(::pipe(output) == 0 && ::pipe(errors) == 0);
    ::close(output[0]);
    const QByteArray program = ZZE_COMPANION;
    const QByteArray image = QFile::encodeName(romPath_);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGPIPE, SIG_DFL);
        ::dup2(output[1], 1);
        ::dup2(errors[1], 2);
        ::execl(program.constData(), program.constData(), "set", image.constData(), "0A0", "--list2", "700", nullptr);
        ::_exit(127);
    }
    ::close(output[1]);
    ::close(errors[1]);
    const QByteArray told = ReadUntilClosed(errors[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 3, qPrintable(QStringLiteral("status %1").arg(status)));
    QVERIFY2(told.startsWith(QStringLiteral("zindle-zodad: %1 was written; its report was lost\n").arg(romPath_).toUtf8()),
             told.constData());
    VERIFY_SAME_BYTES(WithEntry(ImageWith(*rom_, Shifted(5), Shifted(7)), List2EntryOffset(rom_->Game(), 0x9F), 700),
                      ReadWholeFile(romPath_));

    // Where nothing was written, a reader gone is no error: the program ends as every shell
    // tool does in list | head, by SIGPIPE, and says nothing.
    QVERIFY(::pipe(output) == 0 && ::pipe(errors) == 0);
    ::close(output[0]);
    const pid_t lister = ::fork();
    if (lister == 0) {
        ::dup2(output[1], 1);
        ::dup2(errors[1], 2);
        ::execl(program.constData(), program.constData(), "list", image.constData(), nullptr);
        ::_exit(127);
    }
    ::close(output[1]);
    ::close(errors[1]);
    const QByteArray quiet = ReadUntilClosed(errors[0]);
    QCOMPARE(::waitpid(lister, &status, 0), lister);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE, qPrintable(QStringLiteral("status %1").arg(status)));
    QVERIFY2(quiet.isEmpty(), quiet.constData());
}

QTEST_GUILESS_MAIN(ImageWritesTest)
#include "test_image_writes.moc"
