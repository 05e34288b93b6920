#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/RawFile.h"
#include "rom/ExpansionKinds.h"
#include "rom/SupportedGames.h"

// The rollback journal of a write in place: for every number entry the write changes, its
// place, the bytes it held and the bytes it is given. It is made durable before the first byte
// of the image changes and deleted once the image holds every new byte; deleting it is the
// commit. It is bound to those bytes, not to a file: whoever finds one later undoes it only
// where every entry holds its old or its new bytes.
struct JournalEntry {
    std::int64_t offset = 0;
    std::array<std::uint8_t, kNumberEntryWidth> oldBytes{};
    std::array<std::uint8_t, kNumberEntryWidth> newBytes{};
};

struct JournalRecord {
    std::array<std::uint8_t, 16> writeId{};  // random: tells one write from another
    FileIdentity image;    // the file written, only to find its journal from another of its names
    std::string gameCode;  // the image's game code and version byte
    int version = 0;
    std::vector<JournalEntry> entries;
};

class RecordReader;

// The record's fields, also as part of a larger record (the history keeps them). Taking refuses
// a game it does not know and entries that no table of an image can hold (odd, in the header,
// past a cartridge's end); whether they lie in an image's tables is judged against the image.
void PutJournalRecord(std::string& out, const JournalRecord& record);
bool TakeJournalRecord(RecordReader& in, JournalRecord& record);

// A random id for a new write, never that of a write in another process.
std::array<std::uint8_t, 16> NewWriteId();

// The journal's bytes: a mark, the record, and a checksum of everything before it.
std::string EncodeJournal(const JournalRecord& record);

struct DecodedJournal {
    enum class Kind {
        Journal,  // a whole record of this program's
        Torn,     // cut short or damaged while it was written: its write never began
        NotOurs,  // no journal this program writes: another mark, or entries it never makes
    };
    Kind kind = Kind::NotOurs;
    JournalRecord record;
};
DecodedJournal DecodeJournal(std::string_view bytes);

// Every entry this program writes is one entry of the two lists or the order table, each of an
// expansion's largest.
inline constexpr std::int64_t kMostJournalEntries = 3 * std::int64_t{kMostCreatures};
// A journal larger than this was not written by this program: its mark, its id, the image's
// identity and release, and 12 bytes an entry, with room to spare.
inline constexpr std::int64_t kLargestJournal = 1024 + 12 * kMostJournalEntries;

// Where the journal of an image lives: beside it (resolvedImagePath: its real path, links
// followed) as a hidden file whose name fits nameLimit bytes.
std::string JournalBeside(const std::string& resolvedImagePath, std::size_t nameLimit);
// Whether a name in a folder is one that JournalBeside gives (or, setAsideToo, the name of a
// journal set aside, which keeps it with a tag after it).
bool IsJournalName(const std::string& name, bool setAsideToo = false);
