/*
 * Drives the engine's copy, move and delete routines with DOS-style paths, then compares the
 * return values with what is left on the drives. The routines answer 0 for success, while a
 * failure gives a message number or -1. Each test writes its own files first. The copy failures
 * come partly from bad paths and partly from fault plans, which must be installed just before the
 * call and cleared before the drives are looked at.
 */
#include "engine/context/file_routines.h"

#include "tests/engine/archive/archive_fixture.h"
#include "platform/files/file.h"
#include "platform/files/file_attributes.h"
#include "state/message_number.h"

namespace {

class FileRoutines : public ArchiveFixture {
protected:
    platform::DosDateTime date_time_of(const std::string& dos)
    {
        auto file = platform::File::open(dos, platform::OpenMode::Read);
        EXPECT_TRUE(file.ok());
        auto value = file->date_time();
        EXPECT_TRUE(file->close());
        return value.ok() ? *value : platform::DosDateTime {};
    }
    void set_date_time(const std::string& dos, platform::DosDateTime value)
    {
        auto file = platform::File::open(dos, platform::OpenMode::Write);
        ASSERT_TRUE(file.ok());
        ASSERT_EQ(file->set_date_time(value), platform::DosError::None);
        ASSERT_TRUE(file->close());
    }
};

TEST_F(FileRoutines, CopyKeepsContentAndDateAndTime)
{
    const Bytes content = some_bytes(150000, 9);   // more than one buffer
    write_file("C:\\SRC.BIN", content);
    // DOS time counts seconds in steps of two, so an even second such as 10 survives the packing
    // unchanged.
    const platform::DosDateTime stamp = platform::pack_dos_date_time({ 1999, 12, 31, 23, 58, 10 });
    set_date_time("C:\\SRC.BIN", stamp);
    EXPECT_EQ(engine::copy_file("C:\\SRC.BIN", "D:\\DST.BIN"), 0);
    EXPECT_EQ(read_file("D:\\DST.BIN"), content);
    EXPECT_EQ(date_time_of("D:\\DST.BIN"), stamp);
}

TEST_F(FileRoutines, CopyFailuresGiveTheirMessageAndLeaveNoPartialCopy)
{
    write_file("C:\\SRC.BIN", some_bytes(100000, 1));
    struct Case {
        const char* what;
        const char* source;
        const char* destination;
        platform::faults::Plan plan;
        int result;
    };
    platform::faults::Plan short_write;
    // Counted from one: the second write falls short, when part of the destination has already
    // been written and has to be removed again.
    short_write.short_write_at = 2;
    platform::faults::Plan unreadable;
    // The destination does not end this way, so the source still opens, the destination can be
    // created, and the copy fails at reading.
    unreadable.unreadable_path_suffix = "SRC.BIN";
    platform::faults::Plan failed_close;
    failed_close.failed_close_at = 2;   // the source is closed first
    const Case cases[] = {
        { "missing source", "C:\\NONE.BIN", "D:\\DST.BIN", {}, state::message::open_failed },
        { "destination directory missing", "C:\\SRC.BIN", "D:\\NONE\\DST.BIN", {}, state::message::create_failed },
        { "short write", "C:\\SRC.BIN", "D:\\DST.BIN", short_write, state::message::write_failed },
        { "unreadable source", "C:\\SRC.BIN", "D:\\DST.BIN", unreadable, state::message::read_failed },
        { "destination cannot be closed", "C:\\SRC.BIN", "D:\\DST.BIN", failed_close, state::message::write_failed },
    };
    for (const auto& c : cases) {
        platform::faults::install(c.plan);
        EXPECT_EQ(engine::copy_file(c.source, c.destination), c.result) << c.what;
        // Cleared before the check below, so that the fault cannot affect the search for a
        // leftover destination.
        platform::faults::clear();
        EXPECT_FALSE(exists("D:\\DST.BIN")) << c.what;
    }
}

TEST_F(FileRoutines, MoveRenamesOnOneDriveAndCopiesAcrossDrives)
{
    write_file("C:\\A.BIN", "a");
    ASSERT_EQ(platform::set_file_attributes("C:\\A.BIN", platform::attribute::read_only), platform::DosError::None);
    EXPECT_EQ(engine::move_file("C:\\A.BIN", "c:\\B.BIN"), 0);   // a read-only file is renamed too
    EXPECT_FALSE(exists("C:\\A.BIN"));
    EXPECT_EQ(read_file("C:\\B.BIN"), Bytes { 'a' });

    EXPECT_EQ(engine::move_file("C:\\B.BIN", "D:\\B.BIN"), 0);   // read-only source made writable and deleted
    EXPECT_FALSE(exists("C:\\B.BIN"));
    EXPECT_EQ(read_file("D:\\B.BIN"), Bytes { 'a' });

    write_file("D:\\C.BIN", "c");
    // Both names are on D:, so this is a rename; it must refuse rather than replace the B.BIN left
    // by the step above.
    EXPECT_EQ(engine::move_file("D:\\C.BIN", "D:\\B.BIN"), -1);   // the new name exists
    EXPECT_EQ(read_file("D:\\B.BIN"), Bytes { 'a' });
    // Across drives the move works by copying, so the copy's message number comes back instead of
    // -1.
    EXPECT_EQ(engine::move_file("C:\\NONE.BIN", "D:\\X.BIN"), state::message::open_failed);
}

TEST_F(FileRoutines, DeleteMakesWritableOnlyWhenAsked)
{
    write_file("C:\\R.BIN", "r");
    ASSERT_EQ(platform::set_file_attributes("C:\\R.BIN", platform::attribute::read_only), platform::DosError::None);
    EXPECT_EQ(engine::delete_file("C:\\R.BIN", false), -1);
    EXPECT_TRUE(exists("C:\\R.BIN"));
    EXPECT_EQ(engine::delete_file("C:\\R.BIN", true), 0);
    EXPECT_FALSE(exists("C:\\R.BIN"));
    // Asking for write access does not turn a missing file into a success.
    EXPECT_EQ(engine::delete_file("C:\\R.BIN", true), -1);
}

}
