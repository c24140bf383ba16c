/*
 * Fills a buffer from getrandom and, when that call fails, completes it from a splitmix64 sequence
 * seeded with the clock, the process id and a counter.
 */
#include "platform/random_bytes.h"

#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>

namespace platform {

namespace {

std::atomic<uint64_t> g_fallbackCounter{0};

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

bool random_bytes(void* out, size_t n) {
    uint8_t* bytes = static_cast<uint8_t*>(out);
    size_t got = 0;
    while (got < n) {
        // The kernel may deliver fewer bytes than asked, so each round continues behind those
        // already received.
        ssize_t r = ::getrandom(bytes + got, n - got, 0);
        if (r > 0) {
            got += static_cast<size_t>(r);
        } else if (r < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    if (got == n) return true;
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // The counter gives two fallback calls with the same clock reading different seeds.
    uint64_t state = static_cast<uint64_t>(ts.tv_nsec) ^ (static_cast<uint64_t>(ts.tv_sec) << 30) ^
                     (static_cast<uint64_t>(::getpid()) << 48) ^
                     (g_fallbackCounter.fetch_add(1) << 20);
    // Starts at got, so bytes the kernel did deliver are kept.
    for (size_t i = got; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(splitmix64(state));
    return false;
}

uint32_t random_u32() {
    uint32_t v = 0;
    random_bytes(&v, sizeof v);
    return v;
}

} // namespace platform
