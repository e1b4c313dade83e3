# Writes OUTPUT: a C++ table of every *.png in DIRECTORY, named by file stem,
# returned by the function FUNCTION. HEADER and TYPE name the table's entry
# type (the main program's by default).
if(NOT HEADER)
    set(HEADER resources/vorlex20/pictures.h)
    set(TYPE resources::EmbeddedPicture)
endif()
file(GLOB files ${DIRECTORY}/*.png)
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME_WE)
    file(READ ${file} hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR byte_count "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "const unsigned char picture_${index}[] = {${bytes}};\n")
    string(APPEND entries "    {\"${name}\", {reinterpret_cast<const char*>(picture_${index}), ${byte_count}}},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}
"#include \"${HEADER}\"\n"
"namespace {\n${arrays}}\n"
"std::span<const ${TYPE}> ${FUNCTION}()\n{\n"
"    static const ${TYPE} table[] = {\n${entries}    };\n"
"    return table;\n}\n")
