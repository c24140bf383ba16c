// Feeds the input to the reader of the bird spawn message. A body it takes
// must write back to its first 28 bytes (the last word as 0) with a finite
// heading; a shorter one must be refused.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "people/animal_net.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BirdSpawn spawn;
    if (!bird_spawn_read(data, size, &spawn)) {
        if (size >= BIRD_SPAWN_BODY_SIZE) {
            float heading;
            std::memcpy(&heading, data + 20, 4);
            if (std::isfinite(heading)) std::abort();
        }
        return 0;
    }
    if (size < BIRD_SPAWN_BODY_SIZE || !std::isfinite(spawn.heading)) std::abort();
    uint8_t back[BIRD_SPAWN_BODY_SIZE];
    bird_spawn_write(spawn, back);
    if (std::memcmp(back, data, 24) != 0) std::abort();
    for (size_t i = 24; i < BIRD_SPAWN_BODY_SIZE; ++i)
        if (back[i] != 0) std::abort();
    return 0;
}
