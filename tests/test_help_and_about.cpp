/*
 * Drives the editor's main window through its menu actions and checks the Read Me, the About
 * window and leaving with unsaved numbers. Files and addresses the window would open go to a
 * recording launcher, and its messages and questions to a scripted interface, so a test reads
 * afterwards what was asked of them. The About tests hand WhenModalShows a callback before they
 * trigger the menu entry, because the window is modal and the trigger returns only once the
 * callback has closed it. The exit test compares the image file on disk with a copy kept in
 * memory.
 */
#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <cmath>

#include "EditorHarness.h"
#include "app/LayoutScale.h"
#include "ModalDriver.h"
#include "SyntheticRom.h"
#include "TestFiles.h"
#include "app/frmAbout.h"

namespace {

// What the callback reads while the About window is open, to be compared after it has closed. A
// failed QCOMPARE returns only from the function it stands in, so inside the callback it would
// skip the click on OK and leave the window open.
struct AboutSeen {
    // Label texts by object name; a label that is missing reads as an empty text, which the checks
    // on it then reject.
    QMap<QString, QString> texts;
    QSize size;
    bool okIsDefault = false;
    QString focus;
    bool stillOpenAfterLink = false;
    QString linkColour;
    QImage separator;
};

} // namespace

class HelpAndAboutTest : public QObject {
    Q_OBJECT
private slots:
    void readMeOpensTheFileBesideTheProgram_data();
    void readMeOpensTheFileBesideTheProgram();
    void readMeOfAnInstalledCopy();
    void aboutShowsItsTextsAndOpensTheLink();
    void aboutKeyboardReachesOnlyOK();
    void aboutLinkWithoutABrowserSaysSo_data();
    void aboutLinkWithoutABrowserSaysSo();
    void aboutClosesWith_data();
    void aboutClosesWith();
    void exitAsksBeforeDroppingChanges_data();
    void exitAsksBeforeDroppingChanges();
};

void HelpAndAboutTest::readMeOpensTheFileBesideTheProgram_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("viewer");  // a program to show text files is there
    QTest::addColumn<bool>("french");
    QTest::newRow("plain") << "Editor" << true << false;
    // Both folder levels have spaces in their names; the path has to reach the launcher as it is,
    // with no quotes or escapes added.
    QTest::newRow("with spaces") << "My Tools/Zindle Zodad Editor" << true << false;
    QTest::newRow("no viewer") << "Editor" << false << false;
    QTest::newRow("no viewer, in French") << "Editor" << false << true;
}

void HelpAndAboutTest::readMeOpensTheFileBesideTheProgram()
{
    QFETCH(QString, folder);
    QFETCH(bool, viewer);
    QFETCH(bool, french);
    // Neither object is passed to the window. They are made before it and, as locals go in reverse
    // order, destroyed after it, so they are there for its whole life.
    ScriptedModalUi ui;
    RecordingLauncher launcher;
    launcher.viewerFound = viewer;
    QTemporaryDir root;
    const QString programFolder = root.filePath(folder);
    QVERIFY(QDir().mkpath(programFolder));

    frmMain window(programFolder);
    if (french)
        TriggerAction(window, "FrLan");
    // Triggered twice, so that a second request is seen to do the same as the first.
    TriggerAction(window, "mnuHelpmnuread");
    TriggerAction(window, "mnuHelpmnuread");

    // No Readme.txt is written in this test: the path beside the program is expected even though
    // the file is absent.
    const QString expected = QDir::toNativeSeparators(programFolder + QStringLiteral("/Readme.txt"));
    // Compared before the split on viewer: the launcher is asked for the file in either case, and
    // only its answer differs.
    QCOMPARE(launcher.viewedFiles, (QStringList{expected, expected}));
    if (viewer) {
        QVERIFY(ui.messages.isEmpty());
        return;
    }
    // Said each time, in the window's language, with the file to open by hand.
    QCOMPARE(ui.messages.size(), 2);
    const QString said = french ? QStringLiteral("Aucun programme capable d'afficher un fichier texte n'a été trouvé "
                                                 "pour ouvrir le Lisez-moi. C'est le fichier « %1 »")
                                : QStringLiteral("No program to show text files was found to open the Read Me. It is "
                                                 "the file \"%1\"");
    // Only the start is compared, up to the file's path, so the message may go on after it.
    QVERIFY2(ui.messages[0].text.startsWith(said.arg(expected)), qPrintable(ui.messages[0].text));
}

void HelpAndAboutTest::readMeOfAnInstalledCopy()
{
    RecordingLauncher launcher;
    QTemporaryDir prefix;
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/zindle-zodad-editor")));
    const QString readMe = prefix.filePath(QStringLiteral("share/zindle-zodad-editor/Readme.txt"));
    QVERIFY(WriteWholeFile(readMe, "Read me"));

    // The program folder is bin, which holds no Readme.txt; the one in the share folder next to
    // bin has to be found instead.
    frmMain window(prefix.filePath(QStringLiteral("bin")));
    TriggerAction(window, "mnuHelpmnuread");
    QCOMPARE(launcher.viewedFiles, QStringList{QDir::toNativeSeparators(readMe)});
}

void HelpAndAboutTest::aboutShowsItsTextsAndOpensTheLink()
{
    EditorHarness editor;
    // French is chosen first, yet the version and credits are expected in English below: these
    // texts do not follow the window's language.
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
        seen.linkColour = about->palette().color(QPalette::Highlight).name();
        seen.separator = about->findChild<QWidget*>(QStringLiteral("lineSeparator"))->grab().toImage();
        // Without a position Qt Test clicks the middle of the label.
        QTest::mouseClick(link, Qt::LeftButton);
        // The whole label is the link, not only its text.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(link->width() - 2, link->height() - 2));
        seen.stillOpenAfterLink = about->isVisible();
        // Closes the window, which lets the TriggerAction below return.
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    TriggerAction(editor.Window(), "mnuHelpAbout");

    QCOMPARE(seen.texts.value(QStringLiteral("lblTitle")), QStringLiteral("Zindle Zodad Editor"));
    QCOMPARE(seen.texts.value(QStringLiteral("lblVersion")), QStringLiteral("Version: 1.1.0"));
    QVERIFY(seen.texts.value(QStringLiteral("lblDescription")).startsWith(QStringLiteral("Credits:")));
    QVERIFY(!seen.texts.value(QStringLiteral("lblDisclaimer")).isEmpty());
    QVERIFY(seen.texts.value(QStringLiteral("Label1")).contains(QString::fromLatin1(kMakerPageAddress) + QStringLiteral(" (Link)")));
    // The proportions are 391 to 258 at any scale, with room for rounding. At a factor of 1.5 a
    // window of 587 by 387 gives 587 * 258 / 387 = 391.3, which is within 3 of 391.
    QVERIFY(qAbs(seen.size.width() * 258.0 / seen.size.height() - 391.0) < 3.0);
    QVERIFY(seen.size.width() >= 391);
    // The main window's one factor, the font's: its texts fit their boxes.
    QCOMPARE(seen.size.width(), int(std::lround(391 * LayoutScale::FontFactor(editor.Window().font()))));
    QVERIFY(seen.okIsDefault);
    QCOMPARE(seen.focus, QStringLiteral("cmdOK"));
    QVERIFY(seen.stillOpenAfterLink);
    // One opening for each of the two clicks, the middle and the corner.
    QCOMPARE(editor.launcher.shellOpens.size(), 2);
    for (const auto& [target, showCommand] : editor.launcher.shellOpens) {
        QCOMPARE(target, QString::fromLatin1(kMakerPageAddress));
        QCOMPARE(showCommand, 3);
    }
    // The etched separator: grey 128 one pixel high, over white two pixels high one pixel in.
    const QImage& line = seen.separator;
    // Makes sure the pixels read below exist: rows 0 to 2, and a middle column at least 150 pixels
    // from the left edge.
    QVERIFY(line.width() > 300 && line.height() >= 3);
    QCOMPARE(line.pixelColor(0, 0), QColor(128, 128, 128));
    QCOMPARE(line.pixelColor(line.width() / 2, 0), QColor(128, 128, 128));
    QCOMPARE(line.pixelColor(line.width() / 2, 1), QColor(Qt::white));
    QCOMPARE(line.pixelColor(line.width() / 2, 2), QColor(Qt::white));
    // The white begins one pixel in, so the first pixel of the second row must not be white.
    QVERIFY(line.pixelColor(0, 1) != QColor(Qt::white));
    // Drawn in the system's highlight colour, not rich text's own link blue.
    QVERIFY2(seen.texts.value(QStringLiteral("Label1")).contains(QStringLiteral("color: ") + seen.linkColour),
             qPrintable(seen.texts.value(QStringLiteral("Label1"))));
}

// OK is the only control the keyboard reaches: Tab, either way, stays on it, and Space then
// closes the window without opening the link.
void HelpAndAboutTest::aboutKeyboardReachesOnlyOK()
{
    EditorHarness editor;
    QStringList focusAfterTabs;
    WhenModalShows<frmAbout>([&](frmAbout* about) {
        auto* ok = about->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            // Looked up again on each pass, as the Tab before may have moved the focus. With
            // nothing focused the key goes to the window itself.
            QWidget* focused = about->focusWidget() ? about->focusWidget() : about;
            QTest::keyClick(focused, Qt::Key_Tab, modifiers);
            focusAfterTabs << (about->focusWidget() ? about->focusWidget()->objectName() : QString());
        }
        // Should Tab have left nothing focused, Space goes to OK, so that the window still closes
        // and the comparison below reports the empty name.
        QTest::keyClick(about->focusWidget() ? about->focusWidget() : ok, Qt::Key_Space);
    });
    TriggerAction(editor.Window(), "mnuHelpAbout");
    QCOMPARE(focusAfterTabs, (QStringList{QStringLiteral("cmdOK"), QStringLiteral("cmdOK")}));
    QVERIFY(editor.launcher.shellOpens.isEmpty());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void HelpAndAboutTest::aboutLinkWithoutABrowserSaysSo_data()
{
    QTest::addColumn<bool>("french");
    QTest::newRow("English") << false;
    QTest::newRow("French") << true;
}

// A desktop with no program for web addresses: the click says so, with the address to open by
// hand, in the window's language, and the About window stays open.
void HelpAndAboutTest::aboutLinkWithoutABrowserSaysSo()
{
    QFETCH(bool, french);
    EditorHarness editor;
    // Makes the opening of the address fail, which the click has to answer with a message.
    editor.launcher.shellResult = 31;
    if (french)
        TriggerAction(editor.Window(), "FrLan");
    bool stillOpen = false;
    WhenModalShows<frmAbout>([&](frmAbout* about) {
        QTest::mouseClick(about->findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
        // Read before accept, which closes the window and would make this false in any case.
        stillOpen = about->isVisible();
        about->accept();
    });
    TriggerAction(editor.Window(), "mnuHelpAbout");
    QVERIFY(stillOpen);
    QCOMPARE(editor.ui.messages.size(), 1);
    const QString said = french ? QStringLiteral("Aucun programme capable d'afficher une page web n'a été trouvé")
                                : QStringLiteral("No program to show web pages was found");
    QVERIFY2(editor.ui.messages[0].text.startsWith(said), qPrintable(editor.ui.messages[0].text));
    QVERIFY(editor.ui.messages[0].text.contains(QString::fromLatin1(kMakerPageAddress)));
}

void HelpAndAboutTest::aboutClosesWith_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("linkFirst");  // a click on the link before the key
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    QTest::newRow("OK by Space") << int(Qt::Key_Space) << false;
    QTest::newRow("Enter after a click on the link") << int(Qt::Key_Return) << true;
    QTest::newRow("Space after a click on the link") << int(Qt::Key_Space) << true;
    QTest::newRow("Esc after a click on the link") << int(Qt::Key_Escape) << true;
}

void HelpAndAboutTest::aboutClosesWith()
{
    QFETCH(int, key);
    QFETCH(bool, linkFirst);
    EditorHarness editor;
    bool shown = false;
    WhenModalShows<frmAbout>([&](frmAbout* about) {
        shown = true;
        if (linkFirst)
            QTest::mouseClick(about->findChild<QLabel*>(QStringLiteral("Label1")), Qt::LeftButton);
        QWidget* focused = about->focusWidget() ? about->focusWidget() : about;
        QTest::keyClick(focused, Qt::Key(key));
    });
    TriggerAction(editor.Window(), "mnuHelpAbout");
    // Without this, rows that make no click would pass even if the About window had never
    // appeared.
    QVERIFY(shown);
    // The click accounts for the one opening. A key that reached the link instead of OK would add
    // another.
    QCOMPARE(editor.launcher.shellOpens.size(), linkFirst ? 1 : 0);
    // The window must be destroyed on closing, not just hidden: a hidden child would still be
    // found here.
    QVERIFY(!editor.Window().findChild<frmAbout*>());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// Exit and the close box end the program at once when nothing is chosen; with numbers the
// user chose and did not save, they ask first: Yes saves and ends, No ends, Cancel stays.
void HelpAndAboutTest::exitAsksBeforeDroppingChanges_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("saved");
    // The scripted answer is Cancel, so a question asked here by mistake would also keep the
    // window open and fail the row twice.
    QTest::newRow("nothing chosen") << false << int(ModalUi::Answer::Cancel) << false << true << false;
    QTest::newRow("Yes") << true << int(ModalUi::Answer::Yes) << false << true << true;
    QTest::newRow("No") << true << int(ModalUi::Answer::No) << false << true << false;
    QTest::newRow("Cancel") << true << int(ModalUi::Answer::Cancel) << false << false << false;
    QTest::newRow("close box, Cancel") << true << int(ModalUi::Answer::Cancel) << true << false << false;
    QTest::newRow("close box, Yes") << true << int(ModalUi::Answer::Yes) << true << true << true;
}

void HelpAndAboutTest::exitAsksBeforeDroppingChanges()
{
    QFETCH(bool, chosen);
    QFETCH(int, answer);
    QFETCH(bool, closeBox);
    QFETCH(bool, ends);
    QFETCH(bool, saved);
    EditorHarness editor;
    const QString path = editor.FilePath(QStringLiteral("ruby.gba"));
    SyntheticRom rom(*LookUpGame("AXVE"));
    QVERIFY(rom.WriteTo(path));
    editor.OpenWithButton(path);
    // Selecting a creature is no change in itself: the row that chooses nothing stops here and
    // must leave without being asked.
    editor.ClickItem(editor.List("List1"), 0);
    if (chosen)
        editor.ClickItem(editor.List("List2"), 77);
    editor.ui.yesNoCancelAnswers = {ModalUi::Answer(answer)};

    if (closeBox)
        editor.Window().close();
    else
        TriggerAction(editor.Window(), "mnuFileExit");

    QCOMPARE(editor.ui.questions.size(), chosen ? 1 : 0);
    if (chosen)
        QCOMPARE(editor.ui.questions[0].text,
                 QStringLiteral("You changed the numbers of creature 001 MonAa. Save the changes before leaving it?"));
    // The window going away stands for the end of the program, as the test itself has to run on.
    QCOMPARE(!editor.Window().isVisible(), ends);
    QVERIFY(editor.ui.MessagesBesidesSaveNotes().isEmpty());
    // The copy in memory still holds the original numbers. Only where a save is expected does
    // creature 001, index 0, get its 77, so the comparison of the whole file also catches a write
    // that was not wanted or that touched other bytes.
    if (saved)
        rom.SetList2(0, 77);
    QCOMPARE(ReadWholeFile(path), rom.Bytes());
}

QTEST_MAIN(HelpAndAboutTest)
#include "test_help_and_about.moc"
