#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "FileProblem.h"
#include "RomNameTable.h"
#include "SupportedGames.h"

// The window's Save: one creature's two entries written in place, under the image's write
// lock, and only while the file is still the image that was opened.
struct SaveOutcome {
    enum class Status {
        Saved,          // every entry asked for was written
        Busy,           // another writer holds the lock
        NotTheImage,    // the file is gone or no longer a complete image of the game: see now
        WriteFailed,    // see list2 and list3; the other entry may have been written
    };
    Status status = Status::Saved;
    RomNameTable now;     // NotTheImage: what the file holds now
    FileProblem list2;    // WriteFailed: each table's own failure
    FileProblem list3;
};

// list2/list3: the value to store, or nothing to leave the stored entry as it is.
SaveOutcome SaveCreatureNumbers(const std::string& romPath, const SupportedGame& openedGame, int creatureIndex,
                                std::optional<std::uint16_t> list2, std::optional<std::uint16_t> list3);
