/*
 * Checks how a DOS path finds its entry on a host whose names differ by case: the exact spelling
 * wins, otherwise case is ignored, and a name that then fits more than one entry fails. The tests
 * write host names in UTF-8 and ask for them in code page 850, through host_path, File and
 * FileFind. They also cover names that have no DOS form and the DOS error each kind of bad path
 * gives.
 */
#include "tests/platform/files/file_layer_fixture.h"

#include "platform/files/drives.h"
#include "platform/files/file.h"
#include "platform/files/file_find.h"

using namespace platform;

namespace {

using HostLookupTest = FileLayerTest;

TEST_F(HostLookupTest, ExactSpellingFirstThenIgnoringCaseAndAmbiguityFails)
{
    write("Report.doc", "report");
    write("Notes.txt", "first");
    write("NOTES.TXT", "second");
    write("\xC3\x84rger.txt", "umlaut");   // "Ärger.txt"
    // Two directories that differ only in case make dir ambiguous as a part of the way, which is
    // reported as PathNotFound instead of FileNotFound.
    std::filesystem::create_directories(host("Dir"));
    std::filesystem::create_directories(host("DIR"));

    struct Case {
        std::string dos;
        std::optional<std::string> host_name;   // nullopt: fails with `error`
        DosError error = DosError::None;
    };
    const Case cases[] = {
        { "D:\\REPORT.DOC", "Report.doc" },
        { "D:\\Notes.txt", "Notes.txt" },
        { "D:\\NOTES.TXT", "NOTES.TXT" },
        { "D:\\notes.txt", std::nullopt, DosError::FileNotFound },
        { "D:\\\x84RGER.TXT", "\xC3\x84rger.txt" },   // code page 850 "äRGER.TXT"
        { "D:\\dir\\x", std::nullopt, DosError::PathNotFound },
    };
    for (const auto& c : cases) {
        auto found = host_path(c.dos);
        if (c.host_name) {
            ASSERT_TRUE(found.ok()) << c.dos;
            EXPECT_EQ(*found, host(*c.host_name).string()) << c.dos;
        } else {
            EXPECT_EQ(found.error(), c.error) << c.dos;
        }
    }
}

TEST_F(HostLookupTest, CreatingNeverMakesASecondSpelling)
{
    write("Report.doc", "old report");
    write("Notes.txt", "first");
    write("NOTES.TXT", "second");

    auto file = File::create("D:\\REPORT.DOC");
    ASSERT_TRUE(file.ok());
    // Creating takes over the one entry that fits when case is ignored, and the handle reports the
    // spelling on disk.
    EXPECT_EQ(file->dos_path(), "D:\\Report.doc");
    EXPECT_EQ(file->write(bytes("new")), 3);
    EXPECT_TRUE(file->close());
    EXPECT_EQ(read("Report.doc"), "new");
    EXPECT_FALSE(exists("REPORT.DOC"));

    // Neither spelling fits exactly and two fit without case, so there is no right file to
    // overwrite and none is made.
    EXPECT_EQ(File::create("D:\\notes.txt").error(), DosError::AccessDenied);
    EXPECT_EQ(entries_in(""), 4u);   // windir and the three files
}

TEST_F(HostLookupTest, HostNamesWithoutADosFormAreListedWithPlaceholdersAndCannotBeOpened)
{
    write("list/\xE6\x97\xA5\xE6\x9C\xAC.txt", "cjk");   // two CJK characters
    write("list/back\\slash", "b");
    write("list/co:lon", "c");
    write("list/caf\xC3\xA9", "e");                      // "café" has a form: 0x82

    FileFind find;
    FindEntry entry;
    std::vector<std::string> names;
    for (auto result = find.first("D:\\list\\*.*", 0, entry); result == DosError::None; result = find.next(entry))
        names.push_back(entry.name);
    // Each character without a DOS form becomes one question mark: two for the CJK name, one each
    // for the backslash and the colon. The names come sorted.
    EXPECT_EQ(names, (std::vector<std::string> { "??.txt", "back?slash", "caf\x82", "co?lon" }));

    for (const char* shown : { "D:\\list\\??.txt", "D:\\list\\back?slash", "D:\\list\\co?lon" }) {
        EXPECT_EQ(File::open(shown, OpenMode::Read).error(), DosError::FileNotFound) << shown;
        EXPECT_FALSE(File::create(shown).ok()) << shown;
    }
    auto cafe = File::open("D:\\list\\CAF\x90", OpenMode::Read);   // 0x90 = "É"
    ASSERT_TRUE(cafe.ok());
    EXPECT_TRUE(cafe->close());
}

TEST_F(HostLookupTest, BadPathsGiveDosCodes)
{
    write("file.txt", "x");
    std::filesystem::create_directories(host("real"));
    write("real/inside.txt", "y");
    std::filesystem::create_directory_symlink(host("real"), host("link"));
    // It is 200 bytes as a DOS name, but its 400 bytes on the host exceed the 255 that common
    // Linux file systems allow for one name.
    const std::string too_long_for_the_host(200, '\x8E');   // 200 x "Ä": 400 bytes of UTF-8

    struct Case {
        std::string path;
        DosError open;
        DosError create;
    };
    // Names with a slash, colon or asterisk are merely not found when opened, but refused when
    // created. A link to a directory is not walked, and the root has nothing above it.
    const Case cases[] = {
        { "D:\\missing.txt", DosError::FileNotFound, DosError::None },
        { "D:\\missing\\x.txt", DosError::PathNotFound, DosError::PathNotFound },
        { "D:\\file.txt\\x", DosError::PathNotFound, DosError::PathNotFound },
        { "D:\\link\\inside.txt", DosError::PathNotFound, DosError::PathNotFound },
        { "D:\\a/b", DosError::FileNotFound, DosError::AccessDenied },
        { "D:\\a:b", DosError::FileNotFound, DosError::AccessDenied },
        { "D:\\a*b", DosError::FileNotFound, DosError::AccessDenied },
        { "D:\\real", DosError::AccessDenied, DosError::AccessDenied },
        { "D:\\", DosError::AccessDenied, DosError::AccessDenied },
        { "D:\\" + too_long_for_the_host, DosError::FilenameTooLong, DosError::FilenameTooLong },
        { "Q:\\x", DosError::InvalidDrive, DosError::InvalidDrive },
        { "D:\\..\\x", DosError::PathNotFound, DosError::PathNotFound },
    };
    for (const auto& c : cases) {
        // Opened before it is created: missing.txt would otherwise exist by the time it is
        // expected to be missing.
        EXPECT_EQ(File::open(c.path, OpenMode::Read).error(), c.open) << c.path;
        auto created = File::create(c.path);
        EXPECT_EQ(created.error(), c.create) << c.path;
    }
    EXPECT_FALSE(exists("a"));
    EXPECT_FALSE(exists("real/inside.txt/x"));
}

}
