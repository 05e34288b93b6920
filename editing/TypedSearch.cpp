#include "TypedSearch.h"

#include <algorithm>
#include <cctype>

#include "text/CreatureName.h"
#include "text/SearchKey.h"

int CreatureTyped(const std::vector<std::string>& names, const std::string& typed, int current)
{
    if (typed.empty() || names.empty())
        return -1;
    const std::string key = SearchKey(typed);
    const std::string number = [&typed] {
        std::string upper = typed;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return upper;
    }();
    const int count = static_cast<int>(names.size());
    // A first letter moves on, so that typing it again steps through the creatures it starts.
    const int start = typed.size() == 1 ? current + 1 : std::max(current, 0);
    // A name typed whole is that creature's, before any other whose name only begins so.
    for (int step = 0; step < count && typed.size() > 1; ++step) {
        const int i = ((start + step) % count + count) % count;
        if (SearchKey(names[static_cast<std::size_t>(i)]) == key)
            return i;
    }
    for (int step = 0; step < count; ++step) {
        const int i = ((start + step) % count + count) % count;
        if (ItemNumberText(i).rfind(number, 0) == 0 || SearchKey(names[static_cast<std::size_t>(i)]).rfind(key, 0) == 0)
            return i;
    }
    // A number typed without its leading zeros that no number begins with: 26 is 026. Letters
    // alone are the start of a name, never a number.
    const bool digits = std::any_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); });
    const std::string padded = std::string(3 - std::min<std::size_t>(number.size(), 3), '0') + number;
    for (int i = 0; i < count && digits && number.size() < 3; ++i)
        if (ItemNumberText(i) == padded)
            return i;
    return -1;
}

int NumberTyped(const std::string& typed, int largest)
{
    if (typed.empty() || typed.size() > 4 || !std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    const int number = std::stoi(typed);
    return number <= largest ? number : -1;
}
