// The load path on hostile images. The first byte chooses: a supported game, whose code is
// put at 0xAC (with its lookup code where the release keeps it) and whose name table receives
// the rest of the input in an image just long enough for its tables; or the raw input as the
// whole file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "editing/CreatureCatalog.h"
#include "files/FailureReporter.h"
#include "rom/GameCode.h"

namespace {

// The one image file of this process, removed when the fuzzer ends.
struct ScratchImage {
    std::string path = (std::filesystem::temp_directory_path()
                        / ("zze-fuzz-rom-" + std::to_string(::getpid()) + ".gba")).string();
    ~ScratchImage() { std::remove(path.c_str()); }
};

const std::string& ImagePath()
{
    static const ScratchImage image;
    return image.path;
}

void WriteAt(std::FILE* file, long offset, const void* bytes, std::size_t size)
{
    std::fseek(file, offset, SEEK_SET);
    std::fwrite(bytes, 1, size, file);
}

// The game's lookup code and its pointer to the names where the release keeps them, pointing
// at the release's tables: the load then takes its few small reads, as for an unmodified
// image (searching the image is the locator's fuzzer's).
void PlantLookupCode(std::FILE* file, const SupportedGame& game)
{
    for (const KnownLookupCode& known : kKnownLookupCode) {
        if (known.code != game.code || known.version != game.version)
            continue;
        std::uint8_t code[kLookupCodeLength] = {};
        for (std::size_t i = 0; i < sizeof code; ++i) {
            const std::string digits(kLookupCodeText.substr(2 * i, 2));
            code[i] = digits == ".." ? 0 : static_cast<std::uint8_t>(std::stoul(digits, nullptr, 16));
        }
        const TablePlaces places = ReleasePlaces(game);
        for (const TableWord& word : kTableWords) {
            const auto value = static_cast<std::uint32_t>(kCartridgeBase + places.Start(word.table));
            for (int i = 0; i < 4; ++i)
                code[word.at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        WriteAt(file, static_cast<long>(known.start), code, sizeof code);
    }
    for (const KnownNamePointer& known : kKnownNamePointers) {
        if (known.code != game.code)
            continue;
        const auto entryZero = static_cast<std::uint32_t>(kCartridgeBase + game.firstNameEntry - kNameEntryLength);
        const std::uint8_t word[4] = {static_cast<std::uint8_t>(entryZero), static_cast<std::uint8_t>(entryZero >> 8),
                                      static_cast<std::uint8_t>(entryZero >> 16), static_cast<std::uint8_t>(entryZero >> 24)};
        WriteAt(file, static_cast<long>(known.at), word, sizeof word);
        WriteAt(file, game.firstNameEntry - kNameEntryLength, kNameEntryZero.data(), kNameEntryZero.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t choice = data[0] % (kSupportedGames.size() + 1);
    std::FILE* file = std::fopen(ImagePath().c_str(), "wb");
    if (!file)
        std::abort();
    if (choice < kSupportedGames.size()) {
        const SupportedGame& game = kSupportedGames[choice];
        WriteAt(file, kGameCodeOffset, game.code.data(), game.code.size());
        WriteAt(file, game.firstNameEntry, data + 1, size - 1);
        PlantLookupCode(file, game);
        std::fclose(file);
        std::filesystem::resize_file(ImagePath(), static_cast<std::uintmax_t>(TablesEnd(game)));
    } else {
        WriteAt(file, 0, data + 1, size - 1);
        std::fclose(file);
    }

    const CreatureCatalog catalog =
        LoadCreatureCatalog(RawFile(ImagePath(), RawFile::Access::ReadOnly, RawFile::MissingFile::Fail));
    const bool loaded = catalog.table.status == RomNameTable::Status::Loaded;
    if (catalog.names.size() != (loaded ? static_cast<std::size_t>(catalog.table.located.used.creatures) : 0u))
        std::abort();
    if (catalog.check.entriesLikeNames > static_cast<int>(catalog.names.size()))
        std::abort();
    return 0;
}
