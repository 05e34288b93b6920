/*
 * Reads an image's size, game code and creature names through one C stream, in that order: the
 * code picks the game, and the game gives the place of the name table. The status tells how the
 * reading ended, and names holds entries only when it is Loaded.
 */
#include "RomImage.h"

#include <cerrno>
#include <cstdio>

#include "RawFile.h"

namespace {

// Keeps the size and code read so far; a missing error number becomes EIO, so that a failure never
// carries 0.
RomNameTable Failed(RomNameTable result, int errorNumber)
{
    result.status = RomNameTable::Status::CannotRead;
    result.errorNumber = errorNumber ? errorNumber : EIO;
    result.names.clear();
    return result;
}

} // namespace

RomNameTable ReadRomNameTable(const std::string& utf8Path)
{
    RomNameTable result;
    RawFile file(utf8Path, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
    if (!file.IsOpen())
        return Failed(result, file.ErrorNumber());
    std::FILE* handle = file.Handle();

    if (std::fseek(handle, 0, SEEK_END) != 0)
        return Failed(result, errno);
    result.fileSize = std::ftell(handle);
    if (result.fileSize < 0)
        return Failed(result, errno);

    char code[kGameCodeLength] = {};
    if (std::fseek(handle, kGameCodeOffset, SEEK_SET) != 0)
        return Failed(result, errno);
    // A file that ends early gives a shorter code, which matches no game and so ends as
    // Unsupported.
    const std::size_t codeLength = std::fread(code, 1, sizeof code, handle);
    if (std::ferror(handle))
        return Failed(result, errno);
    result.gameCode.assign(code, codeLength);

    result.game = LookUpGame(result.gameCode);
    if (!result.game) {
        result.status = RomNameTable::Status::Unsupported;
        return result;
    }
    if (result.fileSize < TablesEnd(*result.game)) {
        result.status = RomNameTable::Status::TooShort;
        return result;
    }

    if (std::fseek(handle, result.game->firstNameEntry, SEEK_SET) != 0)
        return Failed(result, errno);
    result.names.resize(kCreatureCount);
    for (auto& entry : result.names)
        if (std::fread(entry.data(), 1, entry.size(), handle) != entry.size())
            return Failed(result, std::ferror(handle) ? errno : EIO);

    result.status = RomNameTable::Status::Loaded;
    return result;
}
