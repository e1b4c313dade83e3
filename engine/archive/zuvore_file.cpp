#include "engine/archive/zuvore_file.h"

#include "engine/archive/internal/cipher_pipeline.h"
#include "engine/archive/internal/cipher_stage.h"
#include "engine/context/read_fully.h"
#include "engine/crypto/zuvore.h"
#include "engine/crypto/zuvore_pad.h"
#include "platform/memory/secret.h"
#include "state/operation_state.h"

#include <algorithm>
#include <array>
#include <limits>

namespace engine {

namespace {

constexpr int blocks_per_report = 17;
// Many blocks are read and combined at once; writes and reports still fall
// where they would with one block at a time.
constexpr std::size_t batch_size = zuvore_block_size * 512;

constexpr std::size_t length_field_size = 4;

std::size_t block_bytes(std::size_t batch_bytes, std::size_t block)
{
    return std::min(zuvore_block_size, batch_bytes - block * zuvore_block_size);
}

std::size_t block_count(std::size_t batch_bytes)
{
    return (batch_bytes + zuvore_block_size - 1) / zuvore_block_size;
}

// Compares the pad bytes of the file's last block, where a batch holds them, with those
// encryption makes from the length alone. Stored-block offsets count from the first block.
class PadComparison {
public:
    explicit PadComparison(std::uint32_t length)
        : m_length(length)
        , m_blocks_end(static_cast<std::uint64_t>(block_count(length)) * zuvore_block_size)
    {
    }

    // `batch` holds the combined blocks from stored offset `batch_start` on.
    void look_at(std::span<const std::uint8_t> batch, std::uint64_t batch_start)
    {
        if (m_length % zuvore_block_size == 0 || m_length < batch_start || m_blocks_end > batch_start + batch.size())
            return;
        ZuvorePad pad(m_length);
        bool same = true;
        for (std::uint64_t at = m_length; at < m_blocks_end; ++at)
            same = (batch[static_cast<std::size_t>(at - batch_start)] == pad.next()) && same;
        m_seen = same ? PadCheck::Matches : PadCheck::Differs;
    }

    PadCheck verdict(std::uint64_t blocks_read) const
    {
        return blocks_read == m_blocks_end ? m_seen : PadCheck::NotChecked;
    }

private:
    std::uint32_t m_length;
    std::uint64_t m_blocks_end;
    PadCheck m_seen = PadCheck::NotChecked;
};

// No keystream without a key; the password dialog never hands over an empty one.
int refuse_empty_key()
{
    state::operation_state().abort_flag = true;
    return 1;
}

}

int srotor_encrypt(platform::File& source, platform::File& destination, std::string_view password,
                   std::uint64_t& bytes_remaining, std::uint64_t& bytes_done, std::uint64_t file_size)
{
    platform::Secret<RotorState> state;
    RotorState::from_password(password, *state);
    if (state->rotor_length == 0)
        return refuse_empty_key();

    std::int64_t end = source.seek(0, platform::SeekOrigin::End);
    if (end < 0 || source.seek(0, platform::SeekOrigin::Begin) < 0)
        return CipherStage::read_failed();
    std::uint64_t length = static_cast<std::uint64_t>(end);
    // The length field has 32 bits; a longer file cannot be stored whole.
    if (length > std::numeric_limits<std::uint32_t>::max())
        return CipherStage::write_failed();

    std::array<std::uint8_t, length_field_size> field {};
    for (std::size_t i = 0; i < field.size(); ++i)
        field[i] = static_cast<std::uint8_t>(length >> (8 * i));
    if (!CipherStage::write_all(destination, field))
        return 1;

    ZuvorePad pad(length);
    state->rotor_index = length % state->rotor_length;
    CipherStage stage(bytes_remaining, bytes_done, file_size, blocks_per_report);
    std::uint64_t read_so_far = 0;
    CipherBatchSteps steps;
    steps.read = [&source](std::span<std::uint8_t> space) { return read_fully(source, space); };
    steps.ready = [&](CipherBatch& batch) {
        read_so_far += batch.length();
        // A file that grew since its length was taken would lose its tail.
        if (read_so_far > length)
            return false;
        for (std::size_t at = batch.length(); at < block_count(batch.length()) * zuvore_block_size; ++at)
            batch.bytes()[at] = pad.next();
        return true;
    };
    RotorState& key = *state;
    steps.cipher = [&key](CipherBatch& batch) {
        combine_blocks(key, std::span(batch.bytes(), block_count(batch.length()) * zuvore_block_size));
    };
    steps.write = [&](CipherBatch& batch) {
        const std::uint8_t* buffer = batch.bytes();
        const std::size_t bytes = batch.length();
        const std::size_t blocks = block_count(bytes);
        const std::size_t stored = blocks * zuvore_block_size;
        std::size_t written = 0;
        for (std::size_t block = 0; block < blocks; ++block) {
            if (!stage.count_chunk(block_bytes(bytes, block)))
                continue;
            std::size_t owed = block * zuvore_block_size;
            if (!CipherStage::write_all(destination, std::span(buffer + written, owed - written)))
                return 1;
            written = owed;
            if (stage.report() != 0)
                return 1;
        }
        return CipherStage::write_all(destination, std::span(buffer + written, stored - written)) ? 0 : 1;
    };
    if (run_cipher_batches(0, batch_size, steps) != 0)
        return 1;
    // A file that shrank since its length was taken would leave a length field that lies.
    if (read_so_far != length)
        return CipherStage::read_failed();
    return stage.report();
}

int srotor_decrypt(platform::File& source, platform::File& destination, std::string_view password,
                   std::uint64_t& bytes_remaining, std::uint64_t& bytes_done, std::uint64_t file_size,
                   PadCheck* pad_check)
{
    if (pad_check)
        *pad_check = PadCheck::NotChecked;
    platform::Secret<RotorState> state;
    RotorState::from_password(password, *state);
    if (state->rotor_length == 0)
        return refuse_empty_key();

    std::array<std::uint8_t, length_field_size> field {};
    if (read_fully(source, field) != static_cast<std::int64_t>(field.size()))
        return CipherStage::read_failed();
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < field.size(); ++i)
        length |= static_cast<std::uint32_t>(field[i]) << (8 * i);

    state->rotor_index = length % state->rotor_length;
    CipherStage stage(bytes_remaining, bytes_done, file_size, blocks_per_report);
    stage.count_bytes(length_field_size);
    // Bytes of the file still to be written; blocks beyond them yield nothing.
    std::uint64_t left = length;
    PadComparison pad(length);
    std::uint64_t blocks_read = 0;
    CipherBatchSteps steps;
    steps.read = [&source](std::span<std::uint8_t> space) { return read_fully(source, space); };
    steps.ready = [](CipherBatch& batch) {
        // A short block of damaged data is still combined whole; its missing bytes are never written.
        std::fill(batch.bytes() + batch.length(), batch.bytes() + block_count(batch.length()) * zuvore_block_size, 0);
        return true;
    };
    RotorState& key = *state;
    steps.cipher = [&key](CipherBatch& batch) {
        combine_blocks(key, std::span(batch.bytes(), block_count(batch.length()) * zuvore_block_size));
    };
    steps.write = [&](CipherBatch& batch) {
        const std::uint8_t* buffer = batch.bytes();
        const std::size_t bytes = batch.length();
        const std::size_t blocks = block_count(bytes);
        pad.look_at(std::span(buffer, bytes), blocks_read);
        blocks_read += bytes;

        // The file's bytes in this batch lie side by side from its start.
        std::size_t file_bytes = static_cast<std::size_t>(std::min<std::uint64_t>(left, bytes));
        std::size_t written = 0;
        for (std::size_t block = 0; block < blocks; ++block) {
            if (!stage.count_chunk(block_bytes(bytes, block)))
                continue;
            std::size_t owed = std::min(block * zuvore_block_size, file_bytes);
            if (!CipherStage::write_all(destination, std::span(buffer + written, owed - written)))
                return 1;
            written = owed;
            if (stage.report() != 0)
                return 1;
        }
        if (!CipherStage::write_all(destination, std::span(buffer + written, file_bytes - written)))
            return 1;
        left -= file_bytes;
        return 0;
    };
    if (run_cipher_batches(0, batch_size, steps) != 0)
        return 1;
    if (pad_check)
        *pad_check = pad.verdict(blocks_read);
    return stage.report();
}

}
