#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileProblem.h"
#include "files/RawFile.h"
#include "WriteJournal.h"

// The history of completed writes, kept in the user's own state folder, never beside the
// image: for every write in place or into a copy, the journal's record of it (each entry's
// place, old bytes and new bytes) and what made it. A record is bound to bytes as a journal is:
// of use only where the image holds the bytes it recorded.
struct HistoryRecord {
    enum class Kind { Write, Undo };
    using WriteId = std::array<std::uint8_t, 16>;
    int sequence = 0;       // in its history file, from 1: tells how many went before
    std::int64_t time = 0;  // microseconds since 1970, UTC: only shown, never ordered by
    // Across the folder's files, from 1: the order of writes, which no clock step can change
    // (0: a record of an earlier version of this program's, ordered by its time).
    std::uint64_t order = 0;
    Kind kind = Kind::Write;
    std::string program;    // the program's name
    std::string command;    // what it did: "import numbers.csv", "Save 0A0", "undo 3"
    std::vector<WriteId> undoes;  // Undo: the writes it took back (their journals' ids), undos among them
    std::string place;      // the image's real path when it was written
    std::int64_t born = 0;  // when the image's file was made (0: not told): an identity is reused once a file is gone
    JournalRecord write;    // its id, the file, its release and the entries
    int number = 0;         // not kept: its place in the image's history as read, from 1
};

std::string EncodeHistoryRecord(const HistoryRecord& record);

struct DecodedHistory {
    std::vector<HistoryRecord> records;  // in the file's order
    int damaged = 0;                     // pieces that are no whole record of this program's: never used
};
DecodedHistory DecodeHistory(std::string_view bytes);

// What the folder keeps: each image's newest writes (more gather before the oldest go), the
// histories of the images written most lately, and about so many bytes in all.
inline constexpr int kKeptWritesPerImage = 100;
inline constexpr int kWritesBeforeTrimming = 200;
inline constexpr int kMostImageHistories = 256;
inline constexpr std::int64_t kMostHistoryBytes = std::int64_t{32} << 20;

// $XDG_STATE_HOME/zindle-zodad (else ~/.local/state/zindle-zodad), %LOCALAPPDATA%\zindle-zodad
// on Windows; empty when the system tells no state folder.
std::string HistoryFolder();

struct ImageHistory {
    std::vector<HistoryRecord> records;  // the image's, oldest first, numbered after the dropped ones
    int dropped = 0;                     // older records of the image no longer kept
    int damaged = 0;                     // records that failed their checks: never used
    int otherFiles = 0;                  // records at its place of a file that was there before: never used
    int notFiles = 0;                    // links, FIFOs and the like at a history file's name: never read
    int leftovers = 0;                   // new versions of history files that a trim left when it was killed
    int untrusted = 0;                   // history files of another user, or open to others: never read
    std::string untrustedOwner;
    std::string folder;
    FileProblem problem;  // the folder itself cannot be read or trusted (NotPrivate: see owner)
    std::string owner;
};
// The records of the image at place (its real path) with identity image, made at born: those
// of the same file under any name (moved, renamed, linked), in the order they were written. A
// file put at the place since (a fresh image, a copy, or one that a program saved whole under a
// new identity) is another image: the records at the place of the file that was there before
// are counted, never used.
ImageHistory ReadImageHistory(const std::string& place, const FileIdentity& image, std::int64_t born);

// Adds record to the history of its place, and keeps the folder within its bounds. A write
// appends its record before its commit, so that a completed write is always recorded.
// notTrimmed: the record was kept, but keeping the folder within its bounds failed.
FileProblem AppendToHistory(HistoryRecord record, FileProblem* notTrimmed = nullptr);

// Takes the record of write out of the history, where it is the newest of its file (that of
// place, or of another name of the image): its write was rolled back after the record was
// appended.
void TakeOutRecord(const std::string& place, const HistoryRecord::WriteId& write);
