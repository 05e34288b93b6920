/*
 * Turns file bytes into hex text and back. The two OrProblem functions do the work and return what
 * went wrong; ReadBytesAsHex and WriteHexAsBytes wrap them and pass a problem to the installed
 * reporter. In both directions FileUse decides whether opening may create the file and whether
 * bytes past its end are accepted. SwapHexByteOrder works on text alone.
 */
#include "HexFunctions.h"

#include <cerrno>
#include <limits>
#include <vector>

#include "files/FailureReporter.h"
#include "files/RawFile.h"

namespace {

// The highest offset a byte may have, not the end of a range: one byte at 0x7FFFFFFF is allowed,
// two bytes from there are not.
constexpr std::int64_t kLargestOffset = std::numeric_limits<std::int32_t>::max();

// Gives -1 for a character that is no hex digit, so callers must check before combining two
// digits.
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

RawFile::MissingFile MissingFileFor(FileUse use)
{
    return use == FileUse::Settings ? RawFile::MissingFile::Create : RawFile::MissingFile::Fail;
}

void Report(const FileProblem& problem)
{
    if (!problem)
        return;
    // The system's number where there is one; the program's own refusals read as EINVAL.
    const int number = problem.kind == FileProblem::Kind::System ? problem.errorNumber : EINVAL;
    ReportFailure({number, DescribeFileProblem(problem)});
}

} // namespace

HexRead ReadBytesAsHexOrProblem(const std::string& fileName, std::int32_t offset, std::int32_t count, FileUse use)
{
    RawFile file(fileName, RawFile::Access::ReadWriteOrReadOnly, MissingFileFor(use));
    if (!file.IsOpen())
        return {{}, file.Problem()};
    // Checked after the open, so even an empty request creates a missing settings file or reports
    // a missing image.
    if (count <= 0)
        return {};
    if (offset < 0)
        return {{}, FileProblem::System(EINVAL)};
    // Summed in 64 bits, since offset plus count can overflow the 32-bit type of both.
    if (static_cast<std::int64_t>(offset) + count - 1 > kLargestOffset)
        return {{}, FileProblem::System(EOVERFLOW)};

    // The zero fill is what a settings file shows past its end: a short read leaves those bytes
    // alone and they come out as "00".
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count), 0);
    std::size_t got = 0;
    if (const FileProblem problem = file.ReadAt(offset, bytes.data(), bytes.size(), &got))
        return {{}, problem};
    // A settings file reads as zeros past its end; an image that ends early was cut.
    if (got < bytes.size() && use == FileUse::Image)
        return {{}, FileProblem::Of(FileProblem::Kind::OutsideFile)};
    if (const FileProblem problem = file.Close())
        return {{}, problem};

    HexRead read;
    read.hex.reserve(bytes.size() * 2);
    for (const unsigned char byte : bytes)
        AppendHexByte(read.hex, byte);
    return read;
}

FileProblem WriteHexAsBytesOrProblem(const std::string& fileName, std::int32_t offset, const std::string& hexText,
                                     FileUse use)
{
    const std::string text = WithEvenLength(hexText);
    RawFile file(fileName, RawFile::Access::ReadWrite, MissingFileFor(use));
    if (!file.IsOpen())
        return file.Problem();
    // As in reading, empty text still opens the file first, and so creates a missing settings
    // file.
    if (text.empty())
        return {};
    if (offset < 0)
        return FileProblem::System(EINVAL);

    // The text is decoded before anything is written; a bad pair or too high an offset ends the
    // loop but keeps the bytes decoded so far.
    std::vector<unsigned char> bytes;
    bytes.reserve(text.size() / 2);
    FileProblem problem;
    for (std::size_t pair = 0; pair < text.size() / 2; ++pair) {
        if (static_cast<std::int64_t>(offset) + static_cast<std::int64_t>(pair) > kLargestOffset) {
            problem = FileProblem::System(EOVERFLOW);
            break;
        }
        const int high = HexDigitValue(text[2 * pair]);
        const int low = HexDigitValue(text[2 * pair + 1]);
        if (high < 0 || low < 0) {
            problem = FileProblem::System(EINVAL);
            break;
        }
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    // Only the decoded bytes count here. If they would pass the image's end, nothing is written,
    // and this refusal is returned instead of a decoding problem.
    if (use == FileUse::Image) {
        FileProblem sizeProblem;
        const std::int64_t size = file.Size(sizeProblem);
        if (sizeProblem)
            return sizeProblem;
        if (offset + static_cast<std::int64_t>(bytes.size()) > size)
            return FileProblem::Of(FileProblem::Kind::OutsideFile);
    }
    // The bytes before a bad pair are still written, as the helper always has.
    if (const FileProblem written = file.WriteAt(offset, bytes.data(), bytes.size()))
        return written;
    // For "12G4" the byte 0x12 is written first, then EINVAL is returned.
    if (problem)
        return problem;
    // Closing can itself fail, so its result is part of the write's.
    return file.Close();
}

std::string ReadBytesAsHex(const std::string& fileName, std::int32_t offset, std::int32_t count, FileUse use)
{
    HexRead read = ReadBytesAsHexOrProblem(fileName, offset, count, use);
    Report(read.problem);
    return std::move(read.hex);
}

void WriteHexAsBytes(const std::string& fileName, std::int32_t offset, const std::string& hexText, FileUse use)
{
    Report(WriteHexAsBytesOrProblem(fileName, offset, hexText, use));
}

std::string SwapHexByteOrder(const std::string& hexText)
{
    const std::string text = WithEvenLength(hexText);
    std::string swapped;
    swapped.reserve(text.size());
    // Copies pairs from the end: "123" becomes "0123", then "2301". The even length brings pos to
    // exactly 0, and testing before subtracting keeps the unsigned value from wrapping.
    for (std::size_t pos = text.size(); pos >= 2; pos -= 2)
        swapped.append(text, pos - 2, 2);
    return swapped;
}
