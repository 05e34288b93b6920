#pragma once

#include <csignal>
#include <functional>
#include <utility>

#include "files/FileFaults.h"
#include "writes/WriteStage.h"

// Makes the nth step of one kind fail with an errno value, or sends the process a signal
// there (Signal(SIGTERM)), for as long as it lives; with a write stage, the nth step of the
// kind once a write has reached that stage (0 for the error: only to learn StageAtStep()).
// Planned counts from the start, as a command opens the image before it writes (and some
// outputs are written by no write of the protocol).
class InjectedFaults final : public FileFaults,
                             public WriteStageWatch,
                             private ScopedInstall<FileFaults>,
                             private ScopedInstall<WriteStageWatch> {
public:
    static constexpr int Signal(int number) { return -number; }

    InjectedFaults(FileStep step, int nth, int errorNumber)
        : ScopedInstall<FileFaults>(this), ScopedInstall<WriteStageWatch>(this), step_(step), nth_(nth), errorNumber_(errorNumber)
    {
    }
    InjectedFaults(WriteStage from, FileStep step, int nth, int errorNumber)
        : ScopedInstall<FileFaults>(this), ScopedInstall<WriteStageWatch>(this), step_(step), nth_(nth),
          errorNumber_(errorNumber), from_(from), armed_(from == WriteStage::Planned)
    {
    }
    // Lets the step run after meanwhile: what another program, one that takes no lock, does then.
    InjectedFaults(WriteStage from, FileStep step, int nth, std::function<void()> meanwhile)
        : ScopedInstall<FileFaults>(this), ScopedInstall<WriteStageWatch>(this), step_(step), nth_(nth), errorNumber_(0),
          meanwhile_(std::move(meanwhile)), from_(from), armed_(from == WriteStage::Planned)
    {
    }

    int Before(FileStep step) override
    {
        if (!armed_ || step != step_ || ++seen_ != nth_)
            return 0;
        stageAtStep_ = stage_;
        if (meanwhile_)
            meanwhile_();
        if (errorNumber_ < 0) {
            std::raise(-errorNumber_);
            return 0;  // a signal that waits lets the step go on
        }
        return errorNumber_;
    }

    void Reached(WriteStage stage) override
    {
        stage_ = stage;
        armed_ = armed_ || stage == from_;
    }

    // How many steps of the kind were taken, the failing one included.
    int Seen() const { return seen_; }
    // The stage the write stood at when the nth step came: a step named by the stage it
    // follows must come before the next one.
    WriteStage StageAtStep() const { return stageAtStep_; }

private:
    FileStep step_;
    int nth_;
    int errorNumber_;
    std::function<void()> meanwhile_;
    WriteStage from_ = WriteStage::Planned;
    bool armed_ = true;
    WriteStage stage_ = WriteStage::Planned;
    WriteStage stageAtStep_ = WriteStage::Planned;
    int seen_ = 0;
};
