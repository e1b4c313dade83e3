#pragma once

#include <string_view>

// The file selection dialog's own pattern matcher: "*", "?", classes
// "[a-z]" and "[^a-m]" with octal escapes ("\101"), characters of a class
// compared as signed 8-bit values (so those from 0x80 up sort below ASCII).
// Letters match ignoring case in the character set that the name and the
// pattern are written in; the pattern itself is never changed.
namespace state {

enum class LetterSet {
    Windows,    // code page 1252: the names a list box shows
    Dos,        // code page 850: the names on disk
};

bool mask_match(std::string_view name, std::string_view pattern, LetterSet letters);

}
