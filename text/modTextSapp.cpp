/*
 * Turns game text bytes into UTF-8 through a table with one entry per byte value. A byte without
 * an entry, or one that is the argument of the control byte before it, is written as a hex escape
 * instead. Decoding runs over the whole input: 0xFF does not stop it but becomes "\x", the mark
 * that TrimDecodedName cuts at. Some entries share a text, such as "&" for 0x2B and 0x2D, so the
 * output cannot always be turned back into the same bytes.
 */
#include "modTextSapp.h"

#include <array>

namespace {

// Indexed by byte value; nullptr marks a byte without a character.
constexpr std::array<const char*, 256> kWesternSet = {
    // 0x00
    " ", "À", "Á", "Â", "Ç", "È", "É", "Ê", "Ë", "Ì", nullptr, "Î", "Ï", "Ò", "Ó", "Ô",
    // 0x10
    "Œ", "Ù", "Ú", "Û", nullptr, "ß", "à", "á", nullptr, "ç", "è", "é", "ê", "ë", "ì", nullptr,
    // 0x20
    "î", "ï", "ò", "ó", "œ", "ù", "ú", nullptr, "°", "ª", nullptr, "&", "+", "&", nullptr, nullptr,
    // 0x30
    nullptr, nullptr, nullptr, nullptr, "[Lv]", "=", nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    // 0x40
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    // 0x50
    nullptr, "¿", "¡", "[TV]", "[RL]", "[TA]", "[Vr]", "[BL]", "[OC]", "[K]", "Í", "%", "(", ")", nullptr, nullptr,
    // 0x60
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "â", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "í",
    // 0x70
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, "[U]", "[D]", "[L]", "[R]", nullptr, nullptr, nullptr,
    // 0x80
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    // 0x90
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    // 0xA0
    nullptr, "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "!", "?", ".", "-", "·",
    // 0xB0
    "[.]", "[\"]", "\"", "[']", "'", "[m]", "[f]", "[p]", ",", "[x]", "/", "A", "B", "C", "D", "E",
    // 0xC0
    "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    // 0xD0
    "V", "W", "X", "Y", "Z", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",
    // 0xE0
    "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "[>]",
    // 0xF0
    ":", "Ä", "Ö", "Ü", "ä", "ö", "ü", "[u]", "[d]", "[l]", "\\l", "\\p", "\\c", "\\v", "\\n", "\\x",
};

void AppendHexEscape(std::string& out, std::uint8_t byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += "\\h";
    // High digit first, always two digits: 0x3C becomes "\h3C".
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

bool TakesArgumentByte(std::uint8_t byte)
{
    // These are the bytes whose table entries are "\c" and "\v"; each takes exactly one argument
    // byte.
    return byte == 0xFC || byte == 0xFD;
}

} // namespace

const char* WesternSetEntry(std::uint8_t byte)
{
    // Callers must check for nullptr. The index cannot leave the table, as a byte ends at 255.
    return kWesternSet[byte];
}

std::string DecodeGameText(std::basic_string_view<std::uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    bool argumentFlag = false;
    for (const std::uint8_t byte : bytes) {
        // Tested before the table lookup, since an argument may have an entry of its own: FC 01
        // must give "\c\h01", not "\cÀ". The flag is cleared here, so an argument of 0xFC does not
        // claim the byte after it.
        if (argumentFlag) {
            AppendHexEscape(out, byte);
            argumentFlag = false;
            continue;
        }
        if (const char* entry = kWesternSet[byte])
            out += entry;
        else
            AppendHexEscape(out, byte);
        argumentFlag = TakesArgumentByte(byte);
    }
    return out;
}
