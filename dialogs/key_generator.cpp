/*
 * Draws random bytes in batches of 32 and keeps those that map to a letter or digit until the key
 * is full.
 */
#include "dialogs/key_generator.h"

#include "platform/memory/secret.h"
#include "platform/text_and_time/secure_random.h"

#include <array>
#include <cstdint>

namespace dialogs {

namespace {

bool is_key_character(std::uint8_t candidate)
{
    return (candidate >= '0' && candidate <= '9') || (candidate >= 'A' && candidate <= 'Z')
        || (candidate >= 'a' && candidate <= 'z');
}

}

platform::SecretText make_key()
{
    platform::SecretText key;
    platform::Secret<std::array<std::uint8_t, 32>> drawn;
    while (key.size() < generated_key_length) {
        platform::random_source().fill(*drawn);
        for (std::uint8_t byte : *drawn) {
            // Taken modulo 127 and kept only when a letter or digit, as the key always was.
            auto candidate = static_cast<std::uint8_t>(byte % 127);
            // Byte 200 gives 73, 'I', and is kept; byte 130 gives 3 and is dropped. About half
            // pass, so one batch usually fills the key and the size test discards the surplus.
            if (is_key_character(candidate) && key.size() < generated_key_length)
                key.push_back(static_cast<char>(candidate));
        }
    }
    return key;
}

}
