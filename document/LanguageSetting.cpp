/*
 * Turns the first byte of the settings file into an interface language and back, passing it
 * through the hex text that the byte functions work with.
 */
#include "LanguageSetting.h"

#include <string>

#include "rom/HexFunctions.h"

SavedLanguage ReadSavedLanguage(const std::string& settingsFile)
{
    SavedLanguage saved;
    const HexRead read = ReadBytesAsHexOrProblem(settingsFile, 0, 1, FileUse::Settings);
    if ((saved.problem = read.problem))
        return saved;
    saved.flag = std::stoi(read.hex, nullptr, 16);
    // Any other byte, such as 7, leaves language empty with flag 7 and no problem set, so callers
    // can tell it from a failed read.
    if (saved.flag == 0)
        saved.language = InterfaceLanguage::English;
    else if (saved.flag == 1)
        saved.language = InterfaceLanguage::French;
    return saved;
}

FileProblem SaveLanguage(const std::string& settingsFile, InterfaceLanguage language)
{
    return WriteHexAsBytesOrProblem(settingsFile, 0, SwapHexByteOrder(language == InterfaceLanguage::French ? "01" : "00"),
                                    FileUse::Settings);
}
