// zindle-zodad-editor.com, beside zindle-zodad-editor.exe on Windows: the editor for a Command
// Prompt. A window program runs apart from the console that started it, so its answer to
// --help or --version prints after the prompt has come back. A Command Prompt runs NAME.com
// before NAME.exe for a command typed without its extension, and waits for a console program:
// this one starts the editor beside it with the same arguments and standard handles, and
// waits until the editor has either ended (its status is this program's) or shown its window.
#include <windows.h>

#include <string>

namespace {

// The command line after the program's own name, as the system's parser reads that name.
const wchar_t* ArgumentsOf(const wchar_t* line)
{
    if (*line == L'"') {
        ++line;
        while (*line && *line != L'"')
            ++line;
        if (*line)
            ++line;
    } else {
        while (*line && *line != L' ' && *line != L'\t')
            ++line;
    }
    return line;
}

struct WindowSearch {
    DWORD process;
    bool shown;
};

BOOL CALLBACK NoteShownWindow(HWND window, LPARAM search)
{
    auto* found = reinterpret_cast<WindowSearch*>(search);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    found->shown = found->shown || (owner == found->process && IsWindowVisible(window));
    return !found->shown;
}

bool HasShownAWindow(DWORD process)
{
    WindowSearch search{process, false};
    EnumWindows(NoteShownWindow, reinterpret_cast<LPARAM>(&search));
    return search.shown;
}

} // namespace

int wmain()
{
    std::wstring editor(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, editor.data(), static_cast<DWORD>(editor.size()));
        if (length == 0)
            return 1;
        if (length < editor.size()) {
            editor.resize(length);
            break;
        }
        editor.resize(editor.size() * 2);
    }
    editor.replace(editor.rfind(L'.'), std::wstring::npos, L".exe");
    std::wstring line = L"\"" + editor + L"\"" + ArgumentsOf(GetCommandLineW());

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(editor.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
        const std::string said = "zindle-zodad-editor: error: cannot start the editor beside this program\r\n";
        DWORD written = 0;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), said.data(), static_cast<DWORD>(said.size()), &written, nullptr);
        return 1;
    }
    CloseHandle(started.hThread);
    // The window stays once shown; the prompt comes back then, as for the program itself.
    DWORD status = 0;
    while (WaitForSingleObject(started.hProcess, 50) == WAIT_TIMEOUT)
        if (HasShownAWindow(started.dwProcessId)) {
            CloseHandle(started.hProcess);
            return 0;
        }
    GetExitCodeProcess(started.hProcess, &status);
    CloseHandle(started.hProcess);
    return static_cast<int>(status);
}
