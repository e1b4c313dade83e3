/*
 * Extracts members into C:\OUT and checks which host file each name reaches: names that differ
 * only in case, names already taken by a link, and directories swapped for a link while the
 * extraction runs. make_archive stores files from C: and removes them again, so that what is found
 * in C:\OUT comes from the archive or from the test itself. The directory "outside" is the target
 * of the links and must never receive a member. The swaps happen in the before_file_placed hook of
 * a fault plan, which reaches the moment between preparing the directories and placing the file.
 */
#include "tests/engine/archive/archive_fixture.h"

#include "platform/files/file_faults.h"

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Extraction into C:\OUT of members whose names come from the archive D:\ARC.VX2.
class ExtractedNames : public ArchiveFixture {
protected:
    void SetUp() override
    {
        ArchiveFixture::SetUp();
        fs::create_directories(host("C:\\OUT"));
        fs::create_directories(root / "outside");
    }
    // Stores each file (name, content) in D:\ARC.VX2 under its name and removes it from C:.
    void make_archive(const std::vector<std::pair<std::string, std::string>>& files)
    {
        std::vector<std::string> names;
        for (const auto& [name, content] : files) {
            write_file("C:\\" + name, content);
            names.push_back(name);
        }
        // A failing ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(add("D:\\ARC.VX2", names), 0);
        for (const auto& name : names)
            fs::remove(host("C:\\" + name));
        // Both spellings are separate directories on the host. remove_all accepts a missing one,
        // so archives without them need no special case.
        fs::remove_all(host("C:\\Dok"));
        fs::remove_all(host("C:\\dok"));
        ui.clear();
    }
    std::string text_of(const std::string& dos) const
    {
        Bytes bytes = read_file(dos);
        return { bytes.begin(), bytes.end() };
    }
    static mode_t mode_of(const fs::path& path)
    {
        // lstat looks at a link itself and not at its target. If it fails, the zeroed status gives
        // mode 0.
        struct stat status {};
        ::lstat(path.c_str(), &status);
        return status.st_mode & 07777;
    }
    static mode_t created_mode()
    {
        // The mask can only be read by setting another one, so it is put back at once. With a mask
        // of 022 the result is 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }
    const std::vector<std::pair<std::string, std::string>> differing_in_case {
        { "Readme.txt", "Readme" }, { "README.txt", "README" }, { "Dok\\a.txt", "Dok a" }, { "dok\\a.txt", "dok a" }
    };
    const std::vector<std::string> all_names { "Readme.txt", "README.txt", "Dok\\a.txt", "dok\\a.txt" };
};

TEST_F(ExtractedNames, NamesDifferingOnlyInCaseAreDifferentFiles)
{
    make_archive(differing_in_case);
    state::operation_state().ask_overwrite = false;

    EXPECT_EQ(extract("D:\\ARC.VX2", all_names), 0);
    EXPECT_FALSE(state::operation_state().abort_flag);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_EQ(files_below(host("C:\\OUT")),
              (std::vector<std::string> { "Dok/a.txt", "README.txt", "Readme.txt", "dok/a.txt" }));
    for (const auto& [name, content] : differing_in_case)
        EXPECT_EQ(text_of("C:\\OUT\\" + name), content) << name;

    // Overwriting all again: every file gets its own member's content back, never another's.
    for (const auto& [name, content] : differing_in_case)
        write_file("C:\\OUT\\" + name, "changed");
    // One name of each pair is extracted. The other must still read "changed", which a lookup that
    // ignored case could spoil.
    EXPECT_EQ(extract("D:\\ARC.VX2", { "README.txt", "dok\\a.txt" }), 0);
    EXPECT_EQ(text_of("C:\\OUT\\README.txt"), "README");
    EXPECT_EQ(text_of("C:\\OUT\\dok\\a.txt"), "dok a");
    EXPECT_EQ(text_of("C:\\OUT\\Readme.txt"), "changed");
    EXPECT_EQ(text_of("C:\\OUT\\Dok\\a.txt"), "changed");
    EXPECT_TRUE(temporary_files().empty());
}

TEST_F(ExtractedNames, OnlyTheExactNameCountsAsExistingForTheQuestion)
{
    make_archive({ { "Readme.txt", "member" } });
    // This differs from the member's name only in case, so no question may come although asking is
    // switched on.
    write_file("C:\\OUT\\README.TXT", "someone else's");
    state::operation_state().ask_overwrite = true;

    EXPECT_EQ(extract("D:\\ARC.VX2", { "Readme.txt" }), 0);
    EXPECT_TRUE(ui.lines_starting_with("question: ").empty());
    EXPECT_EQ(text_of("C:\\OUT\\Readme.txt"), "member");
    EXPECT_EQ(text_of("C:\\OUT\\README.TXT"), "someone else's");
}

TEST_F(ExtractedNames, ALinkUnderTheNameIsReplacedNeverFollowed)
{
    make_archive({ { "link.txt", "member" }, { "kept.txt", "member kept" } });
    std::ofstream(root / "outside" / "secret.txt") << "secret";
    ::chmod((root / "outside" / "secret.txt").c_str(), 0600);
    fs::create_symlink(root / "outside" / "secret.txt", host("C:\\OUT\\link.txt"));
    write_file("C:\\OUT\\kept.txt", "old");
    ::chmod(host("C:\\OUT\\kept.txt").c_str(), 0640);
    state::operation_state().ask_overwrite = false;

    EXPECT_EQ(extract("D:\\ARC.VX2", { "link.txt", "kept.txt" }), 0);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(fs::is_symlink(host("C:\\OUT\\link.txt")));
    EXPECT_EQ(text_of("C:\\OUT\\link.txt"), "member");
    // The new file gets the mode of any newly created file, not the 0600 of the link's target.
    EXPECT_EQ(mode_of(host("C:\\OUT\\link.txt")), created_mode());
    EXPECT_EQ(text_of("C:\\OUT\\kept.txt"), "member kept");
    // A regular file that is overwritten keeps the mode it had.
    EXPECT_EQ(mode_of(host("C:\\OUT\\kept.txt")), 0640u);
    EXPECT_EQ(read_host(root / "outside" / "secret.txt"), Bytes({ 's', 'e', 'c', 'r', 'e', 't' }));
    EXPECT_EQ(mode_of(root / "outside" / "secret.txt"), 0600u);
}

TEST_F(ExtractedNames, NothingIsWrittenThroughADirectorySwappedForALink)
{
    make_archive({ { "Dok\\sub\\a.txt", "member" } });
    state::operation_state().ask_overwrite = false;
    // The swap must be refused both with the openat2 system call and when it is reported missing.
    for (bool openat2_missing : { false, true }) {
        platform::faults::Plan plan;
        plan.openat2_missing = openat2_missing;
        // The directories are made and checked; then, before the file is placed, one is swapped.
        plan.before_file_placed = [this] {
            fs::rename(host("C:\\OUT\\Dok"), root / "moved");
            // With "sub" present, the path through the link would lead to a real directory, so a
            // refusal cannot come from a missing one.
            fs::create_directories(root / "outside" / "sub");
            fs::create_symlink(root / "outside", host("C:\\OUT\\Dok"));
        };
        platform::faults::install(plan);

        // The result is 0 even though the member was not written; only the message tells of it.
        EXPECT_EQ(extract("D:\\ARC.VX2", { "Dok\\sub\\a.txt" }), 0);
        EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler beim Erstellen der Datei ! Datentr\xE4ger schreibgesch\xFCtzt ?" });
        EXPECT_TRUE(files_below(root / "outside").empty()) << openat2_missing;
        EXPECT_TRUE(files_below(root / "moved").empty()) << openat2_missing;
        EXPECT_TRUE(temporary_files().empty());

        platform::faults::clear();
        // The next round renames Dok to this name again, which would fail on a directory that is
        // not empty.
        fs::remove_all(root / "moved");
        fs::remove_all(root / "outside");
        // This removes the link itself, whose target is already gone.
        fs::remove(host("C:\\OUT\\Dok"));
        fs::create_directories(root / "outside");
        ui.clear();
    }
}


// The target stays open for the whole extraction and the directories of one
// member are kept for the next; a directory swapped for a link after the first
// member of it is still never passed by the next one.
TEST_F(ExtractedNames, ADirectorySwappedForALinkBetweenTwoOfItsMembersIsNotFollowed)
{
    make_archive({ { "Dok\\a.txt", "first" }, { "top.txt", "top" }, { "Dok\\b.txt", "second" } });
    state::operation_state().ask_overwrite = false;
    int placed = 0;
    platform::faults::Plan plan;
    // Once the first member is in place, before the second one is.
    plan.before_file_placed = [this, &placed] {
        // The second call comes for top.txt, so Dok is already a link when Dok\b.txt has its turn.
        if (++placed != 2)
            return;
        fs::rename(host("C:\\OUT\\Dok"), root / "moved");
        fs::create_symlink(root / "outside", host("C:\\OUT\\Dok"));
    };
    platform::faults::install(plan);

    EXPECT_EQ(extract("D:\\ARC.VX2", { "Dok\\a.txt", "top.txt", "Dok\\b.txt" }), 0);
    // The hook holds a reference to the local counter and must not outlive this test.
    platform::faults::clear();
    EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler beim Erstellen der Datei ! Datentr\xE4ger schreibgesch\xFCtzt ?" });
    // a.txt was in place before the swap and moved along with its directory; b.txt reached neither
    // that directory nor the link's target.
    EXPECT_EQ(files_below(root / "moved"), std::vector<std::string> { "a.txt" });
    EXPECT_TRUE(files_below(root / "outside").empty());
    EXPECT_EQ(text_of("C:\\OUT\\top.txt"), "top");
    EXPECT_TRUE(temporary_files().empty());
}

}
