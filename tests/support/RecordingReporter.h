#pragma once

#include <vector>

#include "FailureReporter.h"

// Records the byte helpers' failures for as long as it lives.
class RecordingReporter {
public:
    RecordingReporter();
    ~RecordingReporter();
    RecordingReporter(const RecordingReporter&) = delete;
    RecordingReporter& operator=(const RecordingReporter&) = delete;

    std::vector<Failure> failures;

private:
    FailureReporter previous_;
};
