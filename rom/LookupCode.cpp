/*
 * Compares the bytes at a place with masked patterns to tell which kind of look-up code stands
 * there. The patterns are built from hexadecimal text on first use and kept for the run, the
 * hooked one as a copy of the release's with the jump laid over it. A caller asks for the kind
 * first, then for that kind's length and word places, and reads each word there with WordAt.
 */
#include "LookupCode.h"

#include <string_view>
#include <vector>

#include "ExpansionKinds.h"

namespace {

// A kind's bytes with the ones that differ from image to image masked.
struct CodePattern {
    std::vector<std::uint8_t> bytes;
    std::vector<bool> masked;

    // Reads bytes.size() bytes without a bound of its own, so LookupCodeKindAt checks the size
    // first.
    bool At(const std::uint8_t* image) const
    {
        for (std::size_t i = 0; i < bytes.size(); ++i)
            if (!masked[i] && image[i] != bytes[i])
                return false;
        return true;
    }
};

int HexDigit(char c)
{
    // The pattern text must use lower-case letters: 'c' gives 12.
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

// Two hexadecimal digits a byte, "." for a masked one.
CodePattern Parse(std::string_view text)
{
    CodePattern parsed;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        parsed.masked.push_back(text[i] == '.');
        parsed.bytes.push_back(text[i] == '.' ? 0 : static_cast<std::uint8_t>(HexDigit(text[i]) << 4 | HexDigit(text[i + 1])));
    }
    return parsed;
}

void Mask(CodePattern& pattern, int at, int length)
{
    for (int i = at; i < at + length; ++i)
        pattern.masked[static_cast<std::size_t>(i)] = true;
}

const CodePattern& ReleaseCode()
{
    static const CodePattern code = [] {
        CodePattern parsed = Parse(kLookupCodeText);
        // A hack that adds creatures changes these: the code is the same all the same.
        for (const int word : kLastIndexWords)
            Mask(parsed, word, 4);
        return parsed;
    }();
    return code;
}

// The release's code with the national look-up's first bytes a jump.
const CodePattern& HookedCode()
{
    static const CodePattern code = [] {
        CodePattern parsed = ReleaseCode();
        for (std::size_t i = 0; i < kHookJump.size(); ++i) {
            parsed.bytes[kHookAt + i] = kHookJump[i];
            parsed.masked[kHookAt + i] = false;
        }
        // The jump's own bytes must match exactly, while the rest up to kHookLength holds the
        // target, which differs from image to image.
        Mask(parsed, kHookAt + static_cast<int>(kHookJump.size()), kHookLength - static_cast<int>(kHookJump.size()));
        return parsed;
    }();
    return code;
}

const CodePattern& SeparateTablesCode()
{
    static const CodePattern code = Parse(kSeparateTablesCodeText);
    return code;
}

} // namespace

std::optional<TableLocation::Kind> LookupCodeKindAt(const std::uint8_t* bytes, std::size_t size)
{
    using Kind = TableLocation::Kind;
    // Each length is checked by itself: too few bytes for one kind do not rule out the other.
    if (size >= static_cast<std::size_t>(kLookupCodeLength)) {
        if (ReleaseCode().At(bytes))
            return Kind::Release;
        if (HookedCode().At(bytes))
            return Kind::Hooked;
    }
    if (size >= static_cast<std::size_t>(kSeparateTablesCodeLength) && SeparateTablesCode().At(bytes))
        return Kind::SeparateTables;
    return std::nullopt;
}

int LookupCodeLength(TableLocation::Kind kind)
{
    return kind == TableLocation::Kind::SeparateTables ? kSeparateTablesCodeLength : kLookupCodeLength;
}

const std::array<TableWord, 6>& TableWordsOf(TableLocation::Kind kind)
{
    return kind == TableLocation::Kind::SeparateTables ? kSeparateTablesWords : kTableWords;
}

std::uint32_t WordAt(const std::uint8_t* bytes)
{
    // The lowest byte comes first: 82 DC 31 08 gives 0x0831DC82. Widening before the shift keeps a
    // top byte of 0x80 or more out of an int's sign bit.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
         | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}
