/*
 * Keeps one reporter for the whole process and sends each failure to it, or to standard error
 * while it is empty.
 */
#include "FailureReporter.h"

#include <iostream>
#include <system_error>
#include <utility>

namespace {

FailureReporter& InstalledReporter()
{
    // Built on first use, so installing works even during another file's static initialisation.
    static FailureReporter reporter;
    return reporter;
}

} // namespace

FailureReporter InstallFailureReporter(FailureReporter reporter)
{
    return std::exchange(InstalledReporter(), std::move(reporter));
}

void ReportFailure(const Failure& failure)
{
    if (const auto& reporter = InstalledReporter())
        reporter(failure);
    else
        std::cerr << "Error: " << failure.number << ": " << failure.description << '\n';
}

Failure FailureFromErrno(int errorNumber)
{
    return {errorNumber, std::generic_category().message(errorNumber)};
}
