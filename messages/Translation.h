#pragma once

#include <initializer_list>
#include <string>

#include "MessageCatalogue.h"

// Messages in the language of the catalogue a program installs (the companion, at start, from
// its user's language); without one, as the sources write them, in English. Each English
// message is the key of its translation, so that gettext's tools gather them from the sources:
// xgettext takes every literal passed to Tr and TrN.

// The catalogue installed (nullptr: none), and installing one (returns the one it replaces).
const MessageCatalogue* InstalledCatalogue();
const MessageCatalogue* InstallCatalogue(const MessageCatalogue* catalogue);
// Installs a catalogue for as long as the object lives, then puts back the one before.
class ScopedCatalogue {
public:
    explicit ScopedCatalogue(const MessageCatalogue* catalogue) : previous_(InstallCatalogue(catalogue)) {}
    ~ScopedCatalogue() { InstallCatalogue(previous_); }
    ScopedCatalogue(const ScopedCatalogue&) = delete;
    ScopedCatalogue& operator=(const ScopedCatalogue&) = delete;

private:
    const MessageCatalogue* previous_;
};

// The message in the installed catalogue's language.
std::string Tr(const char* english);
// The form for count: English takes the singular for 1 alone; the catalogue knows its own rule.
std::string TrN(const char* singular, const char* plural, long long count);
// The pattern with %1 to %9 replaced by the values in one pass (the values' own % stay).
std::string Fill(const std::string& pattern, std::initializer_list<std::string> values);
