/*
 * Folds the bytes into a 32-bit remainder, eight at a time through lookup tables built on the
 * first call, then the last zero to seven singly.
 */
#include "Crc32.h"

#include <array>

// Eight bytes a step ("slicing by 8"): a record of a whole import is checked at every write,
// and a 32 MiB image at every patch.
std::uint32_t Crc32(std::string_view bytes)
{
    using Tables = std::array<std::array<std::uint32_t, 256>, 8>;
    static const Tables tables = [] {
        Tables t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][n] = c;
        }
        // t[k][n] is byte n's effect once k zero bytes have followed it, so each table builds on
        // the one before.
        for (std::uint32_t n = 0; n < 256; ++n)
            for (std::size_t k = 1; k < 8; ++k)
                t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
        return t;
    }();
    // Without the cast a signed char 0x80 would widen to 0xFFFFFF80.
    const auto byte = [&](std::size_t at) { return std::uint32_t{static_cast<std::uint8_t>(bytes[at])}; };
    std::uint32_t crc = 0xFFFFFFFFu;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        const std::uint32_t low = crc ^ (byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24);
        const std::uint32_t high = byte(at + 4) | byte(at + 5) << 8 | byte(at + 6) << 16 | byte(at + 7) << 24;
        // The step's first byte has seven after it, hence table 7; its last has none, hence table
        // 0.
        crc = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF] ^ tables[4][low >> 24]
            ^ tables[3][high & 0xFF] ^ tables[2][(high >> 8) & 0xFF] ^ tables[1][(high >> 16) & 0xFF] ^ tables[0][high >> 24];
    }
    for (; at < bytes.size(); ++at)
        crc = tables[0][(crc ^ byte(at)) & 0xFF] ^ (crc >> 8);
    // Empty input gives 0.
    return crc ^ 0xFFFFFFFFu;
}
