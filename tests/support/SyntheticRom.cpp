/*
 * Builds ROM images in memory for the tests, from a patterned background up to a complete
 * unmodified release. The constructor fills in the header and the default name and number tables;
 * the setters then overwrite single places without changing the image's length. UnmodifiedRom adds
 * the lookup code and the name pointers on top, and tests alter the result or write it to a file.
 * The free functions supply awkward names, test rows and edited copies for comparison.
 */
#include "SyntheticRom.h"

#include <QTest>

#include "TestFiles.h"
#include "rom/GameCode.h"

namespace {

// A pattern of period 256 in which no two neighbouring bytes are equal.
QByteArray Background(qsizetype size)
{
    // As 7 is odd, i * 7 + 3 takes each byte value once in 256 steps. The join between periods
    // holds too: the last byte is 0xFC and the next is 0x03, again 7 apart.
    QByteArray period(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        period[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    // One period more than the whole ones covers a remainder, and left() cuts the surplus.
    return period.repeated(size / 256 + 1).left(size);
}

} // namespace

// Only a reference to game is kept, so the game must outlive the image; the table offsets are
// worked out from it at every later call.
SyntheticRom::SyntheticRom(const SupportedGame& game, qsizetype size) : game_(game), bytes_(Background(size))
{
    SetGameCode(QByteArray(game.code.data(), static_cast<qsizetype>(game.code.size())));
    SetVersion(game.version);
    for (int i = 0; i < kCreatureCount; ++i) {
        SetNameEntry(i, EncodeWestern(DefaultName(i).toLatin1().constData()) + QByteArray(1, '\xFF'));
        SetList2(i, DefaultList2(i));
        SetList3(i, DefaultList3(i));
    }
}

QString SyntheticRom::DefaultName(int creatureIndex)
{
    // The two letters count in base 26, so names stay distinct up to index 675: index 27 gives
    // MonBb and index 410 gives MonPu.
    return QStringLiteral("Mon%1%2")
        .arg(QChar(u'A' + creatureIndex / 26))
        .arg(QChar(u'a' + creatureIndex % 26));
}

QString SyntheticRom::DefaultItem(int creatureIndex)
{
    // The number is one-based, in hexadecimal with three digits, and is put in upper case before
    // the name is joined on: index 410 gives "19B. MonPu".
    return QStringLiteral("%1. ").arg(creatureIndex + 1, 3, 16, QLatin1Char('0')).toUpper() + DefaultName(creatureIndex);
}

void SyntheticRom::SetGameCode(const QByteArray& code)
{
    bytes_.replace(kGameCodeOffset, code.size(), code);
}

void SyntheticRom::SetVersion(quint8 version)
{
    if (bytes_.size() > kVersionOffset)
        bytes_[kVersionOffset] = static_cast<char>(version);
}

void SyntheticRom::SetNameEntry(int creatureIndex, const QByteArray& entry)
{
    // Cutting first keeps the padding count from going negative, and a replacement of exactly one
    // entry's length keeps everything behind it in place. An entry that fills the whole length
    // gets no padding and no end mark.
    QByteArray padded = entry.left(kNameEntryLength);
    padded.append(QByteArray(kNameEntryLength - padded.size(), '\0'));
    bytes_.replace(NameEntryOffset(game_, creatureIndex), kNameEntryLength, padded);
}

void SyntheticRom::SetList2(int creatureIndex, quint16 value)
{
    SetWord(List2EntryOffset(game_, creatureIndex), value);
}

void SyntheticRom::SetList3(int creatureIndex, quint16 value)
{
    SetWord(List3EntryOffset(game_, creatureIndex), value);
}

void SyntheticRom::SetWord(std::int32_t offset, quint16 value)
{
    // Low byte first: 900 is 0x0384 and is stored as 84 03.
    bytes_[offset] = static_cast<char>(value & 0xFF);
    bytes_[offset + 1] = static_cast<char>(value >> 8);
}

void SyntheticRom::SetWord32(std::int64_t offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes_[static_cast<qsizetype>(offset) + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

void SyntheticRom::PlantLookupCode(std::int64_t start, const TablePlaces& places, quint32 lastIndex)
{
    // fromHex skips characters that are not hex digits, so a dot left in the text would shift the
    // bytes behind it. The code goes in before the table and index words, which lie inside it and
    // would otherwise be overwritten.
    const QByteArray text = QByteArray(kLookupCodeText.data(), static_cast<qsizetype>(kLookupCodeText.size())).replace('.', '0');
    bytes_.replace(start, kLookupCodeLength, QByteArray::fromHex(text));
    for (const TableWord& word : kTableWords)
        SetWord32(start + word.at, static_cast<quint32>(kCartridgeBase + places.Start(word.table)));
    for (const int at : kLastIndexWords)
        SetWord32(start + at, lastIndex);
}

void SyntheticRom::PlantNamePointers(const TablePlaces& places, std::int64_t firstWordAt, int count, std::int64_t otherWordsAt)
{
    // Entry 0 lies one entry length before the first creature's name, and the pointers aim at it,
    // not at that first name.
    const std::int64_t entryZero = places.firstNameEntry - kNameEntryLength;
    bytes_.replace(entryZero, kNameEntryLength, QByteArray(reinterpret_cast<const char*>(kNameEntryZero.data()), kNameEntryLength));
    const auto pointer = static_cast<quint32>(kCartridgeBase + entryZero);
    SetWord32(firstWordAt, pointer);
    // Starts at 1 because the first word is already written. With count 40 and otherWordsAt
    // 0x10000, the other 39 words stand at 0x10000 to 0x10098.
    for (int i = 1; i < count; ++i)
        SetWord32(otherWordsAt + 4 * (i - 1), pointer);
}

bool SyntheticRom::WriteTo(const QString& path) const
{
    return WriteWholeFile(path, bytes_);
}

QList<AwkwardName> AwkwardNames()
{
    // In turn: an end mark at the very start, a full entry with no end mark, of which ten
    // characters show, an 0xFF that belongs to the 0xFC before it and does not end the name, a
    // byte shown as hex, accented letters, and the last index.
    return {
        {0, QByteArray("\xFF", 1) + EncodeWestern("Hidden"), QStringLiteral("001. ")},
        {1, EncodeWestern("ElevenChars"), QStringLiteral("002. ElevenChar")},
        {2, EncodeWestern("Ab") + QByteArray("\xFC\xFF", 2) + EncodeWestern("C") + QByteArray(1, '\xFF'),
         QStringLiteral("003. Ab\\c\\hFFC")},
        {3, EncodeWestern("Ab") + QByteArray("\x0A\xFF", 2), QStringLiteral("004. Ab\\h0A")},
        {4, QByteArray("\x05\x1B\x16\x10\xFF", 5), QStringLiteral("005. ÈéàŒ")},
        {410, EncodeWestern("Last") + QByteArray(1, '\xFF'), QStringLiteral("19B. Last")},
    };
}

void AddGameCodeRows()
{
    QTest::addColumn<QString>("code");
    for (const auto& game : kSupportedGames) {
        const QString code = QString::fromLatin1(game.code.data(), static_cast<qsizetype>(game.code.size()));
        QTest::newRow(qPrintable(code)) << code;
    }
}

void SetEntry(QByteArray& image, std::int32_t offset, quint16 value)
{
    image[offset] = static_cast<char>(value & 0xFF);
    image[offset + 1] = static_cast<char>(value >> 8);
}

QByteArray WithEntry(QByteArray image, std::int32_t offset, quint16 value)
{
    SetEntry(image, offset, value);
    return image;
}

// The ROM is taken by value, so the caller's image keeps its numbers.
QByteArray WithEntries(SyntheticRom rom, int creature, quint16 list2, quint16 list3)
{
    rom.SetList2(creature, list2);
    rom.SetList3(creature, list3);
    return rom.Bytes();
}

std::int64_t KnownCodeStart(const SupportedGame& game)
{
    for (const KnownLookupCode& known : kKnownLookupCode)
        if (known.code == game.code && known.version == game.version)
            return known.start;
    return 0x3F7F0;
}

std::int64_t KnownNamePointerAt(const SupportedGame& game)
{
    // Matched by code alone, unlike the lookup code's start, which also depends on the version.
    for (const KnownNamePointer& known : kKnownNamePointers)
        if (known.code == game.code)
            return known.at;
    return 0x144;
}

SyntheticRom UnmodifiedRom(const SupportedGame& game, qsizetype size)
{
    SyntheticRom rom(game, size);
    const TablePlaces places = ReleasePlaces(game);
    rom.PlantLookupCode(KnownCodeStart(game), places);
    rom.PlantNamePointers(places, KnownNamePointerAt(game), 40, 0x10000);
    return rom;
}
