/*
 * Fills byte buffers with random data from the kernel, unless another source has been installed.
 * Callers take the current source from random_source() and call fill on it; one atomic pointer
 * holds the replacement, and null there selects the kernel.
 */
#include "platform/text_and_time/secure_random.h"

#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

class KernelRandom final : public RandomSource {
public:
    void fill(std::span<std::uint8_t> out) const override
    {
        std::size_t done = 0;
        while (done < out.size()) {
            // getrandom may deliver fewer bytes than asked, so the loop goes on from done until
            // the whole span is filled.
            ssize_t got = getrandom(out.data() + done, out.size() - done, 0);
            if (got < 0) {
                if (errno == EINTR)
                    continue;
                // A secret from a weaker source would look fine and not be: stop instead.
                std::fputs("vorlex: the kernel random source failed\n", stderr);
                std::abort();
            }
            done += static_cast<std::size_t>(got);
        }
    }
};

std::atomic<const RandomSource*> replacement_source {nullptr};

}

const RandomSource& random_source()
{
    static const KernelRandom kernel_random;
    const RandomSource* replacement = replacement_source.load();
    return replacement ? *replacement : kernel_random;
}

void set_random_source(const RandomSource* replacement)
{
    replacement_source.store(replacement);
}

}
