#pragma once

#include "files/FailureReporter.h"

// Tells the user about failed reads and writes of the settings file in a message box
// titled "Error: " and the failure's number, for as long as it lives.
class MessageBoxReporter final : public FailureReporter, private ScopedInstall<FailureReporter> {
public:
    MessageBoxReporter() : ScopedInstall<FailureReporter>(this) {}
    void Report(const Failure& failure) override;
};
