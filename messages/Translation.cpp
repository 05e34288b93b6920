/*
 * Gives messages in the installed catalogue's language and falls back to the English text passed
 * in. One pointer, shared by the whole program, holds the catalogue; it is not owned, so a
 * catalogue must stay alive while it is installed. Tr and TrN return copies, which stay good after
 * another catalogue is installed.
 */
#include "Translation.h"

#include <utility>
#include <vector>

namespace {

const MessageCatalogue*& CatalogueSlot()
{
    static const MessageCatalogue* catalogue = nullptr;
    return catalogue;
}

} // namespace

const MessageCatalogue* InstalledCatalogue()
{
    return CatalogueSlot();
}

const MessageCatalogue* InstallCatalogue(const MessageCatalogue* catalogue)
{
    return std::exchange(CatalogueSlot(), catalogue);
}

std::string Tr(const char* english)
{
    if (const MessageCatalogue* catalogue = InstalledCatalogue())
        if (const char* translated = catalogue->Find(english))
            return translated;
    return english;
}

std::string TrN(const char* singular, const char* plural, long long count)
{
    if (const MessageCatalogue* catalogue = InstalledCatalogue())
        if (const char* translated = catalogue->FindForm(singular, catalogue->FormFor(count)))
            return translated;
    return count == 1 ? singular : plural;
}

std::string Fill(const std::string& pattern, std::initializer_list<std::string> values)
{
    const std::vector<std::string> given(values);
    std::string filled;
    filled.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        const std::size_t number = static_cast<std::size_t>(next - '0');
        // A % without a digit from 1 to 9 after it, or with a number past the values given, is
        // copied as it stands; "%12" takes value 1 and then a 2.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && number <= given.size()) {
            filled += given[number - 1];
            ++i;
        } else {
            filled += pattern[i];
        }
    }
    return filled;
}
