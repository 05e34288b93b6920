/*
 * Builds in-memory game images for tests, together with the places where their data was planted.
 * MakeExpansion picks a builder by kind; the builders that plant tables fill image.used first and
 * write names, lists and code from it, so that the bytes and the reported places agree. Later
 * writes overwrite earlier ones, so stale tables and the release's code go in before the new data.
 * ExpansionName, ExpansionList2 and ExpansionList3 supply both the planted values and what a test
 * expects to read back.
 */
#include "ExpansionRom.h"

#include "SyntheticRom.h"
#include "TestFiles.h"
#include "rom/ExpansionKinds.h"
#include "rom/GameCode.h"

namespace {

constexpr qsizetype kFireRedSize = 32 * 1024 * 1024;
constexpr qsizetype kEmeraldSize = 16 * 1024 * 1024;
constexpr std::int64_t kNamePointer = 0x144;
constexpr std::int64_t kOtherNamePointers = 0x10000;

std::int64_t Offset(std::uint32_t address)
{
    return std::int64_t{address} - kCartridgeBase;
}

quint32 Address(std::int64_t offset)
{
    return static_cast<quint32>(kCartridgeBase + offset);
}

// The name table: entry 0, then every creature's name padded with pad after its terminator.
void PutNames(SyntheticRom& rom, const TablePlaces& at, int pointers, char pad)
{
    // Entry 0 lies one entry length before firstNameEntry, which is why the builders add
    // kNameEntryLength to the table's start.
    rom.PlantNamePointers(at, kNamePointer, pointers, kOtherNamePointers);
    for (int i = 0; i < at.creatures; ++i) {
        QByteArray entry = EncodeWestern(ExpansionName(i).toLatin1().constData()) + QByteArray(1, '\xFF');
        entry.append(QByteArray(kNameEntryLength - entry.size(), pad));
        rom.Bytes().replace(at.firstNameEntry + i * kNameEntryLength, kNameEntryLength, entry);
    }
}

// The lists and the order table (its first two entries swapped, for order to bring back); a table
// with entries of its own past the count read keeps them, as the measured ones have one more.
void PutTables(QByteArray& bytes, const TablePlaces& at, int spare)
{
    for (int i = 0; i < at.creatures + spare; ++i)
        SetEntry(bytes, static_cast<std::int32_t>(at.list2 + 2 * i), ExpansionList2(i));
    for (int i = 0; i < at.list3Entries + spare; ++i)
        SetEntry(bytes, static_cast<std::int32_t>(at.list3 + 2 * i), ExpansionList3(at, i));
    for (int h = 1; h <= at.orderEntries + spare; ++h)
        SetEntry(bytes, static_cast<std::int32_t>(at.order + 2 * (h - 1)), static_cast<quint16>(h));
    // Must follow the loop, which writes 1, 2, 3 and so on; the table then reads 2, 1, 3.
    SetEntry(bytes, static_cast<std::int32_t>(at.order), 2);
    SetEntry(bytes, static_cast<std::int32_t>(at.order + 2), 1);
}

void FillTables(QByteArray& bytes, const TablePlaces& at)
{
    for (const NumberTable table : {NumberTable::List2, NumberTable::List3, NumberTable::Order})
        bytes.replace(at.Start(table), at.Bytes(table), QByteArray(at.Bytes(table), '\xFF'));
}

// The release's code at its place with the national look-up a jump to target, and the new
// function there: code-like bytes, then its pool.
void PlantHook(SyntheticRom& rom, std::int64_t codeAt, const TablePlaces& code, std::int64_t target, int length,
               const QList<std::pair<int, quint32>>& pool)
{
    // The release's code goes in first, since the jump and its target word replace eight bytes
    // inside it.
    rom.PlantLookupCode(codeAt, code);
    rom.Bytes().replace(codeAt + kHookAt, 4, QByteArray(reinterpret_cast<const char*>(kHookJump.data()), 4));
    // The added 1 sets bit 0 of the address, which makes an ARM branch-exchange continue in Thumb
    // state.
    rom.SetWord32(codeAt + kHookAt + 4, Address(target) + 1);
    rom.Bytes().replace(target, length, QByteArray(length, '\x46'));
    // The pool lies inside the filled length, so it is written after the fill: with length 152
    // (0x98) the last word, at 0x94, takes the final four bytes.
    for (const auto& [at, value] : pool)
        rom.SetWord32(target + at, value);
}

const SupportedGame& Game(const char* code)
{
    return *LookUpGame(code);
}

// Starts from the release's places and changes only the names, list2 and the creature count, so
// list3 and the order table keep their places and entry counts. The code's offset takes no shift
// because it is the release's own. The hook and the new tables lie past 16 MB, hence the 32 MB
// image.
ExpansionImage FireRedHooked(std::int64_t shift)
{
    const SupportedGame& game = Game("BPRE");
    const TablePlaces release = ReleasePlaces(game);
    ExpansionImage image;
    image.codeAt = 0x431F0;
    image.hookAt = Offset(0x0980A1F4) + shift;
    image.used = release;
    image.used.firstNameEntry = Offset(0x098184B0) + shift + kNameEntryLength;
    image.used.list2 = Offset(0x09BC8D58) + shift;
    image.used.creatures = 1267;

    SyntheticRom rom(game, kFireRedSize);
    // The release's tables as the game had them, the old list2 among them: a stale copy whose
    // numbers differ from the new one's.
    PutTables(rom.Bytes(), release, 0);
    // A reader that still follows the old place is caught: creature 0 reads 500 here but 1 in the
    // new list2.
    for (int i = 0; i < kCreatureCount; ++i)
        SetEntry(rom.Bytes(), static_cast<std::int32_t>(release.list2 + 2 * i), static_cast<quint16>(500 + i % 300));
    PutNames(rom, image.used, 41, '\xFF');
    PutTables(rom.Bytes(), image.used, 0);
    PlantHook(rom, image.codeAt, image.used, image.hookAt, 152,
              {{0x84, Address(image.used.list2)}, {0x88, 722}, {0x8C, 650}, {0x90, Address(image.hookAt + 0x1000)}, {0x94, 1267}});
    image.bytes = rom.Bytes();
    return image;
}

// The measured tables start 0x610 bytes apart, which is 776 two-byte entries: 775 and the spare
// one that PutTables is asked for. Another count gets a layout of its own with the same spare
// entry, and its three tables must end before the hook at 0xF88EC4.
ExpansionImage EmeraldHooked(std::int64_t shift, int creatures = 775)
{
    const SupportedGame& game = Game("BPEE");
    ExpansionImage image;
    image.codeAt = 0x6D3FC;
    image.hookAt = Offset(0x08F88EC4) + shift;
    image.used = {Offset(0x08F6C508) + shift + kNameEntryLength, Offset(0x08F866A8) + shift, Offset(0x08F872C8) + shift,
                  Offset(0x08F86CB8) + shift, 775, 775, 775};
    if (creatures != 775) {
        const std::int64_t table = 2 * (creatures + 1);
        image.used = {0xE00000 + kNameEntryLength, 0xF00000, 0xF00000 + table, 0xF00000 + 2 * table, creatures, creatures, creatures};
    }

    SyntheticRom rom(game, kEmeraldSize);
    const TablePlaces release = ReleasePlaces(game);
    FillTables(rom.Bytes(), release);
    // FillTables covers just the lists and the order table; the old names, entry 0 included, are
    // blanked here.
    rom.Bytes().replace(release.firstNameEntry - kNameEntryLength, (kCreatureCount + 1) * kNameEntryLength,
                        QByteArray((kCreatureCount + 1) * kNameEntryLength, '\xFF'));
    PutNames(rom, image.used, 132, '\0');
    PutTables(rom.Bytes(), image.used, 1);
    PlantHook(rom, image.codeAt, image.used, image.hookAt, 56,
              {{0x30, Address(image.codeAt + 0x4C)}, {0x34, static_cast<quint32>(image.used.creatures)}});
    image.bytes = rom.Bytes();
    return image;
}

// The code's offset is shifted along with the tables, as this kind does not keep the release's
// code in place.
ExpansionImage SeparateTables(std::int64_t shift)
{
    const SupportedGame& game = Game("BPEE");
    ExpansionImage image;
    image.codeAt = Offset(0x08084224) + shift;
    image.used = {Offset(0x0836D46C) + shift + kNameEntryLength, Offset(0x0837D7C0) + shift, Offset(0x0837CE54) + shift,
                  Offset(0x0837E12C) + shift, 1206, 1206, 211};

    SyntheticRom rom(game, kEmeraldSize);
    const TablePlaces release = ReleasePlaces(game);
    FillTables(rom.Bytes(), release);
    PutNames(rom, image.used, 133, '\0');
    PutTables(rom.Bytes(), image.used, 0);
    const QByteArray text = QByteArray(kSeparateTablesCodeText.data(), static_cast<qsizetype>(kSeparateTablesCodeText.size()));
    // Dots become zero digits because fromHex skips characters that are not hex digits, which
    // would pull all later bytes forward.
    QByteArray code = QByteArray::fromHex(QByteArray(text).replace('.', '0'));
    // 0xD2 is 210, the last index of the 211-entry order table; it has to change with that count.
    for (const int at : kSeparateTablesOrderLimits)
        code[at] = static_cast<char>(0xD2);
    rom.Bytes().replace(image.codeAt, code.size(), code);
    for (const TableWord& word : kSeparateTablesWords)
        rom.SetWord32(image.codeAt + word.at, Address(image.used.Start(word.table)));
    // 0x4B5 is 1205 and 0x4B6 below is 1206, the creature count; both must follow
    // image.used.creatures.
    for (const int at : kSeparateTablesCountLessOneWords)
        rom.SetWord32(image.codeAt + at, 0x4B5);
    for (const int at : kSeparateTablesCountWords)
        rom.SetWord32(image.codeAt + at, 0x4B6);
    image.bytes = rom.Bytes();
    return image;
}

// Names sit inside records of 264 bytes, at 0x2C in each: creature 1's is at 0x400134 when shift
// is 0. The name pointer is zeroed, used holds the release's places, and codeAt and hookAt keep
// their defaults.
ExpansionImage SpeciesRecords(std::int64_t shift)
{
    const SupportedGame& game = Game("BPEE");
    ExpansionImage image;
    SyntheticRom rom(game, kEmeraldSize);
    rom.SetWord32(kNamePointer, 0);
    rom.SetWord32(0x1BC, Address(0x400000 + shift));
    // Low byte first: 1025 is 0x401, stored as 01 04.
    rom.Bytes()[0x170] = static_cast<char>(1025 & 0xFF);
    rom.Bytes()[0x171] = static_cast<char>(1025 >> 8);
    rom.Bytes()[0x176] = rom.Bytes()[0x177] = 12;
    for (int i = 0; i <= 1573; ++i) {
        QByteArray name = EncodeWestern(ExpansionName(i).toLatin1().constData()) + QByteArray(1, '\xFF');
        rom.Bytes().replace(0x400000 + shift + 264 * i + 0x2C, name.size(), name);
    }
    image.used = ReleasePlaces(game);
    image.bytes = rom.Bytes();
    return image;
}

} // namespace

ExpansionImage MakeExpansion(ExpansionKind kind, std::int64_t shift)
{
    switch (kind) {
    case ExpansionKind::FireRedHooked:
        return FireRedHooked(shift);
    case ExpansionKind::EmeraldHooked:
        return EmeraldHooked(shift);
    case ExpansionKind::SeparateTables:
        return SeparateTables(shift);
    // Leaves the switch for the return below, so that each path through the function returns an
    // image.
    case ExpansionKind::SpeciesRecords:
        break;
    }
    return SpeciesRecords(shift);
}

// 775 gives the measured layout, any other count the one with tables in a row.
ExpansionImage MakeEmeraldExpansionOf(int creatures)
{
    return EmeraldHooked(0, creatures);
}

// Index 0 gives EX001 and 1266 gives EX4F3; toUpper is needed as arg writes hex digits in lower
// case.
QString ExpansionName(int creatureIndex)
{
    return QStringLiteral("EX%1").arg(creatureIndex + 1, 3, 16, QLatin1Char('0')).toUpper();
}

// Index 897 gives 898, index 898 starts again at 1, and 1266 gives 369.
quint16 ExpansionList2(int creatureIndex)
{
    return static_cast<quint16>(creatureIndex % 898 + 1);
}

// With 211 order entries, index 210 gives 211 and index 211 gives 0.
quint16 ExpansionList3(const TablePlaces& at, int creatureIndex)
{
    return creatureIndex < at.orderEntries && creatureIndex < 898 ? static_cast<quint16>(creatureIndex + 1) : 0;
}
