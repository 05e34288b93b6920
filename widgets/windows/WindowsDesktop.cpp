/*
 * Loads the extended common control classes and opens targets through the Windows shell.
 */
#include "WindowsDesktop.h"

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

void EnableVisualStyles()
{
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_USEREX_CLASSES};
    InitCommonControlsEx(&controls);
}

int ShellOpen(const std::wstring& target, int showCommand)
{
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, showCommand);
    // The returned handle is really a status number, so it goes through INT_PTR before being
    // narrowed.
    return static_cast<int>(reinterpret_cast<INT_PTR>(result));
}
