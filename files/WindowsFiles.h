#pragma once

// What the Windows code shares: paths (and the companion's arguments) between UTF-8 and UTF-16, and the
// system's errors as the errno values the rest of the program words.
#include <string>

#include <windows.h>

std::wstring WidePath(const std::string& utf8Path);
std::string Utf8Path(const std::wstring& widePath);
int ErrnoFromWindows(DWORD error);
// The same, for an error that came of opening path: Windows says "path not found" where a
// folder in the path is a file, which other systems call "not a directory".
int ErrnoOfOpening(DWORD error, const std::wstring& path);
