#include "Printable.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

// Characters a terminal shows as nothing, or that turn the text around: in a message they
// would hide why a cell was refused.
bool IsInvisible(char32_t c)
{
    return c == 0x00A0 || c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F)
        || (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x206F) || c == 0x3000 || c == 0xFEFF;
}

// The code point of the UTF-8 sequence at i and its length, or 0 for a byte that starts none.
std::size_t Decode(const std::string& text, std::size_t i, char32_t& c)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size())
        return 0;
    c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    return length;
}

} // namespace

std::string Printable(const std::string& utf8)
{
    std::string shown;
    shown.reserve(utf8.size());
    char escape[16];
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        char32_t c = 0;
        const std::size_t length = byte >= 0x80 ? Decode(utf8, i, c) : 0;
        // Control bytes, and bytes that start no UTF-8 character (a name of another encoding).
        if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && length == 0)) {
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        } else if (length > 0 && ((c >= 0x80 && c <= 0x9F) || IsInvisible(c))) {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
            shown += escape;
            i += length - 1;
        } else {
            const std::size_t whole = length > 0 ? length : 1;
            shown.append(utf8, i, whole);
            i += whole - 1;
        }
    }
    return shown;
}

std::string ShellWord(const std::string& utf8)
{
    const std::string shown = Printable(utf8);
#ifdef _WIN32
    if (!shown.empty() && shown.find_first_of(" \t&|<>^()%!;,=`'$@{}") == std::string::npos)
        return shown;
    return '"' + shown + '"';
#else
    const auto plain = [](unsigned char c) {
        return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || std::string_view("-_./:=@%+,").find(static_cast<char>(c)) != std::string_view::npos;
    };
    if (!shown.empty() && std::all_of(shown.begin(), shown.end(), plain))
        return shown;
    std::string quoted = "'";
    for (const char c : shown)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
#endif
}
