#include "tests/engine/archive/archive_fixture.h"

#include "platform/files/file_faults.h"

namespace {

namespace fs = std::filesystem;

const std::string open_failed_text = "Fehler beim \xD6" "ffnen der Eingabe Datei !";

// Files read by an add into C:\ARC.VX2, the current directory C:\ being the start directory.
class AddedSources : public ArchiveFixture {
protected:
    void SetUp() override
    {
        ArchiveFixture::SetUp();
        fs::create_directories(root / "outside" / "sub");
        std::ofstream(root / "outside" / "sub" / "a.txt") << "secret";
    }
    std::vector<std::string> stored_names() const { return member_names(read_file("C:\\ARC.VX2")); }
};

TEST_F(AddedSources, NothingIsReadThroughADirectorySwappedForALink)
{
    for (bool openat2_missing : { false, true }) {
        write_file("C:\\Dok\\sub\\a.txt", "own");
        write_file("C:\\b.txt", "kept");
        platform::faults::Plan plan;
        plan.openat2_missing = openat2_missing;
        // The files were found and checked; then, before the first is opened, its directory is swapped.
        plan.before_file_opened = [this, swapped = false]() mutable {
            if (std::exchange(swapped, true))
                return;
            fs::rename(host("C:\\Dok"), root / "moved");
            fs::create_symlink(root / "outside", host("C:\\Dok"));
        };
        platform::faults::install(plan);

        EXPECT_EQ(add("C:\\ARC.VX2", { "Dok\\sub\\a.txt", "b.txt" }), 0);
        EXPECT_EQ(ui.messages(), std::vector<std::string> { open_failed_text }) << openat2_missing;
        EXPECT_EQ(stored_names(), std::vector<std::string> { "b.txt" }) << openat2_missing;
        EXPECT_TRUE(temporary_files().empty());

        platform::faults::clear();
        fs::remove(host("C:\\Dok"));
        fs::remove_all(root / "moved");
        fs::remove(host("C:\\ARC.VX2"));
        ui.clear();
    }
}

TEST_F(AddedSources, ALinkBelowTheStartDirectoryIsNeverFollowed)
{
    struct Case {
        const char* what;
        std::string name;
        fs::path link;
        fs::path target;
    };
    const std::vector<Case> cases {
        { "file", "link.txt", host("C:\\link.txt"), root / "outside" / "sub" / "a.txt" },
        { "directory", "Dok\\sub\\a.txt", host("C:\\Dok"), root / "outside" },
        { "directory inside the tree", "Alias\\a.txt", host("C:\\Alias"), host("C:\\Real") },
    };
    write_file("C:\\Real\\a.txt", "own");
    for (const Case& each : cases) {
        fs::create_symlink(each.target, each.link);
        write_file("C:\\b.txt", "kept");

        EXPECT_EQ(add("C:\\ARC.VX2", { each.name, "b.txt" }), 0);
        EXPECT_EQ(ui.messages(), std::vector<std::string> { open_failed_text }) << each.what;
        EXPECT_EQ(stored_names(), std::vector<std::string> { "b.txt" }) << each.what;

        fs::remove(each.link);
        fs::remove(host("C:\\ARC.VX2"));
        ui.clear();
    }
}

TEST_F(AddedSources, TheUsersOwnPathToTheStartDirectoryMayPassALink)
{
    fs::create_symlink(root / "c", root / "linked-c");
    platform::set_drive_table({ { 'C', (root / "linked-c").string(), platform::DriveType::Fixed },
                                { 'D', (root / "d").string(), platform::DriveType::Fixed } });
    write_file("C:\\Dok\\sub\\a.txt", "own");

    EXPECT_EQ(add("D:\\ARC.VX2", { "Dok\\sub\\a.txt" }), 0);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(member_names(read_file("D:\\ARC.VX2")), std::vector<std::string> { "Dok\\sub\\a.txt" });
}

}
