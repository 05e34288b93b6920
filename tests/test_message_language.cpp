/*
 * Checks message translation from the inside out: first the choice of a language from locale
 * variables, then plural forms and placeholder filling, then lookups in a catalogue built byte by
 * byte, and last the built program run as a child process. The two table-driven tests take an
 * environment and the expected outcome from their data functions. The first passes that
 * environment through a lookup function, so the real one plays no part, while the process test
 * puts it in the child's environment. The process test is skipped unless ZZE_COMPANION is defined.
 */
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <locale.h>
#include <QTest>

#include <map>
#include <vector>

#include "cli/MessageLanguage.h"
#include "messages/MessageCatalogue.h"
#include "messages/Translation.h"

// The companion's messages: which language a user gets, and the catalogue they come from.
class MessageLanguageTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs slots by name: the one ending in _data fills a table, then its partner runs
    // once per row.
    void chosenAsGettextPrograms_data();
    void chosenAsGettextPrograms();
    void englishFormsAndPlaceholders();
    void damagedCatalogueStaysEnglish();
    void programSpeaksItsUsersLanguage_data();
    void programSpeaksItsUsersLanguage();
};

using Environment = std::map<std::string, std::string>;
// Registration lets QVariant hold the type, which addColumn and QFETCH need. The alias is needed
// too: the comma in std::map<std::string, std::string> would split the macro's argument in two.
Q_DECLARE_METATYPE(Environment)
Q_DECLARE_METATYPE(MessageLanguage)

void MessageLanguageTest::chosenAsGettextPrograms_data()
{
    QTest::addColumn<Environment>("environment");
    QTest::addColumn<MessageLanguage>("language");
    const auto english = MessageLanguage::English;
    const auto french = MessageLanguage::French;
    // The rows pin the precedence: the first non-empty of LC_ALL, LC_MESSAGES and LANG gives the
    // locale, and LANGUAGE may then override it.
    QTest::newRow("nothing set") << Environment{} << english;
    QTest::newRow("LANG French") << Environment{{"LANG", "fr_FR.UTF-8"}} << french;
    QTest::newRow("LANG French of Canada") << Environment{{"LANG", "fr_CA"}} << french;
    QTest::newRow("LANG German") << Environment{{"LANG", "de_DE.UTF-8"}} << english;
    QTest::newRow("LC_ALL=C over French") << Environment{{"LC_ALL", "C"}, {"LANG", "fr_FR.UTF-8"}} << english;
    // A locale of C or POSIX switches LANGUAGE off, so "fr" is ignored in this row and the next
    // but one would need a real locale to honour it.
    QTest::newRow("LC_ALL=C.UTF-8 over LANGUAGE") << Environment{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "fr"}} << english;
    QTest::newRow("LANG=POSIX") << Environment{{"LANG", "POSIX"}, {"LANGUAGE", "fr"}} << english;
    QTest::newRow("LC_MESSAGES over LANG") << Environment{{"LC_MESSAGES", "fr_BE.UTF-8"}, {"LANG", "en_GB.UTF-8"}} << french;
    QTest::newRow("LC_ALL over LC_MESSAGES") << Environment{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "fr_FR"}} << english;
    QTest::newRow("an empty LC_ALL is unset") << Environment{{"LC_ALL", ""}, {"LANG", "fr_FR.UTF-8"}} << french;
    QTest::newRow("LANGUAGE before LANG") << Environment{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:en"}} << french;
    // Languages without a catalogue are passed over: "de" is skipped and "fr" taken. If the whole
    // list is passed over, as with "de:it" below, LANG decides.
    QTest::newRow("LANGUAGE's first spoken one") << Environment{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de:fr"}} << french;
    QTest::newRow("LANGUAGE English first") << Environment{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "en:fr"}} << english;
    QTest::newRow("LANGUAGE none spoken") << Environment{{"LANG", "fr_FR.UTF-8"}, {"LANGUAGE", "de:it"}} << french;
}

void MessageLanguageTest::chosenAsGettextPrograms()
{
    QFETCH(Environment, environment);
    QFETCH(MessageLanguage, language);
    // Keeps unset (nullopt) apart from set but empty (""), so the empty LC_ALL row really reaches
    // the code under test.
    const auto lookup = [&](const char* name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        return found == environment.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    QCOMPARE(LanguageOfEnvironment(lookup), language);
}

void MessageLanguageTest::englishFormsAndPlaceholders()
{
    // Needs a name: an unnamed temporary would be destroyed at the end of this statement, before
    // the TrN calls.
    const ScopedCatalogue english(CatalogueOf(MessageLanguage::English));
    QCOMPARE(TrN("%1 entry", "%1 entries", 1), std::string("%1 entry"));
    // Zero takes the plural in English, whereas gettext's usual French rule counts it with one.
    // TrN only picks the form and leaves %1 for Fill.
    QCOMPARE(TrN("%1 entry", "%1 entries", 0), std::string("%1 entries"));
    QCOMPARE(TrN("%1 entry", "%1 entries", 2), std::string("%1 entries"));
    // Placeholders in any order, each once; a value's own % is kept as it is.
    QCOMPARE(Fill("%2 then %1", {"a%1", "b"}), std::string("b then a%1"));
    // A % with no digit after it is plain text, and %3 stays because only one value is given.
    QCOMPARE(Fill("100% of %1, %3", {"x"}), std::string("100% of x, %3"));
}

// A catalogue cut short or changed anywhere is never read past its end: each message stays English.
void MessageLanguageTest::damagedCatalogueStaysEnglish()
{
    // msgfmt's layout: magic, revision, count, the two tables' offsets, the hash table's size and offset.
    const auto word = [](std::vector<std::uint8_t>& bytes, std::uint32_t value) {
        // Lowest byte first, whatever the host's byte order.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    std::vector<std::uint8_t> bytes;
    // Seven words make 28 bytes, so the table of originals starts at 28 and that of translations,
    // one 8-byte entry later, at 36. The hash table is empty, and the strings start at 44.
    for (const std::uint32_t value : {0x950412deU, 0U, 1U, 28U, 36U, 0U, 44U})
        word(bytes, value);
    // Each entry is a length without the ending NUL, then an offset: "one" is 3 bytes at 44, and
    // with its NUL it puts "eins", 4 bytes, at 48.
    word(bytes, 3);
    word(bytes, 44);
    word(bytes, 4);
    word(bytes, 48);
    // The NULs are appended as single characters because a std::string made from one literal would
    // stop at the first of them.
    for (const char c : std::string("one") + '\0' + "eins" + '\0')
        bytes.push_back(static_cast<std::uint8_t>(c));
    // QByteArray compares the text, not the pointers, and turns a null result into an empty array,
    // so a failed lookup shows as a mismatch.
    QCOMPARE(QByteArray(MessageCatalogue(bytes.data(), bytes.size()).Find("one")), QByteArray("eins"));
    QVERIFY(!MessageCatalogue(bytes.data(), bytes.size()).Find("two"));
    // The whole catalogue is 53 bytes. Even at 52, where just the NUL after "eins" is cut off, the
    // lookup must fail, since a caller reading the result as a C string would run past the end.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        QVERIFY(!MessageCatalogue(bytes.data(), size).Find("one"));
    // Bytes 8 to 39 hold the count, the offsets, the hash table's fields, the original's entry and
    // the translation's length. One is changed at a time, in a fresh copy. Some changes may leave
    // the lookup working, so either no result or the exact translation passes.
    for (std::size_t at = 8; at < 40; ++at) {
        std::vector<std::uint8_t> changed = bytes;
        changed[at] = 0xFF;
        const MessageCatalogue catalogue(changed.data(), changed.size());
        const char* found = catalogue.Find("one");
        QVERIFY(!found || QByteArray(found) == "eins");
    }
}

// The built program, started as a user's shell starts it, with only the locale variables a row sets.
void MessageLanguageTest::programSpeaksItsUsersLanguage_data()
{
    QTest::addColumn<Environment>("environment");
    QTest::addColumn<QString>("usage");  // how --help starts its second line
    QTest::addColumn<bool>("frenchReason");  // the system's reason in French, where the system has it
    // The space before the colon is a no-break one, as French typography wants, so an ordinary
    // space would not match.
    const QString french = QStringLiteral("Utilisation\u00A0: zindle-zodad [OPTIONS] COMMANDE\n");
    const QString english = QStringLiteral("Usage: zindle-zodad [OPTIONS] SUBCOMMAND\n");
    QTest::newRow("LANG French") << Environment{{"LANG", "fr_FR.UTF-8"}} << french << true;
    QTest::newRow("LC_MESSAGES French") << Environment{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "C"}} << french << true;
    QTest::newRow("LC_ALL=C over French") << Environment{{"LC_ALL", "C"}, {"LANG", "fr_FR.UTF-8"}} << english << false;
    QTest::newRow("LANG German") << Environment{{"LANG", "de_DE.UTF-8"}} << english << false;
    QTest::newRow("nothing set") << Environment{} << english << false;
}

void MessageLanguageTest::programSpeaksItsUsersLanguage()
{
#ifndef ZZE_COMPANION
    // ZZE_COMPANION has to be a string literal holding the program's path, as QStringLiteral takes
    // nothing else.
    QSKIP("the program is started as a process on the build machine only");
#else
    QFETCH(Environment, environment);
    QFETCH(QString, usage);
    QFETCH(bool, frenchReason);
    QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is kept, but these four must go before the row's own are added.
    // Otherwise the tester's LANG would decide the "nothing set" row.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        system.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : environment)
        system.insert(QString::fromStdString(name), QString::fromStdString(value));
    QProcess program;
    program.setProcessEnvironment(system);
    program.start(QStringLiteral(ZZE_COMPANION), {QStringLiteral("--help")});
    // Also false when the program could not be started, so the exit code is read only after a real
    // run.
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split(QLatin1Char('\n'));
    // More than two pieces means at least two newlines: index 1 exists and its line was ended,
    // which makes it right to put back the newline that split removed.
    QVERIFY(lines.size() > 2);
    QCOMPARE(lines[1] + QLatin1Char('\n'), usage);

    // The system's reason in the messages' language: the C library's own words for it.
    const locale_t frenchWords = newlocale(LC_MESSAGES_MASK, "fr_FR.UTF-8", static_cast<locale_t>(0));
    // Elsewhere a missing locale only makes the expected reason fall back to std::strerror; on CI
    // that would hide a gap in the setup, so the row fails.
    if (frenchReason && !frenchWords && qEnvironmentVariable("CI") == QLatin1String("true"))
        QFAIL("the locale fr_FR.UTF-8 is missing: CI must make it");
    const QString reason = QString::fromUtf8(frenchReason && frenchWords ? strerror_l(ENOENT, frenchWords) : std::strerror(ENOENT));
    // The locale can go now because reason holds its own copy of the text. The check matters, as
    // freelocale must not be given a null locale.
    if (frenchWords)
        freelocale(frenchWords);
    // The same QProcess is started again and keeps the row's environment. The file must not exist
    // in the working directory, so that opening it gives ENOENT.
    program.start(QStringLiteral(ZZE_COMPANION), {QStringLiteral("get"), QStringLiteral("absent.gba"), QStringLiteral("001")});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 1);
    const QString told = QString::fromUtf8(program.readAllStandardError());
    // Only the ending is compared, so the wording before the last colon may change freely; on
    // failure the whole message is printed.
    QVERIFY2(told.endsWith(QStringLiteral(": %1\n").arg(reason)), qPrintable(told));
#endif
}

// Provides a main with no GUI, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_GUILESS_MAIN(MessageLanguageTest)
#include "test_message_language.moc"
