#pragma once

#include <optional>
#include <string>

#include "files/FileProblem.h"
#include "InterfaceLanguage.h"

// The interface language as the one-byte settings file keeps it: 0 English, 1 French.
struct SavedLanguage {
    int flag = -1;                             // the byte; -1 when it could not be read
    std::optional<InterfaceLanguage> language; // for 0 and 1; nothing for any other byte
    FileProblem problem;                       // why it could not be read (a missing file is made)
};
SavedLanguage ReadSavedLanguage(const std::string& settingsFile);
FileProblem SaveLanguage(const std::string& settingsFile, InterfaceLanguage language);
