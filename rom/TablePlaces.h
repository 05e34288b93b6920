#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "files/RawFile.h"
#include "ImageBytes.h"
#include "NumberTable.h"
#include "SupportedGames.h"

// Where an image's tables lie: its first creature's name entry and the first entry of each
// number table, and how many entries each holds. Everything that reads or writes an entry
// takes its place from here.
struct TablePlaces {
    std::int64_t firstNameEntry = 0;
    std::int64_t list2 = 0;
    std::int64_t list3 = 0;
    std::int64_t order = 0;
    // A name and a list2 entry for each creature; an expansion that left the ????? list or the
    // order table at the release's place left them their 411 entries.
    int creatures = kCreatureCount;
    int list3Entries = kCreatureCount;
    int orderEntries = kCreatureCount;

    std::int64_t Start(NumberTable table) const;
    int Entries(NumberTable table) const;
    std::int64_t Bytes(NumberTable table) const;
    // Whether the table has an entry of that index (a creature's, or ????? number - 1's).
    bool HasEntry(NumberTable table, int index) const { return index >= 0 && index < Entries(table); }
    bool operator==(const TablePlaces& other) const;
    bool operator!=(const TablePlaces& other) const { return !(*this == other); }
};

// Where the release table says a release keeps them.
TablePlaces ReleasePlaces(const SupportedGame& game);

// Whether offset is the first byte of an entry of the two lists or the order table: the only
// places this program writes.
bool IsNumberEntry(const TablePlaces& places, std::int64_t offset);
// Whether offset could be an entry's in some image: even, past the header, inside a cartridge.
bool CouldBeNumberEntry(std::int64_t offset);
// One past the last byte of the name table, the two lists and the regional order table: a
// shorter image cannot be complete, and could be edited but its writes never judged whole.
std::int64_t TablesEnd(const TablePlaces& places);
// The name table's bytes from entry 0 on: one entry more than the creatures.
std::int64_t NameTableBytes(int creatures);

// One of the lookup code's words that point at a number table: where it stands, what it holds.
struct CodeWord {
    NumberTable table = NumberTable::List2;
    std::int64_t at = 0;
    std::uint32_t value = 0;
};

// Where opening an image found its tables, and how: decided once, for every read and write.
struct TableLocation {
    // What the image's look-up code is: the game's own, or an expansion's.
    enum class Kind {
        Release,         // the game's own look-up code, or none found: 411 creatures
        Hooked,          // a binary expansion: the national look-up jumps to new code
        SeparateTables,  // a decompilation expansion's look-ups, with their own counts
        SpeciesRecords,  // a decompilation build keeping its creatures in species records: not edited
    };
    enum class Numbers {
        ThroughCode,  // the game's lookup code points at them: used
        NoCode,       // no lookup code found: the release table's places
        InDoubt,      // the code's words cannot be believed (see doubt): read at the release
                      // table's places, never written
    };
    enum class Doubt {
        None,
        TwoBlocks,      // the lookup code stands at several places (blocks)
        PairDisagrees,  // a table's two words point at different places (words: the pair)
        OutsideFile,    // a word points outside the file (words: it)
        OutsideCartridge,  // a word points past the 32 MiB a cartridge holds, where the game reads nothing (words: it)
        OddPlace,       // a word points at an odd place (words: it)
        Overlap,        // two tables, or a table and the header, overlap (words: theirs)
        UnknownHook,    // the national look-up jumps to code not known here (words: the jump's)
        Count,          // the code's creature count cannot be taken (words: the count's)
    };
    Kind kind = Kind::Release;
    Numbers numbers = Numbers::NoCode;
    Doubt doubt = Doubt::None;
    TablePlaces used;
    TablePlaces release;                 // where the release table puts them
    std::vector<std::int64_t> blocks;    // where the lookup code was found
    bool codeSearched = false;           // not at the release's known place: the image was searched
    std::vector<CodeWord> words;         // the six table words of the one block found
    std::vector<CodeWord> doubtful;      // InDoubt: the words the doubt is about
    std::array<std::uint32_t, 3> lastIndex{};  // the code's words for the last creature's index
    std::int64_t hook = -1;              // Hooked: where the new national look-up starts
    int hookLength = 0;                  // and its bytes
    bool namesThroughPointers = false;   // the name table is where aligned words point
    bool namesSearched = false;          // found by searching the image for those words
    int namePointers = 0;                // searched: how many words point at it
    // The release (of the same game code) whose places the found ones are, when it is not the
    // one the header's version byte names; nullptr otherwise.
    const SupportedGame* layoutOf = nullptr;

    bool WritesRefused() const { return numbers == Numbers::InDoubt; }
    bool Moved() const { return used != release; }
    bool LastIndexChanged() const;
};

// Looks at the release's known places first, and searches the image only when they do not
// hold what they should. version: the header's version byte.
TableLocation LocateTables(const ImageBytes& file, std::int64_t fileSize, const SupportedGame& release, int version);
// The same for an image's header: nothing for a game code the table does not know, or a file
// whose header cannot be read.
std::optional<TableLocation> LocateTablesOf(const RawFile& file);
std::optional<TableLocation> LocateTablesOf(const ImageBytes& file, std::int64_t size);

// Whether two findings agree: the same kind and verdict, places, code and jump.
bool FindsTheSame(const TableLocation& a, const TableLocation& b);
// A write must never change how the tables are found (a near copy of the look-up code that it
// completes would be a second block; bytes of a jump's function, another count): the entries
// of patches that would, the image as the write would leave it located again; none when the
// tables would be found as now.
std::vector<std::int64_t> EntriesMovingTables(const RawFile& file, std::int64_t size, const TableLocation& now,
                                              const std::vector<BytePatch>& patches);
