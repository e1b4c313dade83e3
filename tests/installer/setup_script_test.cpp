/*
 * Checks the compiler that turns a setup script's text into entries separated by zero bytes. One
 * test compares exact output for small inputs, another feeds the same file in blocks of several
 * sizes, and the last probes the size limit. Outputs are compared through visible_bytes, so that a
 * mismatch in zero or control bytes can be read in the message.
 */
#include "installer/setup_script.h"

#include "tests/installer/script_text.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace {

// One input with its expected output; both are std::string because either may contain zero bytes.
struct CompileCase {
    const char* what;
    std::string file;
    std::string script_text;
};

TEST(SetupScriptCompilation, TurnsEveryKindOfLineIntoItsCompiledBytes)
{
    // The s suffix keeps the zero bytes inside the literals, which a plain C string would end at.
    // An empty file gives two zeros and 0x1A. With "a\n" a third zero comes from the line end;
    // without the line end it is absent. "\x1A" and "b" are separate literals because the hex
    // escape would otherwise take in the b.
    const CompileCase cases[] = {
        { "empty file", "", "\0\0\x1A"s },
        { "line end", "a\n", "a\0\0\0\x1A"s },
        { "no final line end: same entries", "a", "a\0\0\x1A"s },
        { "trailing blank lines", "a\n\n \t\r\n", "a\0\0\0\x1A"s },
        { "CR LF and blank lines between entries", "a\r\n\r\n  \t\r\nb\r\n", "a\0b\0\0\0\x1A"s },
        { "blanks and tabs outside quotes", "  Key = C:\\MY DIR\t\n", "Key=C:\\MYDIR\0\0\0\x1A"s },
        { "blanks kept in quotes, quotes kept", "Dir = \"C:\\MY DIR\"\n", "Dir=\"C:\\MY DIR\"\0\0\0\x1A"s },
        { "tab kept and CR dropped in quotes", "\"a\tb\rc\"\n", "\"a\tbc\"\0\0\0\x1A"s },
        { "comment behind an entry", "a ; note\nb\n", "a\0b\0\0\0\x1A"s },
        { "comment inside quotes", "Titel=\"a;b c\"\nc\n", "Titel=\"a\0c\0\0\0\x1A"s },
        { "comment lines vanish", "a\n; whole line\n  ;indented\nb\n", "a\0b\0\0\0\x1A"s },
        { "comment ended by CR", "a;x\rb\n", "ab\0\0\0\x1A"s },
        { "comment up to the end of the file", "a\n; last", "a\0\0\x1A"s },
        { "quotes end with the line", "\"open\nb c\n", "\"open\0bc\0\0\0\x1A"s },
        { "header on the first line: no zero before it", "[A]\nx\n", "[A]\0x\0\0\0\x1A"s },
        { "header after an entry: extra zero", "x\n[B]\ny\n", "x\0\0[B]\0y\0\0\0\x1A"s },
        { "header after a comment line", "; title\n[A]\n", "\0\0[A]\0\0\0\x1A"s },
        { "empty section", "[A]\n[B]\ny\n", "[A]\0\0[B]\0y\0\0\0\x1A"s },
        { "header with blanks and text behind it", "[ Install ] more\n", "[Install]more\0\0\0\x1A"s },
        { "indented header", "x\n   [B]\n", "x\0\0[B]\0\0\0\x1A"s },
        { "zero byte written as it is", "a\0b\n"s, "a\0b\0\0\0\x1A"s },
        { "Ctrl-Z written as it is", "a\x1A" "b\n", "a\x1A" "b\0\0\0\x1A"s },
    };
    for (const auto& c : cases) {
        auto script = installer::compile_script(c.file);
        ASSERT_TRUE(script.has_value()) << c.what;
        EXPECT_EQ(visible_bytes(script->script_text()), visible_bytes(c.script_text)) << c.what;
    }
}

TEST(SetupScriptCompilation, CompilesTheSameWhateverTheBlocksTheFileIsReadIn)
{
    // Holds comments, quotes, CR LF pairs and an indented header, so that small blocks split each
    // of these somewhere.
    const std::string file = "; Kopf\r\n[Daten]\r\nDir = \"C:\\MY DIR\" ; Ziel\r\n\r\n\t[Platz]\r\nmin=1\r\n;Ende\r\n";
    auto whole = installer::compile_script(file);
    ASSERT_TRUE(whole);
    // Blocks of one byte cut at every possible place, including between CR and LF; the compiler
    // therefore has to carry its state from one add to the next.
    for (std::size_t block : { 1u, 2u, 3u, 7u }) {
        installer::ScriptCompiler compiler;
        for (std::size_t start = 0; start < file.size(); start += block)
            ASSERT_TRUE(compiler.add(std::string_view(file).substr(start, block)));
        auto pieces = compiler.finish();
        ASSERT_TRUE(pieces);
        EXPECT_EQ(visible_bytes(pieces->script_text()), visible_bytes(whole->script_text())) << "blocks of " << block;
    }
}

TEST(SetupScriptCompilation, TakesAFileOf65535BytesAndRefusesALongerOne)
{
    // A single unended line with nothing to strip, so the output is the input plus the three
    // closing bytes.
    std::string longest(installer::max_script_size, 'a');
    auto script = installer::compile_script(longest);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->script_text().size(), installer::max_script_size + 3);

    EXPECT_FALSE(installer::compile_script(longest + "\n"));

    installer::ScriptCompiler compiler;
    const std::string block(1024, 'b');
    // 63 blocks of 1024 bytes make 64512; the 1023 that follow bring the total to exactly 65535,
    // and one more byte is refused.
    for (int i = 0; i < 63; ++i)
        ASSERT_TRUE(compiler.add(block));
    EXPECT_TRUE(compiler.add(std::string(1023, 'b')));
    EXPECT_FALSE(compiler.add("b"));
    // A refused add spoils the whole compile: finish returns no script, not even for the bytes
    // accepted before.
    EXPECT_FALSE(compiler.finish());
}

}
