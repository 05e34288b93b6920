#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CommandImage.h"
#include "ImageEdit.h"
#include "NumberCheck.h"
#include "WriteStanding.h"
#include "OrderTable.h"
#include "WriteCommand.h"

// The creature a key names: by its number, or by a name only one creature has.
struct CreatureLookup {
    int index = -1;
    std::vector<int> named;  // all creatures of that name, when it is not one
    std::vector<int> near;   // when none has it: those it was likely meant for (CreaturesNear)
};
CreatureLookup FindCreature(const CreatureCatalog& catalog, const std::string& key);

// The companion's set: one creature's numbers, given as typed, written in place or into a copy.
struct SetRequest : WriteRequest {
    std::string creature;  // its hexadecimal number or a name only it has
    std::optional<std::string> list2;  // a number from 0 to 900, or - for none
    std::optional<std::string> list3;
};

struct SetOutcome : WriteOutcome {
    enum class Refusal {
        None,
        NothingAsked,        // neither list given: nothing opened
        EmptyValue,          // a value that is empty or blank (table): most often an unset variable
        NoSuchCreature,      // no creature has that number or name
        SeveralCreatures,    // several have that name: see lookup
        BadValue,            // not a number from 0 to 900 nor - (table, value)
        CannotReadCreature,  // its entries could not be read: see problem
        NoList3Entry,        // --list3 for a creature past the end of the image's ????? list
    };
    Refusal refusal = Refusal::None;  // PlanRefused: why
    NumberTable table = NumberTable::List2;
    std::string value;
    CreatureLookup lookup;  // NoSuchCreature, SeveralCreatures: whom the key names, or is near
    int creature = -1;
    std::vector<PlannedChange> changes;  // Written: none when the creature already held those numbers
    // Where either number changes: what the regional order table lacks afterwards, and the
    // numbers it gives that other creatures hold too (as check reports them).
    OrderStanding order;
    NumberTableCheck list2Shared;
    NumberTableCheck list3Shared;
};
SetOutcome SetCreatureNumbers(const SetRequest& request);
