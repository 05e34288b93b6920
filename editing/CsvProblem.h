#pragma once

#include <string>

#include "rom/NumberTable.h"

// A problem of a file handed in as CSV, or of one of its rows, as data: the companion words it.
struct CsvProblem {
    enum class Kind {
        Spreadsheet,       // an .ods or .xlsx spreadsheet, not CSV
        OldSpreadsheet,    // an .xls spreadsheet, not CSV
        NotUtf16,          // UTF-16 by its start, but not valid as such
        NotUtf8,           // not UTF-8 either; latin1Too: its bytes read as ISO-8859-1 as well as Windows-1252
        OutOfMemory,
        Malformed,         // text: the CSV reader's own reason, in English
        Empty,
        MarkReadAsLatin1,  // the header starts with the UTF-8 mark as Latin-1 reads it
        NoHeader,
        FieldCount,        // count: the fields found
        PastTable,         // the rows past a table of creatures rows: count of them, this one first
        UnknownCreature,   // text: the number cell; creatures: how many the image has
        RepeatedCreature,  // creature, given first at firstLine
        NameDiffers,       // text: the CSV's name; name: the image's (a warning: names are never written)
        NoList3Entry,      // creature; text: its list3 cell, which must stay empty
        NotANumber,        // table; text: its cell
    };
    int line = 0;  // where the row starts in the file, 1 for the header
    Kind kind = Kind::NoHeader;
    std::string text;
    std::string name;
    int creature = -1;
    NumberTable table = NumberTable::List2;
    long long count = 0;
    int creatures = 0;
    int firstLine = 0;
    bool latin1Too = false;
};
