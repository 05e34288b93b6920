#include "ImageEdit.h"

#include "ReplacementFile.h"
#include "SignalDeferral.h"

std::vector<BytePatch> PatchesOf(const SupportedGame& game, const std::vector<PlannedChange>& changes)
{
    std::vector<BytePatch> patches;
    patches.reserve(changes.size());
    for (const PlannedChange& change : changes) {
        const auto entry = EncodeNumberEntry(change.to);
        patches.push_back({EntryOffset(game, change.table, change.creatureIndex), {entry.begin(), entry.end()}});
    }
    return patches;
}

FileProblem WritePlannedChanges(ImageFile& image, const SupportedGame& game, const std::vector<PlannedChange>& changes)
{
    return image.Write(PatchesOf(game, changes));
}

FileProblem WritePlannedChangesToCopy(const ImageFile& image, const std::string& outputPath, const SupportedGame& game,
                                      const std::vector<PlannedChange>& changes)
{
    // A signal during the copy stops it; the new file is removed before the signal ends the program.
    const SignalDeferral deferral;
    ReplacementFile copy(outputPath, &image.File());
    if (const FileProblem problem = copy.CopyFrom(image.File()))
        return problem;
    for (const BytePatch& patch : PatchesOf(game, changes))
        if (const FileProblem problem = copy.WriteAt(patch.offset, patch.bytes.data(), patch.bytes.size()))
            return problem;
    return copy.Commit();
}

FileProblem WriteWholeFileReplacing(const std::string& path, const std::string& text)
{
    const SignalDeferral deferral;
    ReplacementFile replacement(path, nullptr);
    if (const FileProblem problem = replacement.WriteAt(0, text.data(), text.size()))
        return problem;
    return replacement.Commit();
}

bool NameTheSameFile(const std::string& first, const std::string& second)
{
    FileIdentity a;
    FileIdentity b;
    return !IdentityOfPath(first, a) && !IdentityOfPath(second, b) && a == b;
}
