/*
 * Checks the scope object ExactNames: while it lives, finding, creating, replacing and searching
 * take the spelling as given, and after it lookup ignores case again. Three files whose names
 * differ only in case end up side by side, each with its own content.
 */
#include "tests/platform/files/file_layer_fixture.h"

#include "platform/files/drives.h"
#include "platform/files/file.h"
#include "platform/files/file_find.h"
#include "platform/files/file_operations.h"
#include "platform/files/name_lookup.h"

using namespace platform;

namespace {

using NameLookupTest = FileLayerTest;

TEST_F(NameLookupTest, ExactNamesFindAndCreateOnlyTheSpellingGiven)
{
    write("archiv.vx2", "old archive");
    write("Dok/a.txt", "in Dok");
    {
        ExactNames exact;
        EXPECT_EQ(File::open("D:\\ARCHIV.VX2", OpenMode::Read).error(), DosError::FileNotFound);
        EXPECT_EQ(host_path("D:\\DOK\\a.txt").error(), DosError::PathNotFound);

        // Without the scope this would overwrite archiv.vx2, the entry that fits ignoring case.
        auto created = File::create("D:\\ARCHIV.VX2");
        ASSERT_TRUE(created.ok());
        EXPECT_EQ(created->dos_path(), "D:\\ARCHIV.VX2");
        EXPECT_EQ(created->write(bytes("new")), 3);
        EXPECT_TRUE(created->close());

        write("NEU.TMP", "replacement");
        EXPECT_EQ(replace_file("D:\\NEU.TMP", "D:\\Archiv.vx2"), DosError::None);

        FindEntry entry;
        FileFind find;
        ASSERT_EQ(find.first("D:\\archiv.vx2", 0, entry), DosError::None);
        EXPECT_EQ(entry.name, "archiv.vx2");
        // The length of "old archive"; the file created above has 3 bytes.
        EXPECT_EQ(entry.size, 11u);
        // The other two spellings are not reported as further matches.
        EXPECT_EQ(find.next(entry), DosError::NoMoreFiles);
    }
    EXPECT_EQ(read("archiv.vx2"), "old archive");
    EXPECT_EQ(read("ARCHIV.VX2"), "new");
    EXPECT_EQ(read("Archiv.vx2"), "replacement");

    // Without the scope a person's typed name is found ignoring case again.
    EXPECT_EQ(current_name_lookup(), NameLookup::IgnoringCase);
    EXPECT_TRUE(host_path("D:\\DOK\\A.TXT").ok());
}

}
