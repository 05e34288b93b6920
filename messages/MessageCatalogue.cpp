/*
 * Looks up a message's translation straight in the bytes of a compiled catalogue. The constructor
 * checks the header, both tables and each string once; the lookups afterwards read without bounds
 * checks and rely on that. Find and FindForm search the sorted originals through IndexOf, then
 * take the entry of the same index from the translations. The pointers they return lead into the
 * catalogue's own bytes and are good for as long as those are.
 */
#include "MessageCatalogue.h"

#include <string>

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;

} // namespace

MessageCatalogue::MessageCatalogue(const std::uint8_t* bytes, std::size_t size, Plurals plurals)
    : plurals_(plurals), bytes_(bytes), size_(size)
{
    if (size_ < 20)
        return;
    // swapped_ is still false here, so Word reads the low byte first. The magic number then tells
    // the order of the file, and swapped_ has to be set before the next Word.
    const std::uint32_t magic = Word(0);
    if (magic != kMagic && magic != kMagicSwapped)
        return;
    swapped_ = magic == kMagicSwapped;
    const std::uint32_t count = Word(8);
    const std::uint32_t originals = Word(12);
    const std::uint32_t translations = Word(16);
    // Both tables of (length, offset) pairs inside the file, and every string inside it too.
    for (const std::uint32_t table : {originals, translations})
        if (table > size_ || (size_ - table) / 8 < count)
            return;
    originals_ = originals;
    translations_ = translations;
    count_ = count;
    for (std::uint32_t i = 0; i < count_; ++i)
        for (const std::uint32_t table : {originals_, translations_}) {
            const std::uint32_t length = Word(table + 8 * std::size_t{i});
            const std::uint32_t offset = Word(table + 8 * std::size_t{i} + 4);
            // <= keeps one byte for the NUL that ends the string, which users of the returned
            // pointers need: in 100 bytes, offset 90 takes a length of 9 (NUL at byte 99) but not
            // 10.
            if (offset > size_ || size_ - offset <= length || bytes_[offset + length] != 0) {
                count_ = 0;
                return;
            }
        }
}

std::uint32_t MessageCatalogue::Word(std::size_t at) const
{
    const std::uint8_t* b = bytes_ + at;
    return swapped_ ? std::uint32_t{b[0]} << 24 | std::uint32_t{b[1]} << 16 | std::uint32_t{b[2]} << 8 | b[3]
                    : std::uint32_t{b[3]} << 24 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[1]} << 8 | b[0];
}

std::string_view MessageCatalogue::StringAt(std::uint32_t table, std::uint32_t index) const
{
    const std::size_t at = table + 8 * std::size_t{index};
    return {reinterpret_cast<const char*>(bytes_ + Word(at + 4)), Word(at)};
}

std::int64_t MessageCatalogue::IndexOf(std::string_view key) const
{
    // msgfmt sorts the originals by their bytes; a plural entry's original is its singular, a
    // NUL, then its plural, so that it sorts where the singular does.
    std::uint32_t low = 0;
    // The match, if there is one, stays in [low, high); an empty catalogue skips the loop.
    std::uint32_t high = count_;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        std::string_view original = StringAt(originals_, middle);
        original = original.substr(0, original.find('\0'));
        const int order = original.compare(key);
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle;
    }
    return -1;
}

unsigned MessageCatalogue::FormFor(long long count) const
{
    // A count of 0 takes the first form under ZeroAndOne but the second under OneAlone.
    return plurals_ == Plurals::ZeroAndOne ? (count > 1 ? 1 : 0) : (count != 1 ? 1 : 0);
}

const char* MessageCatalogue::Find(std::string_view english) const
{
    return FindForm(english, 0);
}

const char* MessageCatalogue::Find(std::string_view context, std::string_view english) const
{
    // gettext keys a message of a context as the context, an EOT byte and the message.
    std::string key(context);
    key += '\x04';
    key += english;
    return FindForm(key, 0);
}

const char* MessageCatalogue::FindForm(std::string_view singular, unsigned pluralIndex) const
{
    const std::int64_t index = IndexOf(singular);
    if (index < 0)
        return nullptr;
    const std::string_view forms = StringAt(translations_, static_cast<std::uint32_t>(index));
    // Steps over pluralIndex NULs: in "jour\0jours" form 1 starts at 5, while form 2 finds no
    // further NUL and gives nullptr.
    std::size_t start = 0;
    for (unsigned form = 0; form < pluralIndex; ++form) {
        const std::size_t end = forms.find('\0', start);
        if (end == std::string_view::npos)
            return nullptr;
        start = end + 1;
    }
    // An untranslated entry (an empty msgstr) stays English.
    return start < forms.size() ? forms.data() + start : nullptr;
}
