/*
 * Collects each reported failure, and reinstates the earlier reporter when it is destroyed.
 */
#include "RecordingReporter.h"

RecordingReporter::RecordingReporter()
{
    previous_ = InstallFailureReporter([this](const Failure& failure) { failures.push_back(failure); });
}

RecordingReporter::~RecordingReporter()
{
    InstallFailureReporter(previous_);
}
