#pragma once

#include <ostream>
#include <string>

#include "editing/CreatureCatalog.h"

// The companion's words for where an image's tables were found, and for why they are not written.

// A place in the image, as the companion writes places: 0x1FC516.
std::string HexPlace(std::int64_t offset);

// Why the names of a loaded image do not look right.
std::string ImplausibleReason(const CreatureCatalog& catalog);
// Why a doubtful image is not written without --force (or at all, for places in doubt).
std::string DoubtReason(const CreatureCatalog& catalog);

// One line a table, how it was found, for info and check; then the changes from the release
// table, the header's version byte and the last creature's index, where they say something.
void PrintTablesFound(std::ostream& out, const RomNameTable& table);
