#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "GameCode.h"
#include "TablePlaces.h"

// The kinds of look-up code an image may hold, as byte patterns: which stands at a place, how
// long it is, and where its words stand.

// What a place must hold for any kind to be checked there: the longest kind's bytes.
inline constexpr int kLongestLookupCode = 320;

// The kind of look-up code whose first byte is bytes[0] (size bytes readable there), or nothing.
std::optional<TableLocation::Kind> LookupCodeKindAt(const std::uint8_t* bytes, std::size_t size);

int LookupCodeLength(TableLocation::Kind kind);
const std::array<TableWord, 6>& TableWordsOf(TableLocation::Kind kind);

// Where a search looks first: two bytes (a conditional branch back, 0xD1F5) that neither padding
// (0x00, 0xFF) nor most code holds, and where each kind of code holds them.
inline constexpr std::array<std::uint8_t, 2> kLookupProbe = {0xF5, 0xD1};
inline constexpr std::array<int, 2> kLookupProbeAt = {0x3A, 0x28};  // the release's (and hooked), separate tables'

std::uint32_t WordAt(const std::uint8_t* bytes);
