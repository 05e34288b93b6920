// What only the Windows build has: visual styles from version 6 of the common controls, the
// version block and the icon of the program file, the icon of both windows, the Read Me in
// Notepad, and both programs' text in a Command Prompt's console. Built with the editor's own resources, so that this program asks the system
// for the same common controls as the editor does.
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <windows.h>
#include <uxtheme.h>

#include "EditorHarness.h"
#include "GuiDoubles.h"
#include "app/MessageBoxReporter.h"
#include "ModalDriver.h"
#include "NativeWindows.h"
#include "SyntheticRom.h"
#include "TestFiles.h"
#include "widgets/windows/WindowsDesktop.h"
#include "app/frmAbout.h"
#include "app/frmMain.h"

namespace {

std::wstring EditorProgram()
{
    return QDir::toNativeSeparators(QStringLiteral(ZZE_EDITOR_PROGRAM)).toStdWString();
}

// The icons Windows shows for a window: in its caption (small) and when switching (big).
bool HasBothIcons(QWidget& window)
{
    const HWND handle = reinterpret_cast<HWND>(window.winId());
    return SendMessageW(handle, WM_GETICON, ICON_SMALL, 0) && SendMessageW(handle, WM_GETICON, ICON_BIG, 0);
}

std::wstring CompanionProgram()
{
    return QDir::toNativeSeparators(QStringLiteral(ZZE_COMPANION_PROGRAM)).toStdWString();
}

// What a console shows after a program ran in it as a Command Prompt starts one: a console
// program with the console as its standard handles, a window program with none at all.
QString ConsoleShows(const std::wstring& program, const std::wstring& arguments, bool consoleProgram)
{
    FreeConsole();
    if (!AllocConsole())
        return QStringLiteral("(no console)");
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      &inherited, OPEN_EXISTING, 0, nullptr);
    SetConsoleScreenBufferSize(screen, COORD{400, 100});  // long paths on one line each
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = consoleProgram ? screen : nullptr;
    startup.hStdError = consoleProgram ? screen : nullptr;
    std::wstring line = L"\"" + program + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    QString shown;
    if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, consoleProgram, 0, nullptr, nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, 60000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(screen, &info);
        for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
            std::wstring characters(static_cast<std::size_t>(info.dwSize.X), L' ');
            DWORD read = 0;
            ReadConsoleOutputCharacterW(screen, characters.data(), info.dwSize.X, COORD{0, row}, &read);
            shown += QString::fromWCharArray(characters.data(), static_cast<int>(read)).trimmed() + QLatin1Char('\n');
        }
    } else {
        shown = QStringLiteral("(not started)");
    }
    CloseHandle(screen);
    FreeConsole();
    return shown;
}

} // namespace

class WindowsDesktopTest : public QObject {
    Q_OBJECT
private slots:
    void commonControlsSixGiveVisualStyles();
    void versionBlockSaysTheVersionInUsEnglish();
    void programFileAndBothWindowsCarryTheIcon();
    void readMeOpensInNotepad();
    void bothProgramsSpeakInACommandPrompt();
};

void WindowsDesktopTest::commonControlsSixGiveVisualStyles()
{
    EnableVisualStyles();
    const HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    QVERIFY(controls);
    // The side-by-side copy of version 6 that the manifest asks for, not the system folder's
    // version 5 (whose DllGetVersion Wine's copies share, so the folder is what tells them apart).
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(controls, path, MAX_PATH);
    const QString loaded = QString::fromWCharArray(path).toLower();
    QVERIFY2(loaded.contains(QStringLiteral("\\winsxs\\")) && loaded.contains(QStringLiteral("microsoft.windows.common-controls_"))
                 && loaded.contains(QStringLiteral("_6.0.")),
             qPrintable(loaded));
    QVERIFY(IsAppThemed());

    // The editor's program file carries that manifest.
    const HMODULE editor = LoadLibraryExW(EditorProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    QVERIFY(editor);
    const HRSRC manifest = FindResourceW(editor, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    QVERIFY(manifest);
    const QByteArray text(static_cast<const char*>(LockResource(LoadResource(editor, manifest))),
                          static_cast<int>(SizeofResource(editor, manifest)));
    FreeLibrary(editor);
    QVERIFY(text.contains("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));
}

void WindowsDesktopTest::versionBlockSaysTheVersionInUsEnglish()
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(EditorProgram().c_str(), &ignored);
    QVERIFY(size > 0);
    std::vector<char> block(size);
    QVERIFY(GetFileVersionInfoW(EditorProgram().c_str(), 0, size, block.data()));

    void* value = nullptr;
    UINT length = 0;
    QVERIFY(VerQueryValueW(block.data(), L"\\", &value, &length));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    QCOMPARE(fixed->dwFileVersionMS, DWORD(MAKELONG(1, 1)));  // 1.1
    QCOMPARE(fixed->dwFileVersionLS, DWORD(MAKELONG(0, 0)));  // .0.0
    QCOMPARE(fixed->dwProductVersionMS, DWORD(MAKELONG(1, 1)));
    QCOMPARE(fixed->dwProductVersionLS, DWORD(MAKELONG(0, 0)));

    QVERIFY(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length));
    QCOMPARE(length, UINT(4));
    QCOMPARE(static_cast<const WORD*>(value)[0], WORD(0x0409));  // US English
    QCOMPARE(static_cast<const WORD*>(value)[1], WORD(1200));    // Unicode
    for (const wchar_t* name : {L"\\StringFileInfo\\040904B0\\FileVersion", L"\\StringFileInfo\\040904B0\\ProductVersion"}) {
        QVERIFY(VerQueryValueW(block.data(), name, &value, &length));
        QCOMPARE(QString::fromWCharArray(static_cast<const wchar_t*>(value)), QStringLiteral("1.1.0"));
    }
}

void WindowsDesktopTest::programFileAndBothWindowsCarryTheIcon()
{
    // Explorer shows the program file's first icon group: every size the renderer drew.
    const HMODULE editor = LoadLibraryExW(EditorProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    QVERIFY(editor);
    const HRSRC group = FindResourceW(editor, MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    QVERIFY(group);
    const auto* directory = static_cast<const WORD*>(LockResource(LoadResource(editor, group)));
    const WORD sizes = directory[2];
    FreeLibrary(editor);
    QCOMPARE(sizes, WORD(6));

    ScriptedModalUi ui;
    QTemporaryDir folder;
    const MessageBoxReporter reporter;
    frmMain window(QDir::toNativeSeparators(folder.path()));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(HasBothIcons(window));

    bool aboutHasIcons = false;
    WhenModalShows<frmAbout>([&](frmAbout* about) {
        aboutHasIcons = QTest::qWaitForWindowExposed(about) && HasBothIcons(*about);
        about->close();
    });
    TriggerAction(window, "mnuHelpAbout");
    QVERIFY(aboutHasIcons);
}

// A program folder as a user may have it, with spaces, accents and letters outside Latin-1.
void WindowsDesktopTest::readMeOpensInNotepad()
{
    ScriptedModalUi ui;
    QTemporaryDir top;
    const QString programFolder = top.filePath(QStringLiteral("Mes programmes é 日本"));
    QVERIFY(QDir().mkpath(programFolder));
    // As the portable zip has it: UTF-8 behind a byte order mark, which Notepad reads as such.
    const QByteArray readMe = "Zindle Zodad Editor, the Read Me of this test: Fran\xC3\xA7" "ais, \xC3\xA9\r\n";
    QVERIFY(WriteWholeFile(QDir(programFolder).filePath(QStringLiteral("Readme.txt")), "\xEF\xBB\xBF" + readMe));

    const MessageBoxReporter reporter;
    frmMain window(QDir::toNativeSeparators(programFolder));
    window.show();
    TriggerAction(window, "mnuHelpmnuread");

    const HWND notepad = WaitForWindow(QStringLiteral("Notepad"), false, std::chrono::seconds(30));
    QVERIFY2(notepad, "Notepad did not show");
    QString shown;
    for (const NativeControl& control : ControlsOf(notepad))
        if (control.className.compare(QStringLiteral("Edit"), Qt::CaseInsensitive) == 0)
            shown = control.text;
    const QString title = WindowText(notepad);
    PostMessageW(notepad, WM_CLOSE, 0, 0);
    QVERIFY2(title.contains(QStringLiteral("Readme")), qPrintable(title));
    QCOMPARE(shown, QString::fromUtf8(readMe));
    QVERIFY(ui.messages.isEmpty());
}

// The companion's names and paths with their accents, and the editor's help, as a Command
// Prompt shows them.
void WindowsDesktopTest::bothProgramsSpeakInACommandPrompt()
{
    QTemporaryDir folder;
    const QString rom = folder.filePath(QStringLiteral("Rubis é.gba"));
    QVERIFY(SyntheticRom(*LookUpGame("AXVF")).WriteTo(rom));
    const QString listed = ConsoleShows(CompanionProgram(), L"info \"" + QDir::toNativeSeparators(rom).toStdWString() + L"\"", true);
    QVERIFY2(listed.contains(QStringLiteral("Tavrel Rubis (Français)")) && listed.contains(QStringLiteral("Rubis é.gba")),
             qPrintable(listed));

    const QString help = ConsoleShows(EditorProgram(), L"--help", false);
    QVERIFY2(help.contains(QStringLiteral("Usage: zindle-zodad-editor [ROM]")), qPrintable(help));
}

QTEST_MAIN(WindowsDesktopTest)
#include "test_windows_desktop.moc"
