// A journal found on disk is outside input: any bytes are either refused or read as a record
// whose entries lie inside the image it names, and which encodes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "WriteJournal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto record = DecodeJournal(bytes);
    if (!record)
        return 0;
    for (const JournalEntry& entry : record->entries)
        if (entry.offset < 0 || entry.offset + static_cast<std::int64_t>(entry.oldBytes.size()) > record->imageSize)
            std::abort();
    if (EncodeJournal(*record) != bytes)
        std::abort();
    return 0;
}
