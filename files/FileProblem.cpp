/*
 * Builds the system kind of FileProblem, words any kind for the user and picks out refusals for
 * want of permission. Fixed sentences go through Tr; kinds that carry a system error code take
 * their reason from SystemReason.
 */
#include "FileProblem.h"

#include <cerrno>

#include "SystemReason.h"
#include "messages/Translation.h"

FileProblem FileProblem::System(int errorNumber)
{
    // An error number of 0 becomes EIO, so the problem never carries the code for success as its
    // reason.
    return {Kind::System, errorNumber ? errorNumber : EIO};
}

std::string DescribeFileProblem(const FileProblem& problem)
{
    // With no default label, a compiler that warns of unhandled enumerators can point here when a
    // Kind is added.
    switch (problem.kind) {
    case FileProblem::Kind::None:
        return Tr("no problem");
    case FileProblem::Kind::System:
        return SystemReason(problem.errorNumber);
    case FileProblem::Kind::NotRegularFile:
        return Tr("not a regular file");
    case FileProblem::Kind::TooLarge:
        return Tr("the file is too large");
    case FileProblem::Kind::OutsideFile:
        return Tr("the file ends before the bytes asked for");
    case FileProblem::Kind::Busy:
        return Tr("another program is writing to it");
    case FileProblem::Kind::PendingJournal:
        return Tr("an interrupted write to it must be undone first");
    case FileProblem::Kind::LinkLoop:
        return Tr("its symbolic links lead round in a circle");
    case FileProblem::Kind::UntrustedLink:
        return Tr("it goes through a symbolic link of another user, which is never followed where that user could not write");
    case FileProblem::Kind::ChangedMeanwhile:
        return Tr("another program cut, grew or replaced the file during the write");
    // The reason comes from errorNumber, which Of() leaves at 0, so whoever makes this kind must
    // set it.
    case FileProblem::Kind::NoLocks:
        // TRANSLATORS: %1 is the system's own reason, in the system's words.
        return Fill(Tr("its file system gives no locks (%1)"), {SystemReason(problem.errorNumber)});
    case FileProblem::Kind::NoJournalPlace:
        // TRANSLATORS: %1 is the system's own reason, in the system's words.
        return Fill(Tr("its folder cannot take the journal that makes the write all or nothing (%1)"),
                    {SystemReason(problem.errorNumber)});
    case FileProblem::Kind::NotPrivate:
        return Tr("it belongs to another user, or others may open it");
    case FileProblem::Kind::MovesTables:
        return Tr("the write would change where the game's own code says the tables are");
    }
    // Reached only by a value that is none of the enumerators.
    return Tr("unknown problem");
}

bool IsPermissionProblem(const FileProblem& problem)
{
    // The kind is tested too, since other kinds carry error numbers: NoJournalPlace with EACCES
    // gives false, System with EROFS true.
    return problem.kind == FileProblem::Kind::System
        && (problem.errorNumber == EACCES || problem.errorNumber == EPERM || problem.errorNumber == EROFS);
}
