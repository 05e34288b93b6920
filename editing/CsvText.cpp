/*
 * Turns the raw bytes of a supposed CSV into UTF-8 text, or into a refusal with the line where
 * decoding failed. DecodeCsvText rules out spreadsheet containers by their first bytes, then tries
 * UTF-16, and takes what is left as UTF-8 only after checking it byte by byte. LooksLikeText runs
 * the same decoding on the head of a file and then looks for control characters. Callers must look
 * at refusal before utf8, which may hold a partly converted text after a UTF-16 failure.
 */
#include "CsvText.h"

#include <algorithm>


namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kZipMark = "PK\x03\x04";                       // .ods, .xlsx
constexpr std::string_view kCompoundMark = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";  // .xls

// The 1-based line of the first byte that is not part of well-formed UTF-8, or 0.
int LineOfInvalidUtf8(std::string_view text)
{
    int line = 1;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        if (lead < 0x80) {
            line += EndsLine(text, i);
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return line;
        }
        // The length comes from the lead byte alone, so it is checked against the end before the
        // following bytes are read.
        if (i + length > text.size())
            return line;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return line;
            // Each following byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, so slots 0 and 1 are fillers. A value below its entry was
        // written longer than needed: C0 80 decodes to 0, under the 0x80 that two bytes start at,
        // and is refused.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return line;
        i += length;
    }
    return 0;
}

// Expects a code point that is no surrogate, and does not check it; FromUtf16 has joined or
// refused those before calling. For example, 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

enum class Utf16 { No, LittleEndian, BigEndian };

// UTF-16 by its mark, or without one by the zero bytes that Latin text has in every other place.
Utf16 Utf16Kind(std::string_view bytes, std::size_t& start)
{
    start = 0;
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        start = 2;
        return Utf16::LittleEndian;
    }
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
        start = 2;
        return Utf16::BigEndian;
    }
    // Rounded down to an even size, so that bytes[i + 1] stays inside the sample.
    const std::size_t sample = std::min<std::size_t>(bytes.size() & ~std::size_t{1}, 512);
    if (sample < 4)
        return Utf16::No;
    std::size_t zerosEven = 0;
    std::size_t zerosOdd = 0;
    for (std::size_t i = 0; i < sample; i += 2) {
        zerosEven += bytes[i] == '\0';
        zerosOdd += bytes[i + 1] == '\0';
    }
    const std::size_t pairs = sample / 2;
    // One place must be zero in more than half of the pairs and the other in fewer than an eighth.
    // With 512 bytes, that is 256 pairs: at least 129 zeros in the one and at most 31 in the
    // other.
    if (zerosOdd * 2 > pairs && zerosEven * 8 < pairs)
        return Utf16::LittleEndian;
    if (zerosEven * 2 > pairs && zerosOdd * 8 < pairs)
        return Utf16::BigEndian;
    return Utf16::No;
}

// The UTF-16 text as UTF-8, or the line of the first unpaired surrogate.
bool FromUtf16(std::string_view bytes, bool bigEndian, std::string& out, int& badLine)
{
    auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    out.reserve(bytes.size() / 2);
    badLine = 1;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step
            // over the second unit keeps it from being taken for an unpaired one.
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return false;
        }
        // A CR directly before an LF is not counted, since the LF will be; this matches EndsLine,
        // but on two-byte units.
        badLine += c == '\n' || (c == '\r' && !(i + 3 < bytes.size() && unit(i + 2) == '\n'));
        AppendUtf8(out, c);
    }
    // A leftover single byte is half a unit. It is tested after the loop, so badLine then names
    // the last line.
    if (bytes.size() % 2 != 0)
        return false;
    return true;
}

// Whether a file that is neither UTF-8 nor UTF-16 may be ISO-8859-1 as well as Windows-1252:
// bytes 0x80 to 0x9F are letters and signs only in Windows-1252; the rest of the upper half is
// also ISO-8859-1.
bool AlsoLatin1(std::string_view bytes)
{
    return std::none_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 && byte <= 0x9F;
    });
}

} // namespace

// Counts CR LF once, at its LF, and a lone CR as a line end of its own, so line numbers agree for
// all three styles. The index i must be inside text.
bool EndsLine(std::string_view text, std::size_t i)
{
    return text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
}

CsvText DecodeCsvText(std::string_view bytes)
{
    CsvText decoded;
    const auto refuse = [&decoded](CsvProblem::Kind kind, int line) {
        decoded.refusal = CsvProblem{};
        decoded.refusal->kind = kind;
        decoded.refusal->line = line;
    };
    if (bytes.substr(0, kZipMark.size()) == kZipMark) {
        refuse(CsvProblem::Kind::Spreadsheet, 1);
        return decoded;
    }
    if (bytes.substr(0, kCompoundMark.size()) == kCompoundMark) {
        refuse(CsvProblem::Kind::OldSpreadsheet, 1);
        return decoded;
    }
    std::size_t start = 0;
    // This has to come before the UTF-8 check: zero bytes are valid UTF-8, so unmarked UTF-16 of
    // plain Latin letters would pass there with a zero beside every letter.
    const Utf16 utf16 = Utf16Kind(bytes, start);
    if (utf16 != Utf16::No) {
        int badLine = 1;
        if (!FromUtf16(bytes.substr(start), utf16 == Utf16::BigEndian, decoded.utf8, badLine))
            refuse(CsvProblem::Kind::NotUtf16, badLine);
        return decoded;
    }
    // Left in place, the mark would become part of the header's first field.
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark)
        bytes.remove_prefix(kUtf8Mark.size());
    if (const int badLine = LineOfInvalidUtf8(bytes)) {
        refuse(CsvProblem::Kind::NotUtf8, badLine);
        // Set after refuse, which replaces the whole refusal and would reset it.
        decoded.refusal->latin1Too = AlsoLatin1(bytes);
        return decoded;
    }
    decoded.utf8 = std::string(bytes);
    return decoded;
}

bool LooksLikeText(std::string_view head)
{
    // A cut multi-byte character at the end of the sample is no sign of binary data.
    const std::size_t keep = head.size() > 4 ? head.size() - 4 : 0;
    const CsvText text = DecodeCsvText(head);
    if (text.refusal && LineOfInvalidUtf8(head.substr(0, keep)) != 0)
        return false;
    const std::string_view shown = text.refusal ? head.substr(0, keep) : std::string_view(text.utf8);
    // The unsigned cast matters: where char is signed, bytes from 0x80 up would be negative and
    // count as control characters. An empty head is not text.
    return !shown.empty() && std::none_of(shown.begin(), shown.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\n' && c != '\r' && c != '\t') || byte == 0x7F;
    });
}
