// The window's own texts in both languages, each compared whole: what its users read, whichever
// catalogue it comes from.
#include <QTest>

#include <cerrno>

#include "app/WindowMessages.h"

namespace {

// One row of the message table: the key to ask the catalogue for, plus the whole text expected in
// each language. Rows are plain data; everyMessageInBothLanguages walks them, fetches each message
// through TextOf in English and then in French, and compares the result with the literals here.
// ReasonTexts further down plays the same part for ReasonText, with the difference that its
// English may be left out.
struct MessageText {
    // The enumerator's name repeated as a string, since C++ cannot turn the constant back into
    // text. It serves only as the label QVERIFY2 prints when the French differs, for example
    // kTooShort, so a misspelt or copied name would send the reader of a failure to the wrong row.
    // It takes no part in any comparison.
    const char* name;
    // The key handed to TextOf for both languages. It must belong to the same entry as the name
    // beside it, because nothing in the loop checks one against the other.
    WindowMessage message;
    // Expected English, in the raw form TextOf returns: the placeholders %1, %2 and so on are
    // still in it, unfilled. No row leaves this null, so the loop reads it without a check, unlike
    // the English of ReasonTexts.
    const char* english;
    // Expected French, decoded with QString::fromUtf8, so the literal's bytes must be UTF-8: the
    // accents and the « » quotes take more than one byte each, and another encoding would make
    // them decode to different characters. Spaces count too, including those inside the quotes and
    // before a colon, semicolon or question mark.
    const char* french;
};

// The loop compares only the messages listed here, so a new message needs its own row to be
// covered. Long texts are split into adjacent literals, which the compiler joins with nothing
// between them; the space at the end of a piece is therefore part of the text. In the French of
// kTooShort, dropping the one after "%4." would give "%4.Il est". The \n\n breaks are compared as
// well, and so are figures written into the wording, such as 0 to 900 in kListsLookWrong or 0xBC
// in kLaterRevision. Row order only decides which mismatch is reported first.
const MessageText kMessages[] = {
    {"kCannotOpen", Message::kCannotOpen,
     "The file \"%1\" cannot be opened: %2.",
     "Le fichier « %1 » ne peut pas être ouvert : %2."},
    {"kTooShort", Message::kTooShort,
     "The file \"%1\" holds %2, too few for a complete image of %3, whose tables need %4. It may be cut or damaged.",
     "Le fichier « %1 » contient %2, trop peu pour une image complète de %3, dont les tables occupent %4. "
     "Il est peut-être tronqué ou abîmé."},
    {"kNamesLookWrong", Message::kNamesLookWrong,
     "Only %1 of the %2 name entries of \"%3\" look like names of %4.\n\n"
     "The image may be another revision or heavily modified: its tables may lie elsewhere, and saving could "
     "overwrite unrelated data.\n\nOpen it anyway?",
     "Seules %1 des %2 entrées de noms de « %3 » ressemblent à des noms de %4.\n\n"
     "L'image est peut-être une autre révision ou très modifiée : ses tables peuvent se trouver ailleurs, et "
     "sauvegarder pourrait écraser d'autres données.\n\nL'ouvrir quand même ?"},
    {"kLaterRevision", Message::kLaterRevision,
     "\"%3\" is a later revision of %4 (its version byte at 0xBC is %5): only %1 of the %2 name entries look like "
     "names, because its tables lie elsewhere. This program edits the first release of each game, and saving could "
     "overwrite unrelated data.\n\nOpen it anyway?",
     "« %3 » est une révision ultérieure de %4 (son octet de version en 0xBC vaut %5) : seules %1 des %2 entrées de "
     "noms ressemblent à des noms, car ses tables se trouvent ailleurs. Ce programme modifie la première édition de "
     "chaque jeu, et sauvegarder pourrait écraser d'autres données.\n\nL'ouvrir quand même ?"},
    {"kListsLookWrong", Message::kListsLookWrong,
     "The number lists of \"%1\" do not look like those of %2: most of their entries should be numbers 0 to 900 "
     "or none, not one value over and over.\n\nIts tables may lie elsewhere, and saving could overwrite unrelated "
     "data.\n\nOpen it anyway?",
     "Les listes de numéros de « %1 » ne ressemblent pas à celles de %2 : la plupart de leurs entrées devraient "
     "être des numéros de 0 à 900 ou aucun, pas une même valeur répétée.\n\nSes tables se trouvent peut-être "
     "ailleurs, et sauvegarder pourrait écraser d'autres données.\n\nL'ouvrir quand même ?"},
    {"kTablesMoved", Message::kTablesMoved,
     "The tables of \"%1\" were moved by another tool; they were found through the game's own pointers at %2. "
     "The numbers are shown and saved there.",
     "Les tables de « %1 » ont été déplacées par un autre outil ; elles ont été trouvées grâce aux pointeurs du jeu "
     "lui-même en %2. Les numéros sont affichés et sauvegardés à cet endroit."},
    {"kHookedExpansion", Message::kHookedExpansion,
     "\"%1\" is an expansion with %2 creatures: the game's national look-up jumps to new code, which gives the count, "
     "and its tables were found through the game's own code at %3. The numbers are shown and saved there.",
     "« %1 » est une extension de %2 créatures : la recherche nationale du jeu saute vers un nouveau code, qui en donne "
     "le nombre, et ses tables ont été trouvées grâce au code du jeu lui-même en %3. Les numéros sont affichés et "
     "sauvegardés à cet endroit."},
    {"kSeparateTablesExpansion", Message::kSeparateTablesExpansion,
     "\"%1\" is an expansion with %2 creatures, built from a decompilation with tables of its own; its code gives the "
     "count, and its tables were found through the game's own code at %3. The numbers are shown and saved there.",
     "« %1 » est une extension de %2 créatures, compilée depuis une décompilation avec ses propres tables ; son code en "
     "donne le nombre, et ses tables ont été trouvées grâce au code du jeu lui-même en %3. Les numéros sont affichés "
     "et sauvegardés à cet endroit."},
    {"kShortList3", Message::kShortList3,
     "Its ????? list has %1 entries: from creature %2 on, the creatures have no ????? number, and the ????? list stays "
     "disabled for them.",
     "Sa liste ????? a %1 entrées : à partir de la créature %2, les créatures n'ont pas de numéro ?????, et la liste "
     "????? reste désactivée pour elles."},
    {"kOnlyThroughCode", Message::kOnlyThroughCode,
     "\"%1\" is an image of %2, which is edited only where its own code says its tables are.",
     "« %1 » est une image de %2, qui n'est modifiée que là où son propre code indique ses tables."},
    {"kNoLookupCode", Message::kNoLookupCode,
     "Its lookup code was not found: nothing can be edited in it.",
     "Son code qui lit les tables est introuvable : rien ne peut y être modifié."},
    {"kNoNamePointers", Message::kNoNamePointers,
     "Its name table was not found through the words that point at it: nothing can be edited in it.",
     "Sa table des noms n'a pas été trouvée grâce aux mots qui pointent vers elle : rien ne peut y être modifié."},
    {"kNeitherCodeNorNamePointers", Message::kNeitherCodeNorNamePointers,
     "Neither its lookup code nor its name table through the words that point at it were found: nothing can be "
     "edited in it.",
     "Ni son code qui lit les tables ni sa table des noms grâce aux mots qui pointent vers elle n'ont été trouvés : "
     "rien ne peut y être modifié."},
    {"kSpeciesRecords", Message::kSpeciesRecords,
     "\"%1\" keeps its creatures in species records of a decompilation build, which this program does not edit: edit "
     "its source.",
     "« %1 » garde ses créatures dans des fiches d'espèces d'une version compilée depuis une décompilation, que ce "
     "programme ne modifie pas : modifiez ses sources."},
    {"kTablesMovedSinceOpened", Message::kTablesMovedSinceOpened,
     "\"%1\" has changed since it was opened: another program moved its tables. Open it again to edit it where its "
     "tables are now. Nothing was saved.",
     "« %1 » a changé depuis son ouverture : un autre programme a déplacé ses tables. Ouvrez-la de nouveau pour la "
     "modifier là où sont maintenant ses tables. Rien n'a été sauvegardé."},
    {"kSaveMovesTables", Message::kSaveMovesTables,
     "The numbers of creature %1 were not saved: its entries at %3 in \"%2\" lie in bytes by which the game's own "
     "code is found, and written they would change where it says the tables are.",
     "Les numéros de la créature %1 n'ont pas été sauvegardés : ses entrées en %3 dans « %2 » se trouvent dans des "
     "octets grâce auxquels le code du jeu lui-même est trouvé, et les écrire changerait l'endroit où il dit que sont "
     "les tables."},
    {"kTablesInDoubt", Message::kTablesInDoubt,
     "The game's own code in \"%1\" does not say clearly where its tables are (see the places %2). The numbers "
     "are shown where the release table puts them, and nothing can be saved into this image.",
     "Le code du jeu dans « %1 » ne dit pas clairement où sont ses tables (voir les emplacements %2). Les numéros "
     "sont affichés là où la table des éditions les place, et rien ne peut être sauvegardé dans cette image."},
    {"kSelectCreatureFirst", Message::kSelectCreatureFirst,
     "Select a creature first.",
     "Choisissez d'abord une créature."},
    {"kNationalRegionalNumber", Message::kNationalRegionalNumber,
     "National/Regional",
     "National/Régional"},
    {"kQuestionNumber", Message::kQuestionNumber,
     "?????",
     "?????"},
    {"kSavedNumbers", Message::kSavedNumbers,
     "The numbers of %1 were saved.",
     "Les numéros de %1 ont été sauvegardés."},
    {"kNowShares", Message::kNowShares,
     "In the game, it now shares its %1 number %2 with %3.",
     "Dans le jeu, elle partage maintenant son numéro %1 %2 avec %3."},
    {"kOrderOutOfStepOnce", Message::kOrderOutOfStepOnce,
     "The regional order table, from which the game builds its regional list, now disagrees with the two lists in "
     "%1 place.",
     "La table d'ordre régional, d'après laquelle le jeu construit sa liste régionale, est maintenant en désaccord avec "
     "les deux listes en %1 emplacement."},
    {"kOrderOutOfStep", Message::kOrderOutOfStep,
     "The regional order table, from which the game builds its regional list, now disagrees with the two lists in "
     "%1 places.",
     "La table d'ordre régional, d'après laquelle le jeu construit sa liste régionale, est maintenant en désaccord avec "
     "les deux listes en %1 emplacements."},
    {"kOfferOrder", Message::kOfferOrder,
     "Bring the table in step now? It is a write of its own, which can be undone.",
     "Accorder la table maintenant ? C'est une écriture à part, qui peut être annulée."},
    {"kOrderCannotFollow", Message::kOrderCannotFollow,
     "It cannot be brought in step yet: %1.",
     "Elle ne peut pas encore être accordée : %1."},
    {"kOrderRepeated", Message::kOrderRepeated,
     "creatures share a ????? number (%1)",
     "des créatures partagent un numéro ????? (%1)"},
    {"kOrderOutside", Message::kOrderOutside,
     "creatures have a ????? number past the table's %1 places (%2)",
     "des créatures ont un numéro ????? au-delà des %1 emplacements de la table (%2)"},
    {"kOrderWithoutNational", Message::kOrderWithoutNational,
     "creatures of the regional list have no national number (%1)",
     "des créatures de la liste régionale n'ont pas de numéro national (%1)"},
    {"kOrderSharedNational", Message::kOrderSharedNational,
     "creatures of the regional list share a national number (%1)",
     "des créatures de la liste régionale partagent un numéro national (%1)"},
    {"kOrderTableNotFound", Message::kOrderTableNotFound,
     "its regional order table no longer looks like one",
     "sa table d'ordre régional ne ressemble plus à une table d'ordre"},
    {"kOrderNotWritten", Message::kOrderNotWritten,
     "The regional order table of \"%1\" was not brought in step: %2. Nothing was written.",
     "La table d'ordre régional de « %1 » n'a pas été accordée : %2. Rien n'a été écrit."},
    {"kSaveTablesInDoubt", Message::kSaveTablesInDoubt,
     "The numbers of creature %1 were not saved: the game's own code in \"%2\" does not say clearly where its "
     "tables are.",
     "Les numéros de la créature %1 n'ont pas été sauvegardés : le code du jeu dans « %2 » ne dit pas clairement "
     "où sont ses tables."},
    {"kRevisionTitle", Message::kRevisionTitle,
     "%1 (revision %2)",
     "%1 (révision %2)"},
    {"kNoTextViewer", Message::kNoTextViewer,
     "No program to show text files was found to open the Read Me. It is the file \"%1\"; open it in a text editor.",
     "Aucun programme capable d'afficher un fichier texte n'a été trouvé pour ouvrir le Lisez-moi. C'est le fichier "
     "« %1 » ; ouvrez-le dans un éditeur de texte."},
    {"kNoBrowser", Message::kNoBrowser,
     "No program to show web pages was found to open the maker's page. Its address is %1; open it in a web browser.",
     "Aucun programme capable d'afficher une page web n'a été trouvé pour ouvrir la page de l'auteur. Son adresse est "
     "%1 ; ouvrez-la dans un navigateur web."},
    {"kCannotReadSettings", Message::kCannotReadSettings,
     "The settings file \"%1\" cannot be read: %2. The window starts in English.",
     "Le fichier de réglages « %1 » ne peut pas être lu : %2. La fenêtre démarre en anglais."},
    {"kCannotWriteSettings", Message::kCannotWriteSettings,
     "The settings file \"%1\" cannot be written: %2. The language is kept for this run only.",
     "Le fichier de réglages « %1 » ne peut pas être écrit : %2. La langue n'est gardée que pour cette fois."},
    {"kSaveChanges", Message::kSaveChanges,
     "You changed the numbers of creature %1. Save the changes before leaving it?",
     "Vous avez modifié les numéros de la créature %1. Sauvegarder les modifications avant de la quitter ?"},
    {"kCannotShow", Message::kCannotShow,
     "The %1 number of creature %2 is stored as %3, which the list cannot show.",
     "Le numéro %1 de la créature %2 est enregistré comme %3, que la liste ne peut pas afficher."},
    {"kKeptUnlessChosen", Message::kKeptUnlessChosen,
     "A number the list cannot show stays as it is unless you select a number in that list.",
     "Un numéro que la liste ne peut pas afficher reste tel quel tant que vous ne choisissez pas un numéro dans "
     "cette liste."},
    {"kCannotReadNumber", Message::kCannotReadNumber,
     "The %1 number of creature %2 cannot be read from \"%3\": %4.",
     "Le numéro %1 de la créature %2 ne peut pas être lu dans « %3 » : %4."},
    {"kAnotherWriter", Message::kAnotherWriter,
     "Another program is writing to \"%1\". Nothing was saved; try again when it has finished.",
     "Un autre programme écrit dans « %1 ». Rien n'a été sauvegardé ; réessayez quand il aura fini."},
    {"kCannotReadForSave", Message::kCannotReadForSave,
     "\"%1\" cannot be read: %2. Nothing was saved.",
     "« %1 » ne peut pas être lu : %2. Rien n'a été sauvegardé."},
    {"kChangedSinceOpened", Message::kChangedSinceOpened,
     "\"%1\" has changed since it was opened: it is no longer a complete image of %2 (it now holds %3). "
     "Nothing was saved.",
     "« %1 » a changé depuis son ouverture : ce n'est plus une image complète de %2 (il contient maintenant %3). "
     "Rien n'a été sauvegardé."},
    {"kCannotReadNumbers", Message::kCannotReadNumbers,
     "The numbers of creature %1 cannot be read from \"%2\": %3.",
     "Les numéros de la créature %1 ne peuvent pas être lus dans « %2 » : %3."},
    {"kCannotWriteNumbers", Message::kCannotWriteNumbers,
     "The numbers of creature %1 cannot be written into \"%2\": %3. Nothing was saved.",
     "Les numéros de la créature %1 ne peuvent pas être écrits dans « %2 » : %3. Rien n'a été sauvegardé."},
    {"kSaveIntoCopy", Message::kSaveIntoCopy,
     "The folder of \"%1\" cannot take the journal that makes a save all or nothing (%2), so the numbers of "
     "creature %3 cannot be saved into it.\n\nSave the changes into a new copy of the image, in a folder you may "
     "write? The image itself stays as it is.",
     "Le dossier de « %1 » ne peut pas recevoir le journal qui rend une sauvegarde complète ou nulle (%2) : les "
     "numéros de la créature %3 ne peuvent donc pas y être sauvegardés.\n\nSauvegarder les modifications dans une "
     "nouvelle copie de l'image, dans un dossier où vous pouvez écrire ? L'image elle-même reste telle quelle."},
    {"kSaveCopyTitle", Message::kSaveCopyTitle,
     "Save a copy of the ROM",
     "Sauvegarder une copie de la ROM"},
    {"kCopyIsTheImage", Message::kCopyIsTheImage,
     "\"%1\" is the image itself: the copy must be another file. Nothing was saved.",
     "« %1 » est l'image elle-même : la copie doit être un autre fichier. Rien n'a été sauvegardé."},
    {"kCopyIsProtocolFile", Message::kCopyIsProtocolFile,
     "\"%1\" is a file of the writes' own protocol (an image's journal, or the history's): the copy must be "
     "another file. Nothing was saved.",
     "« %1 » est un fichier du protocole des écritures lui-même (le journal d'une image, ou de l'historique) : "
     "la copie doit être un autre fichier. Rien n'a été sauvegardé."},
    {"kChangedElsewhere", Message::kChangedElsewhere,
     "Another program changed the numbers of creature %1 in \"%2\" after they were shown here. Nothing was saved: "
     "the window now shows the numbers stored in the file. Choose yours again and save to replace them.",
     "Un autre programme a modifié les numéros de la créature %1 dans « %2 » après leur affichage ici. Rien n'a été "
     "sauvegardé : la fenêtre montre maintenant les numéros enregistrés dans le fichier. Choisissez de nouveau les "
     "vôtres et sauvegardez pour les remplacer."},
    {"kWriteUndone", Message::kWriteUndone,
     "An interrupted write to \"%1\" was undone: the image is as it was before that write.",
     "Une écriture interrompue dans « %1 » a été annulée : l'image est telle qu'avant cette écriture."},
    {"kJournalRemoved", Message::kJournalRemoved,
     "An incomplete journal \"%2\" of \"%1\", which undid nothing, was removed: its write had not begun, or had "
     "completed. The image is whole.",
     "Un journal incomplet « %2 » de « %1 », qui n'annulait rien, a été supprimé : son écriture n'avait pas commencé, "
     "ou s'était achevée. L'image est entière."},
    {"kJournalUnmatched", Message::kJournalUnmatched,
     "The journal \"%2\" beside \"%1\" is not the record of a write to this image as it is now (it belongs to "
     "another file, or the image was changed since). It was not applied, and the image was not changed. Should "
     "\"%1\" be a copy of an image whose write was interrupted, open that image instead.",
     "Le journal « %2 » à côté de « %1 » n'est pas la trace d'une écriture dans cette image telle qu'elle est (il "
     "appartient à un autre fichier, ou l'image a changé depuis). Il n'a pas été appliqué, et l'image n'a pas été "
     "modifiée. Si « %1 » est la copie d'une image dont l'écriture a été interrompue, ouvrez plutôt cette image."},
    {"kJournalKept", Message::kJournalKept,
     "The journal \"%2\" beside \"%1\" is not the record of a write to this image as it is now (it belongs to "
     "another file, or the image was changed since). It was not applied; it was kept as \"%3\", which may be "
     "deleted once no other image needs it.",
     "Le journal « %2 » à côté de « %1 » n'est pas la trace d'une écriture dans cette image telle qu'elle est (il "
     "appartient à un autre fichier, ou l'image a changé depuis). Il n'a pas été appliqué ; il a été gardé sous le "
     "nom « %3 », qui peut être effacé dès qu'aucune autre image n'en a besoin."},
    {"kJournalUntrusted", Message::kJournalUntrusted,
     "\"%2\", owned by %3, is where the journal of \"%1\" goes, but it is no journal this program made for you; "
     "it was left alone and not applied. Nothing can be saved into this image until it is removed (ask %3 or the "
     "folder's owner).",
     "« %2 », qui appartient à %3, se trouve à la place du journal de « %1 », mais ce n'est pas un journal que ce "
     "programme a fait pour vous ; il a été laissé tel quel et n'a pas été appliqué. Rien ne peut être sauvegardé "
     "dans cette image tant qu'il n'est pas supprimé (demandez-le à %3 ou au propriétaire du dossier)."},
    {"kJournalUnreadable", Message::kJournalUnreadable,
     "The journal \"%2\" of \"%1\" cannot be read (%3). Nothing can be saved into this image until it can.",
     "Le journal « %2 » de « %1 » ne peut pas être lu (%3). Rien ne peut être sauvegardé dans cette image d'ici là."},
    {"kOtherNames", Message::kOtherNames,
     "\"%1\" also has names in other folders (hard links, or a mount). It was saved; should a save ever be "
     "interrupted, open the image next through a name in this folder, where its journal lies, to have it undone.",
     "« %1 » a aussi des noms dans d'autres dossiers (liens physiques, ou un montage). La sauvegarde est faite ; si "
     "une sauvegarde était interrompue, rouvrez l'image par un nom de ce dossier, où se trouve son journal, pour "
     "qu'elle soit annulée."},
    {"kOtherNamesHere", Message::kOtherNamesHere,
     "\"%1\" has other names in its folder (hard links). It was saved; should a save ever be interrupted, open the "
     "image next by this name, the one its journal is named after, to have it undone.",
     "« %1 » a d'autres noms dans son dossier (liens physiques). La sauvegarde est faite ; si une sauvegarde était "
     "interrompue, rouvrez l'image par ce nom, celui d'après lequel son journal est nommé, pour qu'elle soit annulée."},
    {"kUnlocked", Message::kUnlocked,
     "\"%1\" is on a file system that gives no locks (%2): it is shown, but nothing can be saved into it.",
     "« %1 » se trouve sur un système de fichiers sans verrous (%2) : elle est affichée, mais rien ne peut y être "
     "sauvegardé."},
    {"kJournalPending", Message::kJournalPending,
     "An interrupted write to \"%1\" left its journal \"%2\", which only a user who may write the file can undo "
     "(%3). The numbers shown may be part way through that write, and nothing can be saved into this image until "
     "then.",
     "Une écriture interrompue dans « %1 » a laissé son journal « %2 », que seul un utilisateur ayant le droit "
     "d'écrire dans ce fichier peut annuler (%3). Les numéros affichés sont peut-être ceux d'une écriture inachevée, "
     "et rien ne peut être sauvegardé dans cette image d'ici là."},
    {"kJournalStuck", Message::kJournalStuck,
     "An interrupted write to \"%1\" could not be fully undone: its journal \"%2\" remains (%3). Nothing can be "
     "saved into this image until it is dealt with.",
     "Une écriture interrompue dans « %1 » n'a pas pu être entièrement annulée : son journal « %2 » reste (%3). Rien "
     "ne peut être sauvegardé dans cette image d'ici là."},
    {"kJournalNotRemoved", Message::kJournalNotRemoved,
     "The leftover journal \"%2\" of \"%1\" cannot be removed (%3). It never changed the image and is safe to "
     "delete.",
     "Le journal restant « %2 » de « %1 » ne peut pas être supprimé (%3). Il n'a jamais modifié l'image et peut être "
     "effacé sans risque."},
};

// One reason why a file operation failed, with the words expected for it. Reasons read as
// fragments, with no capital at the start and no full stop at the end, which lets them stand
// inside a sentence such as "cannot be opened: %2." There is no name field: a failing row is
// recognised by the two texts QCOMPARE prints.
struct ReasonTexts {
    // The problem passed to ReasonText. The table builds it in three ways: System(errno) for a
    // plain system error, Of(kind) for a kind that needs no error number, and braces holding both
    // a kind and an errno where the text has to name the underlying cause as well.
    FileProblem problem;
    // Null in the rows that carry an errno, whether built by System or with braces. The system's
    // wording differs between platforms, so a fixed literal would pass on one and fail on another.
    // The rows built with Of have wording of the program's own and give it in full here.
    const char* english;  // nullptr: the system's own words
    // Set in every row, even where the English is null: the French for system errors is the
    // program's own wording, not the platform's, so it can be compared exactly everywhere. The
    // loop relies on this and decodes it without a null check.
    const char* french;
};

// Several errno values may share one text: EACCES and EPERM both give "permission refusée". EDQUOT
// sits behind #ifdef because not every platform defines it, and without the guard the table would
// not compile there. The two rows built with braces check that the cause is nested inside the
// kind's own sentence: NoLocks with EIO must end in the same words the plain EIO row expects, in
// parentheses, and NoJournalPlace with EACCES must hold "(permission refusée)" before its advice
// to save a copy. Changing the French of EIO or EACCES therefore means changing two rows or more.
const ReasonTexts kReasons[] = {
    {FileProblem::System(ENOENT), nullptr, "fichier ou dossier introuvable"},
    {FileProblem::System(EACCES), nullptr, "permission refusée"},
    {FileProblem::System(EPERM), nullptr, "permission refusée"},
    {FileProblem::System(EROFS), nullptr, "le disque est en lecture seule"},
    {FileProblem::System(EISDIR), nullptr, "c'est un dossier"},
    {FileProblem::System(ENOTDIR), nullptr, "un élément du chemin n'est pas un dossier"},
    {FileProblem::System(ENAMETOOLONG), nullptr, "nom de fichier trop long"},
    {FileProblem::System(ENOSPC), nullptr, "plus de place sur le disque"},
#ifdef EDQUOT
    {FileProblem::System(EDQUOT), nullptr, "quota de disque dépassé"},
#endif
    {FileProblem::System(EIO), nullptr, "erreur d'entrée-sortie du disque"},
    {FileProblem::Of(FileProblem::Kind::NotRegularFile), "not a regular file", "ce n'est pas un fichier ordinaire"},
    {FileProblem::Of(FileProblem::Kind::TooLarge), "the file is too large", "le fichier est trop grand"},
    {FileProblem::Of(FileProblem::Kind::OutsideFile), "the file ends before the bytes asked for",
     "le fichier se termine avant les octets demandés"},
    {FileProblem::Of(FileProblem::Kind::Busy), "another program is writing to it", "un autre programme y écrit"},
    {FileProblem::Of(FileProblem::Kind::PendingJournal), "an interrupted write to it must be undone first",
     "une écriture interrompue doit d'abord être annulée"},
    {FileProblem::Of(FileProblem::Kind::LinkLoop), "its symbolic links lead round in a circle",
     "ses liens symboliques tournent en rond"},
    {FileProblem::Of(FileProblem::Kind::UntrustedLink),
     "it goes through a symbolic link of another user, which is never followed where that user could not write",
     "il passe par un lien symbolique d'un autre utilisateur, qui n'est jamais suivi là où cet utilisateur ne pourrait "
     "pas écrire"},
    {FileProblem::Of(FileProblem::Kind::MovesTables), "the write would change where the game's own code says the tables are",
     "l'écriture changerait l'endroit où le code du jeu lui-même dit que sont les tables"},
    {FileProblem::Of(FileProblem::Kind::ChangedMeanwhile),
     "another program cut, grew or replaced the file during the write; what was written was undone",
     "un autre programme a tronqué, agrandi ou remplacé le fichier pendant l'écriture ; ce qui avait été écrit a été "
     "annulé"},
    {FileProblem{FileProblem::Kind::NoLocks, EIO}, nullptr,
     "son système de fichiers ne donne pas de verrous (erreur d'entrée-sortie du disque)"},
    {FileProblem{FileProblem::Kind::NoJournalPlace, EACCES}, nullptr,
     "son dossier ne peut pas recevoir le journal qui rend l'écriture sûre (permission refusée) ; enregistrez une "
     "copie de l'image dans un dossier où vous pouvez écrire"},
    {FileProblem::Of(FileProblem::Kind::NotPrivate), "it belongs to another user, or others may open it",
     "il appartient à un autre utilisateur, ou d'autres peuvent l'ouvrir"},
};

} // namespace

// Qt Test finds the tests through the meta-object, which is why the class needs Q_OBJECT and why
// the methods are private slots: each such slot is run as a test of its own, in the order
// declared. The slots share nothing but the constant tables above, so either can be run alone, and
// a failure in one does not keep the other from running.
class WindowTextsTest : public QObject {
    Q_OBJECT

private slots:
    // Checks the texts as templates, before any argument is put in. That catches a placeholder
    // lost, added or renumbered in one language, which would otherwise show up only when the
    // message is filled in: kSaveMovesTables, for instance, uses %3 ahead of %2 in both languages,
    // and swapping them would put the file's name where the place belongs.
    void everyMessageInBothLanguages()
    {
        // QCOMPARE and QVERIFY2 return from the slot when they fail, so the first mismatch ends
        // the loop and the rows after it go unchecked in that run. After a change to several
        // texts, expect to run the test again for each row that is still out of step.
        for (const MessageText& text : kMessages) {
            // English comes first, so a row wrong in both languages is reported by its English.
            // QCOMPARE prints the actual and the expected string but not the row's name; the
            // wording itself has to identify the message.
            QCOMPARE(TextOf(text.message, InterfaceLanguage::English), QString::fromUtf8(text.english));
            // The comparison is done with == inside QVERIFY2 so that the report can carry a label:
            // a failure names the row, for example kJournalKept, and does not print the two
            // strings. To see where they differ, compare the catalogue's French with the literal
            // in that row.
            QVERIFY2(TextOf(text.message, InterfaceLanguage::French) == QString::fromUtf8(text.french), text.name);
        }
    }

    // Covers the phrases that get built into larger messages: first each reason in kReasons, then
    // the wording of a byte count. The count checks come after the loop, so a reason that fails
    // ends the slot before they are reached.
    void reasonsInBothLanguages()
    {
        // Each row gets one or two comparisons: the French one is unconditional, the English one
        // depends on the row. ENOENT is checked in French alone, while TooLarge is checked in both
        // languages.
        for (const ReasonTexts& reason : kReasons) {
            // For a System row this also shows that French does not fall back on the platform's
            // words: ENOENT must give "fichier ou dossier introuvable" whatever the system's own
            // message or locale is.
            QCOMPARE(ReasonText(reason.problem, InterfaceLanguage::French), QString::fromUtf8(reason.french));
            // The guard is needed because fromUtf8 turns a null pointer into a null QString, which
            // compares equal only to an empty text. Without it the ENOENT row would demand an
            // empty English reason, and the test would fail as soon as ReasonText returned the
            // system's words.
            if (reason.english)
                QCOMPARE(ReasonText(reason.problem, InterfaceLanguage::English), QString::fromUtf8(reason.english));
        }
        // Expects the count in decimal and then in hexadecimal, with the 0x prefix in lower case
        // and the digits in upper case: 300 is 1 × 256 + 2 × 16 + 12, hence 0x12C. A value whose
        // hexadecimal form holds a letter is what makes the case of the digits visible; 256,
        // written 0x100, would not show it.
        QCOMPARE(ByteCount(300, InterfaceLanguage::English), QStringLiteral("300 bytes (0x12C)"));
        // Only the unit changes with the language, from bytes to octets; the number and its
        // hexadecimal form must stay the same as in English.
        QCOMPARE(ByteCount(300, InterfaceLanguage::French), QStringLiteral("300 octets (0x12C)"));
    }
};

// Expands to a main() that creates a QCoreApplication and runs the slots of the class, so the test
// needs no display: the texts are fetched without opening a window. The .moc include has to follow
// because the class is declared in a .cpp file; it brings in the meta-object code that moc
// generates from this source, and its name must match the source file's, or the build will not
// find it.
QTEST_GUILESS_MAIN(WindowTextsTest)
#include "test_window_texts.moc"
