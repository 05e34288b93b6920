#include "WriteHistory.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "files/FileSystem.h"
#include "files/FileWithLimit.h"
#include "files/ImageLock.h"
#include "RecordBytes.h"
#include "files/ReplacementFile.h"

// One file per place an image was written at (named by a hash of its real path), each a run
// of records: mark, payload length, payload, CRC-32 of what came before, and the record's whole
// length, so that the newest is read from the end. Records are appended under the folder's
// lock and not flushed: a crash in the moment after a write may lose its record, never the
// write, and a record cut short is only a damaged one. The lock file holds the folder's last
// order given, so that records of several files are ordered by the writes, never by a clock.

namespace {

constexpr std::string_view kMark = "ZZHIST02";
constexpr std::string_view kMarkWithoutOrder = "ZZHIST01";  // an earlier version's records
constexpr std::string_view kMarkStem = "ZZHIST0";
constexpr std::string_view kSuffix = ".history";
constexpr const char* kLockName = "history.lock";
constexpr std::size_t kFraming = 8 + 4 + 4 + 4;
// Written and read alike: a record holds any undo its two-byte count can tell, and the
// writer refuses one that is larger, never writing what its reader would not take.
constexpr std::size_t kLargestRecord = 2 * 1024 * 1024;
constexpr std::size_t kLongestText = 1024;
constexpr std::uint64_t kMostUndone = 0xFFFF;
// No history file of this program's grows larger: anything more is read as no history.
constexpr std::int64_t kLargestHistoryFile = 2 * kMostHistoryBytes;

std::string HistoryFileName(const std::string& place)
{
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char byte : place)
        hash = (hash ^ static_cast<std::uint8_t>(byte)) * 1099511628211ull;
    std::string name(16, '0');
    for (int digit = 15; digit >= 0; --digit, hash >>= 4)
        name[static_cast<std::size_t>(digit)] = "0123456789abcdef"[hash & 0xF];
    return name + std::string(kSuffix);
}

bool IsHistoryName(const std::string& name)
{
    return name.size() > kSuffix.size() && name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0;
}

// The new version of a history file that a trim was writing when it was killed (".NAME.zindle-N").
bool IsTrimLeftover(const std::string& name)
{
    return name.size() > 1 && name[0] == '.' && name.find(std::string(kSuffix) + ".zindle-") != std::string::npos;
}

void PutText(std::string& out, const std::string& text)
{
    const std::string kept = text.substr(0, kLongestText);
    Put(out, kept.size(), 2);
    out += kept;
}

bool TakeText(RecordReader& in, std::string& text)
{
    std::uint64_t length = 0;
    std::string_view taken;
    if (!in.Take(2, length) || length > kLongestText || !in.Take(static_cast<std::size_t>(length), taken))
        return false;
    text = std::string(taken);
    return true;
}

// The payload of the frame that starts at bytes' front, checked, and the frame's length; 0
// when there is none. ordered: its payload holds an order.
std::size_t TakePayload(std::string_view bytes, std::string_view& payload, bool* ordered = nullptr)
{
    RecordReader frame(bytes);
    std::string_view mark;
    std::uint64_t length = 0;
    if (!frame.Take(kMark.size(), mark) || (mark != kMark && mark != kMarkWithoutOrder) || !frame.Take(4, length)
        || length > kLargestRecord)
        return 0;
    if (ordered)
        *ordered = mark == kMark;
    const std::size_t size = kFraming + static_cast<std::size_t>(length);
    if (bytes.size() < size)
        return 0;
    std::uint64_t checksum = 0;
    std::uint64_t whole = 0;
    frame.Take(static_cast<std::size_t>(length), payload);
    if (!frame.Take(4, checksum) || !frame.Take(4, whole) || whole != size || checksum != Crc32(bytes.substr(0, size - 8)))
        return 0;
    return size;
}

// The record whose frame starts at bytes' front, and the frame's length; 0 when there is none.
std::size_t TakeFrame(std::string_view bytes, HistoryRecord& record)
{
    std::string_view payload;
    bool ordered = false;
    const std::size_t size = TakePayload(bytes, payload, &ordered);
    if (!size)
        return 0;
    RecordReader in(payload);
    std::uint64_t sequence = 0;
    std::uint64_t time = 0;
    std::uint64_t order = 0;
    std::uint64_t kind = 0;
    std::uint64_t undoes = 0;
    std::uint64_t born = 0;
    if (!in.Take(4, sequence) || !in.Take(8, time) || (ordered && !in.Take(8, order)) || !in.Take(1, kind)
        || kind > 1 || sequence == 0
        || sequence > 0x7FFFFFFF || !in.Take(2, undoes) || undoes > kMostUndone)
        return 0;
    record.undoes.assign(static_cast<std::size_t>(undoes), {});
    for (HistoryRecord::WriteId& undone : record.undoes)
        if (!in.Take(undone))
            return 0;
    if (!TakeText(in, record.program) || !TakeText(in, record.command) || !TakeText(in, record.place)
        || !in.Take(8, born) || !TakeJournalRecord(in, record.write) || !in.AtEnd())
        return 0;
    record.sequence = static_cast<int>(sequence);
    record.time = static_cast<std::int64_t>(time);
    record.order = order;
    record.kind = kind ? HistoryRecord::Kind::Undo : HistoryRecord::Kind::Write;
    record.born = static_cast<std::int64_t>(born);
    return size;
}

FileProblem CheckPrivate(const FileFacts& facts, bool folder, std::string* owner)
{
    if (owner)
        *owner = UserName(facts.owner);
    const bool kind = folder ? facts.folder : facts.regular && facts.links == 1;
    if (!kind)
        return FileProblem::Of(FileProblem::Kind::NotRegularFile);
    return facts.owner == CurrentUser() && !facts.sharedPermissions ? FileProblem{}
                                                                    : FileProblem::Of(FileProblem::Kind::NotPrivate);
}

// A history file of this user's, never through a link; NotPrivate for anyone else's.
FileProblem OpenHistoryFile(const std::string& path, RawFile::Access access, RawFile& file, std::string* owner = nullptr)
{
    file = RawFile(path, access, RawFile::MissingFile::Fail, RawFile::LinkAtName::Refuse);
    if (!file.IsOpen()) {
        FileFacts facts;
        if (file.Problem() == FileProblem::System(ENOENT) || FactsAtPath(path, facts))
            return file.Problem();
        // A link or a FIFO of one's own is no history file, whoever runs: never "another user's".
        const FileProblem judged = CheckPrivate(facts, false, owner);
        return judged ? judged : file.Problem();
    }
    FileFacts facts;
    if (const FileProblem problem = file.Facts(facts))
        return problem;
    return CheckPrivate(facts, false, owner);
}

// The first record's sequence and the newest record of a file, the newest read from its end;
// where that is damaged, the whole file is read.
struct FileEnds {
    int first = 0;
    int newest = 0;  // 0: none
    std::int64_t newestTime = 0;
    std::uint64_t newestOrder = 0;
    HistoryRecord::WriteId newestWrite{};
    std::int64_t newestSize = 0;  // its frame's length
    std::int64_t size = 0;
};
FileEnds EndsOf(const RawFile& file)
{
    FileEnds ends;
    FileProblem problem;
    ends.size = file.Size(problem);
    if (problem || ends.size <= 0)
        return ends;
    // Only to tell when to trim: the first record's sequence, unchecked (trimming reads all).
    char head[kMark.size() + 8] = {};
    std::size_t got = 0;
    std::uint64_t first = 0;
    if (!file.ReadAt(0, head, sizeof head, &got) && got == sizeof head
        && std::string_view(head, kMarkStem.size()) == kMarkStem)
        RecordReader(std::string_view(head + kMark.size() + 4, 4)).Take(4, first);
    ends.first = static_cast<int>(std::min<std::uint64_t>(first, 0x7FFFFFFF));
    unsigned char tail[4] = {};
    std::uint64_t whole = 0;
    if (ends.size >= 4 && !file.ReadAt(ends.size - 4, tail, 4, &got) && got == 4) {
        RecordReader(std::string_view(reinterpret_cast<const char*>(tail), 4)).Take(4, whole);
        if (whole >= kFraming && whole <= static_cast<std::uint64_t>(ends.size) && whole <= kFraming + kLargestRecord) {
            std::string frame(static_cast<std::size_t>(whole), '\0');
            HistoryRecord newest;
            if (!file.ReadAt(ends.size - static_cast<std::int64_t>(whole), frame.data(), frame.size(), &got)
                && got == frame.size() && TakeFrame(frame, newest) == frame.size()) {
                ends.newest = newest.sequence;
                ends.newestTime = newest.time;
                ends.newestOrder = newest.order;
                ends.newestWrite = newest.write.writeId;
                ends.newestSize = static_cast<std::int64_t>(whole);
                return ends;
            }
        }
    }
    std::string bytes;
    if (ReadWithLimit(file, kLargestHistoryFile, bytes))
        return ends;
    for (const HistoryRecord& each : DecodeHistory(bytes).records) {
        ends.newest = std::max(ends.newest, each.sequence);
        ends.newestTime = std::max(ends.newestTime, each.time);
        ends.newestOrder = std::max(ends.newestOrder, each.order);
    }
    return ends;
}

// The history folder, made where missing, and trusted only when it is this user's alone.
FileProblem UsableFolder(const std::string& folder, bool make, std::string* owner)
{
    if (folder.empty())
        return FileProblem::System(ENOENT);
    if (make) {
        // Nothing is made in another user's folder (root given another user's environment).
        std::string existing = folder;
        FileFacts above;
        while (FactsAtPath(existing, above) == FileProblem::System(ENOENT) && FolderOf(existing) != existing)
            existing = FolderOf(existing);
        if (existing != folder && above.owner != CurrentUser() && above.owner != 0) {
            if (owner)
                *owner = UserName(above.owner);
            return FileProblem::Of(FileProblem::Kind::NotPrivate);
        }
        if (const FileProblem problem = MakePrivateFolders(folder))
            return problem;
    }
    FileFacts facts;
    if (const FileProblem problem = FactsAtPath(folder, facts))
        return problem;
    return CheckPrivate(facts, true, owner);
}

// The folder's lock: a writer (appending, trimming, pruning) holds it alone. Readers read without
// it, and share it only to read again a file they found damaged, which may be a record being
// appended: a reader never keeps a writer waiting for long, and needs no write access.
FileProblem LockFolder(const std::string& folder, LockMode mode, RawFile& lock)
{
    const std::string path = JoinPath(folder, kLockName);
    if (mode == LockMode::Shared) {
        const FileProblem problem = OpenHistoryFile(path, RawFile::Access::ReadOnly, lock);
        return problem ? problem : LockImage(lock, mode, kDefaultLockWaitMilliseconds);
    }
    FileProblem problem = OpenHistoryFile(path, RawFile::Access::ReadWrite, lock);
    if (problem == FileProblem::System(ENOENT)) {
        problem = CreatePrivateFile(path, lock);
        if (problem == FileProblem::System(EEXIST))
            problem = OpenHistoryFile(path, RawFile::Access::ReadWrite, lock);
    }
    return problem ? problem : LockImage(lock, mode, kDefaultLockWaitMilliseconds);
}

// The order of writes: an earlier version's records (no order) first, by their time.
bool WrittenBefore(const HistoryRecord& a, const HistoryRecord& b)
{
    if ((a.order == 0) != (b.order == 0))
        return a.order == 0;
    if (a.order != b.order)
        return a.order < b.order;
    return a.time != b.time ? a.time < b.time : a.sequence < b.sequence;
}

// The file, told by its identity and the time it was made (an identity is reused once a file
// is gone); never by its path alone.
bool OfImage(const HistoryRecord& record, const FileIdentity& image, std::int64_t born)
{
    return record.write.image == image && record.born == born;
}

// Every record of the image in every history file of this user's, counting what is not used.
void Collect(const std::string& folder, const std::string& place, const FileIdentity& image, std::int64_t born,
             ImageHistory& history)
{
    std::vector<std::string> names;
    if ((history.problem = ListFolder(folder, names)))
        return;
    std::sort(names.begin(), names.end());
    std::optional<HistoryRecord> oldestAfterDropped;  // the oldest record kept in a file that dropped some
    for (const std::string& name : names) {
        history.leftovers += IsTrimLeftover(name);
        if (!IsHistoryName(name))
            continue;
        std::string owner;
        FileProblem opened;
        const auto read = [&](DecodedHistory& decoded) {
            decoded = {};
            RawFile file;
            std::string bytes;
            opened = OpenHistoryFile(JoinPath(folder, name), RawFile::Access::ReadOnly, file, &owner);
            if (!opened && !(opened = ReadWithLimit(file, kLargestHistoryFile, bytes)))
                decoded = DecodeHistory(bytes);
        };
        DecodedHistory decoded;
        read(decoded);
        RawFile lock;
        if ((opened || decoded.damaged) && !(opened == FileProblem::System(ENOENT))
            && !LockFolder(folder, LockMode::Shared, lock))
            read(decoded);  // what a writer was appending meanwhile is whole now
        if (opened == FileProblem::System(ENOENT))
            continue;  // pruned meanwhile
        if (opened.kind == FileProblem::Kind::NotRegularFile) {
            ++history.notFiles;
            continue;
        }
        if (opened.kind == FileProblem::Kind::NotPrivate) {
            ++history.untrusted;
            history.untrustedOwner = owner;
            continue;
        }
        if (opened) {
            ++history.damaged;
            continue;
        }
        bool ours = false;
        bool onlyOurs = true;
        for (const HistoryRecord& record : decoded.records) {
            if (OfImage(record, image, born)) {
                history.records.push_back(record);
                ours = true;
                continue;
            }
            onlyOurs = false;
            history.otherFiles += record.place == place;
        }
        // Damage in another image's file is that image's business; so are the records it dropped,
        // which are counted only where the file holds this image's records alone.
        if (ours || name == HistoryFileName(place))
            history.damaged += decoded.damaged;
        if (ours && onlyOurs && !decoded.records.empty() && decoded.records.front().sequence > 1) {
            history.dropped += decoded.records.front().sequence - 1;
            if (!oldestAfterDropped || WrittenBefore(*oldestAfterDropped, decoded.records.front()))
                oldestAfterDropped = decoded.records.front();
        }
    }
    std::stable_sort(history.records.begin(), history.records.end(), WrittenBefore);
    // One image, one history, whatever names its writes were made through: a write older than
    // one that went (through another name, trimmed by the count of its own) is no longer kept.
    if (oldestAfterDropped) {
        const auto kept = std::partition_point(history.records.begin(), history.records.end(), [&](const HistoryRecord& record) {
            return WrittenBefore(record, *oldestAfterDropped);
        });
        history.dropped += static_cast<int>(kept - history.records.begin());
        history.records.erase(history.records.begin(), kept);
    }
    int number = history.dropped;
    for (HistoryRecord& record : history.records)
        record.number = ++number;
}

int HistoryFileCount(const std::string& folder)
{
    std::vector<std::string> names;
    ListFolder(folder, names);
    return static_cast<int>(std::count_if(names.begin(), names.end(), IsHistoryName));
}

// Keeps the newest writes of a file that has gathered too many, in a new version of it; first
// removes what earlier trims left when they were killed (under the folder's lock, no trim is
// under way), this user's own files only.
FileProblem Trim(const std::string& path, const RawFile& file)
{
    std::vector<std::string> names;
    ListFolder(FolderOf(path), names);
    for (const std::string& name : names) {
        RawFile leftover;
        if (IsTrimLeftover(name) && !OpenHistoryFile(JoinPath(FolderOf(path), name), RawFile::Access::ReadOnly, leftover))
            RemoveFile(JoinPath(FolderOf(path), name));
    }
    std::string bytes;
    if (const FileProblem problem = ReadWithLimit(file, kLargestHistoryFile, bytes))
        return problem;
    std::vector<HistoryRecord> records = DecodeHistory(bytes).records;
    const std::size_t dropped = records.size() > kKeptWritesPerImage ? records.size() - kKeptWritesPerImage : 0;
    std::string kept;
    for (std::size_t i = dropped; i < records.size(); ++i)
        kept += EncodeHistoryRecord(records[i]);
    ReplacementFile replacement(path, &file);
    if (const FileProblem problem = replacement.WriteAt(0, kept.data(), kept.size()))
        return problem;
    return replacement.Commit();
}

// The histories written longest ago go first, whole, once the folder holds too many or too much.
void Prune(const std::string& folder, const std::string& keep)
{
    std::vector<std::string> names;
    if (ListFolder(folder, names))
        return;
    struct Kept {
        std::string path;
        FileEnds ends;
    };
    std::vector<Kept> files;
    for (const std::string& name : names) {
        RawFile file;
        const std::string path = JoinPath(folder, name);
        if (IsHistoryName(name) && path != keep && !OpenHistoryFile(path, RawFile::Access::ReadOnly, file))
            files.push_back({path, EndsOf(file)});
    }
    std::sort(files.begin(), files.end(), [](const Kept& a, const Kept& b) {
        if (a.ends.newestOrder != b.ends.newestOrder)
            return a.ends.newestOrder > b.ends.newestOrder;
        return a.ends.newestTime > b.ends.newestTime;
    });
    RawFile kept;
    std::int64_t bytes = 0;
    if (!OpenHistoryFile(keep, RawFile::Access::ReadOnly, kept))
        bytes = EndsOf(kept).size;
    int count = 1;
    for (const Kept& file : files) {
        bytes += file.ends.size;
        if (++count > kMostImageHistories || bytes > kMostHistoryBytes)
            RemoveFile(file.path);
    }
}

// The folder's next order, kept in its lock file (held alone): past every record of the file
// appended to, and, where the lock file lost it or holds a count no run of writes reaches (a
// damaged one, which would wrap round), past every file's newest; the count written anew.
std::uint64_t NextOrder(const std::string& folder, RawFile& lock, const FileEnds& ends)
{
    constexpr std::uint64_t kBeyondAnyCount = std::uint64_t{1} << 62;
    const auto counted = [&](std::uint64_t order) { return order < kBeyondAnyCount ? order : 0; };
    unsigned char kept[8] = {};
    std::size_t got = 0;
    std::uint64_t last = 0;
    if (!lock.ReadAt(0, kept, sizeof kept, &got) && got == sizeof kept)
        RecordReader(std::string_view(reinterpret_cast<const char*>(kept), sizeof kept)).Take(8, last);
    if (got != sizeof kept || last >= kBeyondAnyCount) {
        last = 0;
        std::vector<std::string> names;
        ListFolder(folder, names);
        for (const std::string& name : names) {
            RawFile file;
            if (IsHistoryName(name) && !OpenHistoryFile(JoinPath(folder, name), RawFile::Access::ReadOnly, file))
                last = std::max(last, counted(EndsOf(file).newestOrder));
        }
    }
    const std::uint64_t next = std::max(last, counted(ends.newestOrder)) + 1;
    std::string bytes;
    Put(bytes, next, 8);
    lock.WriteAt(0, bytes.data(), bytes.size());
    return next;
}

} // namespace

std::string EncodeHistoryRecord(const HistoryRecord& record)
{
    std::string payload;
    Put(payload, static_cast<std::uint64_t>(record.sequence), 4);
    Put(payload, static_cast<std::uint64_t>(record.time), 8);
    Put(payload, record.order, 8);
    Put(payload, record.kind == HistoryRecord::Kind::Undo ? 1 : 0, 1);
    Put(payload, record.undoes.size(), 2);
    for (const HistoryRecord::WriteId& undone : record.undoes)
        Put(payload, undone);
    PutText(payload, record.program);
    PutText(payload, record.command);
    PutText(payload, record.place);
    Put(payload, static_cast<std::uint64_t>(record.born), 8);
    PutJournalRecord(payload, record.write);
    std::string out(kMark);
    Put(out, payload.size(), 4);
    out += payload;
    Put(out, Crc32(out), 4);
    Put(out, out.size() + 4, 4);
    return out;
}

DecodedHistory DecodeHistory(std::string_view bytes)
{
    DecodedHistory decoded;
    std::size_t at = 0;
    while (at < bytes.size()) {
        HistoryRecord record;
        if (const std::size_t size = TakeFrame(bytes.substr(at), record)) {
            decoded.records.push_back(std::move(record));
            at += size;
            continue;
        }
        // A damaged piece: the next record starts at the next mark, if there is one.
        ++decoded.damaged;
        const std::size_t next = bytes.find(kMarkStem, at + 1);
        if (next == std::string_view::npos)
            break;
        at = next;
    }
    return decoded;
}

std::string HistoryFolder()
{
    const std::string state = UserStateFolder();
    return state.empty() ? std::string() : JoinPath(state, "zindle-zodad");
}

ImageHistory ReadImageHistory(const std::string& place, const FileIdentity& image, std::int64_t born)
{
    ImageHistory history;
    history.folder = HistoryFolder();
    if ((history.problem = UsableFolder(history.folder, false, &history.owner))) {
        if (history.problem == FileProblem::System(ENOENT))
            history.problem = {};  // nothing written yet
        return history;
    }
    Collect(history.folder, place, image, born, history);
    return history;
}

FileProblem AppendToHistory(HistoryRecord record, FileProblem* notTrimmed)
{
    if (record.undoes.size() > kMostUndone)
        return FileProblem::Of(FileProblem::Kind::TooLarge);
    const std::string folder = HistoryFolder();
    if (const FileProblem problem = UsableFolder(folder, true, nullptr))
        return problem;
    RawFile lock;
    if (const FileProblem problem = LockFolder(folder, LockMode::Exclusive, lock))
        return problem;
    const std::string path = JoinPath(folder, HistoryFileName(record.place));
    RawFile file;
    FileProblem problem = OpenHistoryFile(path, RawFile::Access::ReadWrite, file);
    const bool started = problem == FileProblem::System(ENOENT);
    if (started)
        problem = CreatePrivateFile(path, file);
    if (problem)
        return problem;
    const FileEnds ends = EndsOf(file);
    record.sequence = ends.newest + 1;
    record.order = NextOrder(folder, lock, ends);
    const std::string bytes = EncodeHistoryRecord(record);
    if (bytes.size() > kFraming + kLargestRecord)
        return FileProblem::Of(FileProblem::Kind::TooLarge);
    if ((problem = file.WriteAt(ends.size, bytes.data(), bytes.size()))) {
        file.Resize(ends.size);
        return problem;
    }
    // A first record damaged where its sequence lies still lets the file be trimmed.
    const int first = ends.first > 0 && ends.first < record.sequence ? ends.first : 1;
    const bool trim = record.sequence - first + 1 > kWritesBeforeTrimming;
    if (trim && (problem = Trim(path, file))) {
        if (notTrimmed)
            *notTrimmed = problem;
        return {};
    }
    if (trim || (started && HistoryFileCount(folder) > kMostImageHistories))
        Prune(folder, path);
    return {};
}

void TakeOutRecord(const std::string& place, const HistoryRecord::WriteId& write)
{
    const std::string folder = HistoryFolder();
    RawFile lock;
    if (UsableFolder(folder, false, nullptr) || LockFolder(folder, LockMode::Exclusive, lock))
        return;
    // The place's own file first; else the write was made through another of the image's names.
    std::vector<std::string> names{HistoryFileName(place)};
    std::vector<std::string> others;
    if (!ListFolder(folder, others))
        names.insert(names.end(), others.begin(), others.end());
    for (const std::string& name : names) {
        RawFile file;
        if (!IsHistoryName(name) || OpenHistoryFile(JoinPath(folder, name), RawFile::Access::ReadWrite, file))
            continue;
        const FileEnds ends = EndsOf(file);
        if (ends.newestSize > 0 && ends.newestWrite == write) {
            file.Resize(ends.size - ends.newestSize);
            return;
        }
    }
}
