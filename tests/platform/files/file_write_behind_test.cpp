#include "tests/platform/files/file_layer_fixture.h"

#include "platform/files/file.h"
#include "platform/files/file_faults.h"

#include <algorithm>
#include <vector>

using namespace platform;

namespace {

using FileWriteBehindTest = FileLayerTest;

// Two buffers of the handle, so that flushes are asked for every few host writes.
constexpr std::int64_t stride = 128 * 1024;

std::vector<std::uint8_t> pattern_bytes(std::size_t size, std::uint8_t seed)
{
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::uint8_t>(seed + i * 13 + (i >> 9));
    return data;
}

struct Step {
    enum Kind { Write, Truncate, FlushToDisk } kind;
    std::int64_t amount;   // bytes written (in pieces of `piece`), or the length cut to
    std::size_t piece = 0;
};

enum class Ending { Close, Destroy, MoveThenDestroy, MoveAssignOver };

struct Case {
    const char* name;
    std::vector<Step> steps;
    Ending ending;
};

// The bytes a plain array holds after the same writes and cuts.
class Model {
public:
    void write(std::span<const std::uint8_t> data)
    {
        if (m_bytes.size() < m_position + data.size())
            m_bytes.resize(m_position + data.size());
        std::copy(data.begin(), data.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position));
        m_position += data.size();
    }
    void truncate(std::int64_t length) { m_bytes.resize(static_cast<std::size_t>(length)); }
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

// Flushes run on a thread of their own while the writes go on: whichever point the file
// ends at, it holds exactly what was written, and ending it never waits on a freed handle.
TEST_F(FileWriteBehindTest, TheFileHoldsWhatWasWrittenWhereverItEnds)
{
    const std::size_t mixed = 0;   // pieces of 1, 512, 3000, 70000 and 65535 bytes in turn
    const std::vector<Case> cases {
        { "mid-stride", { { Step::Write, 2 * stride + 5000, mixed } }, Ending::Close },
        { "exactly at a stride, straight to the host", { { Step::Write, 4 * stride, 65536 } }, Ending::Close },
        { "exactly at a stride, through the buffer", { { Step::Write, 2 * stride, 512 } }, Ending::Close },
        { "after a cut", { { Step::Write, 3 * stride, 70000 }, { Step::Truncate, stride + stride / 2 },
                           { Step::Write, stride, 3000 } }, Ending::Close },
        { "cut right before the end", { { Step::Write, 3 * stride + 17, mixed }, { Step::Truncate, 2 * stride } },
          Ending::Close },
        { "after a flush to the disk", { { Step::Write, stride + 1, mixed }, { Step::FlushToDisk, 0 },
                                         { Step::Write, 2 * stride, 65536 } }, Ending::Close },
        { "destroyed while open", { { Step::Write, 24 * stride, 65536 } }, Ending::Destroy },
        { "moved, then destroyed", { { Step::Write, 24 * stride + 99, mixed } }, Ending::MoveThenDestroy },
        { "moved over", { { Step::Write, 24 * stride, 70000 } }, Ending::MoveAssignOver },
    };
    const std::size_t mixed_pieces[] = { 1, 512, 3000, 70000, 65535 };

    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        Model model;
        {
            auto created = File::create("D:\\behind.bin");
            ASSERT_TRUE(created.ok());
            File file = std::move(created.value());
            file.write_behind(stride);
            std::uint8_t seed = 1;
            std::size_t turn = 0;
            for (const Step& step : test.steps) {
                if (step.kind == Step::Truncate) {
                    ASSERT_TRUE(file.truncate(step.amount));
                    model.truncate(step.amount);
                    continue;
                }
                if (step.kind == Step::FlushToDisk) {
                    ASSERT_TRUE(file.flush_to_disk());
                    continue;
                }
                for (std::int64_t left = step.amount; left > 0;) {
                    std::size_t piece = step.piece != mixed ? step.piece : mixed_pieces[turn++ % std::size(mixed_pieces)];
                    auto data = pattern_bytes(static_cast<std::size_t>(std::min<std::int64_t>(left, piece)), seed++);
                    ASSERT_EQ(file.write(data), static_cast<std::int64_t>(data.size()));
                    model.write(data);
                    left -= static_cast<std::int64_t>(data.size());
                }
            }
            switch (test.ending) {
            case Ending::Close:
                EXPECT_TRUE(file.close());
                break;
            case Ending::Destroy:
                break;
            case Ending::MoveThenDestroy: {
                File moved = std::move(file);
                EXPECT_TRUE(moved.is_open());
                break;
            }
            case Ending::MoveAssignOver:
                file = File();
                EXPECT_FALSE(file.is_open());
                break;
            }
        }
        auto on_disk = read("behind.bin");
        ASSERT_EQ(on_disk.size(), model.bytes().size());
        EXPECT_TRUE(std::equal(model.bytes().begin(), model.bytes().end(),
                               reinterpret_cast<const std::uint8_t*>(on_disk.data())));
    }
}

// The host reports a failed flush once only, to whoever asked: the handle keeps it as a failed write.
TEST_F(FileWriteBehindTest, AFailedBackgroundFlushIsAFailedWrite)
{
    faults::install(plan([](faults::Plan& p) { p.background_flushes_fail = true; }));
    const std::vector<std::uint8_t> block = pattern_bytes(65536, 3);

    struct Case {
        const char* name;
        int blocks;          // of 64 KiB; a stride is two
        bool stopped_by_flush;
        bool stopped_by_cut;
    };
    for (const Case& test : std::initializer_list<Case> {
             { "closed", 5, false, false },
             { "flushed to the disk", 3, true, false },
             { "cut", 4, false, true },
         }) {
        SCOPED_TRACE(test.name);
        auto file = File::create("D:\\failing.bin");
        ASSERT_TRUE(file.ok());
        file->write_behind(stride);
        // Once the flusher has failed, the writes that follow fail too, whenever that is.
        ASSERT_EQ(file->write(block), 65536);
        for (int i = 1; i < test.blocks; ++i)
            static_cast<void>(file->write(block));
        if (test.stopped_by_flush) {
            EXPECT_FALSE(file->flush_to_disk());
        }
        if (test.stopped_by_cut)
            static_cast<void>(file->truncate(stride));   // fails or not, depending on when the flusher failed
        if (test.stopped_by_flush || test.stopped_by_cut) {
            EXPECT_EQ(file->write(block), -1);
        }
        EXPECT_FALSE(file->close());
        EXPECT_FALSE(file->is_open());
    }

    // Less than a stride never asks for a background flush: nothing failed, nothing is reported.
    auto short_file = File::create("D:\\short.bin");
    ASSERT_TRUE(short_file.ok());
    short_file->write_behind(stride);
    EXPECT_EQ(short_file->write(pattern_bytes(stride - 1, 4)), stride - 1);
    EXPECT_TRUE(short_file->close());
    EXPECT_EQ(read("short.bin").size(), static_cast<std::size_t>(stride - 1));

    // Write-behind switched off before the stride is reached: no thread is left to fail.
    auto stopped = File::create("D:\\stopped.bin");
    ASSERT_TRUE(stopped.ok());
    stopped->write_behind(stride);
    stopped->write_behind(0);
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(stopped->write(block), 65536);
    EXPECT_TRUE(stopped->flush_to_disk());
    EXPECT_TRUE(stopped->close());
}

}
