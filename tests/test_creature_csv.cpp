/*
 * Tests the CSV export and import of creature numbers, the look-up of a creature by number or
 * name, and the checks that judge an image. The import tests parse a text, plan the import against
 * default rows adjusted to the case, and compare errors, warnings and planned changes as short
 * strings. A plan is a list of intended changes, so these tests need no image file. The same
 * problems are worded in English or, with the catalogue installed, in French. The last test saves
 * synthetic images to a temporary folder and loads them back.
 */
#include <QTest>

#include "cli/CsvProblemMessages.h"
#include "cli/MessageLanguage.h"
#include "editing/CreatureCatalog.h"
#include "editing/CreatureCsv.h"
#include "editing/CreatureSet.h"
#include "editing/ImageCheck.h"
#include "editing/NumberEntries.h"
#include "messages/Translation.h"
#include "SyntheticRom.h"

namespace {

// The image's rows as a test states them: default names and numbers.
std::vector<CreatureRow> DefaultRows()
{
    // Creature 001 has index 0 and the row {0, "MonAa", 1, 900}. list2 counts up and list3 down,
    // so the last one, 19B at index 410, is "MonPu" with 411 and 490. The expected values of the
    // tests rest on these numbers.
    std::vector<CreatureRow> rows;
    for (int i = 0; i < kCreatureCount; ++i)
        rows.push_back({i, SyntheticRom::DefaultName(i).toStdString(), SyntheticRom::DefaultList2(i),
                        SyntheticRom::DefaultList3(i)});
    return rows;
}

QByteArray Header()
{
    return "number,name,list2,list3\r\n";
}

// The problems as the companion words them.
QStringList Texts(const std::vector<CsvProblem>& problems)
{
    QStringList texts;
    for (const CsvProblem& problem : problems)
        texts << QStringLiteral("%1: %2").arg(problem.line).arg(QString::fromStdString(CsvProblemText(problem)));
    return texts;
}

QStringList Changes(const ImportPlan& plan)
{
    // The first figure is the index, counted from 0, so creature 001 shows as 0. The numbers are
    // the raw ones of the image, so a number taken away shows as 65535: "1 list3 899->65535" is
    // creature 002 losing its list3 number.
    QStringList changes;
    for (const PlannedChange& change : plan.changes)
        changes << QStringLiteral("%1 %2 %3->%4")
                       .arg(change.creatureIndex)
                       .arg(change.table == NumberTable::List2 ? "list2" : "list3")
                       .arg(change.from)
                       .arg(change.to);
    return changes;
}

} // namespace

class CreatureCsvTest : public QObject {
    Q_OBJECT
private slots:
    void exportWritesOneQuotedRowPerCreature();
    void exportImportsWithoutChanges();
    void importsAsAPersonExpects_data();
    void importsAsAPersonExpects();
    void separatorsAndQuoting_data();
    void separatorsAndQuoting();
    void encodingsOfEverySpreadsheet_data();
    void encodingsOfEverySpreadsheet();
    void problemsPastAHundredAreCounted();
    void hostileFilesInFrench_data();
    void hostileFilesInFrench();
    void itemNumbers_data();
    void itemNumbers();
    void creatureKeys_data();
    void creatureKeys();
    void whatCheckCountsToFix_data();
    void whatCheckCountsToFix();
    void nameEntriesThatLookLikeNames_data();
    void nameEntriesThatLookLikeNames();
    void theCheckTellsGenuineFromGarbage();
};

void CreatureCsvTest::exportWritesOneQuotedRowPerCreature()
{
    // Each changed row brings one case: a comma with quotes, a missing number, a number above 900,
    // a name a spreadsheet would take for a formula, spaces at the ends, an apostrophe that looks
    // like the export's own guard, and a name that reads as a negative number.
    std::vector<CreatureRow> rows = DefaultRows();
    rows[0].name = "Mr, \"Quote\"";
    rows[1].list2 = kNoNumber;
    rows[2].list3 = 4660;
    rows[3].name = "=1+2";
    rows[4].name = " Ab  ";
    rows[5].name = "'=x";
    rows[6].name = "-5";
    const std::string bytes = ExportCreatureCsv(rows);
    // rfind with position 0 can match at the very start alone, so this tests the prefix. The mark
    // is three bytes, which substr(3) skips on the next line.
    QVERIFY2(bytes.rfind("\xEF\xBB\xBFnumber,", 0) == 0, "no byte order mark in front");
    const QStringList lines = QString::fromStdString(bytes.substr(3)).split(QStringLiteral("\r\n"));
    // The header, 411 creatures and the empty string after the last line end make 413. None of the
    // names here holds a CRLF, so splitting on it gives exactly one string per row.
    QCOMPARE(lines.size(), 1 + kCreatureCount + 1);
    QCOMPARE(lines[0], QStringLiteral("number,name,list2,list3"));
    QCOMPARE(lines[1], QStringLiteral("#001,\"Mr, \"\"Quote\"\"\",1,900"));
    QCOMPARE(lines[2], QStringLiteral("#002,MonAb,,899"));
    QCOMPARE(lines[3], QStringLiteral("#003,MonAc,3,4660"));
    // A name starting with = or - gets an apostrophe in front, so that a spreadsheet keeps it as
    // text. A name that already starts with '= gets one more, as in ''=x below, so that the import
    // can tell the guard from the name.
    QCOMPARE(lines[4], QStringLiteral("#004,'=1+2,4,897"));
    QCOMPARE(lines[5], QStringLiteral("#005,\" Ab  \",5,896"));
    QCOMPARE(lines[6], QStringLiteral("#006,''=x,6,895"));
    QCOMPARE(lines[7], QStringLiteral("#007,'-5,7,894"));
    // Row 224 is index 223: hexadecimal 0E0, list2 224 and list3 900 - 223 = 677. Without the # in
    // front, a spreadsheet can read 0E0 as zero in scientific notation.
    QCOMPARE(lines[224], QStringLiteral("#0E0,MonIp,224,677"));
    QCOMPARE(lines[411], QStringLiteral("#19B,MonPu,411,490"));
    QCOMPARE(lines[412], QString());
}

void CreatureCsvTest::exportImportsWithoutChanges()
{
    // The names put the export's quoting and guarding through the way back: quotes, a line break,
    // a comma, spaces at the ends, and first characters that get a guard. If the import undid one
    // of them differently, a warning about a differing name would appear.
    std::vector<CreatureRow> rows = DefaultRows();
    rows[0].name = "A \"quoted\"\nname, really";
    rows[1].name = "=A1&B1";
    rows[2].name = "  spaces  ";
    rows[3].name = "@SUM(1)";
    rows[4].name = "\tx";
    rows[5].list2 = kNoNumber;
    // 32768 is above 900, yet the import reports no error, because the cell says what the image
    // already holds. Without that, an untouched export of an image with odd numbers could not be
    // imported again. The same kind of number is refused when it would be a change, as the rows
    // for 901 and 65535 show.
    rows[6].list3 = 32768;
    const ImportPlan plan = PlanCreatureImport(ParseCreatureCsv(ExportCreatureCsv(rows)), rows);
    QCOMPARE(Texts(plan.errors), QStringList());
    QCOMPARE(Texts(plan.warnings), QStringList());
    QCOMPARE(Changes(plan), QStringList());
}

// Each row: a CSV (after the header unless it says otherwise) and what a person expects:
// the planned changes, or the errors with their lines; warnings never stop an import.
void CreatureCsvTest::importsAsAPersonExpects_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("warnings");

    const QByteArray h = Header();
    QTest::newRow("one change") << h + "001,MonAa,5,900\r\n" << QStringList{"0 list2 1->5"} << QStringList() << QStringList();
    // An empty cell means no number, which the plan carries as 65535. It counts as a change here
    // because the image has 899 for creature 002.
    QTest::newRow("empty cell is none") << h + "002,MonAb,2,\r\n" << QStringList{"1 list3 899->65535"} << QStringList()
                                        << QStringList();
    QTest::newRow("only the header") << h << QStringList() << QStringList() << QStringList();
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + h + "001,MonAa,7,900\n" << QStringList{"0 list2 1->7"}
                                     << QStringList() << QStringList();
    QTest::newRow("LF line ends, blank lines") << QByteArray("number,name,list2,list3\n\n001,MonAa,7,900\n\n")
                                               << QStringList{"0 list2 1->7"} << QStringList() << QStringList();
    QTest::newRow("header in capitals") << QByteArray("Number,Name,List2,List3\n001,MonAa,7,900\n")
                                        << QStringList{"0 list2 1->7"} << QStringList() << QStringList();
    QTest::newRow("spaces around a number") << h + "001,MonAa, 12 ,900\r\n" << QStringList{"0 list2 1->12"}
                                            << QStringList() << QStringList();
    // 1 is read as 001, and 19b as 19B, index 410, in either case of letters. Its list2 cell 411
    // equals the image's number, so just list3 gives a change.
    QTest::newRow("item number without zeros") << h + "1,MonAa,3,900\r\n19b,MonPu,411,1\r\n"
                                               << QStringList{"0 list2 1->3", "410 list3 490->1"} << QStringList()
                                               << QStringList();
    QTest::newRow("another name warns") << h + "001,Renamed,5,900\r\n" << QStringList{"0 list2 1->5"} << QStringList()
                                        << QStringList{"2: the name \"Renamed\" differs from the image's \"MonAa\" (names are not written)"};
    QTest::newRow("quoted newline keeps the lines") << h + "001,\"Two\r\nlines\",1,900\r\n002,MonAb,x,899\r\n"
                                                    << QStringList()
                                                    << QStringList{"4: list2 \"x\" is not a number from 0 to 900 (leave it empty for none)"}
                                                    << QStringList{"2: the name \"Two\r\nlines\" differs from the image's \"MonAa\" (names are not written)"};

    const auto notANumber = [](int line, const char* column, const char* cell) {
        // The column and the cell go in with one call of arg(), which fills both markers in a
        // single pass. With two calls, a cell that held a marker itself would be filled in again.
        return QStringList{QStringLiteral("%1: %2 \"%3\" is not a number from 0 to 900 (leave it empty for none)")
                               .arg(line)
                               .arg(QLatin1String(column), QLatin1String(cell))};
    };
    // Only plain decimal digits from 0 to 900 make a number. Forms that a general number parser
    // would accept, such as 1e3, -0, 0x10 and 12.0, are refused instead of being turned into a
    // value the person may not have meant.
    QTest::newRow("1e3") << h + "001,MonAa,1e3,900\r\n" << QStringList() << notANumber(2, "list2", "1e3") << QStringList();
    QTest::newRow("-0") << h + "001,MonAa,-0,900\r\n" << QStringList() << notANumber(2, "list2", "-0") << QStringList();
    QTest::newRow("0x10") << h + "001,MonAa,1,0x10\r\n" << QStringList() << notANumber(2, "list3", "0x10") << QStringList();
    QTest::newRow("901") << h + "001,MonAa,901,900\r\n" << QStringList() << notANumber(2, "list2", "901") << QStringList();
    // 65535 is the raw value for no number, but it is not accepted as a way to type it: the empty
    // cell is. The image has 1 here, so this is a real change and not a number left as it was.
    QTest::newRow("65535") << h + "001,MonAa,65535,900\r\n" << QStringList() << notANumber(2, "list2", "65535") << QStringList();
    QTest::newRow("a decimal point") << h + "001,MonAa,12.0,900\r\n" << QStringList() << notANumber(2, "list2", "12.0")
                                     << QStringList();
    QTest::newRow("errors stop every change") << h + "001,MonAa,5,900\r\n002,MonAb,zz,899\r\n" << QStringList()
                                              << notANumber(3, "list2", "zz") << QStringList();

    QTest::newRow("wrong header") << QByteArray("no,name,a,b\r\n001,MonAa,5,900\r\n") << QStringList()
                                  << QStringList{"1: the first row must be the header number,name,list2,list3"}
                                  << QStringList();
    QTest::newRow("header missing") << QByteArray("001,MonAa,5,900\r\n") << QStringList()
                                    << QStringList{"1: the first row must be the header number,name,list2,list3"}
                                    << QStringList();
    QTest::newRow("missing column") << h + "001,MonAa,5\r\n" << QStringList()
                                    << QStringList{"2: expected 4 fields (number,name,list2,list3), found 3"} << QStringList();
    QTest::newRow("extra column") << h + "001,MonAa,5,900,x\r\n" << QStringList()
                                  << QStringList{"2: expected 4 fields (number,name,list2,list3), found 5"} << QStringList();
    QTest::newRow("empty file") << QByteArray() << QStringList()
                                << QStringList{"1: the file is empty: it needs the header number,name,list2,list3"}
                                << QStringList();
    // Both ends of the range are tried: 19C is one past the last creature, and 000 is one before
    // the first. Each bad row is reported, not just the first.
    QTest::newRow("unknown creature") << h + "19C,X,1,1\r\n000,X,1,1\r\n" << QStringList()
                                      << QStringList{"2: unknown creature number \"19C\" (hexadecimal, 001 to 19B)",
                                                     "3: unknown creature number \"000\" (hexadecimal, 001 to 19B)"}
                                      << QStringList();
    // 001 and 1 are the same creature, so rows are compared by the number they mean and not by its
    // spelling. The error stands on the second row and names the line of the first.
    QTest::newRow("creature twice") << h + "001,MonAa,5,900\r\n1,MonAa,6,900\r\n" << QStringList()
                                    << QStringList{"3: creature 001 is already given on line 2"} << QStringList();
}

void CreatureCsvTest::importsAsAPersonExpects()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, warnings);
    const ImportPlan plan = PlanCreatureImport(ParseCreatureCsv(csv.toStdString()), DefaultRows());
    QCOMPARE(Texts(plan.errors), errors);
    QCOMPARE(Texts(plan.warnings), warnings);
    QCOMPARE(Changes(plan), changes);
}

// Each row: a whole file, creature 001's name in the image (its numbers: 1 and 900), whether
// the file's name for it warns, and the changes, or the error the file gives.
void CreatureCsvTest::separatorsAndQuoting_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("imageName");
    QTest::addColumn<bool>("warns");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("error");

    const QString plain = QStringLiteral("MonAa");
    const QStringList five = {"0 list2 1->5"};
    QTest::newRow("comma") << QByteArray("number,name,list2,list3\n#001,MonAa,5,\n") << plain << false
                           << QStringList{"0 list2 1->5", "0 list3 900->65535"} << "";
    QTest::newRow("semicolon") << QByteArray("number;name;list2;list3\r\n#001;MonAa;5;900\r\n") << plain << false << five
                               << "";
    QTest::newRow("tab") << QByteArray("number\tname\tlist2\tlist3\n001\tMonAa\t5\t\n") << plain << false
                         << QStringList{"0 list2 1->5", "0 list3 900->65535"} << "";
    QTest::newRow("quoted header, semicolon")
        << QByteArray("\"number\";\"name\";\"list2\";\"list3\"\n\"#001\";\"MonAa\";\"5\";\"900\"\n") << plain << false
        << five << "";
    // The header decides the separator for the whole file. In a semicolon file a comma is an
    // ordinary character of the name, and the next row shows the same the other way round.
    QTest::newRow("comma inside a field of a semicolon file") << QByteArray("number;name;list2;list3\n1;Mon,Aa;5;900\n")
                                                              << "Mon,Aa" << false << five << "";
    QTest::newRow("a comma file keeps semicolons in names") << QByteArray("number,name,list2,list3\n1,Mon;Aa,5,900\n")
                                                            << "Mon;Aa" << false << five << "";
    QTest::newRow("quoted line break, tab file") << QByteArray("number\tname\tlist2\tlist3\n1\t\"a\nb\"\t5\t900\n")
                                                 << "a\nb" << false << five << "";
    QTest::newRow("spaces kept unquoted") << QByteArray("number,name,list2,list3\n1, Ab  ,5,900\n") << " Ab  " << false
                                          << five << "";
    QTest::newRow("spaces kept quoted") << QByteArray("number,name,list2,list3\n1,\" Ab  \",5,900\n") << " Ab  " << false
                                        << five << "";
    QTest::newRow("spaces are part of the name") << QByteArray("number,name,list2,list3\n1, MonAa,5,900\n") << plain << true
                                                 << five << "";
    // The export guards =1+2 as '=1+2, and a spreadsheet may keep or drop that apostrophe when it
    // saves. These four rows accept both forms without a warning. For the image name '=x the
    // export writes ''=x; if one apostrophe is lost, the cell '=x equals the name as it stands, so
    // it must not be read as a guarded =x alone.
    QTest::newRow("guard kept") << QByteArray("number,name,list2,list3\n1,'=1+2,5,900\n") << "=1+2" << false << five << "";
    QTest::newRow("guard dropped by the spreadsheet") << QByteArray("number,name,list2,list3\n1,=1+2,5,900\n") << "=1+2"
                                                      << false << five << "";
    QTest::newRow("guarded apostrophe kept") << QByteArray("number,name,list2,list3\n1,''=x,5,900\n") << "'=x" << false
                                             << five << "";
    QTest::newRow("guarded apostrophe dropped") << QByteArray("number,name,list2,list3\n1,'=x,5,900\n") << "'=x" << false
                                                << five << "";
    // A guard is put before certain first characters, and a letter is not one of them. The
    // apostrophe in 'MonAa is therefore part of the name, which then differs from the image's and
    // warns.
    QTest::newRow("an apostrophe before a letter is no guard") << QByteArray("number,name,list2,list3\n1,'MonAa,5,900\n")
                                                               << plain << true << five << "";
    // The header has settled on semicolons, so the row with commas is one long field, hence "found
    // 1". The separator is not chosen again for each row.
    QTest::newRow("mixed separators in a row") << QByteArray("number;name;list2;list3\n1,MonAa,5,900\n") << plain << false
                                               << QStringList() << "2: expected 4 fields (number,name,list2,list3), found 1";
    QTest::newRow("quote inside an unquoted field") << QByteArray("number;name;list2;list3\n1;Mon\"Aa;5;900\n") << plain
                                                    << false << QStringList() << "2: malformed CSV";
    QTest::newRow("space before a quote") << QByteArray("number,name,list2,list3\n1, \"MonAa\",5,900\n") << plain << false
                                          << QStringList() << "2: malformed CSV";
    QTest::newRow("header of another separator") << QByteArray("number|name|list2|list3\n1|MonAa|5|900\n") << plain << false
                                                 << QStringList() << "1: the first row must be the header";
}

void CreatureCsvTest::separatorsAndQuoting()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, imageName);
    QFETCH(bool, warns);
    QFETCH(QStringList, changes);
    QFETCH(QString, error);
    std::vector<CreatureRow> rows = DefaultRows();
    rows[0].name = imageName.toStdString();
    const ImportPlan plan = PlanCreatureImport(ParseCreatureCsv(csv.toStdString()), rows);
    // The rows give the start of the error, which is why startsWith is used: the header error goes
    // on to name the columns and the CSV error goes on with details. A row with an error must give
    // exactly one and leave no changes.
    if (!error.isEmpty()) {
        QCOMPARE(plan.errors.size(), std::size_t{1});
        QVERIFY2(Texts(plan.errors).first().startsWith(error), qPrintable(Texts(plan.errors).first()));
        QVERIFY(plan.changes.empty());
        return;
    }
    QCOMPARE(Texts(plan.errors), QStringList());
    QCOMPARE(Changes(plan), changes);
    // The flag becomes 0 or 1 here, so a row that warns must warn once and a row that does not
    // must give no warning at all.
    QCOMPARE(plan.warnings.size(), std::size_t{warns});
}

namespace {

QByteArray Utf16(const QString& text, bool bigEndian, bool mark)
{
    QByteArray bytes;
    // The mark is put in front as a character and encoded like the rest, so it comes out as FF FE
    // in little-endian order and FE FF in big-endian. The loop goes over 16-bit units: é, U+00E9,
    // becomes E9 00 or 00 E9. Bytes are added as QByteArray and char, because a zero byte would
    // end a C string.
    for (const QChar c : (mark ? QString(QChar(0xFEFF)) : QString()) + text) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xFF);
        bytes += bigEndian ? QByteArray{1, high} + low : QByteArray{1, low} + high;
    }
    return bytes;
}

} // namespace

// What spreadsheets save: UTF-16 "Unicode text" of either byte order, with or without its mark,
// with tabs or commas, is read as it is; any other encoding, and a spreadsheet's own file, is
// refused with what it seems to be and how to save it instead. Creature 001 is "Lobé" here.
void CreatureCsvTest::encodingsOfEverySpreadsheet_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");  // empty: read, one change and no warning
    const QString tabs = QStringLiteral("number\tname\tlist2\tlist3\r\n#001\tLobé\t5\t900\r\n");
    const QString commas = QStringLiteral("number,name,list2,list3\n001,Lobé,5,900\n");
    // Two byte orders, with and without the mark, with tabs and commas: eight rows that must give
    // the same plan. Without the mark, the byte order has to be found from the text itself.
    for (const bool bigEndian : {false, true})
        for (const bool mark : {true, false})
            for (const QString* text : {&tabs, &commas})
                QTest::addRow("UTF-16 %s, %s mark, %s", bigEndian ? "BE" : "LE", mark ? "with" : "without",
                              text == &tabs ? "tabs" : "commas")
                    << Utf16(*text, bigEndian, mark) << QString();
    QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + commas.toUtf8() << QString();
    const QString utf8Advice = QStringLiteral("save it as CSV in UTF-8 (LibreOffice Calc: File > Save As, Text CSV, "
                                              "character set \"Unicode (UTF-8)\"; Excel: \"CSV UTF-8 (Comma delimited)\")");
    QTest::newRow("Windows-1252") << QByteArray("number,name,list2,list3\r\n001,Lob\xE9,5,900\r\n002,\x93Q\x94,1,1\r\n")
                                  << "2: the file is not UTF-8 text: it seems to be Windows-1252, as older spreadsheets save "
                                     "accented names; " + utf8Advice;
    QTest::newRow("ISO-8859-1") << QByteArray("number,name,list2,list3\r\n001,Lob\xE9,5,900\r\n")
                                << "2: the file is not UTF-8 text: it seems to be Windows-1252 or ISO-8859-1 (Latin-1), as "
                                   "older spreadsheets save accented names; " + utf8Advice;
    // This constructor takes the literal up to its first zero byte, so the file is the first five
    // bytes. They are enough to tell the kind of file, and the header is not asked for.
    QTest::newRow(".ods or .xlsx") << QByteArray("PK\x03\x04\x14\0\0\0mimetype")
                                   << "1: the file is an .ods or .xlsx spreadsheet, not CSV: open it in the spreadsheet and "
                                      + utf8Advice;
    QTest::newRow(".xls") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0")
                          << "1: the file is an .xls spreadsheet, not CSV: open it in the spreadsheet and " + utf8Advice;
    // Opened as Latin-1 and saved again as UTF-8: the mark is three characters, "é" two; with
    // the spreadsheet's own mark in front, or in UTF-16, it is the same.
    const QString misread = QStringLiteral("the file starts with \"ï»¿\" in front of its header: a spreadsheet read it "
                                           "as Latin-1 (Windows-1252) instead of UTF-8 and saved it so, which turned "
                                           "its UTF-8 mark into these three characters and garbles accented names the "
                                           "same way (é into Ã©); the numbers are intact. Delete the three characters "
                                           "at the start of the file (names are only compared, never written), or open "
                                           "the export again with the character set \"Unicode (UTF-8)\" (LibreOffice "
                                           "Calc: in the Text Import window; Excel: Data > From Text/CSV, File Origin "
                                           "\"65001: Unicode (UTF-8)\") and make the changes there");
    // The UTF-8 mark, EF BB BF, reads as the three characters in front of the header here, and é,
    // C3 A9, as two. Written out as UTF-8 again, they are valid text, so the encoding alone cannot
    // reveal the mistake; the start of the file does.
    const QString garbled = QStringLiteral("ï»¿number,name,list2,list3\r\n#001,LobÃ©,5,900\r\n");
    QTest::newRow("UTF-8 read as Latin-1") << garbled.toUtf8() << "1: " + misread;
    QTest::newRow("... with a mark of its own") << "\xEF\xBB\xBF" + garbled.toUtf8() << "1: " + misread;
    QTest::newRow("... saved as UTF-16") << Utf16(garbled, false, true) << "1: " + misread;
    QTest::newRow("UTF-16 with half a surrogate") << Utf16(commas, false, true) + QByteArray("\x00\xD8", 2)
                                                  << "3: the file is not valid UTF-16 text; " + utf8Advice;
}

void CreatureCsvTest::encodingsOfEverySpreadsheet()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    std::vector<CreatureRow> rows = DefaultRows();
    rows[0].name = "Lobé";
    const ImportPlan plan = PlanCreatureImport(ParseCreatureCsv(bytes.toStdString()), rows);
    if (error.isEmpty()) {
        QCOMPARE(Texts(plan.errors), QStringList());
        QCOMPARE(Texts(plan.warnings), QStringList());
        QCOMPARE(Changes(plan), QStringList{"0 list2 1->5"});
    } else {
        QCOMPARE(Texts(plan.errors), QStringList{error});
    }
}

// A file of a million bad lines lists a hundred problems and counts the rest, without
// keeping every line.
void CreatureCsvTest::problemsPastAHundredAreCounted()
{
    QByteArray csv = "number,name,list2,list3\n";
    for (int i = 0; i < 150; ++i)
        csv += "001,MonAa,x,1\n";
    ImportPlan plan = PlanCreatureImport(ParseCreatureCsv(csv.toStdString()), DefaultRows());
    QCOMPARE(plan.errors.size(), std::size_t{100});
    QCOMPARE(plan.errors.back().line, 101);
    // The first row's bad cell, then 149 rows that give creature 001 again.
    QCOMPARE(plan.unlistedErrors, 50);
    QVERIFY(plan.changes.empty());

    const QByteArray million = "number,name,list2,list3\n" + QByteArray(2 * 1000 * 1000, '\n').replace('\n', "x\n").left(2 * 1000 * 1000);
    const ParsedCsv parsed = ParseCreatureCsv(million.toStdString());
    // Reading stops a hundred rows past the 411 a table can have, and the rows kept are never more
    // than 411, so the memory used does not grow with the length of the file.
    QVERIFY(parsed.rows.size() <= std::size_t{kCreatureCount});
    plan = PlanCreatureImport(parsed, DefaultRows());
    // 511 rows read, each with one field: 100 listed, 411 counted; the rest not read, and said so.
    QCOMPARE(plan.errors.size(), std::size_t{101});
    QCOMPARE(plan.unlistedErrors, 411);
    QCOMPARE(Texts(plan.errors).last(), QStringLiteral("513: this row and 999488 more are past the rows of a table of 411 "
                                                       "creatures; they were not read"));
}

// The same problems, in French: each one whole, with French quotes and spacing, the header,
// the columns and the creature numbers as the file writes them.
void CreatureCsvTest::hostileFilesInFrench_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QStringList>("warnings");

    const QByteArray h = Header();
    QTest::newRow("empty") << QByteArray() << QStringList{QStringLiteral(
        "1: le fichier est vide\u00A0: il lui faut l'en-tête number,name,list2,list3")} << QStringList();
    QTest::newRow("header missing") << QByteArray("001,MonAa,5,900\r\n") << QStringList{QStringLiteral(
        "1: la première ligne doit être l'en-tête number,name,list2,list3")} << QStringList();
    QTest::newRow("byte order mark read as Latin-1")
        << QStringLiteral("ï»¿number,name,list2,list3\r\n#001,LobÃ©,5,900\r\n").toUtf8()
        << QStringList{QStringLiteral(
               "1: le fichier commence par «\u00A0ï»¿\u00A0» devant son en-tête\u00A0: un tableur l'a lu en Latin-1 "
               "(Windows-1252) au lieu d'UTF-8 et l'a enregistré ainsi, ce qui a changé sa marque UTF-8 en ces trois "
               "caractères et déforme de même les noms accentués (é en Ã©)\u00A0; les numéros sont intacts. Supprimez "
               "les trois caractères du début du fichier (les noms sont seulement comparés, jamais écrits), ou rouvrez "
               "l'export avec le jeu de caractères «\u00A0Unicode (UTF-8)\u00A0» (LibreOffice Calc\u00A0: dans la "
               "fenêtre Import de texte\u00A0; Excel\u00A0: Données > À partir du fichier texte/CSV, Origine du "
               "fichier «\u00A065001\u00A0: Unicode (UTF-8)\u00A0») et faites-y les modifications")}
        << QStringList();
    QTest::newRow("unknown creature number") << h + "19C,X,1,1\r\n" << QStringList{QStringLiteral(
        "2: numéro de créature inconnu «\u00A019C\u00A0» (hexadécimal, de 001 à 19B)")} << QStringList();
    // A cell is quoted up to 200 bytes, then cut with three dots and followed by its full size,
    // 300 here. A huge cell thus cannot flood the message.
    QTest::newRow("a huge cell") << h + QByteArray(300, 'A') + ",X,1,1\r\n"
                                 << QStringList{QStringLiteral("2: numéro de créature inconnu «\u00A0%1...\u00A0» "
                                                               "(300 octets) (hexadécimal, de 001 à 19B)")
                                                    .arg(QString(200, 'A'))}
                                 << QStringList();
    QTest::newRow("creature twice") << h + "001,MonAa,5,900\r\n1,MonAa,6,900\r\n" << QStringList{QStringLiteral(
        "3: la créature 001 est déjà donnée à la ligne 2")} << QStringList();
    QTest::newRow("bad number") << h + "001,MonAa,1e3,900\r\n" << QStringList{QStringLiteral(
        "2: list2 «\u00A01e3\u00A0» n'est pas un numéro de 0 à 900 (laissez la cellule vide pour aucun)")} << QStringList();
    QTest::newRow("another name") << h + "001,Renamed,5,900\r\n" << QStringList() << QStringList{QStringLiteral(
        "2: le nom «\u00A0Renamed\u00A0» diffère de celui de l'image, «\u00A0MonAa\u00A0» (les noms ne sont pas écrits)")};
    QTest::newRow("missing column") << h + "001,MonAa,5\r\n" << QStringList{QStringLiteral(
        "2: il faut 4 champs (number,name,list2,list3), la ligne en a 3")} << QStringList();
    // The words in brackets are English in the French message too; the explanation after them is
    // translated.
    QTest::newRow("malformed") << h + "1,Mon\"Aa,5,900\r\n" << QStringList{QStringLiteral(
        "2: CSV mal formé (error parsing data while strict checking enabled)\u00A0: un guillemet dans un champ sans "
        "guillemets, ou un champ entre guillemets qui n'est pas refermé")} << QStringList();

    const QString saveAsUtf8 = QStringLiteral(
        "enregistrez-le en CSV UTF-8 (LibreOffice Calc\u00A0: Fichier > Enregistrer sous, Texte CSV, jeu de caractères "
        "«\u00A0Unicode (UTF-8)\u00A0»\u00A0; Excel\u00A0: «\u00A0CSV UTF-8 (délimité par des virgules)\u00A0»)");
    QTest::newRow("Latin-1") << h + "001,Lob\xE9,5,900\r\n" << QStringList{QStringLiteral(
        "2: le fichier n'est pas du texte UTF-8\u00A0: il semble être en Windows-1252 ou ISO-8859-1 (Latin-1), comme "
        "les anciens tableurs enregistrent les noms accentués\u00A0; ") + saveAsUtf8} << QStringList();
    QTest::newRow(".xlsx") << QByteArray("PK\x03\x04\x14\0\0\0mimetype") << QStringList{QStringLiteral(
        "1: le fichier est un classeur .ods ou .xlsx, pas un CSV\u00A0: ouvrez-le dans le tableur et ") + saveAsUtf8}
                           << QStringList();
    QTest::newRow(".xls") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0") << QStringList{QStringLiteral(
        "1: le fichier est un classeur .xls, pas un CSV\u00A0: ouvrez-le dans le tableur et ") + saveAsUtf8}
                          << QStringList();
    QTest::newRow("half a UTF-16 surrogate") << QByteArray("\xFF\xFEn\0\r\0\n\0\x00\xD8", 10) << QStringList{QStringLiteral(
        "2: le fichier n'est pas du texte UTF-16 valide\u00A0; ") + saveAsUtf8} << QStringList();

    // Rows of one field past the table's: a hundred listed, then the rows not read, one or more.
    const QString oneField = QStringLiteral("%1: il faut 4 champs (number,name,list2,list3), la ligne en a 1");
    QStringList listed;
    for (int line = 2; line <= 101; ++line)
        listed << oneField.arg(line);
    const QByteArray tableOfOneFields = h + QByteArray(kCreatureCount + 100, 'x').replace("x", "x\r\n");
    QTest::newRow("a row past the table") << tableOfOneFields + "x\r\n" << listed + QStringList{QStringLiteral(
        "513: cette ligne dépasse les lignes d'une table de 411 créatures\u00A0; elle n'a pas été lue")}
                                          << QStringList();
    QTest::newRow("two rows past the table") << tableOfOneFields + "x\r\nx\r\n" << listed + QStringList{QStringLiteral(
        "513: cette ligne et 1 autre dépassent les lignes d'une table de 411 créatures\u00A0; elles n'ont pas été lues")}
                                             << QStringList();
    QTest::newRow("three rows past the table") << tableOfOneFields + "x\r\nx\r\nx\r\n" << listed + QStringList{QStringLiteral(
        "513: cette ligne et 2 autres dépassent les lignes d'une table de 411 créatures\u00A0; elles n'ont pas été lues")}
                                               << QStringList();
}

void CreatureCsvTest::hostileFilesInFrench()
{
    QFETCH(QByteArray, csv);
    QFETCH(QStringList, errors);
    QFETCH(QStringList, warnings);
    // Installed before the parse and kept to the end of the test, so the problems are French
    // whether their words are made while parsing, while planning or in Texts.
    const ScopedCatalogue french(CatalogueOf(MessageLanguage::French));
    const ImportPlan plan = PlanCreatureImport(ParseCreatureCsv(csv.toStdString()), DefaultRows());
    QCOMPARE(Texts(plan.errors), errors);
    QCOMPARE(Texts(plan.warnings), warnings);
}

void CreatureCsvTest::itemNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::newRow("001") << "001" << 0;
    QTest::newRow("1") << "1" << 0;
    // The number is hexadecimal and counts from 1: 0A0 is 160, so the index is 159. Refused text
    // gives -1, which is no index.
    QTest::newRow("0A0") << "0A0" << 159;
    QTest::newRow("lower case") << "19b" << 410;
    QTest::newRow("spaces") << " 00A " << 9;
    QTest::newRow("with the mark") << "#0E0" << 223;
    QTest::newRow("mark, no zeros") << "#1" << 0;
    QTest::newRow("mark alone") << "#" << -1;
    QTest::newRow("two marks") << "##001" << -1;
    QTest::newRow("zero") << "000" << -1;
    QTest::newRow("past the last") << "19C" << -1;
    // At most three digits are taken, so 0001 is refused although its value would be that of 001.
    QTest::newRow("four digits") << "0001" << -1;
    QTest::newRow("sign") << "+1" << -1;
    QTest::newRow("empty") << "" << -1;
}

void CreatureCsvTest::itemNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QCOMPARE(ParseItemNumber(text.toStdString()), index);
}

void CreatureCsvTest::creatureKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("named");  // those who have the name
    QTest::addColumn<QList<int>>("near");   // when none has it: what is suggested
    QTest::newRow("a number") << "002" << 1 << QList<int>{} << QList<int>{};
    QTest::newRow("the name, another case") << "farfetch'd" << 0 << QList<int>{0} << QList<int>{};
    QTest::newRow("the name with its sign") << "NIDORAN[f]" << 1 << QList<int>{1} << QList<int>{};
    QTest::newRow("no accent") << "lobelrime" << 4 << QList<int>{4} << QList<int>{};
    QTest::newRow("no apostrophe: only suggested") << "farfetchd" << -1 << QList<int>{} << QList<int>{0};
    QTest::newRow("a space for the apostrophe") << "Farfetch D" << -1 << QList<int>{} << QList<int>{0};
    QTest::newRow("no sign: both suggested") << "nidoran" << -1 << QList<int>{} << QList<int>{1, 2};
    QTest::newRow("the sign's letter typed") << "nidoranf" << -1 << QList<int>{} << QList<int>{1, 2};
    QTest::newRow("no full stop, no space") << "mrmime" << -1 << QList<int>{} << QList<int>{3};
    // DRIMOPE with two neighbouring letters swapped. It is suggested and not taken, so a slip in
    // typing cannot pick a creature by itself.
    QTest::newRow("two letters swapped") << "drimpoe" << -1 << QList<int>{} << QList<int>{5};
    // "twines" is one letter away from Twine and two from Twin and TWIN. As soon as something is
    // nearer, those further away are left out, so index 8 stands alone.
    QTest::newRow("the nearest only") << "twines" << -1 << QList<int>{} << QList<int>{8};
    // Twin and TWIN are the same name once case is set aside. The key is exact but means two
    // creatures, so no index is given; both are returned as having the name, and nothing is
    // suggested.
    QTest::newRow("shared by two") << "twin" << -1 << QList<int>{6, 7} << QList<int>{};
    QTest::newRow("a short key, two slips away") << "mim" << -1 << QList<int>{} << QList<int>{};
    QTest::newRow("nothing near") << "xyzzy" << -1 << QList<int>{} << QList<int>{};
    QTest::newRow("punctuation alone") << "'!'" << -1 << QList<int>{} << QList<int>{};
}

// A creature is taken by its number or its exact name (case and accents aside); a name typed
// without its punctuation or its sign is only suggested, and so is one a slip or two away.
void CreatureCsvTest::creatureKeys()
{
    QFETCH(QString, key);
    QFETCH(int, index);
    QFETCH(QList<int>, named);
    QFETCH(QList<int>, near);
    CreatureCatalog catalog;
    catalog.names = {"FARFETCH'D", "NIDORAN[f]", "NIDORAN[m]", "MR. MIME", "Lobelrimé", "DRIMOPE", "Twin", "TWIN", "Twine"};
    const CreatureLookup found = FindCreature(catalog, key.toStdString());
    QCOMPARE(found.index, index);
    QCOMPARE(QList<int>(found.named.begin(), found.named.end()), named);
    QCOMPARE(QList<int>(found.near.begin(), found.near.end()), near);
}

void CreatureCsvTest::whatCheckCountsToFix_data()
{
    QTest::addColumn<int>("shared");        // creatures given 0A0's list2 number
    QTest::addColumn<quint16>("list3Of5");  // creature 005's list3
    QTest::addColumn<bool>("orderFound");
    QTest::addColumn<int>("disagreements");
    QTest::addColumn<bool>("toFix");
    QTest::newRow("clean") << 0 << quint16(896) << true << 0 << false;
    QTest::newRow("a creature without a number") << 0 << quint16(0xFFFF) << true << 0 << false;
    // A disagreement is present and yet there is nothing to fix, because without a found order
    // table there is nothing the numbers could be judged against.
    QTest::newRow("no order table found: nothing judged") << 0 << quint16(896) << false << 1 << false;
    QTest::newRow("a shared number") << 1 << quint16(896) << true << 0 << true;
    QTest::newRow("a number past 900") << 0 << quint16(901) << true << 0 << true;
    QTest::newRow("a place out of step") << 0 << quint16(896) << true << 1 << true;
}

// check's status: what a script testing an image should fail on, and what is normal.
void CreatureCsvTest::whatCheckCountsToFix()
{
    QFETCH(int, shared);
    QFETCH(quint16, list3Of5);
    QFETCH(bool, orderFound);
    QFETCH(int, disagreements);
    QFETCH(bool, toFix);
    std::vector<CreatureRow> rows = DefaultRows();
    // 0A0 is index 159 and has list2 160. With shared at 1, creature 001 gets 160 as well, which
    // is one number held by two creatures; with 0 the loop leaves the default numbers, which are
    // all different.
    for (int i = 0; i < shared; ++i)
        rows[static_cast<std::size_t>(i)].list2 = rows[159].list2;
    rows[4].list3 = list3Of5;
    // The two lists are checked from the rows, while the order part starts empty and is filled by
    // hand below. Its disagreements are default-made entries, since the row needs a number of them
    // and not their content.
    ImageCheck check{CheckNumberTable(rows, NumberTable::List2), CheckNumberTable(rows, NumberTable::List3), {}};
    check.order.found = orderFound;
    check.order.disagreements.resize(static_cast<std::size_t>(disagreements));
    QCOMPARE(check.ToFix(), toFix);
}

void CreatureCsvTest::nameEntriesThatLookLikeNames_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("looksLikeName");
    // An entry is judged up to its terminator, FF. Bytes after it are ignored, as the last row
    // shows, so the shorter entries here may be filled up with zeros by the test.
    QTest::newRow("letters and terminator") << QByteArray("\xBB\xD5\xFF", 3) << true;
    QTest::newRow("empty name") << QByteArray("\xFF", 1) << true;
    QTest::newRow("accents and signs") << QByteArray("\x05\x1B\xAB\xFF", 4) << true;
    QTest::newRow("eleven letters, no terminator") << QByteArray("\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB") << false;
    QTest::newRow("byte without a character") << QByteArray("\xBB\x0A\xFF", 3) << false;
    QTest::newRow("control byte") << QByteArray("\xBB\xFC\x01\xFF", 4) << false;
    QTest::newRow("junk after the terminator is fine") << QByteArray("\xBB\xFF\x0A\xFC", 4) << true;
}

void CreatureCsvTest::nameEntriesThatLookLikeNames()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, looksLikeName);
    // The braces set the whole entry to zero before the copy. std::copy does not look at the size
    // of its target, so a row's entry must not be longer than a NameEntry.
    RomNameTable::NameEntry bytes{};
    std::copy(entry.begin(), entry.end(), bytes.begin());
    QCOMPARE(EntryLooksLikeName(bytes), looksLikeName);
}

void CreatureCsvTest::theCheckTellsGenuineFromGarbage()
{
    QTemporaryDir folder;
    const SupportedGame& game = *LookUpGame("BPRE");
    SyntheticRom withAwkwardNames(game, TablesEnd(game));
    for (const AwkwardName& awkward : AwkwardNames())
        withAwkwardNames.SetNameEntry(awkward.creatureIndex, awkward.entry);
    const QString awkwardPath = folder.filePath(QStringLiteral("awkward.gba"));
    QVERIFY(withAwkwardNames.WriteTo(awkwardPath));
    const CreatureCatalog awkward = LoadCreatureCatalog(RawFile(awkwardPath.toStdString(), RawFile::Access::ReadOnly, RawFile::MissingFile::Fail));
    // Three of the awkward entries do not pass as names, which leaves 408 of 411. A genuine image
    // may hold a few such entries, so the verdict is on the whole table and not on each name.
    QCOMPARE(awkward.check.entriesLikeNames, kCreatureCount - 3);
    QVERIFY(awkward.check.Plausible());
    QCOMPARE(QString::fromStdString(awkward.names[4]), QStringLiteral("ÈéàŒ"));

    // The same tables filled with the image's background pattern instead of names.
    SyntheticRom garbage(game, TablesEnd(game));
    // The bytes come from the end of a second image, made 4096 bytes longer. right() copies them,
    // so the pattern stays valid after that temporary image is gone. It has the length of the
    // whole name table, and replacing as many bytes as it holds keeps the offsets behind it in
    // place.
    const QByteArray pattern = SyntheticRom(game, TablesEnd(game) + 4096).Bytes().right(kNameEntryLength * kCreatureCount);
    garbage.Bytes().replace(game.firstNameEntry, pattern.size(), pattern);
    const QString garbagePath = folder.filePath(QStringLiteral("garbage.gba"));
    QVERIFY(garbage.WriteTo(garbagePath));
    const CreatureCatalog other = LoadCreatureCatalog(RawFile(garbagePath.toStdString(), RawFile::Access::ReadOnly, RawFile::MissingFile::Fail));
    // Loading succeeds even though the entries are garbage, since the table can be read from where
    // it should be. The status therefore does not show that the names are real; that takes the
    // check.
    QCOMPARE(other.table.status, RomNameTable::Status::Loaded);
    QVERIFY(!other.check.Plausible());
}

QTEST_GUILESS_MAIN(CreatureCsvTest)
#include "test_creature_csv.moc"
