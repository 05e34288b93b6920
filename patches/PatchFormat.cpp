/*
 * Names the patch formats and codes the numbers their files hold. PutPatchNumber and
 * TakePatchNumber mirror each other, as do PutWord32 and Word32At, so a change to one side needs
 * the same change to the other.
 */
#include "PatchFormat.h"

#include <algorithm>
#include <cctype>

std::optional<PatchFormat> PatchFormatOfPath(std::string_view path)
{
    const std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "a.b/game" has no extension.
    if (dot == std::string_view::npos || path.find_first_of("/\\", dot) != std::string_view::npos)
        return std::nullopt;
    std::string extension(path.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "ips")
        return PatchFormat::Ips;
    if (extension == "ups")
        return PatchFormat::Ups;
    if (extension == "bps")
        return PatchFormat::Bps;
    return std::nullopt;
}

std::string_view PatchFormatName(PatchFormat format)
{
    switch (format) {
    case PatchFormat::Ips:
        return "IPS";
    case PatchFormat::Ups:
        return "UPS";
    case PatchFormat::Bps:
        break;
    }
    return "BPS";
}

void PutPatchNumber(std::string& out, std::uint64_t value)
{
    while (true) {
        const auto low = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
        if (value == 0) {
            out += static_cast<char>(0x80 | low);
            return;
        }
        out += static_cast<char>(low);
        // The reader adds this one back for each further byte: 300 gives 0x2C, then 300 >> 7 = 2,
        // less 1, with the high bit: 0x81.
        --value;
    }
}

bool TakePatchNumber(std::string_view bytes, std::size_t& at, std::uint64_t& value)
{
    value = 0;
    std::uint64_t shift = 1;
    for (int taken = 0; taken < 10 && at < bytes.size(); ++taken) {
        const auto byte = static_cast<std::uint8_t>(bytes[at++]);
        value += (byte & 0x7Fu) * shift;
        if (byte & 0x80)
            return true;
        shift <<= 7;
        // After 0x2C the value is 44 + 128 = 172; 0x81 then adds 1 * 128 and makes 300.
        value += shift;
    }
    return false;
}

void PutWord32(std::string& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The caller makes sure that four bytes from at are there; nothing here checks it.
std::uint32_t Word32At(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}
