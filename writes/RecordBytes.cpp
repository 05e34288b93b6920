#include "RecordBytes.h"

// Put(out, 0x1234, 2) appends 34 12; higher bytes that do not fit are dropped.
void Put(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

bool RecordReader::Take(int count, std::uint64_t& value)
{
    // at_ never passes the size, so this subtraction cannot wrap, as at_ + count could.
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
    if (bytes_.size() - at_ < count)
        return false;
    // The view points into the record's own bytes, so it must not outlive them.
    text = bytes_.substr(at_, count);
    at_ += count;
    return true;
}
