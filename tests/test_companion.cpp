/*
 * Drives the companion's commands against a synthetic image in a temporary folder and compares
 * exit status, both output streams and complete files with what each test expects. Before each
 * test function and data row, init() builds a fresh image, held in memory as rom_ and on disk at
 * romPath_. Commands change the disk file alone, so rom_ serves as the reference: a test copies
 * its bytes, patches the entries it expects to change, and compares the result with the file read
 * back. A test that needs another starting image changes rom_ first and writes it out again before
 * it runs a command. The manual page tests need no image: they compare the pages with the command
 * table and with each other.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "cli/Commands.h"
#include "cli/MessageLanguage.h"
#include "messages/Translation.h"
#include "CompanionRun.h"
#include "StateFolder.h"
#include "SyntheticRom.h"
#include "TestFiles.h"

namespace {
// A fact planted in the image before a row's commands, and the order table's entries by ?????
// number as a row expects them.
using Plant = std::function<void(SyntheticRom&)>;
using OrderEntries = QList<QPair<int, int>>;

// French as a test writes it, with plain spaces, set as French sets it: a no-break space before
// : ; ? ! and inside « ».
QString FrenchTypography(QString text)
{
    // Each mark holds one plain space, and only that space is swapped, so "erreur : commande" gets
    // its no-break space before the colon, while the colons in "CSV:1:" have no space in front and
    // stay as they are. The opening guillemet is listed with the space after it, the closing one
    // with the space before it.
    const QChar noBreak(0x00A0);
    for (const char* mark : {" :", " ;", " ?", " !", "\u00AB ", " \u00BB"}) {
        const QString plain = QString::fromUtf8(mark);
        text.replace(plain, QString(plain).replace(QLatin1Char(' '), noBreak));
    }
    // Empty text stays empty, which commonMistakesNameTheFix() relies on to recognise a row
    // without French wording.
    return text;
}
} // namespace

// Lets a row's Plant pass through addColumn and QFETCH, which handle a column by its meta type.
// Both must name the same type, or Qt Test stops at the fetch.
Q_DECLARE_METATYPE(Plant)

class CompanionTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before each test function, and before each row of one that has data.
    // Every other private slot counts as a test, except that one whose name ends in _data fills
    // the rows for its namesake, so helpers belong outside this section.
    void init();
    void exportEditImportChangesOnlyThoseEntries();
    void importSaysWhatItLeaves();
    void dryRunAndCopyLeaveTheImageAlone();
    void hostileCsvChangesNothing_data();
    void hostileCsvChangesNothing();
    void setAndGetOneCreature();
    void listAndCheckReport();
    void infoDescribesTheImage();
    void implausibleImageNeedsForce();
    void refusedImages_data();
    void refusedImages();
    void helpVersionAndUsage();
    void manualPageListsTheCommands_data();
    void manualPageListsTheCommands();
    void frenchManualPageKeepsWhatIsTyped();
    void laterRevisionsAreEditedAtTheirOwnTables_data();
    void laterRevisionsAreEditedAtTheirOwnTables();
    void orderTableIsCheckedAndBroughtInStep();
    void orderWritesNationalNumbersOnly_data();
    void orderWritesNationalNumbersOnly();
    void commonMistakesNameTheFix_data();
    void commonMistakesNameTheFix();
    void creaturesByName();
    void creaturesByTheirNumbers_data();
    void creaturesByTheirNumbers();

private:
    // The name is joined to the current test's folder; nothing is created. folder_ must be set, so
    // this can only be used once init() has made it.
    QString Path(const QString& name) const { return folder_->filePath(name); }
    // Replaced by init() each time, and a QTemporaryDir removes its folder when destroyed, so no
    // file of one row is there for the next.
    std::unique_ptr<QTemporaryDir> folder_;
    // The expected state in memory. Changing it does nothing to the file until WriteTo(romPath_)
    // runs, and a command's changes to the file don't come back here.
    std::unique_ptr<SyntheticRom> rom_;
    QString romPath_;
};

// The replaced folder goes with its files, so tests may write, rename or cut images freely. With
// the default numbers, creature index i holds list2 i + 1 and list3 900 - i, and is typed as i + 1
// in hexadecimal: index 159 is 0A0, with 160 and 741. Most numbers in the tests below follow from
// this.
void CompanionTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    rom_ = std::make_unique<SyntheticRom>(*LookUpGame("AXVE"));
    romPath_ = Path(QStringLiteral("ruby.gba"));
    QVERIFY(rom_->WriteTo(romPath_));
}

// Numbers copied from an image of the other language: one line says the names differ, --quiet
// leaves it out; numbers that end up shared or out of range are told as check tells them.
void CompanionTest::importSaysWhatItLeaves()
{
    // The CSV comes from the English image, so its 411 names are all of the "MonAa" kind. The
    // French image then gets "Nom0" to "Nom410", so that no row's name matches and the warning
    // must count 411.
    const QString csvPath = Path(QStringLiteral("numbers.csv"));
    QCOMPARE(RunCompanionHere({"export", romPath_, "-o", csvPath}).status, 0);
    SyntheticRom french(*LookUpGame("AXVF"));
    // An entry is the encoded text closed by 0xFF; SetNameEntry pads the rest with 0x00.
    for (int i = 0; i < kCreatureCount; ++i)
        french.SetNameEntry(i, EncodeWestern("Nom") + EncodeWestern(qPrintable(QString::number(i))) + '\xFF');
    const QString frenchPath = Path(QStringLiteral("rubis.gba"));
    QVERIFY(french.WriteTo(frenchPath));
    // Both images hold the same default numbers, so the names are the only difference to tell. As
    // names are never written, the same import with --quiet would warn again if the option did
    // nothing.
    const CompanionRun copied = RunCompanionHere({"import", frenchPath, csvPath});
    QCOMPARE(copied.status, 0);
    QCOMPARE(copied.err, QStringLiteral("%1: warning: the names differ from the image's in 411 rows (a CSV of an image in "
                                        "another language?); names are never written, only the numbers (--quiet leaves "
                                        "this out)\n").arg(csvPath));
    const CompanionRun quiet = RunCompanionHere({"import", frenchPath, csvPath, "--quiet"});
    QCOMPARE(quiet.status, 0);
    QCOMPARE(quiet.err, QString());

    // The header and rows here end in plain line feeds and the number has no "#", unlike what
    // export writes; import takes both forms.
    QVERIFY(WriteWholeFile(csvPath, "number,name,list2,list3\n001,MonAa,2,1000\n"));
    const CompanionRun refused = RunCompanionHere({"import", romPath_, csvPath});
    QCOMPARE(refused.status, 1);  // a number past 900 is refused, as ever
    // 001 takes number 2, which 002 already holds by default. Its list3 stays 900, the highest
    // number allowed, so exactly one entry changes and only list2 has something to tell.
    QVERIFY(WriteWholeFile(csvPath, "number,name,list2,list3\n001,MonAa,2,900\n"));
    // The dry run comes first because it leaves the image as it was, so the real import after it
    // meets the same conflict. The wording must differ between them: "would have" and "nothing
    // refused" here, "now has" and "written all the same" there.
    const CompanionRun dryRun = RunCompanionHere({"import", romPath_, csvPath, "--dry-run"});
    QCOMPARE(dryRun.err, QStringLiteral("%1: warning: list2 would have creatures sharing a number (2: 001 MonAa, 002 MonAb), "
                                        "as check reports; nothing refused\n").arg(romPath_));
    const CompanionRun shared = RunCompanionHere({"import", romPath_, csvPath});
    QCOMPARE(shared.status, 0);
    QCOMPARE(shared.err, QStringLiteral("%1: warning: list2 now has creatures sharing a number (2: 001 MonAa, 002 MonAb), "
                                        "as check reports; written all the same\n").arg(romPath_));
    // A shared number is a warning and no refusal: the entry must really be in the file, and
    // nothing else may differ.
    VERIFY_SAME_BYTES(WithEntry(rom_->Bytes(), List2EntryOffset(rom_->Game(), 0), 2), ReadWholeFile(romPath_));

    // set tells the same of the numbers it makes shared, and only those; no word of the order
    // table, which no place of disagrees with.
    QVERIFY(rom_->WriteTo(romPath_));
    // 01A is index 25. Number 25 in list2 belongs to 019 (index 24), and 850 in list3 to 033
    // (index 50, as 900 - 50 = 850), so one command causes a clash in each list and must give two
    // warnings.
    const CompanionRun set = RunCompanionHere({"set", romPath_, "01A", "--list2", "25", "--list3", "850"});
    QCOMPARE(set.status, 0);
    // The path stands in both warnings, and one arg() call fills both, since it replaces every
    // occurrence of the lowest-numbered marker.
    QCOMPARE(set.err, QStringLiteral("%1: warning: list2 now has creatures sharing a number (25: 019 MonAy, 01A MonAz), "
                                     "as check reports; written all the same\n%1: warning: list3 now has creatures sharing "
                                     "a number (850: 01A MonAz, 033 MonBy), as check reports; written all the same\n")
                                  .arg(romPath_));
    QVERIFY2(!set.out.contains(QStringLiteral("order")), qPrintable(set.out));
    // The default list2 numbers end at 411, so 600 is free. The clashes on 25 and 850 from the
    // command before are still in the image, so an empty error output also shows that set keeps
    // quiet about numbers it didn't make shared.
    const CompanionRun own = RunCompanionHere({"set", romPath_, "01B", "--list2", "600"});
    QVERIFY2(own.status == 0 && own.err.isEmpty(), qPrintable(own.err));  // a number no other creature holds
}

// The round trip a user makes with a spreadsheet: export, edit three cells, import. The three
// edits cover a plain number, an emptied cell, and zero, which are stored in three different ways.
void CompanionTest::exportEditImportChangesOnlyThoseEntries()
{
    const QString csvPath = Path(QStringLiteral("numbers.csv"));
    const CompanionRun exported = RunCompanionHere({"export", romPath_, "-o", csvPath});
    QCOMPARE(exported.status, 0);
    QCOMPARE(exported.err, QString());
    QByteArray csv = ReadWholeFile(csvPath);
    // The export starts with the UTF-8 byte order mark, ends its lines with CR LF and puts "#" in
    // front of each creature number. The replacements below match these exact bytes.
    QVERIFY(csv.startsWith("\xEF\xBB\xBFnumber,name,list2,list3\r\n#001,MonAa,1,900\r\n"));

    // Each pattern includes the line ends around its row, so it can match only that whole row. A
    // pattern that matched nothing would leave the CSV as it was, and the count of 3 changed
    // entries below would then fail.
    csv.replace("\r\n#002,MonAb,2,899\r\n", "\r\n#002,MonAb,500,899\r\n");
    // An emptied cell means no number, which import reports as "-" and stores as 0xFFFF.
    csv.replace("\r\n#0A0,MonGd,160,741\r\n", "\r\n#0A0,MonGd,160,\r\n");
    // Zero is a number of its own and is stored as 0, not as none. This row also drops the "#", so
    // one file mixes both ways of writing a creature number.
    csv.replace("\r\n#19B,MonPu,411,490\r\n", "\r\n19B,MonPu,0,490\r\n");
    QVERIFY(WriteWholeFile(csvPath, csv));

    const CompanionRun imported = RunCompanionHere({"import", romPath_, csvPath});
    QCOMPARE(imported.status, 0);
    QCOMPARE(imported.err, QString());
    QVERIFY(imported.out.contains(QStringLiteral("002 MonAb: list2 2 -> 500")));
    QVERIFY(imported.out.contains(QStringLiteral("0A0 MonGd: list3 741 -> -")));
    QVERIFY(imported.out.contains(QStringLiteral("3 entries changed")));

    const SupportedGame& game = rom_->Game();
    // Entry offsets take the index from 0, one less than the creature number: 002 is index 1, 0A0
    // (160) is 159 and 19B (411) is 410.
    QByteArray expected = WithEntry(rom_->Bytes(), List2EntryOffset(game, 1), 500);
    expected = WithEntry(expected, List3EntryOffset(game, 159), 0xFFFF);
    expected = WithEntry(expected, List2EntryOffset(game, 410), 0);
    VERIFY_SAME_BYTES(expected, ReadWholeFile(romPath_));

    // Applying the same file again changes nothing.
    QVERIFY(RunCompanionHere({"import", romPath_, csvPath}).out.contains(QStringLiteral("0 entries changed")));
    VERIFY_SAME_BYTES(expected, ReadWholeFile(romPath_));
}

// Two ways of importing that must not touch the image: --dry-run, which writes nothing, and -o,
// which puts the result into another file. Both report or carry the same two changes to 005.
void CompanionTest::dryRunAndCopyLeaveTheImageAlone()
{
    const QString csvPath = Path(QStringLiteral("one.csv"));
    // The empty last field clears list3, so the row makes two changes: list2 from 5 to 300, and
    // list3 from 896 (900 - 4) to none. The other 410 creatures have no row and keep their
    // numbers.
    QVERIFY(WriteWholeFile(csvPath, "number,name,list2,list3\n005,MonAe,300,\n"));

    const CompanionRun dryRun = RunCompanionHere({"import", romPath_, csvPath, "--dry-run"});
    QCOMPARE(dryRun.status, 0);
    QVERIFY(dryRun.out.contains(QStringLiteral("005 MonAe: list2 5 -> 300")));
    QVERIFY(dryRun.out.contains(QStringLiteral("005 MonAe: list3 896 -> -")));
    QVERIFY(dryRun.out.contains(QStringLiteral("2 entries would change; nothing written")));
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));

    const QString copyPath = Path(QStringLiteral("edited.gba"));
    QCOMPARE(RunCompanionHere({"import", romPath_, csvPath, "-o", copyPath}).status, 0);
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
    const SupportedGame& game = rom_->Game();
    // The copy must be the whole image with the two entries of index 4 changed, not just the
    // edited part.
    VERIFY_SAME_BYTES(WithEntry(WithEntry(rom_->Bytes(), List2EntryOffset(game, 4), 300), List3EntryOffset(game, 4), 0xFFFF),
                      ReadWholeFile(copyPath));
}

void CompanionTest::hostileCsvChangesNothing_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");
    const QByteArray h = "number,name,list2,list3\r\n";
    QTest::newRow("wrong header") << QByteArray("nr;name;a;b\r\n") << "bad.csv:1: error: the first row must be the header";
    QTest::newRow("missing column") << h + "001,MonAa,1\r\n" << "bad.csv:2: error: expected 4 fields";
    QTest::newRow("extra column") << h + "001,MonAa,1,900,\r\n" << "bad.csv:2: error: expected 4 fields";
    // The next three cells are ones a lenient number parser might accept: 1e3 as 1000, -0 as 0 and
    // 0x10 as 16. Only plain decimal digits may pass, and the message quotes the cell as it was
    // typed.
    QTest::newRow("1e3") << h + "001,MonAa,1e3,900\r\n" << "bad.csv:2: error: list2 \"1e3\"";
    QTest::newRow("-0") << h + "001,MonAa,1,-0\r\n" << "bad.csv:2: error: list3 \"-0\"";
    QTest::newRow("0x10") << h + "001,MonAa,0x10,900\r\n" << "bad.csv:2: error: list2 \"0x10\"";
    QTest::newRow("901") << h + "001,MonAa,901,900\r\n" << "bad.csv:2: error: list2 \"901\"";
    // 65535 is 0xFFFF, the value stored for no number. It must be refused as out of range and not
    // slip in as a way to write none.
    QTest::newRow("65535") << h + "001,MonAa,1,65535\r\n" << "bad.csv:2: error: list3 \"65535\"";
    QTest::newRow("empty file") << QByteArray() << "bad.csv:1: error: the file is empty";
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 can't continue one, so the file is invalid
    // from its second line on.
    QTest::newRow("not UTF-8") << h + "001,\xC3\x28,1,900\r\n" << "bad.csv:2: error: the file is not UTF-8 text";
    QTest::newRow("unclosed quote") << h + "001,\"MonAa,1,900\r\n" << "bad.csv:2: error: malformed CSV";
    QTest::newRow("good rows, then a bad one") << h + "001,MonAa,5,900\r\n002,MonAb,2,\r\n003,MonAc,x,1\r\n"
                                               << "bad.csv:4: error: list2 \"x\"";
}

void CompanionTest::hostileCsvChangesNothing()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);
    const QString csvPath = Path(QStringLiteral("bad.csv"));
    QVERIFY(WriteWholeFile(csvPath, csv));
    // The command is given the bare name "bad.csv", so the messages begin with that and not with a
    // temporary path the rows couldn't know. The image keeps its full path.
    QVERIFY(QDir::setCurrent(folder_->path()));

    const CompanionRun run = RunCompanionHere({"import", romPath_, "bad.csv"});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY2(run.err.contains(QStringLiteral("nothing written")), qPrintable(run.err));
    // All complaints belong on the error output; a script that reads standard output must get
    // nothing from a refused import.
    QCOMPARE(run.out, QString());
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
}

void CompanionTest::setAndGetOneCreature()
{
    // The creature number is typed in lower case and reported in upper case. "-" clears a number,
    // as an empty cell does in a CSV.
    const CompanionRun set = RunCompanionHere({"set", romPath_, "0a0", "--list2", "12", "--list3", "-"});
    QCOMPARE(set.status, 0);
    // The whole output is compared: set names the two changes and adds no closing line when it
    // writes the image itself. With -o, further down, a line with the count and the copy's path
    // follows.
    QCOMPARE(set.out, QStringLiteral("0A0 MonGd: list2 160 -> 12\n0A0 MonGd: list3 741 -> -\n"));
    const SupportedGame& game = rom_->Game();
    // 0A0 is 160 in decimal, so index 159.
    const QByteArray expected = WithEntry(WithEntry(rom_->Bytes(), List2EntryOffset(game, 159), 12),
                                          List3EntryOffset(game, 159), 0xFFFF);
    VERIFY_SAME_BYTES(expected, ReadWholeFile(romPath_));

    const CompanionRun get = RunCompanionHere({"get", romPath_, "0A0"});
    QCOMPARE(get.status, 0);
    QCOMPARE(get.out, QStringLiteral("0A0  MonGd          12      -\n"));

    // One refusal for each limit: 901 is one past the highest number, and 19C is one past the last
    // creature, 19B (411). The messages start with the refused argument itself.
    const std::pair<QStringList, QString> refusals[] = {
        {{"set", romPath_, "0A0", "--list2", "901"}, "901: error: list2 must be a number from 0 to 900, or - for none\n"},
        {{"set", romPath_, "19C", "--list2", "1"},
         "19C: error: no creature has this number or name (numbers are hexadecimal, 001 to 19B)\n"}};
    for (const auto& [bad, message] : refusals) {
        const CompanionRun refused = RunCompanionHere(bad);
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.err, message);
    }
    // Compared with the bytes after the first set, not with rom_, because the image already holds
    // that change.
    VERIFY_SAME_BYTES(expected, ReadWholeFile(romPath_));

    // Into a copy, as the other commands that write: the image stays.
    const QString copyPath = Path(QStringLiteral("copy.gba"));
    // list2 goes from 12 to 7 because set starts from the file as it stands now, not from the
    // image init() wrote. The image must keep 12 while the copy gets 7.
    const CompanionRun copy = RunCompanionHere({"set", romPath_, "0A0", "--list2", "7", "-o", copyPath});
    QCOMPARE(copy.status, 0);
    QCOMPARE(copy.out, QStringLiteral("0A0 MonGd: list2 12 -> 7\n1 entry changed in %1\n").arg(copyPath));
    VERIFY_SAME_BYTES(expected, ReadWholeFile(romPath_));
    VERIFY_SAME_BYTES(WithEntry(expected, List2EntryOffset(game, 159), 7), ReadWholeFile(copyPath));
}

// check names the creatures behind what it finds, and its status says whether there is something to
// fix: creatures without a number and an order table it cannot find are none.
void CompanionTest::listAndCheckReport()
{
    // Index 7 is creature 008. A missing number is listed but is nothing to fix, so the status
    // stays 0.
    rom_->SetList3(7, 0xFFFF);
    QVERIFY(rom_->WriteTo(romPath_));
    const CompanionRun clean = RunCompanionHere({"check", romPath_});
    QCOMPARE(clean.status, 0);
    QCOMPARE(clean.err, QString());
    QVERIFY2(clean.out.contains(QStringLiteral("  without a number: 008 MonAh\n")), qPrintable(clean.out));

    // Two findings that do need fixing: index 2 (003) takes number 1, which 001 holds, and index 3
    // (004) gets 4660, far past 900. Together with the cleared list3 of 008, each kind of line in
    // the report has an example.
    rom_->SetList2(2, 1);
    rom_->SetList2(3, 4660);
    QVERIFY(rom_->WriteTo(romPath_));

    const CompanionRun list = RunCompanionHere({"list", romPath_});
    QCOMPARE(list.status, 0);
    const QStringList lines = list.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One heading line and then one line per creature, so lines[n] is creature n: lines[4] is 004
    // and lines[8] is 008.
    QCOMPARE(lines.size(), 1 + kCreatureCount);
    QCOMPARE(lines[1], QStringLiteral("001  MonAa           1    900"));
    // A number out of range is shown as it is stored, not hidden or cut down, so that the user can
    // see what is wrong.
    QCOMPARE(lines[4], QStringLiteral("004  MonAd        4660    897"));
    QCOMPARE(lines[8], QStringLiteral("008  MonAh           8      -"));

    const CompanionRun check = RunCompanionHere({"check", romPath_});
    QCOMPARE(check.status, 1);
    QCOMPARE(check.err, QString());
    // No lookup code or name pointers are planted in this image, so each table is reported at the
    // release table's place with the reason. The places fit together: a list is 411 entries of 2
    // bytes, 822 or 0x336 bytes, so list3 at 0x1FC1E0 ends where list2 starts at 0x1FC516, and
    // list2 ends where the order table starts at 0x1FC84C.
    QCOMPARE(check.out, QStringLiteral("names at:  0x1F7177, where the release table puts it (no pointer to it found)\n"
                                       "list2 at:  0x1FC516, where the release table puts it (the game's lookup code was not found)\n"
                                       "list3 at:  0x1FC1E0, where the release table puts it (the game's lookup code was not found)\n"
                                       "order at:  0x1FC84C, where the release table puts it (the game's lookup code was not found)\n"
                                       "National/Regional (list2):\n"
                                       "  duplicate 1: 001 MonAa, 003 MonAc\n"
                                       "  outside 0 to 900: 004 MonAd (4660)\n"
                                       "  without a number: none\n"
                                       "????? (list3):\n"
                                       "  no duplicate numbers\n"
                                       "  outside 0 to 900: none\n"
                                       "  without a number: 008 MonAh\n"
                                 "Regional order (the ????? list as the game builds it):\n"
                                 "  the order table could not be found (most of its entries are not national numbers, "
                                 "each once); nothing judged\n"));
    // check only reads, even when it finds something to fix.
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
}

// The size is the default 16 MiB, 16 * 1024 * 1024 = 16777216 bytes. All 411 names pass the
// plausibility count, the figure that implausibleImageNeedsForce() brings down to 0.
void CompanionTest::infoDescribesTheImage()
{
    const CompanionRun info = RunCompanionHere({"info", romPath_});
    QCOMPARE(info.status, 0);
    QVERIFY(info.out.contains(QStringLiteral("game code: AXVE\n")));
    QVERIFY(info.out.contains(QStringLiteral("title:     Tavrel Ruby (English)\n")));
    QVERIFY(info.out.contains(QStringLiteral("size:      16777216 bytes\n")));
    QVERIFY(info.out.contains(QStringLiteral("411 of 411 entries look like names (as expected)")));
}

void CompanionTest::implausibleImageNeedsForce()
{
    // The filler covers the complete name table, one entry length for each creature, and replaces
    // as many bytes as it adds. That keeps the image's size and every later table in place, so the
    // numbers are still where set looks for them.
    const QByteArray junk(kNameEntryLength * kCreatureCount, '\x0A');
    rom_->Bytes().replace(rom_->Game().firstNameEntry, junk.size(), junk);
    QVERIFY(rom_->WriteTo(romPath_));

    const CompanionRun refused = RunCompanionHere({"set", romPath_, "001", "--list2", "7"});
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("only 0 of 411 name entries look like names")), qPrintable(refused.err));
    QVERIFY(refused.err.contains(QStringLiteral("--force")));
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
    // info reports the same doubt through its status.
    QCOMPARE(RunCompanionHere({"info", romPath_}).status, 1);

    // --force lifts the plausibility refusal and nothing more: the write still changes the one
    // entry asked for.
    const CompanionRun forced = RunCompanionHere({"set", romPath_, "001", "--list2", "7", "--force"});
    QCOMPARE(forced.status, 0);
    VERIFY_SAME_BYTES(WithEntry(rom_->Bytes(), List2EntryOffset(rom_->Game(), 0), 7), ReadWholeFile(romPath_));
}

// Four files that must be turned away: one that doesn't exist, one with an unknown game code, and
// two that end too early. The names are matched to the files that refusedImages() prepares.
void CompanionTest::refusedImages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing.gba" << "cannot read: No such file or directory";
    QTest::newRow("unsupported") << "lower.gba" << "unsupported ROM: game code \"axve\"";
    QTest::newRow("cut") << "cut.gba" << "too short for Tavrel Ruby (English)";
    // Its lists whole, its order table not: its writes could never be judged whole.
    QTest::newRow("cut in its order table") << "order cut.gba" << "too short for Tavrel Ruby (English)";
}

void CompanionTest::refusedImages()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    SyntheticRom lower(*LookUpGame("AXVE"));
    // Game codes are compared with their letter case, so "axve" is no supported game although the
    // rest of the image is complete.
    lower.SetGameCode("axve");
    QVERIFY(lower.WriteTo(Path(QStringLiteral("lower.gba"))));
    // The cut at 0x1FC000 falls after the names, which end at 0x1F7177 + 411 * 11 = 0x1F8320, but
    // before the first number list at 0x1FC1E0. The header and names are whole, and both lists are
    // gone.
    QVERIFY(WriteWholeFile(Path(QStringLiteral("cut.gba")), rom_->Bytes().left(0x1FC000)));
    // Both number lists end where the order table begins, so they survive this cut, which falls at
    // entry 200 of the order table.
    QVERIFY(WriteWholeFile(Path(QStringLiteral("order cut.gba")), rom_->Bytes().left(OrderEntryOffset(rom_->Game(), 200))));
    const QString path = Path(name);
    // Read before any command runs; for the row with no file there is nothing to read, and the
    // existence check at the end covers that case.
    const QByteArray before = ReadWholeFile(path);

    // These commands read only, yet a refusal must still give status 1, its message, and an empty
    // standard output. An export that began writing before it had checked the image would fail
    // here.
    for (const char* command : {"list", "export", "check", "history"}) {
        const CompanionRun run = RunCompanionHere({command, path});
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QCOMPARE(run.out, QString());
    }
    QCOMPARE(RunCompanionHere({"set", path, "001", "--list2", "1"}).status, 1);
    QCOMPARE(ReadWholeFile(path), before);
    // The missing file must still be missing: a refused set may not create it.
    QCOMPARE(QFile::exists(path), name != QLatin1String("missing.gba"));
}

// The row holds an index into kLaterRevisions instead of the game itself, so a revision added to
// that table is tested without any change here.
void CompanionTest::laterRevisionsAreEditedAtTheirOwnTables_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < kLaterRevisions.size(); ++i)
        QTest::addRow("%s version %d", std::string(kLaterRevisions[i].code).c_str(), int(kLaterRevisions[i].version))
            << int(i);
}

// Every later revision of the table: recognised, named, listed, set and imported at its own
// offsets, byte for byte.
void CompanionTest::laterRevisionsAreEditedAtTheirOwnTables()
{
    QFETCH(int, row);
    const SupportedGame& release = kLaterRevisions[static_cast<std::size_t>(row)];
    // The image is made just large enough: it ends 4096 bytes after the release's last table, well
    // short of a full-size image. It replaces the English one at romPath_, and from here on rom,
    // not rom_, is the reference.
    SyntheticRom rom(release, TablesEnd(release) + 4096);
    QVERIFY(rom.WriteTo(romPath_));
    const CompanionRun info = RunCompanionHere({"info", romPath_});
    QCOMPARE(info.status, 0);
    QVERIFY2(info.out.contains(QStringLiteral("version:   %1 (revision %1)\n").arg(release.version))
                 && info.out.contains(QString::fromUtf8(release.title.data(), int(release.title.size())))
                 && info.out.contains(QStringLiteral("411 of 411 entries look like names")),
             qPrintable(info.out + info.err));
    // The default numbers must come back for 0A0. The pattern that fills the rest of the image
    // would give other values if the tables were read at another release's offsets.
    QCOMPARE(RunCompanionHere({"get", romPath_, "0A0"}).out, QStringLiteral("0A0  MonGd         160    741\n"));

    QCOMPARE(RunCompanionHere({"set", romPath_, "0A0", "--list2", "12"}).status, 0);
    // The reference gets the same change through SyntheticRom's own offsets for this release, and
    // the whole file is then compared. Index 0x9F is 159, creature 0A0.
    rom.SetList2(0x9F, 12);
    VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(romPath_));

    const QString csv = Path(QStringLiteral("numbers.csv"));
    QCOMPARE(RunCompanionHere({"export", romPath_, "-o", csv}).status, 0);
    // Clearing list3 of 005 is the only edit, so exactly one entry may change even though the CSV
    // carries a row for each of the 411 creatures.
    QByteArray text = ReadWholeFile(csv);
    text.replace("\r\n#005,MonAe,5,896\r\n", "\r\n#005,MonAe,5,\r\n");
    QVERIFY(WriteWholeFile(csv, text));
    const CompanionRun imported = RunCompanionHere({"import", romPath_, csv});
    QVERIFY2(imported.status == 0 && imported.out.contains(QStringLiteral("1 entry changed")), qPrintable(imported.out + imported.err));
    rom.SetList3(4, 0xFFFF);
    VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(romPath_));
}

// The regional order table: told by check, brought in step by order (only the entries that
// disagree, through the journal), refused while ????? numbers repeat or pass 411.
void CompanionTest::orderTableIsCheckedAndBroughtInStep()
{
    const SupportedGame& game = rom_->Game();
    for (int i = 0; i < kCreatureCount; ++i) {
        rom_->SetList3(i, static_cast<quint16>(i + 1));
        SetEntry(rom_->Bytes(), OrderEntryOffset(game, i + 1), static_cast<quint16>(i + 1));
    }
    QVERIFY(rom_->WriteTo(romPath_));
    const CompanionRun inStep = RunCompanionHere({"check", romPath_});
    QVERIFY(inStep.out.endsWith(QStringLiteral("  in step with the two lists\n")));
    QCOMPARE(inStep.status, 0);
    // With nothing to change, order succeeds and leaves the file alone.
    const CompanionRun nothingToDo = RunCompanionHere({"order", romPath_});
    QCOMPARE(nothingToDo.status, 0);
    QCOMPARE(nothingToDo.out,
             QStringLiteral("%1: the regional order table is in step with the two lists; nothing written\n").arg(romPath_));
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
    // A plain synthetic image has only filler bytes where the order table should be. order must
    // say it can't find a table there and not overwrite those bytes.
    QVERIFY(SyntheticRom(game).WriteTo(Path(QStringLiteral("plain.gba"))));
    const CompanionRun notFound = RunCompanionHere({"order", Path(QStringLiteral("plain.gba"))});
    QCOMPARE(notFound.status, 1);
    QVERIFY2(notFound.err.contains(QStringLiteral("the regional order table could not be found")), qPrintable(notFound.err));

    // 0A0 and 0A1 swap their ????? numbers: each set says what the order table now lacks, and
    // while they share one, that order cannot follow.
    const CompanionRun first = RunCompanionHere({"set", romPath_, "0A0", "--list3", "161"});
    // 0A0 now holds 161 as well as 0A1, so place 161 should show 160 but the table holds 161: one
    // place disagrees. set says so at once, and also that order can't mend it as long as the
    // number is shared.
    QVERIFY2(first.out.endsWith(QStringLiteral("1 place of the regional order table now disagrees with the ????? numbers; "
                                               "zindle-zodad order cannot write the table yet; zindle-zodad check %1 tells "
                                               "why\n").arg(romPath_)),
             qPrintable(first.out));
    const CompanionRun refused = RunCompanionHere({"order", romPath_});
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("creatures share a ????? number (0A0 MonGd, 0A1 MonGe)")), qPrintable(refused.err));
    QCOMPARE(RunCompanionHere({"set", romPath_, "0A1", "--list3", "160"}).status, 0);
    // A copy, so that rom_ keeps the state before the swap. Indexes 0x9F and 0xA0 are creatures
    // 0A0 and 0A1.
    SyntheticRom swapped = *rom_;
    swapped.SetList3(0x9F, 161);
    swapped.SetList3(0xA0, 160);
    VERIFY_SAME_BYTES(swapped.Bytes(), ReadWholeFile(romPath_));

    const CompanionRun check = RunCompanionHere({"check", romPath_});
    QCOMPARE(check.status, 1);  // the lists themselves are clean: the order table alone is to fix
    // Entry 161 still holds 161, while the creature now at that place, 0A0, has national number
    // 160. Place 160 is wrong the other way round, which makes the two disagreeing places.
    QVERIFY2(check.out.contains(QStringLiteral("  0A0 MonGd has ????? 161: the order table holds 161 there, so the regional list "
                                               "shows national number 161 instead of 160\n"))
                 && check.out.contains(QStringLiteral("  2 places disagree; zindle-zodad order %1 brings them in step\n").arg(romPath_)),
             qPrintable(check.out));
    // The dry run lists what order would write and must leave the file as it was; the real run
    // below then makes exactly these two changes.
    const CompanionRun dryRun = RunCompanionHere({"order", romPath_, "--dry-run"});
    QCOMPARE(dryRun.out, QStringLiteral("????? 160: order 160 -> 161\n????? 161: order 161 -> 160\n2 entries would change; "
                                        "nothing written (dry run)\n"));
    VERIFY_SAME_BYTES(swapped.Bytes(), ReadWholeFile(romPath_));
    const CompanionRun order = RunCompanionHere({"order", romPath_});
    QCOMPARE(order.status, 0);
    // Only the two order entries change; the lists, which the user set, stay as they are.
    SetEntry(swapped.Bytes(), OrderEntryOffset(game, 160), 161);
    SetEntry(swapped.Bytes(), OrderEntryOffset(game, 161), 160);
    VERIFY_SAME_BYTES(swapped.Bytes(), ReadWholeFile(romPath_));
    QVERIFY(RunCompanionHere({"check", romPath_}).out.endsWith(QStringLiteral("  in step with the two lists\n")));

    // 412 is a valid number for a list, so set accepts it, but the regional order covers only
    // places 1 to 411. order must refuse it and name the creature, 0A2.
    QCOMPARE(RunCompanionHere({"set", romPath_, "0A2", "--list3", "412"}).status, 0);
    const CompanionRun past = RunCompanionHere({"order", romPath_});
    QVERIFY2(past.status == 1 && past.err.contains(QStringLiteral("a ????? number lies past 411 (0A2 MonGf): the order table cannot follow it;")), qPrintable(past.err));
}

namespace {
// What the history folder holds, every file's name and bytes.
QByteArray HistoryBytes(const StateFolder& state)
{
    // Each name goes in front of its file's bytes, so a renamed, added or removed file shows as
    // well as a changed one. Sorting by name keeps two readings comparable, and hidden files are
    // included. A folder that isn't there yet gives an empty result, and so compares equal to
    // itself later on.
    QByteArray all;
    const QDir folder(state.HistoryPath());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        all += name.toUtf8() + '\n' + ReadWholeFile(folder.filePath(name));
    return all;
}
} // namespace

void CompanionTest::orderWritesNationalNumbersOnly_data()
{
    using Entries = OrderEntries;
    // The columns are, in order: a change made straight to the image, commands run before order,
    // order's expected status, a text it must print, and the order entries it must write. The text
    // is looked for on standard output when the status is 0 and on the error output otherwise.
    // Each row starts from the table in step that the test builds.
    QTest::addColumn<Plant>("plant");
    QTest::addColumn<QList<QStringList>>("sets");  // the companion's sets before order, "ROM" for the image
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::addColumn<Entries>("written");
    // Captures by value because the returned function runs only later, in the test, when these
    // arguments are gone.
    const auto list2 = [](int creature, quint16 value) { return Plant([=](SyntheticRom& rom) { rom.SetList2(creature, value); }); };
    const QString noNational = QStringLiteral("a creature of the regional list has no national number: none, 0 or past 900 "
                                              "(005 MonAe): the order table cannot follow it; nothing written");
    // The next three rows give 005, index 4, each kind of unusable national number: none, 0 and
    // 901. They share one message, as order treats them alike.
    QTest::newRow("no national number") << list2(4, 0xFFFF) << QList<QStringList>{} << 1 << noNational << Entries{};
    QTest::newRow("national number 0") << list2(4, 0) << QList<QStringList>{} << 1 << noNational << Entries{};
    QTest::newRow("national number past 900") << list2(4, 901) << QList<QStringList>{} << 1 << noNational << Entries{};
    // 7 is 007's own number, so setting 005 to 7 leaves two creatures with one national number.
    // set allows this with a warning, and order must refuse it.
    QTest::newRow("a national number shared")
        << Plant() << QList<QStringList>{{"set", "ROM", "005", "--list2", "7"}} << 1
        << QStringLiteral("creatures of the regional list share a national number (005 MonAe, 007 MonAg)") << Entries{};
    // 003 leaves place 3 and 006 moves into it, so entry 3 must become 6. No creature is left at
    // place 6, where the table still holds 6, so 6 would stand twice and 3 nowhere. Entry 6
    // therefore gets 3, and each national number stands once again.
    QTest::newRow("a creature moved: its old place takes the number moved out")
        << Plant() << QList<QStringList>{{"set", "ROM", "003", "--list3", "-"}, {"set", "ROM", "006", "--list3", "3"}} << 0
        << QStringLiteral("????? 3: order 3 -> 6\n????? 6: order 6 -> 3\n????? 6 is no creature's ????? number and the "
                          "table holds 6 there, a national number it holds at another place too; order gives it 3, which "
                          "the table would hold nowhere else\n")
        << Entries{{3, 6}, {6, 3}};
    QTest::newRow("a table an earlier order left with none and 0")
        << Plant([](SyntheticRom& rom) {
               SetEntry(rom.Bytes(), OrderEntryOffset(rom.Game(), 5), 0xFFFF);
               SetEntry(rom.Bytes(), OrderEntryOffset(rom.Game(), 10), 0);
               rom.SetList3(9, 0xFFFF);
           })
        << QList<QStringList>{} << 0
        << QStringLiteral("????? 5: order - -> 5\n????? 10: order 0 -> 10\n????? 10 is no creature's ????? number and "
                          "the table holds 0 there, which is no national number; order gives it 10, which the table would "
                          "hold nowhere else\n")
        << Entries{{5, 5}, {10, 10}};
}

// order writes only national numbers, each once: a creature of the regional list without one,
// or two with one, refuse it, naming them; a place no creature names any more takes a number
// the table no longer holds. Image and history are compared whole before and after.
void CompanionTest::orderWritesNationalNumbersOnly()
{
    QFETCH(Plant, plant);
    QFETCH(QList<QStringList>, sets);
    QFETCH(int, status);
    QFETCH(QString, said);
    // The alias is needed here: the comma inside the pair's type would make the macro see one
    // argument too many.
    QFETCH(OrderEntries, written);
    // Must stand before the first command that writes, so that the history starts empty in a
    // folder of its own and undo at the end meets only this row's writes.
    const StateFolder state;
    const SupportedGame& game = rom_->Game();
    for (int i = 0; i < kCreatureCount; ++i) {
        rom_->SetList3(i, static_cast<quint16>(i + 1));
        SetEntry(rom_->Bytes(), OrderEntryOffset(game, i + 1), static_cast<quint16>(i + 1));
    }
    // A row without a planted change passes an empty function, and calling that would throw.
    if (plant)
        plant(*rom_);
    QVERIFY(rom_->WriteTo(romPath_));
    // Each command is taken as a copy because the placeholder in it is replaced. These sets must
    // succeed even in a row that order refuses afterwards, since the lists may hold what the order
    // table can't.
    for (QStringList set : sets) {
        set.replaceInStrings(QStringLiteral("ROM"), romPath_);
        QCOMPARE(RunCompanionHere(set).status, 0);
    }
    // Read after the sets, so that both readings already include their changes and records. What
    // differs later is order's doing alone.
    const QByteArray before = ReadWholeFile(romPath_);
    const QByteArray historyBefore = HistoryBytes(state);
    const CompanionRun check = RunCompanionHere({"check", romPath_});
    // check must foretell what order will do: name the command that brings the table in step where
    // order succeeds, or say why it can't write where order refuses.
    QVERIFY2(check.out.contains(status == 0 ? QStringLiteral("zindle-zodad order %1 brings them in step").arg(romPath_)
                                            : QStringLiteral("zindle-zodad order cannot write the table: ")),
             qPrintable(check.out));

    const CompanionRun order = RunCompanionHere({"order", romPath_});
    QCOMPARE(order.status, status);
    QVERIFY2((status == 0 ? order.out : order.err).contains(said), qPrintable(order.out + order.err));
    // A refused row has no entries to write, so the loop adds nothing and the file must equal what
    // it was before order.
    QByteArray expected = before;
    for (const auto& [regional, national] : written)
        SetEntry(expected, OrderEntryOffset(game, regional), static_cast<quint16>(national));
    VERIFY_SAME_BYTES(expected, ReadWholeFile(romPath_));
    // A refusal may leave no trace in the history either: no record, no changed file.
    if (status != 0) {
        QCOMPARE(HistoryBytes(state), historyBefore);
        return;
    }
    QVERIFY(RunCompanionHere({"check", romPath_}).out.endsWith(QStringLiteral("  in step with the two lists\n")));
    // One record more, which takes the table back.
    QCOMPARE(RunCompanionHere({"undo", romPath_}).status, 0);
    VERIFY_SAME_BYTES(before, ReadWholeFile(romPath_));
}

// The manual page describes the commands the program has, in the order its help gives them.
namespace {
QStringList ManualPageLines(const char* path)
{
    // A page that can't be opened gives an empty list, which the tests check first so that a wrong
    // path isn't mistaken for a page without commands.
    QFile page(QString::fromUtf8(path));
    return page.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(page.readAll()).split(QLatin1Char('\n'))
                                                            : QStringList();
}

// The lines of a page's section, its heading left out.
QStringList ManualPageSection(const QStringList& lines, const QString& heading)
{
    // The heading must match a whole line exactly. Without it the section is empty.
    const qsizetype start = lines.indexOf(heading);
    if (start < 0)
        return {};
    qsizetype end = start + 1;
    while (end < lines.size() && !lines[end].startsWith(QLatin1String(".SH")))
        ++end;
    return lines.mid(start + 1, end - start - 1);
}

// The first word of each .TP paragraph's tag in a section: its commands, its exit statuses.
QStringList TaggedWords(const QStringList& section)
{
    // The tag is the line right after .TP, so the loop starts at 1 and looks back one line. Split
    // at spaces, a tag line such as ".B list" has its macro in field 0 and the word wanted in
    // field 1.
    QStringList words;
    for (qsizetype i = 1; i < section.size(); ++i)
        if (section[i - 1] == QLatin1String(".TP"))
            words << section[i].section(QLatin1Char(' '), 1, 1).replace(QLatin1String("\\-"), QLatin1String("-"));  // as man shows it
    return words;
}
} // namespace

// The paths come in as string literals from macros. The heading differs by language, but the
// commands under it must be the same.
void CompanionTest::manualPageListsTheCommands_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("heading");
    QTest::newRow("English") << QStringLiteral(ZZE_MANUAL_PAGE) << QStringLiteral(".SH COMMANDS");
    QTest::newRow("French") << QStringLiteral(ZZE_FRENCH_MANUAL_PAGE) << QStringLiteral(".SH COMMANDES");
}

void CompanionTest::manualPageListsTheCommands()
{
    QFETCH(QString, path);
    QFETCH(QString, heading);
    const QStringList lines = ManualPageLines(qPrintable(path));
    QVERIFY2(!lines.isEmpty(), qPrintable(path));
    QStringList commands;
    for (const CompanionCommand& command : CompanionCommands())
        commands << QString::fromLatin1(command.name);
    // Compares whole lists, so a command that is missing, extra, renamed or out of order on the
    // page fails. Adding a command to the program means adding it to both pages at the same
    // position.
    QCOMPARE(TaggedWords(ManualPageSection(lines, heading)), commands);
}

// The translation changes the prose only: what a user types and what a script reads back are
// the English page's, word for word.
void CompanionTest::frenchManualPageKeepsWhatIsTyped()
{
    const QStringList english = ManualPageLines(ZZE_MANUAL_PAGE);
    const QStringList french = ManualPageLines(ZZE_FRENCH_MANUAL_PAGE);
    QVERIFY(!english.isEmpty() && !french.isEmpty());
    // Fields 0 to 3 around the double quotes reach through the second quoted argument of the
    // page's first line. What follows it may be translated.
    QCOMPARE(french.first().section(QLatin1Char('"'), 0, 3), english.first().section(QLatin1Char('"'), 0, 3));
    QCOMPARE(ManualPageSection(french, QStringLiteral(".SH SYNOPSIS")), ManualPageSection(english, QStringLiteral(".SH SYNOPSIS")));
    QCOMPARE(ManualPageSection(french, QStringLiteral(".SH EXEMPLES")), ManualPageSection(english, QStringLiteral(".SH EXAMPLES")));
    // The statuses are the first words of the tags, so the numbers and their order must agree
    // while the explanations are free to differ.
    QCOMPARE(TaggedWords(ManualPageSection(french, QStringLiteral(".SH \"CODE DE RETOUR\""))),
             TaggedWords(ManualPageSection(english, QStringLiteral(".SH \"EXIT STATUS\""))));
    // Collects the long options from the page's source, where hyphens are written with a
    // backslash, so --dry-run is matched as \-\-dry\-run. Duplicates go and the rest is sorted, so
    // the pages may mention an option in different places or a different number of times, but
    // neither may lack one.
    const auto options = [](const QStringList& lines) {
        QStringList found;
        const QRegularExpression option(QStringLiteral(R"(\\-\\-[a-z0-9]+(\\-[a-z0-9]+)*)"));
        for (const QString& line : lines)
            for (const QRegularExpressionMatch& match : option.globalMatch(line))
                found << match.captured();
        found.removeDuplicates();
        found.sort();
        return found;
    };
    QCOMPARE(options(french), options(english));
    QVERIFY(french.join(QLatin1Char('\n')).contains(QStringLiteral(".BR number,name,list2,list3 ,")));
}

// Covers the texts the program prints about itself: version, help and usage, with their statuses,
// their width and their translation. Asking for help is a success with status 0, while a command
// line that lacks something gives 2.
void CompanionTest::helpVersionAndUsage()
{
    const CompanionRun version = RunCompanionHere({"--version"});
    QCOMPARE(version.status, 0);
    QCOMPARE(version.out.trimmed(), QStringLiteral("1.1.0"));
    for (const char* command : {"info", "list", "export", "import", "get", "set", "check"}) {
        const CompanionRun help = RunCompanionHere({command, "--help"});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.contains(QStringLiteral("Usage:")));
    }
    QCOMPARE(RunCompanionHere({}).status, 2);
    QCOMPARE(RunCompanionHere({"import", romPath_}).status, 2);
    const CompanionRun help = RunCompanionHere({"--help"});
    QVERIFY2(help.out.contains(QStringLiteral("numbered in hexadecimal, 001 to 19B")) && help.out.contains(QStringLiteral("2 when the")),
             qPrintable(help.out));
    // The help is wrapped to the terminal's width, and simplified() turns line breaks and indents
    // into single spaces, so the sentence is found wherever it is broken.
    QVERIFY2(help.out.simplified().contains(QStringLiteral("check exits 1 when it reports something to fix")), qPrintable(help.out));

    // Every help and the usage fit a terminal of 80 columns, in each language.
    QList<QStringList> calls = {{"--help"}, {}};
    // Takes the commands from the program's own table, so a new command's help is measured too,
    // unlike the fixed list of names above.
    for (const CompanionCommand& command : CompanionCommands())
        calls.append({QString::fromLatin1(command.name), QStringLiteral("--help")});
    for (const MessageLanguage language : {MessageLanguage::English, MessageLanguage::French}) {
        const ScopedCatalogue catalogue(CatalogueOf(language));
        for (const QStringList& call : calls) {
            const CompanionRun run = RunCompanionHere(call);
            // Both streams are measured because the empty command line prints its usage as an
            // error. The size counts characters and not UTF-8 bytes, so an accented letter takes
            // one column.
            for (const QString& line : (run.out + run.err).split(QLatin1Char('\n')))
                QVERIFY2(line.size() <= 80, qPrintable(call.join(QLatin1Char(' ')) + ": " + line));
        }
    }

    // In French, the argument library's headings too; the version and the names scripts type stay.
    const ScopedCatalogue french(CatalogueOf(MessageLanguage::French));
    QCOMPARE(RunCompanionHere({"--version"}).out.trimmed(), QStringLiteral("1.1.0"));
    const CompanionRun setHelp = RunCompanionHere({"set", "--help"});
    QCOMPARE(setHelp.status, 0);
    // The option rows are compared with their column spacing, so a translated word of another
    // length must keep the layout. The expected texts get French typography first, as the program
    // prints no-break spaces before its colons.
    for (const char* french : {"Utilisation : zindle-zodad set [OPTIONS] ROM CRÉATURE\n", "\nArguments :\n",
                               "\nOptions :\n", "  ROM TEXTE OBLIGATOIRE       L'image .gba\n",
                               "  --list2 TEXTE               Nouveau numéro National/Régional, de 0 à 900",
                               "Code de sortie : 0 quand tout a été fait"})
        QVERIFY2(setHelp.out.contains(FrenchTypography(QString::fromUtf8(french))), qPrintable(setHelp.out));
    const CompanionRun mainHelp = RunCompanionHere({"--help"});
    QVERIFY2(mainHelp.out.contains(FrenchTypography(QStringLiteral("\nCommandes :\n  info "))), qPrintable(mainHelp.out));
    // English words that must not be left over in the French help. "TEXT " has its space because
    // the French "TEXTE" begins with the same letters and would otherwise match.
    for (const char* english : {"Usage:", "Options:", "Positionals:", "Subcommands:", "REQUIRED", "TEXT ", "Print this help"})
        QVERIFY2(!(mainHelp.out + setHelp.out).contains(QLatin1String(english)), english);
}

// What a new user types by mistake, and the message that tells the fix, in English and in French.
// "ROM" and "CSV" stand for the test's image and a good CSV of it.
void CompanionTest::commonMistakesNameTheFix_data()
{
    // Status 2 marks a command line that is wrong in itself, 1 a file or value that was refused,
    // and 0 a success. A message that begins with "out: " is expected at the start of standard
    // output, with an empty error output; any other may stand anywhere in the error output.
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QByteArray>("csv");  // the file at CSV
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("french");  // the same message in French; empty: worded by the messages' own files
    // Valid, and not without effect: it would change list2 of 001 from 1 to 5. So if a mistaken
    // command went ahead and imported it, the image would show it.
    const QByteArray good = "number,name,list2,list3\n001,MonAa,5,900\n";
    QTest::newRow("misspelt command") << QStringList{"lst", "ROM"} << good << 2
                                      << "zindle-zodad: error: unknown command \"lst\"; did you mean \"list\"?"
        << QString::fromUtf8("zindle-zodad: erreur : commande inconnue « lst » ; vouliez-vous dire « list » ?");
    QTest::newRow("a word far from any command") << QStringList{"frobnicate", "ROM"} << good << 2
                                                 << "error: unknown command \"frobnicate\" (the commands: info, list, export,"
        << QString::fromUtf8("erreur : commande inconnue « frobnicate » (les commandes : info, list, export,");
    QTest::newRow("export to a file without -o") << QStringList{"export", "ROM", "numbers.csv"} << good << 2
                                                 << "to write it into \"numbers.csv\", give that with -o: zindle-zodad "
                                                    "export ROM -o numbers.csv"
        << QString::fromUtf8("pour l'écrire dans « numbers.csv », donnez-le avec -o : zindle-zodad export ROM -o numbers.csv");
    // The image really is the second argument, so the message can offer the swapped command and
    // the status is 2. Two rows down, no image follows the text file, so only the missing .gba
    // image is asked for, with status 1.
    QTest::newRow("import with the files swapped") << QStringList{"import", "CSV", "ROM"} << good << 2
                                                   << "CSV: error: this looks like a text or CSV file, not a ROM image; the "
                                                      "arguments seem swapped; the image comes first: zindle-zodad import ROM CSV"
        << QString();
    QTest::newRow("an image as the CSV") << QStringList{"import", "ROM", "ROM"} << good << 1
                                         << "ROM: error: this looks like a ROM image of Tavrel Ruby (English), not a CSV "
                                            "file; the CSV goes second (zindle-zodad export ROM -o numbers.csv writes "
                                            "one): zindle-zodad import ROM numbers.csv\n"
        << QString();
    QTest::newRow("a text in the image's place, no image after it")
        << QStringList{"import", "CSV", "CSV"} << good << 1
        << "CSV: error: this looks like a text or CSV file, not a ROM image; give the .gba image: zindle-zodad import ROM\n"
        << QString();
    // The next rows point -o at files that the command itself uses: the image, the CSV, and the
    // image's journal, a hidden file named after the image. Writing there would destroy an input
    // or upset the protocol that protects writes.
    QTest::newRow("-o onto the image") << QStringList{"import", "ROM", "CSV", "-o", "ROM"} << good << 1
                                       << "ROM: error: is the image itself; the copy must go to another file (nothing written)\n"
        << QString();
    QTest::newRow("-o onto the CSV") << QStringList{"import", "ROM", "CSV", "-o", "CSV"} << good << 1
                                     << "CSV: error: is the CSV itself; the copy must go to another file (nothing written)\n"
        << QString();
    QTest::newRow("-o onto the image's journal")
        << QStringList{"set", "ROM", "001", "--list2", "5", "-o", ".ROM.zindle-journal"} << good << 1
        << ".ROM.zindle-journal: error: is a file of the writes' own protocol (an image's journal, or the history's); "
           "the copy must go to another file (nothing written)\n"
        << QString();
    QTest::newRow("an export onto the image's journal") << QStringList{"export", "ROM", "-o", ".ROM.zindle-journal"} << good << 1
        << ".ROM.zindle-journal: error: is a file of the writes' own protocol (an image's journal, or the history's); "
           "the CSV must go to another file (nothing written)\n"
        << QString();
    QTest::newRow("info without an image") << QStringList{"info"} << good << 2
                                           << "zindle-zodad: error: give the .gba image: zindle-zodad info ROM\n"
        << QString::fromUtf8("zindle-zodad: erreur : donnez l'image .gba : zindle-zodad info ROM\n");
    // An empty argument is what a script passes when its variable is unset. It is told apart from
    // an argument left out, which has its own message in the row above.
    QTest::newRow("an empty file name") << QStringList{"info", ""} << good << 2
                                        << "zindle-zodad: error: no file name given: zindle-zodad info ROM\n"
        << QString::fromUtf8("zindle-zodad: erreur : aucun nom de fichier donné : zindle-zodad info ROM\n");
    QTest::newRow("an empty name after -o") << QStringList{"set", "ROM", "001", "--list2", "5", "-o", ""} << good << 2
                                            << "zindle-zodad: error: no file name given: zindle-zodad set ROM CREATURE"
        << QString();
    QTest::newRow("import without a CSV") << QStringList{"import", "ROM"} << good << 2
                                          << "zindle-zodad: error: give the CSV file: zindle-zodad import ROM CSV "
                                             "[--dry-run] [-o COPY]\n"
        << QString::fromUtf8("zindle-zodad: erreur : donnez le fichier CSV : zindle-zodad import ROM CSV [--dry-run] [-o COPIE]\n");
    QTest::newRow("an option the command does not have")
        << QStringList{"list", "ROM", "--frob"} << good << 2
        << "zindle-zodad: error: The following argument was not expected: --frob (zindle-zodad list --help tells more)\n"
        << QString::fromUtf8("zindle-zodad: erreur : argument inattendu : --frob (zindle-zodad list --help en dit plus)\n");
    QTest::newRow("set with neither number") << QStringList{"set", "ROM", "001"} << good << 2
                                             << "zindle-zodad: error: set needs --list2, --list3 or both\n"
        << QString();
    QTest::newRow("a CSV to list") << QStringList{"list", "CSV"} << good << 1
                                   << "CSV: error: this looks like a text or CSV file, not a ROM image; give the .gba image: "
                                      "zindle-zodad list ROM"
        << QString();
    // The ZIP signature that .ods and .xlsx files start with is enough to recognise them, so the
    // content after it needn't be a real spreadsheet.
    QTest::newRow("a spreadsheet's own file") << QStringList{"import", "ROM", "CSV"} << QByteArray("PK\x03\x04rest") << 1
                                              << "CSV:1: error: the file is an .ods or .xlsx spreadsheet, not CSV: open it "
                                                 "in the spreadsheet and save it as CSV in UTF-8"
        << QString();
    QTest::newRow("a byte order mark in a number cell")
        << QStringList{"import", "ROM", "CSV"} << QByteArray("number,name,list2,list3\n\xEF\xBB\xBF#007,MonAg,1,1\n") << 1
        << "CSV:2: error: unknown creature number \"\\uFEFF#007\" (hexadecimal, 001 to 19B)"
        << QString();
    QTest::newRow("a no-break space after a number")
        << QStringList{"import", "ROM", "CSV"} << QByteArray("number,name,list2,list3\n001,MonAa,5\xC2\xA0,900\n") << 1
        << "CSV:2: error: list2 \"5\\u00A0\" is not a number"
        << QString();
    // "1A" without its leading zero is read as hexadecimal 01A, the 26th creature, index 25.
    QTest::newRow("decimal digits for a hexadecimal number") << QStringList{"get", "ROM", "1A"} << good << 0
                                                             << "out: 01A  MonAz"
        << QString::fromUtf8("out: 01A  MonAz");
    // The counted messages have a singular form. Only list3 changes here, as list2 is already 1.
    QTest::newRow("one entry, in the singular") << QStringList{"import", "ROM", "CSV", "--dry-run"}
                                                << QByteArray("number,name,list2,list3\n001,MonAa,1,\n") << 0
                                                << "out: 001 MonAa: list3 900 -> -\n1 entry would change; nothing "
                                                   "written (dry run)\n"
        << QString();
    QTest::newRow("one problem, in the singular") << QStringList{"import", "ROM", "CSV"}
                                                  << QByteArray("number,name,list2,list3\n001,MonAa,x,900\n") << 1
                                                  << "zindle-zodad: 1 problem in CSV; nothing written\n"
        << QString();
    QTest::newRow("a shared number, with its creatures' names")
        << QStringList{"import", "ROM", "CSV", "--dry-run"} << QByteArray("number,name,list2,list3\n001,MonAa,2,900\n") << 0
        << "ROM: warning: list2 would have creatures sharing a number (2: 001 MonAa, 002 MonAb), as check reports; "
           "nothing refused\n"
        << QString();
    QTest::newRow("check of a clean image") << QStringList{"check", "ROM"} << good << 0
                                            << "out: names at:  0x1F7177, where the release table puts it"
        << QString();
    QTest::newRow("a name typed without its space") << QStringList{"get", "ROM", "Mon Aa"} << good << 1
                                                    << "Mon Aa: error: no creature has this number or name (numbers are "
                                                       "hexadecimal, 001 to 19B); did you mean 001 MonAa? (give its "
                                                       "number, 001)\n"
        << QString();
    // The default names fill fifteen blocks of 26 letters, A to O, and then stop at MonPu. So
    // fifteen names end in "z" and differ from MonZz in one letter: five are named, and the other
    // 10 are counted.
    QTest::newRow("a name a slip away from many") << QStringList{"set", "ROM", "MonZz", "--list2", "5"} << good << 1
                                                  << "MonZz: error: no creature has this number or name (numbers are "
                                                     "hexadecimal, 001 to 19B); did you mean 01A MonAz, 034 MonBz, 04E "
                                                     "MonCz, 068 MonDz, 082 MonEz or 10 others? (give the number of the "
                                                     "one you mean)\n"
        << QString();
    QTest::newRow("a name far from any") << QStringList{"get", "ROM", "Xylophone"} << good << 1
                                         << "Xylophone: error: no creature has this number or name (numbers are "
                                            "hexadecimal, 001 to 19B)\n"
        << QString();
    // Each of the mark's three bytes was taken for a character and saved again as two UTF-8 bytes:
    // EF became C3 AF, BB became C2 BB and BF became C2 BF.
    QTest::newRow("the byte order mark read as Latin-1")
        << QStringList{"import", "ROM", "CSV"} << QByteArray("\xC3\xAF\xC2\xBB\xC2\xBFnumber,name,list2,list3\n001,MonAa,5,900\n")
        << 1
        << "CSV:1: error: the file starts with \"ï»¿\" in front of its header: a spreadsheet read it as Latin-1 "
           "(Windows-1252) instead of UTF-8 and saved it so, which turned its UTF-8 mark into these three characters"
        << QString();
    QTest::newRow("export with the files swapped") << QStringList{"export", "CSV", "ROM"} << good << 2
                                                   << "zindle-zodad: error: the arguments seem swapped; the image comes "
                                                      "first: zindle-zodad export ROM -o CSV\n"
        << QString::fromUtf8("zindle-zodad: erreur : les arguments semblent inversés ; l'image vient en premier : zindle-zodad export ROM -o CSV\n");
    QTest::newRow("export into another image") << QStringList{"export", "ROM", "ROM"} << good << 2
                                               << "export takes one image and writes its CSV to standard output, or with -o "
                                                  "into a file that is not an image: zindle-zodad export ROM -o numbers.csv"
        << QString::fromUtf8("export prend une seule image et écrit son CSV sur la sortie standard, ou avec -o dans un fichier qui n'est pas une image : zindle-zodad export ROM -o numbers.csv");
    // In the next three rows the first argument is a creature or write number and the second is
    // the image. The suggested command must put the image first and keep the remaining arguments
    // as typed.
    QTest::newRow("set with the image second") << QStringList{"set", "0A0", "ROM", "--list2", "5"} << good << 2
                                               << "0A0: error: the arguments seem swapped; the image comes first: "
                                                  "zindle-zodad set ROM 0A0 --list2 5\n"
        << QString();
    QTest::newRow("get with the image second") << QStringList{"get", "0A0", "ROM"} << good << 2
                                               << "0A0: error: the arguments seem swapped; the image comes first: "
                                                  "zindle-zodad get ROM 0A0\n"
        << QString();
    QTest::newRow("undo with the image second") << QStringList{"undo", "2", "ROM"} << good << 2
                                                << "2: error: the arguments seem swapped; the image comes first: "
                                                   "zindle-zodad undo ROM 2\n"
        << QString();
    QTest::newRow("undo with a word for the number") << QStringList{"undo", "ROM", "last"} << good << 2
                                                     << "last: error: give the number of a write, as zindle-zodad "
                                                        "history ROM shows it\n"
        << QString::fromUtf8("donnez le numéro d'une écriture, tel que zindle-zodad history ROM l'affiche\n");
    QTest::newRow("no arguments at all") << QStringList{} << good << 2
                                         << "usage: zindle-zodad COMMAND ROM ...\n\ncommands:\n  info ROM"
        << QString::fromUtf8("utilisation : zindle-zodad COMMANDE ROM ...\n\ncommandes :\n  info ROM");
}

// Runs one mistaken command line in each language the row has a message for. Every row must leave
// both files as they were; even the rows with status 0 only read or do a dry run.
void CompanionTest::commonMistakesNameTheFix()
{
    QFETCH(QStringList, command);
    QFETCH(QByteArray, csv);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, french);
    // The files are really called ROM and CSV and are given by relative name from this folder, so
    // the messages contain exactly these words and the rows can spell them out in full.
    QVERIFY(QDir::setCurrent(folder_->path()));
    QVERIFY(QFile::rename(romPath_, Path(QStringLiteral("ROM"))));
    QVERIFY(WriteWholeFile(Path(QStringLiteral("CSV")), csv));

    // English, then French where the row has it: the same status, the message in each language.
    const std::pair<MessageLanguage, QString> languages[] = {{MessageLanguage::English, message},
                                                             {MessageLanguage::French, FrenchTypography(french)}};
    for (const auto& [language, expected] : languages) {
        // Rows without French wording run in English only. Without this check an empty text would
        // be found in any output, and the French run would prove nothing but its status.
        if (expected.isEmpty())
            continue;
        const ScopedCatalogue catalogue(CatalogueOf(language));
        const CompanionRun run = RunCompanionHere(command);
        QCOMPARE(run.status, status);
        if (expected.startsWith(QLatin1String("out: "))) {
            QCOMPARE(run.err, QString());
            // Skips the five characters of "out: ".
            QVERIFY2(run.out.startsWith(expected.mid(5)), qPrintable(run.out));
        } else {
            QVERIFY2(run.err.contains(expected), qPrintable(run.err));
        }
        VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(Path(QStringLiteral("ROM"))));
        VERIFY_SAME_BYTES(csv, ReadWholeFile(Path(QStringLiteral("CSV"))));
    }
}

// A creature is named by its hexadecimal number or by a name only it has, whatever the letter
// case and accents; a name several creatures share names them all; a name typed without its
// punctuation names those it was likely meant for.
void CompanionTest::creaturesByTheirNumbers_data()
{
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("found");  // the creatures, in list's order
    // 25 in decimal is creature 019 in hexadecimal; the numbers asked for are decimal and the
    // creatures found are hexadecimal.
    QTest::newRow("a National/Regional number") << QStringList{"--list2", "25"} << 0 << QStringList{"019"};
    QTest::newRow("one two creatures share") << QStringList{"--list2", "7"} << 0 << QStringList{"007", "0A0"};
    // 900 - 10 = 890, so index 10, creature 00B.
    QTest::newRow("a ????? number") << QStringList{"--list3", "890"} << 0 << QStringList{"00B"};
    QTest::newRow("none, in the ????? list") << QStringList{"--list3", "-"} << 0 << QStringList{"0A0"};
    // Both conditions must hold: 007 also has 7 in list2 but keeps 894 in list3, so it drops out.
    QTest::newRow("both numbers") << QStringList{"--list2", "7", "--list3", "-"} << 0 << QStringList{"0A0"};
    // A search that finds nothing ends with status 1 and no error text is required, while a search
    // that can't be understood gives 2 and must explain itself.
    QTest::newRow("a number nobody holds") << QStringList{"--list2", "899"} << 1 << QStringList{};
    QTest::newRow("no number asked") << QStringList{} << 2 << QStringList{};
    QTest::newRow("not a number") << QStringList{"--list2", "twelve"} << 2 << QStringList{};
}

// find lists every creature holding the numbers asked, one line each, as list shows it.
void CompanionTest::creaturesByTheirNumbers()
{
    QFETCH(QStringList, asked);
    QFETCH(int, status);
    QFETCH(QStringList, found);
    QCOMPARE(RunCompanionHere({"set", romPath_, "0A0", "--list2", "7", "--list3", "-"}).status, 0);
    const QByteArray before = ReadWholeFile(romPath_);
    const CompanionRun run = RunCompanionHere(QStringList{"find", romPath_} + asked);
    QCOMPARE(run.status, status);
    QString expected;
    // The expected lines come from get, so find must print a creature exactly as get does, in this
    // order. Where no creature is expected this stays empty, and standard output must be empty
    // too.
    for (const QString& creature : found)
        expected += RunCompanionHere({"get", romPath_, creature}).out;
    QCOMPARE(run.out, expected);
    if (status == 2)
        QVERIFY2(!run.err.isEmpty(), "a wrong command line is told");
    VERIFY_SAME_BYTES(before, ReadWholeFile(romPath_));
}

void CompanionTest::creaturesByName()
{
    // The index is one less than the number shown: 2 is 003, 0x52 is 053, 0x1C is 01D and 0x1F is
    // 020. The bytes added after the encoded letters are characters that EncodeWestern doesn't
    // cover, and 0xFF ends the name.
    rom_->SetNameEntry(2, EncodeWestern("Lobelrim") + "\x1B\xFF");  // "Lobelrimé"
    // Two names that differ only in letter case, so a search that ignores case can't tell them
    // apart.
    rom_->SetNameEntry(7, EncodeWestern("Twin") + "\xFF");
    rom_->SetNameEntry(8, EncodeWestern("TWIN") + "\xFF");
    rom_->SetNameEntry(0x52, EncodeWestern("FARFETCH") + "\xB4" + EncodeWestern("D") + "\xFF");
    rom_->SetNameEntry(0x1C, EncodeWestern("NIDORAN") + "\xB6\xFF");
    rom_->SetNameEntry(0x1F, EncodeWestern("NIDORAN") + "\xB5\xFF");
    QVERIFY(rom_->WriteTo(romPath_));
    // Letter case doesn't matter, but the apostrophe must be typed for the name to count as found.
    QVERIFY(RunCompanionHere({"get", romPath_, "farfetch'd"}).out.startsWith(QStringLiteral("053  FARFETCH'D")));
    // Without its apostrophe or its sign a name is suggested, never taken: set writes nothing.
    const std::pair<QStringList, QString> suggested[] = {
        {{"set", romPath_, "farfetchd", "--list2", "1"}, "did you mean 053 FARFETCH'D? (give its number, 053)\n"},
        {{"get", romPath_, "Nidoran"}, "did you mean 01D NIDORAN[f] or 020 NIDORAN[m]? (give the number of the one you mean)\n"}};
    for (const auto& [typed, suggestion] : suggested) {
        const CompanionRun run = RunCompanionHere(typed);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.endsWith(suggestion), qPrintable(run.err));
    }
    // Neither a single near match nor two may be acted on. rom_ already holds the planted names,
    // so any difference here would be a number that set wrote on a guess.
    VERIFY_SAME_BYTES(rom_->Bytes(), ReadWholeFile(romPath_));
    // The number and three spellings of one name, without its accent, in capitals, and with an
    // accent on the wrong letter, must all find 003.
    for (const char* key : {"003", "lobelrime", "LOBELRIMÉ", "Lóbelrimé"}) {
        const CompanionRun run = RunCompanionHere({"get", romPath_, key});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.startsWith(QStringLiteral("003  Lobelrimé")), qPrintable(run.out + run.err));
    }
    // A shared name is refused even though it matches exactly, and all its holders are listed so
    // that the user can pick a number.
    const CompanionRun shared = RunCompanionHere({"set", romPath_, "twin", "--list2", "1"});
    QCOMPARE(shared.status, 1);
    QVERIFY2(shared.err.contains(QStringLiteral("twin: error: 2 creatures have this name (008 Twin, 009 TWIN); give the number")),
             qPrintable(shared.err));
    const CompanionRun set = RunCompanionHere({"set", romPath_, "LOBELRIMÉ", "--list2", "12"});
    QCOMPARE(set.status, 0);
    // Only the last set may have written. The comparison with rom_ also shows that the refused
    // "twin" command left nothing behind.
    VERIFY_SAME_BYTES(WithEntry(rom_->Bytes(), List2EntryOffset(rom_->Game(), 2), 12), ReadWholeFile(romPath_));
}

QTEST_GUILESS_MAIN(CompanionTest)
#include "test_companion.moc"
