// Any bytes as a patch over a small image: no crash, no read or write outside it, and either a
// refusal or a result whose checks hold (and a patch that the formats' writers make of the two
// images again reads back as that result).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/Crc32.h"
#include "patches/PatchReading.h"
#include "patches/PatchWriting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string source(4096, '\0');
    for (std::size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<char>(i * 7 + 3);
    const std::string patch(reinterpret_cast<const char*>(data), size);
    const ReadPatch described = ReadPatchBytes(patch, std::nullopt);
    const ReadPatch applied = ReadPatchBytes(patch, std::string_view(source));
    if (applied.problem != ReadPatch::Problem::None) {
        if (!applied.target.empty())
            std::abort();
        return 0;
    }
    if (applied.checksums && (static_cast<std::int64_t>(applied.target.size()) != applied.targetSize
                              || Crc32(applied.target) != applied.targetCrc || Crc32(source) != applied.sourceCrc))
        std::abort();
    if (described.problem != ReadPatch::Problem::None && described.problem != ReadPatch::Problem::OtherSource)
        std::abort();  // what can be applied reads without its source too
    const PatchContent content = DiffImages(source, applied.target);
    for (const PatchFormat format : {PatchFormat::Bps, PatchFormat::Ups, PatchFormat::Ips}) {
        if (LimitOf(format, content) != PatchLimit::None)
            continue;
        const ReadPatch again = ReadPatchBytes(EncodePatch(format, content, source), std::string_view(source));
        if (again.problem != ReadPatch::Problem::None || again.target != applied.target)
            std::abort();
    }
    return 0;
}
