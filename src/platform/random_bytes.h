#pragma once
// Unpredictable bytes from the kernel (getrandom), for values a peer must not
// guess: chat key bytes, challenge words, client keys, salts. The game's own
// draws keep the shared 15-bit generator.

#include <cstddef>
#include <cstdint>

namespace platform {

// Fills n bytes; false when the kernel gave fewer (the rest are then filled
// from the clock and a counter, which is unique but guessable).
bool random_bytes(void* out, size_t n);

// One random 32-bit word.
uint32_t random_u32();

} // namespace platform
