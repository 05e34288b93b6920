// Measures the editor's costs that a user can feel: opening an image, showing and saving
// one creature, the CSV round trip of all creatures, and start-up to a shown window.
#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#ifdef ZZE_COMPANION
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#endif

#include "editing/CreatureCatalog.h"
#include "editing/CreatureCsv.h"
#include "editing/CreatureImport.h"
#include "editing/CreatureRows.h"
#include "editing/ImageEdit.h"
#include "writes/ImageFile.h"
#include "editing/NumberEntries.h"
#include "editing/PatchCommands.h"
#include "files/FileWithLimit.h"
#include "files/RawFile.h"
#include "editing/SaveCreature.h"
#include "editing/WriteUndo.h"
#include "files/FileSystem.h"
#include "StateFolder.h"
#include "ExpansionRom.h"
#include "SyntheticRom.h"
#include "TestFiles.h"
#include "rom/GameCode.h"
#include "writes/WriteHistory.h"
#include "app/Artwork.h"
#include "app/ControlTable.h"
#include "app/LayoutScale.h"
#include "app/frmMain.h"

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// One image per size, made once.
std::string ImagePath(qsizetype size)
{
    const QString path = Folder().filePath(QStringLiteral("image-%1.gba").arg(size));
    if (!QFile::exists(path))
        UnmodifiedRom(*LookUpGame("BPEE"), size).WriteTo(path);
    return path.toStdString();
}

const SupportedGame& Emerald()
{
    return *LookUpGame("BPEE");
}

void OpenImage(benchmark::State& state)
{
    const std::string path = ImagePath(static_cast<qsizetype>(state.range(0)) * 1024 * 1024);
    for (auto _ : state) {
        const ImageFile image(path, ImageFile::Use::Read);
        benchmark::DoNotOptimize(LoadCreatureCatalog(image));
    }
}
BENCHMARK(OpenImage)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

// The same open of a 32 MiB image whose lookup code another build put elsewhere: the whole
// image is searched for it, against OpenImage/32, whose code is at the release's place.
void OpenImageWithMovedCode(benchmark::State& state)
{
    const QString path = Folder().filePath(QStringLiteral("moved-code.gba"));
    if (!QFile::exists(path)) {
        SyntheticRom rom = UnmodifiedRom(Emerald(), 32 * 1024 * 1024);
        rom.Bytes().replace(KnownCodeStart(Emerald()), kLookupCodeLength, QByteArray(kLookupCodeLength, '\xFF'));
        rom.PlantLookupCode(0x1F00000, ReleasePlaces(Emerald()));
        rom.WriteTo(path);
    }
    for (auto _ : state) {
        const ImageFile image(path.toStdString(), ImageFile::Use::Read);
        const CreatureCatalog catalog = LoadCreatureCatalog(image);
        if (!catalog.table.located.codeSearched || catalog.table.located.numbers != TableLocation::Numbers::ThroughCode)
            state.SkipWithError("the moved code was not found by searching");
        benchmark::DoNotOptimize(catalog);
    }
}
BENCHMARK(OpenImageWithMovedCode)->Unit(benchmark::kMicrosecond);

// Expansions, made once: against OpenImage/32 and ExportAllCreatures (411 creatures).
std::string ExpansionPath(ExpansionKind kind)
{
    const QString path = Folder().filePath(QStringLiteral("expansion-%1.gba").arg(static_cast<int>(kind)));
    if (!QFile::exists(path))
        WriteWholeFile(path, MakeExpansion(kind).bytes);
    return path.toStdString();
}

// Fire Red's 1,267 creatures (32 MiB; its code where the release keeps it: no search), and a
// decompilation build's 1,206 (its code elsewhere: the image searched once).
void OpenExpansion(benchmark::State& state)
{
    const auto kind = static_cast<ExpansionKind>(state.range(0));
    const std::string path = ExpansionPath(kind);
    for (auto _ : state) {
        const ImageFile image(path, ImageFile::Use::Read);
        const CreatureCatalog catalog = LoadCreatureCatalog(image);
        if (catalog.names.size() <= static_cast<std::size_t>(kCreatureCount))
            state.SkipWithError("the expansion's creatures were not found");
        benchmark::DoNotOptimize(catalog);
    }
}
BENCHMARK(OpenExpansion)
    ->Arg(static_cast<int>(ExpansionKind::FireRedHooked))
    ->Arg(static_cast<int>(ExpansionKind::SeparateTables))
    ->Unit(benchmark::kMicrosecond);

void ExportExpansion(benchmark::State& state)
{
    const std::string path = ExpansionPath(ExpansionKind::FireRedHooked);
    for (auto _ : state) {
        const ImageFile image(path, ImageFile::Use::Read);
        const CreatureCatalog catalog = LoadCreatureCatalog(image.File());
        benchmark::DoNotOptimize(ExportCreatureCsv(ReadCreatureRows(image.File(), catalog).rows));
    }
}
BENCHMARK(ExportExpansion)->Unit(benchmark::kMillisecond);

// An image with a history of so many writes, made once in a state folder of its own: each write
// one list2 entry, in turn, so that the later writes overwrite the earlier ones' entries and
// taking back any of them means taking back every later one first.
struct ImageWithHistory {
    std::string path;
};
const ImageWithHistory& HistoryOf(int writes)
{
    static const StateFolder state;
    static std::map<int, ImageWithHistory> made;
    ImageWithHistory& image = made[writes];
    if (!image.path.empty())
        return image;
    std::vector<std::string> before;
    ListFolder(HistoryFolder(), before);
    image.path = Folder().filePath(QStringLiteral("history-%1.gba").arg(writes)).toStdString();
    SyntheticRom rom = UnmodifiedRom(Emerald(), kSixteenMiB);
    const RawFile kept = [&] {
        rom.WriteTo(QString::fromStdString(image.path));
        return RawFile(image.path, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
    }();
    FileFacts facts;
    kept.Facts(facts);
    std::string records;
    for (int k = 0; k < writes; ++k) {
        HistoryRecord record;
        record.sequence = k + 1;
        record.order = static_cast<std::uint64_t>(k + 1);
        record.time = k;
        record.program = "benchmarks";
        record.command = "set";
        record.place = ResolvedPath(image.path);
        record.born = facts.born;
        record.write = {NewWriteId(), kept.Identity(), "BPEE", 0, {}};
        const int creature = k % kCreatureCount;
        const std::int32_t offset = List2EntryOffset(Emerald(), creature);
        const auto old = static_cast<quint16>(static_cast<quint8>(rom.Bytes()[offset]) | static_cast<quint8>(rom.Bytes()[offset + 1]) << 8);
        const auto now = static_cast<quint16>((old + 1) % 901);
        record.write.entries.push_back({offset, {static_cast<std::uint8_t>(old & 0xFF), static_cast<std::uint8_t>(old >> 8)},
                                        {static_cast<std::uint8_t>(now & 0xFF), static_cast<std::uint8_t>(now >> 8)}});
        rom.SetList2(creature, now);
        if (k == 0)
            AppendToHistory(record);  // makes the image's history file: the one name the folder did not hold
        else
            records += EncodeHistoryRecord(record);
    }
    rom.WriteTo(QString::fromStdString(image.path));
    std::vector<std::string> names;
    ListFolder(HistoryFolder(), names);
    for (const std::string& name : names)
        if (std::find(before.begin(), before.end(), name) == before.end() && name.find("lock") == std::string::npos)
            std::ofstream(JoinPath(HistoryFolder(), name), std::ios::binary | std::ios::app) << records;
    return image;
}

// history, and what undo --dry-run of the oldest write would take back, on 10,000 writes
// against 100: the cost of the listing grows as the records do.
void ShowHistory(benchmark::State& state)
{
    const ImageWithHistory& image = HistoryOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const HistoryOutcome shown = ShowWriteHistory(image.path);
        if (shown.writes.size() != static_cast<std::size_t>(state.range(0)))
            state.SkipWithError("the history does not hold every write");
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(ShowHistory)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void UndoOldestDryRun(benchmark::State& state)
{
    const ImageWithHistory& image = HistoryOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        UndoRequest request;
        request.romPath = image.path;
        request.dryRun = true;
        request.number = 1;
        const UndoOutcome undone = UndoWrites(request);
        if (undone.status != WriteOutcome::Status::DryRun)
            state.SkipWithError("the dry run of the undo was refused");
        benchmark::DoNotOptimize(undone);
    }
}
BENCHMARK(UndoOldestDryRun)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

void ShowOneCreature(benchmark::State& state)
{
    const std::string path = ImagePath(kSixteenMiB);
    for (auto _ : state) {
        const ImageFile image(path, ImageFile::Use::Read);
        benchmark::DoNotOptimize(ReadCreatureNumbers(image.File(), ReleasePlaces(Emerald()), 200));
    }
}
BENCHMARK(ShowOneCreature)->Unit(benchmark::kMicrosecond);

void SaveOneCreature(benchmark::State& state)
{
    const std::string path = ImagePath(kSixteenMiB);
    SaveRequest request;
    request.romPath = path;
    request.force = true;
    request.cause = {"benchmarks", "Save", {}};
    request.opened = ReadRomNameTable(RawFile(path, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail));
    std::uint16_t value = 0;
    for (auto _ : state) {
        value = static_cast<std::uint16_t>((value + 1) % 901);
        request.save = {200, value, value, std::nullopt, std::nullopt};
        if (SaveCreature(request).status != SaveOutcome::Status::Written)
            state.SkipWithError("the save did not go through");
    }
}
BENCHMARK(SaveOneCreature)->Unit(benchmark::kMicrosecond);

void ExportAllCreatures(benchmark::State& state)
{
    const std::string path = ImagePath(kSixteenMiB);
    for (auto _ : state) {
        const ImageFile image(path, ImageFile::Use::Read);
        const CreatureCatalog catalog = LoadCreatureCatalog(image.File());
        benchmark::DoNotOptimize(ExportCreatureCsv(ReadCreatureRows(image.File(), catalog).rows));
    }
}
BENCHMARK(ExportAllCreatures)->Unit(benchmark::kMillisecond);

// The companion's full import: open and lock, read the tables, plan, and write the changed
// entries in place through the journal, then record the write in the history. Every row
// changes both numbers, so all 822 entries are written. Unrecorded: the same, written without
// the history's record, to tell what the record costs.
template <bool recorded>
void ImportAllCreatures(benchmark::State& state)
{
    const std::string path = ImagePath(static_cast<qsizetype>(state.range(0)) * 1024 * 1024);
    for (auto _ : state) {
        ImageFile image(path, ImageFile::Use::Edit);
        const CreatureCatalog catalog = LoadCreatureCatalog(image);
        const std::vector<CreatureRow> rows = ReadCreatureRows(image.File(), catalog).rows;
        std::vector<CreatureRow> wanted = rows;
        for (CreatureRow& row : wanted) {
            row.list2 = static_cast<std::uint16_t>((row.list2 + 1) % 901);
            row.list3 = static_cast<std::uint16_t>((*row.list3 + 1) % 901);
        }
        const ImportPlan plan = PlanCreatureImport(ParseCreatureCsv(ExportCreatureCsv(wanted)), rows);
        const bool written = recorded ? !WritePatches(image, PatchesOf(catalog.table.located.used, plan.changes), {"benchmarks", "import", {}}).problem
                                      : !image.Write(PatchesOf(catalog.table.located.used, plan.changes));
        if (plan.changes.size() != 2u * kCreatureCount || !written)
            state.SkipWithError("the import did not write every entry");
    }
}
BENCHMARK(ImportAllCreatures<true>)->Name("ImportAllCreatures")->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(ImportAllCreatures<false>)->Name("ImportAllCreaturesUnrecorded")->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// The same import as the companion runs it, through the command that writes: the CSV read from
// its file, every entry changed, one of two CSVs in turn.
void ImportCommand(benchmark::State& state)
{
    const std::string path = ImagePath(static_cast<qsizetype>(state.range(0)) * 1024 * 1024);
    std::vector<CreatureRow> rows;
    {
        const ImageFile image(path, ImageFile::Use::Read);
        rows = ReadCreatureRows(image.File(), LoadCreatureCatalog(image.File())).rows;
    }
    std::vector<CreatureRow> shifted = rows;
    for (CreatureRow& row : shifted) {
        row.list2 = static_cast<std::uint16_t>((row.list2 + 1) % 901);
        row.list3 = static_cast<std::uint16_t>((*row.list3 + 1) % 901);
    }
    const std::string csvs[] = {path + ".shifted.csv", path + ".as-made.csv"};
    if (WriteWholeFileReplacing(csvs[0], ExportCreatureCsv(shifted)) || WriteWholeFileReplacing(csvs[1], ExportCreatureCsv(rows)))
        state.SkipWithError("cannot write the CSVs");
    std::size_t turn = 0;
    for (auto _ : state) {
        ImportRequest request;
        request.romPath = path;
        request.csvPath = csvs[turn++ % 2];
        request.cause = {"benchmarks", "import", {}};
        const ImportOutcome outcome = ImportCreatures(request);
        if (outcome.plan.changes.size() != 2u * kCreatureCount || outcome.problem)
            state.SkipWithError("the import did not write every entry");
    }
}
BENCHMARK(ImportCommand)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// The history's record of a full import alone: 822 entries appended to the image's history,
// which is trimmed to its newest writes as they gather.
void RecordAnImport(benchmark::State& state)
{
    HistoryRecord record;
    record.program = "benchmarks";
    record.command = "import numbers.csv";
    record.place = ImagePath(kSixteenMiB);
    record.write.gameCode = std::string(Emerald().code);
    for (const NumberTable table : {NumberTable::List2, NumberTable::List3})
        for (int creature = 0; creature < kCreatureCount; ++creature)
            record.write.entries.push_back({EntryOffset(ReleasePlaces(Emerald()), table, creature), {1, 0}, {2, 0}});
    for (auto _ : state)
        if (AppendToHistory(record))
            state.SkipWithError("the record was not kept");
}
BENCHMARK(RecordAnImport)->Unit(benchmark::kMillisecond);

bool FlushToDisk(const std::string& path)
{
    RawFile file(path, RawFile::Access::ReadWrite, RawFile::MissingFile::Fail);
    return file.IsOpen() && !file.Flush() && !file.Close();
}

// apply of a BPS patch of 1,000 number entries into a 32 MiB image, in place through its journal,
// one way and back; against CopyAndRename/32, what a whole-image patcher's write costs.
void ApplyBps(benchmark::State& state)
{
    const std::string path = ImagePath(32 * 1024 * 1024);
    std::string image;
    {
        const RawFile file(path, RawFile::Access::ReadOnly, RawFile::MissingFile::Fail);
        if (ReadWithLimit(file, kLargestPatchedImage, image))
            state.SkipWithError("cannot read the image");
    }
    const TablePlaces places = ReleasePlaces(Emerald());
    std::string changed = image;
    int entries = 0;
    for (const NumberTable table : {NumberTable::List2, NumberTable::List3, NumberTable::Order})
        for (int i = 0; i < kCreatureCount && entries < 1000; ++i, ++entries)
            changed[static_cast<std::size_t>(EntryOffset(places, table, i))] ^= 0x01;
    const std::string patches[] = {path + ".there.bps", path + ".back.bps"};
    if (WriteWholeFileReplacing(patches[0], EncodePatch(PatchFormat::Bps, DiffImages(image, changed), image))
        || WriteWholeFileReplacing(patches[1], EncodePatch(PatchFormat::Bps, DiffImages(changed, image), changed)))
        state.SkipWithError("cannot write the patches");
    std::size_t turn = 0;
    for (auto _ : state) {
        ApplyRequest request;
        request.romPath = path;
        request.patchPath = patches[turn++ % 2];
        request.cause = {"benchmarks", "apply", {}};
        const ApplyOutcome outcome = ApplyPatch(request);
        if (outcome.changes.size() != 1000u || outcome.status != WriteOutcome::Status::Written)
            state.SkipWithError("the patch did not write its 1,000 entries");
    }
}
BENCHMARK(ApplyBps)->Unit(benchmark::kMillisecond);

// The baseline of the import: a bare copy of the same image, flushed to the disk and renamed
// over it, the least that replaces a file without a moment where it is half written.
void CopyAndRename(benchmark::State& state)
{
    const std::string path = ImagePath(static_cast<qsizetype>(state.range(0)) * 1024 * 1024);
    const std::string copy = path + ".copy";
    for (auto _ : state) {
        std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
        if (!FlushToDisk(copy))
            state.SkipWithError("cannot flush the copy");
        std::filesystem::rename(copy, path);
    }
}
BENCHMARK(CopyAndRename)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

template <typename Window, typename... Arguments>
void ShowAndClose(benchmark::State& state, Arguments... arguments)
{
    for (auto _ : state) {
        auto window = std::make_unique<Window>(arguments...);
        window->show();
        benchmark::DoNotOptimize(QTest::qWaitForWindowExposed(window.get()));
    }
}

void EditorStartUp(benchmark::State& state)
{
    const QString programFolder = Folder().filePath(QStringLiteral("program"));
    QDir().mkpath(programFolder);
    ShowAndClose<frmMain>(state, programFolder);
}
BENCHMARK(EditorStartUp)->Unit(benchmark::kMillisecond);

// The editor's window as Qt alone makes it: the same widget tree, sizes, number list items,
// banner picture and icon, and none of the program's logic (no settings read, no document,
// no handlers, no watch of a file), so that EditorStartUp against it says what the program adds.
class BareEditorWindow final : public QMainWindow {
public:
    BareEditorWindow()
    {
        setWindowIcon(ProgramIcon());
        BuildControls(this, MainWindowControls());
        PlaceControls(this, MainWindowControls(),
                      LayoutScale(font(), FitsOf(this, MainWindowControls(), {{"List1", QStringLiteral("00A. Mabcdefghi")}})));
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        QStringList numbers;
        for (int k = 0; k <= 900; ++k)
            numbers << QString::number(k);
        for (const char* list : {"List2", "List3"})
            ControlOf<QListWidget>(this, list)->addItems(numbers);
    }
};

void BareQtWindowStartUp(benchmark::State& state)
{
    ShowAndClose<BareEditorWindow>(state);
}
BENCHMARK(BareQtWindowStartUp)->Unit(benchmark::kMillisecond);

#ifdef ZZE_COMPANION
// The companion's start-up: one process that answers --version, against the least a process
// costs (true).
void RunProcess(benchmark::State& state, const char* program, std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), program);
    arguments.push_back(nullptr);
    for (auto _ : state) {
        pid_t child = 0;
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&child, program, &quiet, nullptr, const_cast<char* const*>(arguments.data()), environ) != 0)
            state.SkipWithError("cannot start the program");
        int status = 0;
        waitpid(child, &status, 0);
        posix_spawn_file_actions_destroy(&quiet);
    }
}

void CompanionStartUp(benchmark::State& state)
{
    RunProcess(state, ZZE_COMPANION, {"--version"});
}
BENCHMARK(CompanionStartUp)->Unit(benchmark::kMillisecond);

void BareProcessStartUp(benchmark::State& state)
{
    RunProcess(state, "/bin/true", {});
}
BENCHMARK(BareProcessStartUp)->Unit(benchmark::kMillisecond);
#endif

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform warns about every window it cannot place; the figures matter here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication application(argc, argv);
    // The history of the benchmarks' writes stays in their own folder.
    qputenv("XDG_STATE_HOME", Folder().filePath(QStringLiteral("state")).toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
