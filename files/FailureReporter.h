#pragma once

#include <string>

#include "Installed.h"

// A failed read or write of the byte helpers' reporting form is told to the user through
// the reporter that the application installs (a message box); the core knows no widgets.
struct Failure {
    int number = 0;           // the operating system's error code
    std::string description;  // its text, UTF-8
};

class FailureReporter {
public:
    virtual ~FailureReporter() = default;
    virtual void Report(const Failure& failure) = 0;
};

using InstalledFailureReporter = Installed<FailureReporter>;

// Tells the installed reporter; without one, standard error.
void ReportFailure(const Failure& failure);
