# cmake -DINPUT=FILE -DOUTPUT=FILE.cpp -DSYMBOL=NAME -P EmbedBytes.cmake: FILE's bytes as a
# C++ array NAME and its size NAME##Size.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT}
    "// Made by the build from ${INPUT}; not to be edited.\n"
    "#include <cstddef>\n#include <cstdint>\n\n"
    "extern const std::uint8_t ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}Size;\n"
    "const std::uint8_t ${SYMBOL}[] = {\n    ${bytes}0};\n"
    "const std::size_t ${SYMBOL}Size = ${size};\n")
