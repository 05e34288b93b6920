/*
 * Builds a dot-file path in the same folder, and hashes the whole name only when the plain form is
 * too long, so that shortened names with a common beginning stay apart.
 */
#include "HiddenName.h"

#include <cstdint>
#include <cstdio>

#include "FileSystem.h"

namespace {

std::uint64_t Fnv1a(const std::string& bytes)
{
    std::uint64_t hash = 0xCBF29CE484222325u;
    for (const char byte : bytes)
        hash = (hash ^ static_cast<std::uint8_t>(byte)) * 0x100000001B3u;
    return hash;
}

// The first count bytes of a UTF-8 name, not cutting a character in two.
std::string Prefix(const std::string& name, std::size_t count)
{
    if (count >= name.size())
        return name;
    // A byte 10xxxxxx continues a character, so the cut backs up: "aé" (61 C3 A9) cut at 2 gives
    // "a".
    while (count > 0 && (static_cast<unsigned char>(name[count]) & 0xC0) == 0x80)
        --count;
    return name.substr(0, count);
}

} // namespace

std::string HiddenNameBeside(const std::string& path, const std::string& suffix, std::size_t nameLimit)
{
    const std::string name = NameOf(path);
    std::string hidden = "." + name + suffix;
    if (hidden.size() > nameLimit) {
        char hash[20];
        std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(Fnv1a(name)));
        // A 4-byte suffix makes this 1 + 17 + 4 = 22; a limit of 255 then leaves 233 bytes of
        // name.
        const std::size_t fixed = 1 + std::string(hash).size() + suffix.size();
        hidden = "." + Prefix(name, nameLimit > fixed ? nameLimit - fixed : 0) + hash + suffix;
    }
    return JoinPath(FolderOf(path), hidden);
}
