/*
 * Tests ReadRomNameTable without a window: it takes an opened RawFile and returns a status, the
 * matched game, the code as read, the file size and the name entries. Images are made by
 * SyntheticRom, cut where a row asks for it and written to the single path that Path gives. The
 * tests share folder_, which init has to set before Path is used.
 */
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

#include "rom/RomNameTable.h"
#include "SyntheticRom.h"
#include "TestFiles.h"

namespace {

// Valid for a Loaded table only, since names is empty otherwise and the index is not checked.
QByteArray EntryBytes(const RomNameTable& table, int creature)
{
    const auto& entry = table.names[static_cast<std::size_t>(creature)];
    return QByteArray(reinterpret_cast<const char*>(entry.data()), static_cast<qsizetype>(entry.size()));
}

} // namespace

Q_DECLARE_METATYPE(RomNameTable::Status)

class RomNameTableTest : public QObject {
    Q_OBJECT
private slots:
    // Every case gets a fresh folder.
    void init()
    {
        // Replacing the pointer destroys the previous QTemporaryDir, which deletes its folder and
        // contents. QtTest calls init before each data row as well.
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }
    void readsTheWholeNameTable_data();
    void readsTheWholeNameTable();
    void sizeDecidesBetweenCompleteAndCut_data();
    void sizeDecidesBetweenCompleteAndCut();
    void unreadableFiles();

private:
    QString Path() const { return folder_->filePath(QStringLiteral("image.gba")); }
    std::unique_ptr<QTemporaryDir> folder_;
};

void RomNameTableTest::readsTheWholeNameTable_data()
{
    AddGameCodeRows();
}

void RomNameTableTest::readsTheWholeNameTable()
{
    QFETCH(QString, code);
    const SupportedGame& game = *LookUpGame(code.toStdString());
    // The image stops right where the tables end, so a reader asking for even one byte more would
    // fail here.
    SyntheticRom rom(game, TablesEnd(game));
    for (const AwkwardName& awkward : AwkwardNames())
        rom.SetNameEntry(awkward.creatureIndex, awkward.entry);
    QVERIFY(rom.WriteTo(Path()));

    const RomNameTable table = ReadRomNameTable(RawFile(Path().toStdString(), RawFile::Access::ReadOnly, RawFile::MissingFile::Fail));
    QCOMPARE(table.status, RomNameTable::Status::Loaded);
    // Compares addresses: the result must point at the entry the lookup returns, not at an equal
    // copy.
    QCOMPARE(table.game, &game);
    QCOMPARE(QString::fromStdString(table.gameCode), code);
    QCOMPARE(static_cast<int>(table.names.size()), kCreatureCount);
    // Both ends and the middle: a wrong entry length would shift later entries further and
    // further, up to the last index, 410.
    for (int i : {0, 1, 205, 409, 410})
        QCOMPARE(EntryBytes(table, i), rom.Bytes().mid(NameEntryOffset(game, i), kNameEntryLength));
    QCOMPARE(ReadWholeFile(Path()), rom.Bytes());
}

void RomNameTableTest::sizeDecidesBetweenCompleteAndCut_data()
{
    const SupportedGame& emerald = *LookUpGame("BPEF");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<RomNameTable::Status>("status");
    QTest::addColumn<QString>("gameCode");
    QTest::newRow("ends with its tables") << qsizetype(TablesEnd(emerald)) << RomNameTable::Status::Loaded << "BPEF";
    QTest::newRow("one byte short") << qsizetype(TablesEnd(emerald) - 1) << RomNameTable::Status::TooShort << "BPEF";
    QTest::newRow("header only") << qsizetype(0xC0) << RomNameTable::Status::TooShort << "BPEF";
    // The code starts at 0xAC, so a file of 0xAE bytes holds two of its letters. Such a part
    // matches no game and gives Unsupported, whereas TooShort needs a whole known code.
    QTest::newRow("code cut after two letters") << qsizetype(0xAE) << RomNameTable::Status::Unsupported << "BP";
    QTest::newRow("empty") << qsizetype(0) << RomNameTable::Status::Unsupported << "";
}

void RomNameTableTest::sizeDecidesBetweenCompleteAndCut()
{
    QFETCH(qsizetype, size);
    QFETCH(RomNameTable::Status, status);
    QFETCH(QString, gameCode);
    const QByteArray image = SyntheticRom(*LookUpGame("BPEF"), TablesEnd(*LookUpGame("BPEF"))).Bytes().left(size);
    QVERIFY(WriteWholeFile(Path(), image));

    const RomNameTable table = ReadRomNameTable(RawFile(Path().toStdString(), RawFile::Access::ReadOnly, RawFile::MissingFile::Fail));
    QCOMPARE(table.status, status);
    QCOMPARE(QString::fromStdString(table.gameCode), gameCode);
    // The size is reported for refused images too, while names are filled for Loaded alone.
    QCOMPARE(table.fileSize, std::int64_t{size});
    QCOMPARE(table.names.empty(), status != RomNameTable::Status::Loaded);
    QCOMPARE(ReadWholeFile(Path()), image);
}

void RomNameTableTest::unreadableFiles()
{
    // init has just made an empty folder, so the image does not exist. MissingFile::Fail must
    // report that and, as checked below, not create it.
    const RomNameTable missing = ReadRomNameTable(RawFile(Path().toStdString(), RawFile::Access::ReadOnly, RawFile::MissingFile::Fail));
    QCOMPARE(missing.status, RomNameTable::Status::CannotRead);
    QCOMPARE(missing.problem, FileProblem::System(ENOENT));
    QVERIFY(!QFile::exists(Path()));

    const RomNameTable folder = ReadRomNameTable(RawFile(folder_->path().toStdString(), RawFile::Access::ReadOnly, RawFile::MissingFile::Fail));
    QCOMPARE(folder.status, RomNameTable::Status::CannotRead);
    QCOMPARE(folder.problem, FileProblem::Of(FileProblem::Kind::NotRegularFile));
}

QTEST_GUILESS_MAIN(RomNameTableTest)
#include "test_rom_name_table.moc"
