#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "CreatureRows.h"
#include "ImageEdit.h"
#include "WriteCommand.h"
#include "WriteStanding.h"
#include "rom/RomNameTable.h"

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

// The window's Save, planned like every command's write and run by the same runner: in place
// (or, with outputPath, into a new copy), all or nothing, under the image's lock, and only while
// the file is still the image that was opened and still holds the numbers that were shown.
// force: the user opened the image knowing its names or lists look wrong.
struct SaveRequest : WriteRequest {
    RomNameTable opened;  // what opening the image found: its game, and where its tables are
    CreatureSave save;
};

struct SaveOutcome : WriteOutcome {
    enum class Refusal {
        None,
        NotTheImage,       // another game or revision now, or the same game's tables elsewhere: see image.catalog.table
        ChangedElsewhere,  // another program changed the entries since they were shown: see stored
    };
    Refusal refusal = Refusal::None;  // PlanRefused: why
    CreatureNumbers stored;               // the numbers the file held when the save read them
    std::vector<PlannedChange> changes;   // Written: the entries written (none: nothing differed)
    WriteStanding standing;               // Written with changes: what the game now sees
    std::vector<JournalFinding> findings; // what opening the image found of an interrupted write
};
SaveOutcome SaveCreature(const SaveRequest& request);
