/*
 * Picks English or French for the messages and hands out the matching catalogue. Off Windows, the
 * lookup is passed in as a function, so the environment rules work without touching the real
 * environment.
 */
#include "MessageLanguage.h"

#include "messages/FrenchMessages.h"

#include <algorithm>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The language of a locale name such as "fr_CA.UTF-8@euro" or a LANGUAGE item such as "fr".
std::optional<MessageLanguage> LanguageOfName(const std::string& name)
{
    // "fr_CA.UTF-8@euro" is cut to "fr"; a name without a separator stays whole.
    const std::string language = name.substr(0, name.find_first_of("_.@"));
    if (language == "fr")
        return MessageLanguage::French;
    if (language == "en")
        return MessageLanguage::English;
    // No value rather than English, so that a LANGUAGE list can go on to its next item.
    return std::nullopt;
}

} // namespace

MessageLanguage LanguageOfEnvironment(const EnvironmentLookup& lookup)
{
    std::string locale;
    // The first variable set decides even if its language is unknown: LC_ALL=de with LANG=fr gives
    // English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const auto value = lookup(name); value && !value->empty()) {
            locale = *value;
            break;
        }
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0)
        return MessageLanguage::English;
    if (const auto preferred = lookup("LANGUAGE"); preferred && !preferred->empty()) {
        std::size_t start = 0;
        // "de:fr" skips "de" and returns French; empty items match nothing.
        while (start <= preferred->size()) {
            const std::size_t end = std::min(preferred->find(':', start), preferred->size());
            if (const auto language = LanguageOfName(preferred->substr(start, end - start)))
                return *language;
            start = end + 1;
        }
    }
    return LanguageOfName(locale).value_or(MessageLanguage::English);
}

MessageLanguage LanguageOfUser()
{
#ifdef _WIN32
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_FRENCH ? MessageLanguage::French : MessageLanguage::English;
#else
    return LanguageOfEnvironment([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
#endif
}

const MessageCatalogue* CatalogueOf(MessageLanguage language)
{
    // The caller gets a borrowed pointer.
    return language == MessageLanguage::French ? &FrenchMessages() : nullptr;
}
