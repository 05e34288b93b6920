/*
 * Holds the window's sentences as compile-time constants and declares the functions that turn them
 * into shown text. A message goes through TextOf first and has its placeholders filled only
 * afterwards, because the catalogue is searched by the unfilled English. ReasonText and ByteCount
 * give ready pieces for the placeholders of longer messages. Some messages make sense only beside
 * or inside another, so their wording, case and full stops have to agree.
 */
#pragma once

#include <QString>

#include <cstdint>

#include "document/InterfaceLanguage.h"
#include "files/FileProblem.h"

// The window's own messages, beyond the fixed texts of the caption tables, in English; each is
// the key of its French in the programs' one catalogue (messages/po/fr.po), under the context
// "window": xgettext gathers the literals given to WindowText. Placeholders are filled with
// QString::arg in the order of their numbers.
struct WindowMessage {
    // Points at a string literal in the constants below, so it needs no freeing and stays valid
    // for the whole run. Changing one character changes the key, and the text is shown in English
    // until the catalogue has the same wording.
    const char* english;
};
// The argument should be a literal, since xgettext reads the source and finds no text behind a
// variable; adjacent literals count as one key.
constexpr WindowMessage WindowText(const char* english)
{
    return {english};
}

namespace Message {
// The reason in %2 comes without a full stop, which the message supplies: "cannot be opened: not a
// regular file."
inline constexpr WindowMessage kCannotOpen = WindowText(
    "The file \"%1\" cannot be opened: %2.");
// %2 and %4 stand without a unit, so their values must bring it, as those of ByteCount do: "holds
// 255 bytes (0xFF), too few".
inline constexpr WindowMessage kTooShort = WindowText(
    "The file \"%1\" holds %2, too few for a complete image of %3, whose tables need %4. It may be cut or damaged.");
inline constexpr WindowMessage kNamesLookWrong = WindowText(
    "Only %1 of the %2 name entries of \"%3\" look like names of %4.\n\n"
    "The image may be another revision or heavily modified: its tables may lie elsewhere, and saving could "
    "overwrite unrelated data.\n\nOpen it anyway?");
// %1 to %4 mean the same as in kNamesLookWrong (entries that look right, entries in all, file,
// game), and %5 is added. Filling follows the numbers, although this sentence starts with %3.
inline constexpr WindowMessage kLaterRevision = WindowText(
    "\"%3\" is a later revision of %4 (its version byte at 0xBC is %5): only %1 of the %2 name entries look like "
    "names, because its tables lie elsewhere. This program edits the first release of each game, and saving could "
    "overwrite unrelated data.\n\nOpen it anyway?");
inline constexpr WindowMessage kListsLookWrong = WindowText(
    "The number lists of \"%1\" do not look like those of %2: most of their entries should be numbers 0 to 900 "
    "or none, not one value over and over.\n\nIts tables may lie elsewhere, and saving could overwrite unrelated "
    "data.\n\nOpen it anyway?");
inline constexpr WindowMessage kTablesMoved = WindowText(
    "The tables of \"%1\" were moved by another tool; they were found through the game's own pointers at %2. "
    "The numbers are shown and saved there.");
inline constexpr WindowMessage kHookedExpansion = WindowText(
    "\"%1\" is an expansion with %2 creatures: the game's national look-up jumps to new code, which gives the count, "
    "and its tables were found through the game's own code at %3. The numbers are shown and saved there.");
inline constexpr WindowMessage kSeparateTablesExpansion = WindowText(
    "\"%1\" is an expansion with %2 creatures, built from a decompilation with tables of its own; its code gives the "
    "count, and its tables were found through the game's own code at %3. The numbers are shown and saved there.");
// Speaks of "its" list without naming the image, so it has to follow a message that does.
inline constexpr WindowMessage kShortList3 = WindowText(
    "Its ????? list has %1 entries: from creature %2 on, the creatures have no ????? number, and the ????? list stays "
    "disabled for them.");
inline constexpr WindowMessage kOnlyThroughCode = WindowText(
    "\"%1\" is an image of %2, which is edited only where its own code says its tables are.");
// This and the next two go on from a sentence that names the image, such as kOnlyThroughCode. The
// third covers both failures at once, so just one of them applies.
inline constexpr WindowMessage kNoLookupCode = WindowText(
    "Its lookup code was not found: nothing can be edited in it.");
inline constexpr WindowMessage kNoNamePointers = WindowText(
    "Its name table was not found through the words that point at it: nothing can be edited in it.");
inline constexpr WindowMessage kNeitherCodeNorNamePointers = WindowText(
    "Neither its lookup code nor its name table through the words that point at it were found: nothing can be "
    "edited in it.");
inline constexpr WindowMessage kSpeciesRecords = WindowText(
    "\"%1\" keeps its creatures in species records of a decompilation build, which this program does not edit: edit "
    "its source.");
inline constexpr WindowMessage kTablesMovedSinceOpened = WindowText(
    "\"%1\" has changed since it was opened: another program moved its tables. Open it again to edit it where its "
    "tables are now. Nothing was saved.");
inline constexpr WindowMessage kSaveMovesTables = WindowText(
    "The numbers of creature %1 were not saved: its entries at %3 in \"%2\" lie in bytes by which the game's own "
    "code is found, and written they would change where it says the tables are.");
inline constexpr WindowMessage kTablesInDoubt = WindowText(
    "The game's own code in \"%1\" does not say clearly where its tables are (see the places %2). The numbers "
    "are shown where the release table puts them, and nothing can be saved into this image.");
inline constexpr WindowMessage kSelectCreatureFirst = WindowText(
    "Select a creature first.");
// A bare qualifier, like kQuestionNumber, that fits sentences which put the word "number" after
// it, such as kNowShares and kCannotShow.
inline constexpr WindowMessage kNationalRegionalNumber = WindowText(
    "National/Regional");
inline constexpr WindowMessage kQuestionNumber = WindowText(
    "?????");
inline constexpr WindowMessage kSavedNumbers = WindowText(
    "The numbers of %1 were saved.");
// "It" is the creature of a sentence before this one, such as kSavedNumbers.
inline constexpr WindowMessage kNowShares = WindowText(
    "In the game, it now shares its %1 number %2 with %3.");
// For a count of exactly 1; kOrderOutOfStep takes the others. Both keep %1, so one way of filling
// serves either: "in 1 place", "in 3 places".
inline constexpr WindowMessage kOrderOutOfStepOnce = WindowText(
    "The regional order table, from which the game builds its regional list, now disagrees with the two lists in "
    "%1 place.");
inline constexpr WindowMessage kOrderOutOfStep = WindowText(
    "The regional order table, from which the game builds its regional list, now disagrees with the two lists in "
    "%1 places.");
inline constexpr WindowMessage kOfferOrder = WindowText(
    "Bring the table in step now? It is a write of its own, which can be undone.");
// %1 takes a fragment such as the five below, which start in lower case and have no full stop
// because this sentence goes around them.
inline constexpr WindowMessage kOrderCannotFollow = WindowText(
    "It cannot be brought in step yet: %1.");
inline constexpr WindowMessage kOrderRepeated = WindowText(
    "creatures share a ????? number (%1)");
inline constexpr WindowMessage kOrderOutside = WindowText(
    "creatures have a ????? number past the table's %1 places (%2)");
inline constexpr WindowMessage kOrderWithoutNational = WindowText(
    "creatures of the regional list have no national number (%1)");
inline constexpr WindowMessage kOrderSharedNational = WindowText(
    "creatures of the regional list share a national number (%1)");
inline constexpr WindowMessage kOrderTableNotFound = WindowText(
    "its regional order table no longer looks like one");
// The last sentence is a promise: it holds only where the image still has its old bytes.
inline constexpr WindowMessage kOrderNotWritten = WindowText(
    "The regional order table of \"%1\" was not brought in step: %2. Nothing was written.");
inline constexpr WindowMessage kSaveTablesInDoubt = WindowText(
    "The numbers of creature %1 were not saved: the game's own code in \"%2\" does not say clearly where its "
    "tables are.");
inline constexpr WindowMessage kRevisionTitle = WindowText(
    "%1 (revision %2)");
inline constexpr WindowMessage kNoTextViewer = WindowText(
    "No program to show text files was found to open the Read Me. It is the file \"%1\"; open it in a text editor.");
inline constexpr WindowMessage kNoBrowser = WindowText(
    "No program to show web pages was found to open the maker's page. Its address is %1; open it in a web browser.");
inline constexpr WindowMessage kCannotReadSettings = WindowText(
    "The settings file \"%1\" cannot be read: %2. The window starts in English.");
inline constexpr WindowMessage kCannotWriteSettings = WindowText(
    "The settings file \"%1\" cannot be written: %2. The language is kept for this run only.");
inline constexpr WindowMessage kSaveChanges = WindowText(
    "You changed the numbers of creature %1. Save the changes before leaving it?");
inline constexpr WindowMessage kCannotShow = WindowText(
    "The %1 number of creature %2 is stored as %3, which the list cannot show.");
inline constexpr WindowMessage kKeptUnlessChosen = WindowText(
    "A number the list cannot show stays as it is unless you select a number in that list.");
inline constexpr WindowMessage kCannotReadNumber = WindowText(
    "The %1 number of creature %2 cannot be read from \"%3\": %4.");
inline constexpr WindowMessage kAnotherWriter = WindowText(
    "Another program is writing to \"%1\". Nothing was saved; try again when it has finished.");
inline constexpr WindowMessage kCannotReadForSave = WindowText(
    "\"%1\" cannot be read: %2. Nothing was saved.");
inline constexpr WindowMessage kChangedSinceOpened = WindowText(
    "\"%1\" has changed since it was opened: it is no longer a complete image of %2 (it now holds %3). "
    "Nothing was saved.");
inline constexpr WindowMessage kCannotReadNumbers = WindowText(
    "The numbers of creature %1 cannot be read from \"%2\": %3.");
inline constexpr WindowMessage kCannotWriteNumbers = WindowText(
    "The numbers of creature %1 cannot be written into \"%2\": %3. Nothing was saved.");
// Unlike in kCannotWriteNumbers, the file comes first here and the creature last, in %3. Swapped
// arguments would still fill the text, only with the wrong sense.
inline constexpr WindowMessage kSaveIntoCopy = WindowText(
    "The folder of \"%1\" cannot take the journal that makes a save all or nothing (%2), so the numbers of "
    "creature %3 cannot be saved into it.\n\nSave the changes into a new copy of the image, in a folder you may "
    "write? The image itself stays as it is.");
inline constexpr WindowMessage kSaveCopyTitle = WindowText(
    "Save a copy of the ROM");
// Overwriting the image would break the word given in kSaveIntoCopy, that it stays as it is.
inline constexpr WindowMessage kCopyIsTheImage = WindowText(
    "\"%1\" is the image itself: the copy must be another file. Nothing was saved.");
// A copy written over a journal would destroy the record by which an interrupted write is undone.
inline constexpr WindowMessage kCopyIsProtocolFile = WindowText(
    "\"%1\" is a file of the writes' own protocol (an image's journal, or the history's): the copy must be "
    "another file. Nothing was saved.");
// Claims that the window already shows the file's numbers, so they have to be read again before
// this appears.
inline constexpr WindowMessage kChangedElsewhere = WindowText(
    "Another program changed the numbers of creature %1 in \"%2\" after they were shown here. Nothing was saved: "
    "the window now shows the numbers stored in the file. Choose yours again and save to replace them.");
inline constexpr WindowMessage kWriteUndone = WindowText(
    "An interrupted write to \"%1\" was undone: the image is as it was before that write.");
inline constexpr WindowMessage kJournalRemoved = WindowText(
    "An incomplete journal \"%2\" of \"%1\", which undid nothing, was removed: its write had not begun, or had "
    "completed. The image is whole.");
// The journal stays under its name here, while kJournalKept is for one that was given the name %3.
// The image's name appears twice; one arg call fills both places.
inline constexpr WindowMessage kJournalUnmatched = WindowText(
    "The journal \"%2\" beside \"%1\" is not the record of a write to this image as it is now (it belongs to "
    "another file, or the image was changed since). It was not applied, and the image was not changed. Should "
    "\"%1\" be a copy of an image whose write was interrupted, open that image instead.");
inline constexpr WindowMessage kJournalKept = WindowText(
    "The journal \"%2\" beside \"%1\" is not the record of a write to this image as it is now (it belongs to "
    "another file, or the image was changed since). It was not applied; it was kept as \"%3\", which may be "
    "deleted once no other image needs it.");
inline constexpr WindowMessage kJournalUntrusted = WindowText(
    "\"%2\", owned by %3, is where the journal of \"%1\" goes, but it is no journal this program made for you; "
    "it was left alone and not applied. Nothing can be saved into this image until it is removed (ask %3 or the "
    "folder's owner).");
inline constexpr WindowMessage kJournalUnreadable = WindowText(
    "The journal \"%2\" of \"%1\" cannot be read (%3). Nothing can be saved into this image until it can.");
// The journal lies in the folder the image was saved through. With the names a/x.gba and b/x.gba,
// a save through a leaves its journal in a, where opening through b would not meet it.
inline constexpr WindowMessage kOtherNames = WindowText(
    "\"%1\" also has names in other folders (hard links, or a mount). It was saved; should a save ever be "
    "interrupted, open the image next through a name in this folder, where its journal lies, to have it undone.");
// The folder is the same, but the journal takes its name from the image's: of x.gba and y.gba,
// only the one used for the save leads to it.
inline constexpr WindowMessage kOtherNamesHere = WindowText(
    "\"%1\" has other names in its folder (hard links). It was saved; should a save ever be interrupted, open the "
    "image next by this name, the one its journal is named after, to have it undone.");
inline constexpr WindowMessage kUnlocked = WindowText(
    "\"%1\" is on a file system that gives no locks (%2): it is shown, but nothing can be saved into it.");
// For a user who may not write the file, so the write was not undone; kJournalStuck is for an undo
// that did not finish. Both bar saving.
inline constexpr WindowMessage kJournalPending = WindowText(
    "An interrupted write to \"%1\" left its journal \"%2\", which only a user who may write the file can undo "
    "(%3). The numbers shown may be part way through that write, and nothing can be saved into this image until "
    "then.");
inline constexpr WindowMessage kJournalStuck = WindowText(
    "An interrupted write to \"%1\" could not be fully undone: its journal \"%2\" remains (%3). Nothing can be "
    "saved into this image until it is dealt with.");
// Only for a journal that never changed the image: deleting one that kJournalPending or
// kJournalStuck names would lose the record of the old bytes.
inline constexpr WindowMessage kJournalNotRemoved = WindowText(
    "The leftover journal \"%2\" of \"%1\" cannot be removed (%3). It never changed the image and is safe to "
    "delete.");
} // namespace Message

// The result still holds its %1, %2 and so on. Chained arg calls each fill the lowest number left,
// so a "%2" inside a file name would be taken for a marker; the form with several strings fills
// them in one pass.
QString TextOf(const WindowMessage& message, InterfaceLanguage language);

// Why a file operation failed: the system's own text, or the program's refusal in the language.
QString ReasonText(const FileProblem& problem, InterfaceLanguage language);

// A size or an offset as the ROM community reads it: "2082892 bytes (0x1FC84C)".
QString ByteCount(std::int64_t bytes, InterfaceLanguage language);
