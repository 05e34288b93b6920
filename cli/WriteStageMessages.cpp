#include "WriteStageMessages.h"

#include "CompanionMessages.h"
#include "files/FileSystem.h"
#include "files/SystemReason.h"
#include "messages/Translation.h"
#include "writes/WriteHistory.h"
#include "Printable.h"
#include "TableMessages.h"

namespace {

// A write into an image whose names or lists do not look like the game's: refused without
// --force, told with it; where its tables' places are in doubt, refused all the same.
bool TellWriteDoubt(CompanionOutput& output, const std::string& romPath, const CreatureCatalog& catalog, bool refused,
                    bool forced)
{
    if (refused) {
        // TRANSLATORS: %1 is why the image's names or lists are in doubt.
        output.Error(romPath, DoubtOf(catalog) == CatalogDoubt::Places
                                  ? DoubtReason(catalog)
                                  : Fill(Tr("%1; nothing written (use --force to write anyway)"), {DoubtReason(catalog)}));
        return false;
    }
    if (forced)
        // TRANSLATORS: %1 is why the image's names or lists are in doubt.
        output.Warning(romPath, Fill(Tr("%1; writing because of --force"), {DoubtReason(catalog)}));
    return true;
}

} // namespace

// What check would say of a table just written, as one warning; nothing when it is clean.
void WarnIfUnusual(CompanionOutput& output, const std::string& where, const CreatureCatalog& catalog, const char* table,
                   const NumberTableCheck& check, bool written)
{
    if (check.Clean())
        return;
    constexpr std::size_t kShown = 10;
    std::string found;
    if (!check.duplicates.empty()) {
        std::string shared;
        for (std::size_t i = 0; i < check.duplicates.size() && i < kShown; ++i) {
            const std::string one = SharedText(catalog, check.duplicates[i].first, check.duplicates[i].second);
            // TRANSLATORS: two items of a list of shared numbers, "9: 005 NAME, 009 NAME".
            shared = i == 0 ? one : Fill(Tr("%1; %2"), {shared, one});
        }
        if (check.duplicates.size() > kShown) {
            const std::size_t more = check.duplicates.size() - kShown;
            shared = Fill(TrN("%1; and %2 more number", "%1; and %2 more numbers", static_cast<long long>(more)),
                          {shared, std::to_string(more)});
        }
        found = Fill(Tr("creatures sharing a number (%1)"), {shared});
    }
    if (!check.outside.empty()) {
        std::string past;
        for (std::size_t i = 0; i < check.outside.size() && i < kShown; ++i)
            past += (i ? ", " : "") + OutsideText(catalog, check.outside[i].first, check.outside[i].second);
        if (check.outside.size() > kShown) {
            const std::size_t more = check.outside.size() - kShown;
            past = Fill(TrN("%1, and %2 more", "%1, and %2 more", static_cast<long long>(more)), {past, std::to_string(more)});
        }
        const std::string outside = Fill(Tr("numbers outside 0 to 900 (%1)"), {past});
        // TRANSLATORS: %1 creatures sharing a number (...), %2 numbers outside 0 to 900 (...).
        found = found.empty() ? outside : Fill(Tr("%1, and %2"), {found, outside});
    }
    // TRANSLATORS: %1 is list2 or list3; %2 what is unusual in it.
    output.Warning(where, Fill(written ? Tr("%1 now has %2, as check reports; written all the same")
                                       : Tr("%1 would have %2, as check reports; nothing refused"),
                               {table, found}));
}

std::string CannotWrite(const FileProblem& problem, const std::string& target)
{
    if (problem.kind == FileProblem::Kind::NoJournalPlace)
        // TRANSLATORS: %1 is a folder, %2 what the system said.
        return Fill(Tr("cannot write in place: its folder %1 cannot take the journal that makes the write all or nothing "
                       "(%2); nothing was changed (write into a copy instead: -o COPY)"),
                    {FolderOf(target), SystemReason(problem.errorNumber)});
    return Fill(IsPermissionProblem(problem)
                    ? Tr("cannot write: %1 (the file or its folder is write-protected); nothing was changed")
                    : Tr("cannot write: %1; nothing was changed"),
                {DescribeFileProblem(problem)});
}

std::string HistoryProblemText(const FileProblem& problem, const std::string& folder)
{
    if (folder.empty())
        return Tr("the system tells no folder for it (set XDG_STATE_HOME or HOME)");
    if (problem.kind == FileProblem::Kind::NotPrivate)
        return Fill(Tr("the history in %1 belongs to another user, or others may open it, so it is never used"),
                    {Printable(folder)});
    if (problem.kind == FileProblem::Kind::NotRegularFile)
        return Fill(Tr("the history in %1 holds a link or a file that is no regular file where this image's history goes, "
                       "so it is never used"),
                    {Printable(folder)});
    // Its lock: held by another write of this user's, or by a reader making sure of a record
    // being appended, for longer than a write waits.
    if (problem.kind == FileProblem::Kind::Busy)
        return Fill(Tr("%1: another program of yours held the history's lock (writing to it, or reading it) for longer "
                       "than a write waits"),
                    {Printable(folder)});
    if (problem.kind == FileProblem::Kind::TooLarge)
        return Fill(Tr("%1: the record would be larger than a record of the history may be"), {Printable(folder)});
    // TRANSLATORS: %1 is the history's folder, %2 what is wrong with it.
    return Fill(Tr("%1: %2"), {Printable(folder), DescribeFileProblem(problem)});
}

void TellNotRecorded(CompanionOutput& output, const std::string& target, const FileProblem& notRecorded,
                     const FileProblem& notTrimmed)
{
    if (notRecorded)
        output.Warning(target, Fill(Tr("written, but the write is not in the history, so undo cannot take it back: %1"),
                                    {HistoryProblemText(notRecorded, HistoryFolder())}));
    if (notTrimmed)
        output.Warning(target, Fill(Tr("written and recorded, but the history's oldest writes could not be dropped, so it "
                                       "keeps more than its bound until a later write drops them: %1"),
                                    {HistoryProblemText(notTrimmed, HistoryFolder())}));
}

bool TellWriteStart(CompanionOutput& output, const WriteRequest& request, const WriteOutcome& outcome,
                    const std::string& rightOrder)
{
    if (outcome.status == WriteOutcome::Status::OutputIsProtocolFile) {
        output.Error(request.outputPath, Tr("is a file of the writes' own protocol (an image's journal, or the history's); "
                                            "the copy must go to another file (nothing written)"));
        return false;
    }
    if (outcome.status == WriteOutcome::Status::OutputIsInput) {
        // A write command's one input besides the image is a CSV.
        output.Error(request.outputPath,
                     outcome.input == request.romPath
                         ? Tr("is the image itself; the copy must go to another file (nothing written)")
                         : Tr("is the CSV itself; the copy must go to another file (nothing written)"));
        return false;
    }
    if (!TellOpened(output, request.romPath, outcome.image, request.InPlace(), rightOrder))
        return false;
    if (!TellWriteDoubt(output, request.romPath, outcome.image.catalog, outcome.status == WriteOutcome::Status::Doubtful,
                        outcome.forced))
        return false;
    if (request.dryRun && outcome.namesDoubted)
        WarnIfDoubtful(output, request.romPath, outcome.image);
    return true;
}

bool TellWriteFailed(CompanionOutput& output, const WriteOutcome& outcome)
{
    if (outcome.status != WriteOutcome::Status::WriteFailed)
        return false;
    if (outcome.problem.kind == FileProblem::Kind::MovesTables) {
        std::string entries;
        for (const std::int64_t entry : outcome.movingEntries)
            entries += (entries.empty() ? "" : ", ") + HexPlace(entry);
        // TRANSLATORS: %1 is one or more places, "0x900106".
        output.Error(outcome.target, Fill(Tr("cannot write: the entries at %1 lie in bytes by which the game's own code "
                                             "is found, and written they would change where it says the tables are; "
                                             "nothing was changed (even with --force)"),
                                          {entries}));
        return true;
    }
    output.Error(outcome.target, CannotWrite(outcome.problem, outcome.target));
    return true;
}

void TellChanges(CompanionOutput& output, const WriteRequest& request, const WriteOutcome& outcome,
                 const std::vector<PlannedChange>& changes, bool countLine, const std::string& recorded,
                 const std::vector<std::string>& explained)
{
    PrintChanges(output, outcome.image.catalog.names, changes);
    for (const std::string& line : explained)
        output.out << line << '\n';
    const auto count = static_cast<long long>(changes.size());
    if (outcome.status == WriteOutcome::Status::DryRun) {
        output.out << Fill(TrN("%1 entry would change; nothing written (dry run)",
                               "%1 entries would change; nothing written (dry run)", count),
                           {std::to_string(count)})
                   << '\n';
        return;
    }
    if (!changes.empty() || request.ToCopy())
        output.written.push_back(outcome.target);
    if (countLine)
        // TRANSLATORS: %2 is the image written; %3 what the history made of the write, or nothing.
        output.out << Fill(TrN("%1 entry changed in %2%3", "%1 entries changed in %2%3", count),
                           {std::to_string(count), Printable(outcome.target), recorded})
                   << '\n';
    TellNotRecorded(output, outcome.target, outcome.notRecorded, outcome.notTrimmed);
}
