/*
 * Folds UTF-8 names into plain keys for comparing. SearchKey rewrites case and accents in one pass
 * over the bytes, and LooseSearchKey filters that result, so it only has to test for lower-case
 * letters and digits.
 */
#include "SearchKey.h"

namespace {

// U+00C0 to U+00FF without accents, lower case; nullptr for the two signs kept as they are.
constexpr const char* kLatin1Letters[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "o", nullptr, "o", "u", "u", "u", "u", "y", "th", "y"};

} // namespace

std::string SearchKey(const std::string& utf8)
{
    std::string key;
    key.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // At the end of the text this is 0, so a cut-off lead byte matches no pair and is copied
        // as it is.
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0u;
        if (byte >= 'A' && byte <= 'Z') {
            key += static_cast<char>(byte - 'A' + 'a');
        } else if (byte == 0xC3 && next >= 0x80 && next <= 0xBF && kLatin1Letters[next - 0x80]) {
            // For "é" (C3 A9) the index is 0xA9 - 0x80 = 41, which gives "e".
            key += kLatin1Letters[next - 0x80];
            ++i;
        } else if (byte == 0xC5 && (next == 0x92 || next == 0x93)) {  // Œ œ
            key += "oe";
            ++i;
        } else {
            key += utf8[i];
        }
    }
    return key;
}

std::string LooseSearchKey(const std::string& utf8)
{
    std::string loose;
    bool inSign = false;  // inside a bracketed sign: "[f]", "[']", "[Lv]"
    // Bytes of characters that SearchKey left unfolded fail both ranges and drop out; a "[" that
    // is never closed drops the rest of the text.
    for (const char c : SearchKey(utf8)) {
        if (c == '[')
            inSign = true;
        else if (c == ']')
            inSign = false;
        else if (!inSign && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            loose += c;
    }
    return loose;
}
