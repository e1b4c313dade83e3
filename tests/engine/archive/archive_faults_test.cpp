#include "tests/engine/archive/archive_fixture.h"

namespace {

using platform::faults::Plan;

// Every failure the file layer can produce, at every point where it can
// happen: the old archive or the old output stays byte for byte, no temporary
// file remains, and the failure is never reported as success.
class ArchiveFaults : public ArchiveFixture {
protected:
    void SetUp() override
    {
        ArchiveFixture::SetUp();
        std::filesystem::create_directories(host("C:\\OUT"));
        write_file("C:\\M1.TXT", some_bytes(700, 1));
        write_file("C:\\M2.TXT", some_bytes(20000, 2));
        state::operation_state().use_des = true;
        EXPECT_EQ(add("C:\\OLD.VX2", { "M1.TXT", "M2.TXT" }), 0);
        old_archive = read_file("C:\\OLD.VX2");
        write_file("C:\\N1.TXT", some_bytes(5000, 3));
        write_file("C:\\N2.TXT", some_bytes(9, 4));
        state::operation_state().use_des = false;
        state::operation_state().append_mode = true;
    }

    // The add of N1 and N2 to OLD.VX2 under a fault plan.
    void add_with(const Plan& plan)
    {
        write_file("C:\\OLD.VX2", old_archive);
        ui.clear();
        platform::faults::install(plan);
        add("C:\\OLD.VX2", { "N1.TXT", "N2.TXT" });
        platform::faults::clear();
    }

    // What may come out of an add: the complete new archive, or the old one with the abort flag and a message.
    void expect_complete_or_untouched(const std::string& what)
    {
        Bytes now = read_file("C:\\OLD.VX2");
        if (state::operation_state().abort_flag) {
            EXPECT_EQ(now, old_archive) << what;
            EXPECT_FALSE(ui.messages().empty()) << what;
        } else {
            bool marker = false;
            auto members = parse_archive(now, &marker);
            EXPECT_TRUE(marker) << what;
            EXPECT_EQ(member_names(now), (std::vector<std::string> { "N1.TXT", "N2.TXT", "M1.TXT", "M2.TXT" })) << what;
        }
        EXPECT_TRUE(temporary_files().empty()) << what;
    }

    Bytes old_archive;
};

TEST_F(ArchiveFaults, AShortWriteAtEachWritePointOfAnAdd)
{
    platform::faults::install(Plan {});
    write_file("C:\\OLD.VX2", old_archive);
    add("C:\\OLD.VX2", { "N1.TXT", "N2.TXT" });
    const int write_points = platform::faults::writes_seen();
    platform::faults::clear();
    ASSERT_GT(write_points, 4);
    for (int point = 1; point <= write_points; ++point) {
        Plan plan;
        plan.short_write_at = point;
        add_with(plan);
        EXPECT_TRUE(state::operation_state().abort_flag) << "write " << point;
        expect_complete_or_untouched("write " + std::to_string(point));
    }
}

TEST_F(ArchiveFaults, AFullDiskDuringAnAdd)
{
    // The new archive is all an add writes, its headers twice: a disk one byte short of it is full.
    add_with(Plan {});
    ASSERT_FALSE(state::operation_state().abort_flag);
    const std::uint64_t whole = read_file("C:\\OLD.VX2").size();
    for (std::uint64_t space : std::initializer_list<std::uint64_t> { 0, 100, 3000, 5200, 20000, whole - 1 }) {
        Plan plan;
        plan.disk_space = space;
        add_with(plan);
        EXPECT_TRUE(state::operation_state().abort_flag) << space;
        expect_complete_or_untouched("disk space " + std::to_string(space));
    }
}

TEST_F(ArchiveFaults, AFailedCloseOrFlushAtEachPointOfAnAdd)
{
    for (int point = 1; point <= 12; ++point) {
        Plan plan;
        plan.failed_close_at = point;
        add_with(plan);
        expect_complete_or_untouched("close " + std::to_string(point));
    }
    // The flush of the new archive before it takes the old one's place must not pass for success.
    bool written_file_flush_refused = false;
    for (int point = 1; point <= 4; ++point) {
        Plan plan;
        plan.failed_flush_at = point;
        add_with(plan);
        expect_complete_or_untouched("flush " + std::to_string(point));
        written_file_flush_refused = written_file_flush_refused
            || ui.messages() == std::vector<std::string> { "Fehler beim Schreiben der Datei ! Kopieren abgebrochen !" };
    }
    EXPECT_TRUE(written_file_flush_refused);
}

TEST_F(ArchiveFaults, UnreadableSourcesAndFailingTemporaryFiles)
{
    Plan unreadable;
    unreadable.unreadable_path_suffix = "N1.TXT";
    add_with(unreadable);
    EXPECT_TRUE(state::operation_state().abort_flag);
    EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler beim Lesen der Datei !" });
    expect_complete_or_untouched("unreadable source");

    Plan unopenable;
    unopenable.unopenable_path_suffix = "N1.TXT";
    add_with(unopenable);
    EXPECT_FALSE(state::operation_state().abort_flag);
    EXPECT_EQ(member_names(read_file("C:\\OLD.VX2")), (std::vector<std::string> { "N2.TXT", "M1.TXT", "M2.TXT" }));

    Plan no_temp;
    no_temp.temp_files_fail = true;
    add_with(no_temp);
    EXPECT_TRUE(state::operation_state().abort_flag);
    EXPECT_EQ(ui.messages(),
              std::vector<std::string> { "Fehler beim Erstellen der Datei ! Datentr\xE4ger schreibgesch\xFCtzt ?" });
    expect_complete_or_untouched("no temporary file");
}

// The disk refuses data that the file layer flushes in the background while the new archive is written.
TEST_F(ArchiveFaults, AFailingBackgroundFlushDuringAnAdd)
{
    Plan plan;
    plan.background_flushes_fail = true;
    plan.write_behind_stride = 4096;
    add_with(plan);
    EXPECT_TRUE(state::operation_state().abort_flag);
    EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler beim Schreiben der Datei ! Kopieren abgebrochen !" });
    EXPECT_EQ(read_file("C:\\OLD.VX2"), old_archive);
    expect_complete_or_untouched("failing background flush");
}

// The new archive reaches the disk before it takes the old one's place: a disk that loses it keeps the old one.
TEST_F(ArchiveFaults, TheNewArchiveIsFlushedBeforeItReplacesTheOldOne)
{
    add_with(Plan {});
    EXPECT_FALSE(state::operation_state().abort_flag);
    EXPECT_GE(platform::faults::disk_flushes_seen(), 1);
    expect_complete_or_untouched("flushed add");

    Plan lost;
    lost.failed_flush_at = 1;
    add_with(lost);
    EXPECT_TRUE(state::operation_state().abort_flag);
    EXPECT_EQ(read_file("C:\\OLD.VX2"), old_archive);
    expect_complete_or_untouched("first flush lost");
}

TEST_F(ArchiveFaults, ReplacingAcrossFileSystemsStillReplacesInOneStep)
{
    Plan plan;
    plan.cross_device_rename = true;
    add_with(plan);
    EXPECT_FALSE(state::operation_state().abort_flag);
    expect_complete_or_untouched("cross-device");
}

class ExtractFaults : public ArchiveFaults {
protected:
    // How many writes an undisturbed extraction of the two members makes.
    int count_write_points()
    {
        platform::faults::install(Plan {});
        extract("C:\\OLD.VX2", { "M1.TXT", "M2.TXT" });
        const int writes = platform::faults::writes_seen();
        platform::faults::clear();
        return writes;
    }
    void extract_with(const Plan& plan)
    {
        for (const char* name : { "M1.TXT", "M2.TXT" })
            write_file(std::string("C:\\OUT\\") + name, "alt");
        ui.clear();
        platform::faults::install(plan);
        extract("C:\\OLD.VX2", { "M1.TXT", "M2.TXT" });
        platform::faults::clear();
    }
    // Each output holds either its old text or the whole member; a failure is never success.
    void expect_whole_or_old(const std::string& what)
    {
        bool complete = true;
        for (const auto& [name, seed, size] : { std::tuple { "M1.TXT", 1u, 700u }, std::tuple { "M2.TXT", 2u, 20000u } }) {
            Bytes now = read_file(std::string("C:\\OUT\\") + name);
            if (now != some_bytes(size, seed)) {
                EXPECT_EQ(now, Bytes({ 'a', 'l', 't' })) << what << " " << name;
                complete = false;
            }
        }
        EXPECT_EQ(complete, !state::operation_state().abort_flag) << what;
        EXPECT_EQ(files_below(host("C:\\OUT")), (std::vector<std::string> { "M1.TXT", "M2.TXT" })) << what;
        EXPECT_TRUE(temporary_files().empty()) << what;
    }
};

TEST_F(ExtractFaults, AShortWriteAtEachWritePointOfAnExtraction)
{
    const int write_points = count_write_points();
    ASSERT_GT(write_points, 2);
    for (int point = 1; point <= write_points; ++point) {
        Plan plan;
        plan.short_write_at = point;
        extract_with(plan);
        EXPECT_TRUE(state::operation_state().abort_flag) << "write " << point;
        expect_whole_or_old("write " + std::to_string(point));
    }
}

TEST_F(ExtractFaults, FullDisksFailedClosesAndAnUnreadableArchive)
{
    for (std::uint64_t space : { 0ULL, 500ULL, 1500ULL, 25000ULL }) {
        Plan plan;
        plan.disk_space = space;
        extract_with(plan);
        expect_whole_or_old("disk space " + std::to_string(space));
    }
    for (int point = 1; point <= 10; ++point) {
        Plan plan;
        plan.failed_close_at = point;
        extract_with(plan);
        expect_whole_or_old("close " + std::to_string(point));
    }
    bool written_file_flush_refused = false;
    for (int point = 1; point <= 4; ++point) {
        Plan plan;
        plan.failed_flush_at = point;
        extract_with(plan);
        expect_whole_or_old("flush " + std::to_string(point));
        written_file_flush_refused = written_file_flush_refused
            || ui.messages() == std::vector<std::string> { "Fehler beim Schreiben der Datei ! Kopieren abgebrochen !" };
    }
    EXPECT_TRUE(written_file_flush_refused);
    Plan unreadable;
    unreadable.unreadable_path_suffix = "OLD.VX2";
    extract_with(unreadable);
    expect_whole_or_old("unreadable archive");
    EXPECT_TRUE(state::operation_state().abort_flag);
}

// M2's decrypted data is more than a stride; M1's is less and never flushed in the background.
TEST_F(ExtractFaults, AFailingBackgroundFlushDuringAnExtraction)
{
    Plan plan;
    plan.background_flushes_fail = true;
    plan.write_behind_stride = 4096;
    extract_with(plan);
    EXPECT_TRUE(state::operation_state().abort_flag);
    EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler beim Schreiben der Datei ! Kopieren abgebrochen !" });
    EXPECT_EQ(read_file("C:\\OUT\\M2.TXT"), Bytes({ 'a', 'l', 't' }));
    expect_whole_or_old("failing background flush");
}

// Only what replaces a file waits for the disk: an extracted file that takes a free name is left to
// the system's write-back (the archive still holds its data), one that replaces a file is flushed
// before the rename, so that a disk that loses the data keeps the old file. With named temporary
// files (file systems without unnamed ones) as well.
TEST_F(ExtractFaults, FlushedOnlyWhereAFileIsReplaced)
{
    const std::vector<std::string> outputs { "M1.TXT", "M2.TXT" };
    for (bool named_temp_files : { false, true }) {
        for (bool outputs_exist : { false, true }) {
            for (bool first_flush_lost : { false, true }) {
                const std::string what = std::string(outputs_exist ? "over existing outputs" : "new outputs")
                    + (named_temp_files ? ", named temporary files" : "") + (first_flush_lost ? ", first flush lost" : "");
                std::filesystem::remove_all(host("C:\\OUT"));
                std::filesystem::create_directories(host("C:\\OUT"));
                if (outputs_exist)
                    for (const auto& name : outputs)
                        write_file("C:\\OUT\\" + name, "alt");
                ui.clear();
                Plan plan;
                plan.no_unnamed_files = named_temp_files;
                if (first_flush_lost)
                    plan.failed_flush_at = 1;
                platform::faults::install(plan);
                extract("C:\\OLD.VX2", outputs);
                const int flushes = platform::faults::disk_flushes_seen();
                platform::faults::clear();

                EXPECT_TRUE(temporary_files().empty()) << what;
                EXPECT_EQ(files_below(host("C:\\OUT")), outputs) << what;
                if (!outputs_exist) {
                    EXPECT_EQ(flushes, 0) << what;
                    EXPECT_FALSE(state::operation_state().abort_flag) << what;
                    EXPECT_TRUE(ui.messages().empty()) << what;
                    EXPECT_EQ(read_file("C:\\OUT\\M1.TXT"), some_bytes(700, 1)) << what;
                    EXPECT_EQ(read_file("C:\\OUT\\M2.TXT"), some_bytes(20000, 2)) << what;
                } else if (!first_flush_lost) {
                    EXPECT_GE(flushes, 2) << what;   // at least one for each output
                    expect_whole_or_old(what);
                    EXPECT_FALSE(state::operation_state().abort_flag) << what;
                } else {
                    EXPECT_EQ(read_file("C:\\OUT\\M1.TXT"), Bytes({ 'a', 'l', 't' })) << what;
                    EXPECT_TRUE(state::operation_state().abort_flag) << what;
                    EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler beim Schreiben der Datei ! Kopieren abgebrochen !" })
                        << what;
                }
            }
        }
    }
}

// A file that took the free name while the member was decrypted is replaced as any other: only by flushed data.
TEST_F(ExtractFaults, AFileThatAppearsMeanwhileIsReplacedOnlyByFlushedData)
{
    for (bool first_flush_lost : { false, true }) {
        std::filesystem::remove_all(host("C:\\OUT"));
        std::filesystem::create_directories(host("C:\\OUT"));
        ui.clear();
        Plan plan;
        plan.before_file_placed = [this] {
            if (!exists("C:\\OUT\\M1.TXT"))
                write_file("C:\\OUT\\M1.TXT", std::string("dazwischen"));
        };
        if (first_flush_lost)
            plan.failed_flush_at = 1;
        platform::faults::install(plan);
        extract("C:\\OLD.VX2", { "M1.TXT" });
        const int flushes = platform::faults::disk_flushes_seen();
        platform::faults::clear();

        EXPECT_GE(flushes, 1) << first_flush_lost;
        EXPECT_EQ(state::operation_state().abort_flag, first_flush_lost);
        const std::string intruder = "dazwischen";
        EXPECT_EQ(read_file("C:\\OUT\\M1.TXT"),
                  first_flush_lost ? Bytes(intruder.begin(), intruder.end()) : some_bytes(700, 1));
        EXPECT_TRUE(temporary_files().empty());
    }
}

// Unflushed data still has to reach the file: a write that fails on the way to a new output leaves no part of it.
TEST_F(ExtractFaults, AShortWriteIntoANewOutputLeavesNothingUnderItsName)
{
    std::filesystem::remove_all(host("C:\\OUT"));
    std::filesystem::create_directories(host("C:\\OUT"));
    const int write_points = count_write_points();
    ASSERT_GT(write_points, 2);
    for (int point = 1; point <= write_points; ++point) {
        std::filesystem::remove_all(host("C:\\OUT"));
        std::filesystem::create_directories(host("C:\\OUT"));
        ui.clear();
        Plan plan;
        plan.short_write_at = point;
        platform::faults::install(plan);
        extract("C:\\OLD.VX2", { "M1.TXT", "M2.TXT" });
        platform::faults::clear();
        EXPECT_TRUE(state::operation_state().abort_flag) << point;
        for (const auto& [name, seed, size] : { std::tuple { "M1.TXT", 1u, 700u }, std::tuple { "M2.TXT", 2u, 20000u } }) {
            const std::string output = std::string("C:\\OUT\\") + name;
            if (exists(output)) {
                EXPECT_EQ(read_file(output), some_bytes(size, seed)) << point << " " << name;
            }
        }
        EXPECT_TRUE(temporary_files().empty()) << point;
    }
}

}
