#pragma once

#include <vector>

#include "files/FailureReporter.h"

// Records the byte helpers' reported failures for as long as it lives.
class RecordingReporter final : public FailureReporter, private ScopedInstall<FailureReporter> {
public:
    RecordingReporter() : ScopedInstall<FailureReporter>(this) {}
    void Report(const Failure& failure) override { failures.push_back(failure); }

    std::vector<Failure> failures;
};
