#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "rom/SupportedGames.h"
#include "rom/TablePlaces.h"

inline constexpr qsizetype kSixteenMiB = 16 * 1024 * 1024;

// A made-up ROM image of one supported game: a byte pattern everywhere (so that a stray
// write shows), the game code at 0xAC, version 0 at 0xBC, a name table and both number tables.
class SyntheticRom {
public:
    explicit SyntheticRom(const SupportedGame& game, qsizetype size = kSixteenMiB);

    // The default name of creature i ("Mon" and two letters) and its list item text.
    static QString DefaultName(int creatureIndex);
    static QString DefaultItem(int creatureIndex);
    // The default numbers: List2 holds i + 1, List3 holds 900 - i.
    static quint16 DefaultList2(int creatureIndex) { return static_cast<quint16>(creatureIndex + 1); }
    static quint16 DefaultList3(int creatureIndex) { return static_cast<quint16>(900 - creatureIndex); }

    void SetGameCode(const QByteArray& code);
    // The header's version byte: 0, a first release, unless a test says otherwise.
    void SetVersion(quint8 version);
    // entry is padded with 0x00 to the 11 bytes of a name entry.
    void SetNameEntry(int creatureIndex, const QByteArray& entry);
    void SetList2(int creatureIndex, quint16 value);
    void SetList3(int creatureIndex, quint16 value);

    // The game's lookup code at start, its six words pointing at the tables at places and its
    // last-index words holding lastIndex.
    void PlantLookupCode(std::int64_t start, const TablePlaces& places, quint32 lastIndex = 0x19B);
    // The name table's entry 0 in front of places.firstNameEntry, and count aligned words that
    // point at it: the first at firstWordAt, the others from otherWordsAt on.
    void PlantNamePointers(const TablePlaces& places, std::int64_t firstWordAt, int count, std::int64_t otherWordsAt);
    // A little-endian 32-bit word.
    void SetWord32(std::int64_t offset, quint32 value);

    const SupportedGame& Game() const { return game_; }
    QByteArray& Bytes() { return bytes_; }
    const QByteArray& Bytes() const { return bytes_; }
    bool WriteTo(const QString& path) const;

private:
    void SetWord(std::int32_t offset, quint16 value);

    const SupportedGame& game_;
    QByteArray bytes_;
};

// The game's lookup code planted at the release's known place (a French release: at 0x3F7F0)
// with its words pointing at the release table's places, and the name table's pointers at the
// known word (0x144 or 0xFA58; a French release: 0x144) with 39 more: an image as the game's
// own build makes it.
SyntheticRom UnmodifiedRom(const SupportedGame& game, qsizetype size = kSixteenMiB);
// Where the lookup code and the first name pointer stand in UnmodifiedRom.
std::int64_t KnownCodeStart(const SupportedGame& game);
std::int64_t KnownNamePointerAt(const SupportedGame& game);

// A 16-bit entry, low byte first, put at offset of an image's bytes: in place, or in a copy.
void SetEntry(QByteArray& image, std::int32_t offset, quint16 value);
QByteArray WithEntry(QByteArray image, std::int32_t offset, quint16 value);
// The image with one creature's two numbers set, as a save leaves them.
QByteArray WithEntries(SyntheticRom rom, int creature, quint16 list2, quint16 list3);

// Name entries that decode awkwardly, with the list item each must give.
struct AwkwardName {
    int creatureIndex;
    QByteArray entry;
    QString item;
};
QList<AwkwardName> AwkwardNames();

// A QString column "code" and one data row per supported game, named by its code.
void AddGameCodeRows();
