// Any bytes decode; "\x" appears only where a 0xFF was decoded as a character.
#include <cstdint>
#include <cstdlib>

#include "text/CreatureName.h"
#include "text/modTextSapp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text = DecodeGameText({data, size});
    std::size_t terminators = 0;
    bool argument = false;
    for (std::size_t i = 0; i < size; ++i) {
        terminators += !argument && data[i] == 0xFF;
        argument = !argument && (data[i] == 0xFC || data[i] == 0xFD);
    }
    std::size_t found = 0;
    for (auto at = text.find("\\x"); at != std::string::npos; at = text.find("\\x", at + 2))
        ++found;
    if (found != terminators)
        std::abort();
    const std::string name = TrimDecodedName(text);
    if (name.size() > text.size() || text.compare(0, name.size(), name) != 0)
        std::abort();
    return 0;
}
