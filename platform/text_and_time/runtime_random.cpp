#include "platform/text_and_time/runtime_random.h"

namespace platform {

RuntimeRandom& runtime_random()
{
    // Starts as the run-time library does before the first srand: seed 1.
    static RuntimeRandom generator(1);
    return generator;
}

}
