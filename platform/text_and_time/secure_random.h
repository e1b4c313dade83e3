#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// Randomness for secrets (generated passwords, protection keys): getrandom.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void fill(std::span<std::uint8_t> out) const = 0;
};

const RandomSource& random_source();
// Tests install a deterministic source; nullptr restores getrandom. Not owned.
void set_random_source(const RandomSource* replacement);

}
