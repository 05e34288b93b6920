#pragma once

#include <string>

// The system's own words for an error number. English unless a program asked for its user's
// language: then in the user's message locale where the system has its words in it (on
// Windows, the system's English words: the reasons stay as the C library gives them).
std::string SystemReason(int errorNumber);
// Takes the reasons from here on from the user's message locale (LC_ALL, LC_MESSAGES, LANG,
// and LANGUAGE as gettext reads them); only the messages' locale: numbers never change with it.
void UseUsersWordsForReasons();
