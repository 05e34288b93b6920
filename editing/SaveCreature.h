#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CreatureRows.h"
#include "ImageEdit.h"
#include "WriteStanding.h"
#include "files/FileProblem.h"
#include "writes/ImageFile.h"
#include "rom/RomNameTable.h"
#include "rom/SupportedGames.h"

// What the window's Save asks for one creature.
struct CreatureSave {
    int creatureIndex = 0;
    // The value to store in each table, or nothing to leave the stored entry as it is.
    std::optional<std::uint16_t> list2;
    std::optional<std::uint16_t> list3;
    // What the window read of each entry when the creature was selected (nothing: unreadable).
    // Another program's change since then is never overwritten.
    std::optional<std::uint16_t> shownList2;
    std::optional<std::uint16_t> shownList3;
};

// The window's Save: the creature's entries written in place together, all or nothing, under
// the image's lock, and only while the file is still the image that was opened and still
// holds the numbers that were shown.
struct SaveOutcome {
    enum class Status {
        Saved,             // every entry asked for was written
        Busy,              // another writer holds the lock
        NotTheImage,       // the file is gone or no longer a complete image of the game: see now
        ChangedElsewhere,  // another program changed the entries since they were shown: see stored
        TablesInDoubt,     // the game's code does not say where its tables are: see now.located
        PendingJournal,    // an interrupted write must be undone first: see findings
        WriteFailed,       // see problem; nothing was written
    };
    Status status = Status::Saved;
    RomNameTable now;                      // NotTheImage: what the file holds now
    CreatureNumbers stored;                // ChangedElsewhere: the numbers the file holds now
    FileProblem problem;                   // WriteFailed
    std::vector<JournalFinding> findings;  // what opening the image found of an interrupted write
    std::vector<PlannedChange> changes;    // Saved: the entries written
    FileProblem notRecorded;               // Saved, but not in the history (why)
    FileProblem notTrimmed;                // Saved and recorded, but the history not trimmed (why)
    std::vector<std::int64_t> movingEntries;  // WriteFailed with MovesTables: the entries in the way
    WriteStanding standing;                // Saved with changes: what the game now sees
};

// opened: what opening the image found; the file must still be that game with its tables there.
SaveOutcome SaveCreatureNumbers(const std::string& romPath, const RomNameTable& opened, const CreatureSave& save,
                                const WriteCause& cause);
// The same into a new copy of the image at copyPath (never the image itself: the caller checks),
// the image left as it is: where the image's folder cannot take the journal.
SaveOutcome SaveCreatureNumbersToCopy(const std::string& romPath, const std::string& copyPath, const RomNameTable& opened,
                                      const CreatureSave& save, const WriteCause& cause);
