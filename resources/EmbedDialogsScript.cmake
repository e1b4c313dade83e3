# Writes OUTPUT: a C++ table of the texts of every *.dlg in DIRECTORY (or of
# the files that PATTERN names), returned by the function FUNCTION.
if(NOT PATTERN)
    set(PATTERN *.dlg)
endif()
file(GLOB files ${DIRECTORY}/${PATTERN})
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS files)
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR byte_count "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "const unsigned char dialog_${index}[] = {${bytes} 0};\n")
    string(APPEND entries "    {reinterpret_cast<const char*>(dialog_${index}), ${byte_count}},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}
"#include <span>\n#include <string_view>\n"
"namespace {\n${arrays}}\n"
"std::span<const std::string_view> ${FUNCTION}()\n{\n"
"    static const std::string_view table[] = {\n${entries}    };\n"
"    return table;\n}\n")
