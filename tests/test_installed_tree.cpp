#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ProgramFolder.h"

class InstalledTreeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void holdsProgramReadMeDesktopEntryAndIcons();
    void desktopEntryIsValid();
    void installedProgramFindsItsReadMe();

private:
    QString Installed(const QString& relative) const { return prefix_.filePath(relative); }
    QTemporaryDir prefix_;
};

void InstalledTreeTest::initTestCase()
{
    QVERIFY(prefix_.isValid());
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(ZZE_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(ZZE_BUILD_DIR), QStringLiteral("--prefix"), prefix_.path()});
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
    QVERIFY2(validate.exitCode() == 0 && output.trimmed().isEmpty(), output.constData());
}

void InstalledTreeTest::installedProgramFindsItsReadMe()
{
    const QString bin = Installed(QStringLiteral("bin"));
    QVERIFY(IsInstalledCopy(bin));
    QCOMPARE(QFileInfo(ReadMePath(bin)).canonicalFilePath(),
             QFileInfo(Installed(QStringLiteral("share/zindle-zodad-editor/Readme.txt"))).canonicalFilePath());
}

QTEST_GUILESS_MAIN(InstalledTreeTest)
#include "test_installed_tree.moc"
