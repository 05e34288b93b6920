#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FileProblem.h"
#include "NumberEntries.h"
#include "SupportedGames.h"

struct PlannedChange {
    int creatureIndex = 0;
    NumberTable table = NumberTable::List2;
    std::uint16_t from = 0;
    std::uint16_t to = 0;
};

// Writes every change into the image, or into a copy of it at outputPath (when not empty),
// all or nothing: a complete new file replaces the old one in one rename, so a failure or a
// kill at any point leaves the target byte for byte as it was. The caller holds the image's
// write lock from reading the numbers until this returns.
FileProblem WritePlannedChanges(const std::string& romPath, const std::string& outputPath, const SupportedGame& game,
                                const std::vector<PlannedChange>& changes);

// Puts text in place of the file at path (or makes it), all or nothing.
FileProblem WriteWholeFileReplacing(const std::string& path, const std::string& text);

// True when both paths name one existing file, through any links: an output must never
// overwrite an input.
bool NameTheSameFile(const std::string& first, const std::string& second);
