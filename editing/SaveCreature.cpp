#include "SaveCreature.h"

#include "ImageLock.h"
#include "NumberEntries.h"

SaveOutcome SaveCreatureNumbers(const std::string& romPath, const SupportedGame& openedGame, int creatureIndex,
                                std::optional<std::uint16_t> list2, std::optional<std::uint16_t> list3)
{
    SaveOutcome outcome;
    const ImageLock lock(romPath);
    if (!lock.Held()) {
        const bool busy = lock.Problem().kind == FileProblem::Kind::Busy;
        outcome.status = busy ? SaveOutcome::Status::Busy : SaveOutcome::Status::NotTheImage;
        outcome.now.problem = lock.Problem();  // removed, or no longer a regular file
        return outcome;
    }
    // Another program may have cut, replaced or removed the file since it was opened.
    outcome.now = ReadRomNameTable(romPath);
    if (outcome.now.status != RomNameTable::Status::Loaded || outcome.now.game != &openedGame) {
        outcome.status = SaveOutcome::Status::NotTheImage;
        return outcome;
    }
    outcome.now = {};
    // Each entry on its own, as the byte helpers write: a failed one does not stop the other.
    if (list2)
        outcome.list2 = WriteNumberEntry(romPath, EntryOffset(openedGame, NumberTable::List2, creatureIndex), *list2);
    if (list3)
        outcome.list3 = WriteNumberEntry(romPath, EntryOffset(openedGame, NumberTable::List3, creatureIndex), *list3);
    if (outcome.list2 || outcome.list3)
        outcome.status = SaveOutcome::Status::WriteFailed;
    return outcome;
}
