#include "CompanionOutput.h"

#include <string_view>

#include "Printable.h"
#include "messages/Translation.h"

namespace {

// A message escaped as Printable escapes it, but for the no-break spaces a translation puts
// before : ; ? ! and inside « »: they are the language's typography, not hidden characters of
// a file's. English has none, so its messages stay escaped as they always were.
std::string PrintableMessage(const std::string& message)
{
    static const std::string kNoBreak = "\xC2\xA0";
    if (!InstalledCatalogue())
        return Printable(message);
    const auto typographic = [&](std::size_t at) {
        const std::size_t after = at + kNoBreak.size();
        return (after < message.size() && std::string_view(":;?!").find(message[after]) != std::string_view::npos)
            || message.compare(after, 2, "\xC2\xBB") == 0 || (at >= 2 && message.compare(at - 2, 2, "\xC2\xAB") == 0);
    };
    std::string shown;
    std::size_t from = 0;
    for (std::size_t at = message.find(kNoBreak); at != std::string::npos; at = message.find(kNoBreak, at + 1)) {
        if (!typographic(at))
            continue;
        shown += Printable(message.substr(from, at - from)) + kNoBreak;
        from = at + kNoBreak.size();
    }
    return shown + Printable(message.substr(from));
}

} // namespace

void CompanionOutput::Error(const std::string& where, const std::string& message)
{
    // TRANSLATORS: %1 is where the message comes from (a file, FILE:LINE or the program's name), %2 the message.
    err << Fill(Tr("%1: error: %2"), {Printable(where), PrintableMessage(message)}) << '\n';
}

void CompanionOutput::Warning(const std::string& where, const std::string& message)
{
    // TRANSLATORS: %1 is where the message comes from (a file, FILE:LINE or the program's name), %2 the message.
    err << Fill(Tr("%1: warning: %2"), {Printable(where), PrintableMessage(message)}) << '\n';
}
