#pragma once

#include <string>
#include <utility>

#include "files/FileProblem.h"
#include "InterfaceLanguage.h"
#include "LanguageSetting.h"

// Every setting the window keeps between sessions, each in its own file beside the others: the
// interface language (the one-byte settings file, whose format stays as it is) and the folder
// of the last image opened, where the open dialog starts.
class EditorSettings {
public:
    EditorSettings() = default;
    EditorSettings(std::string languageFile, std::string folderFile)
        : languageFile_(std::move(languageFile)), folderFile_(std::move(folderFile))
    {
    }

    // Reads the language byte; English until another is read or chosen.
    SavedLanguage LoadLanguage();
    // Shows language from now on and stores its byte; a problem when it could not be stored.
    FileProblem ChangeLanguage(InterfaceLanguage language);
    InterfaceLanguage Language() const { return language_; }
    // The language byte as read at start-up (-1: unreadable), and the file it lives in.
    int LanguageFlag() const { return languageFlag_; }
    const std::string& LanguageFile() const { return languageFile_; }

    // The folder last remembered, or the empty text when none could be read.
    std::string LastFolder() const;
    // Remembers folder for the next open dialog, in this session and the next.
    FileProblem RememberFolder(const std::string& folder);

private:
    std::string languageFile_;
    std::string folderFile_;
    int languageFlag_ = 0;
    InterfaceLanguage language_ = InterfaceLanguage::English;
};
