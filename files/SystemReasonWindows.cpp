#include "SystemReason.h"

#include <system_error>

std::string SystemReason(int errorNumber)
{
    return std::generic_category().message(errorNumber);
}

// The reasons reach here as errno values, which FormatMessage does not word: the C library's words stay.
void UseUsersWordsForReasons()
{
}
