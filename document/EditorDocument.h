#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editing/CreatureRows.h"
#include "writes/ImageFile.h"
#include "editing/NumberEntries.h"
#include "editing/OrderTable.h"
#include "editing/SaveCreature.h"
#include "rom/SupportedGames.h"

// The main window's document, without a widget: the open image, its game, the creature shown,
// its numbers as read when it was selected and the numbers the user chose since. Its commands
// return verdicts as data; the window shows them and words them.
class EditorDocument {
public:
    // Opening a file, as the companion's commands open one, and what the window shows for it:
    // a loaded image whose names look right is the one edited from now on (Loaded: its list);
    // a doubtful one is asked about and edited only once the user agrees (Accept); anything
    // else is said and leaves no image open.
    struct Opened {
        enum class Status { Loaded, Doubtful, Unsupported, CannotRead, TooShort, SpeciesRecords, NotFoundThroughCode };
        Status status = Status::CannotRead;
        CreatureCatalog catalog;
        FileProblem problem;         // CannotRead: why
        bool laterRevision = false;  // Doubtful: the header says it is not the first release
        // Doubtful: the names or the lists do not look right. Places: loaded, read where the
        // release table says, and never saved (catalog.table.located tells why).
        CatalogDoubt doubt = CatalogDoubt::None;
        std::vector<JournalFinding> findings;
    };
    // shownName: the file's name as the window shows it (UTF-8), kept as the last one chosen.
    Opened Open(const std::string& romPath, const std::string& shownName = {});
    // The doubtful image last opened is the one edited from now on.
    void Accept();

    // The image the window edits now; nothing shown yet.
    void Adopt(const std::string& romPath, const RomNameTable& table);
    // No image: nothing to edit, nothing pending, no game code.
    void Close();

    // Reads the creature's numbers through one open of the image and makes them the ones shown.
    struct Shown {
        CreatureNumbers stored;
        bool unopened = false;  // the image itself could not be opened: stored holds why, twice
        bool keepShown = false;  // Reread: the read failed, and the numbers shown stay as they are
        std::vector<JournalFinding> findings;
    };
    Shown Select(int creature);
    // The same for the creature shown, while the user has chosen nothing (the window following
    // the file); nothing when there is a choice, or nothing shown.
    std::optional<Shown> Reread();
    // No creature shown any more (the user deselected it): nothing to save, nothing pending.
    void Deselect();

    // The user selected a number in a list (-1: none). Until then a number the list cannot
    // show, or could not read, is kept as stored.
    void Choose(NumberTable table, int listIndex);
    // Numbers chosen for the creature shown that differ from what was read: leaving it loses them.
    bool HasPendingChoice() const;

    // Writes the numbers chosen for the creature shown, refusing numbers changed elsewhere.
    // Saved: what was written is what a later save must find. ChangedElsewhere: the numbers
    // now stored are shown instead.
    SaveOutcome Save();
    // The same into a new copy of the image (where its folder cannot take the journal), which
    // is the image edited from now on once saved; shownName: the copy's name as the window
    // shows it. Never onto the image itself (OutputIsInput).
    SaveOutcome SaveIntoCopy(const std::string& copyPath, const std::string& shownName = {});

    // The regional order table brought in step with the two lists as the companion's order does
    // it, in a write of its own (recorded, undoable); a doubtful image is written only because
    // the user opened it knowing the doubt. The image is closed (unlocked) when it returns.
    OrderOutcome BringOrderInStep() const;

    // Leaving the creature shown (another creature, another image, quitting): go on, or ask
    // first whether to save the numbers chosen for it.
    enum class Leave { Go, AskToSave };
    Leave LeaveCreature() const { return HasPendingChoice() ? Leave::AskToSave : Leave::Go; }

    // The last file chosen, as the window shows its name, and the game code read from it (empty
    // when nothing of it could be read, or the user refused it).
    const std::string& ShownName() const { return shownName_; }
    const std::string& GameCode() const { return gameCode_; }

    const SupportedGame* Game() const { return table_.game; }
    // Where the image's tables are, as opening it found them.
    const TableLocation& Tables() const { return table_.located; }
    // The names of the last image opened, for finding a creature by typing.
    const std::vector<std::string>& Names() const { return names_; }
    int Creature() const { return creature_; }
    // The value a save would store in the table, or nothing to keep the stored entry.
    std::optional<std::uint16_t> Chosen(NumberTable table) const { return Entry(table).chosen; }

private:
    struct EntryState {
        std::optional<std::uint16_t> read;    // as read when shown; nothing: unreadable
        std::optional<std::uint16_t> chosen;  // to store; nothing: keep the stored entry
    };
    EntryState& Entry(NumberTable table) { return entries_[table == NumberTable::List2 ? 0 : 1]; }
    const EntryState& Entry(NumberTable table) const { return entries_[table == NumberTable::List2 ? 0 : 1]; }
    void Show(const CreatureNumbers& stored);
    // Save, in place or, for a copyPath, into a new copy.
    SaveOutcome SaveTo(const std::string& copyPath);
    // What a read found that was not told since the image was opened: a journal that stays is
    // told once, not at every creature selected.
    std::vector<JournalFinding> NotYetTold(const std::vector<JournalFinding>& findings);

    std::string romPath_;
    std::string shownName_;
    std::string gameCode_;
    RomNameTable table_;  // the image edited: its game and where its tables are (no names kept)
    std::vector<std::string> names_;
    int creature_ = -1;
    bool shown_ = false;
    std::array<EntryState, 2> entries_{};
    std::vector<std::pair<JournalFinding::Kind, std::string>> told_;
    std::string doubtfulPath_;  // the image last opened, while it waits for the user's word
    RomNameTable doubtfulTable_;
};
