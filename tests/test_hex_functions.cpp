/*
 * Checks the helpers that read file bytes as hex text, write hex text as bytes and reverse the
 * byte order of such text. The table rows give a file before the call, the call's arguments and
 * the result; the remaining cases arrange missing folders, read-only files and folders that refuse
 * new files. Each case works in a temporary folder made by init(), and a RecordingReporter that is
 * alive during the calls collects the failures they report. The settings case instead reads the
 * problem from the returned value.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

#include "rom/HexFunctions.h"
#include "RecordingReporter.h"
#include "TestFiles.h"

namespace {

// Takes ints so that values such as 0xFF can be listed without a narrowing error; the cast keeps
// the low eight bits.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// Works on its own copy, so the caller's array stays as it was. The length is unchanged as long as
// offset plus patch size lies within the array.
QByteArray WithBytesAt(QByteArray bytes, qsizetype offset, const QByteArray& patch)
{
    bytes.replace(offset, patch.size(), patch);
    return bytes;
}

// 32 bytes in which the value tells the place: offset i holds 0x40 + i, so offset 0 reads as 40
// and the last one, 0x1F, as 5F.
const QByteArray kPattern = [] {
    QByteArray bytes(0x20, '\0');
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0x40 + i);
    return bytes;
}();

} // namespace


class HexFunctionsTest : public QObject {
    Q_OBJECT
private slots:
    // Every case gets a fresh folder.
    void init()
    {
        // The assignment destroys the folder of the case before, with the files in it, once the
        // new folder has been made.
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }

    void readBytesAsHex_data();
    void readBytesAsHex();
    void writeHexAsBytes_data();
    void writeHexAsBytes();
    void swapHexByteOrder_data();
    void swapHexByteOrder();
    void failuresCarryTheSystemsNumberAndText();
    void romCallersNeverCreateAMissingFile();
    void readOnlyFileIsReadButNotWritten();
    void settingsThatCannotBeCreatedKeepTheReason();

private:
    QString Path() const { return folder_->filePath(QStringLiteral("file.bin")); }
    std::unique_ptr<QTemporaryDir> folder_;
};

// Each row: the file before (absent when "exists" is false), the call, and the whole file after.
void HexFunctionsTest::readBytesAsHex_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("failures");

    const QByteArray withWord = WithBytesAt(kPattern, 0x10, Bytes({0x0A, 0xFF}));
    // The text follows the order of the bytes in the file, 0A at 0x10 and then FF at 0x11; turning
    // a little-endian word round is left to SwapHexByteOrder.
    QTest::newRow("two bytes, low first") << true << withWord << 0x10 << 2 << "0AFF" << 0;
    QTest::newRow("first byte") << true << kPattern << 0 << 1 << "40" << 0;
    QTest::newRow("missing file gives 00") << false << QByteArray() << 0 << 1 << "00" << 0;
    QTest::newRow("empty file gives 00") << true << QByteArray() << 0 << 1 << "00" << 0;
    QTest::newRow("count 0") << true << kPattern << 4 << 0 << "" << 0;
    QTest::newRow("negative count") << true << kPattern << 4 << -3 << "" << 0;
    QTest::newRow("count 0 on a missing file") << false << QByteArray() << 0 << 0 << "" << 0;
    QTest::newRow("offset -1") << true << kPattern << -1 << 1 << "" << 1;
    QTest::newRow("at the end") << true << kPattern << 0x20 << 2 << "0000" << 0;
    // Offset 0x1F is the last byte and gives 5F; the two positions after the end read as 00 and
    // count as no failure.
    QTest::newRow("across the end") << true << kPattern << 0x1F << 3 << "5F0000" << 0;
    QTest::newRow("last 32-bit offset") << true << kPattern << 0x7FFFFFFF << 1 << "00" << 0;
    // Two bytes from 0x7FFFFFFF would need offset 0x80000000, beyond a signed 32-bit offset, so
    // the call fails. The row above reads only the last offset that fits.
    QTest::newRow("range past 32 bits") << true << kPattern << 0x7FFFFFFF << 2 << "" << 1;
}

void HexFunctionsTest::readBytesAsHex()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(int, offset);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QFETCH(int, failures);
    if (exists)
        QVERIFY(WriteWholeFile(Path(), before));

    // Must exist before the call, since it collects the failures reported while it lives.
    RecordingReporter reporter;
    QCOMPARE(QString::fromStdString(ReadBytesAsHex(Path().toStdString(), offset, count)), expected);
    QCOMPARE(static_cast<int>(reporter.failures.size()), failures);
    // A read never changes a file; a missing one is left behind empty.
    QVERIFY(QFile::exists(Path()));
    QCOMPARE(ReadWholeFile(Path()), before);
}

void HexFunctionsTest::writeHexAsBytes_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("hexText");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("failures");

    // An odd count of digits is read as if a 0 stood in front: "abc" becomes 0A BC.
    QTest::newRow("odd length at 4") << true << kPattern << 4 << "abc" << WithBytesAt(kPattern, 4, Bytes({0x0A, 0xBC})) << 0;
    QTest::newRow("either case") << true << kPattern << 0 << "ff0A" << WithBytesAt(kPattern, 0, Bytes({0xFF, 0x0A})) << 0;
    QTest::newRow("one digit") << true << kPattern << 2 << "7" << WithBytesAt(kPattern, 2, Bytes({0x07})) << 0;
    QTest::newRow("into an empty file") << true << QByteArray() << 0 << "01" << Bytes({0x01}) << 0;
    QTest::newRow("missing file is created") << false << QByteArray() << 0 << "01" << Bytes({0x01}) << 0;
    QTest::newRow("empty text creates the file") << false << QByteArray() << 0 << "" << QByteArray() << 0;
    // Pairs are handled from the left, and what came before the bad one stays: 12 is written at
    // offset 1, G4 stops the call with one failure.
    QTest::newRow("bad pair after a good one") << true << kPattern << 1 << "12G4" << WithBytesAt(kPattern, 1, Bytes({0x12})) << 1;
    QTest::newRow("bad first pair") << true << kPattern << 1 << "x1" << kPattern << 1;
    QTest::newRow("offset -1") << true << kPattern << -1 << "01" << kPattern << 1;
    // Writing at offset 5 of a two-byte file fills offsets 2 to 4 with zeros before AB.
    QTest::newRow("past the end") << true << Bytes({0x01, 0x02}) << 5 << "AB"
                                  << Bytes({0x01, 0x02, 0x00, 0x00, 0x00, 0xAB}) << 0;
    QTest::newRow("at the end") << true << Bytes({0x01, 0x02}) << 2 << "0304" << Bytes({0x01, 0x02, 0x03, 0x04}) << 0;
}

void HexFunctionsTest::writeHexAsBytes()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(int, offset);
    QFETCH(QString, hexText);
    QFETCH(QByteArray, after);
    QFETCH(int, failures);
    if (exists)
        QVERIFY(WriteWholeFile(Path(), before));

    RecordingReporter reporter;
    WriteHexAsBytes(Path().toStdString(), offset, hexText.toStdString());
    QCOMPARE(static_cast<int>(reporter.failures.size()), failures);
    QVERIFY(QFile::exists(Path()));
    VERIFY_SAME_BYTES(after, ReadWholeFile(Path()));
}

void HexFunctionsTest::swapHexByteOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("swapped");
    QTest::newRow("word") << "3412" << "1234";
    QTest::newRow("read from the file") << "9B01" << "019B";
    // Pairs change places but the digits within a pair do not: 12 34 AB becomes AB 34 12.
    QTest::newRow("three bytes") << "1234AB" << "AB3412";
    // The missing digit is supplied in front before swapping: ABC is taken as 0A BC and gives BC
    // 0A.
    QTest::newRow("odd length") << "ABC" << "BC0A";
    QTest::newRow("one digit") << "7" << "07";
    QTest::newRow("one pair") << "01" << "01";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("not examined") << "zz!?" << "!?zz";
}

void HexFunctionsTest::swapHexByteOrder()
{
    QFETCH(QString, text);
    QFETCH(QString, swapped);
    QCOMPARE(QString::fromStdString(SwapHexByteOrder(text.toStdString())), swapped);
}

void HexFunctionsTest::failuresCarryTheSystemsNumberAndText()
{
    RecordingReporter reporter;
    // Two different system errors are provoked: a path through a folder that does not exist, then
    // a write to a path that is itself a folder.
    const std::string inMissingFolder = folder_->filePath(QStringLiteral("no/such/file.bin")).toStdString();
    QCOMPARE(QString::fromStdString(ReadBytesAsHex(inMissingFolder, 0, 1)), QString());
    WriteHexAsBytes(folder_->path().toStdString(), 0, "01");

    QCOMPARE(static_cast<int>(reporter.failures.size()), 2);
    QCOMPARE(reporter.failures[0].number, ENOENT);
    QCOMPARE(QString::fromStdString(reporter.failures[0].description), QString::fromLocal8Bit(strerror(ENOENT)));
    QCOMPARE(reporter.failures[1].number, EISDIR);
    QVERIFY(!QFile::exists(QString::fromStdString(inMissingFolder)));
}

void HexFunctionsTest::romCallersNeverCreateAMissingFile()
{
    RecordingReporter reporter;
    // With FileUse::Image a missing file is a failure with an empty result, where the tables
    // above, which pass no use, expect 00 and a new empty file.
    QCOMPARE(QString::fromStdString(ReadBytesAsHex(Path().toStdString(), 0, 2, FileUse::Image)), QString());
    WriteHexAsBytes(Path().toStdString(), 0, "0102", FileUse::Image);
    QCOMPARE(static_cast<int>(reporter.failures.size()), 2);
    QCOMPARE(reporter.failures[0].number, ENOENT);
    QCOMPARE(reporter.failures[1].number, ENOENT);
    QVERIFY(!QFile::exists(Path()));
}

void HexFunctionsTest::readOnlyFileIsReadButNotWritten()
{
    QVERIFY(WriteWholeFile(Path(), kPattern));
    const ReadOnlyFile readOnly(Path());
    // File modes do not bind some users, root for one, so the case is skipped where the protection
    // has no effect.
    if (!readOnly.Effective())
        QSKIP("this machine cannot make a file read-only for this user");

    RecordingReporter reporter;
    // Offsets 1 and 2 of the pattern hold 0x41 and 0x42.
    QCOMPARE(QString::fromStdString(ReadBytesAsHex(Path().toStdString(), 1, 2)), QStringLiteral("4142"));
    QCOMPARE(static_cast<int>(reporter.failures.size()), 0);
    WriteHexAsBytes(Path().toStdString(), 1, "0000");
    QCOMPARE(static_cast<int>(reporter.failures.size()), 1);
    QCOMPARE(ReadWholeFile(Path()), kPattern);
}

// A settings file that does not exist in a folder that cannot take one: the failure is the
// folder's refusal, not a "no such file" of a read-only retry.
void HexFunctionsTest::settingsThatCannotBeCreatedKeepTheReason()
{
    const QString folder = folder_->filePath(QStringLiteral("program"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup));
    const QString probe = folder + QStringLiteral("/probe");
    // Tries to create a file instead of looking at the mode bits, which do not say what a
    // privileged user may do. The probe is removed again, so the folder stays empty.
    const auto writable = [&probe] {
        QFile file(probe);
        const bool created = file.open(QIODevice::WriteOnly);
        QFile::remove(probe);
        return created;
    };
    // Root writes anyway: the immutable attribute stops even root.
    const bool immutable = writable() && QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder}) == 0;
    // Probed again after chattr, so it covers both an ordinary user stopped by the mode and root
    // stopped by the attribute.
    const bool refused = !writable();
    const HexRead read = ReadBytesAsHexOrProblem((folder + QStringLiteral("/qvsettings.ini")).toStdString(), 0, 1, FileUse::Settings);
    if (immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder});
    // Attribute and mode are restored before any check below, because a failed check or a skip
    // returns at once and would leave a folder that cannot be cleaned up.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!refused)
        QSKIP("this machine cannot make a folder read-only for this user");
    QCOMPARE(read.problem.kind, FileProblem::Kind::System);
    // Missing write permission normally gives EACCES and the immutable attribute EPERM. ENOENT
    // must not pass here.
    QVERIFY2(read.problem.errorNumber == EACCES || read.problem.errorNumber == EPERM,
             qPrintable(QString::fromStdString(DescribeFileProblem(read.problem))));
}

QTEST_GUILESS_MAIN(HexFunctionsTest)
#include "test_hex_functions.moc"
