/*
 * Makes a patch file from two states of an image, and applies a patch to an image. MakePatch gets
 * the older state from a base file or, without one, by taking back the history's changes in
 * memory, then encodes the difference. ApplyPatch builds the patched image in memory, sorts the
 * changed bytes into number entries and the rest, and reports what the numbers would become.
 * Changes that all fall in entries and keep the size go through RunWriteCommand as entry patches;
 * others can only go into a copy, as a whole file.
 */
#include "PatchCommands.h"

#include <set>

#include "NumberEntries.h"
#include "files/FileWithLimit.h"
#include "writes/ImageFile.h"

namespace {

// The whole of a file the patch is made from or applied to.
FileProblem ReadImageBytes(const std::string& path, std::string& bytes)
{
    const RawFile file(path, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
    if (file.Problem())
        return file.Problem();
    return ReadWithLimit(file, kLargestPatchedImage, bytes);
}

std::uint16_t EntryIn(const std::string& bytes, std::int64_t offset)
{
    const auto at = static_cast<std::size_t>(offset);
    // The casts to unsigned come first because char may be signed: a low byte of 0x84 would
    // otherwise widen to 0xFF84 and spoil the high byte. The caller must see to it that both bytes
    // lie within the string.
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// The number entry a byte lies in.
std::optional<std::int64_t> EntryOf(const TablePlaces& places, std::int64_t offset)
{
    // The byte is either the low one, with the entry starting at it, or the high one, with the
    // entry starting a byte before.
    for (const std::int64_t start : {offset, offset - 1})
        if (EntryAt(places, start))
            return start;
    return std::nullopt;
}

// The image before the history's writes from request.since on: now, with what undoing them puts back.
bool SourceFromHistory(const MakePatchRequest& request, const std::string& now, std::string& source, MakePatchOutcome& outcome)
{
    UndoRequest undo;
    undo.romPath = request.romPath;
    // The undo is only planned: its changes say what each entry holds now (from) and held before
    // (to), and they are applied to a string, not to the file.
    undo.dryRun = true;
    undo.number = request.since;
    if (undo.number == 0) {
        const HistoryOutcome history = ShowWriteHistory(request.romPath);
        undo.number = history.writes.empty() ? 0 : history.oldestKept;
    }
    outcome.history = UndoWrites(undo);
    if (outcome.history.status != WriteOutcome::Status::DryRun) {
        outcome.status = MakePatchOutcome::Status::HistoryRefused;
        return false;
    }
    source = now;
    const TablePlaces& places = outcome.history.image.catalog.table.located.used;
    for (const PlannedChange& change : outcome.history.changes) {
        const std::int64_t offset = EntryOffset(places, change.table, change.creatureIndex);
        // The history and the image bytes were read separately, so each entry must still hold what
        // the undo expects; otherwise the source would mix two states.
        if (offset + kNumberEntryWidth > static_cast<std::int64_t>(now.size()) || EntryIn(now, offset) != change.from) {
            // Another program wrote between the history's reading and the image's.
            outcome.status = MakePatchOutcome::Status::ImageUnreadable;
            outcome.input = request.romPath;
            outcome.problem = FileProblem::Of(FileProblem::Kind::ChangedMeanwhile);
            return false;
        }
        source[static_cast<std::size_t>(offset)] = static_cast<char>(change.to & 0xFF);
        source[static_cast<std::size_t>(offset) + 1] = static_cast<char>(change.to >> 8);
    }
    return true;
}

} // namespace

MakePatchOutcome MakePatch(const MakePatchRequest& request)
{
    using Status = MakePatchOutcome::Status;
    MakePatchOutcome outcome;
    const std::optional<PatchFormat> format = PatchFormatOfPath(request.outputPath);
    if (!format) {
        outcome.status = Status::NoFormat;
        return outcome;
    }
    outcome.format = *format;
    // The output's name is checked before either image is read, so that no input is replaced by
    // its own patch.
    for (const std::string* input : {&request.romPath, &request.basePath})
        if (!input->empty() && NameTheSameFile(*input, request.outputPath)) {
            outcome.status = Status::OutputIsInput;
            outcome.input = *input;
            return outcome;
        }
    if (IsWriteProtocolFile(request.outputPath)) {
        outcome.status = Status::OutputIsProtocolFile;
        return outcome;
    }
    std::string source;
    std::string target;
    for (const auto& [path, bytes] : {std::pair{&request.romPath, &target}, std::pair{&request.basePath, &source}})
        if (!path->empty() && (outcome.problem = ReadImageBytes(*path, *bytes))) {
            outcome.status = Status::ImageUnreadable;
            outcome.input = *path;
            return outcome;
        }
    if (request.basePath.empty() && !SourceFromHistory(request, target, source, outcome))
        return outcome;
    outcome.content = DiffImages(source, target);
    for (const ChangedRun& run : outcome.content.runs)
        outcome.bytes += static_cast<std::int64_t>(run.target.size());
    // Tested before encoding, so a format that cannot hold the difference leaves the output path
    // untouched.
    if ((outcome.limit = LimitOf(outcome.format, outcome.content)) != PatchLimit::None) {
        outcome.status = Status::FormatCannotHold;
        return outcome;
    }
    if ((outcome.problem = WriteWholeFileReplacing(request.outputPath, EncodePatch(outcome.format, outcome.content, source))))
        outcome.status = Status::WriteFailed;
    return outcome;
}

ApplyOutcome ApplyPatch(const ApplyRequest& request)
{
    using Refusal = ApplyOutcome::Refusal;
    ApplyOutcome outcome;
    std::string patch;
    if ((outcome.patchProblem = ReadImageBytes(request.patchPath, patch))) {
        outcome.status = WriteOutcome::Status::PlanRefused;
        outcome.refusal = Refusal::PatchUnreadable;
        return outcome;
    }
    // Lives outside the plan because the whole copy at the end still needs the patched image after
    // RunWriteCommand returns.
    std::string target;
    const auto plan = [&](const CommandImage& opened, WriteCause&) {
        const auto refuse = [&](Refusal refusal) {
            outcome.refusal = refusal;
            return WritePlan{true, {}};
        };
        std::string image;
        if ((outcome.problem = ReadWithLimit(opened.image->File(), kLargestPatchedImage, image)))
            return refuse(Refusal::ImageUnreadable);
        outcome.read = ReadPatchBytes(patch, image);
        target = std::move(outcome.read.target);
        // A moved-from string holds an unspecified value; clearing it makes sure the outcome
        // carries no second image.
        outcome.read.target.clear();
        if (outcome.read.problem != ReadPatch::Problem::None)
            return refuse(Refusal::PatchRefused);
        const TablePlaces& places = opened.catalog.table.located.used;
        constexpr std::size_t kOutsideShown = 10;
        std::set<std::int64_t> entries;
        std::int64_t outside = 0;
        for (const ChangedRun& run : DiffImages(image, target).runs) {
            ++outcome.changedPlaces;
            outcome.changedBytes += static_cast<std::int64_t>(run.target.size());
            for (std::int64_t at = run.offset; at < run.offset + static_cast<std::int64_t>(run.target.size()); ++at) {
                // Bytes added past the old end belong to no entry. The set folds both bytes of an
                // entry into one change. Outside bytes are all counted but only the first 10
                // listed: 25 of them give a count of 25 and 10 offsets.
                const std::optional<std::int64_t> entry = at < static_cast<std::int64_t>(image.size()) ? EntryOf(places, at) : std::nullopt;
                if (entry)
                    entries.insert(*entry);
                else if (++outside <= static_cast<std::int64_t>(kOutsideShown))
                    outcome.outside.push_back(at);
            }
        }
        for (const std::int64_t offset : entries)
            if (offset + kNumberEntryWidth <= static_cast<std::int64_t>(target.size())) {
                const EntryPlace place = *EntryAt(places, offset);
                outcome.changes.push_back({place.index, place.table, EntryIn(image, offset), EntryIn(target, offset)});
            }
        if (!outcome.changes.empty())
            if (const CreatureRows rows = ReadCreatureRows(opened.image->File(), opened.catalog); !rows.problem) {
                const std::vector<CreatureRow> after = WithChanges(rows.rows, outcome.changes);
                outcome.list2After = CheckNumberTable(after, NumberTable::List2);
                outcome.list3After = CheckNumberTable(after, NumberTable::List3);
                OrderTable order = ReadOrderTable(opened.image->File(), places);
                // WithChanges passes over changes to the order table, so they are laid over the
                // entries read here before the table is judged.
                for (const PlannedChange& change : outcome.changes)
                    if (change.table == NumberTable::Order && static_cast<std::size_t>(change.creatureIndex) < order.entries.size())
                        order.entries[static_cast<std::size_t>(change.creatureIndex)] = change.to;
                outcome.order = OrderStandingOf(CheckOrderTable(after, order));
            }
        // The refusals wait until here so that the outcome already holds the changes and checks. A
        // change of size is named ahead of outside bytes.
        if (image.size() != target.size())
            return refuse(Refusal::Resizes);
        if (outside > 0)
            return refuse(Refusal::OutsideTables);
        // By now the sizes agree and no changed byte lies outside an entry, so the entry patches
        // give exactly the patched image.
        return WritePlan{false, PatchesOf(places, outcome.changes)};
    };
    RunWriteCommand(request, {plan, {request.patchPath}}, outcome);
    // What the number entries cannot hold goes into a copy as a whole new image.
    const bool whole = outcome.refusal == Refusal::Resizes || outcome.refusal == Refusal::OutsideTables;
    // The refusal keeps its value even when the copy is written, so status tells whether it was.
    // This path hands no record to the history.
    if (outcome.status == WriteOutcome::Status::PlanRefused && whole && request.ToCopy()) {
        outcome.target = request.outputPath;
        if (request.dryRun) {
            outcome.status = WriteOutcome::Status::DryRun;
        } else if ((outcome.problem = WriteWholeFileReplacing(request.outputPath, target))) {
            outcome.status = WriteOutcome::Status::WriteFailed;
        } else {
            outcome.status = WriteOutcome::Status::Written;
            outcome.wholeCopy = true;
        }
    }
    return outcome;
}
