/*
 * Keeps two settings in two separate files: the interface language and the folder of the last
 * image. The folder goes out through Escaped and comes back through Unescaped, so the two must
 * change together or a remembered path comes back altered. LastFolder reads its file afresh at
 * each call, while the language is held in memory after LoadLanguage or ChangeLanguage.
 */
#include "EditorSettings.h"

#include "files/FileWithLimit.h"
#include "editing/ImageEdit.h"

namespace {

// The folder's file is an INI file as earlier versions wrote it: "LastRomFolder=" in [General],
// the value escaped as Qt's settings escape it (backslashes and quotes, quoted where it holds
// a separator or spaces at either end).
const std::string kFolderKey = "LastRomFolder=";
constexpr std::int64_t kLargestFolderFile = 64 * 1024;

std::string Unescaped(std::string value)
{
    // The outer quotes go first, while quotes belonging to the value still carry their backslash.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    std::string plain;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            plain += value[i];
            continue;
        }
        const char escaped = value[++i];
        plain += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
    }
    // A doubled @ at the start stands for one: "@@x" gives "@x", undoing the prefix Escaped adds.
    return plain.rfind("@@", 0) == 0 ? plain.substr(1) : plain;
}

std::string Escaped(const std::string& value)
{
    std::string escaped = value.rfind('@', 0) == 0 ? "@" : "";
    bool quoted = !value.empty() && (value.front() == ' ' || value.back() == ' ');
    for (const char c : value) {
        // Quoting is decided on the raw characters: D:\a,b is written as "D:\\a,b", quotes
        // included.
        quoted = quoted || c == ';' || c == ',' || c == '=';
        if (c == '\\' || c == '"')
            escaped += '\\';
        // A line break must not reach the file raw, since LastFolder takes the value from a single
        // line.
        escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return quoted ? '"' + escaped + '"' : escaped;
}

} // namespace

SavedLanguage EditorSettings::LoadLanguage()
{
    const SavedLanguage saved = ReadSavedLanguage(languageFile_);
    languageFlag_ = saved.flag;
    // A byte that is neither language, or a failed read, shows English, while languageFlag_ still
    // tells which it was.
    language_ = saved.language.value_or(InterfaceLanguage::English);
    return saved;
}

FileProblem EditorSettings::ChangeLanguage(InterfaceLanguage language)
{
    // Set before the write, so the chosen language holds for this session even when storing it
    // fails.
    language_ = language;
    return SaveLanguage(languageFile_, language);
}

std::string EditorSettings::LastFolder() const
{
    std::string contents;
    if (folderFile_.empty() || ReadFileWithLimit(folderFile_, kLargestFolderFile, contents))
        return {};
    for (std::size_t start = 0; start < contents.size();) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string::npos)
            end = contents.size();
        std::string line = contents.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Section headers are not looked at: the first line that starts with the key wins.
        if (line.rfind(kFolderKey, 0) == 0)
            return Unescaped(line.substr(kFolderKey.size()));
        start = end + 1;
    }
    return {};
}

FileProblem EditorSettings::RememberFolder(const std::string& folder)
{
    return WriteWholeFileReplacing(folderFile_, "[General]\n" + kFolderKey + Escaped(folder) + "\n");
}
