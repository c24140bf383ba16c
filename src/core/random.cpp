/*
 * Steps one 32-bit state per thread and builds the wider draws on it, so the same seed gives a
 * thread the same sequence. random_int uses up two steps for a positive n.
 */
#include "core/random.h"

#include <mutex>

namespace {
// Each thread starts from seed 1, as a freshly started C runtime thread does.
thread_local uint32_t t_seed = 1;

// 30 bits from two draws: the first gives the low 15 bits.
double two_draw_fraction() {
    // Separate statements fix the order of the draws; inside one expression either call could run
    // first.
    uint32_t lo = static_cast<uint32_t>(pv_rand());
    uint32_t hi = static_cast<uint32_t>(pv_rand());
    // The divisor is 2 to the power 30, so the fraction runs from 0 to just below 1.
    return static_cast<double>(lo | (hi << 15)) * (1.0 / 1073741824.0);
}

struct DiscTable {
    double x[1000];
    double y[1000];
};
} // namespace

void pv_srand(uint32_t seed) {
    t_seed = seed;
}

uint32_t pv_rand_state() {
    return t_seed;
}

int pv_rand() {
    t_seed = t_seed * 214013u + 2531011u;
    // From seed 1 the state becomes 2745024, and its bits 16 to 30 give 41.
    return static_cast<int>((t_seed >> 16) & 0x7fff);
}

int random_int(int n) {
    if (n <= 0) return 0;
    int r = static_cast<int>(two_draw_fraction() * n);
    return r == n ? n - 1 : r;
}

void random_point_in_unit_disc(double* x, double* y) {
    static DiscTable table;
    static std::once_flag filled;
    // The filling draws come from the generator of whichever thread calls first, so that call
    // moves its state much further than later ones.
    std::call_once(filled, [] {
        for (int i = 0; i < 1000; ++i) {
            double px, py;
            do {
                // Each coordinate runs from -1.0 to 0.999 in steps of 0.001; points outside the
                // circle are drawn again, which keeps the spread even.
                px = random_int(2000) * 0.001 - 1.0;
                py = random_int(2000) * 0.001 - 1.0;
            } while (px * px + py * py > 1.0);
            table.x[i] = px;
            table.y[i] = py;
        }
    });
    int i = random_int(1000);
    *x = table.x[i];
    *y = table.y[i];
}
