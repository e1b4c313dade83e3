/*
 * Checks the buffered file handle from opening to closing: reads, writes, seeks, truncation,
 * kernel copies, observers, read limits and the errors each of them reports. Most tests send a
 * repeatable byte pattern through the handle, close it, and compare the host file with an array
 * kept alongside. Closing comes before comparing because accepted bytes may still wait in the
 * handle's buffer. Fault plans and a lowered file size limit bring about host failures that
 * ordinary writes would not meet.
 */
#include "tests/platform/files/file_layer_fixture.h"

#include "platform/files/file.h"
#include "platform/files/file_attributes.h"
#include "platform/files/file_faults.h"

#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

using FileTest = FileLayerTest;

// The step of 7 shares no factor with 256, so values repeat only after 256 bytes: seed 3 gives 3,
// 10, 17 and so on. Data shifted by fewer than 256 bytes therefore shows up as a mismatch.
std::vector<std::uint8_t> pattern_bytes(std::size_t size, std::uint8_t seed)
{
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::uint8_t>(seed + i * 7);
    return data;
}

// Reads, writes and seeks mixed at random must see the same bytes as a plain array would.
TEST_F(FileTest, MixedReadsWritesAndSeeksAgreeWithAPlainModel)
{
    auto file = File::create("D:\\model.bin");
    ASSERT_TRUE(file.ok());
    std::vector<std::uint8_t> model;
    std::int64_t position = 0;
    // The fixed seed makes each run take the same steps, so a step number in a failure message can
    // be reproduced.
    std::mt19937 random(20240611);
    // The sizes lie below, at and above 64 KiB, so that both buffered and direct transfers occur
    // and follow one another.
    const std::size_t sizes[] = { 1, 128, 512, 3000, 65535, 65536, 70000 };

    for (int step = 0; step < 600; ++step) {
        std::size_t size = sizes[random() % std::size(sizes)];
        switch (random() % 4) {
        case 0: {
            auto data = pattern_bytes(size, static_cast<std::uint8_t>(step));
            ASSERT_EQ(file->write(data), static_cast<std::int64_t>(size));
            // A write after a seek past the end leaves a gap that reads as zeros, which resize
            // reproduces. With 1000 bytes held and position 1500, writing 128 gives 1628 bytes, of
            // which 1000 to 1499 are zero.
            if (model.size() < position + size)
                model.resize(position + size);
            std::copy(data.begin(), data.end(), model.begin() + position);
            position += static_cast<std::int64_t>(size);
            break;
        }
        case 1: {
            std::vector<std::uint8_t> data(size);
            auto count = file->read(data);
            // What is left before the end, never below zero. With 1000 bytes held, asking for 128
            // at position 900 gives 100, and at position 1200 gives 0.
            auto expected = std::min<std::int64_t>(size, std::max<std::int64_t>(0, std::int64_t(model.size()) - position));
            ASSERT_EQ(count, expected) << "step " << step;
            ASSERT_TRUE(std::equal(data.begin(), data.begin() + count, model.begin() + position)) << "step " << step;
            position += count;
            break;
        }
        case 2: {
            // Targets reach up to 999 bytes past the end, which is allowed and does not change the
            // size by itself.
            std::int64_t target = static_cast<std::int64_t>(random() % (model.size() + 1000));
            ASSERT_EQ(file->seek(target, SeekOrigin::Begin), target);
            position = target;
            break;
        }
        default: {
            std::int64_t back = -static_cast<std::int64_t>(random() % 600);
            if (random() % 2) {
                ASSERT_EQ(file->seek(back, SeekOrigin::End), std::int64_t(model.size()) + back);
                position = std::int64_t(model.size()) + back;
            } else if (position + back >= 0) {
                // Relative moves that would land before the start are skipped, as the model has no
                // position for them.
                ASSERT_EQ(file->seek(back, SeekOrigin::Current), position + back);
                position += back;
            }
            break;
        }
        }
        // The size has to count bytes that are still in the buffer and not yet known to the host.
        ASSERT_EQ(file->size(), std::int64_t(model.size())) << "step " << step;
    }
    EXPECT_EQ(file->seek(-1, SeekOrigin::Begin), -1);
    ASSERT_TRUE(file->close());
    // A closed handle refuses the write with -1, and the comparison below shows that nothing was
    // added.
    EXPECT_EQ(file->write(pattern_bytes(1, 0)), -1);
    auto on_disk = read("model.bin");
    ASSERT_EQ(on_disk.size(), model.size());
    EXPECT_TRUE(std::equal(model.begin(), model.end(), reinterpret_cast<const std::uint8_t*>(on_disk.data())));
}

// The kernel's copy takes up where buffered reads and writes left off, and they go on after it.
TEST_F(FileTest, AKernelCopyJoinsBufferedReadsAndWritesAtTheirPositions)
{
    const auto content = pattern_bytes(300000, 3);
    {
        auto source = File::create("D:\\source.bin");
        ASSERT_TRUE(source.ok());
        ASSERT_EQ(source->write(content), 300000);
        ASSERT_TRUE(source->close());
    }
    auto source = File::open("D:\\source.bin", OpenMode::Read);
    auto target = File::create("D:\\target.bin");
    ASSERT_TRUE(source.ok());
    ASSERT_TRUE(target.ok());
    std::vector<std::uint8_t> head(100);
    ASSERT_EQ(source->read(head), 100);   // the source's buffer now holds what follows
    ASSERT_EQ(target->write(bytes("head:")), 5);   // waits in the target's buffer
    ASSERT_EQ(target->write(head), 100);
    // The 105 bytes waiting in the target must reach the host first, and the copy must start at
    // source offset 100, although filling the buffer has already taken the host's own offset
    // further.
    EXPECT_EQ(target->copy_from(*source, 150000), 150000);
    std::vector<std::uint8_t> middle(40000);   // large enough to bypass the buffers
    ASSERT_EQ(source->read(middle), 40000);
    ASSERT_EQ(target->write(middle), 40000);
    std::int64_t copied = 0;
    while (std::int64_t piece = target->copy_from(*source, 65536))
        copied += piece;
    // 100 + 150000 + 40000 bytes were taken before the loop, leaving 109900: one piece of 65536,
    // one of 44364, then 0, which ends the loop.
    EXPECT_EQ(copied, 300000 - 190100);
    EXPECT_EQ(target->copy_from(*source, 65536), 0);
    ASSERT_TRUE(target->close());

    auto on_disk = read("target.bin");
    ASSERT_EQ(on_disk.size(), 300005u);
    EXPECT_EQ(on_disk.substr(0, 5), "head:");
    EXPECT_TRUE(std::equal(content.begin(), content.end(), reinterpret_cast<const std::uint8_t*>(on_disk.data() + 5)));

    // Where a read or write point has to see the data, nothing is copied and both positions stay.
    auto again = File::open("D:\\source.bin", OpenMode::Read);
    auto other = File::create("D:\\other.bin");
    ASSERT_TRUE(again.ok());
    ASSERT_TRUE(other.ok());
    // A kernel copy does not pass its bytes through the handle's memory, so an observer would miss
    // them; the call returns -1 and leaves the caller to read and write instead.
    other->observe_writes([](std::span<const std::uint8_t>) {});
    EXPECT_EQ(other->copy_from(*again, 1000), -1);
    other->observe_writes({});
    // A read limit blocks the kernel copy in the same way, and -1 lifts it.
    again->end_reads_at(500);
    EXPECT_EQ(other->copy_from(*again, 1000), -1);
    again->end_reads_at(-1);
    // Even a plan with nothing set turns the kernel copy down.
    faults::install(faults::Plan {});
    EXPECT_EQ(other->copy_from(*again, 1000), -1);
    faults::clear();
    // With every obstacle gone the same request succeeds, and the final size of 1000 shows that
    // the refused calls wrote nothing.
    EXPECT_EQ(other->copy_from(*again, 1000), 1000);
    EXPECT_EQ(other->copy_from(*other, 1000), -1);
    ASSERT_TRUE(other->close());
    EXPECT_EQ(read("other.bin").size(), 1000u);
}

TEST_F(FileTest, AHandleLeftOpenIsWrittenOutWhenItEnds)
{
    {
        auto file = File::create("D:\\left.txt");
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(file->write(bytes("kept")), 4);
        // The move hands over the open handle together with its unwritten bytes. Only the new
        // owner writes them out, when the block ends.
        File moved = std::move(*file);
        EXPECT_FALSE(file->is_open());
        EXPECT_TRUE(moved.is_open());
    }
    EXPECT_EQ(read("left.txt"), "kept");
}

// What a CRC over the written data relies on: every accepted byte, once, in the order written,
// whether it went through the buffer or straight to the host; with write-behind on, the data is the same.
TEST_F(FileTest, AnObserverSeesEveryAcceptedByteInTheOrderWritten)
{
    auto file = File::create("D:\\observed.bin");
    ASSERT_TRUE(file.ok());
    file->write_behind(4096);
    // Bytes still in the buffer when the observer comes are not its business.
    std::vector<std::uint8_t> before = pattern_bytes(10, 50);
    // These ten bytes shift everything in the file but must not appear in what the observer
    // collects.
    ASSERT_EQ(file->write(before), 10);
    std::vector<std::uint8_t> seen;
    // The vector is held by reference, so the observer has to be taken off before the vector goes
    // away.
    file->observe_writes([&seen](std::span<const std::uint8_t> data) { seen.insert(seen.end(), data.begin(), data.end()); });
    std::vector<std::uint8_t> written;
    std::uint8_t seed = 1;
    for (std::size_t size : { 27, 1, 512, 65535, 65536, 70000, 3, 200000 }) {
        auto data = pattern_bytes(size, seed++);
        ASSERT_EQ(file->write(data), static_cast<std::int64_t>(size));
        written.insert(written.end(), data.begin(), data.end());
    }
    // A header written again over the start is seen as well, after what came before it.
    auto header = pattern_bytes(27, 99);
    // The 27 header bytes cover the ten early bytes and the first 17 observed ones. The observer
    // gains 27 bytes while the file does not grow.
    ASSERT_EQ(file->seek(0, SeekOrigin::Begin), 0);
    ASSERT_EQ(file->write(header), 27);
    file->observe_writes({});
    EXPECT_EQ(seen.size(), written.size() + header.size());
    EXPECT_TRUE(std::equal(written.begin(), written.end(), seen.begin()));
    EXPECT_TRUE(std::equal(header.begin(), header.end(), seen.begin() + static_cast<std::ptrdiff_t>(written.size())));

    ASSERT_EQ(file->seek(0, SeekOrigin::End), static_cast<std::int64_t>(before.size() + written.size()));
    ASSERT_EQ(file->write(pattern_bytes(100, 7)), 100);
    EXPECT_TRUE(file->flush_to_disk());
    // The 100 bytes written after the observer was taken off leave its count unchanged.
    EXPECT_EQ(seen.size(), written.size() + header.size());
    ASSERT_TRUE(file->close());
    // Builds the expected file in the order of its offsets: the early bytes, the observed ones,
    // the header over the first 27, then the tail.
    written.insert(written.begin(), before.begin(), before.end());
    std::copy(header.begin(), header.end(), written.begin());
    auto tail = pattern_bytes(100, 7);
    written.insert(written.end(), tail.begin(), tail.end());
    auto on_disk = read("observed.bin");
    ASSERT_EQ(on_disk.size(), written.size());
    EXPECT_TRUE(std::equal(written.begin(), written.end(), reinterpret_cast<const std::uint8_t*>(on_disk.data())));

    // A short write shows only the bytes it took, buffered or not.
    for (std::size_t size : { 100, 140000 }) {
        faults::install(plan([](faults::Plan& p) { p.short_write_at = 1; }));
        auto short_file = File::create("D:\\short.bin");
        ASSERT_TRUE(short_file.ok());
        std::size_t observed = 0;
        short_file->observe_writes([&observed](std::span<const std::uint8_t> data) { observed += data.size(); });
        EXPECT_EQ(short_file->write(pattern_bytes(size, 3)), static_cast<std::int64_t>(size / 2)) << size;
        short_file->observe_writes({});
        EXPECT_EQ(observed, size / 2) << size;
        static_cast<void>(short_file->close());   // what the observer saw is the point here
        faults::clear();
    }
}

// An archive member is read up to its last byte as if the file ended there, through the buffer
// or straight from the host, and every byte handed out is seen once, in order.
TEST_F(FileTest, ReadsEndAtTheLimitAndAreObservedInOrder)
{
    auto data = pattern_bytes(300000, 9);
    {
        auto file = File::create("D:\\window.bin");
        ASSERT_TRUE(file.ok());
        ASSERT_EQ(file->write(data), static_cast<std::int64_t>(data.size()));
        ASSERT_TRUE(file->close());
    }
    struct Case {
        std::int64_t start, end;
        std::vector<std::size_t> pieces;
    };
    // The pieces ask for at least the whole window. In the third case 100 and 65536 bytes come in
    // full, and the request for 70000 gets the remaining 4364. The second case is an empty window.
    const Case cases[] = {
        { 0, 10, { 3, 3, 3, 3 } },
        { 1000, 1000, { 10 } },
        { 5, 70005, { 100, 65536, 70000 } },
        { 123, 250123, { 200000, 8192, 65536, 100 } },
        { 299990, 400000, { 64, 64 } },   // past the end of the file: the file's end counts
    };
    for (const auto& c : cases) {
        auto file = File::open("D:\\window.bin", OpenMode::Read);
        ASSERT_TRUE(file.ok());
        ASSERT_EQ(file->seek(c.start, SeekOrigin::Begin), c.start);
        // The limit is an offset from the start of the file, not a length, so it does not depend
        // on the seek before it.
        file->end_reads_at(c.end);
        std::vector<std::uint8_t> seen, got;
        file->observe_reads([&seen](std::span<const std::uint8_t> bytes) { seen.insert(seen.end(), bytes.begin(), bytes.end()); });
        for (std::size_t size : c.pieces) {
            std::vector<std::uint8_t> piece(size);
            std::int64_t count = file->read(piece);
            ASSERT_GE(count, 0);
            got.insert(got.end(), piece.begin(), piece.begin() + count);
        }
        std::vector<std::uint8_t> rest(100);
        // Reaching the limit gives 0, like the end of a file, and not the -1 of an error.
        EXPECT_EQ(file->read(rest), 0) << c.start;
        std::int64_t last = std::min<std::int64_t>(c.end, static_cast<std::int64_t>(data.size()));
        std::vector<std::uint8_t> expected(data.begin() + c.start, data.begin() + last);
        EXPECT_EQ(got, expected) << c.start;
        EXPECT_EQ(seen, expected) << c.start;

        // Lifted, reading goes on from where it stopped; the observer is gone.
        file->observe_reads({});
        file->end_reads_at(-1);
        std::vector<std::uint8_t> more(1);
        // Where the limit stopped the reading, one more byte follows; in the last case the file
        // itself had ended, so there is none.
        EXPECT_EQ(file->read(more), last < static_cast<std::int64_t>(data.size()) ? 1 : 0);
        EXPECT_EQ(seen.size(), expected.size());
    }
}

// A member passed over after its data was written is cut off again.
TEST_F(FileTest, TruncateCutsOrExtendsTheFileAndKeepsThePosition)
{
    auto file = File::create("D:\\cut.bin");
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file->write(pattern_bytes(1000, 5)), 1000);   // still in the buffer
    // The cut has to apply to bytes not yet written out; otherwise a later flush would bring back
    // the 400 removed ones.
    EXPECT_TRUE(file->truncate(600));
    EXPECT_EQ(file->size(), 600);
    // The position stays at 1000, now past the end, so the next byte lands at offset 1000 and the
    // size becomes 1001.
    EXPECT_EQ(file->seek(0, SeekOrigin::Current), 1000);
    ASSERT_EQ(file->write(bytes("x")), 1);
    EXPECT_EQ(file->size(), 1001);
    EXPECT_FALSE(file->truncate(-1));
    ASSERT_TRUE(file->close());
    EXPECT_FALSE(file->truncate(0));

    // 600 pattern bytes, 400 zeros for the gap between the cut and the position, then the single
    // byte.
    auto expected = pattern_bytes(600, 5);
    expected.resize(1000, 0);
    expected.push_back('x');
    auto on_disk = read("cut.bin");
    ASSERT_EQ(on_disk.size(), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), reinterpret_cast<const std::uint8_t*>(on_disk.data())));

    auto reading = File::open("D:\\cut.bin", OpenMode::Read);
    ASSERT_TRUE(reading.ok());
    // A handle opened for reading cannot change the length, and the size below confirms it.
    EXPECT_FALSE(reading->truncate(10));
    EXPECT_EQ(reading->size(), 1001);
}

TEST_F(FileTest, InjectedWriteAndCloseFailuresAreReported)
{
    faults::install(plan([](faults::Plan& p) { p.short_write_at = 3; }));
    auto file = File::create("D:\\short.bin");
    ASSERT_TRUE(file.ok());
    auto block = pattern_bytes(100, 1);
    EXPECT_EQ(file->write(block), 100);
    EXPECT_EQ(file->write(block), 100);
    EXPECT_EQ(file->write(block), 50);
    // The plan counts writes made on the handle, since three records this small fit the buffer
    // together.
    EXPECT_EQ(faults::writes_seen(), 3);
    // The caller already learned of the short write from its count, so closing does not report it
    // again.
    EXPECT_TRUE(file->close());
    EXPECT_EQ(read("short.bin").size(), 250u);

    faults::install(plan([](faults::Plan& p) { p.disk_space = 1000; }));
    file = File::create("D:\\full.bin");
    EXPECT_EQ(file->write(pattern_bytes(600, 2)), 600);
    // The first write leaves 400 of the 1000 bytes of space. A full disk then shows as a short
    // count and next as 0, not as -1.
    EXPECT_EQ(file->write(pattern_bytes(600, 3)), 400);
    EXPECT_EQ(file->write(pattern_bytes(1, 4)), 0);
    EXPECT_TRUE(file->close());
    EXPECT_EQ(read("full.bin").size(), 1000u);

    faults::install(plan([](faults::Plan& p) { p.failed_close_at = 2; }));
    auto first = File::create("D:\\a.bin");
    auto second = File::create("D:\\b.bin");
    EXPECT_TRUE(first->close());
    EXPECT_FALSE(second->close());
    // A close that fails still gives up the handle, so it is not to be tried again.
    EXPECT_FALSE(second->is_open());

    // Uses the two files made just above: one opens but fails on its first read, the other fails
    // on opening.
    faults::install(plan([](faults::Plan& p) { p.unreadable_path_suffix = "a.bin"; p.unopenable_path_suffix = "b.bin"; }));
    auto unreadable = File::open("D:\\a.bin", OpenMode::Read);
    ASSERT_TRUE(unreadable.ok());
    std::vector<std::uint8_t> buffer(10);
    EXPECT_EQ(unreadable->read(buffer), -1);
    EXPECT_EQ(File::open("D:\\b.bin", OpenMode::Read).error(), DosError::AccessDenied);
}

// A file size limit makes the host refuse the buffered data when it is finally written.
TEST_F(FileTest, AFailedFlushIsRememberedAndReportedByClose)
{
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the size limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the host's write fail with an error instead.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; a lowered hard limit could not be raised again without
    // privileges.
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);

    auto file = File::create("D:\\limited.bin");
    ASSERT_TRUE(file.ok());
    auto record = pattern_bytes(512, 5);
    std::int64_t accepted = 0;
    bool refused = false;
    // 400 records of 512 bytes come to 204800, twice the limit, so a refusal must turn up before
    // they run out, though only once buffered data goes to the host.
    for (int i = 0; i < 400 && !refused; ++i) {
        auto count = file->write(record);
        refused = count != 512;
        accepted += std::max<std::int64_t>(count, 0);
    }
    EXPECT_TRUE(refused);
    // After the refusal the handle accepts nothing more, so no later data can follow a hole.
    EXPECT_EQ(file->write(record), -1);
    EXPECT_FALSE(file->close());

    auto second = File::create("D:\\limited2.bin");
    EXPECT_EQ(second->write(pattern_bytes(90000, 6)), 90000);
    // 110000 bytes pass the limit, but these 20000 only wait in the buffer and are accepted. The
    // flush is the first to meet the error, and close reports it again.
    EXPECT_EQ(second->write(pattern_bytes(20000, 7)), 20000);
    EXPECT_FALSE(second->flush_to_disk());
    EXPECT_FALSE(second->close());

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_LE(std::filesystem::file_size(host("limited.bin")), 100000u);
}

TEST_F(FileTest, ReadOnlyFilesRefuseWritingButAReadOnlyCreateKeepsItsHandleWritable)
{
    write("locked.txt", "locked");
    std::filesystem::permissions(host("locked.txt"), std::filesystem::perms(0444));
    EXPECT_EQ(File::open("D:\\locked.txt", OpenMode::Write).error(), DosError::AccessDenied);
    EXPECT_EQ(File::open("D:\\locked.txt", OpenMode::ReadWrite).error(), DosError::AccessDenied);
    EXPECT_EQ(File::create("D:\\locked.txt").error(), DosError::AccessDenied);
    EXPECT_TRUE(File::open("D:\\locked.txt", OpenMode::Read).ok());
    // The refused create must not have emptied the file on its way to the error.
    EXPECT_EQ(read("locked.txt"), "locked");

    // The host checks permissions on opening, so a handle that created the file can go on writing
    // although the mode has no write bit.
    auto fresh = File::create("D:\\fresh.txt", attribute::read_only);
    ASSERT_TRUE(fresh.ok());
    EXPECT_EQ(permissions("fresh.txt") & 0222, 0u);
    EXPECT_EQ(fresh->write(bytes("data")), 4);
    EXPECT_TRUE(fresh->close());
    EXPECT_EQ(read("fresh.txt"), "data");
}

TEST_F(FileTest, WritingNeverGoesThroughASymbolicLink)
{
    write("outside/target.txt", "precious");
    ::symlink(host("outside/target.txt").c_str(), host("link").c_str());
    ::symlink(host("outside/absent.txt").c_str(), host("dangling").c_str());

    EXPECT_EQ(File::open("D:\\link", OpenMode::Write).error(), DosError::AccessDenied);
    EXPECT_EQ(File::open("D:\\link", OpenMode::ReadWrite).error(), DosError::AccessDenied);
    EXPECT_EQ(File::open("D:\\link", OpenMode::Read).error(), DosError::AccessDenied);
    EXPECT_EQ(File::create("D:\\link").error(), DosError::AccessDenied);
    // Creating through a dangling link would make the file it points to; the check below shows
    // that it stays absent.
    EXPECT_EQ(File::create("D:\\dangling").error(), DosError::AccessDenied);
    EXPECT_EQ(read("outside/target.txt"), "precious");
    EXPECT_FALSE(exists("outside/absent.txt"));
}

TEST_F(FileTest, SpecialFilesAreRefusedWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(host("pipe").c_str(), 0600), 0);
    // Opening a pipe normally waits for the other end, which never comes here, so waiting would
    // show as a test that hangs.
    EXPECT_EQ(File::open("D:\\pipe", OpenMode::Read).error(), DosError::AccessDenied);
    EXPECT_EQ(File::create("D:\\pipe").error(), DosError::AccessDenied);
    EXPECT_EQ(file_exists_full_path("D:\\pipe").error(), DosError::AccessDenied);
}

TEST_F(FileTest, ExistenceTestGivesTheFullPathInTheHostsSpelling)
{
    write("Docs/Letter.TXT", "x");
    ASSERT_EQ(change_current_directory("D:\\docs"), DosError::None);
    // The name is relative and in lower case; the answer adds the current directory and takes both
    // parts as spelled on disk.
    EXPECT_EQ(file_exists_full_path("letter.txt").value(), "D:\\Docs\\Letter.TXT");
    EXPECT_EQ(file_exists_full_path("none.txt").error(), DosError::FileNotFound);
    // A directory exists but is not a file, and so differs from a missing name in its error.
    EXPECT_EQ(file_exists_full_path("D:\\Docs").error(), DosError::AccessDenied);
}

}
