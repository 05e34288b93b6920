#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/Crc32.h"

// The byte form of the records this program keeps on disk (journals, the history of writes):
// little-endian whatever the machine, so that a record is readable where it was written, and
// checked by a CRC-32.


void Put(std::string& out, std::uint64_t value, int bytes);

template <std::size_t N>
void Put(std::string& out, const std::array<std::uint8_t, N>& bytes)
{
    out.append(bytes.begin(), bytes.end());
}

// Takes fields from the front of a record, refusing to read past its end.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}
    bool Take(int count, std::uint64_t& value);
    bool Take(std::size_t count, std::string_view& text);
    template <std::size_t N>
    bool Take(std::array<std::uint8_t, N>& bytes)
    {
        std::string_view taken;
        if (!Take(N, taken))
            return false;
        for (std::size_t i = 0; i < N; ++i)
            bytes[i] = static_cast<std::uint8_t>(taken[i]);
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};
