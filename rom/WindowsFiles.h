#pragma once

// What the Windows implementations of the file layer share: paths from UTF-8 and the
// system's errors as the errno values the rest of the program words.
#include <string>

#include <windows.h>

std::wstring WidePath(const std::string& utf8Path);
std::string Utf8Path(const std::wstring& widePath);
int ErrnoFromWindows(DWORD error);
