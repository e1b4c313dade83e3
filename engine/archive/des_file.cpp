#include "engine/archive/des_file.h"

#include "engine/archive/internal/cipher_pipeline.h"
#include "engine/archive/internal/cipher_stage.h"
#include "engine/crypto/des_batch.h"
#include "engine/crypto/des_block_cipher.h"
#include "engine/context/read_fully.h"
#include "platform/memory/secret.h"
#include "platform/text_and_time/clock.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {

namespace {

constexpr std::size_t chunk_size = 512;
constexpr int chunks_per_report = 5;
// Many chunks are read and ciphered at once; writes and reports still fall
// where they would with one chunk at a time.
constexpr std::size_t batch_size = chunk_size * 128;

// The millisecond part of the time of day (a multiple of 10 below 1000), low 8 bits.
constexpr std::uint8_t pad_byte_at(std::uint32_t hundredths_of_day)
{
    return static_cast<std::uint8_t>((hundredths_of_day % 100) * 10);
}

std::uint8_t pad_byte()
{
    return pad_byte_at(platform::clock().hundredths_of_day());
}

// The hundred byte values that pad_byte can give (they are all distinct).
constexpr std::array<bool, 256> possible_pad_bytes = [] {
    std::array<bool, 256> possible {};
    for (std::uint32_t hundredths = 0; hundredths < 100; ++hundredths)
        possible[pad_byte_at(hundredths)] = true;
    return possible;
}();

// The decrypted last block with its count byte: pad bytes that no clock could give mean a wrong password.
PadCheck check_pad_bytes(std::span<const std::uint8_t, 8> last_block, std::uint8_t count_byte)
{
    if (count_byte < 1 || count_byte > 7)
        return PadCheck::NotChecked;
    bool possible = std::all_of(last_block.begin() + count_byte, last_block.end(),
                                [](std::uint8_t byte) { return possible_pad_bytes[byte]; });
    return possible ? PadCheck::Matches : PadCheck::Differs;
}

std::size_t chunk_bytes(std::size_t batch_bytes, std::size_t chunk)
{
    return std::min(chunk_size, batch_bytes - chunk * chunk_size);
}

// Writes buffer[from, to) when there is anything; false after a failure (already shown).
bool write_range(platform::File& destination, const std::uint8_t* buffer, std::size_t& from, std::size_t to)
{
    if (to <= from)
        return true;
    if (!CipherStage::write_all(destination, std::span(buffer + from, to - from)))
        return false;
    from = to;
    return true;
}

int encrypt_file(platform::File& source, platform::File& destination, const DesKeySchedule& key,
                 CipherStage& stage)
{
    if (source.seek(0, platform::SeekOrigin::Begin) < 0)
        return CipherStage::read_failed();
    // An empty source, which the archive never stores, gets the count byte alone.
    std::uint8_t count_byte = 8;
    CipherBatchSteps steps;
    steps.read = [&source](std::span<std::uint8_t> space) { return read_fully(source, space); };
    steps.cipher = [&key](CipherBatch& batch) {
        des_crypt_blocks(key, std::span(batch.bytes(), batch.length() / 8 * 8), DesDirection::Encrypt);
    };
    steps.write = [&](CipherBatch& batch) {
        std::uint8_t* buffer = batch.bytes();
        const std::size_t length = batch.length();
        const std::size_t whole = length / 8 * 8;
        std::size_t written = 0;
        std::size_t chunks = (length + chunk_size - 1) / chunk_size;
        for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
            if (!stage.count_chunk(chunk_bytes(length, chunk)))
                continue;
            if (!write_range(destination, buffer, written, chunk * chunk_size))
                return 1;
            if (stage.report() != 0)
                return 1;
        }

        std::size_t stored = whole;
        count_byte = 8;
        if (length > whole) {
            // The pad bytes are made after the last chunk's report, as it is handled.
            for (std::size_t at = length; at < whole + 8; ++at)
                buffer[at] = pad_byte();
            des_encrypt_block(key, buffer + whole, buffer + whole);
            count_byte = static_cast<std::uint8_t>(length - whole);
            stored += 8;
        }
        return write_range(destination, buffer, written, stored) ? 0 : 1;
    };
    if (run_cipher_batches(0, batch_size, steps) != 0)
        return 1;
    if (!CipherStage::write_all(destination, std::span(&count_byte, 1)))
        return 1;
    stage.report();
    return 0;
}

// The count byte of damaged data is taken as 1 to 8 bytes.
std::size_t count_from_byte(std::uint8_t count_byte)
{
    return std::clamp<std::size_t>(count_byte, 1, 8);
}

// Each batch keeps room for the held block in front of what it read, so that
// the blocks still to be written always lie side by side.
int decrypt_file(platform::File& source, platform::File& destination, const DesKeySchedule& key,
                 CipherStage& stage, PadCheck& pad_check)
{
    constexpr std::size_t held_size = 8;
    std::array<std::uint8_t, held_size> held {};
    bool holding = false;
    CipherBatchSteps steps;
    steps.read = [&source](std::span<std::uint8_t> space) { return read_fully(source, space); };
    steps.cipher = [&key](CipherBatch& batch) {
        des_crypt_blocks(key, std::span(batch.bytes(), batch.length() / 8 * 8), DesDirection::Decrypt);
    };
    steps.cipher_part = [&key](CipherBatch& batch, std::size_t from, std::size_t to) {
        to = std::min(to, batch.length() / 8 * 8);
        if (from < to)
            des_crypt_blocks(key, std::span(batch.bytes() + from, to - from), DesDirection::Decrypt);
    };
    steps.write = [&](CipherBatch& batch) {
        std::uint8_t* buffer = batch.front();
        const std::size_t length = batch.length();
        const std::size_t whole = length / 8 * 8;
        if (holding)
            std::memcpy(buffer, held.data(), held_size);

        // Buffer offsets: the blocks owed start at `written`; all but the last block seen are written
        // by the time of a report, and the last one is held for the next.
        std::size_t written = holding ? 0 : held_size;
        std::size_t chunks = (length + chunk_size - 1) / chunk_size;
        for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
            if (!stage.count_chunk(chunk_bytes(length, chunk)))
                continue;
            if (!write_range(destination, buffer, written, std::min(chunk * chunk_size, whole)))
                return 1;
            if (stage.report() != 0)
                return 1;
        }
        if (holding || whole > 0) {
            if (!write_range(destination, buffer, written, whole))
                return 1;
            std::memcpy(held.data(), buffer + whole, held_size);
            holding = true;
        }
        if (length > whole) {
            // A piece shorter than a block is the count byte: it cuts the held block.
            const std::uint8_t count_byte = buffer[held_size + whole];
            if (holding && !CipherStage::write_all(destination, std::span(held.data(), count_from_byte(count_byte))))
                return 1;
            // Only a stored form of 8 x k + 1 bytes ends in a count byte alone.
            if (holding && length - whole == 1)
                pad_check = check_pad_bytes(held, count_byte);
        }
        return 0;
    };
    if (run_cipher_batches(held_size, batch_size, steps) != 0)
        return 1;
    stage.report();
    return 0;
}

}

int des_file(platform::File& source, platform::File& destination, std::string_view password, bool encrypt,
             std::uint64_t& bytes_remaining, std::uint64_t& bytes_done, std::uint64_t file_size,
             PadCheck* pad_check)
{
    platform::Secret<DesKeySchedule> key;
    des_set_key(password, *key);
    CipherStage stage(bytes_remaining, bytes_done, file_size, chunks_per_report);
    if (encrypt)
        return encrypt_file(source, destination, *key, stage);
    PadCheck checked = PadCheck::NotChecked;
    int result = decrypt_file(source, destination, *key, stage, checked);
    if (pad_check)
        *pad_check = checked;
    return result;
}

}
