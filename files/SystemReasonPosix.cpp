#include "SystemReason.h"

#include <cstring>
#include <locale.h>
#include <system_error>

namespace {

locale_t& UsersMessages()
{
    static locale_t messages = static_cast<locale_t>(0);
    return messages;
}

} // namespace

std::string SystemReason(int errorNumber)
{
    if (const locale_t messages = UsersMessages())
        return strerror_l(errorNumber, messages);
    return std::generic_category().message(errorNumber);
}

void UseUsersWordsForReasons()
{
    // A locale the system lacks leaves the reasons in English.
    if (!UsersMessages())
        UsersMessages() = newlocale(LC_MESSAGES_MASK, "", static_cast<locale_t>(0));
}
