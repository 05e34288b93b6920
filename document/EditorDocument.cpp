#include "EditorDocument.h"

#include <algorithm>
#include <cerrno>

#include "editing/CommandImage.h"
#include "text/CreatureName.h"

namespace {

// The window keeps an operation's outcome while it asks or says what comes next (the order's
// write after a Save among it): the image's lock goes as soon as the operation returns.
void LetGoOfTheImage(WriteOutcome& outcome)
{
    outcome.image.image.reset();
}

// What the window shows for each verdict of the opening the commands share: a text in the
// image's place has no supported game code either, and a file refused is one it cannot open.
EditorDocument::Opened::Status ShownFor(CommandImage::Verdict verdict)
{
    using Status = EditorDocument::Opened::Status;
    switch (verdict) {
    case CommandImage::Verdict::Ready:
        return Status::Loaded;
    case CommandImage::Verdict::Doubtful:
        return Status::Doubtful;
    case CommandImage::Verdict::TextNotImage:
    case CommandImage::Verdict::Unsupported:
        return Status::Unsupported;
    case CommandImage::Verdict::Cut:
        return Status::TooShort;
    case CommandImage::Verdict::SpeciesRecords:
        return Status::SpeciesRecords;
    case CommandImage::Verdict::NotFoundThroughCode:
        return Status::NotFoundThroughCode;
    case CommandImage::Verdict::Refused:
    case CommandImage::Verdict::CannotRead:
        break;
    }
    return Status::CannotRead;
}

} // namespace

EditorDocument::Opened EditorDocument::Open(const std::string& romPath, const std::string& shownName)
{
    Close();
    shownName_ = shownName.empty() ? romPath : shownName;
    CommandImage image = OpenImageForCommand(romPath, ImageFile::Use::Read);
    Opened opened;
    opened.status = ShownFor(image.verdict);
    opened.findings = NotYetTold(image.image->Findings());
    opened.problem = image.verdict == CommandImage::Verdict::Refused ? image.problem : image.catalog.table.problem;
    opened.catalog = std::move(image.catalog);
    names_ = opened.catalog.names;
    // An unsupported image's code is known; of an unreadable or cut one nothing is.
    if (opened.status == Opened::Status::Loaded || opened.status == Opened::Status::Doubtful
        || image.verdict == CommandImage::Verdict::Unsupported)
        gameCode_ = opened.catalog.table.gameCode;
    opened.doubt = DoubtOf(opened.catalog);
    // Tables whose places are in doubt are read where the release table says, told, and never
    // saved: nothing to ask.
    if (opened.status == Opened::Status::Doubtful && opened.doubt == CatalogDoubt::Places)
        opened.status = Opened::Status::Loaded;
    if (opened.status == Opened::Status::Doubtful) {
        opened.laterRevision = LooksLikeLaterRevision(opened.catalog);
        doubtfulPath_ = romPath;
        doubtfulTable_ = opened.catalog.table;
        doubtfulTable_.names.clear();
    } else if (opened.status == Opened::Status::Loaded) {
        Adopt(romPath, opened.catalog.table);
    }
    return opened;
}

void EditorDocument::Accept()
{
    if (doubtfulTable_.game)
        Adopt(doubtfulPath_, doubtfulTable_);
}

void EditorDocument::Adopt(const std::string& romPath, const RomNameTable& table)
{
    romPath_ = romPath;
    table_ = table;
    table_.names.clear();
    doubtfulPath_.clear();
    doubtfulTable_ = {};
    creature_ = -1;
    shown_ = false;
    entries_ = {};
}

std::vector<JournalFinding> EditorDocument::NotYetTold(const std::vector<JournalFinding>& findings)
{
    std::vector<JournalFinding> untold;
    for (const JournalFinding& finding : findings) {
        // What happened once (a write undone) is told each time; what stays, once.
        const bool lasting = finding.BlocksEdits() || finding.kind == JournalFinding::Kind::Unlocked
                          || finding.kind == JournalFinding::Kind::OtherNames
                          || finding.kind == JournalFinding::Kind::OtherNamesHere;
        const std::pair<JournalFinding::Kind, std::string> key{finding.kind, finding.journal};
        if (!lasting || std::find(told_.begin(), told_.end(), key) == told_.end()) {
            if (lasting)
                told_.push_back(key);
            untold.push_back(finding);
        }
    }
    return untold;
}

void EditorDocument::Deselect()
{
    creature_ = -1;
    shown_ = false;
    entries_ = {};
}

void EditorDocument::Close()
{
    told_.clear();
    gameCode_.clear();
    doubtfulPath_.clear();
    doubtfulTable_ = {};
    romPath_.clear();
    table_ = {};
    names_.clear();
    creature_ = -1;
    shown_ = false;
    entries_ = {};
}

EditorDocument::Shown EditorDocument::Select(int creature)
{
    Shown shown;
    if (!table_.game || creature < 0)
        return shown;
    creature_ = creature;
    {
        const ImageFile image(romPath_, ImageFile::Use::Read);
        shown.findings = NotYetTold(image.Findings());
        shown.unopened = !image.File().IsOpen();
        if (shown.unopened)
            shown.stored.list2.problem = shown.stored.list3.problem = image.Problem();
        else
            shown.stored = ReadCreatureNumbers(image.File(), table_.located.used, creature);
    }
    Show(shown.stored);
    return shown;
}

std::optional<EditorDocument::Shown> EditorDocument::Reread()
{
    if (!shown_ || HasPendingChoice())
        return std::nullopt;
    const EntryState kept[] = {entries_[0], entries_[1]};
    Shown shown = Select(creature_);
    // A read that fails while following (a writer still busy) leaves what is shown.
    if (shown.stored.list2.problem || shown.stored.list3.problem) {
        entries_ = {kept[0], kept[1]};
        shown.keepShown = true;
    }
    return shown;
}

void EditorDocument::Show(const CreatureNumbers& stored)
{
    shown_ = true;
    for (const auto& [table, entry] : {std::pair{NumberTable::List2, &stored.list2}, std::pair{NumberTable::List3, &stored.list3}}) {
        EntryState& state = Entry(table);
        state.read = entry->problem || entry->absent ? std::nullopt : std::optional<std::uint16_t>(entry->value);
        // What the list shows is what a save stores; an entry it cannot show is kept.
        state.chosen = state.read && ShownListIndex(*state.read) ? state.read : std::nullopt;
    }
}

void EditorDocument::Choose(NumberTable table, int listIndex)
{
    Entry(table).chosen = StoredValueOf(listIndex);
}

bool EditorDocument::HasPendingChoice() const
{
    if (!shown_ || !table_.game)
        return false;
    for (const EntryState& entry : entries_)
        if (entry.chosen && entry.chosen != entry.read)
            return true;
    return false;
}

SaveOutcome EditorDocument::Save()
{
    return SaveTo({});
}

SaveOutcome EditorDocument::SaveIntoCopy(const std::string& copyPath, const std::string& shownName)
{
    SaveOutcome saved = SaveTo(copyPath);
    if (saved.status == SaveOutcome::Status::Written) {
        // The copy is the image edited from now on, with the creature shown and its numbers.
        romPath_ = copyPath;
        shownName_ = shownName.empty() ? copyPath : shownName;
        told_.clear();
    }
    return saved;
}

SaveOutcome EditorDocument::SaveTo(const std::string& copyPath)
{
    if (!table_.game || creature_ < 0) {
        SaveOutcome nothing;
        nothing.status = SaveOutcome::Status::WriteFailed;
        nothing.problem = FileProblem::System(EINVAL);
        return nothing;
    }
    SaveRequest request;
    request.romPath = romPath_;
    request.outputPath = copyPath;
    // The user opened the image knowing any doubt of its names; tables in doubt are never forced.
    request.force = true;
    // Recorded in the history like the companion's writes, so that the companion can take it back.
    request.cause = {"zindle-zodad-editor", "Save " + ItemNumberText(creature_), {}};
    request.opened = table_;
    request.save = {creature_, entries_[0].chosen, entries_[1].chosen, entries_[0].read, entries_[1].read};
    SaveOutcome outcome = SaveCreature(request);
    LetGoOfTheImage(outcome);
    // A refused save always says why; what only informs (names elsewhere) is said once.
    std::vector<JournalFinding> told;
    for (const JournalFinding& finding : outcome.findings)
        if (finding.BlocksEdits() || !NotYetTold({finding}).empty())
            told.push_back(finding);
    outcome.findings = std::move(told);
    if (outcome.status == SaveOutcome::Status::Written) {
        for (EntryState& entry : entries_)
            if (entry.chosen)
                entry.read = entry.chosen;
    } else if (outcome.refusal == SaveOutcome::Refusal::ChangedElsewhere) {
        Show(outcome.stored);
    }
    return outcome;
}

OrderOutcome EditorDocument::BringOrderInStep() const
{
    WriteRequest request;
    request.romPath = romPath_;
    request.force = true;
    request.cause = {"zindle-zodad-editor", "order (after Save " + ItemNumberText(creature_) + ")", {}};
    OrderOutcome outcome = ::BringOrderInStep(request);
    LetGoOfTheImage(outcome);
    return outcome;
}
