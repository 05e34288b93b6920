// The German, Spanish and Italian releases: opened only where their own code says their tables
// are, and there edited by every command and by the window as the English ones are; an image in
// which their code or the words that point at their names are missing is refused, and nothing
// is written.
#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <memory>

#include "CompanionRun.h"
#include "EditorHarness.h"
#include "StateFolder.h"
#include "SyntheticRom.h"
#include "TestFiles.h"
#include "rom/SupportedGames.h"

namespace {

constexpr std::int64_t kMeasuredCodeStart = 0x3F9C4;
constexpr std::int64_t kDebugBuildCodeStart = 0x43B40;
constexpr std::int64_t kElsewhereCodeStart = 0x41230;
constexpr int kNamePointers = 67;

// A release's image as its build makes it: the lookup code and the words that point at the
// names planted; the German Ruby and Sapphire at their measured places, the releases never
// measured (and, with moved, the German ones too) at places of the test's own.
struct PlantedRelease {
    PlantedRelease(const SupportedGame& release, std::int64_t codeStart, bool moved = false)
        : placed(Placed(release, moved)), rom(placed), codeAt(codeStart)
    {
        rom.PlantLookupCode(codeAt, ReleasePlaces(placed));
        rom.PlantNamePointers(ReleasePlaces(placed), 0x144, kNamePointers, 0x10000);
        // The regional order in step: creature i is ????? i + 1, whose entry names it.
        for (int i = 0; i < kCreatureCount; ++i) {
            rom.SetList3(i, static_cast<quint16>(i + 1));
            SetEntry(rom.Bytes(), OrderEntryOffset(placed, i + 1), SyntheticRom::DefaultList2(i));
        }
    }
    static SupportedGame Placed(SupportedGame release, bool moved)
    {
        if (PlacesMeasured(release) && !moved)
            return release;
        release.firstNameEntry = 0x2200E0 + kNameEntryLength;
        release.list3Table = 0x226000;
        release.list2Table = release.list3Table + kList3ToList2Distance;
        return release;
    }
    std::int64_t List2(int creature) const { return List2EntryOffset(placed, creature); }
    std::int64_t List3(int creature) const { return List3EntryOffset(placed, creature); }

    SupportedGame placed;  // the release, with the places its image holds
    SyntheticRom rom;
    std::int64_t codeAt;
};

QByteArray WithEntryAt(QByteArray bytes, std::int64_t offset, quint16 value)
{
    SetEntry(bytes, static_cast<std::int32_t>(offset), value);
    return bytes;
}

// The export with one creature's number in one column changed (2: list2, 3: list3).
QByteArray WithCsvNumber(const QByteArray& csv, int creature, int column, quint16 value)
{
    QList<QByteArray> lines = csv.split('\n');
    const QByteArray number = QString::number(creature + 1, 16).toUpper().rightJustified(3, QLatin1Char('0')).toLatin1();
    for (QByteArray& line : lines)
        if (line.startsWith('#' + number + ',')) {  // as export writes it
            QList<QByteArray> cells = line.trimmed().split(',');
            cells[column] = QByteArray::number(value);
            line = cells.join(',') + (line.endsWith('\r') ? "\r" : "");
        }
    return lines.join('\n');
}

QString Hex(std::int64_t value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}

} // namespace

class EuropeanReleasesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everyCommandEditsWhereTheCodeSays_data();
    void everyCommandEditsWhereTheCodeSays();
    void withoutTheirCodeNothingIsEdited_data();
    void withoutTheirCodeNothingIsEdited();
    void theWindowEditsThemAsTheEnglishOnes();
    void anUnmodifiedGermanImageIsNotSearchedForItsCode();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<StateFolder> state_;
    QString path_;
};

void EuropeanReleasesTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    // The last test's folder goes first: it puts back the variables it found, which would undo
    // a new one's made before it.
    state_.reset();
    state_ = std::make_unique<StateFolder>();
    path_ = folder_->filePath(QStringLiteral("europe.gba"));
}

void EuropeanReleasesTest::everyCommandEditsWhereTheCodeSays_data()
{
    QTest::addColumn<int>("release");  // its row in the table of releases found through their code
    QTest::addColumn<qint64>("codeAt");
    QTest::addColumn<bool>("moved");
    for (std::size_t i = 0; i < kReleasesFoundThroughCode.size(); ++i) {
        const SupportedGame& release = kReleasesFoundThroughCode[i];
        QTest::addRow("%s version %d", std::string(release.code).c_str(), int(release.version))
            << int(i) << qint64(PlacesMeasured(release) ? kMeasuredCodeStart : kElsewhereCodeStart) << false;
    }
    QTest::newRow("AXVD, its debug build") << 0 << qint64(kDebugBuildCodeStart) << false;
    QTest::newRow("AXPD, its debug build") << 1 << qint64(kDebugBuildCodeStart) << false;
    QTest::newRow("AXVD, its tables moved by another tool") << 0 << qint64(kMeasuredCodeStart) << true;
}

// info, set, import, check, order and undo, the whole file compared after each write.
void EuropeanReleasesTest::everyCommandEditsWhereTheCodeSays()
{
    QFETCH(int, release);
    QFETCH(qint64, codeAt);
    QFETCH(bool, moved);
    const PlantedRelease image(kReleasesFoundThroughCode[static_cast<std::size_t>(release)], codeAt, moved);
    const QByteArray original = image.rom.Bytes();
    QVERIFY(WriteWholeFile(path_, original));

    const CompanionRun info = RunCompanionHere({"info", path_});
    QVERIFY2(info.status == 0 && info.err.isEmpty(), qPrintable(info.err));
    QVERIFY2(info.out.contains(QString::fromUtf8(image.placed.title.data(), static_cast<qsizetype>(image.placed.title.size()))),
             qPrintable(info.out));
    QVERIFY2(info.out.contains(QStringLiteral("through the game's code at %1").arg(Hex(codeAt))), qPrintable(info.out));
    QVERIFY2(info.out.contains(QStringLiteral("%1 words that point at it").arg(kNamePointers)), qPrintable(info.out));
    QCOMPARE(info.out.contains(QStringLiteral("moved by another tool")), moved);

    QCOMPARE(RunCompanionHere({"set", path_, "001", "--list2", "500"}).status, 0);
    QByteArray expected = WithEntryAt(original, image.List2(0), 500);
    VERIFY_SAME_BYTES(expected, ReadWholeFile(path_));

    // 002 another national number, 003 and 004 their ????? numbers swapped.
    const QString csv = folder_->filePath(QStringLiteral("numbers.csv"));
    QCOMPARE(RunCompanionHere({"export", path_, "-o", csv}).status, 0);
    QVERIFY(WriteWholeFile(csv, WithCsvNumber(WithCsvNumber(WithCsvNumber(ReadWholeFile(csv), 1, 2, 600), 2, 3, 4), 3, 3, 3)));
    const CompanionRun imported = RunCompanionHere({"import", path_, csv});
    QVERIFY2(imported.status == 0, qPrintable(imported.err));
    expected = WithEntryAt(WithEntryAt(WithEntryAt(expected, image.List2(1), 600), image.List3(2), 4), image.List3(3), 3);
    VERIFY_SAME_BYTES(expected, ReadWholeFile(path_));

    // The order table now names other creatures at ????? 1 to 4.
    QCOMPARE(RunCompanionHere({"check", path_}).status, 1);
    const CompanionRun ordered = RunCompanionHere({"order", path_});
    QVERIFY2(ordered.status == 0, qPrintable(ordered.err));
    for (const auto& [regional, national] : {std::pair{1, 500}, {2, 600}, {3, 4}, {4, 3}})
        expected = WithEntryAt(expected, OrderEntryOffset(image.placed, regional), static_cast<quint16>(national));
    VERIFY_SAME_BYTES(expected, ReadWholeFile(path_));
    QCOMPARE(RunCompanionHere({"check", path_}).status, 0);
    QCOMPARE(RunCompanionHere({"undo", path_, "1"}).status, 0);
    VERIFY_SAME_BYTES(original, ReadWholeFile(path_));
}

void EuropeanReleasesTest::withoutTheirCodeNothingIsEdited_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("missing");  // "code", "pointers", "both" or "names": what the image lacks
    QTest::addColumn<QString>("told");
    const QString head = QStringLiteral("not edited: %1 is edited only where its own code says its tables are, and ");
    const QString german = head.arg(QStringLiteral("Tavrel Rubin (Deutsch)"));
    const QString italian = head.arg(QStringLiteral("Tavrel Rosso Fuoco (Italiano)"));
    QTest::newRow("German, no lookup code") << "AXVD" << "code" << german + "its lookup code was not found";
    QTest::newRow("German, no name pointers") << "AXVD" << "pointers" << german + "its name table was not found through the words that point at it";
    QTest::newRow("Italian, no lookup code") << "BPRI" << "code" << italian + "its lookup code was not found";
    QTest::newRow("Italian, neither")
        << "BPRI" << "both" << italian + "neither its lookup code nor its name table through the words that point at it were found";
    QTest::newRow("Italian, words pointing at names that are no names")
        << "BPRI" << "names" << italian + "its name table was not found through the words that point at it";
}

// Refused at every command, with --force too; the file never changes.
void EuropeanReleasesTest::withoutTheirCodeNothingIsEdited()
{
    QFETCH(QString, code);
    QFETCH(QString, missing);
    QFETCH(QString, told);
    const SupportedGame& release = *LookUpGame(code.toLatin1().constData());
    PlantedRelease image(release, PlacesMeasured(release) ? kMeasuredCodeStart : kElsewhereCodeStart);
    QByteArray& bytes = image.rom.Bytes();
    if (missing == QLatin1String("code") || missing == QLatin1String("both"))
        bytes.replace(image.codeAt, 0x10C, QByteArray(0x10C, '\0'));
    if (missing == QLatin1String("pointers") || missing == QLatin1String("both")) {
        bytes.replace(0x144, 4, QByteArray(4, '\0'));
        bytes.replace(0x10000, 4 * (kNamePointers - 1), QByteArray(4 * (kNamePointers - 1), '\0'));
    }
    if (missing == QLatin1String("names"))
        for (int i = 0; i < kCreatureCount; ++i)
            image.rom.SetNameEntry(i, QByteArray(kNameEntryLength, '\x01'));
    const QByteArray original = bytes;
    QVERIFY(WriteWholeFile(path_, original));

    const QList<QStringList> commands = {{"get", path_, "001"},
                                         {"set", path_, "001", "--list2", "500"},
                                         {"set", path_, "001", "--list2", "25", "--force"},
                                         {"order", path_}};
    for (const QStringList& command : commands) {
        const CompanionRun run = RunCompanionHere(command);
        QVERIFY2(run.status == 1 && run.err.contains(told), qPrintable(command.join(' ') + ": " + run.err));
        VERIFY_SAME_BYTES(original, ReadWholeFile(path_));
    }
}

// German names with umlauts listed, the title shown, a Save writing the creature's two entries
// where the code says; an image without its code refused in words of its own.
void EuropeanReleasesTest::theWindowEditsThemAsTheEnglishOnes()
{
    PlantedRelease image(*LookUpGame("AXPD"), kMeasuredCodeStart);
    image.rom.SetNameEntry(0, QByteArray("\xC7\xF1\xBE\xBD\xC2\xC8\xFF", 7));  // MÄDCHN
    image.rom.SetNameEntry(1, QByteArray("\xBC\xF5\xE0\xFF", 4));              // Böl
    EditorHarness editor;
    const QString path = editor.FilePath(QStringLiteral("saphir.gba"));
    QVERIFY(WriteWholeFile(path, image.rom.Bytes()));
    editor.OpenWithButton(path);
    QCOMPARE(editor.ui.messages.size(), 0);
    QCOMPARE(editor.List("List1")->count(), kCreatureCount);
    QCOMPARE(editor.List("List1")->item(0)->text(), QStringLiteral("001. MÄDCHN"));
    QCOMPARE(editor.List("List1")->item(1)->text(), QStringLiteral("002. Böl"));
    QCOMPARE(editor.Window().findChild<QLabel*>(QStringLiteral("RomName"))->text(), QStringLiteral("Tavrel Saphir (Deutsch)"));
    editor.ClickItem(editor.List("List1"), 1);
    PickNumber(editor, editor.List("List2"), 5);
    PickNumber(editor, editor.List("List3"), 7);
    editor.ClickSave();
    VERIFY_SAME_BYTES(WithEntryAt(WithEntryAt(image.rom.Bytes(), image.List2(1), 5), image.List3(1), 7), ReadWholeFile(path));

    PlantedRelease spanish(*LookUpGame("BPES"), kElsewhereCodeStart);
    spanish.rom.Bytes().replace(spanish.codeAt, 0x10C, QByteArray(0x10C, '\0'));
    const QString refused = editor.FilePath(QStringLiteral("esmeralda.gba"));
    QVERIFY(WriteWholeFile(refused, spanish.rom.Bytes()));
    editor.ui.messages.clear();  // what the Save noted
    editor.OpenWithButton(refused);
    QCOMPARE(editor.ui.messages.size(), 1);
    QVERIFY2(editor.ui.messages[0].text.contains(QStringLiteral("Tavrel Esmeralda (Español)"))
                 && editor.ui.messages[0].text.contains(QStringLiteral("Its lookup code was not found")),
             qPrintable(editor.ui.messages[0].text));
    VERIFY_SAME_BYTES(spanish.rom.Bytes(), ReadWholeFile(refused));
}

// The known block start is read first: info says the code was not searched for.
void EuropeanReleasesTest::anUnmodifiedGermanImageIsNotSearchedForItsCode()
{
    const PlantedRelease image(*LookUpGame("AXVD"), kMeasuredCodeStart);
    QVERIFY(WriteWholeFile(path_, image.rom.Bytes()));
    const CompanionRun info = RunCompanionHere({"info", path_});
    QVERIFY2(info.out.contains(QStringLiteral("through the game's code at %1, as the release table says").arg(Hex(kMeasuredCodeStart)))
                 && !info.out.contains(QStringLiteral("searched for")),
             qPrintable(info.out));
}

QTEST_MAIN(EuropeanReleasesTest)
#include "test_european_releases.moc"
