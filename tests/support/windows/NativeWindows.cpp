/*
 * Finds and operates native Windows windows from test code, including the system's file dialog.
 * WaitForWindow polls the top-level windows for a title, ControlsOf lists what is inside one, and
 * Describe turns that list into text for a test's messages. AnswerNativeFileDialog combines them
 * on a second thread, since the dialog holds up the thread that opened it.
 */
#include "NativeWindows.h"

#include <thread>

QString WindowText(HWND window)
{
    // Longer text is cut to 1023 characters, which leaves room for the closing null.
    wchar_t text[1024] = {};
    // WM_GETTEXT, unlike GetWindowText, reads controls of other processes too.
    SendMessageW(window, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text));
    return QString::fromWCharArray(text);
}

namespace {

// Carries the search terms into the enumeration callback and the match back out, through the
// callback's LPARAM.
struct WindowSearch {
    QString titlePart;
    bool ofThisProcess;
    HWND found = nullptr;
};

BOOL CALLBACK LookAtWindow(HWND window, LPARAM parameter)
{
    auto& search = *reinterpret_cast<WindowSearch*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // These checks come before the title is read, because reading it sends a message and waits for
    // that window's answer.
    if (!IsWindowVisible(window) || (process == GetCurrentProcessId()) != search.ofThisProcess)
        return TRUE;
    if (!WindowText(window).contains(search.titlePart))
        return TRUE;
    search.found = window;
    // FALSE stops the enumeration at the first match; TRUE goes on to the next window.
    return FALSE;
}

BOOL CALLBACK CollectControl(HWND window, LPARAM parameter)
{
    wchar_t className[256] = {};
    GetClassNameW(window, className, static_cast<int>(std::size(className)));
    reinterpret_cast<std::vector<NativeControl>*>(parameter)->push_back(
        {window, QString::fromWCharArray(className), WindowText(window), GetDlgCtrlID(window)});
    return TRUE;
}

// The result points into the given vector, so it is valid only while that vector lives unchanged;
// null means no visible control of the class.
const NativeControl* FirstOfClass(const std::vector<NativeControl>& controls, const QString& className)
{
    for (const NativeControl& control : controls)
        if (control.className.compare(className, Qt::CaseInsensitive) == 0 && IsWindowVisible(control.handle))
            return &control;
    return nullptr;
}

} // namespace

HWND WaitForWindow(const QString& titlePart, bool ofThisProcess, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        // Each pass starts with a fresh search. The deadline is checked only between passes, so a
        // deadline of zero returns null without looking.
        WindowSearch search{titlePart, ofThisProcess};
        EnumWindows(LookAtWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found)
            return search.found;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}

std::vector<NativeControl> ControlsOf(HWND window)
{
    std::vector<NativeControl> controls;
    EnumChildWindows(window, CollectControl, reinterpret_cast<LPARAM>(&controls));
    return controls;
}

QStringList ComboBoxItems(HWND comboBox)
{
    QStringList items;
    const LRESULT count = SendMessageW(comboBox, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // The reported length leaves out the closing null, which CB_GETLBTEXT writes as well,
        // hence the extra character.
        std::wstring item(static_cast<std::size_t>(SendMessageW(comboBox, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
        SendMessageW(comboBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
        items << QString::fromWCharArray(item.c_str());
    }
    return items;
}

QString Describe(const std::vector<NativeControl>& controls)
{
    QStringList lines;
    for (const NativeControl& control : controls)
        lines << QStringLiteral("%1 #%2 \"%3\"").arg(control.className).arg(control.id).arg(control.text);
    return lines.join(QStringLiteral("; "));
}

std::future<NativeFileDialogVisit> AnswerNativeFileDialog(const QString& title, const QString& name)
{
    // Call this before opening the dialog and keep the future: the destructor of a future from
    // std::async waits for its task, so dropping it would block here until the search ends. The
    // strings are captured by value because the task may outlast the caller's arguments.
    return std::async(std::launch::async, [title, name] {
        NativeFileDialogVisit visit;
        const HWND dialog = WaitForWindow(title, true, std::chrono::seconds(20));
        if (!dialog)
            return visit;
        // The dialog fills its controls as it shows: give it that moment, as a user would.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        visit.found = true;
        visit.title = WindowText(dialog);
        const std::vector<NativeControl> controls = ControlsOf(dialog);
        visit.controls = Describe(controls);
        // The list of file types is the one box that cannot be typed in.
        for (const NativeControl& control : controls)
            if (control.className.compare(QStringLiteral("ComboBox"), Qt::CaseInsensitive) == 0
                && (GetWindowLongW(control.handle, GWL_STYLE) & 3) == CBS_DROPDOWNLIST)
                visit.fileTypes << ComboBoxItems(control.handle);
        if (name.isEmpty()) {
            // Posted, not sent, so this thread need not wait while the dialog closes.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return visit;
        }
        // WM_SETTEXT is sent and returns only once handled, so the name is in the box before OK is
        // posted.
        if (const NativeControl* nameBox = FirstOfClass(controls, QStringLiteral("Edit")))
            SendMessageW(nameBox->handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.toStdWString().c_str()));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return visit;
    });
}
