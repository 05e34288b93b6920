#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "EditorHarness.h"
#include "ModalDriver.h"
#include "SyntheticRom.h"
#include "TestFiles.h"
#include "frmAbout.h"

namespace {

struct AboutSeen {
    QMap<QString, QString> texts;
    QSize size;
    bool okIsDefault = false;
    QString focus;
    bool stillOpenAfterLink = false;
};

} // namespace

class HelpAndAboutTest : public QObject {
    Q_OBJECT
private slots:
    void readMeOpensTheFileBesideTheProgram_data();
    void readMeOpensTheFileBesideTheProgram();
    void readMeOfAnInstalledCopy();
    void aboutShowsItsTextsAndOpensTheLink();
    void aboutLinkOpensFromTheKeyboard();
    void aboutClosesWith_data();
    void aboutClosesWith();
    void exitEndsWithoutAQuestion();
};

void HelpAndAboutTest::readMeOpensTheFileBesideTheProgram_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "Editor";
    QTest::newRow("with spaces") << "My Tools/Zindle Zodad Editor";
}

void HelpAndAboutTest::readMeOpensTheFileBesideTheProgram()
{
    QFETCH(QString, folder);
    ScriptedModalUi ui;
    RecordingLauncher launcher;
    QTemporaryDir root;
    const QString programFolder = root.filePath(folder);
    QVERIFY(QDir().mkpath(programFolder));

    frmMain window(programFolder);
    TriggerAction(window, "mnuHelpmnuread");
    TriggerAction(window, "mnuHelpmnuread");

    const QString expected = QDir::toNativeSeparators(programFolder + QStringLiteral("/Readme.txt"));
    QCOMPARE(launcher.viewedFiles, (QStringList{expected, expected}));
    QVERIFY(ui.messages.isEmpty());
}

void HelpAndAboutTest::readMeOfAnInstalledCopy()
{
    RecordingLauncher launcher;
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/zindle-zodad-editor")));
    const QString readMe = prefix.filePath(QStringLiteral("share/zindle-zodad-editor/Readme.txt"));
    QVERIFY(WriteWholeFile(readMe, "Read me"));

    frmMain window(prefix.filePath(QStringLiteral("bin")));
    TriggerAction(window, "mnuHelpmnuread");
    QCOMPARE(launcher.viewedFiles, QStringList{QDir::toNativeSeparators(readMe)});
}

void HelpAndAboutTest::aboutShowsItsTextsAndOpensTheLink()
{
    EditorHarness editor;
    TriggerAction(editor.Window(), "FrLan");
    AboutSeen seen;
    WhenModalShows<frmAbout>([&](frmAbout* about) {
        for (const QLabel* label : about->findChildren<QLabel*>())
            seen.texts[label->objectName()] = label->text();
        seen.size = about->size();
        auto* ok = about->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        seen.okIsDefault = ok->isDefault();
        seen.focus = about->focusWidget() ? about->focusWidget()->objectName() : QString();
        auto* link = about->findChild<QLabel*>(QStringLiteral("Label1"));
        QTest::mouseClick(link, Qt::LeftButton);
        seen.stillOpenAfterLink = about->isVisible();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    TriggerAction(editor.Window(), "mnuHelpAbout");

    QCOMPARE(seen.texts.value(QStringLiteral("lblTitle")), QStringLiteral("Zindle Zodad Editor"));
    QCOMPARE(seen.texts.value(QStringLiteral("lblVersion")), QStringLiteral("Version: 1.1.0"));
    QVERIFY(seen.texts.value(QStringLiteral("lblDescription")).startsWith(QStringLiteral("Credits:")));
    QVERIFY(!seen.texts.value(QStringLiteral("lblDisclaimer")).isEmpty());
    QVERIFY(seen.texts.value(QStringLiteral("Label1")).contains(QString::fromLatin1(kMakerPageAddress) + QStringLiteral(" (Link)")));
    QVERIFY(qAbs(seen.size.width() * 258.0 / seen.size.height() - 391.0) < 3.0);
    QVERIFY(seen.size.width() >= 391);
    QVERIFY(seen.okIsDefault);
    QCOMPARE(seen.focus, QStringLiteral("cmdOK"));
    QVERIFY(seen.stillOpenAfterLink);
    QCOMPARE(editor.launcher.shellOpens.size(), 1);
    QCOMPARE(editor.launcher.shellOpens[0].first, QString::fromLatin1(kMakerPageAddress));
    QCOMPARE(editor.launcher.shellOpens[0].second, 3);
}

void HelpAndAboutTest::aboutLinkOpensFromTheKeyboard()
{
    EditorHarness editor;
    QString focusAfterTab;
    bool stillOpen = false;
    WhenModalShows<frmAbout>([&](frmAbout* about) {
        auto* ok = about->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Tab);
        QWidget* focused = about->focusWidget();
        focusAfterTab = focused ? focused->objectName() : QString();
        if (focused)
            QTest::keyClick(focused, Qt::Key_Space);
        stillOpen = about->isVisible();
        QTest::keyClick(focused ? focused : about, Qt::Key_Escape);
    });
    TriggerAction(editor.Window(), "mnuHelpAbout");
    QCOMPARE(focusAfterTab, QStringLiteral("Label1"));
    QVERIFY(stillOpen);
    QCOMPARE(editor.launcher.shellOpens.size(), 1);
    QCOMPARE(editor.launcher.shellOpens[0].first, QString::fromLatin1(kMakerPageAddress));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void HelpAndAboutTest::aboutClosesWith_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Enter") << int(Qt::Key_Return) << "cmdOK";
    QTest::newRow("Esc") << int(Qt::Key_Escape) << "cmdOK";
    QTest::newRow("OK by Space") << int(Qt::Key_Space) << "cmdOK";
    QTest::newRow("Enter on the link") << int(Qt::Key_Return) << "Label1";
    QTest::newRow("Esc on the link") << int(Qt::Key_Escape) << "Label1";
}

void HelpAndAboutTest::aboutClosesWith()
{
    QFETCH(int, key);
    QFETCH(QString, focus);
    EditorHarness editor;
    bool shown = false;
    WhenModalShows<frmAbout>([&](frmAbout* about) {
        shown = true;
        auto* target = about->findChild<QWidget*>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
    });
    TriggerAction(editor.Window(), "mnuHelpAbout");
    QVERIFY(shown);
    QVERIFY(editor.launcher.shellOpens.isEmpty());
    QVERIFY(!editor.Window().findChild<frmAbout*>());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void HelpAndAboutTest::exitEndsWithoutAQuestion()
{
    EditorHarness editor;
    const QString path = editor.FilePath(QStringLiteral("ruby.gba"));
    const SyntheticRom rom(*LookUpGame("AXVE"));
    QVERIFY(rom.WriteTo(path));
    editor.OpenWithButton(path);
    editor.ClickItem(editor.List("List1"), 0);
    editor.ClickItem(editor.List("List2"), 77);

    TriggerAction(editor.Window(), "mnuFileExit");

    QVERIFY(!editor.Window().isVisible());
    QVERIFY(editor.ui.messages.isEmpty());
    QCOMPARE(ReadWholeFile(path), rom.Bytes());
}

QTEST_MAIN(HelpAndAboutTest)
#include "test_help_and_about.moc"
