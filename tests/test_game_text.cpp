/*
 * Checks how the game's bytes become text, and how names, list items and search keys are made from
 * that text. The byte set is tested directly through WesternSetEntry and in sequence through
 * DecodeGameText, with small helpers turning both results into QString. Some tests walk all 256
 * bytes to hold rules for the whole set, while the table-driven ones pin single cases. The
 * trimming tests run on decoded text, so they depend on the escapes that the decoding tests fix.
 */
#include <QSet>
#include <QTest>

#include "text/CreatureName.h"
#include "text/SearchKey.h"
#include "text/modTextSapp.h"

namespace {

// The size is passed along with the pointer, so zero bytes inside the array are decoded too and do
// not end the text.
QString Decode(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    return QString::fromStdString(DecodeGameText({data, static_cast<std::size_t>(bytes.size())}));
}

// A byte without an entry gives a null QString, which has no code points and so drops out of loops
// over the characters.
QString Entry(int byte)
{
    const char* entry = WesternSetEntry(static_cast<std::uint8_t>(byte));
    return entry ? QString::fromUtf8(entry) : QString();
}

// Both ends are included: Range(0x2E, 0x33) gives six bytes.
QList<int> Range(int first, int last)
{
    QList<int> bytes;
    for (int b = first; b <= last; ++b)
        bytes << b;
    return bytes;
}

} // namespace

class GameTextTest : public QObject {
    Q_OBJECT
private slots:
    void decodes_data();
    void decodes();
    void theSetHasItsShape();
    void everyNonAsciiCharacterIsOnePrecomposedCodePoint();
    void onlyTheTerminatorDecodesAsBackslashX();
    void nameTrimming_data();
    void nameTrimming();
    void itemNumbers_data();
    void itemNumbers();
    void looseSearchKeys_data();
    void looseSearchKeys();
};

void GameTextTest::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << "";
    // The explicit length keeps the final zero byte, which decodes to a space; without it the
    // array would end before that byte.
    QTest::newRow("goes on past 0xFF") << QByteArray("\xBB\xBC\xBD\xFF\x00", 5) << "ABC\\x ";
    QTest::newRow("0xFC takes an argument") << QByteArray("\xFC\x01\xBB") << "\\c\\h01A";
    // The second 0xFD is the argument of the first, so it becomes its hex escape and takes no
    // argument itself; 0xBB is then an ordinary A.
    QTest::newRow("argument 0xFD is not decoded") << QByteArray("\xFD\xFD\xBB") << "\\v\\hFDA";
    QTest::newRow("argument 0xFF is no terminator") << QByteArray("\xFC\xFF") << "\\c\\hFF";
    QTest::newRow("flag ends after one byte") << QByteArray("\xFC\xBB\xBB") << "\\c\\hBBA";
    // With no byte left for the argument, the control's own text is all that comes out.
    QTest::newRow("ends with 0xFC") << QByteArray("\xBB\xFC") << "A\\c";
    QTest::newRow("no entry 0x0A") << QByteArray("\x0A") << "\\h0A";
    QTest::newRow("no entry 0xA0") << QByteArray("\xA0") << "\\hA0";
    QTest::newRow("accented capital") << QByteArray("\x01") << "À";
    QTest::newRow("pieces joined") << QByteArray("\xBB\xD5") << "Aa";
    QTest::newRow("two ampersands") << QByteArray("\x2B\x2D") << "&&";
    QTest::newRow("controls") << QByteArray("\xFA\xFB\xFE") << "\\l\\p\\n";
    QTest::newRow("brackets and quotes") << QByteArray("\x34\xB1\xB2\xB3\xB4") << "[Lv][\"]\"[']'";
    QTest::newRow("digits and signs") << QByteArray("\xA1\xAA\xAB\xAC\xAD\xAE\xB8\xBA\xF0") << "09!?.-,/:";
    QTest::newRow("French letters") << QByteArray("\x10\x24\x1B\x5A\x68\x6F") << "ŒœéÍâí";
}

void GameTextTest::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Decode(bytes), text);
}

void GameTextTest::theSetHasItsShape()
{
    QList<int> withoutEntry = {0x0A, 0x14, 0x18, 0x1F, 0x27, 0x2A};
    // Together with the six single bytes these ranges hold 6 + 27 + 10 + 6 + 9 + 36, so 100 bytes
    // have no entry and 256 - 100 = 156 have one.
    withoutEntry << Range(0x2E, 0x33) << Range(0x36, 0x50) << Range(0x5E, 0x67) << Range(0x69, 0x6E)
                 << Range(0x70, 0x78) << Range(0x7D, 0xA0);
    int entries = 0;
    for (int b = 0; b < 256; ++b) {
        const bool hasEntry = WesternSetEntry(static_cast<std::uint8_t>(b)) != nullptr;
        // True when exactly one side holds, so both a missing entry and an unexpected one fail,
        // and the message names the byte.
        QVERIFY2(hasEntry != withoutEntry.contains(b), qPrintable(QStringLiteral("byte 0x%1").arg(b, 2, 16)));
        entries += hasEntry;
    }
    QCOMPARE(entries, 156);

    QCOMPARE(Entry(0x00), QStringLiteral(" "));
    for (int d = 0; d < 10; ++d)
        QCOMPARE(Entry(0xA1 + d), QString(QChar(u'0' + d)));
    // Capitals run from 0xBB to 0xD4 and small letters follow at once, from 0xD5 to 0xEE.
    for (int l = 0; l < 26; ++l) {
        QCOMPARE(Entry(0xBB + l), QString(QChar(u'A' + l)));
        QCOMPARE(Entry(0xD5 + l), QString(QChar(u'a' + l)));
    }
    const QList<int> controls = Range(0xFA, 0xFF);
    const QStringList controlTexts = {"\\l", "\\p", "\\c", "\\v", "\\n", "\\x"};
    for (int i = 0; i < controls.size(); ++i)
        QCOMPARE(Entry(controls[i]), controlTexts[i]);
}

void GameTextTest::everyNonAsciiCharacterIsOnePrecomposedCodePoint()
{
    // É must be U+00C9 alone; an E followed by a combining accent would give two code points and
    // fail the size check below.
    const QSet<char32_t> expected = {
        0xC0, 0xC1, 0xC2, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD2, 0xD3, 0xD4, 0xD9,
        0xDA, 0xDB, 0xC4, 0xD6, 0xDC, 0xDF, 0xE0, 0xE1, 0xE2, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED,
        0xEE, 0xEF, 0xF2, 0xF3, 0xF9, 0xFA, 0xE4, 0xF6, 0xFC, 0x152, 0x153, 0xB0, 0xAA, 0xBF, 0xA1, 0xB7};
    QSet<char32_t> found;
    for (int b = 0; b < 256; ++b) {
        const QString entry = Entry(b);
        const QList<uint> codePoints = entry.toUcs4();
        for (const uint codePoint : codePoints) {
            // ASCII is left out because it may repeat: 0x2B and 0x2D both give an ampersand.
            if (codePoint < 0x80)
                continue;
            // A non-ASCII character stands alone in its entry, never combined.
            QCOMPARE(codePoints.size(), 1);
            // Checked before the insert, since a set would swallow a duplicate silently.
            QVERIFY2(!found.contains(codePoint), qPrintable(QStringLiteral("U+%1 twice").arg(codePoint, 4, 16)));
            found.insert(codePoint);
        }
    }
    QCOMPARE(found, expected);
    // The set comparison does not say which byte gives which character, so these three are pinned
    // one by one.
    QCOMPARE(Entry(0x15), QStringLiteral("ß"));
    QCOMPARE(Entry(0x28), QStringLiteral("°"));
    QCOMPARE(Entry(0xAF), QStringLiteral("·"));
}

void GameTextTest::onlyTheTerminatorDecodesAsBackslashX()
{
    for (int b = 0; b < 256; ++b) {
        // Each byte alone, and as an argument of 0xFC: its hex escape.
        for (const QByteArray& bytes : {QByteArray(1, static_cast<char>(b)), QByteArray("\xFC") + char(b)}) {
            const QString text = Decode(bytes);
            const bool isTerminator = bytes.size() == 1 && b == 0xFF;
            QCOMPARE(text.contains(QStringLiteral("\\x")), isTerminator);
            // A text ending in a backslash could join the next one: followed by 0xEC, a small x,
            // it would read as a terminator.
            QCOMPARE(text.endsWith(QLatin1Char('\\')), false);
        }
    }
}

// Each entry is eleven bytes and is decoded whole, including what follows the terminator; the
// trimming then works on the text.
void GameTextTest::nameTrimming_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("name");
    QTest::newRow("terminated") << QByteArray("\xBB\xBC\xBD\xFF\0\0\0\0\0\0\0", 11) << "ABC";
    QTest::newRow("starts with 0xFF") << QByteArray("\xFF\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB") << "";
    // Without a terminator the last character is dropped: eleven letters up to K leave ten, up to
    // J.
    QTest::newRow("eleven letters") << QByteArray("\xBB\xBC\xBD\xBE\xBF\xC0\xC1\xC2\xC3\xC4\xC5") << "ABCDEFGHIJ";
    // The accented letter takes two bytes in UTF-8 and must go as a whole; cutting one byte would
    // leave a broken character.
    QTest::newRow("ends in an accented letter") << QByteArray("\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\x01")
                                                << "AAAAAAAAAA";
    // One character goes, not one entry: of the four characters that 0x34 gives, only the closing
    // bracket is lost.
    QTest::newRow("ends in a bracket text") << QByteArray("\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\xBB\x34")
                                            << "AAAAAAAAAA[Lv";
    // Decodes to A\c\hFFB\x and six spaces. The cut falls at \x, so the 0xFF that is an argument
    // does not end the name.
    QTest::newRow("argument 0xFF is kept") << QByteArray("\xBB\xFC\xFF\xBC\xFF\0\0\0\0\0\0", 11) << "A\\c\\hFFB";
}

void GameTextTest::nameTrimming()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(TrimDecodedName(Decode(entry).toStdString())), name);
}

void GameTextTest::itemNumbers_data()
{
    QTest::addColumn<int>("creature");
    QTest::addColumn<QString>("item");
    // The number is the index plus one, in three capital hex digits: 410 becomes 411, which is
    // 19B.
    QTest::newRow("first") << 0 << "001. Abc";
    QTest::newRow("tenth") << 9 << "00A. Abc";
    QTest::newRow("160th") << 159 << "0A0. Abc";
    QTest::newRow("last") << 410 << "19B. Abc";
}

void GameTextTest::itemNumbers()
{
    QFETCH(int, creature);
    QFETCH(QString, item);
    QCOMPARE(QString::fromStdString(CreatureItemText(creature, "Abc")), item);
}

void GameTextTest::looseSearchKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("apostrophe") << "FARFETCH'D" << "farfetchd";
    QTest::newRow("the game's own apostrophe sign") << "FARFETCH[']D" << "farfetchd";
    QTest::newRow("spaces and a full stop") << "Mr. Mime" << "mrmime";
    QTest::newRow("hyphen") << "HO-OH" << "hooh";
    // A single letter in brackets goes together with them, while in the next row the two letters
    // stay and only the brackets go.
    QTest::newRow("a sign at the end") << "NIDORAN[f]" << "nidoran";
    QTest::newRow("a sign of two letters") << "AB[Lv]5" << "ab5";
    QTest::newRow("accents as SearchKey takes them") << "Lóbelrimé Œ" << "lobelrimeoe";
    // Nothing is left to search by, so the key is empty.
    QTest::newRow("signs without a letter") << "¿¡°·" << "";
    QTest::newRow("digits stay") << "PORYGON2" << "porygon2";
}

void GameTextTest::looseSearchKeys()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QCOMPARE(QString::fromStdString(LooseSearchKey(text.toStdString())), key);
}

QTEST_GUILESS_MAIN(GameTextTest)
#include "test_game_text.moc"
