#pragma once

#include "files/Installed.h"

// Where a write stands, from its plan to its end. A write in place goes
//
//   Planned → JournalDurable → ImageWritten → Recorded → Committed
//
// and a write into a copy Planned → ImageWritten (the copy's new file) → Recorded → Committed
// (put in place). Recorded is passed over where no record is kept. A failure before Committed
// ends the write RolledBack (as if never begun: the image as it was, no journal, no record, no
// copy) or, where undoing in place failed, LeftPending (the journal stays: the next open undoes
// the write). No other move is made; each one is checked in debug builds.
enum class WriteStage { Planned, JournalDurable, ImageWritten, Recorded, Committed, RolledBack, LeftPending };

// Told of every stage a write reaches, Planned first: tests name where a fault goes by the
// stage it follows ("the first write after the journal is durable"), never by counting.
class WriteStageWatch {
public:
    virtual ~WriteStageWatch() = default;
    virtual void Reached(WriteStage stage) = 0;
};
using InstalledWriteStageWatch = Installed<WriteStageWatch>;

class WriteProgress {
public:
    enum class Kind { InPlace, IntoCopy };
    explicit WriteProgress(Kind kind);

    WriteStage Stage() const { return stage_; }
    // Whether the write has gone as far as stage (of its way to Committed).
    bool Reached(WriteStage stage) const;
    void MoveTo(WriteStage next);

private:
    bool Allowed(WriteStage next) const;

    Kind kind_;
    WriteStage stage_ = WriteStage::Planned;
};
