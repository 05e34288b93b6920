#pragma once

#include <cstdint>
#include <string_view>

// The CRC-32 of zlib, PNG and the patch formats (polynomial 0xEDB88320), eight bytes a step.
std::uint32_t Crc32(std::string_view bytes);
