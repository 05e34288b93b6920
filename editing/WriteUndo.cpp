#include "WriteUndo.h"

#include <algorithm>
#include <map>

#include "files/FileSystem.h"

namespace {

using EntryBytes = std::array<std::uint8_t, kNumberEntryWidth>;

// The bytes of the image's three tables, each read at once: every place a write of this
// program's can have written (never the bytes between them, which may be most of the image).
class TableBytes {
public:
    FileProblem Read(const RawFile& image, const TablePlaces& places)
    {
        for (const NumberTable table : {NumberTable::List2, NumberTable::List3, NumberTable::Order}) {
            Table& read = tables_[static_cast<std::size_t>(table)];
            read.first = places.Start(table);
            read.bytes.assign(static_cast<std::size_t>(places.Bytes(table)), 0);
            std::size_t got = 0;
            if (const FileProblem problem = image.ReadAt(read.first, read.bytes.data(), read.bytes.size(), &got))
                return problem;
            if (got != read.bytes.size())
                return FileProblem::Of(FileProblem::Kind::OutsideFile);
        }
        return {};
    }
    // offset is an entry of one of the tables.
    EntryBytes At(std::int64_t offset) const
    {
        const std::uint8_t* bytes = Find(offset);
        return {bytes[0], bytes[1]};
    }
    void Set(std::int64_t offset, const EntryBytes& value)
    {
        auto* bytes = const_cast<std::uint8_t*>(Find(offset));
        bytes[0] = value[0];
        bytes[1] = value[1];
    }

private:
    struct Table {
        std::int64_t first = 0;
        std::vector<std::uint8_t> bytes;
    };
    const std::uint8_t* Find(std::int64_t offset) const
    {
        for (const Table& table : tables_)
            if (offset >= table.first && offset + kNumberEntryWidth <= table.first + static_cast<std::int64_t>(table.bytes.size()))
                return table.bytes.data() + (offset - table.first);
        return nullptr;
    }
    std::array<Table, 3> tables_;
};

WrittenPlace PlaceOf(const TablePlaces& places, const JournalEntry& entry, const EntryBytes& holds)
{
    const EntryPlace place = EntryAt(places, entry.offset).value_or(EntryPlace{});
    return {place.table, place.index, DecodeNumberEntry(entry.newBytes.data()), DecodeNumberEntry(holds.data())};
}

RecordedWrite::State StateOf(const TablePlaces& places, const HistoryRecord& record, const TableBytes& tables,
                             std::vector<WrittenPlace>* changed)
{
    bool allNew = true;
    bool allOld = true;
    for (const JournalEntry& entry : record.write.entries) {
        const EntryBytes holds = tables.At(entry.offset);
        if (holds != entry.newBytes) {
            allNew = false;
            if (changed)
                changed->push_back(PlaceOf(places, entry, holds));
        }
        allOld = allOld && holds == entry.oldBytes;
    }
    if (allNew)
        return RecordedWrite::State::InEffect;
    return allOld ? RecordedWrite::State::Undone : RecordedWrite::State::ChangedSince;
}

// Takes back records[from] and every later one, newest first, in tables: each must hold all its
// new bytes (then its old ones are put back) or all its old ones (undone already). Else the
// index of the one in the way, its changed places told.
struct UndoPlan {
    int blocking = -1;
    std::vector<WrittenPlace> changed;
    std::vector<HistoryRecord> undone;
};
UndoPlan PlanUndo(const TablePlaces& places, const std::vector<HistoryRecord>& records, std::size_t from, TableBytes& tables)
{
    UndoPlan plan;
    for (std::size_t i = records.size(); i-- > from;) {
        switch (StateOf(places, records[i], tables, &plan.changed)) {
        case RecordedWrite::State::InEffect:
            for (const JournalEntry& entry : records[i].write.entries)
                tables.Set(entry.offset, entry.oldBytes);
            plan.undone.push_back(records[i]);
            break;
        case RecordedWrite::State::Undone:
            break;
        case RecordedWrite::State::ChangedSince:
            plan.blocking = static_cast<int>(i);
            return plan;
        }
        plan.changed.clear();
    }
    return plan;
}

// Which writes an undo took back, each with the number of the undo, for the undos that no later
// undo took back in turn.
std::map<HistoryRecord::WriteId, int> TakenBack(const std::vector<HistoryRecord>& records)
{
    std::map<HistoryRecord::WriteId, int> takenBy;
    for (std::size_t i = records.size(); i-- > 0;)
        if (takenBy.find(records[i].write.writeId) == takenBy.end())
            for (const HistoryRecord::WriteId& undone : records[i].undoes)
                takenBy.emplace(undone, records[i].number);
    return takenBy;
}

// Whether every entry of a record lies in the image's tables where they are now: records of the
// places another tool moved them from are not this image's.
bool InTables(const HistoryRecord& record, const TablePlaces& places)
{
    return std::all_of(record.write.entries.begin(), record.write.entries.end(),
                       [&](const JournalEntry& entry) { return IsNumberEntry(places, entry.offset); });
}

// The image's records of its own release, oldest first, and what the folder held besides; last:
// the number of its newest record of any release.
std::vector<HistoryRecord> RecordsOf(const std::string& romPath, const CommandImage& image, HistoryUse& use, int& oldestKept,
                                     int& last)
{
    const RawFile& file = image.image->File();
    FileFacts facts;
    file.Facts(facts);
    const ImageHistory history = ReadImageHistory(ResolvedPath(romPath), file.Identity(), facts.born);
    use = {history.folder,    history.problem, history.owner, history.damaged, history.untrusted, history.untrustedOwner,
           0,                 0,                 history.otherFiles, history.leftovers, history.notFiles};
    oldestKept = history.dropped + 1;
    last = history.dropped + static_cast<int>(history.records.size());
    const RomNameTable& table = image.catalog.table;
    std::vector<HistoryRecord> records;
    for (const HistoryRecord& record : history.records) {
        // A write interrupted before its commit, which the journal beside the image will undo.
        const auto& findings = image.image->Findings();
        if (std::any_of(findings.begin(), findings.end(), [&](const JournalFinding& finding) {
                return finding.kind == JournalFinding::Kind::Pending && finding.write == record.write.writeId;
            }))
            continue;
        // Another game at the image's place, or tables that were moved since: its records are
        // of no use to this one.
        if (record.write.gameCode != table.gameCode || record.write.version != table.version)
            ++use.otherImages;
        else if (!InTables(record, table.located.used))
            ++use.elsewhere;
        else
            records.push_back(record);
    }
    return records;
}

// The number a write's record will take: after the image's own, in place; a copy is a new file,
// whose history starts with the write that made it (records of a file that was there before are
// not its own).
int NumberOfNextRecord(const WriteRequest& request, int lastOfImage)
{
    return request.ToCopy() ? 1 : lastOfImage + 1;
}

} // namespace

HistoryOutcome ShowWriteHistory(const std::string& romPath)
{
    HistoryOutcome outcome;
    outcome.image = OpenImageForCommand(romPath, ImageFile::Use::Read);
    if (!outcome.image.Loaded()) {
        outcome.status = HistoryOutcome::Status::ImageRefused;
        return outcome;
    }
    int last = 0;
    const std::vector<HistoryRecord> records = RecordsOf(romPath, outcome.image, outcome.use, outcome.oldestKept, last);
    const TablePlaces& places = outcome.image.catalog.table.located.used;
    TableBytes tables;
    if (outcome.use.problem || (outcome.use.problem = tables.Read(outcome.image.image->File(), places))) {
        outcome.status = HistoryOutcome::Status::HistoryUnreadable;
        return outcome;
    }
    const auto takenBy = TakenBack(records);
    // Taking back write i and every later one is the same walk from the newest for every i: one
    // walk, which stops being possible at the first write in its way.
    TableBytes simulated = tables;
    bool blocked = false;
    for (std::size_t i = records.size(); i-- > 0;) {
        RecordedWrite shown;
        shown.record = records[i];
        if (const auto by = takenBy.find(records[i].write.writeId); by != takenBy.end())
            shown.undoneBy = by->second;
        shown.state = StateOf(places, records[i], tables, &shown.changed);
        if (!blocked) {
            switch (StateOf(places, records[i], simulated, nullptr)) {
            case RecordedWrite::State::InEffect:
                for (const JournalEntry& entry : records[i].write.entries)
                    simulated.Set(entry.offset, entry.oldBytes);
                break;
            case RecordedWrite::State::Undone:
                break;
            case RecordedWrite::State::ChangedSince:
                blocked = true;
                break;
            }
        }
        shown.undoableWithLater = shown.state == RecordedWrite::State::ChangedSince && !blocked;
        outcome.writes.push_back(std::move(shown));
    }
    return outcome;
}

UndoOutcome UndoWrites(const UndoRequest& request)
{
    using Refusal = UndoOutcome::Refusal;
    UndoOutcome outcome;
    const auto refuse = [&](Refusal refusal) {
        outcome.refusal = refusal;
        return WritePlan{true, {}};
    };
    int nextNumber = 0;
    const auto plan = [&](const CommandImage& opened, WriteCause& cause) {
        int last = 0;
        const std::vector<HistoryRecord> records = RecordsOf(request.romPath, opened, outcome.use, outcome.oldestKept, last);
        const TablePlaces& tablePlaces = opened.catalog.table.located.used;
        TableBytes tables;
        if (outcome.use.problem || (outcome.use.problem = tables.Read(opened.image->File(), tablePlaces)))
            return refuse(Refusal::HistoryUnreadable);
        if (records.empty())
            return refuse(Refusal::NothingRecorded);
        outcome.newest = records.back().number;

        // Without a number: the newest write that no undo took back and that the image does not hold undone.
        const auto takenBy = TakenBack(records);
        std::size_t from = records.size();
        for (std::size_t i = records.size(); i-- > 0;) {
            const bool wanted = request.number ? records[i].number == request.number
                                               : records[i].kind == HistoryRecord::Kind::Write
                                                     && takenBy.find(records[i].write.writeId) == takenBy.end()
                                                     && StateOf(tablePlaces, records[i], tables, nullptr) != RecordedWrite::State::Undone;
            if (wanted) {
                from = i;
                break;
            }
        }
        if (from == records.size())
            return refuse(request.number ? Refusal::NoSuchWrite : Refusal::NothingToUndo);
        outcome.number = records[from].number;
        TableBytes undone = tables;
        UndoPlan undo = PlanUndo(tablePlaces, records, from, undone);
        if (undo.blocking >= 0) {
            outcome.blocking = records[static_cast<std::size_t>(undo.blocking)];
            outcome.changed = std::move(undo.changed);
            return refuse(Refusal::ChangedSince);
        }
        outcome.undone = std::move(undo.undone);

        // Only the places whose bytes differ once every write is taken back.
        std::map<std::pair<NumberTable, int>, std::int64_t> places;
        for (std::size_t i = from; i < records.size(); ++i)
            for (const JournalEntry& entry : records[i].write.entries)
                if (tables.At(entry.offset) != undone.At(entry.offset)) {
                    const EntryPlace place = EntryAt(tablePlaces, entry.offset).value_or(EntryPlace{});
                    places[{place.table, place.index}] = entry.offset;
                }
        WritePlan write;
        for (const auto& [place, offset] : places) {
            const EntryBytes was = tables.At(offset);
            const EntryBytes becomes = undone.At(offset);
            outcome.changes.push_back({place.second, place.first, DecodeNumberEntry(was.data()), DecodeNumberEntry(becomes.data())});
            write.patches.push_back({offset, {becomes.begin(), becomes.end()}});
        }
        if (write.patches.empty())
            return refuse(Refusal::AlreadyBefore);
        cause.command += " " + std::to_string(outcome.number);
        for (const HistoryRecord& record : outcome.undone)
            cause.undoes.push_back(record.write.writeId);
        if (!request.dryRun)
            nextNumber = NumberOfNextRecord(request, last);
        return write;
    };
    RunWriteCommand(request, {plan, {}, false}, outcome);
    if (outcome.status == UndoOutcome::Status::Written && !outcome.notRecorded)
        outcome.recordedAs = nextNumber;
    return outcome;
}
