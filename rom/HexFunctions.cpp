#include "HexFunctions.h"

#include <cerrno>
#include <cstdio>
#include <limits>
#include <vector>

#include "FailureReporter.h"

namespace {

constexpr std::int64_t kLargestOffset = std::numeric_limits<std::int32_t>::max();

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string WithEvenLength(const std::string& hexText)
{
    return hexText.size() % 2 == 0 ? hexText : "0" + hexText;
}

void AppendHexByte(std::string& out, unsigned byte)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += kDigits[(byte >> 4) & 0x0F];
    out += kDigits[byte & 0x0F];
}

// Closes the file before telling the user, so that no file stays open behind a modal box.
void FailAndClose(RawFile& file, int errorNumber)
{
    file.Close();
    ReportFailure(FailureFromErrno(errorNumber));
}

} // namespace

std::string ReadBytesAsHex(const std::string& fileName, std::int32_t offset, std::int32_t count,
                           RawFile::MissingFile missing)
{
    RawFile file(fileName, RawFile::Access::ReadWriteOrReadOnly, missing);
    if (!file.IsOpen()) {
        ReportFailure(FailureFromErrno(file.ErrorNumber()));
        return {};
    }
    if (count <= 0)
        return {};
    if (offset < 0) {
        FailAndClose(file, EINVAL);
        return {};
    }
    if (static_cast<std::int64_t>(offset) + count - 1 > kLargestOffset) {
        FailAndClose(file, EOVERFLOW);
        return {};
    }

    std::vector<unsigned char> bytes(static_cast<std::size_t>(count), 0);
    if (std::fseek(file.Handle(), offset, SEEK_SET) != 0) {
        FailAndClose(file, errno);
        return {};
    }
    // A short read at the end of the file leaves the remaining bytes at zero.
    std::fread(bytes.data(), 1, bytes.size(), file.Handle());
    if (std::ferror(file.Handle())) {
        FailAndClose(file, errno ? errno : EIO);
        return {};
    }

    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes)
        AppendHexByte(hex, byte);
    return hex;
}

void WriteHexAsBytes(const std::string& fileName, std::int32_t offset, const std::string& hexText,
                     RawFile::MissingFile missing)
{
    const std::string text = WithEvenLength(hexText);
    RawFile file(fileName, RawFile::Access::ReadWrite, missing);
    if (!file.IsOpen()) {
        ReportFailure(FailureFromErrno(file.ErrorNumber()));
        return;
    }
    if (text.empty())
        return;
    if (offset < 0) {
        FailAndClose(file, EINVAL);
        return;
    }
    if (std::fseek(file.Handle(), offset, SEEK_SET) != 0) {
        FailAndClose(file, errno);
        return;
    }

    for (std::size_t pair = 0; pair < text.size() / 2; ++pair) {
        if (static_cast<std::int64_t>(offset) + static_cast<std::int64_t>(pair) > kLargestOffset) {
            FailAndClose(file, EOVERFLOW);
            return;
        }
        const int high = HexDigitValue(text[2 * pair]);
        const int low = HexDigitValue(text[2 * pair + 1]);
        if (high < 0 || low < 0) {
            FailAndClose(file, EINVAL);
            return;
        }
        if (std::fputc(high * 16 + low, file.Handle()) == EOF) {
            FailAndClose(file, errno ? errno : EIO);
            return;
        }
    }
    if (!file.Close())
        ReportFailure(FailureFromErrno(file.ErrorNumber()));
}

std::string SwapHexByteOrder(const std::string& hexText)
{
    const std::string text = WithEvenLength(hexText);
    std::string swapped;
    swapped.reserve(text.size());
    for (std::size_t pos = text.size(); pos >= 2; pos -= 2)
        swapped.append(text, pos - 2, 2);
    return swapped;
}
