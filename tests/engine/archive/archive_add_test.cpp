#include "tests/engine/archive/archive_fixture.h"

#include "engine/crypto/crc16.h"
#include "platform/files/file_attributes.h"
#include "platform/files/writer_lock.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

class ArchiveAdd : public ArchiveFixture {
protected:
    // An archive at C:\OLD.VX2 holding members M1.TXT to M<count>.TXT.
    Bytes make_old_archive(int count)
    {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) {
            names.push_back("M" + std::to_string(i) + ".TXT");
            write_file("C:\\" + names.back(), some_bytes(100 + i, i));
        }
        EXPECT_EQ(add("C:\\OLD.VX2", names), 0);
        for (const auto& name : names)
            std::filesystem::remove(host("C:\\" + name));
        return read_file("C:\\OLD.VX2");
    }
    void append_mode() { state::operation_state().append_mode = true; }
};

TEST_F(ArchiveAdd, NewArchiveHoldsTheFilesInSelectionOrderAndTheEndMarker)
{
    write_file("C:\\B.TXT", "zweite Datei");
    write_file("C:\\SUB\\A.TXT", some_bytes(3000, 7));
    state::operation_state().use_des = true;
    EXPECT_EQ(add("D:\\NEU.VX2", { "B.TXT", "SUB\\A.TXT" }), 0);
    EXPECT_FALSE(state::operation_state().abort_flag);

    bool marker = false;
    const Bytes archive = read_file("D:\\NEU.VX2");
    auto members = parse_archive(archive, &marker);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_TRUE(marker);
    EXPECT_EQ(members[0].name, "B.TXT");
    EXPECT_EQ(members[0].method, "-DES-");
    EXPECT_EQ(members[0].stored_size, 17u);     // 12 bytes in 8-byte blocks and the count byte
    EXPECT_EQ(members[1].name, "SUB\\A.TXT");
    EXPECT_EQ(members[1].stored_size, 3001u);
    // the CRC in each header is the CRC-16 of exactly the stored bytes behind it
    for (const auto& member : members) {
        std::size_t data = member.header_offset + 2 + archive[member.header_offset];
        EXPECT_EQ(member.crc, engine::crc_update(0, std::span(archive).subspan(data, member.stored_size)));
    }
    EXPECT_TRUE(temporary_files().empty());
}

// Members many times the file layer's buffer, in front of old members: each is whole behind its own
// header, the header's CRC is that of exactly its stored bytes, and each comes back out as it went in.
TEST_F(ArchiveAdd, LargeMembersOfBothCiphersAreStoredWholeInFrontOfTheOldOnes)
{
    const std::size_t lengths[] = { 200001, 1, 65536 };
    std::filesystem::create_directories(host("C:\\OUT"));
    for (bool des : { true, false }) {
        state::operation_state().use_des = des;
        make_old_archive(2);
        std::vector<std::string> names;
        for (std::size_t length : lengths) {
            names.push_back("L" + std::to_string(length) + ".BIN");
            write_file("C:\\" + names.back(), some_bytes(length, static_cast<std::uint32_t>(length)));
        }
        append_mode();
        ASSERT_EQ(add("C:\\OLD.VX2", names), 0);
        ASSERT_FALSE(state::operation_state().abort_flag);

        bool marker = false;
        const Bytes archive = read_file("C:\\OLD.VX2");
        auto members = parse_archive(archive, &marker);
        EXPECT_TRUE(marker);
        ASSERT_EQ(members.size(), 5u);
        for (std::size_t i = 0; i < members.size(); ++i) {
            std::size_t data = members[i].header_offset + 2 + archive[members[i].header_offset];
            EXPECT_EQ(members[i].crc,
                      engine::crc_paths::bytewise(0, std::span(archive).subspan(data, members[i].stored_size)))
                << members[i].name;
        }
        for (std::size_t i = 0; i < std::size(lengths); ++i) {
            std::uint64_t length = lengths[i];
            EXPECT_EQ(members[i].name, names[i]);
            EXPECT_EQ(members[i].stored_size, des ? (length + 7) / 8 * 8 + 1 : 4 + (length + 127) / 128 * 128);
        }

        for (const auto& name : names)
            std::filesystem::remove(host("C:\\" + name));
        EXPECT_EQ(extract("C:\\OLD.VX2", names), 0);
        EXPECT_FALSE(state::operation_state().abort_flag);
        for (std::size_t i = 0; i < std::size(lengths); ++i)
            EXPECT_EQ(read_file("C:\\OUT\\" + names[i]), some_bytes(lengths[i], static_cast<std::uint32_t>(lengths[i])))
                << names[i] << (des ? " DES" : " Z-Uvore");
        EXPECT_TRUE(temporary_files().empty());
        std::filesystem::remove_all(host("C:\\OUT"));
        std::filesystem::create_directories(host("C:\\OUT"));
        state::operation_state().append_mode = false;
    }
}

TEST_F(ArchiveAdd, NewFilesComeFirstThenTheOldMembersInTheirOrder)
{
    make_old_archive(5);
    for (const char* name : { "N1.TXT", "N2.TXT", "N3.TXT" })
        write_file(std::string("C:\\") + name, name);
    append_mode();
    EXPECT_EQ(add("C:\\OLD.VX2", { "N1.TXT", "N2.TXT", "N3.TXT" }), 0);
    EXPECT_EQ(member_names(read_file("C:\\OLD.VX2")),
              (std::vector<std::string> { "N1.TXT", "N2.TXT", "N3.TXT", "M1.TXT", "M2.TXT", "M3.TXT", "M4.TXT", "M5.TXT" }));
    EXPECT_TRUE(temporary_files().empty());
}

TEST_F(ArchiveAdd, AFileOfAnOldMembersNameReplacesIt)
{
    Bytes old = make_old_archive(3);
    write_file("C:\\M2.TXT", "neu");
    append_mode();
    EXPECT_EQ(add("C:\\OLD.VX2", { "M2.TXT" }), 0);
    Bytes now = read_file("C:\\OLD.VX2");
    auto members = parse_archive(now);
    ASSERT_EQ(member_names(now), (std::vector<std::string> { "M2.TXT", "M1.TXT", "M3.TXT" }));
    EXPECT_EQ(members[0].stored_size, 132u);   // the new three bytes, Z-Uvore
    // the old members behind it are copied unchanged, header and data
    auto old_members = parse_archive(old);
    Bytes old_m1(old.begin() + old_members[0].header_offset, old.begin() + old_members[1].header_offset);
    Bytes new_m1(now.begin() + members[1].header_offset, now.begin() + members[2].header_offset);
    EXPECT_EQ(new_m1, old_m1);
}

TEST_F(ArchiveAdd, TheFilesAndPhasesOfAnAppendAreShownInOrder)
{
    make_old_archive(3);
    write_file("C:\\M2.TXT", "neu");
    write_file("C:\\SUB\\N.TXT", "neu");
    append_mode();
    ui.clear();
    EXPECT_EQ(add("C:\\OLD.VX2", { "M2.TXT", "SUB\\N.TXT" }), 0);
    using engine::Phase;
    EXPECT_EQ(ui.phases, (std::vector<Phase> { Phase::Encrypting, Phase::Storing, Phase::Encrypting, Phase::Storing,
                                               Phase::Merging, Phase::Merging, Phase::Copying }));
    EXPECT_EQ(ui.remaining_files, (std::vector<std::uint64_t> { 1, 0 }));
    EXPECT_EQ(ui.current_files, (std::vector<std::string> { "M2.TXT", "SUB\\N.TXT" }));
}

TEST_F(ArchiveAdd, WithoutAppendModeTheArchiveIsReplacedWhole)
{
    make_old_archive(3);
    write_file("C:\\N.TXT", "neu");
    EXPECT_EQ(add("C:\\OLD.VX2", { "N.TXT" }), 0);
    EXPECT_EQ(member_names(read_file("C:\\OLD.VX2")), std::vector<std::string> { "N.TXT" });
}

TEST_F(ArchiveAdd, AnEmptyFileCountsButIsNotStoredAndStillDropsItsOldMember)
{
    make_old_archive(2);
    write_file("C:\\M1.TXT", "");
    append_mode();
    EXPECT_EQ(add("C:\\OLD.VX2", { "M1.TXT" }), 0);
    EXPECT_EQ(member_names(read_file("C:\\OLD.VX2")), std::vector<std::string> { "M2.TXT" });
}

TEST_F(ArchiveAdd, AFileThatFailsKeepsItsOldMember)
{
    make_old_archive(2);
    write_file("C:\\N.TXT", "neu");
    append_mode();
    // M1.TXT no longer exists: message 3, and the member of that name stays
    EXPECT_EQ(add("C:\\OLD.VX2", { "M1.TXT", "N.TXT" }, { 10, 3 }), 0);
    EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler beim \xD6" "ffnen der Eingabe Datei !" });
    EXPECT_EQ(member_names(read_file("C:\\OLD.VX2")), (std::vector<std::string> { "N.TXT", "M1.TXT", "M2.TXT" }));
}

TEST_F(ArchiveAdd, NothingStoredLeavesTheArchiveAndNoTemporaryFile)
{
    Bytes old = make_old_archive(2);
    append_mode();
    EXPECT_EQ(add("C:\\OLD.VX2", { "GONE1.TXT", "GONE2.TXT" }, { 5, 6 }), 0);
    EXPECT_EQ(read_file("C:\\OLD.VX2"), old);
    EXPECT_EQ(ui.messages().size(), 2u);
    EXPECT_TRUE(temporary_files().empty());
}

TEST_F(ArchiveAdd, CancelLeavesTheOldArchiveByteForByte)
{
    Bytes old = make_old_archive(4);
    write_file("C:\\BIG.TXT", some_bytes(200000, 3));
    append_mode();
    state::settings().MT = 1;
    int reports = 0;
    ui.on_pump = [&] {
        if (++reports == 3)
            state::operation_state().abort_flag = true;
    };
    EXPECT_EQ(add("C:\\OLD.VX2", { "BIG.TXT" }), 1);
    EXPECT_TRUE(state::operation_state().abort_flag);
    EXPECT_EQ(read_file("C:\\OLD.VX2"), old);
    EXPECT_TRUE(temporary_files().empty());
    EXPECT_TRUE(ui.messages().empty());

    // and in the merge: the pump after the first old member
    reports = 0;
    write_file("C:\\SMALL.TXT", "x");
    ui.on_pump = [&] {
        if (++reports == 2)   // the first is the cipher's report of SMALL.TXT
            state::operation_state().abort_flag = true;
    };
    EXPECT_EQ(add("C:\\OLD.VX2", { "SMALL.TXT" }), 1);
    EXPECT_EQ(read_file("C:\\OLD.VX2"), old);
    EXPECT_TRUE(temporary_files().empty());
}

TEST_F(ArchiveAdd, ACancelDuringALargeOldMemberStopsWithinAPiece)
{
    write_file("C:\\BIG.BIN", some_bytes(1 << 20, 7));
    ASSERT_EQ(add("C:\\OLD.VX2", { "BIG.BIN" }), 0);
    const Bytes old = read_file("C:\\OLD.VX2");
    write_file("C:\\SMALL.TXT", "x");
    append_mode();
    platform::faults::install({});
    int writes_at_cancel = -1;
    ui.on_pump = [&] {
        if (writes_at_cancel < 0 && !ui.phases.empty() && ui.phases.back() == engine::Phase::Merging) {
            writes_at_cancel = platform::faults::writes_seen();
            state::operation_state().abort_flag = true;
        }
    };
    EXPECT_EQ(add("C:\\OLD.VX2", { "SMALL.TXT" }), 1);
    ASSERT_GE(writes_at_cancel, 0);
    // Not one more piece of the old member after the cancel (the member has 128 of them).
    EXPECT_EQ(platform::faults::writes_seen(), writes_at_cancel);
    EXPECT_EQ(read_file("C:\\OLD.VX2"), old);
    EXPECT_TRUE(temporary_files().empty());
}

TEST_F(ArchiveAdd, WhileAnotherProcessWritesTheArchiveAnAddIsRefusedAndChangesNothing)
{
    Bytes old = make_old_archive(2);
    write_file("C:\\NEW.TXT", "neu");
    int taken[2];
    int finished[2];
    ASSERT_EQ(pipe(taken), 0);
    ASSERT_EQ(pipe(finished), 0);
    pid_t holder = fork();
    if (holder == 0) {
        auto lock = platform::lock_for_writing("C:\\OLD.VX2");
        char byte = lock ? 1 : 0;
        static_cast<void>(::write(taken[1], &byte, 1));
        static_cast<void>(::read(finished[0], &byte, 1));
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(taken[0], &byte, 1), 1);
    ASSERT_EQ(byte, 1);

    append_mode();
    EXPECT_EQ(add("C:\\OLD.VX2", { "NEW.TXT" }), 0);
    EXPECT_TRUE(state::operation_state().abort_flag);
    EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler: Das Archiv wird gerade von einem anderen Vorgang "
                                                        "ge\xE4ndert ! Bitte sp\xE4ter wiederholen." });
    EXPECT_EQ(read_file("C:\\OLD.VX2"), old);

    static_cast<void>(::write(finished[1], &byte, 1));
    int status = 0;
    waitpid(holder, &status, 0);
    for (int descriptor : { taken[0], taken[1], finished[0], finished[1] })
        ::close(descriptor);
    // Its holder gone, the lock is free and its file removed.
    EXPECT_EQ(add("C:\\OLD.VX2", { "NEW.TXT" }), 0);
    EXPECT_FALSE(state::operation_state().abort_flag);
    EXPECT_EQ(files_below(root / "c"), (std::vector<std::string> { "NEW.TXT", "OLD.VX2" }));
}

TEST_F(ArchiveAdd, ADamagedOldArchiveIsNeverReplacedByAShortenedCopy)
{
    Bytes old = make_old_archive(3);
    auto members = parse_archive(old);
    old[members[1].header_offset + 1] ^= 1;   // the second member's header sum
    write_file("C:\\OLD.VX2", old);
    write_file("C:\\N.TXT", "neu");
    append_mode();
    EXPECT_EQ(add("C:\\OLD.VX2", { "N.TXT" }), 1);
    EXPECT_EQ(ui.messages(), std::vector<std::string> { "Fehler: Ung\xFCltiger Dateiheader !" });
    EXPECT_EQ(read_file("C:\\OLD.VX2"), old);
    EXPECT_TRUE(temporary_files().empty());
}

TEST_F(ArchiveAdd, TooLittleRoomForTheAppendCancels)
{
    Bytes old = make_old_archive(2);
    write_file("C:\\N.TXT", "neu");
    append_mode();
    struct Case {
        std::uint64_t free;
        bool refused;
    };
    const std::uint64_t old_size = old.size();
    const std::uint64_t new_size = old_size + 32 + 132;   // N.TXT stored with Z-Uvore in front
    const Case cases[] = {
        { old_size / 2, true },                    // less room than the old archive alone
        { old_size + new_size, true },             // free - old must be greater than new
        { old_size + new_size + 1, false },
    };
    for (const auto& c : cases) {
        ui.clear();
        write_file("C:\\OLD.VX2", old);
        engine::temp_drives().output_drive_free = c.free;
        add("C:\\OLD.VX2", { "N.TXT" });
        EXPECT_EQ(state::operation_state().abort_flag, c.refused) << c.free;
        if (c.refused) {
            EXPECT_EQ(ui.messages(),
                      std::vector<std::string> { "Fehler: Zu wenig freier Platz auf Datentr\xE4ger oder schreibgesch\xFCtzt !" });
            EXPECT_EQ(read_file("C:\\OLD.VX2"), old);
        } else {
            EXPECT_EQ(read_file("C:\\OLD.VX2").size(), new_size);
        }
        EXPECT_EQ(ui.lines_starting_with("wait cursor").size(), ui.lines_starting_with("restore cursor").size());
        EXPECT_TRUE(temporary_files().empty());
    }
}

TEST_F(ArchiveAdd, NoRoomForTemporaryFilesDoesNothing)
{
    write_file("C:\\N.TXT", "neu");
    engine::temp_drives().temp_drive_free = 2;
    engine::temp_drives().spare_drive_free = 0;
    EXPECT_EQ(add("C:\\NEU.VX2", { "N.TXT" }), 0);
    EXPECT_TRUE(state::operation_state().abort_flag);
    EXPECT_EQ(ui.messages().size(), 1u);
    EXPECT_FALSE(exists("C:\\NEU.VX2"));
}

TEST_F(ArchiveAdd, FilesTooLargeOrWithImpossibleNamesArePassedOver)
{
    // 4 GiB as a sparse file: its stored form would not fit the 32-bit sizes
    write_file("C:\\HUGE.BIN", "");
    std::filesystem::resize_file(host("C:\\HUGE.BIN"), 1ULL << 32);
    write_file("C:\\OK.TXT", "ok");
    const std::string long_name = "D\\" + std::string(229, 'X');
    EXPECT_EQ(add("C:\\NEU.VX2", { "HUGE.BIN", long_name, "OK.TXT" }, { 1ULL << 32, 10, 2 }), 0);
    EXPECT_FALSE(state::operation_state().abort_flag);
    EXPECT_EQ(ui.messages(),
              (std::vector<std::string> { "Fehler: Die Datei ist zu gro\xDF f\xFCr das Archivformat (h\xF6" "chstens 4 GByte) !",
                                          "Fehler: Ung\xFCltiger Dateiname im Archiv ! Die Datei wird \xFC" "bersprungen." }));
    EXPECT_EQ(member_names(read_file("C:\\NEU.VX2")), std::vector<std::string> { "OK.TXT" });
}

TEST_F(ArchiveAdd, TheNewArchiveIsNotLeftReadOnly)
{
    write_file("C:\\N.TXT", "neu");
    EXPECT_EQ(add("D:\\NEU.VX2", { "N.TXT" }), 0);
    auto attributes = platform::get_file_attributes("D:\\NEU.VX2");
    ASSERT_TRUE(attributes.ok());
    EXPECT_EQ(*attributes & platform::attribute::read_only, 0);
}

}
