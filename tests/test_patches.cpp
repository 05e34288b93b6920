// Patches: what the companion writes is applied byte for byte by an independent reader (mGBA's),
// patches written by a second, minimal writer of the test's own are taken in as one write that
// undo takes back, and a patch for another image, damaged, cut or past a format's reach is
// refused with nothing written.
#include <QTest>

#include "CompanionRun.h"
#include "StateFolder.h"
#include "SyntheticRom.h"
#include "TestFiles.h"

#ifdef ZZE_HAVE_MGBA
#include <mgba-util/patch.h>
#include <mgba-util/vfs.h>
#endif

namespace {

// The second writer, from the formats' descriptions alone.
quint32 BitwiseCrc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray Number(quint64 value)
{
    QByteArray out;
    for (;;) {
        const char low = static_cast<char>(value & 0x7F);
        value >>= 7;
        if (value == 0)
            return out + static_cast<char>(low | 0x80);
        out += low;
        value -= 1;
    }
}

QByteArray Word(quint32 value)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(value >> (8 * i));
    return out;
}

QByteArray WithChecksums(QByteArray patch, const QByteArray& source, const QByteArray& target)
{
    patch += Word(BitwiseCrc32(source)) + Word(BitwiseCrc32(target));
    return patch + Word(BitwiseCrc32(patch));
}

struct Change {
    qsizetype offset;
    QByteArray bytes;
};

QByteArray WithChanges(QByteArray image, const QList<Change>& changes)
{
    for (const Change& change : changes)
        image.replace(change.offset, change.bytes.size(), change.bytes);
    return image;
}

// IPS: one record a change, the last as a run of one byte repeated.
QByteArray TestIps(const QList<Change>& changes)
{
    QByteArray patch = "PATCH";
    for (const Change& change : changes) {
        const auto offset = static_cast<quint32>(change.offset);
        patch += static_cast<char>(offset >> 16) + QByteArray(1, static_cast<char>(offset >> 8)) + static_cast<char>(offset);
        const bool run = &change == &changes.back() && change.bytes.count(change.bytes[0]) == change.bytes.size();
        if (run)
            patch += QByteArray(2, '\0') + static_cast<char>(change.bytes.size() >> 8) + static_cast<char>(change.bytes.size())
                   + change.bytes[0];
        else
            patch += static_cast<char>(change.bytes.size() >> 8) + QByteArray(1, static_cast<char>(change.bytes.size())) + change.bytes;
    }
    return patch + "EOF";
}

QByteArray TestUps(const QByteArray& source, const QList<Change>& changes)
{
    const QByteArray target = WithChanges(source, changes);
    QByteArray patch = "UPS1" + Number(source.size()) + Number(target.size());
    qsizetype at = 0;
    for (const Change& change : changes) {
        patch += Number(static_cast<quint64>(change.offset - at));
        for (qsizetype i = 0; i < change.bytes.size(); ++i)
            patch += static_cast<char>(change.bytes[i] ^ source[change.offset + i]);
        patch += '\0';
        at = change.offset + change.bytes.size() + 1;
    }
    return WithChecksums(patch, source, target);
}

// BPS through copies: the source's bytes copied from where the last copy ended (its relative
// moves), the changed bytes read from the patch.
QByteArray TestBps(const QByteArray& source, const QList<Change>& changes)
{
    const QByteArray target = WithChanges(source, changes);
    QByteArray patch = "BPS1" + Number(source.size()) + Number(target.size()) + Number(0);
    qsizetype out = 0;
    qsizetype sourceAt = 0;
    const auto copy = [&](qsizetype length) {
        if (length <= 0)
            return;
        const qsizetype move = out - sourceAt;
        patch += Number(static_cast<quint64>(length - 1) << 2 | 2)
               + Number(static_cast<quint64>(move < 0 ? -move : move) << 1 | (move < 0 ? 1 : 0));
        sourceAt = out + length;
        out += length;
    };
    for (const Change& change : changes) {
        copy(change.offset - out);
        patch += Number(static_cast<quint64>(change.bytes.size() - 1) << 2 | 1) + change.bytes;
        out += change.bytes.size();
    }
    copy(target.size() - out);
    return WithChecksums(patch, source, target);
}

#ifdef ZZE_HAVE_MGBA
// What mGBA's own patcher makes of base.
QByteArray AppliedByMgba(const QString& patchPath, const QByteArray& base)
{
    VFile* file = VFileOpen(QFile::encodeName(patchPath).constData(), O_RDONLY);
    if (!file)
        return "no file";
    Patch patch{};
    QByteArray out;
    if (loadPatch(file, &patch)) {
        out.resize(static_cast<qsizetype>(patch.outputSize(&patch, static_cast<size_t>(base.size()))));
        if (!patch.applyPatch(&patch, base.constData(), static_cast<size_t>(base.size()), out.data(), static_cast<size_t>(out.size())))
            out = "refused";
    } else {
        out = "not loaded";
    }
    file->close(file);
    return out;
}
#endif

} // namespace

class PatchesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void anIndependentReaderMakesTheImage_data();
    void anIndependentReaderMakesTheImage();
    void patchesOfAnotherWriterAreTakenInAndUndone_data();
    void patchesOfAnotherWriterAreTakenInAndUndone();
    void badPatchesWriteNothing_data();
    void badPatchesWriteNothing();
    void whatNumberEntriesCannotHoldGoesIntoACopy();
    void eachFormatsLimits();

private:
    QString Path(const QString& name) const { return folder_->filePath(name); }
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<StateFolder> state_;
    std::unique_ptr<SyntheticRom> rom_;
    QString romPath_;
};

void PatchesTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    // The last test's folder goes first: it puts back the variables it found.
    state_.reset();
    state_ = std::make_unique<StateFolder>();
    rom_ = std::make_unique<SyntheticRom>(*LookUpGame("BPRE"));
    for (int i = 0; i < kCreatureCount; ++i) {  // the regional order in step, for order
        rom_->SetList3(i, static_cast<quint16>(i + 1));
        SetEntry(rom_->Bytes(), OrderEntryOffset(rom_->Game(), i + 1), SyntheticRom::DefaultList2(i));
    }
    romPath_ = Path(QStringLiteral("fire red.gba"));
    QVERIFY(rom_->WriteTo(romPath_));
}

void PatchesTest::anIndependentReaderMakesTheImage_data()
{
    QTest::addColumn<QList<QStringList>>("writes");  // ROM stands for the image
    QTest::addColumn<QStringList>("patchFrom");      // what patch is told besides ROM -o PATCH
    QTest::addColumn<QStringList>("formats");
    const QStringList all = {"bps", "ips", "ups"};
    const QStringList set = {"set", "ROM", "0A0", "--list2", "700", "--list3", "-"};
    QTest::newRow("a set") << QList<QStringList>{set} << QStringList{} << all;
    QTest::newRow("the writes after an import")
        << QList<QStringList>{{"import", "ROM", "CSV"}, set, {"set", "ROM", "19B", "--list2", "0"}} << QStringList{"--since", "2"}
        << all;
    QTest::newRow("an order")
        << QList<QStringList>{{"set", "ROM", "003", "--list3", "6"}, {"set", "ROM", "006", "--list3", "3"}, {"order", "ROM"}}
        << QStringList{} << all;
    QTest::newRow("writes and an undo")
        << QList<QStringList>{set, {"set", "ROM", "001", "--list2", "801"}, {"undo", "ROM"}} << QStringList{} << all;
    // Changes spread over the whole 32 MiB image: what IPS cannot reach.
    QTest::newRow("from a base, over 32 MiB") << QList<QStringList>{} << QStringList{"--from", "BASE"} << QStringList{"bps", "ups"};
}

// The companion's patch of writes applies, by mGBA's patcher, to the image as it was before them
// and gives the image as it is, byte for byte.
void PatchesTest::anIndependentReaderMakesTheImage()
{
#ifndef ZZE_HAVE_MGBA
#ifndef _WIN32  // the reader is Debian's: the Linux run applies the patches with it
    if (qEnvironmentVariable("CI") == QLatin1String("true"))
        QFAIL("mGBA's library (libmgba-dev) is missing: CI must install it");
#endif
    QSKIP("mGBA's library (libmgba-dev) is not installed: no independent reader to apply the patches");
#else
    QFETCH(QList<QStringList>, writes);
    QFETCH(QStringList, patchFrom);
    QFETCH(QStringList, formats);
    const QString csv = Path(QStringLiteral("numbers.csv"));
    QByteArray rows = "number,name,list2,list3\n";
    for (int i = 0; i < kCreatureCount; ++i)  // every National/Regional number another, the ????? numbers kept
        rows += QStringLiteral("%1,%2,%3,%4\n").arg(i + 1, 3, 16, QLatin1Char('0')).arg(SyntheticRom::DefaultName(i)).arg(i + 5).arg(i + 1).toUtf8();
    QVERIFY(WriteWholeFile(csv, rows));
    // From a base: a whole cartridge of 32 MiB (mGBA's IPS reads only the first 16 MiB of an image).
    const bool fromBase = patchFrom.contains(QStringLiteral("--from"));
    if (fromBase)
        QVERIFY(WriteWholeFile(romPath_, rom_->Bytes() + rom_->Bytes()));
    QByteArray base = ReadWholeFile(romPath_);
    const QString basePath = Path(QStringLiteral("base.gba"));
    QVERIFY(WriteWholeFile(basePath, base));
    int written = 0;
    for (QStringList write : writes) {
        write.replaceInStrings(QStringLiteral("ROM"), romPath_).replaceInStrings(QStringLiteral("CSV"), csv);
        const CompanionRun run = RunCompanionHere(write);
        QVERIFY2(run.status == 0, qPrintable(write.join(' ') + ": " + run.err));
        if (++written == 1 && patchFrom.contains(QStringLiteral("--since")))
            base = ReadWholeFile(romPath_);  // the patch holds the writes from the second on
    }
    if (fromBase) {
        QByteArray changed = base;
        for (qsizetype at = 0x100; at < changed.size(); at += 0x1FFFF3)
            changed[at] = static_cast<char>(changed[at] ^ 0x5A);
        QVERIFY(WriteWholeFile(romPath_, changed));
    }
    patchFrom.replaceInStrings(QStringLiteral("BASE"), basePath);
    const QByteArray now = ReadWholeFile(romPath_);
    for (const QString& format : formats) {
        const QString patch = Path(QStringLiteral("changes.") + format);
        const CompanionRun made = RunCompanionHere(QStringList{"patch", romPath_, "-o", patch} + patchFrom);
        QVERIFY2(made.status == 0, qPrintable(format + ": " + made.err));
        VERIFY_SAME_BYTES(now, AppliedByMgba(patch, base));
        VERIFY_SAME_BYTES(now, ReadWholeFile(romPath_));  // making a patch writes nothing else
    }
#endif
}

void PatchesTest::patchesOfAnotherWriterAreTakenInAndUndone_data()
{
    QTest::addColumn<QString>("format");
    for (const char* format : {"ips", "ups", "bps"})
        QTest::newRow(format) << QString::fromLatin1(format);
}

// A patch of three creatures' entries, written by the test's own writer, is taken in place as
// one write that undo takes back; the history names it.
void PatchesTest::patchesOfAnotherWriterAreTakenInAndUndone()
{
    QFETCH(QString, format);
    const QByteArray base = rom_->Bytes();
    const SupportedGame& game = rom_->Game();
    // In the file's order: the ????? list lies before the National/Regional one.
    const QList<Change> changes = {{List3EntryOffset(game, 0x9F), QByteArray("\x05\x01", 2)},  // every byte another
                                   {List2EntryOffset(game, 0), QByteArray("\xBC\x02", 2)},
                                   {List2EntryOffset(game, 410), QByteArray("\x07\x07", 2)}};
    const QByteArray patch = format == QLatin1String("ips")   ? TestIps(changes)
                           : format == QLatin1String("ups") ? TestUps(base, changes)
                                                            : TestBps(base, changes);
    const QString patchPath = Path(QStringLiteral("theirs.") + format);
    QVERIFY(WriteWholeFile(patchPath, patch));
#ifdef ZZE_HAVE_MGBA
    VERIFY_SAME_BYTES(WithChanges(base, changes), AppliedByMgba(patchPath, base));  // the test's writer is right
#endif

    const CompanionRun dryRun = RunCompanionHere({"apply", patchPath, romPath_, "--dry-run"});
    // Told as an import tells it: the changes, what check would say, the order table's places.
    QVERIFY2(dryRun.status == 0 && dryRun.out.contains(QStringLiteral("001 MonAa: list2 1 -> 700\n"))
                 && dryRun.out.contains(QStringLiteral("\n3 entries would change; nothing written (dry run)\n"))
                 && dryRun.out.contains(QStringLiteral("places of the regional order table would disagree"))
                 && dryRun.err.contains(QStringLiteral("list2 would have numbers outside 0 to 900 (19B MonPu (1799))")),
             qPrintable(dryRun.out + dryRun.err));
    VERIFY_SAME_BYTES(base, ReadWholeFile(romPath_));
    const CompanionRun applied = RunCompanionHere({"apply", patchPath, romPath_});
    QVERIFY2(applied.status == 0, qPrintable(applied.err));
    QCOMPARE(applied.err.contains(QStringLiteral("does not tell which image it is for")), format == QLatin1String("ips"));
    VERIFY_SAME_BYTES(WithChanges(base, changes), ReadWholeFile(romPath_));
    QVERIFY2(RunCompanionHere({"history", romPath_}).out.contains(QStringLiteral("apply %1, 3 entries: can be undone").arg(patchPath)),
             "the apply is not in the history");
    QCOMPARE(RunCompanionHere({"undo", romPath_}).status, 0);
    VERIFY_SAME_BYTES(base, ReadWholeFile(romPath_));
}

void PatchesTest::badPatchesWriteNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("told");
    const QString other = QStringLiteral("this patch is for another image: it expects a base of 16777216 bytes with CRC32 ");
    QTest::newRow("BPS for another image") << "bps" << "other base" << other;
    QTest::newRow("UPS for another image") << "ups" << "other base" << other;
    QTest::newRow("BPS, one byte changed") << "bps" << "byte" << "the patch is damaged: its own CRC32 is not that of its bytes";
    QTest::newRow("UPS, one byte changed") << "ups" << "byte" << "the patch is damaged: its own CRC32 is not that of its bytes";
    QTest::newRow("BPS, cut") << "bps" << "cut" << "the patch is damaged";
    QTest::newRow("IPS, cut in a record") << "ips" << "cut" << "the patch ends before its last record and checksums: it was cut";
    QTest::newRow("IPS without EOF") << "ips" << "no EOF" << "the IPS patch has no EOF after its records: it was cut";
    QTest::newRow("not a patch") << "bps" << "text" << "not a BPS, IPS or UPS patch";
}

void PatchesTest::badPatchesWriteNothing()
{
    QFETCH(QString, format);
    QFETCH(QString, damage);
    QFETCH(QString, told);
    const QByteArray base = rom_->Bytes();
    const QList<Change> changes = {{List2EntryOffset(rom_->Game(), 0), QByteArray("\xBC\x02", 2)}};
    QByteArray other = base;
    other[0x300] = 'x';
    const QByteArray& from = damage == QLatin1String("other base") ? other : base;
    QByteArray patch = format == QLatin1String("ips")   ? TestIps(changes)
                     : format == QLatin1String("ups") ? TestUps(from, changes)
                                                      : TestBps(from, changes);
    if (damage == QLatin1String("byte"))
        patch[6] = static_cast<char>(patch[6] ^ 1);
    else if (damage == QLatin1String("cut"))
        patch.chop(format == QLatin1String("ips") ? 4 : 6);
    else if (damage == QLatin1String("no EOF"))
        patch.chop(3);
    else if (damage == QLatin1String("text"))
        patch = "number,name,list2,list3\n";
    const QString patchPath = Path(QStringLiteral("bad.") + format);
    QVERIFY(WriteWholeFile(patchPath, patch));
    for (const QStringList& command : {QStringList{"apply", patchPath, romPath_},
                                       QStringList{"apply", patchPath, romPath_, "-o", Path(QStringLiteral("copy.gba"))}}) {
        const CompanionRun run = RunCompanionHere(command);
        QVERIFY2(run.status == 1 && run.err.contains(told) && run.err.contains(QStringLiteral("nothing written")),
                 qPrintable(run.err));
        VERIFY_SAME_BYTES(base, ReadWholeFile(romPath_));
        QVERIFY(!QFile::exists(Path(QStringLiteral("copy.gba"))));
    }
    const CompanionRun info = RunCompanionHere({"patch-info", patchPath});
    QCOMPARE(info.status, damage == QLatin1String("other base") ? 0 : 1);
}

// A patch that grows the image, or changes bytes besides the number tables, is refused in place
// and written into a copy as a whole; the original stays as it was.
void PatchesTest::whatNumberEntriesCannotHoldGoesIntoACopy()
{
    const QByteArray base = rom_->Bytes();
    QByteArray grown = base + QByteArray(0x1000, '\x11');
    grown[0x200] = 'Z';  // the header's end: no table
    const QString grownPath = Path(QStringLiteral("grown.gba"));
    QVERIFY(WriteWholeFile(grownPath, grown));
    const QString basePath = Path(QStringLiteral("base.gba"));
    QVERIFY(WriteWholeFile(basePath, base));
    const QString patch = Path(QStringLiteral("grow.bps"));
    QCOMPARE(RunCompanionHere({"patch", grownPath, "--from", basePath, "-o", patch}).status, 0);

    const CompanionRun inPlace = RunCompanionHere({"apply", patch, romPath_});
    QVERIFY2(inPlace.status == 1 && inPlace.err.contains(QStringLiteral("write it into a copy with -o COPY (nothing written)")),
             qPrintable(inPlace.err));
    VERIFY_SAME_BYTES(base, ReadWholeFile(romPath_));
    const QString copy = Path(QStringLiteral("hack.gba"));
    const CompanionRun intoCopy = RunCompanionHere({"apply", patch, romPath_, "-o", copy});
    QVERIFY2(intoCopy.status == 0 && intoCopy.out.contains(QStringLiteral("written into %1 as a whole image").arg(copy)),
             qPrintable(intoCopy.out + intoCopy.err));
    VERIFY_SAME_BYTES(grown, ReadWholeFile(copy));
    VERIFY_SAME_BYTES(base, ReadWholeFile(romPath_));
    const CompanionRun again = RunCompanionHere({"apply", patch, romPath_, "-o", copy});
    QCOMPARE(again.status, 0);  // over the user's own earlier copy, as export writes its CSV
    const CompanionRun ontoPatch = RunCompanionHere({"apply", patch, romPath_, "-o", patch});
    QVERIFY2(ontoPatch.status == 1 && ontoPatch.err.contains(QStringLiteral("the copy must go to another file")),
             qPrintable(ontoPatch.err));
}

// IPS: a record where "EOF" would start reads back (the record starts one byte earlier); a
// change past 16 MiB or a shorter image needs BPS. patch-info tells what a patch holds.
void PatchesTest::eachFormatsLimits()
{
    const QByteArray base = rom_->Bytes();
    const QString basePath = Path(QStringLiteral("base.gba"));
    QVERIFY(WriteWholeFile(basePath, base));
    QByteArray atEof = base;
    atEof[0x454F46] = static_cast<char>(atEof[0x454F46] ^ 0x33);
    const QString eofPath = Path(QStringLiteral("eof.gba"));
    QVERIFY(WriteWholeFile(eofPath, atEof));
    const QString ips = Path(QStringLiteral("eof.ips"));
    QCOMPARE(RunCompanionHere({"patch", eofPath, "--from", basePath, "-o", ips}).status, 0);
    QVERIFY2(ReadWholeFile(ips).startsWith(QByteArray("PATCH\x45\x4F\x45\x00\x02", 10)), ReadWholeFile(ips).toHex().constData());
    const QString copy = Path(QStringLiteral("copy.gba"));
    QCOMPARE(RunCompanionHere({"apply", ips, basePath, "-o", copy}).status, 0);
    VERIFY_SAME_BYTES(atEof, ReadWholeFile(copy));

    // Where "EOF" would start a record: inside a long run split into records, and as the one
    // byte that grows an image, the record starts a byte earlier with the target's byte there.
    QByteArray longRun = base;
    for (qsizetype at = 0x444F48; at < 0x454F51; ++at)  // 0x444F48 + 0xFFFE = 0x454F46
        longRun[at] = static_cast<char>(longRun[at] ^ 0x5A);
    QByteArray grown = base.left(0x454F00) + QByteArray(0x47, '\0');
    grown[0x454F45] = '\x55';
    const QString shortBase = Path(QStringLiteral("short base.gba"));
    QVERIFY(WriteWholeFile(shortBase, base.left(0x454F00)));
    for (const auto& [made, from] : {std::pair{longRun, basePath}, std::pair{grown, shortBase}}) {
        QVERIFY(WriteWholeFile(eofPath, made));
        QCOMPARE(RunCompanionHere({"patch", eofPath, "--from", from, "-o", ips}).status, 0);
        QCOMPARE(RunCompanionHere({"apply", ips, from, "-o", copy}).status, 0);
        VERIFY_SAME_BYTES(made, ReadWholeFile(copy));
#ifdef ZZE_HAVE_MGBA
        if (from == basePath)  // mGBA's IPS makes every grown image 16 MiB long
            VERIFY_SAME_BYTES(made, AppliedByMgba(ips, ReadWholeFile(from)));
#endif
    }

    QByteArray far = base;
    far += base;  // a cartridge of 32 MiB, changed past the first 16
    far[kSixteenMiB + 0x10] = 'F';
    QVERIFY(WriteWholeFile(copy, far));
    const CompanionRun past = RunCompanionHere({"patch", copy, "--from", basePath, "-o", Path(QStringLiteral("far.ips"))});
    QVERIFY2(past.status == 1 && past.err.contains(QStringLiteral("write a .bps or .ups patch instead (no patch written)")),
             qPrintable(past.err));
    QVERIFY(!QFile::exists(Path(QStringLiteral("far.ips"))));
    QVERIFY(WriteWholeFile(copy, base.left(kSixteenMiB / 2)));
    QCOMPARE(RunCompanionHere({"patch", copy, "--from", basePath, "-o", Path(QStringLiteral("short.ips"))}).status, 1);
    const QString bps = Path(QStringLiteral("short.bps"));
    QCOMPARE(RunCompanionHere({"patch", copy, "--from", basePath, "-o", bps}).status, 0);
    const CompanionRun info = RunCompanionHere({"patch-info", bps});
    QVERIFY2(info.status == 0 && info.out.contains(QStringLiteral("format:  BPS\n"))
                 && info.out.contains(QStringLiteral("base:    16777216 bytes, CRC32 "))
                 && info.out.contains(QStringLiteral("result:  8388608 bytes, CRC32 ")),
             qPrintable(info.out));
    // A name that names no format is a wrong command line; the arguments swapped are told so.
    QCOMPARE(RunCompanionHere({"patch", copy, "--from", basePath, "-o", Path(QStringLiteral("changes.txt"))}).status, 2);
    const CompanionRun swapped = RunCompanionHere({"apply", basePath, bps});
    QVERIFY2(swapped.status == 2 && swapped.err.contains(QStringLiteral("the arguments seem swapped; the patch comes first")),
             qPrintable(swapped.err));
    // Applied twice: the second time the image is already the result.
    QVERIFY(WriteWholeFile(copy, base));
    QCOMPARE(RunCompanionHere({"apply", bps, copy, "-o", Path(QStringLiteral("short.gba"))}).status, 0);
    const CompanionRun twice = RunCompanionHere({"apply", bps, Path(QStringLiteral("short.gba"))});
    QVERIFY2(twice.status == 0 && twice.out.contains(QStringLiteral("the image is already what this patch makes; nothing written")),
             qPrintable(twice.out + twice.err));
}

QTEST_GUILESS_MAIN(PatchesTest)
#include "test_patches.moc"
