/*
 * Puts the window's messages, the reasons for file failures and byte counts into words. The
 * English text doubles as the key of its French, so the two helpers for reasons return English and
 * leave the translating to TextOf. ReasonText joins the parts: it takes the program's wording for
 * a problem where there is one, and otherwise the system's.
 */
#include "WindowMessages.h"

#include <cerrno>

#include "messages/FrenchMessages.h"

// A message without a French entry is shown in English. Placeholders come back unfilled.
QString TextOf(const WindowMessage& message, InterfaceLanguage language)
{
    if (language == InterfaceLanguage::French)
        if (const char* french = FrenchMessages().Find("window", message.english))
            return QString::fromUtf8(french);
    return QString::fromUtf8(message.english);
}

namespace {

// The common reasons of the system, in the window's own words; others keep the system's own.
const char* CommonSystemReason(int errorNumber)
{
    // The result is an untranslated key; nullptr sends the caller on to the system's own
    // description.
    switch (errorNumber) {
    case ENOENT:
        return WindowText("file or folder not found").english;
    case EACCES:
    case EPERM:
        return WindowText("permission denied").english;
    case EROFS:
        return WindowText("the disk is read-only").english;
    case EISDIR:
        return WindowText("it is a folder").english;
    case ENOTDIR:
        return WindowText("a part of the path is not a folder").english;
    case ENAMETOOLONG:
        return WindowText("file name too long").english;
    case ENOSPC:
        return WindowText("no space left on the disk").english;
#ifdef EDQUOT
    // Not every platform defines this error number, hence the guard.
    case EDQUOT:
        return WindowText("disk quota exceeded").english;
#endif
    case EIO:
        return WindowText("input/output error of the disk").english;
    default:
        return nullptr;
    }
}

// The program's refusal of a kind of problem (nullptr: the system's).
const char* RefusalOf(FileProblem::Kind kind)
{
    // Without a default label, a compiler that checks switches over enums can point out a new kind
    // that has no text here.
    switch (kind) {
    case FileProblem::Kind::NotRegularFile:
        return WindowText("not a regular file").english;
    case FileProblem::Kind::TooLarge:
        return WindowText("the file is too large").english;
    case FileProblem::Kind::OutsideFile:
        return WindowText("the file ends before the bytes asked for").english;
    case FileProblem::Kind::Busy:
        return WindowText("another program is writing to it").english;
    case FileProblem::Kind::PendingJournal:
        return WindowText("an interrupted write to it must be undone first").english;
    case FileProblem::Kind::LinkLoop:
        return WindowText("its symbolic links lead round in a circle").english;
    case FileProblem::Kind::UntrustedLink:
        return WindowText("it goes through a symbolic link of another user, which is never followed where that user "
                          "could not write").english;
    case FileProblem::Kind::MovesTables:
        return WindowText("the write would change where the game's own code says the tables are").english;
    case FileProblem::Kind::ChangedMeanwhile:
        return WindowText("another program cut, grew or replaced the file during the write; what was written was "
                          "undone").english;
    // ReasonText fills the %1 here and in NoJournalPlace, and must name the same kinds: a marker
    // added to another text here alone would be shown unfilled.
    case FileProblem::Kind::NoLocks:
        return WindowText("its file system gives no locks (%1)").english;
    case FileProblem::Kind::NoJournalPlace:
        return WindowText("its folder cannot take the journal that makes the write safe (%1); save a copy of the "
                          "image in a folder you may write").english;
    case FileProblem::Kind::NotPrivate:
        return WindowText("it belongs to another user, or others may open it").english;
    case FileProblem::Kind::None:
    case FileProblem::Kind::System:
        break;
    }
    return nullptr;
}

} // namespace

QString ReasonText(const FileProblem& problem, InterfaceLanguage language)
{
    // In English the system's own words serve; in French, the common ones have the window's.
    if (language == InterfaceLanguage::French && problem.kind == FileProblem::Kind::System)
        if (const char* reason = CommonSystemReason(problem.errorNumber))
            return TextOf({reason}, language);
    if (const char* refusal = RefusalOf(problem.kind)) {
        const QString text = TextOf({refusal}, language);
        // The system's reason under a refusal of the file system or the folder.
        const bool withSystemReason = problem.kind == FileProblem::Kind::NoLocks || problem.kind == FileProblem::Kind::NoJournalPlace;
        // The inner call asks for the bare system error, which has no refusal, so it goes one
        // level deep. For NoLocks with EIO in French, CommonSystemReason gives "input/output error
        // of the disk", TextOf looks up its French, and that fills the %1 of the refusal.
        return withSystemReason ? text.arg(ReasonText(FileProblem::System(problem.errorNumber), language)) : text;
    }
    // The system's own words, in the language the system speaks.
    return QString::fromStdString(DescribeFileProblem(problem));
}

QString ByteCount(std::int64_t bytes, InterfaceLanguage language)
{
    // Only the digits are raised to capitals; the "0x" belongs to the message. The first arg fills
    // %1 and the second %2, so 255 gives "255 bytes (0xFF)".
    return TextOf(WindowText("%1 bytes (0x%2)"), language).arg(bytes).arg(QString::number(bytes, 16).toUpper());
}
