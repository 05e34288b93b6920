/*
 * Cuts a name out of decoded text and builds the numbered item text from it, keeping no state
 * between calls.
 */
#include "CreatureName.h"

#include <cstdio>

namespace {

// Drops the last UTF-8 code point, continuation bytes included.
void RemoveLastCharacter(std::string& text)
{
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        // Continuation bytes look like 10xxxxxx, so the loop runs on to a lead or ASCII byte: "é"
        // (C3 A9) loses both bytes.
        if ((byte & 0xC0) != 0x80)
            return;
    }
}

} // namespace

std::string TrimDecodedName(const std::string& decoded)
{
    const auto terminator = decoded.find("\\x");
    if (terminator != std::string::npos)
        return decoded.substr(0, terminator);
    std::string name = decoded;
    RemoveLastCharacter(name);
    return name;
}

std::string ItemNumberText(int creatureIndex)
{
    char number[8];
    // The mask holds the text to three digits, so index 4095 wraps to "000".
    std::snprintf(number, sizeof number, "%03X", static_cast<unsigned>(creatureIndex + 1) & 0xFFFu);
    return number;
}

std::string CreatureItemText(int creatureIndex, const std::string& name)
{
    return ItemNumberText(creatureIndex) + ". " + name;
}
