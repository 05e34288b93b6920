#pragma once

#include <csignal>
#include <functional>
#include <utility>

#include "files/FileFaults.h"

// Makes the nth step of one kind fail with an errno value, or sends the process a signal
// there (Signal(SIGTERM)), for as long as it lives.
class InjectedFaults final : public FileFaults, private ScopedInstall<FileFaults> {
public:
    static constexpr int Signal(int number) { return -number; }

    InjectedFaults(FileStep step, int nth, int errorNumber)
        : ScopedInstall<FileFaults>(this), step_(step), nth_(nth), errorNumber_(errorNumber)
    {
    }
    // Lets the step run after meanwhile: what another program, one that takes no lock, does then.
    InjectedFaults(FileStep step, int nth, std::function<void()> meanwhile)
        : ScopedInstall<FileFaults>(this), step_(step), nth_(nth), errorNumber_(0), meanwhile_(std::move(meanwhile))
    {
    }

    int Before(FileStep step) override
    {
        if (step != step_ || ++seen_ != nth_)
            return 0;
        if (meanwhile_)
            meanwhile_();
        if (errorNumber_ < 0) {
            std::raise(-errorNumber_);
            return 0;  // a signal that waits lets the step go on
        }
        return errorNumber_;
    }

    // How many steps of the kind were taken, the failing one included.
    int Seen() const { return seen_; }

private:
    FileStep step_;
    int nth_;
    int errorNumber_;
    std::function<void()> meanwhile_;
    int seen_ = 0;
};
