#pragma once

#include "engine/crypto/des_key_schedule.h"

#include <cstdint>
#include <string_view>

// One DES block at a time, table-driven.
namespace engine {

// in and out may be the same 8 bytes.
void des_encrypt_block(const DesKeySchedule& key, const std::uint8_t* in, std::uint8_t* out);
void des_decrypt_block(const DesKeySchedule& key, const std::uint8_t* in, std::uint8_t* out);

// Sets the key from the key text, then encrypts (encrypt true) or decrypts one block.
void des_block(const std::uint8_t* in, std::uint8_t* out, std::string_view key_text, bool encrypt);

}
