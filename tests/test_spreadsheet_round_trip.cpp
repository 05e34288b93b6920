// The CSV round trip through the spreadsheet programs people use: export, three numbers
// changed in the spreadsheet, saved as CSV there, import; the whole image then differs in
// exactly those entries, and no name comes back changed.
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "CompanionRun.h"
#include "editing/NumberEntries.h"
#include "SyntheticRom.h"
#include "TestFiles.h"

namespace {

// The same interpreter probes for the uno module in Missing and later runs the editing script, so
// a probe that succeeds holds for the run as well.
const QString kPython = QStringLiteral("/usr/bin/python3");

// Names a spreadsheet would run, split, trim or misread, in the games' own character set.
const QList<QPair<int, QByteArray>> kAwkwardNames = {
    {0, "\x35\xA2\x2C\xA3"},          // =1+2
    {1, "\x2C\xA6"},                  // +5
    {2, "\xAE\xA6"},                  // -5
    {3, "\x35\xBB\xA2\x2B\xBC\xA2"},  // =A1&B1
    {4, "\xD5\xB2\xD6\xB8\xD7"},      // a"b,c
    {5, QByteArray("\x00\xBB\xD6\x00\x00", 5)},  // " Ab  "
    {6, "\x06\xE0\xD5\xE2"},          // Élan
    {7, "\xB4\x35\xEC"},              // '=x
    {223, "\x35\xA1\xBF\xA1"},        // =0E0, in the row of creature 0E0
    {224, ""},                        // no name at all
};

// German names as their release writes them: umlauts at 0xF1 to 0xF6.
const QList<QPair<int, QByteArray>> kGermanNames = {
    {0, "\xC7\xF1\xBE\xBD\xC2\xC8"},  // MÄDCHN
    {1, "\xBC\xF5\xE0"},                  // Böl
    {2, "\xF3\xCC\xBF\xCC"},             // ÜRER
    {223, "\xC9\xF2\xC6"},                // OÖL, in the row of an edit
};

// The three edits: creature 0E0's list2, 005's list3 and 19B's list2.
struct Edit {
    // Counts from 0, as SyntheticRom's setters do; the script is given the number one higher.
    int creatureIndex;
    NumberTable table;
    quint16 value;
};
// Indices 223 and 4 also carry awkward names in kAwkwardNames, so in those rows an edit and a
// difficult name stand side by side. Index 410 is the last creature, and its new value 0 must
// arrive as a number and not as an empty cell.
const Edit kEdits[] = {{223, NumberTable::List2, 500}, {4, NumberTable::List3, 123}, {410, NumberTable::List2, 0}};

// Turns each edit into one argument for the script: {223, List2, 500} becomes "224,2=500", which
// is the creature's number, the list and the value.
QStringList EditArguments()
{
    QStringList arguments;
    for (const Edit& edit : kEdits)
        arguments << QStringLiteral("%1,%2=%3")
                         .arg(edit.creatureIndex + 1)
                         .arg(edit.table == NumberTable::List2 ? 2 : 3)
                         .arg(edit.value);
    return arguments;
}

// Why the program cannot run here, or the empty text.
QString Missing(const QString& program)
{
    if (program == QLatin1String("calc")) {
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
            return QStringLiteral("LibreOffice Calc (soffice) is not installed");
        // execute gives 0 only when Python started and the import worked. A negative result, for a
        // Python that did not start or crashed, therefore counts as missing too.
        if (QProcess::execute(kPython, {QStringLiteral("-c"), QStringLiteral("import uno")}) != 0)
            return QStringLiteral("python3-uno is not installed");
        return {};
    }
    // Reached for every program text other than "calc"; the data rows use "gnumeric" for it.
    if (QStandardPaths::findExecutable(QStringLiteral("ssconvert")).isEmpty())
        return QStringLiteral("Gnumeric (ssconvert) is not installed");
    return {};
}

} // namespace

class SpreadsheetRoundTripTest : public QObject {
    Q_OBJECT
private slots:
    void threeEditsLandAndNothingElseChanges_data();
    void threeEditsLandAndNothingElseChanges();
};

void SpreadsheetRoundTripTest::threeEditsLandAndNothingElseChanges_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("names");  // "plain", "awkward" or "German" (an image of a German release)
    const struct {
        const char* name;
        const char* program;
        QStringList options;
    } programs[] = {
        {"Calc, Text Import defaults", "calc", {QString()}},
        {"Calc, special numbers detected", "calc", {QStringLiteral("44,34,76,1,,1033,false,true")}},
        {"Calc, saved as Unicode text", "calc", {QStringLiteral("44,34,76,1"), QStringLiteral("--save-as-unicode")}},
        {"Gnumeric, csv to csv", "gnumeric", {QStringLiteral("csv")}},
        {"Gnumeric, csv to xlsx to csv", "gnumeric", {QStringLiteral("xlsx")}},
    };
    for (const auto& program : programs)
        for (const char* names : {"plain", "awkward"})
            QTest::addRow("%s, %s names", program.name, names) << QString::fromLatin1(program.program) << program.options
                                                               << QString::fromLatin1(names);
    QTest::newRow("Calc, Text Import defaults, German names") << "calc" << QStringList{QString()} << "German";
    QTest::newRow("Gnumeric, csv to csv, German names") << "gnumeric" << QStringList{QStringLiteral("csv")} << "German";
}

void SpreadsheetRoundTripTest::threeEditsLandAndNothingElseChanges()
{
    QFETCH(QString, program);
    QFETCH(QStringList, options);
    QFETCH(QString, names);
    if (const QString missing = Missing(program); !missing.isEmpty()) {
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL(qPrintable(missing + QStringLiteral(": CI must install it")));
        QSKIP(qPrintable(missing + QStringLiteral("; the round trip through it is not tested here")));
    }

    QTemporaryDir folder;
    const bool german = names == QLatin1String("German");
    const SupportedGame& game = *LookUpGame(german ? "AXVD" : "BPEF");
    SyntheticRom rom(game, TablesEnd(game));
    if (german) {  // edited only through its code and the words that point at its names
        rom.PlantLookupCode(0x3F9C4, ReleasePlaces(game));
        rom.PlantNamePointers(ReleasePlaces(game), 0x144, 67, 0x10000);
    }
    for (const auto& [creature, name] : names == QLatin1String("awkward") ? kAwkwardNames : german ? kGermanNames
                                                                                             : QList<QPair<int, QByteArray>>{})
        rom.SetNameEntry(creature, name + '\xFF');
    const QString romPath = folder.filePath(QStringLiteral("émeraude.gba"));
    const QString csvPath = folder.filePath(QStringLiteral("numbers.csv"));
    QVERIFY(rom.WriteTo(romPath));
    QCOMPARE(RunCompanionHere({"export", romPath, "-o", csvPath}).status, 0);

    QProcess spreadsheet;
    const QString script = QStringLiteral(ZZE_SPREADSHEET_SCRIPTS "/edit_in_%1.py").arg(program);
    spreadsheet.start(kPython, QStringList{script, csvPath} + options + EditArguments());
    QVERIFY(spreadsheet.waitForFinished(180000));
    QVERIFY2(spreadsheet.exitStatus() == QProcess::NormalExit && spreadsheet.exitCode() == 0,
             spreadsheet.readAllStandardError().constData());

    if (options.contains(QStringLiteral("--save-as-unicode")))
        QVERIFY2(ReadWholeFile(csvPath).startsWith("\xFF\xFE"), "Calc did not save UTF-16");
    const CompanionRun imported = RunCompanionHere({"import", romPath, csvPath});
    QVERIFY2(imported.status == 0, qPrintable(imported.err));
    QCOMPARE(imported.err, QString());  // no warning: every name came back as it was
    QVERIFY2(imported.out.endsWith(QStringLiteral("3 entries changed in %1\n").arg(romPath)), qPrintable(imported.out));

    for (const Edit& edit : kEdits)
        edit.table == NumberTable::List2 ? rom.SetList2(edit.creatureIndex, edit.value)
                                         : rom.SetList3(edit.creatureIndex, edit.value);
    VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(romPath));
}

QTEST_GUILESS_MAIN(SpreadsheetRoundTripTest)
#include "test_spreadsheet_round_trip.moc"
