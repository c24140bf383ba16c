// Fuzzes the bite-curve file reader with the input as data0.dat. Traps when
// a failed load leaves anything but default curves, or a curve's pull or
// playing time leaves its range.
#include <cstdint>

#include "fuzz_scratch_file.h"
#include "lake/bite_curve.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 17) || !write_scratch(data, size)) return 0;
    BiteCurve slots[BITE_CURVE_SLOTS];
    const int result = bite_curves_load(scratch_path().c_str(), slots);
    if (result != 0 && result != -1) __builtin_trap();
    for (const BiteCurve& c : slots) {
        if (result == -1 && (c.count != 0 || c.pullAt(5) != 0)) __builtin_trap();
        if (c.durationMs() < 0) __builtin_trap();
        for (int i = -2; i < 260; ++i) {
            const int32_t pull = c.pullAt(i);
            if (pull < -(255 - 77) * 7 || pull > 77 * 7) __builtin_trap();
        }
    }
    return 0;
}
