/*
 * Checks that control characters in file names reach neither the terminal nor the disk raw.
 * cli::printable is tested on its own against a table; the other tests go through the commands.
 * Since add refuses such a name, the archive for list, verify and extract is made with a harmless
 * name first and then patched.
 */
#include "tests/cli/program_run.h"

#include "cli/printable_text.h"

namespace {

namespace fs = std::filesystem;

// Gives the first member the name of the same length, keeping its header sum right.
std::string with_first_name(std::string archive, const std::string& name)
{
    // The first byte counts the header bytes that are summed, starting at offset 2; the cast keeps
    // a length above 127 from turning negative.
    std::size_t length = static_cast<unsigned char>(archive[0]);
    archive.replace(22, name.size(), name);
    unsigned sum = 0;
    for (std::size_t at = 2; at < 2 + length; ++at)
        sum += static_cast<unsigned char>(archive[at]);
    // Only the low eight bits of the sum are kept, so 0x123 would be stored as 0x23.
    archive[1] = static_cast<char>(sum);
    return archive;
}

bool has_control_characters(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, the bytes of UTF-8 letters such as ä would be negative where char is
        // signed and would count as control characters.
        return (static_cast<unsigned char>(c) < 32 && c != '\n' && c != '\t') || c == 0x7F;
    });
}

TEST(PrintableText, ControlCharactersBecomeVisibleEscapes)
{
    struct Case {
        std::string text;
        std::string shown;
    };
    // The explicit length of 5 keeps the zero byte inside the string, and the split literal stops
    // the escape \x9B from taking in the 2 that follows.
    const Case cases[] = {
        { "plain ä.txt", "plain ä.txt" },
        { "a\x1B[2Jb", "a\\x1B[2Jb" },
        { "\r\n\t\x07", "\\x0D\\x0A\\x09\\x07" },
        { std::string("nul\0x", 5), "nul\\x00x" },
        { "del\x7F", "del\\x7F" },
        { "csi\xC2\x9B" "2J", "csi\\u009B2J" },
        { "sub\\dir.txt", "sub\\dir.txt" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(cli::printable(c.text), c.shown) << c.shown;
}

using MemberNames = ConsoleTest;

TEST_F(MemberNames, AFileNamedWithControlCharactersIsRefusedOnAdd)
{
    write(work() / "evil\x1B[2J.txt", "boese");
    write(work() / "gut.txt", "gut");
    EXPECT_EQ(run({ "add", "a.vx2", "gut.txt", "evil\x1B[2J.txt" }), 2);
    EXPECT_EQ(terminal.errors.substr(0, terminal.errors.find('\n')),
              "evil\\x1B[2J.txt: Der Name enthält Steuerzeichen.");
    EXPECT_FALSE(fs::exists(work() / "a.vx2"));
}

TEST_F(MemberNames, AMemberNamedWithControlCharactersIsNeverShownRawNorWritten)
{
    write(work() / "evil0123.txt", "boese");
    write(work() / "gut.txt", "gut");
    ASSERT_EQ(run({ "add", "a.vx2", "evil0123.txt", "gut.txt" }), 0) << terminal.errors;
    // Both names are 12 bytes long, so the replacement shifts nothing in the archive.
    write(work() / "a.vx2", with_first_name(read(work() / "a.vx2"), "e\x1B]0;x\x07\r.txt"));

    ProgramRun list = run_vorlex_cli({ "list", "a.vx2" }, "", work(), base());
    EXPECT_EQ(list.status, 1);
    EXPECT_EQ(list.errors, "a.vx2: Fehler: Ungültiger Dateiname im Archiv ! Die Datei wird übersprungen.\n");
    // Comparing from the first tab to the end also shows that gut.txt is the only member listed.
    EXPECT_EQ(list.output.substr(list.output.find('\t')), "\tgut.txt\n");

    ProgramRun verify = run_vorlex_cli({ "verify", "a.vx2" }, "", work(), base());
    EXPECT_EQ(verify.output, "e\\x1B]0;x\\x07\\x0D.txt: in Ordnung\ngut.txt: in Ordnung\n");

    fs::create_directory(work() / "out");
    ProgramRun extract = run_vorlex_cli({ "extract", "-C", "out", "a.vx2" }, "geheim\n", work(), base());
    EXPECT_EQ(extract.status, 1);
    EXPECT_FALSE(has_control_characters(extract.errors)) << extract.errors;
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(work() / "out"))
        written.push_back(entry.path().filename().string());
    EXPECT_EQ(written, std::vector<std::string> { "gut.txt" });

    // Named on the command line, it is still refused, and the name is shown escaped.
    EXPECT_EQ(run({ "extract", "-C", "out", "a.vx2", "e\x1B]0;x\x07\r.txt" }), 1);
    EXPECT_FALSE(has_control_characters(terminal.errors)) << terminal.errors;
}

}
