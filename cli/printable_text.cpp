/*
 * Copies a text byte by byte and replaces control characters by escapes; other bytes, even
 * malformed UTF-8, pass unchanged.
 */
#include "cli/printable_text.h"

namespace cli {

namespace {

char hex_digit(unsigned value)
{
    return "0123456789ABCDEF"[value & 0xF];
}

}

std::string printable(std::string_view utf8)
{
    std::string shown;
    shown.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x20 || byte == 0x7F) {
            shown += "\\x";
            shown += hex_digit(byte >> 4);
            // hex_digit keeps only the low four bits, so the unshifted byte gives the second
            // digit: 0x1B becomes 1, then B.
            shown += hex_digit(byte);
            continue;
        }
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
        auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0u;
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            shown += "\\u00";
            shown += hex_digit(next >> 4);
            shown += hex_digit(next);
            // Skips the second byte, which the escape already covers.
            ++i;
            continue;
        }
        shown += static_cast<char>(byte);
    }
    return shown;
}

}
