#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FileProblem.h"
#include "ImageFile.h"
#include "NumberEntries.h"
#include "SupportedGames.h"

struct PlannedChange {
    int creatureIndex = 0;
    NumberTable table = NumberTable::List2;
    std::uint16_t from = 0;
    std::uint16_t to = 0;
};

std::vector<BytePatch> PatchesOf(const SupportedGame& game, const std::vector<PlannedChange>& changes);

// Writes every change into the image in place, all or nothing, through its journal: a failure
// or a kill at any point leaves the image as it was once it is opened again. The image was
// opened to edit and stays locked from reading the numbers until this returns.
FileProblem WritePlannedChanges(ImageFile& image, const SupportedGame& game, const std::vector<PlannedChange>& changes);

// Writes a copy of the image with every change at outputPath, all or nothing; the copy takes
// the image's permissions.
FileProblem WritePlannedChangesToCopy(const ImageFile& image, const std::string& outputPath, const SupportedGame& game,
                                      const std::vector<PlannedChange>& changes);

// Puts text in place of the file at path (or makes it), all or nothing.
FileProblem WriteWholeFileReplacing(const std::string& path, const std::string& text);

// True when both paths name one existing file, through any links: an output must never
// overwrite an input.
bool NameTheSameFile(const std::string& first, const std::string& second);
