// Images whose tables another tool moved, half moved or left in doubt, and the release's own:
// every command and the window's Save read and write where the game's own code points, and
// nowhere else; where its words cannot be believed, nothing is written.
#include <QListWidget>
#include <QTest>

#include "CompanionRun.h"
#include "EditorHarness.h"
#include "StateFolder.h"
#include "SyntheticRom.h"
#include "TestFiles.h"
#include "rom/GameCode.h"
#include "writes/WriteJournal.h"

namespace {

// Four MiB, so offsets run to 0x3FFFFF. The moved tables near 0x3A0000 and the moved names at
// 0x3B000B lie inside it; the tests that need places further out pass a size of their own.
constexpr qsizetype kImageSize = 4 * 1024 * 1024;
// An index counted from zero, while the commands take a hexadecimal number counted from one: 0x9F
// is 159, and 0A0 is 160. This creature's list2 entry lies 2 * 159 = 0x13E bytes into the table.
constexpr int kCreature = 0x9F;  // 0A0
constexpr std::int64_t kCodeStart = 0x6D3FC;      // Emerald's lookup code
constexpr std::int64_t kNamePointer = 0x144;      // and its name table's known pointer
constexpr std::int64_t kOtherNamePointers = 0x10000;
// The three tables stand 0x1000 apart, and 411 entries of two bytes take 0x336, so none overlaps
// the next. The zero for the names is no usable place: With() puts a real one in before these
// places are planted or expected.
const TablePlaces kMoved{0, 0x3A0000, 0x3A1000, 0x3A2000};  // firstNameEntry: the release's

// The images Make can build. A new value needs a case there and a row in AddLayoutRows, which
// feeds both the command test and the window test.
enum class Layout {
    Unmodified,
    MovedOldFilled,
    MovedStaleCopy,
    CodeMoved,
    PairRewritten,
    WordPastTheEnd,
    WordAtAnOddPlace,
    WordIntoTheHeader,
    NoCode,
    TwoBlocks,
    NamesMoved,
    VersionDisagrees,
    FreeSpaceNoPointer,
    FrenchSearched,
    MovedIntoZeros,
};

const SupportedGame& Emerald()
{
    return *LookUpGame("BPEE");
}

// Lists in which every national and regional number is the creature's own, and an order table
// whose first two entries are swapped: order has two entries to write.
void PutTables(QByteArray& bytes, const TablePlaces& at, int shift = 0)
{
    // A shift of 1 makes a stale copy that differs from the live tables in every entry: creature
    // 0A0 holds 160 in one and 161 in the other, so a read or write at the wrong place shows.
    for (int i = 0; i < kCreatureCount; ++i) {
        SetEntry(bytes, static_cast<std::int32_t>(at.list2 + 2 * i), static_cast<quint16>(i + 1 + shift));
        SetEntry(bytes, static_cast<std::int32_t>(at.list3 + 2 * i), static_cast<quint16>(i + 1 + shift));
        SetEntry(bytes, static_cast<std::int32_t>(at.order + 2 * i), static_cast<quint16>(i + 1 + shift));
    }
    // Must follow the loop, which has just written 1 and 2 here. With no shift the order table
    // then begins 2, 1, 3, and putting it right changes exactly these two entries.
    SetEntry(bytes, static_cast<std::int32_t>(at.order), static_cast<quint16>(2 + shift));
    SetEntry(bytes, static_cast<std::int32_t>(at.order + 2), static_cast<quint16>(1 + shift));
}

// Blanks the three number tables with 0xFF and leaves the names alone. Every entry then reads
// 0xFFFF, which the get command prints as a dash.
void Fill(QByteArray& bytes, const TablePlaces& at)
{
    // The replacement is as long as what it replaces, so nothing behind it shifts; every offset in
    // these tests relies on that.
    for (const std::int64_t start : {at.list2, at.list3, at.order})
        bytes.replace(start, 2 * kCreatureCount, QByteArray(2 * kCreatureCount, '\xFF'));
}

// Takes the places by value, so the constant or the release's places handed in stay as they were.
TablePlaces With(TablePlaces places, std::int64_t firstNameEntry)
{
    places.firstNameEntry = firstNameEntry;
    return places;
}

// What a case's image is, and what both programs must make of it.
struct Expected {
    QByteArray bytes;
    TablePlaces used;           // where reads and writes go
    bool writable = true;       // false: every write refused, even with --force
    bool gated = false;         // the lists do not look like lists: written only with --force
    QString infoSays;           // a line info prints (empty: none asked)
    QString refusalNames;       // a place every refusal names
    bool moved = false;         // info and the window say the tables were moved
    std::int64_t codeAt = kCodeStart;  // where they say the code was found
};

// Starts from the release's tables and name pointers and no lookup code; each case then plants
// code, moves or spoils something, and notes what must follow. Where a case leaves the used places
// alone, the programs are expected to read at the release's.
Expected Make(Layout layout)
{
    SyntheticRom rom(Emerald(), kImageSize);
    const TablePlaces release = ReleasePlaces(Emerald());
    const TablePlaces moved = With(kMoved, release.firstNameEntry);
    Expected expected;
    expected.used = release;
    PutTables(rom.Bytes(), release);
    rom.PlantNamePointers(release, kNamePointer, 40, kOtherNamePointers);
    // The tables go to the moved place first, then the old place is blanked or given the copy that
    // is off by one. The planted words are a separate argument, so a case can point them somewhere
    // other than where the tables were put.
    const auto movedBy = [&](TablePlaces code, bool stale) {
        PutTables(rom.Bytes(), moved);
        if (stale)
            PutTables(rom.Bytes(), release, 1);
        else
            Fill(rom.Bytes(), release);
        rom.PlantLookupCode(kCodeStart, code);
    };
    switch (layout) {
    case Layout::Unmodified:
        rom.PlantLookupCode(kCodeStart, release);
        expected.infoSays = QStringLiteral("list2 at:  0x31DC82, through the game's code at 0x6D3FC, as the release table says");
        break;
    case Layout::MovedOldFilled:
    case Layout::MovedStaleCopy:
        // One build for two layouts: the old place is blank in the first and holds believable
        // numbers in the second. The outcome expected is the same, since a convincing list at the
        // release's place must not win over the code's words.
        movedBy(moved, layout == Layout::MovedStaleCopy);
        expected.used = moved;
        expected.moved = true;
        expected.infoSays = QStringLiteral("moved:     its tables were moved by another tool; found through the game's "
                                           "own pointers at 0x6D3FC");
        break;
    case Layout::CodeMoved:
        // Another build's code, across the boundary of the search's reads: searched for.
        movedBy(moved, false);
        // The helper has planted a block at the usual place. It is blanked before the other is
        // planted, or the image would hold two blocks and nothing would have to be searched for.
        rom.Bytes().replace(kCodeStart, kLookupCodeLength, QByteArray(kLookupCodeLength, '\xFF'));
        // The block is 268 bytes long and starts at 0xFFFC0, so 64 of them lie below 0x100000 and
        // 204 above it. A search that looked at each megabyte by itself would miss it.
        rom.PlantLookupCode(0x100000 - 0x40, moved);
        expected.codeAt = 0x100000 - 0x40;
        expected.used = moved;
        expected.moved = true;
        expected.infoSays = QStringLiteral("list3 at:  0x3A1000, through the game's code at 0xFFFC0 (searched for), not where "
                                           "the release table says (0x31D94C)");
        break;
    case Layout::PairRewritten:
        movedBy(moved, true);
        // The code holds each table's address twice. List2's words are at +0x4C and +0xC0; this
        // sends the second back to the old table while the first names the new one. The refusal
        // must name that word: 0x6D3FC + 0xC0 = 0x6D4BC.
        rom.SetWord32(kCodeStart + 0xC0, static_cast<quint32>(kCartridgeBase + release.list2));
        expected.writable = false;
        expected.refusalNames = QStringLiteral("0x6D4BC");
        break;
    case Layout::WordPastTheEnd:
        movedBy(moved, true);
        // Both words of the pair get the same value, so they agree and the range alone is at
        // fault. The start is inside the file, but 100 bytes remain there for a table of 822:
        // checking the first entry's place would not be enough.
        rom.SetWord32(kCodeStart + 0x00, kCartridgeBase + kImageSize - 100);
        rom.SetWord32(kCodeStart + 0xE4, kCartridgeBase + kImageSize - 100);
        expected.writable = false;
        expected.refusalNames = QStringLiteral("outside the file");
        break;
    case Layout::WordAtAnOddPlace:
        // Both of list2's words agree and point inside the file, but at an odd offset, where a
        // table of 16-bit entries cannot start.
        movedBy(With({0, 0x3A0001, 0x3A1000, 0x3A2000}, release.firstNameEntry), true);
        expected.writable = false;
        expected.refusalNames = QStringLiteral("0x3A0001");
        break;
    case Layout::WordIntoTheHeader:
        // Offset 0x10 is even and inside the file, but within the cartridge header, where a write
        // would damage the image's own identification. The word named is list2's first: 0x6D3FC +
        // 0x4C = 0x6D448.
        movedBy(With({0, 0x10, 0x3A1000, 0x3A2000}, release.firstNameEntry), true);
        expected.writable = false;
        expected.refusalNames = QStringLiteral("0x10 (word at 0x6D448)");
        break;
    // Nothing is planted, so the tables sit where the release has them with no code to confirm it.
    // That is still enough to write without --force.
    case Layout::NoCode:
        expected.infoSays = QStringLiteral("list2 at:  0x31DC82, where the release table puts it (the game's lookup code "
                                           "was not found)");
        break;
    case Layout::TwoBlocks:
        // The code moved (it is not at the release's place), and stands twice.
        movedBy(moved, true);
        // With the usual place blanked, two blocks remain, one naming the old tables and one the
        // new. Neither can be preferred, so writes are refused and both places are named.
        rom.Bytes().replace(kCodeStart, kLookupCodeLength, QByteArray(kLookupCodeLength, '\xFF'));
        rom.PlantLookupCode(0x200000, release);
        rom.PlantLookupCode(0x280000, moved);
        expected.writable = false;
        expected.refusalNames = QStringLiteral("0x200000, 0x280000");
        break;
    case Layout::NamesMoved: {
        rom.PlantLookupCode(kCodeStart, release);
        // An odd offset is fine here, unlike for the number tables, because names are strings of
        // bytes, 11 to an entry.
        const std::int64_t names = 0x3B000B;
        rom.Bytes().replace(names, 11 * kCreatureCount, rom.Bytes().mid(release.firstNameEntry, 11 * kCreatureCount));
        // Blanks 412 entries, starting one entry before the first creature's name. This must come
        // after the copy above, which reads the names from here.
        rom.Bytes().replace(release.firstNameEntry - 11, 11 * (kCreatureCount + 1), QByteArray(11 * (kCreatureCount + 1), '\xFF'));
        // Same pointer places as at the start of Make, so the words planted there for the old
        // table are overwritten and none still points at it.
        rom.PlantNamePointers(With(release, names), kNamePointer, 40, kOtherNamePointers);
        expected.used = With(release, names);
        expected.moved = true;
        expected.infoSays = QStringLiteral("names at:  0x3B000B, through the game's pointer, not where the release table "
                                           "says (0x3185D3)");
        break;
    }
    case Layout::VersionDisagrees: {
        // A Fire Red header of revision 1 over a first release's tables and code.
        SyntheticRom fireRed(*LookUpGame("BPRE"), kImageSize);
        const TablePlaces first = ReleasePlaces(*LookUpGame("BPRE"));
        PutTables(fireRed.Bytes(), first);
        fireRed.PlantLookupCode(0x431F0, first);
        fireRed.PlantNamePointers(first, kNamePointer, 40, kOtherNamePointers);
        // Changes what the header claims after the tables and code are in place. The places used
        // stay the first release's, so the tables are believed over the version byte, and writing
        // remains allowed.
        fireRed.SetVersion(1);
        expected.bytes = fireRed.Bytes();
        expected.used = first;
        expected.infoSays = QStringLiteral("version:   the header's version byte (1) does not match where its tables lie: "
                                           "the first release's places");
        return expected;
    }
    case Layout::FrenchSearched: {
        // A French release, whose code and name pointers have no known place: both searched for.
        SyntheticRom emeraude(*LookUpGame("BPEF"), kImageSize);
        const TablePlaces places = ReleasePlaces(*LookUpGame("BPEF"));
        PutTables(emeraude.Bytes(), places);
        // No release place is known for this code, so info must say it was searched for. It points
        // where the release table says, hence the tables do not count as moved.
        emeraude.PlantLookupCode(0x6D000, places);
        emeraude.PlantNamePointers(places, 0x2000, 40, 0x12000);
        expected.bytes = emeraude.Bytes();
        expected.used = places;
        expected.infoSays = QStringLiteral("names at:  0x320103, through the 40 words that point at it, as the release "
                                           "table says\nlist2 at:  0x3257F2, through the game's code at 0x6D000 (searched "
                                           "for), as the release table says");
        return expected;
    }
    case Layout::MovedIntoZeros:
        // The code's words point at space filled with zeros: every entry a number, and no list.
        movedBy(moved, false);
        // List2 becomes 411 zeros, one distinct number, while list3 still holds 411 distinct ones;
        // that is the 1 and 411 in the refusal. The places themselves are sound, so this is a
        // doubt about content, which --force may override.
        rom.Bytes().replace(moved.list2, 2 * kCreatureCount, QByteArray(2 * kCreatureCount, '\0'));
        expected.used = moved;
        expected.moved = true;
        expected.gated = true;
        expected.infoSays = QStringLiteral("moved:");
        expected.refusalNames = QStringLiteral("they hold only 1 and 411 different numbers");
        break;
    case Layout::FreeSpaceNoPointer:
        Fill(rom.Bytes(), release);
        // The 40 name pointers are one word at the known place and 39 in a row elsewhere; both are
        // blanked. With no code planted either, the image offers no pointer to check the blank
        // tables against.
        rom.Bytes().replace(kNamePointer, 4, QByteArray(4, '\xFF'));
        rom.Bytes().replace(kOtherNamePointers, 4 * 39, QByteArray(4 * 39, '\xFF'));
        expected.gated = true;
        expected.refusalNames = QStringLiteral("do not look like the game's");
        break;
    }
    expected.bytes = rom.Bytes();
    return expected;
}

// Works on its own copy and returns it, so a test can compare the file with the untouched image
// before and after.
QByteArray WithNumbers(QByteArray bytes, const TablePlaces& at, int creature, quint16 list2, quint16 list3)
{
    SetEntry(bytes, static_cast<std::int32_t>(at.list2 + 2 * creature), list2);
    SetEntry(bytes, static_cast<std::int32_t>(at.list3 + 2 * creature), list3);
    return bytes;
}

// Reads one little-endian entry; both bytes must lie inside the image. The casts matter where char
// is signed: a byte of 0xFF would otherwise widen to -1 and spoil the high half. Bytes A0 00 give
// 160.
quint16 StoredAt(const QByteArray& bytes, std::int64_t offset)
{
    const auto at = static_cast<qsizetype>(offset);
    return static_cast<quint16>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// Raises the digits alone, keeping the x of the prefix small, to match how the programs print
// places: 0x6D3FC.
QString Hex(std::int64_t value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}

} // namespace

// Two tests run every layout, one through the commands and one through the window. The others each
// set up a single situation: leftovers of earlier writes, the code pattern itself, the cartridge's
// size, and writes that would upset how the tables are found.
class TablePlacesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everyCommandUsesThePlacesFound_data();
    void everyCommandUsesThePlacesFound();
    void theWindowSavesWhereTheCodePoints_data();
    void theWindowSavesWhereTheCodePoints();
    void aJournalOfTheOldPlacesIsNotTheImages();
    void aRecordOfTheOldPlacesIsNotTheImages();
    void theLookupCodeIsMaskedAtItsWords();
    void aHackWithMoreCreaturesIsTold();
    void onlyTheCartridgesSpaceIsEdited_data();
    void aWriteNeverChangesHowTheTablesAreFound();
    void anUndoNeverWritesWherePlacesAreInDoubt();
    void onlyTheCartridgesSpaceIsEdited();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    // Held by pointer so that init can end the old one before the next begins.
    std::unique_ptr<StateFolder> state_;
    QString path_;
};

// Qt Test calls this before every test function and every data row, so each starts with an empty
// folder and a history of its own.
void TablePlacesTest::init()
{
    folder_ = std::make_unique<QTemporaryDir>();
    // The last test's folder goes first: it puts back the variables it found, which would undo
    // a new one's made before it.
    state_.reset();
    state_ = std::make_unique<StateFolder>();
    path_ = folder_->filePath(QStringLiteral("hack.gba"));
}

// Shared by both data functions, so commands and window face the same images. The layout travels
// as an int, which QFETCH can read without the enum being registered with Qt.
void AddLayoutRows()
{
    QTest::addColumn<int>("layout");
    const std::pair<const char*, Layout> rows[] = {
        {"unmodified", Layout::Unmodified},
        {"moved, old place filled", Layout::MovedOldFilled},
        {"moved, stale copy left", Layout::MovedStaleCopy},
        {"code moved too", Layout::CodeMoved},
        {"one word of a pair rewritten", Layout::PairRewritten},
        {"a word past the end", Layout::WordPastTheEnd},
        {"a word at an odd place", Layout::WordAtAnOddPlace},
        {"a word into the header", Layout::WordIntoTheHeader},
        {"no lookup code", Layout::NoCode},
        {"two blocks", Layout::TwoBlocks},
        {"name table moved", Layout::NamesMoved},
        {"version byte disagrees", Layout::VersionDisagrees},
        {"free space, no pointer", Layout::FreeSpaceNoPointer},
        {"French release, searched", Layout::FrenchSearched},
        {"moved into space filled with zeros", Layout::MovedIntoZeros},
    };
    for (const auto& [name, layout] : rows)
        QTest::newRow(name) << static_cast<int>(layout);
}

void TablePlacesTest::everyCommandUsesThePlacesFound_data()
{
    AddLayoutRows();
}

void TablePlacesTest::everyCommandUsesThePlacesFound()
{
    // Each image its own history: a file system that reuses a deleted image's file id (Wine's
    // ids are inode numbers) would otherwise give this one the last row's records.
    const StateFolder state;
    QFETCH(int, layout);
    const Expected expected = Make(static_cast<Layout>(layout));
    QVERIFY(WriteWholeFile(path_, expected.bytes));
    const TablePlaces& at = expected.used;
    // Whether a plain write, without --force, must succeed. The exit status of info reports the
    // same thing.
    const bool writes = expected.writable && !expected.gated;

    const CompanionRun info = RunCompanionHere({"info", path_});
    QVERIFY2(info.out.contains(expected.infoSays), qPrintable(info.out + info.err));
    QCOMPARE(info.status, writes ? 0 : 1);
    // Checked both ways: an image whose tables were not moved must not be said to have moved ones,
    // even when its code is in doubt.
    QCOMPARE(info.out.contains(QStringLiteral("moved:")), expected.moved);

    // Reads go on, at the places used.
    const CompanionRun get = RunCompanionHere({"get", path_, "0A0"});
    QCOMPARE(get.status, 0);
    // Shows which table was read. With a word of a pair rewritten, the release's place holds 161
    // for this creature and the moved place 160; the places used are the release's, so 161 must
    // appear.
    const quint16 shown = StoredAt(expected.bytes, at.list2 + 2 * kCreature);
    QVERIFY2(get.out.startsWith(QStringLiteral("0A0  MonGd   ")), qPrintable(get.out + get.err));
    QVERIFY2(get.out.contains(shown == 0xFFFF ? QStringLiteral("-") : QString::number(shown)), qPrintable(get.out));
    VERIFY_SAME_BYTES(expected.bytes, ReadWholeFile(path_));

    const QString csv = folder_->filePath(QStringLiteral("numbers.csv"));
    QVERIFY(WriteWholeFile(csv, "number,name,list2,list3\n0A0,MonGd,12,34\n"));
    // Each of the three has something to write in these images: set and import bring new numbers,
    // and order has its two swapped entries. A refusal therefore cannot be mistaken for having
    // nothing to do.
    const QStringList commands[] = {{"set", path_, "0A0", "--list2", "7", "--list3", "8"}, {"import", path_, csv}, {"order", path_}};
    if (!writes) {
        for (const QStringList& command : commands) {
            const CompanionRun refused = RunCompanionHere(command);
            QCOMPARE(refused.status, 1);
            QVERIFY2(refused.err.contains(expected.refusalNames), qPrintable(refused.err));
            // Compared after each command, so a refusal that had already written part of its
            // entries would be caught at the command that did it.
            VERIFY_SAME_BYTES(expected.bytes, ReadWholeFile(path_));
        }
        if (expected.writable) {
            // The gate gives way to --force.
            QCOMPARE(RunCompanionHere({"set", path_, "0A0", "--list2", "7", "--list3", "8", "--force"}).status, 0);
            VERIFY_SAME_BYTES(WithNumbers(expected.bytes, at, kCreature, 7, 8), ReadWholeFile(path_));
            QCOMPARE(RunCompanionHere({"undo", path_}).status, 0);
        } else {
            // Doubt about where the tables are does not give way to --force, unlike doubt about
            // what they hold.
            const CompanionRun forced = RunCompanionHere({"set", path_, "0A0", "--list2", "7", "--force"});
            QCOMPARE(forced.status, 1);
            // The refused writes have left nothing that undo will take back.
            QCOMPARE(RunCompanionHere({"undo", path_}).status, 1);
        }
        VERIFY_SAME_BYTES(expected.bytes, ReadWholeFile(path_));
        return;
    }

    QCOMPARE(RunCompanionHere({"set", path_, "0A0", "--list2", "7", "--list3", "8"}).status, 0);
    VERIFY_SAME_BYTES(WithNumbers(expected.bytes, at, kCreature, 7, 8), ReadWholeFile(path_));
    // Writes over the 7 and 8 that set has just put there, which gives the history two records for
    // the same two entries.
    const CompanionRun imported = RunCompanionHere({"import", path_, csv});
    QCOMPARE(imported.status, 0);
    VERIFY_SAME_BYTES(WithNumbers(expected.bytes, at, kCreature, 12, 34), ReadWholeFile(path_));
    const CompanionRun history = RunCompanionHere({"history", path_});
    // The count is of entries in a record, here list2's and list3's.
    QVERIFY2(history.out.contains(QStringLiteral("2 entries: can be undone")), qPrintable(history.out + history.err));
    // One command goes back past both writes: the image is the original again, not the state with
    // 7 and 8 that lies between them.
    QCOMPARE(RunCompanionHere({"undo", path_, "1"}).status, 0);
    VERIFY_SAME_BYTES(expected.bytes, ReadWholeFile(path_));

    const CompanionRun order = RunCompanionHere({"order", path_});
    QCOMPARE(order.status, 0);
    // Built from the original image, so the comparison also proves that order touched nothing
    // beyond the first two entries: 2, 1 becomes 1, 2.
    QByteArray ordered = expected.bytes;
    SetEntry(ordered, static_cast<std::int32_t>(at.order), 1);
    SetEntry(ordered, static_cast<std::int32_t>(at.order + 2), 2);
    VERIFY_SAME_BYTES(ordered, ReadWholeFile(path_));
    QCOMPARE(RunCompanionHere({"undo", path_}).status, 0);
    VERIFY_SAME_BYTES(expected.bytes, ReadWholeFile(path_));
}

void TablePlacesTest::theWindowSavesWhereTheCodePoints_data()
{
    AddLayoutRows();
}

void TablePlacesTest::theWindowSavesWhereTheCodePoints()
{
    QFETCH(int, layout);
    const Expected expected = Make(static_cast<Layout>(layout));
    EditorHarness editor;
    const QString path = editor.FilePath(QStringLiteral("hack.gba"));
    QVERIFY(WriteWholeFile(path, expected.bytes));
    editor.ui.yesNoAnswers = {true};  // open a gated image all the same
    editor.OpenWithButton(path);
    QCOMPARE(editor.List("List1")->count(), kCreatureCount);
    // A question is asked for doubtful content alone. Moved tables or places in doubt give a
    // message instead, and the tables moved into zeros give both.
    QCOMPARE(editor.ui.questions.size(), expected.gated ? 1 : 0);
    QCOMPARE(editor.ui.messages.size(), expected.moved || !expected.writable ? 1 : 0);
    if (expected.moved)
        QVERIFY(editor.ui.messages.front().text.contains(Hex(expected.codeAt)));

    editor.ClickItem(editor.List("List1"), kCreature);
    PickNumber(editor, editor.List("List2"), 5);
    editor.ClickSave();
    // Only list2 is picked, so list3 must come through the save as it was. The value read here is
    // the one already stored, and the expected image therefore differs from the original in
    // list2's entry alone.
    const quint16 list3 = StoredAt(expected.bytes, expected.used.list3 + 2 * kCreature);
    const bool shows = list3 <= 900 || list3 == 0xFFFF;
    if (expected.writable)
        VERIFY_SAME_BYTES(shows ? WithNumbers(expected.bytes, expected.used, kCreature, 5, list3)
                                : WithEntry(expected.bytes, static_cast<std::int32_t>(expected.used.list2 + 2 * kCreature), 5),
                          ReadWholeFile(path));
    else
        VERIFY_SAME_BYTES(expected.bytes, ReadWholeFile(path));
}

// A journal left by a write into the old places is another image's: never applied.
void TablePlacesTest::aJournalOfTheOldPlacesIsNotTheImages()
{
    // The stale copy matters: the old place still holds believable numbers, so the journal can
    // agree with the bytes there and yet belong to another image.
    const Expected expected = Make(Layout::MovedStaleCopy);
    QVERIFY(WriteWholeFile(path_, expected.bytes));
    JournalRecord record;
    record.gameCode = "BPEE";
    const std::int64_t old = ReleasePlaces(Emerald()).list2 + 2 * kCreature;
    // The two bytes now in the image, low byte first. They serve as the journal's written value;
    // the 9, 9 before them is the value to put back.
    const auto held = [&](std::int64_t at) {
        const quint16 value = StoredAt(expected.bytes, at);
        return std::array<std::uint8_t, 2>{static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
    };
    record.entries.push_back({old, {9, 9}, held(old)});
    // The journal must lie where the programs look for one beside this image, or the run would
    // pass without having met it.
    const QString journal = QString::fromStdString(JournalBeside(path_.toStdString(), 255));
    QVERIFY(WritePrivateFile(journal, QByteArray::fromStdString(EncodeJournal(record))));
    const CompanionRun info = RunCompanionHere({"info", path_});
    QVERIFY2(info.err.contains(QStringLiteral("as it is now (another file's, or the image changed since); it was not applied")),
             qPrintable(info.err));
    VERIFY_SAME_BYTES(expected.bytes, ReadWholeFile(path_));

    // The same write into the moved tables is this image's half write: undone.
    const std::int64_t now = kMoved.list2 + 2 * kCreature;
    // Now at 0x3A013E, inside the table the code points at. The journal says A0 00 was written
    // over 09 09, and the file does hold A0 00.
    record.entries = {{now, {9, 9}, held(now)}};
    QVERIFY(WritePrivateFile(journal, QByteArray::fromStdString(EncodeJournal(record))));
    // Even a command that only reads deals with the journal first, so the file changes here: the
    // entry becomes 0x0909.
    const CompanionRun undone = RunCompanionHere({"get", path_, "0A0"});
    QVERIFY2(undone.err.contains(QStringLiteral("was undone")), qPrintable(undone.err));
    VERIFY_SAME_BYTES(WithEntry(expected.bytes, static_cast<std::int32_t>(now), 0x0909), ReadWholeFile(path_));
}

// The history's record of a write made before another tool moved the tables is not the
// image's any more: never taken back into the old places.
void TablePlacesTest::aRecordOfTheOldPlacesIsNotTheImages()
{
    // Without lookup code the write goes to the release's place, and the history records it there.
    const Expected before = Make(Layout::NoCode);
    QVERIFY(WriteWholeFile(path_, before.bytes));
    QCOMPARE(RunCompanionHere({"set", path_, "0A0", "--list2", "7"}).status, 0);

    QByteArray repointed = ReadWholeFile(path_);
    const TablePlaces release = ReleasePlaces(Emerald());
    // Copies the tables, the 7 just written included, before Fill blanks the old place; the other
    // way round would copy blanks.
    for (const NumberTable table : {NumberTable::List2, NumberTable::List3, NumberTable::Order})
        repointed.replace(kMoved.Start(table), 2 * kCreatureCount, repointed.mid(release.Start(table), 2 * kCreatureCount));
    Fill(repointed, release);
    // Serves to plant the code and write the file: its own bytes are replaced at once by the
    // repointed image.
    SyntheticRom rom(Emerald(), kImageSize);
    rom.Bytes() = repointed;
    rom.PlantLookupCode(kCodeStart, With(kMoved, release.firstNameEntry));
    QVERIFY(rom.WriteTo(path_));

    const CompanionRun history = RunCompanionHere({"history", path_});
    QVERIFY2(history.err.contains(QStringLiteral("1 record of writes where this image's tables no longer are (moved "
                                                 "since) is not used")),
             qPrintable(history.err));
    // The recorded entry's old place now holds 0xFFFF. Putting the earlier number back there would
    // alter bytes that are no longer a table.
    QCOMPARE(RunCompanionHere({"undo", path_}).status, 1);
    VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(path_));
}

// The code's text is the 268 bytes, masked exactly at its six table words.
void TablePlacesTest::theLookupCodeIsMaskedAtItsWords()
{
    // Two hexadecimal digits to a byte, so 268 bytes are 536 characters.
    QCOMPARE(kLookupCodeText.size(), std::size_t{2 * kLookupCodeLength});
    // Offsets of the words written as eight dots, which match any four bytes. They are gathered in
    // rising order, so the comparison below also requires kTableWords to be in rising order.
    QList<int> masked;
    for (int i = 0; i < kLookupCodeLength; i += 4)
        if (kLookupCodeText.substr(static_cast<std::size_t>(2 * i), 8) == "........")
            masked << i;
    QList<int> words;
    for (const TableWord& word : kTableWords)
        words << word.at;
    QCOMPARE(masked, words);
    // The last creature's index is spelled out in the text, low byte first: 9b 01 00 00 is 0x19B,
    // or 411.
    for (const int at : kLastIndexWords)
        QCOMPARE(QByteArray(kLookupCodeText.substr(static_cast<std::size_t>(2 * at), 8).data(), 8), QByteArray("9b010000"));
}

void TablePlacesTest::aHackWithMoreCreaturesIsTold()
{
    SyntheticRom rom = UnmodifiedRom(Emerald(), kImageSize);
    // An index of 0x1A0, or 416, in place of 411. The code must still be recognised, although its
    // text carries the usual index, because everything info says about the tables rests on finding
    // it.
    rom.PlantLookupCode(kCodeStart, ReleasePlaces(Emerald()), 0x1A0);
    QVERIFY(rom.WriteTo(path_));
    const CompanionRun info = RunCompanionHere({"info", path_});
    QVERIFY2(info.out.contains(QStringLiteral("creatures: the game's code gives 0x1A0 0x1A0 0x1A0 as the last creature's "
                                              "index, not 0x19B")),
             qPrintable(info.out));
    QVERIFY(!RunCompanionHere({"info", path_}).out.contains(QStringLiteral("moved:")));
}

void TablePlacesTest::onlyTheCartridgesSpaceIsEdited_data()
{
    QTest::addColumn<qint64>("list2");
    QTest::addColumn<bool>("writable");
    constexpr qint64 kCartridge = 32 * 1024 * 1024;
    const qint64 tableBytes = 2 * kCreatureCount;
    // The table takes 822 bytes, so it starts at 0x1FFFCCA and its last entry fills 0x1FFFFFE and
    // 0x1FFFFFF.
    QTest::newRow("its last entry the cartridge's last") << kCartridge - tableBytes << true;
    // Two bytes further on, just the last entry is outside, at 0x2000000. Checking where the table
    // starts would let it through.
    QTest::newRow("straddling the cartridge's end") << kCartridge - tableBytes + 2 << false;
    // Cartridge addresses begin at 0x08000000, so file offset 0x2800000 is address 0x0A800000.
    QTest::newRow("in its mirror, 0x0A800000") << qint64{0x2800000} << false;
}

// A 48 MiB image: a game reads 32 MiB of a cartridge, and a word of 0x0A000000 and on points
// into a mirror of it, or nothing.
void TablePlacesTest::onlyTheCartridgesSpaceIsEdited()
{
    QFETCH(qint64, list2);
    QFETCH(bool, writable);
    // At 48 MiB the file holds the whole table in all three rows. A refusal can therefore come
    // from the cartridge's limit and not from the file's end.
    SyntheticRom rom = UnmodifiedRom(Emerald(), 48 * 1024 * 1024);
    TablePlaces at = ReleasePlaces(Emerald());
    at.list2 = list2;
    for (int i = 0; i < kCreatureCount; ++i)
        SetEntry(rom.Bytes(), static_cast<std::int32_t>(list2 + 2 * i), static_cast<quint16>(i + 1));
    rom.PlantLookupCode(kCodeStart, at);
    QVERIFY(rom.WriteTo(path_));
    const CompanionRun info = RunCompanionHere({"info", path_});
    QVERIFY2(info.out.contains(QStringLiteral("cartridge: only its first 32 MiB")), qPrintable(info.out));
    const int last = kCreatureCount - 1;
    // Aims at the last creature, whose entry is the one that crosses the limit in the second row.
    // With --force given, a refusal cannot be the one about what the lists hold.
    const CompanionRun set = RunCompanionHere({"set", path_, "19B", "--list2", "7", "--force"});
    if (!writable) {
        QCOMPARE(set.status, 1);
        QVERIFY2(set.err.contains(QStringLiteral("past the 32 MiB a cartridge holds")), qPrintable(set.err));
        VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(path_));
        return;
    }
    QCOMPARE(set.status, 0);
    VERIFY_SAME_BYTES(WithEntry(rom.Bytes(), static_cast<std::int32_t>(list2 + 2 * last), 7), ReadWholeFile(path_));
    const CompanionRun history = RunCompanionHere({"history", path_});
    QVERIFY2(history.out.contains(QStringLiteral("1 entry: can be undone")) && history.err.isEmpty(),
             qPrintable(history.out + history.err));
    QCOMPARE(RunCompanionHere({"undo", path_}).status, 0);
    VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(path_));
}

// The code found by searching at 0x800000; a near copy at 0x900000 lacks one halfword, at +0x106,
// where list2's first entry lies: writing 0 there would complete it, a second block.
void TablePlacesTest::aWriteNeverChangesHowTheTablesAreFound()
{
    // Sixteen MiB, to make room for the code at 0x800000 and the tables at 0x900106 and 0xA00000.
    SyntheticRom rom(Emerald(), kImageSize * 4);
    const TablePlaces at{ReleasePlaces(Emerald()).firstNameEntry, 0x900106, 0xA00000, 0xA01000};
    PutTables(rom.Bytes(), at);
    rom.PlantNamePointers(at, kNamePointer, 40, kOtherNamePointers);
    rom.PlantLookupCode(0x800000, at);
    // Taken after planting, so the copy carries the same table words as the real block.
    const QByteArray copy = rom.Bytes().mid(0x800000, kLookupCodeLength);
    // The block is 0x10C bytes long and 0x106 are copied. The last six are list2's first three
    // entries, already in place, so the table and the near copy share them.
    rom.Bytes().replace(0x900000, 0x106, copy.left(0x106));
    // Any value but 0 keeps the copy incomplete, which is why writing 7 further down is allowed
    // and writing 0 is not.
    SetEntry(rom.Bytes(), 0x900106, 0x101);
    QVERIFY(rom.WriteTo(path_));

    // Refused in place, with --force and into a copy: a copy would hold the second block just the
    // same, and its tables would then be in doubt.
    for (const QStringList& command : {QStringList{"set", path_, "001", "--list2", "0"},
                                       QStringList{"set", path_, "001", "--list2", "0", "--force"},
                                       QStringList{"set", path_, "001", "--list2", "0", "-o", folder_->filePath("copy.gba")}}) {
        const CompanionRun refused = RunCompanionHere(command);
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("the entries at 0x900106 lie in bytes by which the game's own code is found")),
                 qPrintable(refused.err));
        VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(path_));
        QVERIFY(!QFile::exists(folder_->filePath("copy.gba")));
    }
    QCOMPARE(RunCompanionHere({"set", path_, "001", "--list2", "7"}).status, 0);
    VERIFY_SAME_BYTES(WithEntry(rom.Bytes(), 0x900106, 7), ReadWholeFile(path_));
    // Puts 0x101 back, which leaves the near copy as incomplete as before, so this write is
    // allowed.
    QCOMPARE(RunCompanionHere({"undo", path_}).status, 0);

    EditorHarness editor;
    const QString path = editor.FilePath(QStringLiteral("near-copy.gba"));
    QVERIFY(rom.WriteTo(path));
    editor.OpenWithButton(path);
    // Opening has its own message, that the tables were moved. It is cleared so that the one
    // counted below comes from the save.
    editor.ui.messages.clear();
    editor.ClickItem(editor.List("List1"), 0);
    PickNumber(editor, editor.List("List2"), 0);
    editor.ClickSave();
    QCOMPARE(editor.ui.messages.size(), 1);
    QVERIFY2(editor.ui.messages.front().text.contains(QStringLiteral("0x900106")), qPrintable(editor.ui.messages.front().text));
    VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(path));
}

// A write recorded, then one of the code's words rewritten so that a pair disagrees: taking the
// write back is a write like any other, refused in place and into a copy, naming the words.
void TablePlacesTest::anUndoNeverWritesWherePlacesAreInDoubt()
{
    const Expected before = Make(Layout::NoCode);
    QVERIFY(WriteWholeFile(path_, before.bytes));
    QCOMPARE(RunCompanionHere({"set", path_, "0A0", "--list2", "7"}).status, 0);
    SyntheticRom rom(Emerald(), kImageSize);
    rom.Bytes() = ReadWholeFile(path_);
    // The release's places are planted first, so all pairs agree; then one word of list2's pair is
    // pointed at the moved place. That place is even and inside the file, which leaves the
    // disagreement as the sole reason to refuse.
    const TablePlaces release = ReleasePlaces(Emerald());
    rom.PlantLookupCode(kCodeStart, release);
    rom.SetWord32(kCodeStart + 0xC0, static_cast<quint32>(kCartridgeBase + kMoved.list2));
    QVERIFY(rom.WriteTo(path_));
    const QString copy = folder_->filePath(QStringLiteral("undone.gba"));
    // The recorded entry still holds the 7 that was written, so the record itself fits the image;
    // it is the code's words that stop the undo. The copy must not appear either.
    for (const QStringList& command : {QStringList{"undo", path_}, QStringList{"undo", path_, "-o", copy}}) {
        const CompanionRun refused = RunCompanionHere(command);
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains(QStringLiteral("0x6D4BC")), qPrintable(refused.err));
        VERIFY_SAME_BYTES(rom.Bytes(), ReadWholeFile(path_));
        QVERIFY(!QFile::exists(copy));
    }
}

// The window test works on real widgets, which need the application object this macro creates.
QTEST_MAIN(TablePlacesTest)
#include "test_table_places.moc"
