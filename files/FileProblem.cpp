#include "FileProblem.h"

#include <cerrno>
#include <system_error>

FileProblem FileProblem::System(int errorNumber)
{
    return {Kind::System, errorNumber ? errorNumber : EIO};
}

std::string DescribeFileProblem(const FileProblem& problem)
{
    switch (problem.kind) {
    case FileProblem::Kind::None:
        return "no problem";
    case FileProblem::Kind::System:
        return std::generic_category().message(problem.errorNumber);
    case FileProblem::Kind::NotRegularFile:
        return "not a regular file";
    case FileProblem::Kind::TooLarge:
        return "the file is too large";
    case FileProblem::Kind::OutsideFile:
        return "the file ends before the bytes asked for";
    case FileProblem::Kind::Busy:
        return "another program is writing to it";
    case FileProblem::Kind::PendingJournal:
        return "an interrupted write to it must be undone first";
    case FileProblem::Kind::LinkLoop:
        return "its symbolic links lead round in a circle";
    case FileProblem::Kind::UntrustedLink:
        return "it is a symbolic link of another user in a shared folder, which is never followed";
    case FileProblem::Kind::ChangedMeanwhile:
        return "another program cut, grew or replaced the file during the write";
    case FileProblem::Kind::NoLocks:
        return "its file system gives no locks (" + std::generic_category().message(problem.errorNumber) + ")";
    case FileProblem::Kind::NoJournalPlace:
        return "its folder cannot take the journal that makes the write all or nothing ("
             + std::generic_category().message(problem.errorNumber) + ")";
    case FileProblem::Kind::NotPrivate:
        return "it belongs to another user, or others may open it";
    }
    return "unknown problem";
}

bool IsPermissionProblem(const FileProblem& problem)
{
    return problem.kind == FileProblem::Kind::System
        && (problem.errorNumber == EACCES || problem.errorNumber == EPERM || problem.errorNumber == EROFS);
}
