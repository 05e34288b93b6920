/*
 * Hands a failure to the installed reporter, or prints it to standard error when none is
 * installed.
 */
#include "FailureReporter.h"

#include <iostream>

void ReportFailure(const Failure& failure)
{
    if (FailureReporter* reporter = InstalledFailureReporter::Get())
        reporter->Report(failure);
    else
        std::cerr << "Error: " << failure.number << ": " << failure.description << '\n';
}
