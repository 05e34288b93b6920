#pragma once

#include <functional>
#include <string>

// A failed read or write of the byte helpers is told to the user through the reporter
// that the application installs (a message box); the core itself knows no widgets.
struct Failure {
    int number = 0;           // the operating system's error code
    std::string description;  // its text, UTF-8
};

using FailureReporter = std::function<void(const Failure&)>;

// Installs the reporter and returns the one it replaces. An empty reporter restores
// the default, which writes the failure to standard error.
FailureReporter InstallFailureReporter(FailureReporter reporter);

void ReportFailure(const Failure& failure);

// A failure for an errno value, described by the system's own text.
Failure FailureFromErrno(int errorNumber);
