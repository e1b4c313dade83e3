#include "engine/crypto/des_key_schedule.h"

#include "engine/crypto/internal/des_tables.h"

#include <algorithm>

namespace engine {

namespace {

// Key bit 1 to 64 of a key whose bytes past `length` are zero.
bool key_bit(const std::uint8_t* key, std::size_t length, int bit)
{
    std::size_t index = static_cast<std::size_t>(bit - 1);
    return index / 8 < length && ((key[index / 8] >> (7 - index % 8)) & 1);
}

// Where the bit found at `position` (0 to 55) after `shift` left rotations of each half stood before them.
int before_rotation(int position, int shift)
{
    int half = position < 28 ? 0 : 28;
    return half + (position - half + shift) % 28;
}

// Each subkey bit is read from the key where the choices and rotations take it,
// so that no key bits are held anywhere but in the schedule.
void build_schedule(const std::uint8_t* key, std::size_t length, DesKeySchedule& schedule)
{
    int shift = 0;
    for (int round = 0; round < 16; ++round) {
        shift += des_tables::left_rotations[round];
        for (int group = 0; group < 8; ++group) {
            std::uint8_t bits = 0;
            for (int i = 6 * group; i < 6 * group + 6; ++i) {
                int position = before_rotation(des_tables::permuted_choice_2[i] - 1, shift);
                bits = static_cast<std::uint8_t>(bits << 1 | key_bit(key, length, des_tables::permuted_choice_1[position]));
            }
            schedule.subkeys[round][group] = bits;
        }
    }
}

const std::uint8_t* key_bytes(std::string_view key_text)
{
    return reinterpret_cast<const std::uint8_t*>(key_text.data());
}

}

DesKeyBlock des_key_block(std::string_view key_text)
{
    DesKeyBlock block {};
    std::copy_n(key_text.begin(), std::min<std::size_t>(key_text.size(), block.size()), block.begin());
    return block;
}

DesKeySchedule des_key_schedule(const DesKeyBlock& key)
{
    DesKeySchedule schedule;
    build_schedule(key.data(), key.size(), schedule);
    return schedule;
}

DesKeySchedule des_set_key(std::string_view key_text)
{
    DesKeySchedule schedule;
    des_set_key(key_text, schedule);
    return schedule;
}

void des_set_key(std::string_view key_text, DesKeySchedule& schedule)
{
    build_schedule(key_bytes(key_text), std::min<std::size_t>(key_text.size(), sizeof(DesKeyBlock)), schedule);
}

}
