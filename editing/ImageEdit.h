#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/FileProblem.h"
#include "writes/ImageFile.h"
#include "NumberEntries.h"
#include "rom/SupportedGames.h"
#include "writes/WriteHistory.h"

struct PlannedChange {
    int creatureIndex = 0;
    NumberTable table = NumberTable::List2;
    std::uint16_t from = 0;
    std::uint16_t to = 0;
};

std::vector<BytePatch> PatchesOf(const TablePlaces& places, const std::vector<PlannedChange>& changes);

// What made a write, as the history tells it.
struct WriteCause {
    std::string program;  // the program's name
    std::string command;  // what it did: "import numbers.csv", "Save 0A0", "undo 3"
    std::vector<HistoryRecord::WriteId> undoes;  // an undo: the writes it takes back
};

struct WriteResult {
    FileProblem problem;      // the write failed: nothing was changed
    FileProblem notRecorded;  // written, but the history could not take its record (why)
    FileProblem notTrimmed;   // written and recorded, but the history could not be kept within its bounds
    HistoryRecord::WriteId id{};  // written: the write's id, as its journal and its record hold it
    std::vector<std::int64_t> movingEntries;  // MovesTables: the entries that would change how the tables are found
};

// Writes every change into the image in place, all or nothing, through its journal: a failure
// or a kill at any point leaves the image as it was once it is opened again. The image was
// opened to edit and stays locked from reading the numbers until this returns. A completed
// write is recorded in the history, with its old and new bytes.
WriteResult WritePatches(ImageFile& image, const std::vector<BytePatch>& patches, const WriteCause& cause);

// Writes a copy of the image with every change at outputPath, all or nothing; the copy takes
// the image's permissions, and its history starts with this write.
WriteResult WritePatchesToCopy(const ImageFile& image, const std::string& outputPath, const std::vector<BytePatch>& patches,
                               const WriteCause& cause);

// Puts text in place of the file at path (or makes it), all or nothing.
FileProblem WriteWholeFileReplacing(const std::string& path, const std::string& text);

// True when both paths name one existing file, through any links: an output must never
// overwrite an input.
bool NameTheSameFile(const std::string& first, const std::string& second);
