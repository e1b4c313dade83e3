/*
 * Converts text between two 8-bit character sets and UTF-8, and changes or ignores letter case in
 * the 8-bit sets. Each set is a CodePage built once through iconv, with a table from byte to code
 * point and a sorted list for the way back. Conversions between the two sets and OEM case changes
 * run through 256-entry byte tables derived from those pages on first use. UTF-8 input is decoded
 * one character at a time and looked up in the page; the strict functions give up at the first
 * character that has no byte, the lossy ones put '?' there.
 */
#include "platform/text_and_time/charset.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {

namespace {

constexpr char32_t replacement_character = 0xFFFD;
// Lies above U+10FFFF, so it can never be mistaken for a decoded character.
constexpr char32_t no_character = 0xFFFFFFFF;
constexpr char unknown_byte = '?';

bool is_control(unsigned byte)
{
    return byte < 0x20 || byte == 0x7F;
}

// One 8-bit character set: the code point of every byte, and the byte of every code point.
class CodePage {
public:
    // Without the converter no text could be translated at all, so a missing one ends the program
    // here instead of being reported to callers.
    explicit CodePage(const char* iconv_name)
    {
        iconv_t converter = iconv_open("UTF-32LE", iconv_name);
        if (converter == reinterpret_cast<iconv_t>(-1)) {
            std::fprintf(stderr, "vorlex: the system has no converter for %s\n", iconv_name);
            std::abort();
        }
        for (unsigned byte = 0; byte < 256; ++byte) {
            char32_t code_point = convert_one(converter, byte);
            // Control characters stay themselves, never the DOS graphic glyphs.
            if (is_control(byte))
                code_point = byte;
            m_code_points[byte] = code_point;
            // Only the UTF-8 form shows an unassigned byte as U+FFFD; m_code_points keeps
            // no_character, so callers can still tell it apart.
            m_utf8[byte] = encode(code_point == no_character ? replacement_character : code_point);
            // Comes after the control character override, so both directions agree. Unassigned
            // bytes get no entry, and byte_of therefore never returns one.
            if (code_point != no_character)
                m_bytes.emplace_back(code_point, static_cast<std::uint8_t>(byte));
        }
        iconv_close(converter);
        // byte_of searches this list by halves and relies on the order.
        std::sort(m_bytes.begin(), m_bytes.end());
    }

    // no_character for a byte the set leaves unassigned.
    char32_t code_point(unsigned char byte) const { return m_code_points[byte]; }
    std::string_view utf8(unsigned char byte) const { return m_utf8[byte]; }

    // -1 when the set has no byte for the code point.
    int byte_of(char32_t code_point) const
    {
        // ASCII that maps to itself skips the search.
        if (code_point < 0x80 && m_code_points[code_point] == code_point)
            return static_cast<int>(code_point);
        // Byte 0 makes this the smallest possible pair for the code point, so lower_bound stops at
        // its first entry if there is one.
        auto found = std::lower_bound(m_bytes.begin(), m_bytes.end(),
                                      std::pair<char32_t, std::uint8_t>(code_point, 0));
        if (found == m_bytes.end() || found->first != code_point)
            return -1;
        return found->second;
    }

private:
    static char32_t convert_one(iconv_t converter, unsigned byte)
    {
        char in_byte = static_cast<char>(byte);
        unsigned char out_bytes[8] = {};
        char* in = &in_byte;
        char* out = reinterpret_cast<char*>(out_bytes);
        std::size_t in_left = 1;
        std::size_t out_left = sizeof out_bytes;
        // Puts the converter back in its initial state, so a byte that failed before cannot affect
        // this one.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        // Exactly one UTF-32 unit must come out; an error or any other output length counts as
        // unassigned.
        if (iconv(converter, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1)
            || sizeof out_bytes - out_left != 4)
            return no_character;
        // The low byte comes first: byte 0x80 of CP1252 gives AC 20 00 00, which becomes 0x20AC,
        // the euro sign.
        return static_cast<char32_t>(out_bytes[0]) | static_cast<char32_t>(out_bytes[1]) << 8
            | static_cast<char32_t>(out_bytes[2]) << 16 | static_cast<char32_t>(out_bytes[3]) << 24;
    }

    static std::string encode(char32_t c)
    {
        // The lead byte carries the length and the top bits, each following byte six more: U+00E9
        // gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        std::string out;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        return out;
    }

    std::array<char32_t, 256> m_code_points {};
    std::array<std::string, 256> m_utf8;
    std::vector<std::pair<char32_t, std::uint8_t>> m_bytes;
};

const CodePage& oem_page()
{
    // Built on the first call and then shared; C++ runs this initialisation once even when several
    // threads arrive together.
    static const CodePage page("CP850");
    return page;
}

const CodePage& ansi_page()
{
    static const CodePage page("CP1252");
    return page;
}

// A byte-to-byte table, e.g. OEM to ANSI.
using ByteTable = std::array<char, 256>;

ByteTable translation(const CodePage& from, const CodePage& to)
{
    ByteTable table {};
    for (unsigned byte = 0; byte < 256; ++byte) {
        char32_t code_point = from.code_point(static_cast<unsigned char>(byte));
        // Goes through the code point: OEM 0x82 is U+00E9, which is ANSI 0xE9. A box-drawing
        // character has no ANSI byte and ends up as '?'.
        int target = code_point == no_character ? -1 : to.byte_of(code_point);
        table[byte] = target < 0 ? unknown_byte : static_cast<char>(target);
    }
    return table;
}

const ByteTable& oem_to_ansi_table()
{
    static const ByteTable table = translation(oem_page(), ansi_page());
    return table;
}

const ByteTable& ansi_to_oem_table()
{
    static const ByteTable table = translation(ansi_page(), oem_page());
    return table;
}

// Windows 3.1 ANSI case pairs: a-z and the Latin-1 letters 0xE0-0xFE except the
// division sign. "ß", "ÿ", "µ" and the letters 0x80-0x9F are left alone.
unsigned char upper_byte(unsigned char byte)
{
    if (byte >= 'a' && byte <= 'z')
        return byte - 0x20;
    // Capitals lie 0x20 lower, so 0xE9 becomes 0xC9. 0xF7 is left out because 0x20 below it stands
    // the multiplication sign, not a letter; lower_byte leaves out 0xD7 for the same reason.
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)
        return byte - 0x20;
    return byte;
}

unsigned char lower_byte(unsigned char byte)
{
    if (byte >= 'A' && byte <= 'Z')
        return byte + 0x20;
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7)
        return byte + 0x20;
    return byte;
}

// Through the ANSI set and back; a letter with no ANSI form, or whose other case has no
// OEM form, stays as it is.
ByteTable oem_case_table(unsigned char (*change_case)(unsigned char))
{
    ByteTable result {};
    const CodePage& oem = oem_page();
    const CodePage& ansi = ansi_page();
    for (unsigned byte = 0; byte < 256; ++byte) {
        // Starts with the byte itself, so both ways of giving up below leave it unchanged.
        result[byte] = static_cast<char>(byte);
        char32_t code_point = oem.code_point(static_cast<unsigned char>(byte));
        int ansi_byte = code_point == no_character ? -1 : ansi.byte_of(code_point);
        if (ansi_byte < 0)
            continue;
        // For upper case, OEM 0x82 becomes ANSI 0xE9, then 0xC9, and comes back as OEM 0x90.
        unsigned char changed = change_case(static_cast<unsigned char>(ansi_byte));
        int oem_byte = oem.byte_of(ansi.code_point(changed));
        if (oem_byte >= 0)
            result[byte] = static_cast<char>(oem_byte);
    }
    return result;
}

const ByteTable& oem_upper_table()
{
    static const ByteTable table = oem_case_table(upper_byte);
    return table;
}

const ByteTable& oem_lower_table()
{
    static const ByteTable table = oem_case_table(lower_byte);
    return table;
}

std::string translate(std::string_view text, const ByteTable& table)
{
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        out[i] = table[static_cast<unsigned char>(text[i])];
    return out;
}

std::string to_utf8(std::string_view text, const CodePage& page)
{
    std::string out;
    // Only a guess that leaves room for some accented letters; the string still grows if they take
    // more.
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x80)
            out += c;
        else
            out += page.utf8(static_cast<unsigned char>(c));
    }
    return out;
}

// The code point at position, and how many bytes it took; no_character and 1 for
// an invalid sequence (overlong forms, surrogates and values past U+10FFFF included).
std::pair<char32_t, std::size_t> decode_utf8(std::string_view text, std::size_t position)
{
    // position must lie inside the text, since the lead byte is read without a check.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(position);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length;
    char32_t value;
    // The smallest value that needs this length. C0 80 decodes to 0, which is below 0x80, and is
    // refused as overlong.
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return {no_character, 1};
    }
    if (text.size() - position < length)
        return {no_character, 1};
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = byte(position + i);
        // Only the lead byte is given up, so the byte that broke the sequence is decoded afresh:
        // E2 41 becomes '?' and then 'A' in a lossy conversion.
        if ((next & 0xC0) != 0x80)
            return {no_character, 1};
        value = value << 6 | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {no_character, 1};
    return {value, length};
}

// Each character without a form in the set, and each invalid byte, is one '?'
// when lossy; otherwise the whole conversion fails.
std::optional<std::string> from_utf8(std::string_view utf8, const CodePage& page, bool lossy)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t position = 0;
    while (position < utf8.size()) {
        auto [code_point, length] = decode_utf8(utf8, position);
        position += length;
        // Invalid input and a character the set lacks both become -1 and share the handling below.
        int byte = code_point == no_character ? -1 : page.byte_of(code_point);
        if (byte < 0) {
            if (!lossy)
                return std::nullopt;
            out += unknown_byte;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

}

bool is_valid_utf8(std::string_view text)
{
    std::size_t position = 0;
    while (position < text.size()) {
        auto [code_point, length] = decode_utf8(text, position);
        if (code_point == no_character)
            return false;
        position += length;
    }
    return true;
}

std::string oem_to_ansi(std::string_view oem)
{
    return translate(oem, oem_to_ansi_table());
}

std::string ansi_to_oem(std::string_view ansi)
{
    return translate(ansi, ansi_to_oem_table());
}

std::string oem_to_utf8(std::string_view oem)
{
    return to_utf8(oem, oem_page());
}

std::optional<std::string> utf8_to_oem(std::string_view utf8)
{
    return from_utf8(utf8, oem_page(), false);
}

std::string utf8_to_oem_lossy(std::string_view utf8)
{
    // from_utf8 returns nullopt only when lossy is false, so there is a value to take here.
    return *from_utf8(utf8, oem_page(), true);
}

std::string ansi_to_utf8(std::string_view ansi)
{
    return to_utf8(ansi, ansi_page());
}

std::optional<std::string> utf8_to_ansi(std::string_view utf8)
{
    return from_utf8(utf8, ansi_page(), false);
}

std::string utf8_to_ansi_lossy(std::string_view utf8)
{
    return *from_utf8(utf8, ansi_page(), true);
}

std::string ansi_upper(std::string_view ansi)
{
    std::string out(ansi);
    // Works in place because a case change never alters the length; the cast keeps bytes from 0x80
    // up from turning negative where char is signed.
    for (char& c : out)
        c = static_cast<char>(upper_byte(static_cast<unsigned char>(c)));
    return out;
}

std::string ansi_lower(std::string_view ansi)
{
    std::string out(ansi);
    for (char& c : out)
        c = static_cast<char>(lower_byte(static_cast<unsigned char>(c)));
    return out;
}

char ansi_upper_char(char c)
{
    return static_cast<char>(upper_byte(static_cast<unsigned char>(c)));
}

char ansi_lower_char(char c)
{
    return static_cast<char>(lower_byte(static_cast<unsigned char>(c)));
}

char oem_upper_char(char c)
{
    // The cast keeps the index within 0 to 255; a negative char would fall outside the table.
    return oem_upper_table()[static_cast<unsigned char>(c)];
}

char oem_lower_char(char c)
{
    return oem_lower_table()[static_cast<unsigned char>(c)];
}

bool oem_equal_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Both sides are compared in upper case, so OEM 0x82 and 0x90 match. A byte without an ANSI
    // form matches only itself.
    const ByteTable& upper = oem_upper_table();
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper[static_cast<unsigned char>(a[i])] != upper[static_cast<unsigned char>(b[i])])
            return false;
    }
    return true;
}

}
