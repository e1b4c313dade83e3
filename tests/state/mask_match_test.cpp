#include "state/mask_match.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using state::LetterSet;
using state::mask_match;

struct MatchCase {
    const char* pattern;
    const char* name;
    LetterSet letters;
    bool matches;
};

TEST(MaskMatch, PatternsOfTheSelectionDialog)
{
    const auto W = LetterSet::Windows;
    const auto D = LetterSet::Dos;
    const MatchCase cases[] = {
        // a class of two letters for the extension
        { "*.[ch]", "main.c", W, true },
        { "*.[ch]", "MAIN.H", W, true },
        { "*.[ch]", "main.cpp", W, false },
        { "*.[ch]", "main.", W, false },
        // a negated range, letters of either case
        { "[^a-m]*", "zeta.txt", W, true },
        { "[^a-m]*", "Alpha.txt", W, false },
        { "[^a-m]*", "mike", W, false },
        { "[^a-m]*", "", W, false },
        // a plain name is the whole name
        { "README", "README", W, true },
        { "README", "readme", W, true },
        { "README", "README.TXT", W, false },
        { "README.TXT", "README", W, false },
        // "?" takes exactly one character
        { "FILE?", "FILE1", W, true },
        { "FILE?", "FILE", W, false },
        { "FILE?", "FILE12", W, false },
        // stars: none, several, and one at the end
        { "*", "", W, true },
        { "*.*", "README.", W, true },
        { "*.*", "README", W, false },
        { "a*b*c", "aXXbYYbc", W, true },
        { "a*b*c", "aXXbYYbd", W, false },
        { "**", "x", W, true },
        { "", "", W, true },
        { "", "x", W, false },
        // octal escapes inside a class, and an escaped "]"
        { "[\\101]*", "ABC", W, true },
        { "[\\101-\\103]x", "Cx", W, true },
        { "[\\101-\\103]x", "Dx", W, false },
        { "[\\]]", "]", W, true },
        { "[a-]", "-", W, true },
        // a class without its "]" matches nothing
        { "[ab", "a", W, false },
        { "*[ab", "xa", W, false },
        // signed characters: those from 0x80 up lie below the ASCII ones
        { "[\\200-z]", "\xC4", W, true },
        { "[\\200-z]", "{", W, false },
        { "[ -~]", "\xE9", W, false },
        { "[a-\\377]", "b", W, false },
        { "[\\340-\\377]*", "\xC4rger", W, true },    // "Ä" is in the range through its small letter "ä"
        // umlauts fold in the set the name is written in
        { "\xE4rger.txt", "\xC4RGER.TXT", W, true },
        { "\x84rger.txt", "\x8ERGER.TXT", D, true },
        { "\x84", "\x8E", W, false },
        { "[\x84]", "\x8E", D, true },
        { "[\xE4]", "\xC4", W, true },
        { "\xDF", "SS", W, false },
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(mask_match(c.name, c.pattern, c.letters), c.matches)
            << "pattern \"" << c.pattern << "\" name \"" << c.name << "\"";
}

TEST(MaskMatch, ManyStarsOnALongNameAnswerAtOnce)
{
    std::string name(250, 'a');
    EXPECT_FALSE(mask_match(name, "*?*?*?*?*?*x", LetterSet::Windows));
    EXPECT_TRUE(mask_match(name + "x", "*?*?*?*?*?*x", LetterSet::Windows));
}

}
