#include "ImageEdit.h"

#include "ReplacementFile.h"

FileProblem WritePlannedChanges(const std::string& romPath, const std::string& outputPath, const SupportedGame& game,
                                const std::vector<PlannedChange>& changes)
{
    ReplacementFile replacement(outputPath.empty() ? romPath : outputPath, romPath);
    if (replacement.Problem())
        return replacement.Problem();
    for (const PlannedChange& change : changes) {
        const unsigned char entry[kNumberEntryWidth] = {static_cast<unsigned char>(change.to & 0xFF),
                                                        static_cast<unsigned char>(change.to >> 8)};
        if (const FileProblem problem =
                replacement.WriteAt(EntryOffset(game, change.table, change.creatureIndex), entry, sizeof entry))
            return problem;
    }
    return replacement.Commit();
}

FileProblem WriteWholeFileReplacing(const std::string& path, const std::string& text)
{
    ReplacementFile replacement(path, std::string());
    if (replacement.Problem())
        return replacement.Problem();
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
