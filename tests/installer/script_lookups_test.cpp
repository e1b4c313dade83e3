/*
 * Tests reading a compiled script: finding sections, walking their entries, getting values by key
 * and splitting them into fields. Compiling strips comments and unquoted blanks and ends each
 * entry with a zero; the lookups then work directly on that text. A section is passed on as an
 * optional first entry, so a missing section flows through counting and key lookup without special
 * handling. lookup_dotted joins these steps for the default script, which exists only after one
 * has been kept.
 */
#include "installer/script_loading.h"
#include "installer/script_lookups.h"

#include "tests/installer/script_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace installer;

namespace {

// The order and gaps are deliberate: 10 stands before 1 so that matching a mere prefix would find
// the wrong entry, "Di" is a bare word beside the key Dir, and Leer and Ende are headers with
// nothing in them.
const char* const fixture_file =
    "; Fixture\n"
    "Vorspann=1\n"
    "[Daten]\n"
    "Dir = \"C:\\MY DIR\"\n"
    "Plain = C:\\MY DIR\n"
    "Di\n"
    "[Platz]\n"
    "min=65536\n"
    "[ Install ]\n"
    "#Programm,0:\n"
    "[Disketten]\n"
    "10=.\\DISK10,Zehn\n"
    "1=.,Diskette1\n"
    "2 = .\\DISK2,\"Diskette 2\"\n"
    "[Leer]\n"
    "[Programm]\n"
    "1:VORLEX20.EXE,Programm\n"
    "2:VORLEX2G.HLP,Hilfe\n"
    "[Ende]\n";

class ScriptLookups : public testing::Test {
protected:
    ScriptLookups() : script(compiled(fixture_file)) {}
    // One test hands its script to the global store, so the store is emptied after every test.
    ~ScriptLookups() override { unload_scripts(); }

    std::string first_entry(const char* section)
    {
        auto entry = find_section(&script, section);
        return entry ? std::string(entry->text()) : "(none)";
    }

    SetupScript script;
};

// Bit 5 is the 0x20 that separates ASCII capitals from small letters: D is 0x44 and d is 0x64.
// Ignoring it makes names case-insensitive. An empty section has no first entry to return, so it
// cannot be told from a missing one.
TEST_F(ScriptLookups, FindsSectionsIgnoringBit5AndCountsEmptyOnesAsMissing)
{
    const struct {
        const char* name;
        const char* first;
    } cases[] = {
        { "Daten", "Dir=\"C:\\MY DIR\"" },
        { "DATEN", "Dir=\"C:\\MY DIR\"" },
        { "daten", "Dir=\"C:\\MY DIR\"" },
        { "Install", "#Programm,0:" },           // [ Install ] in the file
        { "install", "#Programm,0:" },
        { "Programm", "1:VORLEX20.EXE,Programm" },
        { "Leer", "(none)" },                    // header directly followed by a header
        { "Ende", "(none)" },                    // header directly followed by the end
        { "Fehlt", "(none)" },
        { "Dat", "(none)" },                     // a prefix of a name is another name
        { "Daten ", "(none)" },
        { "Vorspann=1", "(none)" },               // entries before the first header are no header
    };
    for (const auto& c : cases)
        EXPECT_EQ(first_entry(c.name), c.first) << c.name;
}

TEST_F(ScriptLookups, WalksASectionToItsEnd)
{
    auto first = find_section(&script, "Disketten");
    ASSERT_TRUE(first);
    auto second = next_entry(*first);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text(), "1=.,Diskette1");
    auto third = next_entry(*second);
    ASSERT_TRUE(third);
    // The walk stops at the header [Leer], so a section cannot run on into the one behind it.
    EXPECT_FALSE(next_entry(*third));

    EXPECT_EQ(count_entries(first), 3u);
    EXPECT_EQ(count_entries(find_section(&script, "Programm")), 2u);
    EXPECT_EQ(count_entries(find_section(&script, "Leer")), 0u);
    // An absent section counts as 0, which lets callers count the result of find_section without
    // testing it.
    EXPECT_EQ(count_entries(std::nullopt), 0u);
}

// A value with a comma is kept whole, quotes included, because get_field still has to split it: 2
// yields .\DISK2,"Diskette 2". A single value is final, so its quotes are dropped.
TEST_F(ScriptLookups, GetsKeyValuesVerbatimWhenTheyHoldFieldsElseWithoutQuotes)
{
    const struct {
        const char* section;
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        { "Daten", "Dir", true, "C:\\MY DIR" },          // quoted: blanks kept, quotes dropped
        { "Daten", "Plain", true, "C:\\MYDIR" },         // unquoted: blanks were removed
        { "daten", "DIR", true, "C:\\MY DIR" },
        { "Daten", "Di", false, "" },                    // "Di" has no "=", "Dir=" is another key
        { "Platz", "min", true, "65536" },
        { "Disketten", "1", true, ".,Diskette1" },       // not the entry 10=...
        { "Disketten", "10", true, ".\\DISK10,Zehn" },
        { "Disketten", "2", true, ".\\DISK2,\"Diskette 2\"" },
        { "Disketten", "3", false, "" },
        { "Fehlt", "min", false, "" },
        { "Leer", "x", false, "" },
    };
    for (const auto& c : cases) {
        // The old content shows that a failed lookup empties the output, so a caller cannot go on
        // with a value from before.
        std::string value = "stale";
        EXPECT_EQ(lookup_value(&script, c.section, c.key, value), c.found) << c.section << "." << c.key;
        EXPECT_EQ(value, c.value) << c.section << "." << c.key;
    }
}

TEST_F(ScriptLookups, DottedNamesReadTheDefaultScript)
{
    // The store was empty, so this script becomes the default. The member has been moved from and
    // is not used again in this test.
    keep_script(std::move(script));
    const struct {
        const char* text;
        bool found;
        const char* value;
    } cases[] = {
        { "Platz.min", true, "65536" },
        { "Daten.Dir", true, "C:\\MY DIR" },
        { "PlatzMin", false, "" },                       // no "."
        { "Fenster.Titel", false, "" },                  // no such section
        { "x.Platz.min", false, "" },                    // split at the last "."
        { "Vorlex f\xFCr Windows Version 2.0 - Installation", false, "" },
    };
    // An ordinary title may contain a dot too. The last case splits at the one in "2.0", giving a
    // section name that does not exist, and so is reported as not found.
    for (const auto& c : cases) {
        std::string value = "stale";
        EXPECT_EQ(lookup_dotted(c.text, value), c.found) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ScriptLookupsWithoutScript, FindNothing)
{
    unload_scripts();
    std::string value = "stale";
    // A null script is a valid argument and behaves like one without sections.
    EXPECT_FALSE(find_section(nullptr, "Platz"));
    EXPECT_FALSE(lookup_dotted("Platz.min", value));
    EXPECT_EQ(value, "");
}

// Field 0 is the key before "=", fields from 1 on are the values. Both "=" and "," separate, so
// a=b=c has the key a and the fields b and c. A separator at the end opens one more, empty field:
// "a," has a second field, "Key=" a first but no second.
TEST(ScriptFields, TakesFieldsAsTheyAreQuotedAndSeparated)
{
    const struct {
        const char* entry;
        int n;
        bool found;
        const char* field;
    } cases[] = {
        { "\"a,b\",c", 1, true, "a,b" },
        { "\"a,b\",c", 2, true, "c" },
        { "\"a,b\",c", 3, false, "" },
        { "Key=x,y", 0, true, "Key" },
        { "Key=x,y", 1, true, "x" },
        { "Key=x,y", 2, true, "y" },
        { "Key=x,y", 3, false, "" },
        { "x,y", 0, false, "stale" },                    // no key: the output is left as it was
        { "x,y", 1, true, "x" },
        { "Key=", 1, true, "" },                         // an empty field is a field
        { "Key=", 2, false, "" },
        { "a,", 2, true, "" },
        { "a=b=c", 2, true, "c" },                       // a second "=" separates fields
        { "\"q=r\",s", 0, true, "q=r" },                 // the first separator is a quoted "="
        { "\"q=r\",s", 1, true, "q=r" },
        { "\"q=r\",s", 2, true, "s" },
        { "\"  padded  \",z", 1, true, "  padded" },     // leading blanks inside quotes stay
        { "1=.,Diskette1", 1, true, "." },
        { "1=.,Diskette1", 2, true, "Diskette1" },
        { "\"Vorlex 2.0\",VORLEX\\VORLEX20.EXE,,0", 3, true, "" },
        { "\"Vorlex 2.0\",VORLEX\\VORLEX20.EXE,,0", 4, true, "0" },
    };
    for (const auto& c : cases) {
        // A field number past the end empties the output, while asking for the key of an entry
        // without one leaves "stale" standing. Callers must look at the result before using the
        // field.
        std::string field = "stale";
        EXPECT_EQ(get_field(c.entry, c.n, field), c.found) << c.entry << " / " << c.n;
        EXPECT_EQ(field, c.field) << c.entry << " / " << c.n;
    }
}

// Parsing stops at the first character that is not a digit, so a leading blank or minus sign gives
// 0. Overflow is not reported: 4294967296 is 2 to the power 32 and wraps to 0.
TEST(ScriptNumbers, ParseLeadingDecimalDigitsIn32Bits)
{
    const struct {
        const char* text;
        std::uint32_t value;
    } cases[] = {
        { "65536", 65536 }, { "", 0 }, { "12abc", 12 }, { "abc", 0 }, { " 5", 0 },
        { "007", 7 }, { "4294967295", 4294967295u }, { "4294967296", 0 }, { "-3", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_number(c.text), c.value) << c.text;
}

TEST(ScriptEndMark, CtrlZHidesEverythingBehindIt)
{
    // The escape \x1A ends before z, which is no hexadecimal digit. The entry y=2 is complete
    // although the mark, not a line end, closes it; z and section B lie behind the mark and do not
    // exist for lookups.
    SetupScript script = compiled("[A]\nx=1\ny=2\x1Az=3\n[B]\nw=4\n");
    auto first = find_section(&script, "A");
    EXPECT_EQ(count_entries(first), 2u);
    std::string value;
    EXPECT_TRUE(get_key_value(first, "y", value));
    EXPECT_EQ(value, "2");
    EXPECT_FALSE(get_key_value(first, "z", value));
    EXPECT_FALSE(find_section(&script, "B"));

    // Here the mark stands at the start of a line and must not be counted as an entry of its own.
    SetupScript at_line_start = compiled("[A]\nx=1\n\x1A[B]\nw=4\n");
    EXPECT_EQ(count_entries(find_section(&at_line_start, "A")), 1u);
    EXPECT_FALSE(find_section(&at_line_start, "B"));
}

// Ignoring bit 5 makes a blank equal to the zero that ends an entry; a name
// is still compared only within one entry, so it never runs on into the
// next entries (or past the end of the text).
TEST(ScriptNames, NeverMatchAcrossTheEndOfAnEntry)
{
    SetupScript script = compiled("[Vorlex\nf\xFCr\nWindows\nVersion\n2]\nx=1\n[S]\na\nb=2\n");
    // Written one after the other, these lines are separated by zeros exactly where the name has
    // blanks, and with bit 5 ignored 0x20 equals 0. Only stopping at the end of the entry keeps
    // them apart.
    EXPECT_FALSE(find_section(&script, "Vorlex f\xFCr Windows Version 2"));
    std::string value;
    EXPECT_FALSE(lookup_value(&script, "S", "a b", value));
    EXPECT_TRUE(lookup_value(&script, "S", "b", value));
    EXPECT_FALSE(find_section(&script, std::string(8, ' ')));
    // A colon is 0x3A and, without bit 5, equals the end mark 0x1A. Two blanks and a colon could
    // thus match the closing bytes of the text and run past them.
    EXPECT_FALSE(find_section(&script, "\x20\x20:"));
}

// The limit applies to what may later be copied into a field: each field, the key, and a value
// with several fields as a whole. Two fields of 127 fit because such an entry has no key and is
// not copied in one piece.
TEST(ScriptFieldLimit, AScriptWithAFieldOrValueBeyond127CharactersDoesNotFit)
{
    const std::string longest(max_field_length, 'x');
    const std::string longer(max_field_length + 1, 'x');
    const struct {
        std::string file;
        bool fits;
    } cases[] = {
        { "[A]\n" + longest + "," + longest + "\n", true },
        { "[A]\n" + longest + "," + longer + "\n", false },
        { "[A]\nK=" + longest + "\n", true },
        { "[A]\nK=\"" + longest + "\"\n", true },             // the quotes are not taken out
        { "[A]\nK=" + longer + "\n", false },
        { "[A]\nK=" + longest.substr(2) + ",y\n", true },      // the verbatim value: 125 + 2
        { "[A]\nK=" + longest.substr(1) + ",y\n", false },     // 126 + 2: too long to copy whole
        { "[A]\n" + longer + "=1\n", false },                  // the key
        { "[" + longer + "]\n", true },                        // a header is only compared
    };
    // The failure message shows only the first 40 characters, enough to recognise the case without
    // printing the long runs of x.
    for (const auto& c : cases)
        EXPECT_EQ(script_fields_fit(compiled(c.file)), c.fits) << c.file.substr(0, 40);
}

}
