/*
 * Installs the finished build into a temporary prefix with CMake and checks what lands there:
 * files, icons, desktop entry, metainfo, manual pages and versions. The first slot fills the
 * prefix and the later slots read from it, so Qt Test skips them all if the installation fails.
 * Two slots work from the build folder instead: one builds a Debian package and unpacks it in its
 * own temporary folder, the other opens the Windows icon. Outside tools do much of the judging,
 * and a missing one either fails or skips its slot, depending on the slot.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <QLabel>

#include "app/frmAbout.h"
#include "widgets/ProgramFolder.h"

namespace {
// Every manual page, where it is installed under share/man.
constexpr const char* kManualPages[] = {"man1/zindle-zodad.1.gz", "man1/zindle-zodad-editor.1.gz", "fr/man1/zindle-zodad.1.gz"};
} // namespace

class InstalledTreeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void holdsProgramReadMeDesktopEntryAndIcons();
    void desktopEntryIsValid();
    void metainfoIsValid();
    void manualPagesAreWrittenForReading();
    void packageHoldsStrippedPrograms();
    void windowsIconHoldsEverySize();
    void installedProgramFindsItsReadMe();
    void everyPartSaysTheAboutWindowsVersion();

private:
    // Joins the prefix and a relative path without looking at the disk, so callers test for
    // existence themselves.
    QString Installed(const QString& relative) const { return prefix_.filePath(relative); }
    // Shared by all slots and deleted with the test object. A slot that changed this tree would
    // change what the later ones see.
    QTemporaryDir prefix_;
};

void InstalledTreeTest::initTestCase()
{
    QVERIFY(prefix_.isValid());
    QProcess install;
    // With both channels merged, readAll() below also carries what CMake wrote to standard error,
    // so a failed installation shows its reason in the test log.
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(ZZE_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(ZZE_BUILD_DIR), QStringLiteral("--prefix"), prefix_.path()});
    // False after two minutes, and also when CMake could not be started, so it comes before the
    // exit code, which means something only for a process that has ended.
    QVERIFY(install.waitForFinished(120000));
    QVERIFY2(install.exitCode() == 0, install.readAll().constData());
}

void InstalledTreeTest::holdsProgramReadMeDesktopEntryAndIcons()
{
    for (const char* name : {"bin/zindle-zodad-editor", "bin/zindle-zodad"}) {
        const QFileInfo program(Installed(QLatin1String(name)));
        QVERIFY2(program.isFile() && program.isExecutable(), name);
    }
    QVERIFY(QFileInfo(Installed(QStringLiteral("share/zindle-zodad-editor/Readme.txt"))).size() > 0);
    QVERIFY(QFileInfo::exists(Installed(QStringLiteral("share/applications/zindle-zodad-editor.desktop"))));
    // One arg() call fills both places of %1x%1, so 16 gives the folder 16x16. A null image covers
    // a missing file as well as one that cannot be decoded, and the size comparison catches an
    // icon put in the wrong folder.
    for (const int side : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString icon = Installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/zindle-zodad-editor.png").arg(side));
        const QImage image(icon);
        QVERIFY2(!image.isNull(), qPrintable(icon));
        QCOMPARE(image.size(), QSize(side, side));
        QVERIFY(image.hasAlphaChannel());
    }
    // A build's own files stay out of the installed tree.
    QVERIFY(!QFileInfo::exists(Installed(QStringLiteral("bin/Readme.txt"))));
    QVERIFY(!QFileInfo::exists(Installed(QStringLiteral("bin/qvsettings.ini"))));
}

void InstalledTreeTest::desktopEntryIsValid()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    QVERIFY2(!validator.isEmpty(), "desktop-file-validate (package desktop-file-utils) is missing");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {Installed(QStringLiteral("share/applications/zindle-zodad-editor.desktop"))});
    QVERIFY(validate.waitForFinished(30000));
    const QByteArray output = validate.readAll();
    // An exit status of 0 is not enough: anything the validator prints, even a remark it does not
    // count as an error, fails the slot and becomes the failure message.
    QVERIFY2(validate.exitCode() == 0 && output.trimmed().isEmpty(), output.constData());
}

void InstalledTreeTest::metainfoIsValid()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    QVERIFY2(!validator.isEmpty(), "appstreamcli (package appstream) is missing");
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    // --no-net keeps the validator from looking up the URLs in the file, so the result does not
    // depend on a network connection.
    validate.start(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"),
                               Installed(QStringLiteral("share/metainfo/org.example.zindle_zodad_editor.metainfo.xml"))});
    QVERIFY(validate.waitForFinished(60000));
    QVERIFY2(validate.exitCode() == 0, validate.readAll().constData());
}

// The pages, compressed as Debian wants them, read as a user reads them: each command of the
// companion, its CSV format and exit statuses, and a SEE ALSO that exists; the companion's in
// French too, from where man -L fr looks.
void InstalledTreeTest::manualPagesAreWrittenForReading()
{
    // Presence is checked before man is looked for, so a machine without man still gets this much
    // of the test before the skip.
    for (const char* page : kManualPages)
        QVERIFY2(QFileInfo::exists(Installed(QStringLiteral("share/man/") + QLatin1String(page))), page);
    const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
    if (man.isEmpty())
        QSKIP("man is not installed; the pages' presence was checked");
    // Gives the page as man prints it, or an empty string when man reports failure. The empty
    // string then fails the contains() checks of the callers, so they need no error handling of
    // their own.
    auto read = [&](const char* page, const char* language) {
        QProcess reader;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // man searches only this tree, so a copy of the pages installed on the machine cannot
        // stand in for a missing one.
        environment.insert(QStringLiteral("MANPATH"), Installed(QStringLiteral("share/man")));
        environment.insert(QStringLiteral("MANPAGER"), QStringLiteral("cat"));
        // Wide lines keep the phrases looked for in one piece. At 80 columns a text such as
        // "hexadecimal, 001 to 19B" could be broken across two lines and contains() would miss it.
        environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("200"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));  // accents as they are
        reader.setProcessEnvironment(environment);
        reader.start(man, {QStringLiteral("-L"), QLatin1String(language), QLatin1String(page)});
        reader.waitForFinished(60000);
        return reader.exitCode() == 0 ? QString::fromUtf8(reader.readAllStandardOutput()) : QString();
    };
    const QString english = read("zindle-zodad", "en");
    for (const char* part : {"SYNOPSIS", "CSV FORMAT", "EXIT STATUS", "FILES", "EXAMPLES", "SEE ALSO", "zindle-zodad-editor(1)",
                             "hexadecimal, 001 to 19B", "UTF-16"})
        QVERIFY2(english.contains(QLatin1String(part)), part);
    const QString french = read("zindle-zodad", "fr");
    // These texts go through fromUtf8, not QLatin1String as the English ones do: é and the
    // no-break space U+00A0 take two bytes each in UTF-8, and Latin-1 would read them as two
    // characters and never match.
    for (const char* part : {"NOM", "SYNOPSIS", "COMMANDES", "FORMAT CSV", "CODE DE RETOUR", "FICHIERS", "EXEMPLES", "VOIR AUSSI",
                             "zindle-zodad-editor(1)", "hexadécimal, de 001 à 19B", "number,name,list2,list3", "UTF-16",
                             "erreur\u00A0:"})
        QVERIFY2(french.contains(QString::fromUtf8(part)), part);
    // The command lines are the same in both languages, placeholders included, so one list serves
    // both pages.
    for (const QString& companion : {english, french})
        for (const char* command : {"info ROM", "list ROM", "export ROM", "import ROM CSV", "get ROM CREATURE",
                                    "set ROM CREATURE", "check ROM"})
            QVERIFY2(companion.contains(QLatin1String(command)), command);
    // The other direction of the cross-reference: the companion's page was checked above for
    // naming the editor's.
    QVERIFY(read("zindle-zodad-editor", "en").contains(QStringLiteral("zindle-zodad(1)")));
}

void InstalledTreeTest::packageHoldsStrippedPrograms()
{
    for (const char* tool : {"dpkg-deb", "readelf"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    QTemporaryDir work;
    QProcess cpack;
    cpack.setProcessChannelMode(QProcess::MergedChannels);
    // cpack takes its configuration from the folder it runs in, hence the build folder, while -B
    // sends the package to the temporary one. Without -B, packages left by earlier builds could be
    // counted below.
    cpack.setWorkingDirectory(QStringLiteral(ZZE_BUILD_DIR));
    cpack.start(QStringLiteral(ZZE_CPACK_COMMAND), {QStringLiteral("-B"), work.path()});
    QVERIFY(cpack.waitForFinished(300000));
    QVERIFY2(cpack.exitCode() == 0, cpack.readAll().constData());
    const QStringList packages = QDir(work.path()).entryList({QStringLiteral("*.deb")});
    // packages.first() is used from here on, so there must be exactly one package.
    QCOMPARE(packages.size(), 1);

    const QString tree = work.filePath(QStringLiteral("tree"));
    QCOMPARE(QProcess::execute(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), work.filePath(packages.first()), tree}), 0);
    for (const char* file : {"usr/share/metainfo/org.example.zindle_zodad_editor.metainfo.xml",
                             "usr/share/doc/zindle-zodad-editor/copyright", "usr/share/applications/zindle-zodad-editor.desktop"})
        QVERIFY2(QFileInfo::exists(QDir(tree).filePath(QLatin1String(file))), file);
    for (const char* page : kManualPages)
        QVERIFY2(QFileInfo::exists(QDir(tree).filePath(QStringLiteral("usr/share/man/") + QLatin1String(page))), page);
    for (const char* program : {"usr/bin/zindle-zodad-editor", "usr/bin/zindle-zodad"}) {
        QProcess sections;
        sections.start(QStringLiteral("readelf"), {QStringLiteral("-S"), QDir(tree).filePath(QLatin1String(program))});
        QVERIFY(sections.waitForFinished(60000));
        const QByteArray table = sections.readAllStandardOutput();
        // Finding .text proves that readelf really listed the sections. Without it, empty output
        // from a failed run would pass the next line, which asks only for absence.
        QVERIFY2(table.contains(".text"), program);
        QVERIFY2(!table.contains(".symtab") && !table.contains(".debug_info"), program);
    }

    // Debian's own checks: no error, no warning, and built hardened as Debian's own packages
    // (no hardening tag even among the pedantic ones). CI has lintian; elsewhere it may be missing.
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    // A missing lintian skips the rest on a developer's machine, but where CI is "true" the skip
    // is passed over and the next line fails, so the check cannot drop out of CI unnoticed.
    if (lintian.isEmpty() && qEnvironmentVariable("CI") != QLatin1String("true"))
        QSKIP("lintian is not installed");
    QVERIFY2(!lintian.isEmpty(), "CI needs lintian");
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    // --fail-on ties the exit status to errors and warnings. --pedantic makes lintian print lesser
    // tags too, which leave the status at 0, so the hardening ones are searched for in the text
    // afterwards.
    check.start(lintian, {QStringLiteral("--pedantic"), QStringLiteral("--info"), QStringLiteral("--fail-on"),
                          QStringLiteral("error,warning"), work.filePath(packages.first())});
    QVERIFY(check.waitForFinished(300000));
    const QByteArray said = check.readAll();
    QVERIFY2(check.exitCode() == 0, said.constData());
    QVERIFY2(!said.contains("hardening-"), said.constData());
}

void InstalledTreeTest::windowsIconHoldsEverySize()
{
    // The path is joined from string literals, so ZZE_BUILD_DIR must expand to one. The icon is
    // read from the build folder, not from the installed tree.
    QImageReader reader(QStringLiteral(ZZE_BUILD_DIR "/app/zindle-zodad-editor.ico"), "ico");
    QCOMPARE(reader.imageCount(), 6);
    QList<int> sides;
    // The reader starts on the first image, so the loop reads before it jumps; a plain while would
    // leave out the 16 pixel one. The jump fails after the last image, which ends the loop.
    do {
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        QVERIFY(image.hasAlphaChannel());
        sides << image.width();
    } while (reader.jumpToNextImage());
    // Compares order as well as content: the same six sizes stored in another order fail.
    QCOMPARE(sides, (QList<int>{16, 24, 32, 48, 64, 256}));
}

void InstalledTreeTest::installedProgramFindsItsReadMe()
{
    const QString bin = Installed(QStringLiteral("bin"));
    QVERIFY(IsInstalledCopy(bin));
    // Canonical paths have ".." and symbolic links resolved, so two spellings of one file compare
    // equal. The canonical path of a missing file is empty, so a wrong ReadMePath does not match
    // the Read Me that was installed.
    QCOMPARE(QFileInfo(ReadMePath(bin)).canonicalFilePath(),
             QFileInfo(Installed(QStringLiteral("share/zindle-zodad-editor/Readme.txt"))).canonicalFilePath());
}

// The About window's version is the one the package, both programs, the Read Me and the manual
// pages give.
void InstalledTreeTest::everyPartSaysTheAboutWindowsVersion()
{
    const QString version = QStringLiteral(ZZE_VERSION);
    const frmAbout about(nullptr);
    // The label can be read without showing the window, since its text is there once the
    // constructor has run.
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version: ") + version);
    for (const char* program : {"bin/zindle-zodad-editor", "bin/zindle-zodad"}) {
        QProcess run;
        run.start(Installed(QLatin1String(program)), {QStringLiteral("--version")});
        QVERIFY(run.waitForFinished(30000));
        // Only the end of the output is compared, so whatever the program prints before its
        // version is left open.
        QVERIFY2(QString::fromUtf8(run.readAllStandardOutput()).trimmed().endsWith(version), program);
    }
    QFile readMe(Installed(QStringLiteral("share/zindle-zodad-editor/Readme.txt")));
    QVERIFY(readMe.open(QIODevice::ReadOnly));
    // readLine() keeps the line ending, which trimmed() takes off whether it is LF or CR LF. A
    // byte order mark is removed too, as it would otherwise spoil the comparison.
    QCOMPARE(QString::fromUtf8(readMe.readLine()).remove(QChar(0xFEFF)).trimmed(), QStringLiteral("Zindle Zodad Editor ") + version);
    for (const char* page : kManualPages) {
        QProcess unpack;
        unpack.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), Installed(QStringLiteral("share/man/") + QLatin1String(page))});
        QVERIFY(unpack.waitForFinished(30000));
        const QString header = QString::fromUtf8(unpack.readAllStandardOutput()).section(QLatin1Char('\n'), 0, 0);
        // Tests the first line of the page's source, not its formatted text. The space before and
        // the quote after make the version match whole: were it 1.2, neither 11.2" nor 1.2.3"
        // would pass.
        QVERIFY2(header.contains(QLatin1Char(' ') + version + QLatin1Char('"')), qPrintable(header));
    }
}

// Creates the QApplication that frmAbout, a widget, needs. The moc file is included below because
// the Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(InstalledTreeTest)
#include "test_installed_tree.moc"
