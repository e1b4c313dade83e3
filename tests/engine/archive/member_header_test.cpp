/*
 * Checks how archive member headers are written, read, walked over and probed, against byte
 * strings laid out by hand. A header is a length byte H, a sum byte and H further bytes, with H =
 * 25 + n for a name of n bytes. Composing and reading go through the shared object that
 * current_header() returns, so the tests fill it before a write and look into it after a read.
 * Depending on the call, a failure shows in the return value, in the messages collected by ui and
 * in the abort flag.
 */
#include "engine/archive/archive_probe.h"
#include "engine/archive/member_header.h"

#include "tests/engine/archive/archive_fixture.h"
#include "platform/files/file.h"
#include "state/message_number.h"

namespace {

using engine::current_header;

class MemberHeaderFile : public ArchiveFixture {
protected:
    platform::File create(const std::string& dos)
    {
        auto file = platform::File::create(dos);
        // EXPECT rather than ASSERT, because ASSERT_TRUE returns without a value and so cannot
        // stand in a function that returns a file.
        EXPECT_TRUE(file.ok());
        return std::move(file.value());
    }
    platform::File open(const std::string& dos)
    {
        auto file = platform::File::open(dos, platform::OpenMode::Read);
        EXPECT_TRUE(file.ok());
        return std::move(file.value());
    }
    // Adds up the bytes of body modulo 256 and puts h and that sum in front; neither of the two is
    // counted itself. h is not derived from body.size(): the caller passes it, as 30 for the 25 +
    // 5 bytes that the name A.TXT needs.
    static Bytes with_sum(std::uint8_t h, const Bytes& body)
    {
        std::uint8_t sum = 0;
        for (auto byte : body)
            sum = static_cast<std::uint8_t>(sum + byte);
        Bytes bytes;
        bytes.reserve(2 + body.size());
        bytes.push_back(h);
        bytes.push_back(sum);
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    }
    // The 25 + n header bytes behind the sum, laid out by hand.
    static Bytes header_body(const std::string& tag, std::uint32_t stored, std::int32_t time, const std::string& name,
                             std::uint16_t crc, std::uint16_t next_size = 0)
    {
        Bytes body(tag.begin(), tag.end());
        // The stored size goes in twice, lowest byte first: 9 becomes 9 0 0 0 9 0 0 0 at offsets 5
        // to 12, behind a tag of five characters.
        for (int copy = 0; copy < 2; ++copy)
            for (int i = 0; i < 4; ++i)
                body.push_back(static_cast<std::uint8_t>(stored >> (8 * i)));
        // The cast to unsigned makes the shifts yield the two's complement bytes of a negative
        // time.
        for (int i = 0; i < 4; ++i)
            body.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(time) >> (8 * i)));
        // The name length lands at offset 19 (5 + 8 + 4 + 2); the case with a name too long
        // patches it there.
        body.insert(body.end(), { 0x20, 0x01, static_cast<std::uint8_t>(name.size()) });
        body.insert(body.end(), name.begin(), name.end());
        // next_size closes the basic header and gives the size of the first extended header; with
        // 0 the data follow at once.
        body.insert(body.end(), { static_cast<std::uint8_t>(crc), static_cast<std::uint8_t>(crc >> 8), 0x20,
                                  static_cast<std::uint8_t>(next_size), static_cast<std::uint8_t>(next_size >> 8) });
        return body;
    }
};

TEST_F(MemberHeaderFile, WritesTheHeaderByteForByte)
{
    auto& header = current_header();
    header.member_name = "SUB\\A.TXT";
    header.data_crc = 0xBEEF;
    // The header length comes from the name, so the name has to be in place before this call.
    engine::compose_member_header(header, engine::method_des, 0x01020304, 1600000000);
    auto file = create("C:\\M.BIN");
    ASSERT_TRUE(engine::write_member_header(file));
    ASSERT_TRUE(file.close());

    Bytes expected = {
        34, 0,                                      // H = 9 + 25; the sum follows below
        '-', 'D', 'E', 'S', '-',
        0x04, 0x03, 0x02, 0x01, 0x04, 0x03, 0x02, 0x01,
        0x00, 0x10, 0x5E, 0x5F,                     // 1600000000
        0x20, 0x01, 9,
        'S', 'U', 'B', '\\', 'A', '.', 'T', 'X', 'T',
        0xEF, 0xBE, 0x20, 0x00, 0x00,
    };
    // The sum covers the 34 bytes from offset 2 on, so it can only be filled in once the list is
    // complete.
    expected[1] = static_cast<std::uint8_t>(std::accumulate(expected.begin() + 2, expected.end(), 0u));
    EXPECT_EQ(read_file("C:\\M.BIN"), expected);
}

TEST_F(MemberHeaderFile, ShortestAndLongestNamesRoundTrip)
{
    // H takes one byte in the file, so n + 25 may not pass 255; both ends of the name range are
    // tried.
    for (std::size_t n : { std::size_t { 1 }, engine::max_member_name }) {
        auto& header = current_header();
        header.member_name = std::string(n, 'N');
        header.data_crc = 0x1234;
        engine::compose_member_header(header, engine::method_srotor, 132, -5);
        EXPECT_EQ(header.header_length, n + 25);
        auto file = create("C:\\M.BIN");
        ASSERT_TRUE(engine::write_member_header(file));
        ASSERT_TRUE(file.close());
        EXPECT_EQ(read_file("C:\\M.BIN").size(), n + 27);

        // header refers to the shared object, so this wipes what was composed there. Without it
        // the checks below would pass even if reading stored nothing.
        header = engine::MemberHeader {};
        auto in = open("C:\\M.BIN");
        EXPECT_EQ(engine::read_member_header(in), 1);
        EXPECT_EQ(header.member_name, std::string(n, 'N'));
        EXPECT_EQ(header.stored_size, 132u);
        EXPECT_EQ(header.data_crc, 0x1234);
        EXPECT_EQ(header.method_tag(), "-SRT-");
        EXPECT_EQ(header.time_stamp(), -5);
        // A seek by 0 tells the position: reading must stop right behind the header, where
        // extended headers or data begin.
        EXPECT_EQ(in.seek(0, platform::SeekOrigin::Current), static_cast<std::int64_t>(n + 27));
    }
}

TEST_F(MemberHeaderFile, ReadingEndsAtTheMarkerOrRejectsDamagedHeaders)
{
    const Bytes good = with_sum(30, header_body("-DES-", 9, 0, "A.TXT", 0x0102));
    Bytes cut = good;
    cut.pop_back();
    Bytes sum_off = good;
    ++sum_off[1];
    Bytes other_copy_body = header_body("-DES-", 9, 0, "A.TXT", 0x0102);
    other_copy_body[9] = 0x77;   // stored_size_copy is not looked at
    const Bytes other_copy_size = with_sum(30, other_copy_body);
    // The sum (24 times 1) and the number of bytes are both right, so the length below 25 is the
    // only ground for refusal.
    Bytes short_h = with_sum(24, Bytes(24, 1));
    Bytes long_name = header_body("-DES-", 9, 0, "A.TXT", 0);
    // H = 30 leaves 30 - 25 = 5 bytes for the name, so 6 is one too many. with_sum runs after this
    // change, which keeps the sum from being the reason for the refusal.
    long_name[19] = 6;                                     // n greater than H - 25
    // result is 1 for a header that was read, 0 for the end of the members and -1 for a damaged
    // header.
    struct Case {
        const char* what;
        Bytes bytes;
        int result;
    };
    const Case cases[] = {
        { "empty file", {}, 0 },
        { "end marker", { 0 }, 0 },
        { "good header", good, 1 },
        { "other stored_size_copy", other_copy_size, 1 },
        { "file ends inside the header", cut, -1 },
        { "file ends after the length", { 30 }, -1 },
        { "sum off by one", sum_off, -1 },
        { "H below 25", short_h, -1 },
        { "name longer than the header", with_sum(30, long_name), -1 },
    };
    for (const auto& c : cases) {
        ui.clear();
        write_file("C:\\M.BIN", c.bytes);
        auto in = open("C:\\M.BIN");
        EXPECT_EQ(engine::read_member_header(in), c.result) << c.what;
        std::vector<std::string> expected_messages;
        // Only -1 comes with a message; a file that ends where a header would start is a silent
        // end.
        if (c.result < 0)
            expected_messages.push_back("Fehler: Ung\xFCltiger Dateiheader !");
        EXPECT_EQ(ui.messages(), expected_messages) << c.what;
        if (c.result == 1) {
            EXPECT_EQ(current_header().member_name, "A.TXT");
            EXPECT_EQ(current_header().stored_size, 9u);
            EXPECT_EQ(current_header().data_crc, 0x0102);
        }
    }
}

TEST_F(MemberHeaderFile, ExtendedHeadersAreSkippedOrRefused)
{
    // stored counts the chain as well as the data. data_length is what must remain behind the
    // chain, or nullopt for a refusal, and message is null when nothing is to be reported.
    struct Case {
        const char* what;
        std::uint16_t first_size;
        Bytes chain;            // the extended headers and the data as they follow the basic header
        std::uint32_t stored;
        std::optional<std::uint32_t> data_length;
        const char* message;
    };
    const Bytes data = { 'a', 'b', 'c' };
    auto join = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The last two bytes of an extended header give the size of the next. In the second case 5
    // bytes end in 4 0, the following 4 end in 0 0, and 12 - 5 - 4 = 3 bytes of data remain. A
    // header of two bytes is refused although the size it gives is 0. In the fourth case 200 bytes
    // are announced while 8 - 5 = 3 are left.
    const Case cases[] = {
        { "no extended header", 0, data, 3, 3u, nullptr },
        { "two extended headers", 5, join({ 1, 9, 9, 4, 0, 2, 7, 0, 0 }, data), 12, 3u, nullptr },
        { "a header of two bytes does not move on", 2, join({ 0, 0 }, data), 5, std::nullopt,
          "Fehler: Ung\xFCltiger Dateiheader !" },
        { "a chain longer than the member", 5, join({ 1, 9, 9, 200, 0 }, data), 8, std::nullopt,
          "Fehler: Ung\xFCltiger Dateiheader !" },
        { "the file ends inside the chain", 5, { 1, 9, 9 }, 8, std::nullopt, "Fehler beim Lesen der Datei !" },
    };
    for (const auto& c : cases) {
        ui.clear();
        // A refused chain sets this flag, so it is cleared to judge each case by itself.
        state::operation_state().abort_flag = false;
        Bytes bytes = with_sum(30, header_body("-DES-", c.stored, 0, "A.TXT", 0, c.first_size));
        bytes.insert(bytes.end(), c.chain.begin(), c.chain.end());
        write_file("C:\\M.BIN", bytes);
        auto in = open("C:\\M.BIN");
        ASSERT_EQ(engine::read_member_header(in), 1) << c.what;
        EXPECT_EQ(engine::skip_extended_headers(in), c.data_length) << c.what;
        EXPECT_EQ(state::operation_state().abort_flag, c.message != nullptr) << c.what;
        if (c.message) {
            EXPECT_EQ(ui.messages(), std::vector<std::string> { c.message }) << c.what;
        } else {
            std::uint8_t first = 0;
            // The returned length does not show where the file stands; the next byte must be the
            // first of the data.
            in.read({ &first, 1 });
            EXPECT_EQ(first, 'a') << c.what;
        }
    }
}

TEST_F(MemberHeaderFile, SkippingMovesToTheNextHeader)
{
    Bytes bytes = with_sum(30, header_body("-SRT-", 4, 0, "A.TXT", 0));
    // Four data bytes, then the end marker. Were the file left on a 9, the next read would take it
    // for a length below 25 and give -1.
    bytes.insert(bytes.end(), { 9, 9, 9, 9, 0 });
    write_file("C:\\M.BIN", bytes);
    auto in = open("C:\\M.BIN");
    ASSERT_EQ(engine::read_member_header(in), 1);
    EXPECT_TRUE(engine::skip_member_data(in));
    EXPECT_EQ(engine::read_member_header(in), 0);
}

TEST_F(MemberHeaderFile, ProbeLooksAtTheFirstTagOnly)
{
    Bytes des_then_srt = with_sum(30, header_body("-DES-", 0, 0, "A.TXT", 0));
    Bytes srt = with_sum(30, header_body("-SRT-", 0, 0, "A.TXT", 0));
    // With a stored size of 0 the second header follows directly on the first; a probe that went
    // on to it would set cipher_srotor too.
    des_then_srt.insert(des_then_srt.end(), srt.begin(), srt.end());
    struct Case {
        const char* what;
        Bytes bytes;
        bool archive, des, srotor;
    };
    const Case cases[] = {
        { "Z-Uvore", srt, true, false, true },
        { "DES first, Z-Uvore later", des_then_srt, true, true, false },
        { "six bytes", { 30, 0, '-', 'D', 'E', 'S' }, false, false, false },
        { "no archive", Bytes(40, 'x'), false, false, false },
        { "tag in lower case", with_sum(30, header_body("-des-", 0, 0, "A.TXT", 0)), false, false, false },
    };
    auto& state = state::operation_state();
    for (const auto& c : cases) {
        // All three start as true, so a false afterwards proves that the probe cleared it. A file
        // that is no archive still gives 0; only the flags tell.
        state.input_is_archive = state.cipher_des = state.cipher_srotor = true;
        write_file("C:\\P.VX2", c.bytes);
        EXPECT_EQ(engine::probe_archive("C:\\P.VX2"), 0) << c.what;
        EXPECT_EQ(state.input_is_archive, c.archive) << c.what;
        EXPECT_EQ(state.cipher_des, c.des) << c.what;
        EXPECT_EQ(state.cipher_srotor, c.srotor) << c.what;
    }
    // A file that cannot be opened must leave the flags alone, and only a true value would show a
    // reset.
    state.input_is_archive = state.cipher_des = true;
    EXPECT_EQ(engine::probe_archive("C:\\MISSING.VX2"), state::message::open_failed);
    EXPECT_TRUE(state.input_is_archive);
    EXPECT_TRUE(state.cipher_des);
}

}
