/*
 * Finds where an image keeps its names and its three number tables, by following the words that
 * its look-up code and its name pointers hold. LocateTables starts from the release's places,
 * tries the known addresses, and searches the image only for what these do not give. JudgeWords
 * then either accepts the places of the numbers as a whole or leaves the earlier ones in use with
 * a doubt that says why. EntriesMovingTables runs the same locating over an image with patches
 * laid over it, to tell which writes would make the tables be found elsewhere.
 */
#include "TablePlaces.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "ExpansionKinds.h"
#include "GameCode.h"
#include "LookupCode.h"

namespace {

constexpr std::size_t kChunk = 1024 * 1024;
// Entry-0 look-alikes followed up by a search for the words that point at them.
constexpr std::size_t kMostNameCandidates = 256;

bool ReadAll(const ImageBytes& file, std::int64_t offset, std::uint8_t* bytes, std::size_t count)
{
    // A read cut short by the end of the file is no problem to ReadAt, so the count is compared
    // too.
    std::size_t got = 0;
    return offset >= 0 && !file.ReadAt(offset, bytes, count, &got) && got == count;
}

// Every chunk of the image's first 32 MiB (nothing beyond is searched), each followed by the
// first overlap bytes of the next, so that nothing that straddles two chunks is missed.
void ForEachChunk(const ImageBytes& file, std::int64_t fileSize, std::size_t overlap,
                  const std::function<void(const std::uint8_t*, std::size_t, std::int64_t)>& visit)
{
    const std::int64_t end = std::min(fileSize, kLargestCartridge);
    std::vector<std::uint8_t> buffer(kChunk + overlap);
    for (std::int64_t start = 0; start < end; start += static_cast<std::int64_t>(kChunk)) {
        // A file of 1.5 MiB with an overlap of 320 gives two visits: 1 MiB + 320 bytes from 0,
        // then the last 0.5 MiB. The end of the file shortens chunk and overlap alike.
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(end - start, static_cast<std::int64_t>(kChunk + overlap)));
        std::size_t got = 0;
        if (file.ReadAt(start, buffer.data(), wanted, &got))
            return;
        visit(buffer.data(), got, start);
    }
}

// What a search of the image found: where look-up code starts and of which kind, and where
// entry 0 of a name table stands.
struct Searched {
    // blocks and kinds run side by side: kinds[i] belongs to blocks[i], so both must grow in the
    // same step.
    std::vector<std::int64_t> blocks;
    std::vector<TableLocation::Kind> kinds;
    // Ascending, as the scan meets them; the binary search in NameTableAmong needs that order.
    std::vector<std::int64_t> entryZeros;
};

// Both in one pass over the image, each only when asked for.
Searched SearchImage(const ImageBytes& file, std::int64_t fileSize, bool forCode, bool forNames)
{
    Searched found;
    ForEachChunk(file, fileSize, kLongestLookupCode, [&](const std::uint8_t* data, std::size_t size, std::int64_t base) {
        const std::uint8_t* end = data + size;
        // A start in the overlap is the next chunk's.
        const std::uint8_t* own = data + std::min(size, kChunk);
        // The probe stands 0x28 or 0x3A bytes into the code, so the scan runs on into the overlap,
        // while the start it leads to must lie before own. One byte is kept back from memchr so
        // that at[1] can be read.
        for (const std::uint8_t* at = data; forCode && at + 1 < end; ++at) {
            if (!(at = static_cast<const std::uint8_t*>(std::memchr(at, kLookupProbe[0], static_cast<std::size_t>(end - at - 1)))))
                break;
            if (at[1] != kLookupProbe[1])
                continue;
            // The two distances differ by 0x12, so at most one of them gives a start on a multiple
            // of 4: a probe at 0x103A gives 0x1000, which is tried, and 0x1012, which is not.
            for (const int probeAt : kLookupProbeAt) {
                const std::ptrdiff_t inChunk = at - data - probeAt;
                // One that starts before this chunk was the last one's.
                if (inChunk < 0 || data + inChunk >= own || (base + inChunk) % 4 != 0)
                    continue;
                const auto kind = LookupCodeKindAt(data + inChunk, size - static_cast<std::size_t>(inChunk));
                // One start can be met twice, through a probe at 0x28 and another at 0x3A. A
                // second record of it would make LocateTables see two blocks.
                if (kind && (found.blocks.empty() || found.blocks.back() != base + inChunk)) {
                    found.blocks.push_back(base + inChunk);
                    found.kinds.push_back(*kind);
                }
            }
        }
        for (const std::uint8_t* at = data; forNames && at < own; ++at) {
            if (!(at = static_cast<const std::uint8_t*>(std::memchr(at, kNameEntryZero[0], static_cast<std::size_t>(own - at)))))
                break;
            if (end - at >= static_cast<std::ptrdiff_t>(kNameEntryZero.size()) && std::equal(kNameEntryZero.begin(), kNameEntryZero.end(), at)
                && found.entryZeros.size() < kMostNameCandidates)
                found.entryZeros.push_back(base + (at - data));
        }
    });
    return found;
}

// Whether bytes from a name table's entry 0 on look like one: entry 0 as the games have it, and
// nearly every creature's entry a name ending within its eleven bytes.
bool LooksLikeNameTable(const std::uint8_t* bytes)
{
    if (!std::equal(kNameEntryZero.begin(), kNameEntryZero.end(), bytes))
        return false;
    int ended = 0;
    // Entry 0 is already checked, so 411 entries are counted; with 400 needed, up to 11 may be
    // empty or lack the 0xFF that ends a name.
    for (int i = 1; i <= kCreatureCount; ++i) {
        const std::uint8_t* entry = bytes + i * kNameEntryLength;
        ended += entry[0] != 0xFF && std::find(entry, entry + kNameEntryLength, 0xFF) != entry + kNameEntryLength;
    }
    return ended >= 400;
}

bool NameTableAt(const ImageBytes& file, std::int64_t fileSize, std::int64_t start)
{
    // The whole table, 412 entries or 4532 bytes, must lie between the header and the end of the
    // file, since LooksLikeNameTable reads all of it unchecked.
    const std::int64_t tableBytes = NameTableBytes(kCreatureCount);
    if (start < kHeaderEnd || start + tableBytes > fileSize)
        return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(tableBytes));
    return ReadAll(file, start, bytes.data(), bytes.size()) && LooksLikeNameTable(bytes.data());
}

// The name table's entry 0 through the word the release keeps at a known place: where it
// leads to entry 0 is where the game reads the names, whatever they look like (the catalog
// judges them).
std::int64_t NamesAtKnownPointer(const ImageBytes& file, std::int64_t fileSize, std::string_view gameCode)
{
    for (const KnownNamePointer& known : kKnownNamePointers) {
        if (known.code != gameCode)
            continue;
        std::array<std::uint8_t, 4> word{};
        std::array<std::uint8_t, kNameEntryLength> entryZero{};
        // The first row with this game code decides: when its word cannot be read or does not lead
        // to entry 0, no later row is tried and LocateTables searches instead.
        if (!ReadAll(file, known.at, word.data(), word.size()))
            return -1;
        // Signed 64-bit, so a word below the cartridge's base becomes negative and fails the test,
        // where unsigned arithmetic would wrap to a large offset.
        const std::int64_t target = std::int64_t{WordAt(word.data())} - kCartridgeBase;
        const bool found = target >= kHeaderEnd && target + NameTableBytes(kCreatureCount) <= std::min(fileSize, kLargestCartridge)
                        && ReadAll(file, target, entryZero.data(), entryZero.size()) && entryZero == kNameEntryZero;
        return found ? target : -1;
    }
    return -1;
}

// Among the places that hold entry 0, the one most aligned words point at, with at least
// kLeastNamePointers of them and names behind it; -1 when none.
std::int64_t NameTableAmong(const ImageBytes& file, std::int64_t fileSize, const std::vector<std::int64_t>& candidates, int& pointers)
{
    if (candidates.empty())
        return -1;
    std::vector<int> counts(candidates.size(), 0);
    // No overlap is needed: the words are aligned to 4 and the chunk size is a multiple of 4, so
    // none straddles two chunks.
    ForEachChunk(file, fileSize, 0, [&](const std::uint8_t* data, std::size_t size, std::int64_t base) {
        for (std::size_t i = 0; i + 4 <= size; i += 4) {
            // A cheap test of the top byte spares most words the binary search. The base's top
            // byte and the next one cover two times 16 MiB, the 32 MiB of a cartridge.
            if (data[i + 3] != kCartridgeBase >> 24 && data[i + 3] != (kCartridgeBase >> 24) + 1)
                continue;
            const std::int64_t target = std::int64_t{WordAt(data + i)} - kCartridgeBase;
            const auto hit = std::lower_bound(candidates.begin(), candidates.end(), target);
            if (hit != candidates.end() && *hit == target)
                ++counts[static_cast<std::size_t>(hit - candidates.begin())];
        }
        (void)base;
    });
    std::int64_t best = -1;
    pointers = 0;
    // The strict comparison gives a tie to the earliest place. A place without names behind it
    // does not raise pointers, so one with fewer words pointing at it can still win. NameTableAt
    // stands last because it reads a whole table.
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (counts[i] >= kLeastNamePointers && counts[i] > pointers && NameTableAt(file, fileSize, candidates[i])) {
            best = candidates[i];
            pointers = counts[i];
        }
    return best;
}

// The first of the release's known places that holds the lookup code, read into code.
std::optional<std::int64_t> KnownLookupStart(const ImageBytes& file, std::string_view gameCode, int version,
                                             std::vector<std::uint8_t>& code, TableLocation::Kind& kind)
{
    // A short read near the end of the file is no bar, as LookupCodeKindAt gets the count read.
    // code must come in sized for the longest kind, and may be left holding the bytes of a place
    // that did not match.
    for (const KnownLookupCode& known : kKnownLookupCode) {
        std::size_t got = 0;
        if (known.code != gameCode || known.version != version || file.ReadAt(known.start, code.data(), code.size(), &got))
            continue;
        if (const std::optional<TableLocation::Kind> found = LookupCodeKindAt(code.data(), got)) {
            kind = *found;
            return known.start;
        }
    }
    return std::nullopt;
}

bool Overlap(std::int64_t a, std::int64_t aLength, std::int64_t b, std::int64_t bLength)
{
    // Both ranges exclude their end, so neighbours do not overlap: BPEE's List3 runs from 0x31D94C
    // for 0x336 bytes and ends at 0x31DC82, where List2 starts.
    return a < b + bLength && b < a + aLength;
}

using Doubt = TableLocation::Doubt;
using Kind = TableLocation::Kind;

void Doubted(TableLocation& found, Doubt kind, std::vector<CodeWord> words)
{
    found.numbers = TableLocation::Numbers::InDoubt;
    found.doubt = kind;
    found.doubtful = std::move(words);
}

// The callers use it for jump and count words, which belong to no table; List2 only fills the
// field.
CodeWord WordOf(const std::uint8_t* code, std::int64_t block, int at)
{
    return {NumberTable::List2, block + at, WordAt(code + at)};
}

// The new national look-up a hooked image jumps to, and the creature count its pool holds.
bool ReadHook(const ImageBytes& file, std::int64_t fileSize, const std::uint8_t* code, TableLocation& found, int& count)
{
    const std::int64_t block = found.blocks.front();
    const CodeWord jump = WordOf(code, block, kHookAt + static_cast<int>(kHookJump.size()));
    // The low bit of a jump address marks Thumb code and is no part of the place: a word of
    // 0x08800001 leads to file offset 0x800000.
    const std::int64_t target = std::int64_t{jump.value} - 1 - kCartridgeBase;
    if (jump.value % 2 == 1 && target >= kHeaderEnd && target % 2 == 0)
        for (const HookShape& shape : kHookShapes) {
            std::vector<std::uint8_t> function(static_cast<std::size_t>(shape.length));
            if (target + shape.length > std::min(fileSize, kLargestCartridge) || !ReadAll(file, target, function.data(), function.size()))
                continue;
            const std::uint32_t list2 = WordAt(function.data() + shape.list2At);
            // The function is recognised by its word for List2: depending on the shape, that is
            // either the table's address or the address of the code word that holds it. Without
            // this match its count word could be anything.
            const bool leadsToList2 = std::any_of(found.words.begin(), found.words.end(), [&](const CodeWord& word) {
                return word.table == NumberTable::List2
                    && list2 == (shape.list2ThroughCodeWord ? kCartridgeBase + static_cast<std::uint32_t>(word.at) : word.value);
            });
            if (!leadsToList2)
                continue;
            found.hook = target;
            found.hookLength = shape.length;
            // Capped before the cast: a word such as 0xFFFFFFFF would turn negative as an int,
            // while kMostCreatures + 1 is still refused by CountEntries.
            count = static_cast<int>(std::min<std::uint32_t>(WordAt(function.data() + shape.countAt), kMostCreatures + 1));
            return true;
        }
    Doubted(found, Doubt::UnknownHook, {jump});
    return false;
}

// The creature count of a decompilation expansion's look-ups: its two count words and the two
// of the count less one all agreeing.
bool ReadSeparateCounts(const std::uint8_t* code, TableLocation& found, int& count, int& orderEntries)
{
    const std::int64_t block = found.blocks.front();
    const std::uint32_t first = WordAt(code + kSeparateTablesCountWords[0]);
    // A count of 0 is refused here, or first - 1 would wrap to 0xFFFFFFFF and could still agree.
    bool agree = first >= 1;
    for (const int at : kSeparateTablesCountWords)
        agree = agree && WordAt(code + at) == first;
    for (const int at : kSeparateTablesCountLessOneWords)
        agree = agree && WordAt(code + at) == first - 1;
    const std::uint8_t limit = code[kSeparateTablesOrderLimits[0]];
    for (const int at : kSeparateTablesOrderLimits)
        agree = agree && code[at] == limit;
    if (!agree) {
        Doubted(found, Doubt::Count, {WordOf(code, block, kSeparateTablesCountWords[0]), WordOf(code, block, kSeparateTablesCountWords[1])});
        return false;
    }
    count = static_cast<int>(std::min<std::uint32_t>(first, kMostCreatures + 1));
    orderEntries = limit + 1;
    return true;
}

// How many creatures and entries the code's kind gives; false when it cannot be told (found
// then says why).
bool CountEntries(const ImageBytes& file, std::int64_t fileSize, const std::uint8_t* code, TableLocation& found, TablePlaces& places)
{
    int count = kCreatureCount;
    int orderEntries = kCreatureCount;
    if (found.kind == Kind::Hooked && !ReadHook(file, fileSize, code, found, count))
        return false;
    if (found.kind == Kind::SeparateTables && !ReadSeparateCounts(code, found, count, orderEntries))
        return false;
    if (found.kind == Kind::Release)
        return true;
    // The name table starts one entry before firstNameEntry, and NameTableBytes counts that entry
    // too. A count is believed only when the whole table it implies ends inside the file.
    const std::int64_t entryZero = places.firstNameEntry - kNameEntryLength;
    if (count < 1 || count > kMostCreatures || entryZero + NameTableBytes(count) > fileSize) {
        const int at = found.kind == Kind::Hooked ? kHookAt + static_cast<int>(kHookJump.size()) : kSeparateTablesCountWords[0];
        Doubted(found, Doubt::Count, {WordOf(code, found.blocks.front(), at)});
        return false;
    }
    places.creatures = count;
    // A table the expansion left at the release's place keeps its 411 entries.
    places.list3Entries = found.kind == Kind::Hooked && places.list3 == found.release.list3 ? kCreatureCount : count;
    places.orderEntries = found.kind == Kind::Hooked && places.order == found.release.order ? kCreatureCount
                        : found.kind == Kind::SeparateTables                               ? orderEntries
                                                                                           : count;
    return true;
}

// The three tables as the one block's words give them, or why they cannot be believed.
void JudgeWords(const ImageBytes& file, std::int64_t fileSize, const std::uint8_t* code, TableLocation& found)
{
    for (const CodeWord& word : found.words)
        for (const CodeWord& other : found.words)
            if (word.table == other.table && word.at < other.at && word.value != other.value)
                return Doubted(found, Doubt::PairDisagrees, {word, other});
    // The places are gathered in a copy: found.used changes only in the last step, when every test
    // has passed. The words go in before CountEntries, which compares the places with the
    // release's to choose the lengths.
    TablePlaces places = found.used;
    for (const CodeWord& word : found.words)
        (word.table == NumberTable::List2 ? places.list2 : word.table == NumberTable::List3 ? places.list3 : places.order) =
            std::int64_t{word.value} - kCartridgeBase;
    if (!CountEntries(file, fileSize, code, found, places))
        return;
    for (const CodeWord& word : found.words) {
        const std::int64_t offset = std::int64_t{word.value} - kCartridgeBase;
        const std::int64_t end = offset + places.Bytes(word.table);
        if (offset < 0 || end > fileSize)
            return Doubted(found, Doubt::OutsideFile, {word});
        if (offset % kNumberEntryWidth != 0)
            return Doubted(found, Doubt::OddPlace, {word});
        // A word of 0x0A000000 and on is a mirror of the cartridge, or nothing: never taken,
        // so that every entry the locator accepts is one a journal and the history can hold.
        if (!CouldBeNumberEntry(end - kNumberEntryWidth))
            return Doubted(found, Doubt::OutsideCartridge, {word});
    }
    std::vector<CodeWord> firsts;
    // The words of one table agree by now, so the first of each is enough to stand for it.
    for (const CodeWord& word : found.words)
        if (std::none_of(firsts.begin(), firsts.end(), [&](const CodeWord& seen) { return seen.table == word.table; }))
            firsts.push_back(word);
    for (const CodeWord& word : firsts) {
        const std::int64_t start = places.Start(word.table);
        const std::int64_t bytes = places.Bytes(word.table);
        // A write into the code itself would move the tables under the program's feet.
        if (start < kHeaderEnd || Overlap(start, bytes, found.blocks.front(), LookupCodeLength(found.kind))
            || (found.hook >= 0 && Overlap(start, bytes, found.hook, found.hookLength))
            || Overlap(start, bytes, places.firstNameEntry - kNameEntryLength, NameTableBytes(places.creatures)))
            return Doubted(found, Doubt::Overlap, {word});
        for (const CodeWord& other : firsts)
            if (word.table != other.table && word.at < other.at && Overlap(start, bytes, places.Start(other.table), places.Bytes(other.table)))
                return Doubted(found, Doubt::Overlap, {word, other});
    }
    found.numbers = TableLocation::Numbers::ThroughCode;
    found.used = places;
}

// A decompilation build that keeps its creatures in species records, by its header's words.
bool KeepsSpeciesRecords(const ImageBytes& file, std::int64_t fileSize, std::string_view gameCode)
{
    for (const SpeciesRecordBuild& build : kSpeciesRecordBuilds) {
        std::array<std::uint8_t, 4> names{};
        std::array<std::uint8_t, 4> records{};
        std::array<std::uint8_t, 2> nameLength{};
        if (build.code != gameCode || !ReadAll(file, build.namesWordAt, names.data(), names.size())
            || !ReadAll(file, build.recordsWordAt, records.data(), records.size())
            || !ReadAll(file, build.nameLengthAt, nameLength.data(), nameLength.size()))
            continue;
        const std::int64_t recordsAt = std::int64_t{WordAt(records.data())} - kCartridgeBase;
        // All the signs must agree: a names word of 0, a records word that leads behind the header
        // and into the file, and both length bytes as the build has them. A build whose words
        // cannot be read is passed over for the next.
        if (WordAt(names.data()) == 0 && recordsAt >= kHeaderEnd && recordsAt < fileSize
            && nameLength[0] == build.nameLength && nameLength[1] == build.nameLength)
            return true;
    }
    return false;
}

} // namespace

std::int64_t TablePlaces::Start(NumberTable table) const
{
    switch (table) {
    case NumberTable::List2:
        return list2;
    case NumberTable::List3:
        return list3;
    case NumberTable::Order:
        break;
    }
    return order;
}

int TablePlaces::Entries(NumberTable table) const
{
    switch (table) {
    case NumberTable::List2:
        return creatures;
    case NumberTable::List3:
        return list3Entries;
    case NumberTable::Order:
        break;
    }
    return orderEntries;
}

std::int64_t TablePlaces::Bytes(NumberTable table) const
{
    return std::int64_t{kNumberEntryWidth} * Entries(table);
}

bool TablePlaces::operator==(const TablePlaces& other) const
{
    return firstNameEntry == other.firstNameEntry && list2 == other.list2 && list3 == other.list3 && order == other.order
        && creatures == other.creatures && list3Entries == other.list3Entries && orderEntries == other.orderEntries;
}

TablePlaces ReleasePlaces(const SupportedGame& game)
{
    // For a release never measured this gives 0, 0, 0 and 0x336, which are no places; LocateTables
    // puts the code's places there instead once they are accepted.
    return {game.firstNameEntry, game.list2Table, game.list3Table, OrderEntryOffset(game, 1)};
}

bool IsNumberEntry(const TablePlaces& places, std::int64_t offset)
{
    for (const NumberTable table : {NumberTable::List2, NumberTable::List3, NumberTable::Order}) {
        // Only the start of an entry counts: with List2 at 0x31DC82, 0x31DC84 is one and 0x31DC83
        // is not. Name entries are left out.
        const std::int64_t start = places.Start(table);
        if (offset >= start && offset < start + places.Bytes(table) && (offset - start) % kNumberEntryWidth == 0)
            return true;
    }
    return false;
}

// Needs no located tables. JudgeWords holds the last entry of each table to it, so a table that
// would reach past the cartridge is refused whole.
bool CouldBeNumberEntry(std::int64_t offset)
{
    return offset >= kHeaderEnd && offset < kLargestCartridge && offset % kNumberEntryWidth == 0;
}

std::int64_t TablesEnd(const TablePlaces& places)
{
    return std::max({places.firstNameEntry + std::int64_t{kNameEntryLength} * places.creatures,
                     places.list2 + places.Bytes(NumberTable::List2), places.list3 + places.Bytes(NumberTable::List3),
                     places.order + places.Bytes(NumberTable::Order)});
}

std::int64_t NameTableBytes(int creatures)
{
    // One entry more than the creatures, for entry 0: 411 give 412 * 11 = 4532 bytes.
    return std::int64_t{kNameEntryLength} * (creatures + 1);
}

bool TableLocation::LastIndexChanged() const
{
    // Only the release kind fills lastIndex, from words that its pattern masks; for the other
    // kinds the values say nothing.
    return numbers == Numbers::ThroughCode && kind == Kind::Release
        && std::any_of(lastIndex.begin(), lastIndex.end(), [](std::uint32_t word) { return word != kLastCreatureIndex; });
}

TableLocation LocateTables(const ImageBytes& file, std::int64_t fileSize, const SupportedGame& release, int version)
{
    TableLocation found;
    found.release = found.used = ReleasePlaces(release);
    if (KeepsSpeciesRecords(file, fileSize, release.code)) {
        found.kind = Kind::SpeciesRecords;
        return found;
    }

    // The release's known places first; what they do not hold, one search of the image.
    const std::int64_t names = NamesAtKnownPointer(file, fileSize, release.code);
    std::vector<std::uint8_t> code(kLongestLookupCode);
    Kind knownKind = Kind::Release;
    const std::optional<std::int64_t> known = KnownLookupStart(file, release.code, version, code, knownKind);
    found.codeSearched = !known;
    // The image is walked for this only when something is missing, and once for both. Each flag
    // asks just for what the known places did not give.
    const Searched searched = names >= 0 && known ? Searched{} : SearchImage(file, fileSize, !known, names < 0);
    found.blocks = known ? std::vector<std::int64_t>{*known} : searched.blocks;
    if (names >= 0) {
        found.namesThroughPointers = true;
        // A pointer leads to entry 0, so the first creature's name is one entry further on.
        found.used.firstNameEntry = names + kNameEntryLength;
    } else if (const std::int64_t table = NameTableAmong(file, fileSize, searched.entryZeros, found.namePointers); table >= 0) {
        found.namesThroughPointers = found.namesSearched = true;
        found.used.firstNameEntry = table + kNameEntryLength;
    }
    if (found.blocks.empty())
        return found;
    found.kind = known ? knownKind : searched.kinds.front();
    // Nothing here tells which of several copies the game runs, so the words of none are read.
    if (found.blocks.size() > 1) {
        found.numbers = TableLocation::Numbers::InDoubt;
        found.doubt = TableLocation::Doubt::TwoBlocks;
        return found;
    }
    // Read again because after a search code does not hold this block. The length is now the
    // kind's own, as the image may end before the longest kind would.
    code.resize(static_cast<std::size_t>(LookupCodeLength(found.kind)));
    if (!ReadAll(file, found.blocks.front(), code.data(), code.size()))
        return found;
    for (const TableWord& word : TableWordsOf(found.kind))
        found.words.push_back({word.table, found.blocks.front() + word.at, WordAt(code.data() + word.at)});
    if (found.kind == Kind::Release)
        for (std::size_t i = 0; i < kLastIndexWords.size(); ++i)
            found.lastIndex[i] = WordAt(code.data() + kLastIndexWords[i]);
    // Must run while found.release still holds the row's places, which CountEntries compares with
    // the new ones.
    JudgeWords(file, fileSize, code.data(), found);
    // A release never measured keeps its tables where its code says: nothing to have moved from.
    if (!PlacesMeasured(release) && found.numbers == TableLocation::Numbers::ThroughCode)
        found.release = found.used;

    // Tables that stand where another revision has them are named by its row: BPRE of version 0
    // with the places of version 1 gets the version 1 row. The first match stays, so for AXVE,
    // whose versions 1 and 2 share their places, it is version 1.
    if (found.used != found.release)
        for (const auto* releases : {&kSupportedGames, &kLaterRevisions})
            for (const SupportedGame& other : *releases)
                if (!found.layoutOf && other.code == release.code && other.version != release.version
                    && ReleasePlaces(other) == found.used)
                    found.layoutOf = &other;
    return found;
}

std::optional<TableLocation> LocateTablesOf(const RawFile& file)
{
    FileProblem problem;
    const std::int64_t size = file.Size(problem);
    if (problem)
        return std::nullopt;
    return LocateTablesOf(FileBytes(file), size);
}

std::optional<TableLocation> LocateTablesOf(const ImageBytes& file, std::int64_t size)
{
    char code[kGameCodeLength] = {};
    std::uint8_t version = 0;
    std::size_t got = 0;
    std::size_t versionGot = 0;
    if (file.ReadAt(kGameCodeOffset, code, sizeof code, &got) || file.ReadAt(kVersionOffset, &version, 1, &versionGot))
        return std::nullopt;
    const int versionByte = versionGot == 1 ? version : -1;
    const SupportedGame* release = ReleaseFor(std::string_view(code, got), versionByte);
    if (!release)
        return std::nullopt;
    // The byte itself goes on, not the row's version: BPEE with byte 3 gets the row of version 0,
    // but KnownLookupStart looks only at places listed for version 3.
    return LocateTables(file, size, *release, versionByte);
}

bool FindsTheSame(const TableLocation& a, const TableLocation& b)
{
    // The words, the last indexes and the number of pointers are left out: a change in these alone
    // moves no table.
    return a.kind == b.kind && a.numbers == b.numbers && a.doubt == b.doubt && a.used == b.used && a.blocks == b.blocks
        && a.hook == b.hook;
}

std::vector<std::int64_t> EntriesMovingTables(const RawFile& file, std::int64_t size, const TableLocation& now,
                                              const std::vector<BytePatch>& patches)
{
    const FileBytes bytes(file);
    // The patches are laid over the bytes for reading, and nothing is written here. now must
    // describe the same image without them, or the comparison has no meaning.
    const std::optional<TableLocation> after = LocateTablesOf(PatchedBytes(bytes, patches), size);
    // Finding no location after the patches, as when they change the game code, counts as a move.
    if (after && FindsTheSame(*after, now))
        return {};
    // Named: the entries inside code found before or after the write (a copy of the look-up
    // code the write completes or breaks, a jump's new function); where none is, all of them.
    std::vector<std::pair<std::int64_t, std::int64_t>> code;
    for (const TableLocation* found : {&now, after ? &*after : nullptr}) {
        if (!found)
            continue;
        // found tells the kind of its first block only, so the longest length stands for each one.
        for (const std::int64_t block : found->blocks)
            code.push_back({block, kLongestLookupCode});
        if (found->hook >= 0)
            code.push_back({found->hook, found->hookLength});
    }
    std::vector<std::int64_t> entries;
    // The ranges exclude their end: for a block at 0x1000, which reaches to 0x1140, a patch of two
    // bytes at 0x0FFF touches it, while one at 0x0FFE or 0x1140 does not.
    for (const BytePatch& patch : patches)
        if (std::any_of(code.begin(), code.end(), [&](const auto& place) {
                return patch.offset + static_cast<std::int64_t>(patch.bytes.size()) > place.first && patch.offset < place.first + place.second;
            }))
            entries.push_back(patch.offset);
    if (entries.empty())
        for (const BytePatch& patch : patches)
            entries.push_back(patch.offset);
    return entries;
}
