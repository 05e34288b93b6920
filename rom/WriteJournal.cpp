#include "WriteJournal.h"

#include <array>
#include <cstdio>

#include "FileSystem.h"
#include "HiddenName.h"

namespace {

constexpr std::string_view kMark = "ZZJRNL01";
constexpr std::string_view kSuffix = ".zindle-journal";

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

std::string Hex(std::uint64_t value)
{
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
    return digits;
}

// Little-endian, whatever the machine: a journal must be readable where it was written.
void Put(std::string& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool Take(int count, std::uint64_t& value)
    {
        if (bytes_.size() - at_ < static_cast<std::size_t>(count))
            return false;
        value = 0;
        for (int i = 0; i < count; ++i)
            value |= std::uint64_t{static_cast<std::uint8_t>(bytes_[at_ + i])} << (8 * i);
        at_ += static_cast<std::size_t>(count);
        return true;
    }
    bool Take(std::size_t count, std::string_view& text)
    {
        if (bytes_.size() - at_ < count)
            return false;
        text = bytes_.substr(at_, count);
        at_ += count;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

} // namespace

std::string EncodeJournal(const JournalRecord& record)
{
    std::string out(kMark);
    Put(out, record.image.device, 8);
    Put(out, record.image.file, 8);
    Put(out, static_cast<std::uint64_t>(record.imageSize), 8);
    Put(out, record.gameCode.size(), 1);
    out += record.gameCode;
    Put(out, record.entries.size(), 4);
    for (const JournalEntry& entry : record.entries) {
        Put(out, static_cast<std::uint64_t>(entry.offset), 8);
        Put(out, entry.oldBytes.size(), 4);
        out.append(entry.oldBytes.begin(), entry.oldBytes.end());
    }
    Put(out, Crc32(out), 4);
    return out;
}

std::optional<JournalRecord> DecodeJournal(std::string_view bytes)
{
    if (bytes.size() < kMark.size() + 4 || bytes.substr(0, kMark.size()) != kMark)
        return std::nullopt;
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    std::uint64_t checksum = 0;
    Reader tail(bytes.substr(body.size()));
    if (!tail.Take(4, checksum) || checksum != Crc32(body))
        return std::nullopt;

    Reader in(body.substr(kMark.size()));
    JournalRecord record;
    std::uint64_t size = 0;
    std::uint64_t codeLength = 0;
    std::uint64_t count = 0;
    std::string_view code;
    if (!in.Take(8, record.image.device) || !in.Take(8, record.image.file) || !in.Take(8, size)
        || !in.Take(1, codeLength) || !in.Take(static_cast<std::size_t>(codeLength), code) || !in.Take(4, count))
        return std::nullopt;
    record.imageSize = static_cast<std::int64_t>(size);
    record.gameCode = std::string(code);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        std::string_view old;
        if (!in.Take(8, offset) || !in.Take(4, length) || !in.Take(static_cast<std::size_t>(length), old))
            return std::nullopt;
        const auto start = static_cast<std::int64_t>(offset);
        // Bytes outside the image were never written by this program.
        if (start < 0 || start > record.imageSize || static_cast<std::int64_t>(length) > record.imageSize - start)
            return std::nullopt;
        record.entries.push_back({start, std::vector<std::uint8_t>(old.begin(), old.end())});
    }
    if (!in.AtEnd())
        return std::nullopt;
    return record;
}

std::string JournalBeside(const std::string& resolvedImagePath, std::size_t nameLimit)
{
    return HiddenNameBeside(resolvedImagePath, std::string(kSuffix), nameLimit);
}

std::string JournalInStateFolder(const std::string& stateFolder, const FileIdentity& image)
{
    if (stateFolder.empty())
        return {};
    return JoinPath(JoinPath(stateFolder, "zindle-zodad/journals"), Hex(image.device) + "-" + Hex(image.file) + ".journal");
}
