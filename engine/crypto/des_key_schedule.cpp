#include "engine/crypto/des_key_schedule.h"

#include "engine/crypto/internal/des_tables.h"

#include <algorithm>

namespace engine {

namespace {

bool key_bit(const DesKeyBlock& key, int bit)
{
    int index = bit - 1;
    return (key[index / 8] >> (7 - index % 8)) & 1;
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
    // C in bits 1 to 28, D in bits 29 to 56 of the permuted choice.
    std::array<bool, 56> halves {};
    for (int i = 0; i < 56; ++i)
        halves[i] = key_bit(key, des_tables::permuted_choice_1[i]);

    DesKeySchedule schedule;
    for (int round = 0; round < 16; ++round) {
        for (int step = 0; step < des_tables::left_rotations[round]; ++step) {
            std::rotate(halves.begin(), halves.begin() + 1, halves.begin() + 28);
            std::rotate(halves.begin() + 28, halves.begin() + 29, halves.end());
        }
        for (int i = 0; i < 48; ++i)
            if (halves[des_tables::permuted_choice_2[i] - 1])
                schedule.subkeys[round][i / 6] |= static_cast<std::uint8_t>(1u << (5 - i % 6));
    }
    return schedule;
}

DesKeySchedule des_set_key(std::string_view key_text)
{
    return des_key_schedule(des_key_block(key_text));
}

}
