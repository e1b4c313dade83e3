/*
 * Checks what the file information dialog shows for text files, programs, archives and files that
 * are missing or cannot be opened, and tests the underlying description reader on truncated
 * programs. The dialog takes its file from info_path in the shared operation state, so open_on
 * sets that first, then registers a handler that copies the controls into a Shown and clicks OK.
 * Program and program_bytes build executables in memory whose header fields can be spoiled one at
 * a time.
 */
#include "dialogs/file_description.h"
#include "dialogs/file_information_dialog.h"

#include "dialogs/file_information_dialog_controls.h"
#include "engine/archive/member_header.h"
#include "platform/files/file_attributes.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/support/scratch_drive.h"

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

using namespace dialog_test;
namespace id = dialogs::file_information_id;
using dialogs::FileKind;

namespace {

const std::string not_executable = ansi("Nicht ausführbare Datei. Keine Informationen.");
const std::string dos_program = ansi("DOS EXE-Datei. Keine Informationen verfügbar.");
const std::string windows_program = ansi("Windows Datei. Keine Informationen verfügbar.");
const std::string open_failed = ansi("Fehler beim Öffnen der Eingabe Datei !");

// Stores the word low byte first and pads the string with zeros if it is too short. For example,
// 128 at offset 60 puts 0x80 at 60 and 0x00 at 61.
void put_word(std::string& bytes, std::size_t offset, std::uint16_t value)
{
    if (bytes.size() < offset + 2)
        bytes.resize(offset + 2, '\0');
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

// The parts of a Windows 3.x program that the description is read from.
struct Program {
    // Stored at offset 24. The tests expect 64 to lead on to the new header, and 0x1C to make the
    // file a plain DOS program.
    std::uint16_t relocation = 64;
    std::uint16_t new_header = 128;
    std::string signature = "NE";
    std::uint8_t target_system = 2;         // Windows
    std::uint16_t expected_windows = 0x030A;
    // Counted from the start of the file, not from the new header.
    std::uint16_t name_table = 256;
    std::string description = "Vorlex Testprogramm";
    std::size_t cut_at = std::string::npos; // the file ends here
};

// Grows the string before the later parts are written, so the writes stay in range. With the
// defaults it is 64 bytes, then 192 for the new header at 128, then 276 for the length byte and 19
// characters at 256, and 281 with the next entry.
std::string program_bytes(const Program& p)
{
    std::string bytes(64, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put_word(bytes, 24, p.relocation);
    put_word(bytes, 60, p.new_header);
    bytes.resize(std::max<std::size_t>(bytes.size(), p.new_header + 64u), '\0');
    bytes.replace(p.new_header, p.signature.size(), p.signature);
    bytes[p.new_header + 54u] = static_cast<char>(p.target_system);
    put_word(bytes, p.new_header + 62u, p.expected_windows);
    put_word(bytes, p.new_header + 44u, p.name_table);
    bytes.resize(std::max<std::size_t>(bytes.size(), p.name_table + 1u + p.description.size()), '\0');
    bytes[p.name_table] = static_cast<char>(p.description.size());
    bytes.replace(p.name_table + 1u, p.description.size(), p.description);
    bytes += "\x04" "MAIN";   // the next entry of the table
    if (p.cut_at != std::string::npos)
        bytes.resize(p.cut_at);
    return bytes;
}

struct Shown {
    std::string path;
    std::string size;
    std::string date;
    std::string description;
    std::vector<int> marked;
};

class FileInformationTest : public DialogFixture {
protected:
    // Opens the dialog on info_path and notes what it shows.
    Shown open_on(const std::string& info_path)
    {
        state::operation_state().info_path = info_path;
        Shown shown;
        // Registered before dialog_box, which returns only after the handler has clicked OK; that
        // also keeps the captured reference to shown valid.
        harness.expect_dialog(id::template_number, [&shown](UiHarness& h, WindowHandle dialog) {
            shown.path = h.text(dialog, id::path);
            shown.size = h.text(dialog, id::size);
            shown.date = h.text(dialog, id::date);
            shown.description = h.text(dialog, id::description);
            for (int mark : { id::archive_attribute, id::system_attribute, id::hidden_attribute,
                              id::read_only_attribute, id::encrypted, id::cipher_des, id::cipher_srotor })
                if (h.check_state(dialog, mark))
                    shown.marked.push_back(mark);
            h.click(dialog, id::ok);
        });
        EXPECT_EQ(dialog_box(id::template_number, {}, dialogs::DATEIINFODLGPROC), 0);
        expect_no_failures();
        return shown;
    }

    // Noon and tm_isdst = -1 let mktime settle daylight saving itself, so the local date stays the
    // one asked for. tm counts years from 1900 and months from 0: 1994, 3 becomes 94, 2.
    void set_time(const std::string& relative, int year, int month, int day) const
    {
        std::tm local {};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = 12;
        local.tm_isdst = -1;
        std::time_t when = std::mktime(&local);
        struct timespec times[2] = { { when, 0 }, { when, 0 } };
        utimensat(AT_FDCWD, host(relative).c_str(), times, 0);
    }
};

}

// The content is 23 bytes with its newline, and the date is expected as day/month/year, so 7 March
// reads 07/03.
TEST_F(FileInformationTest, ATextFileShowsItsEntryAndIsNoProgram)
{
    write("NOTIZEN.TXT", "Einkaufen: Brot, Milch\n");
    set_time("NOTIZEN.TXT", 1994, 3, 7);
    Shown shown = open_on("C:\\NOTIZEN.TXT");
    EXPECT_EQ(shown.path, "C:\\NOTIZEN.TXT");
    EXPECT_EQ(shown.size, "23");
    EXPECT_EQ(shown.date, "07/03/1994");
    EXPECT_EQ(shown.marked, (std::vector<int> { id::archive_attribute }));
    EXPECT_EQ(shown.description, not_executable);
}

TEST_F(FileInformationTest, AWindowsProgramShowsItsModuleDescriptionADosProgramItsSentence)
{
    write("TEST.EXE", program_bytes(Program {}));
    Shown shown = open_on("C:\\TEST.EXE");
    EXPECT_EQ(shown.description, "Vorlex Testprogramm");
    EXPECT_EQ(shown.size, std::to_string(program_bytes(Program {}).size()));

    Program dos;
    dos.relocation = 0x1C;
    write("ALT.EXE", program_bytes(dos));
    EXPECT_EQ(open_on("C:\\ALT.EXE").description, dos_program);

    Program unprintable;
    // A control character in the description makes the dialog fall back to the general Windows
    // sentence instead of showing the text.
    unprintable.description = "Steuer\x07zeichen";
    write("BEEP.EXE", program_bytes(unprintable));
    EXPECT_EQ(open_on("C:\\BEEP.EXE").description, windows_program);
}

// The leading dot yields the hidden mark and mode 0444 the read-only one.
TEST_F(FileInformationTest, AHiddenReadOnlyFileHasBothMarks)
{
    write(".versteckt", "x");
    chmod(host(".versteckt").c_str(), 0444);
    Shown shown = open_on("C:\\.versteckt");
    EXPECT_EQ(shown.marked, (std::vector<int> { id::archive_attribute, id::hidden_attribute, id::read_only_attribute }));
    EXPECT_EQ(shown.description, not_executable);
}

TEST_F(FileInformationTest, AnArchiveShowsItsCipherAndTheMarksCannotBeChanged)
{
    struct Case {
        std::string_view method;
        int cipher;
    };
    for (const Case& c : { Case { engine::method_srotor, id::cipher_srotor }, Case { engine::method_des, id::cipher_des } }) {
        // Two bytes come before the method name. The file is rewritten on each pass, so the DES
        // archive is the one left for the second half of the test.
        write("ARCHIV.VX2", std::string("\x12\x34") + std::string(c.method) + std::string(40, 'x'));
        Shown shown = open_on("C:\\ARCHIV.VX2");
        EXPECT_EQ(shown.marked, (std::vector<int> { id::archive_attribute, id::encrypted, c.cipher }));
        EXPECT_EQ(shown.description, not_executable);
    }

    state::operation_state().info_path = "C:\\ARCHIV.VX2";
    std::vector<int> after_clicks;
    harness.expect_dialog(id::template_number, [&](UiHarness& h, WindowHandle dialog) {
        // Clicks on set and unset marks alike must leave them as they were: archive, encrypted and
        // DES stay set, hidden and srotor stay clear.
        for (int mark : { id::archive_attribute, id::hidden_attribute, id::encrypted, id::cipher_srotor })
            h.click(dialog, mark);
        for (int mark : { id::archive_attribute, id::hidden_attribute, id::encrypted, id::cipher_des, id::cipher_srotor })
            after_clicks.push_back(h.check_state(dialog, mark));
        h.press_key(key::enter);
    });
    EXPECT_EQ(dialog_box(id::template_number, {}, dialogs::DATEIINFODLGPROC), 0);
    EXPECT_EQ(after_clicks, (std::vector<int> { 1, 0, 1, 1, 0 }));
    expect_no_failures();
}

// Only the first directory gives way to "..", which cuts the path from 59 to 43 characters. The
// size of 11 can only come from the full path, since the shortened one names no file.
TEST_F(FileInformationTest, ALongPathIsShownShortenedButTheFileItselfIsQueried)
{
    std::string relative = "ERSTES VERZEICHNIS/ZWEITES VERZEICHNIS/DRITTES/BRIEF.TXT";
    write(relative, "Lieber Hans");
    Shown shown = open_on("C:\\ERSTES VERZEICHNIS\\ZWEITES VERZEICHNIS\\DRITTES\\BRIEF.TXT");
    EXPECT_EQ(shown.path, "C:\\..\\ZWEITES VERZEICHNIS\\DRITTES\\BRIEF.TXT");
    EXPECT_EQ(shown.size, "11");
}

TEST_F(FileInformationTest, AMissingFileShowsMessage3AndNothingElse)
{
    Shown shown = open_on("C:\\FEHLT.TXT");
    EXPECT_EQ(shown.description, open_failed);
    EXPECT_EQ(shown.size, "");
    EXPECT_EQ(shown.date, "");
    EXPECT_TRUE(shown.marked.empty());
    // No separate message dialog opens here; the error text appears only in the description field.
    EXPECT_EQ(harness.dialogs_seen(), (std::vector<int> { id::template_number }));
}

// The directory entry stays readable while opening fails, so size and archive mark are still
// shown, and unlike for a missing file a message dialog appears as well.
TEST_F(FileInformationTest, AnUnreadableFileShowsMessage3AsItsDescriptionAndNoStaleCipher)
{
    write("GESPERRT.VX2", std::string("\x12\x34") + std::string(engine::method_des) + "rest");
    platform::faults::Plan plan;
    plan.unopenable_path_suffix = "GESPERRT.VX2";
    platform::faults::install(plan);
    // An earlier probe found a DES archive; its flags say nothing about this file.
    state::operation_state().cipher_des = true;

    std::string message;
    expect_message(&message);
    Shown shown = open_on("C:\\GESPERRT.VX2");
    EXPECT_EQ(message, open_failed);
    EXPECT_EQ(shown.size, "11");
    EXPECT_EQ(shown.marked, (std::vector<int> { id::archive_attribute }));
    EXPECT_EQ(shown.description, open_failed);
}

TEST(FileDescription, ReadsStopAtTheFilesEnd)
{
    struct Case {
        const char* what;
        std::string bytes;
        FileKind kind;
        std::string text = {};
    };
    auto with_word = [](std::string bytes, std::size_t offset, std::uint16_t value) {
        put_word(bytes, offset, value);
        return bytes;
    };
    const std::string described = program_bytes(Program {});
    Program header_at_end;
    header_at_end.cut_at = 130;
    Program cut_description;
    // 257 bytes reach past the length byte, and 5 more leave "Vorle" of the 19 characters.
    cut_description.cut_at = 256 + 1 + 5;
    Program thirty_two_bit;
    thirty_two_bit.signature = std::string("PE\0\0", 4);
    Program os2;
    os2.target_system = 1;
    Program windows_2;
    windows_2.expected_windows = 0x0002;
    Program empty_description;
    empty_description.description = "";
    // The cases cut or spoil the file further and further along. 25 bytes end at offset 24, so the
    // word there is incomplete and the file counts as a DOS program; 60 bytes hold that word but
    // not the one at 60. 0x4000 and 0xF000 point far beyond the 281 bytes. An empty description
    // still counts as described, which sets it apart from one that cannot be read.
    const Case cases[] = {
        { "empty file", "", FileKind::NotExecutable },
        { "one byte", "M", FileKind::NotExecutable },
        { "text", "Ein Brief, kein Programm", FileKind::NotExecutable },
        { "only the signature", "MZ", FileKind::DosProgram },
        { "too short for the word at 24", std::string("MZ") + std::string(23, '\0'), FileKind::DosProgram },
        { "no word at 60", described.substr(0, 60), FileKind::UndescribedProgram },
        { "new header past the end", with_word(described, 60, 0x4000), FileKind::UndescribedProgram },
        { "new header cut short", program_bytes(header_at_end), FileKind::UndescribedProgram },
        { "name table past the end", with_word(described, 128 + 44, 0xF000), FileKind::UndescribedProgram },
        { "description cut short", program_bytes(cut_description), FileKind::UndescribedProgram },
        { "32-bit program", program_bytes(thirty_two_bit), FileKind::UndescribedProgram },
        { "OS/2 program", program_bytes(os2), FileKind::UndescribedProgram },
        { "Windows 2 program", program_bytes(windows_2), FileKind::UndescribedProgram },
        { "empty description", program_bytes(empty_description), FileKind::DescribedProgram, "" },
        { "Windows 3 program", described, FileKind::DescribedProgram, "Vorlex Testprogramm" },
    };
    ScratchDrive drive;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDrive::write(drive.root() / "PROBE.EXE", c.bytes);
        auto description = dialogs::describe_file("C:\\PROBE.EXE");
        ASSERT_TRUE(description);
        EXPECT_EQ(description->kind, c.kind);
        EXPECT_EQ(description->text, c.text);
    }
    // A file that does not exist gives no result at all, whereas an empty one is NotExecutable.
    EXPECT_FALSE(dialogs::describe_file("C:\\FEHLT.EXE"));
}
