#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RawFile.h"

// The rollback journal of a write in place: the old bytes of everything the write is about
// to change, and which file they belong to. It is made durable before the first byte of the
// image changes and deleted once the image holds every new byte; deleting it is the commit.
// Whoever finds one later, under the image's lock, writes the old bytes back.
struct JournalEntry {
    std::int64_t offset = 0;
    std::vector<std::uint8_t> oldBytes;
};

struct JournalRecord {
    FileIdentity image;
    std::int64_t imageSize = 0;
    std::string gameCode;  // the image's bytes at the game code's place, as the write found them
    std::vector<JournalEntry> entries;
};

// The journal's bytes: a mark, the record, and a checksum of everything before it.
std::string EncodeJournal(const JournalRecord& record);
// The record, or nothing when the bytes are no complete journal (torn by a crash while it was
// written, or not a journal at all).
std::optional<JournalRecord> DecodeJournal(std::string_view bytes);

// A journal larger than this was not written by this program.
inline constexpr std::int64_t kLargestJournal = std::int64_t{16} << 20;

// Where the journal of an image lives: beside it (resolvedImagePath: its real path, links
// followed) as a hidden file whose name fits nameLimit bytes, or, where the image's folder
// cannot be written, in the user's state folder, named after the image's identity (empty when
// the user has no state folder).
std::string JournalBeside(const std::string& resolvedImagePath, std::size_t nameLimit);
std::string JournalInStateFolder(const std::string& stateFolder, const FileIdentity& image);
