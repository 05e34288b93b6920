// The load path on hostile images. The first byte chooses: a supported game, whose code is
// put at 0xAC and whose name table receives the rest of the input in an image just long
// enough for its tables; or the raw input as the whole file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "editing/CreatureCatalog.h"
#include "files/FailureReporter.h"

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
        std::fclose(file);
        std::filesystem::resize_file(ImagePath(), static_cast<std::uintmax_t>(TablesEnd(game)));
    } else {
        WriteAt(file, 0, data + 1, size - 1);
        std::fclose(file);
    }

    const CreatureCatalog catalog =
        LoadCreatureCatalog(RawFile(ImagePath(), RawFile::Access::ReadOnly, RawFile::MissingFile::Fail));
    const bool loaded = catalog.table.status == RomNameTable::Status::Loaded;
    if (catalog.names.size() != (loaded ? static_cast<std::size_t>(kCreatureCount) : 0u))
        std::abort();
    if (catalog.check.entriesLikeNames > kCreatureCount)
        std::abort();
    return 0;
}
