/*
 * Computes a CRC-32 checksum and moves integers in and out of byte strings, low byte first. Put
 * appends what RecordReader::Take can read back; a Take either succeeds and advances at_, or
 * returns false and changes nothing.
 */
#include "RecordBytes.h"

std::uint32_t Crc32(std::string_view bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Put(out, 0x1234, 4) appends 34 12 00 00. Value bits beyond the given number of bytes are
// dropped.
void Put(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool RecordReader::Take(int count, std::uint64_t& value)
{
    if (bytes_.size() - at_ < static_cast<std::size_t>(count))
        return false;
    value = 0;
    for (int i = 0; i < count; ++i)
        value |= std::uint64_t{static_cast<std::uint8_t>(bytes_[at_ + static_cast<std::size_t>(i)])} << (8 * i);
    at_ += static_cast<std::size_t>(count);
    return true;
}

bool RecordReader::Take(std::size_t count, std::string_view& text)
{
    // Comparing count with what is left, instead of adding it to at_, cannot overflow for a huge
    // count.
    if (bytes_.size() - at_ < count)
        return false;
    text = bytes_.substr(at_, count);
    at_ += count;
    return true;
}
