#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A compiled gettext catalogue (a .mo file, as msgfmt writes it) built into the program: the
// translation of each English message, looked up by the message itself.
class MessageCatalogue {
public:
    // Which form of a message with a count a language takes: its catalogue's Plural-Forms.
    enum class Plurals {
        OneAlone,    // English, German ...: plural=(n != 1)
        ZeroAndOne,  // French: plural=(n > 1)
    };

    MessageCatalogue() = default;  // empty: every message stays English
    // bytes must outlive the catalogue; a malformed catalogue is taken as empty.
    MessageCatalogue(const std::uint8_t* bytes, std::size_t size, Plurals plurals = Plurals::OneAlone);

    // The translation of english, or nullptr where the catalogue has none.
    const char* Find(std::string_view english) const;
    // The same for a message of a context (msgctxt): one program's wording where it differs.
    const char* Find(std::string_view context, std::string_view english) const;
    // The form of a message with a count: a catalogue's plural entry is keyed by its singular
    // and holds one form after another, each ended by a NUL; pluralIndex picks one.
    const char* FindForm(std::string_view singular, unsigned pluralIndex) const;
    // The index of the form for count.
    unsigned FormFor(long long count) const;

private:
    std::string_view StringAt(std::uint32_t table, std::uint32_t index) const;
    std::uint32_t Word(std::size_t at) const;
    std::int64_t IndexOf(std::string_view key) const;

    Plurals plurals_ = Plurals::OneAlone;
    const std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
    bool swapped_ = false;
    std::uint32_t count_ = 0;
    std::uint32_t originals_ = 0;
    std::uint32_t translations_ = 0;
};
