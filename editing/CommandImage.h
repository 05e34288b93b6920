#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CreatureCatalog.h"
#include "CreatureRows.h"
#include "files/FileProblem.h"
#include "writes/ImageFile.h"

// Why an image could not be opened as asked, classified once for every front end.
enum class OpenRefusal {
    None,
    Busy,            // another writer holds the lock
    PendingJournal,  // a journal must be dealt with first: see the findings
    WriteProtected,  // an edit of a file that may not be written
    NoLocks,         // an edit where the file system gives no locks
    Unreadable,      // anything else: missing, not a regular file, a system error
};
OpenRefusal RefusalOf(const FileProblem& openProblem, bool edit);

// An image opened for one command: locked, checked for an interrupted write, loaded, and what
// it is, as data. The file stays open (read-only when refused for writing) for the command.
struct CommandImage {
    enum class Verdict {
        Ready,         // loaded, and its names look right
        Doubtful,      // loaded, but DoubtOf its catalog is not None
        Refused,       // the file could not be opened as asked: see refusal and problem
        TextNotImage,  // a text file (a CSV, most often) in the image's place
        Unsupported,   // no supported game code
        Cut,           // too short for its game's tables
        SpeciesRecords,  // a decompilation build keeping its creatures in species records: edited in its source
        NotFoundThroughCode,  // a release edited only through its code, which the image lacks
        CannotRead,    // the header or the names could not be read: see catalog.table.problem
    };
    Verdict verdict = Verdict::Refused;
    OpenRefusal refusal = OpenRefusal::None;
    FileProblem problem;
    std::unique_ptr<ImageFile> image;
    CreatureCatalog catalog;

    // The catalog is there to work with (Ready or Doubtful).
    bool Loaded() const { return verdict == Verdict::Ready || verdict == Verdict::Doubtful; }
};
CommandImage OpenImageForCommand(const std::string& romPath, ImageFile::Use use);

// Whether --force writes a doubtful image: not where its tables' places are in doubt.
bool MayBeForced(const CommandImage& image);

// The first bytes of a file, to tell what it is when it is not what was asked for.
std::string HeadOf(const RawFile& file);

// Every creature with its numbers, for the commands that only read (list, export, check).
struct CreatureTable {
    CommandImage image;
    std::vector<CreatureRow> rows;
    FileProblem problem;  // the number tables could not be read
};
CreatureTable ReadCreatureTable(const std::string& romPath);

// The game whose image a file's start is, or nullptr (missing, unreadable, anything else):
// to tell arguments given in the wrong order.
const SupportedGame* ImageGameAt(const std::string& path);
