/*
 * Runs the companion on synthetic ROM images and compares its status, output and error text with
 * French texts typed out in full. One table of rows drives most of it: a row plants facts in an
 * image or edits the CSV exported from it, gives the arguments, and states the result with
 * placeholders where temporary paths go. The test fills these in, installs the French catalogue
 * for the run and turns the typed spaces into no-break ones. Two smaller tests cover no-break
 * spaces brought in by values and the English given when no catalogue is installed.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>

#include "cli/CompanionOutput.h"
#include "cli/MessageLanguage.h"
#include "CompanionRun.h"
#include "files/FileProblem.h"
#include "messages/MessageCatalogue.h"
#include "messages/Translation.h"
#include "SyntheticRom.h"
#include "TestFiles.h"

namespace {
// A fact planted in the image before the row's command, and a change to the CSV exported from it.
using Plant = std::function<void(SyntheticRom&)>;
using CsvEdit = std::function<QByteArray(QByteArray)>;

// French typography as the expected texts are typed: a space before : ; ? ! and inside « » is a
// no-break one. (The first colon after FILE: or PROGRAM: has no space, and stays as it is.)
QString WithNoBreakSpaces(QString text)
{
    // These signs take their space in front; the closing quote is built from its code. A sign with
    // no space before it is left alone, so in "{rom}: erreur : est" the first colon stays tight
    // and the second gets its no-break space. The opening quote has its space behind it and is
    // handled by the return line.
    const QChar noBreak(0x00A0);
    for (const QString& sign : QStringList{":", ";", "?", "!", QString(QChar(0x00BB))})
        text.replace(QLatin1Char(' ') + sign, noBreak + sign);
    return text.replace(QString(QChar(0x00AB)) + QLatin1Char(' '), QString(QChar(0x00AB)) + noBreak);
}

// The lines of a text, each with its newline taken off.
QStringList Lines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b" and an empty string, which goes. One is removed at most, so a
    // blank line before the end is kept. An empty text gives no lines, so with othersToo an empty
    // expected text asks nothing of its stream.
    if (lines.endsWith(QString()))
        lines.removeLast();
    return lines;
}
} // namespace

// QTest columns carry values through Qt's meta types, so the two function types are declared to
// it. The macro specialises a Qt template and has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Plant)
Q_DECLARE_METATYPE(CsvEdit)

// The companion's outcomes as a French user reads them: each compared with its whole French text.
class CompanionFrenchTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first, to fill the table, then the slot it is named
    // after once per row. Slots run in declaration order, so the English test comes after the
    // French ones and would notice a catalogue they left installed.
    void outcomesReadAsFrench_data();
    void outcomesReadAsFrench();
    void noBreakSpacesOfFilesStayEscaped();
    void englishWithoutCatalogue();
};

void CompanionFrenchTest::outcomesReadAsFrench_data()
{
    QTest::addColumn<Plant>("plant");
    QTest::addColumn<CsvEdit>("csv");          // the exported CSV as the row changes it, for {csv}
    // The braces are filled in by outcomesReadAsFrench, because the temporary folder does not
    // exist yet when the rows are built. A %1 in an expected text is filled here at once by arg().
    QTest::addColumn<QStringList>("arguments");  // {rom}, {csv} and {copy} stand for the files
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("status");
    // The whole of out and err; with othersToo, lines that must be among theirs, the others being worded
    // elsewhere (a CSV's cells, check's headings, the changes of a creature without a name).
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("othersToo");

    const Plant none;
    const CsvEdit same;
    // replace() changes each occurrence in the file: "#002,MonAb,2," is long enough to hit a
    // single row, while ",Mon" hits the 411 creature rows and not the header. The captured
    // pointers are to literals, so they stay valid until the row runs.
    const auto cell = [](const char* from, const char* to) {
        return CsvEdit([=](QByteArray csv) { return csv.replace(from, to); });
    };
    const Plant zeroNames = [](SyntheticRom& rom) {
        for (int i = 0; i < kCreatureCount; ++i)
            rom.SetNameEntry(i, QByteArray(1, '\0'));
    };
    // The order table in step with ????? numbers 1 to 411, for order to judge.
    const auto inStep = [](const Plant& then) {
        return Plant([=](SyntheticRom& rom) {
            for (int i = 0; i < kCreatureCount; ++i) {
                rom.SetList3(i, static_cast<quint16>(i + 1));
                SetEntry(rom.Bytes(), OrderEntryOffset(rom.Game(), i + 1), static_cast<quint16>(i + 1));
            }
            if (then)
                then(rom);
        });
    };
    const QString doubt = QStringLiteral("seules 0 des 411 entrées de noms ressemblent à des noms de Tavrel Ruby (English) ; "
                                         "l'image est peut-être une autre révision ou très modifiée, et ses tables peuvent "
                                         "se trouver ailleurs");
    const QString orderHint = QStringLiteral("(donnez à chaque créature de la liste régionale son propre numéro ????? de 1 "
                                             "à 411 et son propre numéro national de 1 à 900)");

    QTest::newRow("import: a CSV with problems")
        << none << cell("#002,MonAb,2,", "#002,MonAb,x,") << QStringList{"import", "{rom}", "{csv}"} << false << 1 << QString()
        << QStringLiteral("zindle-zodad: 1 problème dans {csv} ; rien n'a été écrit\n") << true;
    // "0 entrée" is singular because French counts zero with one, where the English form for zero
    // is the plural. The numbers still match the image, so differing names end in a warning and
    // status 0.
    QTest::newRow("import: the names of another language")
        << none << cell(",Mon", ",Nom") << QStringList{"import", "{rom}", "{csv}"} << false << 0
        << QStringLiteral("0 entrée modifiée dans {rom}\n")
        << QStringLiteral("{csv}: avertissement : les noms diffèrent de ceux de l'image dans 411 lignes (le CSV d'une image "
                          "dans une autre langue ?) ; les noms ne sont jamais écrits, seulement les numéros (--quiet omet ce "
                          "message)\n")
        << false;
    QTest::newRow("import: numbers that end up shared")
        << none << cell("#002,MonAb,2,", "#002,MonAb,1,") << QStringList{"import", "{rom}", "{csv}", "--dry-run"} << false << 0
        << QStringLiteral("002 MonAb : list2 2 -> 1\n1 entrée changerait ; rien n'a été écrit (essai à blanc)\n")
        << QStringLiteral("{rom}: avertissement : list2 aurait des créatures qui partagent un numéro (1 : 001 MonAa, 002 "
                          "MonAb), comme le signale check ; rien n'est refusé\n")
        << false;
    QTest::newRow("import: the image given as the CSV")
        << none << same << QStringList{"import", "{rom}", "{rom}"} << false << 1 << QString()
        << QStringLiteral("{rom}: erreur : ceci ressemble à une image ROM de Tavrel Ruby (English), pas à un fichier CSV ; "
                          "le CSV vient en second (zindle-zodad export {rom} -o numbers.csv en écrit un) : zindle-zodad "
                          "import {rom} numbers.csv\n")
        << false;

    QTest::newRow("set: into a copy")
        << none << same << QStringList{"set", "{rom}", "003", "--list3", "5", "-o", "{copy}"} << false << 0
        << QStringLiteral("003 MonAc : list3 898 -> 5\n1 entrée modifiée dans {copy}\n") << QString() << false;
    QTest::newRow("set: unchanged")
        << none << same << QStringList{"set", "{rom}", "003", "--list2", "3"} << false << 0
        << QStringLiteral("003 MonAc : inchangée\n") << QString() << false;
    QTest::newRow("set: an empty value")
        << none << same << QStringList{"set", "{rom}", "003", "--list2", ""} << false << 1 << QString()
        << QStringLiteral("zindle-zodad: erreur : --list2 est vide : donnez un numéro de 0 à 900, ou - pour aucun\n") << false;
    // The 411 default names run from MonAa to MonPu, so MonAz to MonOz, fifteen in number, are one
    // letter away from MonZz. Five are listed and "10 autres" counts the rest.
    QTest::newRow("set: a name like many")
        << none << same << QStringList{"set", "{rom}", "MonZz", "--list2", "5"} << false << 1 << QString()
        << QStringLiteral("MonZz: erreur : aucune créature n'a ce numéro ou ce nom (les numéros sont hexadécimaux, de 001 à "
                          "19B) ; vouliez-vous dire 01A MonAz, 034 MonBz, 04E MonCz, 068 MonDz, 082 MonEz ou 10 autres ? "
                          "(donnez le numéro de celle que vous voulez dire)\n")
        << false;
    QTest::newRow("set: the copy onto the image")
        << none << same << QStringList{"set", "{rom}", "003", "--list2", "5", "-o", "{rom}"} << false << 1 << QString()
        << QStringLiteral("{rom}: erreur : est l'image elle-même ; la copie doit être un autre fichier (rien n'a été écrit)\n")
        << false;

    // Index 0x9F is creature 0A0, whose number in step is 160. Given 161, it shares the number of
    // 0A1 at the next index.
    QTest::newRow("order: creatures sharing a ????? number")
        << inStep([](SyntheticRom& rom) { rom.SetList3(0x9F, 161); }) << same << QStringList{"order", "{rom}"} << false << 1
        << QString()
        << QStringLiteral("{rom}: erreur : des créatures partagent un numéro ????? (0A0 MonGd, 0A1 MonGe) : la table d'ordre "
                          "ne peut pas les suivre ; rien n'a été écrit %1\n").arg(orderHint)
        << false;
    QTest::newRow("order: one creature past 411")
        << inStep([](SyntheticRom& rom) { rom.SetList3(0xA1, 412); }) << same << QStringList{"order", "{rom}"} << false << 1
        << QString()
        << QStringLiteral("{rom}: erreur : un numéro ????? dépasse 411 (0A2 MonGf) : la table d'ordre ne peut pas la suivre ; "
                          "rien n'a été écrit %1\n").arg(orderHint)
        << false;
    // The table is in step beforehand, so the one place reported comes from this command's own
    // change of 0A0 from 160 to 161. Sharing a number with 0A1 brings a warning and does not stop
    // the write.
    QTest::newRow("set: the order table left behind")
        << inStep(none) << same << QStringList{"set", "{rom}", "0A0", "--list3", "161"} << false << 0
        << QStringLiteral("0A0 MonGd : list3 160 -> 161\n1 emplacement de la table d'ordre régional est maintenant en désaccord "
                          "avec les numéros ????? ; zindle-zodad order ne peut pas encore écrire la table ; zindle-zodad "
                          "check {rom} dit pourquoi\n")
        << QStringLiteral("{rom}: avertissement : list3 a maintenant des créatures qui partagent un numéro (161 : 0A0 "
                          "MonGd, 0A1 MonGe), comme le signale check ; écrit quand même\n")
        << false;

    // check's report of the two lists: its headings are the command's, the lines below them these.
    QTest::newRow("check: the report")
        << Plant([](SyntheticRom& rom) {
               // Creature 002 takes 001's list2 number, 005 loses its own (0xFFFF stands for none)
               // and 003 gets a list3 number above 900. The shared and out-of-range numbers are
               // what make the status 1; a creature without a number is normal to check.
               rom.SetList2(1, 1);
               rom.SetList2(4, 0xFFFF);
               rom.SetList3(2, 1000);
           })
        << same << QStringList{"check", "{rom}"} << false << 1
        << QStringLiteral("  en double 1 : 001 MonAa, 002 MonAb\n  hors de 0 à 900 : aucun\n  sans numéro : 005 MonAe\n"
                          "  aucun numéro en double\n  hors de 0 à 900 : 003 MonAc (1000)\n  sans numéro : aucune\n")
        << QString() << true;

    QTest::newRow("a refused image: an unknown game")
        << Plant([](SyntheticRom& rom) { rom.SetGameCode("ABCD"); }) << same << QStringList{"get", "{rom}", "001"} << false
        << 1 << QString()
        << QStringLiteral("{rom}: erreur : ROM non prise en charge : le code de jeu « ABCD » n'est aucun des jeux pris en "
                          "charge\n")
        << false;
#ifndef _WIN32
    // The system's reason is the file layer's words for errno, as a refused fopen gives it here.
    QTest::newRow("a write-protected image")
        << none << same << QStringList{"set", "{rom}", "003", "--list2", "5"} << true << 1 << QString()
        << QStringLiteral("{rom}: erreur : écriture impossible : {reason} (le fichier ou son disque est protégé en "
                          "écriture) ; rien n'a été écrit (écrivez plutôt dans une copie : -o COPY)\n")
        << false;
#endif

    // A read goes on despite the doubt and returns 0, a write stops with 1, and --force turns the
    // refusal back into a warning. The printed line has blanks where the name would stand.
    QTest::newRow("doubtful names: a read warns")
        << zeroNames << same << QStringList{"get", "{rom}", "001"} << false << 0
        << QStringLiteral("001                  1    900\n") << QStringLiteral("{rom}: avertissement : %1\n").arg(doubt) << false;
    QTest::newRow("doubtful names: a write is refused")
        << zeroNames << same << QStringList{"set", "{rom}", "001", "--list2", "5"} << false << 1 << QString()
        << QStringLiteral("{rom}: erreur : %1 ; rien n'a été écrit (utilisez --force pour écrire quand même)\n").arg(doubt)
        << false;
    QTest::newRow("doubtful names: forced")
        << zeroNames << same << QStringList{"set", "{rom}", "001", "--list2", "5", "--force", "-o", "{copy}"} << false << 0
        << QStringLiteral("1 entrée modifiée dans {copy}\n")
        << QStringLiteral("{rom}: avertissement : %1 ; écriture quand même, à cause de --force\n").arg(doubt) << true;
}

void CompanionFrenchTest::outcomesReadAsFrench()
{
    QFETCH(Plant, plant);
    QFETCH(CsvEdit, csv);
    QFETCH(QStringList, arguments);
    QFETCH(bool, readOnly);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, othersToo);

    // Declared before the file protection below, so it is destroyed after it, and the folder is
    // removed last.
    QTemporaryDir folder;
    const QString romPath = folder.filePath(QStringLiteral("rubis.gba"));
    const QString csvPath = folder.filePath(QStringLiteral("numéros.csv"));
    const QString copyPath = folder.filePath(QStringLiteral("copie.gba"));
    SyntheticRom rom(*LookUpGame("AXVE"));
    QVERIFY(rom.WriteTo(romPath));
    // The export comes before the plant, so the CSV holds the default values whatever the row then
    // changes in the image. No catalogue is installed yet, which does not matter as just the
    // status is looked at.
    QCOMPARE(RunCompanionHere({"export", romPath, "-o", csvPath}).status, 0);
    if (csv)
        QVERIFY(WriteWholeFile(csvPath, csv(ReadWholeFile(csvPath))));
    if (plant) {
        plant(rom);
        QVERIFY(rom.WriteTo(romPath));
    }
    // text is taken by value because replace() works in place. Arguments and expected texts go
    // through the same function, so a path quoted in a message is the path the command was given.
    const auto named = [&](QString text) {
        return text.replace(QLatin1String("{rom}"), romPath).replace(QLatin1String("{csv}"), csvPath)
            .replace(QLatin1String("{copy}"), copyPath);
    };
    for (QString& argument : arguments)
        argument = named(argument);

    const ScopedCatalogue french(CatalogueOf(MessageLanguage::French));
    std::unique_ptr<ReadOnlyFile> protect;
    if (readOnly) {
        // Protected this late because the writes of the image above need it writable. Where the
        // protection does not hold, as for a user who may write regardless of file modes, the
        // refusal cannot be produced and the row is skipped.
        protect = std::make_unique<ReadOnlyFile>(romPath);
        if (!protect->Effective())
            QSKIP("this machine cannot make a file read-only for this user");
        // Why the system refuses, as the file layer words it.
        std::FILE* opened = std::fopen(QFile::encodeName(romPath).constData(), "r+b");
        QVERIFY(!opened);
        err.replace(QLatin1String("{reason}"), QString::fromStdString(DescribeFileProblem(FileProblem::System(errno))));
    }
    const CompanionRun run = RunCompanionHere(arguments);
    QCOMPARE(run.status, status);
    const QString wanted = WithNoBreakSpaces(named(out));
    // With othersToo the expected lines may stand anywhere among others, in any order. Without it
    // the whole text has to match down to the last newline, so an extra line fails too.
    if (othersToo) {
        for (const QString& line : Lines(wanted))
            QVERIFY2(Lines(run.out).contains(line), qPrintable(run.out));
    } else {
        QCOMPARE(run.out, wanted);
    }
    const QString wantedErr = WithNoBreakSpaces(named(err));
    if (othersToo) {
        for (const QString& line : Lines(wantedErr))
            QVERIFY2(Lines(run.err).contains(line), qPrintable(run.err));
    } else {
        QCOMPARE(run.err, wantedErr);
    }
}

// A translation's no-break spaces are its typography; one a file or an argument brings is shown
// as an escape, in French as in English, so that it cannot hide in a message.
void CompanionFrenchTest::noBreakSpacesOfFilesStayEscaped()
{
    // As a French pattern leaves a value: "%1 : « %2 » ; « %3 » %4", the values "nom", "MonAa ",
    // " x" and " y" each bringing a no-break space of its own.
    const std::string message = "nom\u00A0: «\u00A0MonAa\u00A0\u00A0»\u00A0; «\u00A0\u00A0x\u00A0» \u00A0y";
    const auto said = [&] {
        std::ostringstream out;
        std::ostringstream err;
        CompanionOutput output{out, err, false, {}};
        output.Error("f.csv:2", message);
        return QString::fromStdString(err.str());
    };
    QCOMPARE(said(), QStringLiteral("f.csv:2: error: nom\\u00A0: «\\u00A0MonAa\\u00A0\\u00A0»\\u00A0; «\\u00A0\\u00A0x\\u00A0» "
                                    "\\u00A0y\n"));
    const ScopedCatalogue french(CatalogueOf(MessageLanguage::French));
    // Position tells the two kinds apart: a no-break space directly before : ; or » or directly
    // after « stays. Of the pair after MonAa, the one touching » is kept and the other escaped; of
    // the pair before x, the one touching « is kept. The one before y touches no sign, so it is
    // escaped.
    QCOMPARE(said(), QStringLiteral("f.csv:2: erreur\u00A0: nom\u00A0: «\u00A0MonAa\\u00A0\u00A0»\u00A0; «\u00A0\\u00A0x\u00A0» "
                                    "\\u00A0y\n"));
}

// Without a catalogue, the sources' English: the messages, their counts' forms and the prefixes.
void CompanionFrenchTest::englishWithoutCatalogue()
{
    // Checked first, since a catalogue left by an earlier test would make the texts below
    // something other than the sources' English.
    QVERIFY(!InstalledCatalogue());
    QCOMPARE(Tr("%1: error: %2"), std::string("%1: error: %2"));
    // Zero takes the plural and one the singular. The markers %1 to %3 come back as they are,
    // because TrN picks a form and does not fill in values, not even the count.
    QCOMPARE(TrN("%1 entry changed in %2%3", "%1 entries changed in %2%3", 0), std::string("%1 entries changed in %2%3"));
    QCOMPARE(TrN("%1 entry changed in %2%3", "%1 entries changed in %2%3", 1), std::string("%1 entry changed in %2%3"));
    QTemporaryDir folder;
    const QString romPath = folder.filePath(QStringLiteral("ruby.gba"));
    QVERIFY(SyntheticRom(*LookUpGame("AXVE")).WriteTo(romPath));
    const CompanionRun run = RunCompanionHere({"set", romPath, "003", "--list2", ""});
    QCOMPARE(run.err, QStringLiteral("zindle-zodad: error: --list2 is empty: give a number from 0 to 900, or - for none\n"));
}

QTEST_GUILESS_MAIN(CompanionFrenchTest)
#include "test_companion_french.moc"
