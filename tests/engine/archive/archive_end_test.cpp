#include "tests/engine/archive/archive_fixture.h"

#include "engine/archive/archive_probe.h"

namespace {

const std::string end_marker_missing =
    "Fehler: Die Endmarke des Archivs fehlt. Das Archiv ist vermutlich abgeschnitten !";
const std::string data_after_end_marker = "Fehler: Hinter der Endmarke des Archivs stehen weitere Daten !";

// Damaged archive ends: the listing says when the end marker is missing or
// is followed by more data, and an add never drops what stands behind it.
class ArchiveEnd : public ArchiveFixture {
protected:
    void SetUp() override
    {
        ArchiveFixture::SetUp();
        write_file("C:\\A.TXT", "erster");
        write_file("C:\\B.TXT", "zweiter");
        EXPECT_EQ(add("D:\\ARC.VX2", { "A.TXT", "B.TXT" }), 0);
        sound = read_file("D:\\ARC.VX2");
        members = parse_archive(sound);
        ui.clear();
    }

    std::vector<std::string> listed(const Bytes& archive)
    {
        write_file("D:\\ARC.VX2", archive);
        ui.clear();
        std::vector<std::string> names;
        state::operation_state().member_list = [&names](const std::string& line) {
            names.push_back(line.substr(line.find('\t') + 1));
        };
        engine::archive_operation('L', "D:\\ARC.VX2", {}, {});
        state::operation_state().member_list = nullptr;
        return names;
    }

    Bytes sound;
    std::vector<ParsedMember> members;
};

TEST_F(ArchiveEnd, TheListingSaysHowTheArchiveEnds)
{
    struct Case {
        const char* what;
        Bytes archive;
        std::vector<std::string> names;
        std::vector<std::string> messages;
    };
    Bytes cut_at_member(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(members[1].header_offset));
    Bytes without_marker(sound.begin(), sound.end() - 1);
    Bytes with_more = sound;
    with_more.insert(with_more.end(), sound.begin(), sound.end());
    Bytes first_zeroed = sound;
    first_zeroed[0] = 0;
    const Case cases[] = {
        { "sound", sound, { "A.TXT", "B.TXT" }, {} },
        { "no members", { 0 }, {}, {} },
        { "cut at a member", cut_at_member, { "A.TXT" }, { end_marker_missing } },
        { "marker missing", without_marker, { "A.TXT", "B.TXT" }, { end_marker_missing } },
        { "nothing at all", {}, {}, { end_marker_missing } },
        { "cut inside the data", Bytes(sound.begin(), sound.end() - 3), { "A.TXT", "B.TXT" }, { end_marker_missing } },
        { "another archive behind", with_more, { "A.TXT", "B.TXT" }, { data_after_end_marker } },
        { "first byte zeroed", first_zeroed, {}, { data_after_end_marker } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listed(c.archive), c.names) << c.what;
        EXPECT_EQ(ui.messages(), c.messages) << c.what;
        EXPECT_FALSE(state::operation_state().abort_flag) << c.what;
    }
}

TEST_F(ArchiveEnd, AnAddNeverDropsDataBehindTheEndMarker)
{
    Bytes first_zeroed = sound;
    first_zeroed[0] = 0;
    write_file("D:\\ARC.VX2", first_zeroed);
    write_file("C:\\N.TXT", "neu");
    state::operation_state().append_mode = true;
    EXPECT_EQ(add("D:\\ARC.VX2", { "N.TXT" }), 1);
    EXPECT_EQ(ui.messages(), std::vector<std::string> { data_after_end_marker });
    EXPECT_EQ(read_file("D:\\ARC.VX2"), first_zeroed);
    EXPECT_TRUE(temporary_files().empty());
}

TEST_F(ArchiveEnd, AnAddToAnArchiveCutAtAMemberKeepsWhatIsThereAndEndsItProperly)
{
    write_file("D:\\ARC.VX2", Bytes(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(members[1].header_offset)));
    write_file("C:\\N.TXT", "neu");
    state::operation_state().append_mode = true;
    EXPECT_EQ(add("D:\\ARC.VX2", { "N.TXT" }), 0);
    EXPECT_TRUE(ui.messages().empty());
    bool marker = false;
    parse_archive(read_file("D:\\ARC.VX2"), &marker);
    EXPECT_TRUE(marker);
    EXPECT_EQ(member_names(read_file("D:\\ARC.VX2")), (std::vector<std::string> { "N.TXT", "A.TXT" }));
}

TEST_F(ArchiveEnd, OnlyTheEndMarkerAloneIsAnEmptyArchiveAndTheProbeStaysAsItWas)
{
    struct Case {
        Bytes file;
        bool empty_archive;
    };
    const Case cases[] = {
        { { 0 }, true }, { {}, false }, { { 0, 0 }, false }, { { 1 }, false }, { sound, false },
    };
    for (const auto& c : cases) {
        write_file("D:\\X.VX2", c.file);
        EXPECT_EQ(engine::is_empty_archive("D:\\X.VX2"), c.empty_archive) << c.file.size();
        EXPECT_EQ(engine::probe_archive("D:\\X.VX2"), 0);
        EXPECT_EQ(state::operation_state().input_is_archive, c.file.size() >= 7) << c.file.size();
    }
    EXPECT_FALSE(engine::is_empty_archive("D:\\NICHTDA.VX2"));
}

TEST_F(ArchiveEnd, EmptyFilesAloneLeaveAnEmptyArchiveThatTheNextAddExtends)
{
    write_file("C:\\LEER.TXT", "");
    EXPECT_EQ(add("D:\\NEU.VX2", { "LEER.TXT" }), 0);
    EXPECT_EQ(read_file("D:\\NEU.VX2"), Bytes { 0 });
    state::operation_state().append_mode = engine::is_empty_archive("D:\\NEU.VX2");
    EXPECT_EQ(add("D:\\NEU.VX2", { "A.TXT" }), 0);
    EXPECT_EQ(member_names(read_file("D:\\NEU.VX2")), std::vector<std::string> { "A.TXT" });
    EXPECT_TRUE(ui.messages().empty());
}

}
