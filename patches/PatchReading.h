#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "PatchFormat.h"

// A patch as read, and the image it makes of a source. Every check comes before the result is
// trusted: the patch's own CRC-32 first (BPS, UPS), then the source's size and CRC-32, then the
// result's; a patch of any bytes is refused or gives a result whose checks hold, never more
// than kLargestPatchedImage.
struct ReadPatch {
    enum class Problem {
        None,
        NotAPatch,    // none of the three formats' marks
        Truncated,    // it ends inside a record, a number or its checksums
        Damaged,      // its own CRC-32 is not that of its bytes
        NoEnd,        // IPS: no "EOF" after its records
        Malformed,    // a size past kLargestPatchedImage, a copy from outside an image, bytes past the target's end
        OtherSource,  // the source is not the size or CRC-32 the patch was made from
        WrongResult,  // the result is not the size or CRC-32 the patch says it makes
        AlreadyApplied,  // the source is the size and CRC-32 of the result already (BPS, UPS)
    };
    PatchFormat format = PatchFormat::Ips;
    Problem problem = Problem::None;
    bool checksums = false;           // BPS and UPS carry them; IPS does not know its source
    std::int64_t sourceSize = -1;     // BPS, UPS
    std::int64_t targetSize = -1;     // BPS, UPS; IPS: as applied
    std::uint32_t sourceCrc = 0;
    std::uint32_t targetCrc = 0;
    std::uint32_t patchCrc = 0;       // as the patch holds it
    std::uint32_t givenSourceCrc = 0; // applied: the source's own
    int places = 0;                   // records, hunks or actions that write bytes
    std::string target;               // applied without a problem: the result
};

// Reads patch; with a source, applies it (target), else only checks what can be checked
// without one.
ReadPatch ReadPatchBytes(std::string_view patch, std::optional<std::string_view> source);
