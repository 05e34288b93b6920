#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommandImage.h"
#include "ImageEdit.h"
#include "OrderTable.h"

// The companion's set: one creature's numbers, given as typed, written in place as the window's
// Save writes them.
struct SetRequest {
    std::string romPath;
    std::string creature;  // its hexadecimal number or a name only it has
    std::optional<std::string> list2;  // a number from 0 to 900, or - for none
    std::optional<std::string> list3;
    bool force = false;  // write even where the names do not look like names
    WriteCause cause;
};

struct SetOutcome {
    enum class Status {
        Written,
        Unchanged,         // the creature already holds those numbers
        NothingAsked,      // neither list given
        EmptyValue,        // a value that is empty or blank (table): most often an unset variable
        ImageRefused,      // see image: refused, a text file, unsupported, cut, unreadable
        Doubtful,          // the names do not look like names, and no force
        NoSuchCreature,    // no creature has that number or name
        SeveralCreatures,  // several have that name: see named
        BadValue,          // not a number from 0 to 900 nor - (table, value)
        CannotReadCreature,  // its entries could not be read: see problem
        WriteFailed,       // see problem; nothing written
    };
    Status status = Status::Written;
    CommandImage image;
    NumberTable table = NumberTable::List2;
    std::string value;
    std::vector<int> named;
    int creature = -1;
    std::vector<PlannedChange> changes;
    FileProblem problem;
    FileProblem notRecorded;  // Written, but not in the history (why)
    FileProblem notTrimmed;   // Written and recorded, but the history not trimmed (why)
    bool forced = false;  // written although the names look wrong
    // Where either number changes: what the regional order table lacks afterwards.
    OrderStanding order;
};
SetOutcome SetCreatureNumbers(const SetRequest& request);

// The creature a key names: by its number, or by a name only one creature has.
struct CreatureLookup {
    int index = -1;
    std::vector<int> named;  // all creatures of that name, when it is not one
};
CreatureLookup FindCreature(const CreatureCatalog& catalog, const std::string& key);
