#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CommandImage.h"
#include "ImageEdit.h"
#include "NumberEntries.h"
#include "WriteCommand.h"
#include "writes/WriteHistory.h"

// The history of an image's writes as the companion shows it, and undo: both judged by the
// bytes the image holds now, never by the records alone.

// A place a recorded write wrote, and what the image holds there now.
struct WrittenPlace {
    NumberTable table = NumberTable::List2;
    int index = 0;            // the creature; for the order table, ????? number - 1
    std::uint16_t wrote = 0;  // what the write left there
    std::uint16_t holds = 0;  // what the image holds
};

struct RecordedWrite {
    enum class State {
        InEffect,      // the image holds every byte it wrote: it can be undone
        Undone,        // the image holds every byte it found: undone, or written over with the same
        ChangedSince,  // some of its places hold something else now: see changed
    };
    HistoryRecord record;
    State state = State::InEffect;
    std::vector<WrittenPlace> changed;  // ChangedSince: the places that do not hold what it wrote
    // ChangedSince only by later recorded writes: undo of this number takes it back with them.
    bool undoableWithLater = false;
    int undoneBy = 0;  // the undo that took it back, where no later undo took that back in turn
};

// What the history folder held that was not used, for every command that reads it.
struct HistoryUse {
    std::string folder;
    FileProblem problem;     // the folder could not be read or trusted
    std::string owner;       // NotPrivate: whose it is
    int damaged = 0;
    int untrusted = 0;       // files of another user, or open to others
    std::string untrustedOwner;
    int otherImages = 0;     // records at this place of an image of another game or release
    int elsewhere = 0;       // records of tables where the image no longer has them
    int otherFiles = 0;      // records at this place of the file that was there before
    int leftovers = 0;       // what killed trims left, for the next trim to remove
    int notFiles = 0;        // links and the like at a history file's name
};

struct HistoryOutcome {
    enum class Status { Shown, ImageRefused, HistoryUnreadable };
    Status status = Status::Shown;
    CommandImage image;
    HistoryUse use;
    std::vector<RecordedWrite> writes;  // newest first
    int oldestKept = 1;                 // the lowest number kept (> 1: older writes were dropped)
};
HistoryOutcome ShowWriteHistory(const std::string& romPath);

// The history's record of an undo gets the number taken back, and the ids of the writes it takes back.
struct UndoRequest : WriteRequest {
    int number = 0;  // the write to take back with every later one; 0: the newest not yet undone
};

struct UndoOutcome : WriteOutcome {
    enum class Refusal {
        None,
        HistoryUnreadable,  // see use.problem
        NothingRecorded,    // no write of this image in the history
        NothingToUndo,      // every recorded write is undone
        NoSuchWrite,        // number is not in the history (see oldestKept, newest)
        ChangedSince,       // blocking's places were changed since: see changed; nothing written
        AlreadyBefore,      // the image already holds the bytes from before the write: nothing to do
    };
    Refusal refusal = Refusal::None;     // PlanRefused: why
    HistoryUse use;
    int number = 0;                      // the write taken back, with every later one
    int oldestKept = 1;
    int newest = 0;
    std::vector<HistoryRecord> undone;   // the writes taken back, newest first
    HistoryRecord blocking;              // ChangedSince
    std::vector<WrittenPlace> changed;   // ChangedSince: where blocking's bytes are gone
    std::vector<PlannedChange> changes;  // what the undo writes (creature, or ????? - 1 for the order table)
    int recordedAs = 0;                  // Written and recorded: the undo's own number in the history
};
UndoOutcome UndoWrites(const UndoRequest& request);
