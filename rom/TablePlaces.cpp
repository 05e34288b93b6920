/*
 * Finds where an image keeps its names and its three number tables, which may have moved from the
 * release's places. LocateTables starts from the release's own places, tries the known pointer and
 * the known code place, and searches the image once for whatever those did not give. The words
 * read from the one lookup block then go to JudgeWords, which takes their tables over together or
 * records a doubt and leaves the places alone. Searches give offsets in ascending order, which
 * NameTableAmong's binary search relies on.
 */
#include "TablePlaces.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "GameCode.h"

namespace {

constexpr std::int64_t kTableBytes = std::int64_t{kNumberEntryWidth} * kCreatureCount;
// Entry 0 stands before the 411 creatures: 412 * 11 = 4532 bytes.
constexpr std::int64_t kNameTableBytes = std::int64_t{kNameEntryLength} * (kCreatureCount + 1);
constexpr std::size_t kChunk = 1024 * 1024;
// Entry-0 look-alikes followed up by a search for the words that point at them.
constexpr std::size_t kMostNameCandidates = 256;

struct LookupCode {
    std::array<std::uint8_t, kLookupCodeLength> bytes{};
    std::array<bool, kLookupCodeLength> masked{};
};

// Takes digits and lower-case letters only: '7' gives 7 and 'd' gives 13.
int HexDigit(char c)
{
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

const LookupCode& Code()
{
    // Parsed once, on first use. Two characters make one byte, so byte i stands at 2 * i, and a
    // dot as the first of the two masks the byte.
    static const LookupCode code = [] {
        LookupCode parsed;
        for (int i = 0; i < kLookupCodeLength; ++i) {
            const char high = kLookupCodeText[static_cast<std::size_t>(2 * i)];
            const char low = kLookupCodeText[static_cast<std::size_t>(2 * i + 1)];
            parsed.masked[static_cast<std::size_t>(i)] = high == '.';
            if (high != '.')
                parsed.bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(HexDigit(high) << 4 | HexDigit(low));
        }
        // A hack that adds creatures changes these: the code is the same all the same.
        for (const int word : kLastIndexWords)
            for (int i = 0; i < 4; ++i)
                parsed.masked[static_cast<std::size_t>(word + i)] = true;
        return parsed;
    }();
    return code;
}

// What a search looks for first: two bytes of the code (a conditional branch back, 0xD1F5)
// that neither padding (0x00, 0xFF) nor most code holds, found with memchr.
constexpr int kProbeAt = 0x3A;
// Little-endian order: the low byte of 0xD1F5 comes first in the file.
constexpr std::uint8_t kProbe[] = {0xF5, 0xD1};

bool IsLookupCode(const std::uint8_t* bytes)
{
    const LookupCode& code = Code();
    for (std::size_t i = 0; i < code.bytes.size(); ++i)
        if (!code.masked[i] && bytes[i] != code.bytes[i])
            return false;
    return true;
}

std::uint32_t WordAt(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
         | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

bool ReadAll(const RawFile& file, std::int64_t offset, std::uint8_t* bytes, std::size_t count)
{
    std::size_t got = 0;
    // ReadAt gives a problem that counts as true on failure, hence the negation; a read that ends
    // early counts as a failure too.
    return offset >= 0 && !file.ReadAt(offset, bytes, count, &got) && got == count;
}

// Every chunk of the image's first 32 MiB (nothing beyond is searched), each followed by the
// first overlap bytes of the next, so that nothing that straddles two chunks is missed.
void ForEachChunk(const RawFile& file, std::int64_t fileSize, std::size_t overlap,
                  const std::function<void(const std::uint8_t*, std::size_t, std::int64_t)>& visit)
{
    const std::int64_t end = std::min(fileSize, kLargestCartridge);
    std::vector<std::uint8_t> buffer(kChunk + overlap);
    for (std::int64_t start = 0; start < end; start += static_cast<std::int64_t>(kChunk)) {
        // The last chunk takes only what is left. With 1.5 MiB the chunks start at 0 and 1 MiB,
        // and the second asks for 0.5 MiB.
        const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(end - start, static_cast<std::int64_t>(kChunk + overlap)));
        std::size_t got = 0;
        if (file.ReadAt(start, buffer.data(), wanted, &got))
            return;
        visit(buffer.data(), got, start);
    }
}

// What a search of the image found: where the lookup code starts, and where entry 0 of a
// name table stands.
struct Searched {
    std::vector<std::int64_t> blocks;
    std::vector<std::int64_t> entryZeros;
};

// Both in one pass over the image, each only when asked for.
Searched SearchImage(const RawFile& file, std::int64_t fileSize, bool forCode, bool forNames)
{
    Searched found;
    ForEachChunk(file, fileSize, kLookupCodeLength, [&](const std::uint8_t* data, std::size_t size, std::int64_t base) {
        const std::uint8_t* end = data + size;
        // A start in the overlap is the next chunk's.
        const std::uint8_t* own = data + std::min(size, kChunk);
        for (const std::uint8_t* at = data; forCode && at + 1 < end; ++at) {
            if (!(at = static_cast<const std::uint8_t*>(std::memchr(at, kProbe[0], static_cast<std::size_t>(end - at - 1)))))
                break;
            // From the probe back to the start of the code: a hit at 0x13A means a start at 0x100,
            // which is a multiple of 4 and can go on to the full comparison. A hit at 0x100 would
            // mean 0xC6, which is not, and is passed over.
            const std::ptrdiff_t inChunk = at - data - kProbeAt;
            // One that starts before this chunk was the last one's.
            if (at[1] != kProbe[1] || inChunk < 0 || data + inChunk >= own || (base + inChunk) % 4 != 0
                || inChunk + kLookupCodeLength > static_cast<std::ptrdiff_t>(size))
                continue;
            if (IsLookupCode(data + inChunk))
                found.blocks.push_back(base + inChunk);
        }
        for (const std::uint8_t* at = data; forNames && at < own; ++at) {
            if (!(at = static_cast<const std::uint8_t*>(std::memchr(at, kNameEntryZero[0], static_cast<std::size_t>(own - at)))))
                break;
            // An entry that starts in own may end in the overlap, so its length is checked against
            // end. Candidates past the 256th are dropped.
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
    for (int i = 1; i <= kCreatureCount; ++i) {
        const std::uint8_t* entry = bytes + i * kNameEntryLength;
        ended += entry[0] != 0xFF && std::find(entry, entry + kNameEntryLength, 0xFF) != entry + kNameEntryLength;
    }
    // Up to 11 of the 411 entries may fail, so a few odd names do not rule a table out.
    return ended >= 400;
}

bool NameTableAt(const RawFile& file, std::int64_t fileSize, std::int64_t start)
{
    // The range is checked before the 4532 bytes are read; start is that of entry 0, not of the
    // first creature.
    if (start < kHeaderEnd || start + kNameTableBytes > fileSize)
        return false;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kNameTableBytes));
    return ReadAll(file, start, bytes.data(), bytes.size()) && LooksLikeNameTable(bytes.data());
}

// The name table's entry 0 through the word the release keeps at a known place: where it
// leads to entry 0 is where the game reads the names, whatever they look like (the catalog
// judges them).
std::int64_t NamesAtKnownPointer(const RawFile& file, std::int64_t fileSize, std::string_view gameCode)
{
    // The first row with this code decides: when its word cannot be read or leads elsewhere, no
    // later row is tried.
    for (const KnownNamePointer& known : kKnownNamePointers) {
        if (known.code != gameCode)
            continue;
        std::array<std::uint8_t, 4> word{};
        std::array<std::uint8_t, kNameEntryLength> entryZero{};
        if (!ReadAll(file, known.at, word.data(), word.size()))
            return -1;
        // Signed 64-bit, so that a word below kCartridgeBase gives a negative target, which the
        // range check refuses, and does not wrap round.
        const std::int64_t target = std::int64_t{WordAt(word.data())} - kCartridgeBase;
        const bool found = target >= kHeaderEnd && target + kNameTableBytes <= fileSize
                        && ReadAll(file, target, entryZero.data(), entryZero.size()) && entryZero == kNameEntryZero;
        return found ? target : -1;
    }
    return -1;
}

// Among the places that hold entry 0, the one most aligned words point at, with at least
// kLeastNamePointers of them and names behind it; -1 when none.
std::int64_t NameTableAmong(const RawFile& file, std::int64_t fileSize, const std::vector<std::int64_t>& candidates, int& pointers)
{
    if (candidates.empty())
        return -1;
    std::vector<int> counts(candidates.size(), 0);
    // No overlap is needed: the chunk size is a multiple of 4, so no aligned word straddles two
    // chunks.
    ForEachChunk(file, fileSize, 0, [&](const std::uint8_t* data, std::size_t size, std::int64_t base) {
        for (std::size_t i = 0; i + 4 <= size; i += 4) {
            // A cheap first test on the top byte. Each value covers 16 MiB, so the two together
            // cover a 32 MiB cartridge.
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
    // NameTableAt comes last because it reads the file. Of two candidates with equal counts the
    // lower offset stays, as a later one must have more.
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (counts[i] >= kLeastNamePointers && counts[i] > pointers && NameTableAt(file, fileSize, candidates[i])) {
            best = candidates[i];
            pointers = counts[i];
        }
    return best;
}

std::int64_t KnownLookupStart(std::string_view gameCode, int version)
{
    for (const KnownLookupCode& known : kKnownLookupCode)
        if (known.code == gameCode && known.version == version)
            return known.start;
    return -1;
}

bool Overlap(std::int64_t a, std::int64_t aLength, std::int64_t b, std::int64_t bLength)
{
    // Each range leaves out its end, so tables that only touch do not overlap: 822 bytes at 0 and
    // a table at 822 are fine.
    return a < b + bLength && b < a + aLength;
}

// The three tables as the one block's words give them, or why they cannot be believed.
void JudgeWords(TableLocation& found, std::int64_t fileSize)
{
    using Doubt = TableLocation::Doubt;
    // Records the reason and the words to show for it; found.used is not touched, so the places
    // found before stay in force.
    const auto doubt = [&](Doubt kind, std::vector<CodeWord> words) {
        found.numbers = TableLocation::Numbers::InDoubt;
        found.doubt = kind;
        found.doubtful = std::move(words);
    };
    for (const CodeWord& word : found.words)
        for (const CodeWord& other : found.words)
            if (word.table == other.table && word.at < other.at && word.value != other.value)
                return doubt(Doubt::PairDisagrees, {word, other});
    for (const CodeWord& word : found.words) {
        const std::int64_t offset = std::int64_t{word.value} - kCartridgeBase;
        if (offset < 0 || offset + kTableBytes > fileSize)
            return doubt(Doubt::OutsideFile, {word});
        if (offset % kNumberEntryWidth != 0)
            return doubt(Doubt::OddPlace, {word});
    }
    TablePlaces code = found.used;
    for (const CodeWord& word : found.words)
        (word.table == NumberTable::List2 ? code.list2 : word.table == NumberTable::List3 ? code.list3 : code.order) =
            std::int64_t{word.value} - kCartridgeBase;
    // Words for the same table agree by now, so one for each table is enough.
    std::vector<CodeWord> firsts;
    for (const CodeWord& word : found.words)
        if (std::none_of(firsts.begin(), firsts.end(), [&](const CodeWord& seen) { return seen.table == word.table; }))
            firsts.push_back(word);
    // firstNameEntry less one entry is entry 0, so the whole name table is kept clear of, 4532
    // bytes of it. Each pair of tables is compared once.
    for (const CodeWord& word : firsts) {
        const std::int64_t start = code.Start(word.table);
        // A write into the code itself would move the tables under the program's feet.
        if (start < kHeaderEnd || Overlap(start, kTableBytes, found.blocks.front(), kLookupCodeLength)
            || Overlap(start, kTableBytes, code.firstNameEntry - kNameEntryLength, kNameTableBytes))
            return doubt(Doubt::Overlap, {word});
        for (const CodeWord& other : firsts)
            if (word.table != other.table && word.at < other.at && Overlap(start, kTableBytes, code.Start(other.table), kTableBytes))
                return doubt(Doubt::Overlap, {word, other});
    }
    found.numbers = TableLocation::Numbers::ThroughCode;
    found.used = code;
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

bool TablePlaces::operator==(const TablePlaces& other) const
{
    return firstNameEntry == other.firstNameEntry && list2 == other.list2 && list3 == other.list3 && order == other.order;
}

TablePlaces ReleasePlaces(const SupportedGame& game)
{
    // A release has no field for the order table: its place follows from list2Table.
    return {game.firstNameEntry, game.list2Table, game.list3Table, OrderEntryOffset(game, 1)};
}

bool IsNumberEntry(const TablePlaces& places, std::int64_t offset)
{
    for (const NumberTable table : {NumberTable::List2, NumberTable::List3, NumberTable::Order}) {
        const std::int64_t start = places.Start(table);
        // Only an entry's first byte counts: with a table at 0x1FC516, 0x1FC518 is an entry and
        // 0x1FC517 is not.
        if (offset >= start && offset < start + kTableBytes && (offset - start) % kNumberEntryWidth == 0)
            return true;
    }
    return false;
}

bool CouldBeNumberEntry(std::int64_t offset)
{
    return offset >= kHeaderEnd && offset < kLargestCartridge && offset % kNumberEntryWidth == 0;
}

std::int64_t TablesEnd(const TablePlaces& places)
{
    // firstNameEntry is the first creature's entry, past entry 0, so 411 entries are added here
    // and not 412.
    return std::max({places.firstNameEntry + std::int64_t{kNameEntryLength} * kCreatureCount, places.list2 + kTableBytes,
                     places.list3 + kTableBytes, places.order + kTableBytes});
}

bool TableLocation::LastIndexChanged() const
{
    // Before the code's words have been accepted, lastIndex tells nothing, so the answer is false.
    return numbers == Numbers::ThroughCode
        && std::any_of(lastIndex.begin(), lastIndex.end(), [](std::uint32_t word) { return word != kLastCreatureIndex; });
}

TableLocation LocateTables(const RawFile& file, std::int64_t fileSize, const SupportedGame& release, int version)
{
    TableLocation found;
    // used starts as the release's own places, so each early return below still gives a full set.
    found.release = found.used = ReleasePlaces(release);

    // The release's known places first; what they do not hold, one search of the image.
    const std::int64_t names = NamesAtKnownPointer(file, fileSize, release.code);
    const std::int64_t known = KnownLookupStart(release.code, version);
    std::array<std::uint8_t, kLookupCodeLength> code{};
    // A known place counts only if the code really stands there; a changed image falls back to the
    // search.
    const bool codeKnown = known >= 0 && known + kLookupCodeLength <= fileSize
                        && ReadAll(file, known, code.data(), code.size()) && IsLookupCode(code.data());
    found.codeSearched = !codeKnown;
    // One pass looks for both, or for the one that is lacking; with both known, the image is not
    // searched.
    const Searched searched = names >= 0 && codeKnown ? Searched{} : SearchImage(file, fileSize, !codeKnown, names < 0);
    found.blocks = codeKnown ? std::vector<std::int64_t>{known} : searched.blocks;
    if (names >= 0) {
        found.namesThroughPointers = true;
        found.used.firstNameEntry = names + kNameEntryLength;
    } else if (const std::int64_t table = NameTableAmong(file, fileSize, searched.entryZeros, found.namePointers); table >= 0) {
        found.namesThroughPointers = found.namesSearched = true;
        found.used.firstNameEntry = table + kNameEntryLength;
    }
    // Without the code the number tables stay at the release's places; the names may still have
    // moved.
    if (found.blocks.empty())
        return found;
    // Nothing here tells which of the blocks the game runs, so no block's words are read.
    if (found.blocks.size() > 1) {
        found.numbers = TableLocation::Numbers::InDoubt;
        found.doubt = TableLocation::Doubt::TwoBlocks;
        return found;
    }
    if (!ReadAll(file, found.blocks.front(), code.data(), code.size()))
        return found;
    for (const TableWord& word : kTableWords)
        found.words.push_back({word.table, found.blocks.front() + word.at, WordAt(code.data() + word.at)});
    for (std::size_t i = 0; i < kLastIndexWords.size(); ++i)
        found.lastIndex[i] = WordAt(code.data() + kLastIndexWords[i]);
    JudgeWords(found, fileSize);

    // The tables may lie as in another version of the same game. AXVE with version byte 0 and the
    // places of revision 1 gets the row for 1; the row for 2 has the same places but comes later,
    // and the first match is kept.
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
    char code[kGameCodeLength] = {};
    std::uint8_t version = 0;
    std::size_t got = 0;
    std::size_t versionGot = 0;
    // Short reads pass here: a cut code matches no release, and a missing version byte becomes -1.
    if (problem || file.ReadAt(kGameCodeOffset, code, sizeof code, &got) || file.ReadAt(kVersionOffset, &version, 1, &versionGot))
        return std::nullopt;
    const int versionByte = versionGot == 1 ? version : -1;
    const SupportedGame* release = ReleaseFor(std::string_view(code, got), versionByte);
    if (!release)
        return std::nullopt;
    return LocateTables(file, size, *release, versionByte);
}
