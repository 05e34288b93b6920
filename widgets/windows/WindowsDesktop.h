#pragma once

#include <string>

// The window's calls into the Windows desktop that need no Qt.

// Visual styles for the common controls; a failure changes nothing that matters.
void EnableVisualStyles();

// Opens a document or web address in its associated program. Greater than 32 on success,
// an error code otherwise; showCommand is a window state wish (3: maximised).
int ShellOpen(const std::wstring& target, int showCommand);
