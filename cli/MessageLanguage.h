#pragma once

#include <functional>
#include <optional>
#include <string>

#include "messages/MessageCatalogue.h"

// The language of the companion's messages, chosen once at start as command-line programs of
// each system choose theirs. English for every language it does not speak and for the C and
// POSIX locales, so that scripts reading messages with LC_ALL=C read what they always read.
enum class MessageLanguage { English, French };

// gettext's rule: the first of LC_ALL, LC_MESSAGES, LANG that is set and not empty is the
// locale; C or POSIX means English whatever else is set; otherwise LANGUAGE, a list of
// languages by preference, comes first where set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
MessageLanguage LanguageOfEnvironment(const EnvironmentLookup& lookup);

// This process's user: on Windows, the language of the user's interface; elsewhere, the
// environment.
MessageLanguage LanguageOfUser();

// The catalogue of the companion's messages in language; nullptr: as the sources write them.
const MessageCatalogue* CatalogueOf(MessageLanguage language);
