/*
 * Checks conversions between UTF-8, the OEM and the ANSI character set, and upper and lower case
 * within the two byte sets. Loops over all 256 byte values establish the round trips, and tables
 * of known characters pin down the actual codes, since a consistent but wrong mapping could pass a
 * round trip. The strict conversions return no value when a character has no form, while the lossy
 * ones put a question mark in its place.
 */
#include "platform/text_and_time/charset.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

using namespace platform;

// Built with an explicit length of one, so that value 0 gives a string holding a zero byte and not
// an empty one.
std::string byte(unsigned value)
{
    return std::string(1, static_cast<char>(value));
}

TEST(Charset, EveryOemByteHasAUtf8FormThatComesBack)
{
    std::set<std::string> forms;
    for (unsigned value = 0; value < 256; ++value) {
        std::string utf8 = oem_to_utf8(byte(value));
        EXPECT_NE(utf8, "\xEF\xBF\xBD") << value;
        forms.insert(utf8);
        EXPECT_EQ(utf8_to_oem(utf8), byte(value)) << value;
    }
    // 256 distinct forms mean that no two OEM bytes share a character.
    EXPECT_EQ(forms.size(), 256u);
}

// The five unassigned bytes turn into U+FFFD, the replacement character, which has no ANSI form
// and so cannot lead back to any of them.
TEST(Charset, AnsiBytesComeBackExceptTheFiveUnassigned)
{
    const std::set<unsigned> unassigned = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (unsigned value = 0; value < 256; ++value) {
        std::string utf8 = ansi_to_utf8(byte(value));
        if (unassigned.count(value)) {
            EXPECT_EQ(utf8, "\xEF\xBF\xBD") << value;
        } else {
            EXPECT_EQ(utf8_to_ansi(utf8), byte(value)) << value;
        }
    }
    EXPECT_EQ(utf8_to_ansi("\xEF\xBF\xBD"), std::nullopt);
}

TEST(Charset, KnownCharactersInBothSets)
{
    struct Case {
        const char* utf8;
        int oem;  // -1: no form
        int ansi;
    };
    const Case cases[] = {
        {"ä", 0x84, 0xE4}, {"ö", 0x94, 0xF6}, {"ü", 0x81, 0xFC}, {"ß", 0xE1, 0xDF},
        {"Ä", 0x8E, 0xC4}, {"é", 0x82, 0xE9}, {"€", -1, 0x80},   {"─", 0xC4, -1},
        {"╔", 0xC9, -1},   {"\x01", 0x01, 0x01}, {"\x1F", 0x1F, 0x1F}, {"\x7F", 0x7F, 0x7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        if (c.oem < 0) {
            EXPECT_EQ(utf8_to_oem(c.utf8), std::nullopt);
            EXPECT_EQ(utf8_to_oem_lossy(c.utf8), "?");
        } else {
            EXPECT_EQ(utf8_to_oem(c.utf8), byte(c.oem));
            EXPECT_EQ(oem_to_utf8(byte(c.oem)), c.utf8);
        }
        if (c.ansi < 0) {
            EXPECT_EQ(utf8_to_ansi(c.utf8), std::nullopt);
            EXPECT_EQ(utf8_to_ansi_lossy(c.utf8), "?");
        } else {
            EXPECT_EQ(utf8_to_ansi(c.utf8), byte(c.ansi));
            EXPECT_EQ(ansi_to_utf8(byte(c.ansi)), c.utf8);
        }
        // Converting directly between the byte sets must agree with both columns: 0x84 gives 0xE4,
        // while the line glyph 0xC4 has no ANSI form and gives a question mark.
        if (c.oem >= 0) {
            EXPECT_EQ(oem_to_ansi(byte(c.oem)), c.ansi < 0 ? "?" : byte(c.ansi));
        }
        if (c.ansi >= 0) {
            EXPECT_EQ(ansi_to_oem(byte(c.ansi)), c.oem < 0 ? "?" : byte(c.oem));
        }
    }
}

TEST(Charset, OemToAnsiAndBackKeepsEveryCharacterWithACounterpart)
{
    int without_counterpart = 0;
    for (unsigned value = 0; value < 256; ++value) {
        std::string ansi = oem_to_ansi(byte(value));
        // A real question mark converts to itself, so it must not be counted as a character
        // without a counterpart.
        if (ansi == "?" && value != '?') {
            ++without_counterpart;
            continue;
        }
        EXPECT_EQ(ansi_to_oem(ansi), byte(value)) << value;
    }
    // The box-drawing and block glyphs, dotless i and the double low line.
    EXPECT_EQ(without_counterpart, 31);
    EXPECT_EQ(oem_to_ansi("K\x84se.txt"), "K\xE4se.txt");
    EXPECT_EQ(ansi_to_oem("\x80 5"), "? 5");
}

// Being valid and having a form are separate matters: the CJK text is valid but fits neither byte
// set. In the lossy result a valid character costs one question mark, so six CJK bytes give two,
// whereas invalid input costs one for each byte, so F4 90 80 80 gives four.
TEST(Charset, Utf8WithoutAnOemFormOrInvalid)
{
    struct Case {
        std::string utf8;
        std::string lossy;
        bool valid;
    };
    const Case cases[] = {
        {"\xE6\x97\xA5\xE6\x9C\xAC.txt", "??.txt", true},  // CJK letters
        {"a\xC0\xAF" "b", "a??b", false},                     // overlong "/"
        {"\x80x", "?x", false},                               // lone continuation byte
        {"\xED\xA0\x80", "???", false},                       // surrogate
        {"ok\xC3", "ok?", false},                             // cut short
        {"\xF4\x90\x80\x80", "????", false},                  // past U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lossy);
        EXPECT_EQ(utf8_to_oem(c.utf8), std::nullopt);
        EXPECT_EQ(utf8_to_oem_lossy(c.utf8), c.lossy);
        EXPECT_EQ(utf8_to_ansi(c.utf8), std::nullopt);
        EXPECT_EQ(is_valid_utf8(c.utf8), c.valid);
    }
    EXPECT_EQ(utf8_to_oem_lossy("Gr\xC3\xBC\xC3\x9F" "e"), "Gr\x81\xE1" "e");
    EXPECT_TRUE(is_valid_utf8("Gr\xC3\xBC\xC3\x9F" "e \xF0\x9F\x94\x92"));
}

TEST(Charset, AnsiUpperAndLower)
{
    struct Case {
        unsigned lower;
        unsigned upper;
    };
    // Each pair lies 0x20 apart, as 0xE4 and 0xC4 do.
    const Case pairs[] = {{'a', 'A'}, {'z', 'Z'}, {0xE0, 0xC0}, {0xE4, 0xC4}, {0xE9, 0xC9},
                          {0xF6, 0xD6}, {0xF8, 0xD8}, {0xFE, 0xDE}};
    for (const Case& c : pairs) {
        EXPECT_EQ(ansi_upper(byte(c.lower)), byte(c.upper)) << c.lower;
        EXPECT_EQ(ansi_lower(byte(c.upper)), byte(c.lower)) << c.upper;
        EXPECT_EQ(ansi_upper_char(static_cast<char>(c.lower)), static_cast<char>(c.upper));
    }
    // ß, ÿ, µ, ÷, ×, š, œ, digits and signs stay in both directions.
    for (unsigned same : {0xDFu, 0xFFu, 0xB5u, 0xF7u, 0xD7u, 0x9Au, 0x9Cu, 0x8Au, unsigned('5'), unsigned('@'),
                          unsigned('['), unsigned('`'), unsigned('{')}) {
        EXPECT_EQ(ansi_upper(byte(same)), byte(same)) << same;
        EXPECT_EQ(ansi_lower(byte(same)), byte(same)) << same;
    }
    // Lowering an upper-case byte and raising it again must return to it, which would fail if two
    // capitals shared one small letter.
    for (unsigned value = 0; value < 256; ++value) {
        std::string upper = ansi_upper(byte(value));
        EXPECT_EQ(ansi_upper(ansi_lower(upper)), upper) << value;
    }
    // The sharp s stays one byte and is not spelled out as SS, so the length is kept.
    EXPECT_EQ(ansi_upper("Stra\xDF" "e \xE4rger"), "STRA\xDF" "E \xC4RGER");
}

// The results match a detour through ANSI: 0x84 is 0xE4 there, its capital is 0xC4, and that is
// 0x8E in OEM. Letters that ANSI casing leaves alone, and those with no ANSI form, stay as they
// are.
TEST(Charset, OemUpperFollowsTheAnsiRules)
{
    struct Case {
        unsigned from;
        unsigned to;
    };
    const Case cases[] = {
        {'a', 'A'},   {0x84, 0x8E} /* ä Ä */, {0x82, 0x90} /* é É */, {0x81, 0x9A} /* ü Ü */,
        {0x8E, 0x8E}, {0xE1, 0xE1} /* ß */,   {0x98, 0x98} /* ÿ */,   {0xE6, 0xE6} /* µ */,
        {0xC4, 0xC4} /* ─ */, {0xD5, 0xD5} /* ı: no ANSI form */, {0x01, 0x01},
    };
    for (const Case& c : cases)
        EXPECT_EQ(oem_upper_char(static_cast<char>(c.from)), static_cast<char>(c.to)) << c.from;

    // The umlaut differs in case one way and the ASCII letters the other, so both sides need
    // folding.
    EXPECT_TRUE(oem_equal_ignoring_case("\x84RGER.TXT", "\x8Erger.txt"));
    EXPECT_FALSE(oem_equal_ignoring_case("STRA\xE1" "E", "STRASSE"));
    // Trailing blanks count; names of different length are not equal.
    EXPECT_FALSE(oem_equal_ignoring_case("A.TXT", "A.TXT "));
}

}
