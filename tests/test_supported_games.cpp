/*
 * Checks the table of supported games against addresses written out here, independently of the
 * table itself. LookUpGame is asked for each of ten game codes and for codes that almost match,
 * which must give a null pointer. The offset functions are then tried at the first and last
 * creature, and the ends of the tables are checked against one another, because the three number
 * tables follow each other without a gap.
 */
#include <QTest>

#include "rom/SupportedGames.h"

class SupportedGamesTest : public QObject {
    Q_OBJECT
private slots:
    void everyRowIsFoundByItsCode_data();
    void everyRowIsFoundByItsCode();
    void nearMissesAreUnsupported_data();
    void nearMissesAreUnsupported();
    void entryOffsets_data();
    void entryOffsets();
    void tablesEndAtTheirLastByte();
};

void SupportedGamesTest::everyRowIsFoundByItsCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("firstNameEntry");
    QTest::addColumn<int>("list2Table");
    QTest::addColumn<int>("list3Table");
    // In each of these rows list2Table lies 0x336 past list3Table. That is 822 bytes, or 411
    // entries of two bytes, and it is the distance that everyRowIsFoundByItsCode compares with
    // kList3ToList2Distance.
    QTest::newRow("AXVE") << "AXVE" << "Tavrel Ruby (English)" << 0x1F7177 << 0x1FC516 << 0x1FC1E0;
    QTest::newRow("AXPE") << "AXPE" << "Tavrel Sapphire (English)" << 0x1F7107 << 0x1FC4A6 << 0x1FC170;
    QTest::newRow("BPEE") << "BPEE" << "Tavrel Emerald (English)" << 0x3185D3 << 0x31DC82 << 0x31D94C;
    QTest::newRow("BPRE") << "BPRE" << "Tavrel Fire Red (English)" << 0x245EEB << 0x251FEE << 0x251CB8;
    QTest::newRow("BPGE") << "BPGE" << "Tavrel Leaf Green (English)" << 0x245EC7 << 0x251FCA << 0x251C94;
    QTest::newRow("AXVF") << "AXVF" << "Tavrel Rubis (Français)" << 0x1FF57F << 0x204962 << 0x20462C;
    QTest::newRow("AXPF") << "AXPF" << "Tavrel Saphi (Français)" << 0x1FF50F << 0x2048F2 << 0x2045BC;
    QTest::newRow("BPEF") << "BPEF" << "Tavrel Emeraude (Français)" << 0x320103 << 0x3257F2 << 0x3254BC;
    QTest::newRow("BPRF") << "BPRF" << "Tavrel Rouge Feu (Français)" << 0x2402F7 << 0x24C43E << 0x24C108;
    QTest::newRow("BPGF") << "BPGF" << "Tavrel Vert Feuille (Français)" << 0x2402D3 << 0x24C41A << 0x24C0E4;
}

void SupportedGamesTest::everyRowIsFoundByItsCode()
{
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(int, firstNameEntry);
    QFETCH(int, list2Table);
    QFETCH(int, list3Table);

    const SupportedGame* game = LookUpGame(code.toStdString());
    QVERIFY(game);
    // The title is passed with its length, as a view need not end in a zero byte, and as UTF-8
    // because of the accents.
    QCOMPARE(QString::fromUtf8(game->title.data(), static_cast<qsizetype>(game->title.size())), title);
    QCOMPARE(game->firstNameEntry, firstNameEntry);
    QCOMPARE(game->list2Table, list2Table);
    QCOMPARE(game->list3Table, list3Table);
    QCOMPARE(game->list2Table - game->list3Table, kList3ToList2Distance);
}

void SupportedGamesTest::nearMissesAreUnsupported_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::newRow("lower case") << QByteArray("axve");
    QTest::newRow("one letter lower") << QByteArray("AXVe");
    QTest::newRow("last letter a space") << QByteArray("AXV ");
    // Built with an explicit length, since a plain literal would end at its first zero byte.
    QTest::newRow("four zero bytes") << QByteArray(4, '\0');
    QTest::newRow("three letters") << QByteArray("AXV");
    QTest::newRow("five letters") << QByteArray("AXVEE");
    QTest::newRow("empty") << QByteArray();
}

void SupportedGamesTest::nearMissesAreUnsupported()
{
    QFETCH(QByteArray, code);
    // The view is made from pointer and length, so that the zero bytes and the wrong lengths reach
    // the lookup as they are.
    QCOMPARE(LookUpGame(std::string_view(code.constData(), static_cast<std::size_t>(code.size()))), nullptr);
}

void SupportedGamesTest::entryOffsets_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("creature");
    QTest::addColumn<int>("name");
    QTest::addColumn<int>("list2");
    QTest::addColumn<int>("list3");
    QTest::newRow("AXVE first") << "AXVE" << 0 << 0x1F7177 << 0x1FC516 << 0x1FC1E0;
    // Names take 11 bytes and numbers two. For creature 410 that is 4510 (0x119E) past 0x1F7177,
    // giving 0x1F8315, and 820 (0x334) past each number table.
    QTest::newRow("AXVE last") << "AXVE" << 410 << 0x1F8315 << 0x1FC84A << 0x1FC514;
    QTest::newRow("BPEF last") << "BPEF" << 410 << 0x320103 + 11 * 410 << 0x325B26 << 0x3257F0;
}

void SupportedGamesTest::entryOffsets()
{
    QFETCH(QString, code);
    QFETCH(int, creature);
    QFETCH(int, name);
    QFETCH(int, list2);
    QFETCH(int, list3);
    const SupportedGame& game = *LookUpGame(code.toStdString());
    QCOMPARE(NameEntryOffset(game, creature), name);
    QCOMPARE(List2EntryOffset(game, creature), list2);
    QCOMPARE(List3EntryOffset(game, creature), list3);
}

void SupportedGamesTest::tablesEndAtTheirLastByte()
{
    // The List3 table ends where the List2 table starts, which the order table follows.
    const SupportedGame& ruby = *LookUpGame("AXVE");
    // The last list3 entry is at 0x1FC514; two bytes on is 0x1FC516, where list2 begins.
    QCOMPARE(List3EntryOffset(ruby, 410) + 2, ruby.list2Table);
    // Order entries are counted from 1, unlike creatures, which are counted from 0. Entry 1 is
    // therefore the first of its table, at 0x1FC84C.
    QCOMPARE(OrderEntryOffset(ruby, 1), List2EntryOffset(ruby, 410) + 2);
    // The end is the first byte after the order table: 0x1FC84C plus 822 bytes.
    QCOMPARE(TablesEnd(ruby), std::int64_t{0x1FCB82});

    // Takes the largest end over the whole table. The end itself is one byte too far, so 1 is
    // taken off to get the last byte that is used.
    std::int64_t highest = 0;
    for (const auto& game : kSupportedGames)
        highest = std::max(highest, TablesEnd(game));
    QCOMPARE(highest - 1, std::int64_t{0x325E5D});  // the last entry of BPEF's order table
}

QTEST_GUILESS_MAIN(SupportedGamesTest)
#include "test_supported_games.moc"
