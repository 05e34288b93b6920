/*
 * Steps one write through its stages and tells the installed watch, if any, of each stage entered.
 * The constructor announces Planned; MoveTo makes the later changes, with Allowed as its rule
 * table. Once a stage counts as Ended, Allowed refuses every move.
 */
#include "WriteStage.h"

#include <cassert>

namespace {

bool Ended(WriteStage stage)
{
    return stage == WriteStage::Committed || stage == WriteStage::RolledBack || stage == WriteStage::LeftPending;
}

void Tell(WriteStage stage)
{
    if (WriteStageWatch* watch = InstalledWriteStageWatch::Get())
        watch->Reached(stage);
}

} // namespace

WriteProgress::WriteProgress(Kind kind) : kind_(kind)
{
    Tell(stage_);
}

bool WriteProgress::Reached(WriteStage stage) const
{
    // RolledBack and LeftPending sort after Committed, so without the Ended test they would pass
    // for every stage; Committed itself also answers false.
    return !Ended(stage_) && static_cast<int>(stage_) >= static_cast<int>(stage);
}

bool WriteProgress::Allowed(WriteStage next) const
{
    switch (next) {
    case WriteStage::Planned:
        return false;
    case WriteStage::JournalDurable:
        return kind_ == Kind::InPlace && stage_ == WriteStage::Planned;
    case WriteStage::ImageWritten:
        return stage_ == (kind_ == Kind::InPlace ? WriteStage::JournalDurable : WriteStage::Planned);
    case WriteStage::Recorded:
        return stage_ == WriteStage::ImageWritten;
    case WriteStage::Committed:
        return stage_ == WriteStage::ImageWritten || stage_ == WriteStage::Recorded;
    case WriteStage::RolledBack:
        return !Ended(stage_);
    case WriteStage::LeftPending:
        // Only a journal in place can be left for the next open.
        return kind_ == Kind::InPlace && !Ended(stage_) && stage_ != WriteStage::Planned;
    }
    return false;
}

void WriteProgress::MoveTo(WriteStage next)
{
    assert(Allowed(next) && "a move the write protocol does not make");
    // Set before Tell, so a watch that throws leaves the new stage in place.
    stage_ = next;
    Tell(stage_);
}
