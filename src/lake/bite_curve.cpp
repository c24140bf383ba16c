/*
 * Turns the checked data file into playable curves and draws the random parameters of a bite
 * check. The bulk load first puts the default into every slot, so a failed read leaves usable
 * curves, then fills slots 1 and up from one shared entry list. A curve is replaced as a whole or
 * not at all. One bad curve falls back to the default alone and the load still returns 0; an
 * unreadable file gives -1, which the quitting variant turns into a message and the quit flag.
 */
#include "lake/bite_curve.h"

#include <cstdio>
#include <cstring>

#include "core/byte_reader.h"
#include "core/data_file.h"
#include "core/program_state.h"
#include "core/random.h"
#include "core/system.h"

namespace {

constexpr uint8_t kRestFirst = 24, kRestPull = 77, kRestThird = 102;

} // namespace

void BiteCurve::setDefault() {
    std::memset(first, kRestFirst, 254);
    std::memset(pull, kRestPull, 254);
    std::memset(third, kRestThird, 254);
    firstValue = 0;
    count = 0;
}

void BiteCurve::load(const std::vector<CheckedDataEntry>& entries, int32_t number) {
    char name[16];
    std::snprintf(name, sizeof name, "%d_1", number);
    const CheckedDataEntry* head = find_checked_entry(entries, name);
    if (!head || head->status != DATAFILE_OK) {
        setDefault();
        return;
    }
    ByteReader in(head->data.data(), head->data.size());
    const int32_t value = in.i32();
    const int32_t samples = in.i32();
    if (!in.ok()) {
        setDefault();
        return;
    }
    // The tables are gathered in a local copy and stored only when all three are good, so a curve
    // cannot mix old and new samples.
    uint8_t* tables[3] = {first, pull, third};
    uint8_t loaded[3][BITE_CURVE_SAMPLES];
    for (int t = 0; t < 3; ++t) {
        std::snprintf(name, sizeof name, "%d_%d", number, t + 2);
        const CheckedDataEntry* e = find_checked_entry(entries, name);
        // A short table would leave the rest of the curve undefined.
        if (!e || e->status != DATAFILE_OK || e->data.size() < BITE_CURVE_SAMPLES) {
            setDefault();
            return;
        }
        std::memcpy(loaded[t], e->data.data(), BITE_CURVE_SAMPLES);
    }
    for (int t = 0; t < 3; ++t)
        std::memcpy(tables[t], loaded[t], BITE_CURVE_SAMPLES);
    firstValue = value;
    count = samples;
}

int32_t BiteCurve::pullAt(int32_t sample) const {
    if (sample < 0 || sample > 253) return 0;
    // A sample of 61 gives 16 x 6.25 = 100; one above 77 gives a negative pull.
    return static_cast<int32_t>((kRestPull - pull[sample]) * 6.25);
}

int32_t BiteCurve::durationMs() const {
    // A count from a damaged file may be negative or huge: no time, or the longest.
    if (count <= 0) return 0;
    // Whole seconds and the rest are converted apart: 100 samples give 2000 + 2 x 1000 / 49 =
    // 2040.
    const int64_t ms = static_cast<int64_t>(count / BITE_CURVE_SAMPLE_RATE) * 1000 +
                       (count % BITE_CURVE_SAMPLE_RATE) * 1000 / BITE_CURVE_SAMPLE_RATE;
    return ms > INT32_MAX ? INT32_MAX : static_cast<int32_t>(ms);
}

int bite_curves_load(const char* path, BiteCurve* slots) {
    for (int n = 0; n < BITE_CURVE_SLOTS; ++n)
        slots[n].setDefault();
    std::vector<CheckedDataEntry> entries;
    if (!read_checked_data_file(path, BITE_CURVE_FILE_MAX, &entries)) return -1;
    for (int n = 1; n < BITE_CURVE_SLOTS; ++n)
        slots[n].load(entries, n);
    return 0;
}

int bite_curves_load_or_quit(const char* path, BiteCurve* slots) {
    if (bite_curves_load(path, slots) == 0) return 0;
    message_box_text("Tiedostoa data0.dat ei voi lukea. Suljetaan peli.", "Ongelma.", 0);
    g_quitNow = 1;
    return -1;
}

void BiteRecord::reset() {
    biteId = -1;
    threshold = startOffset = timeDivisor = 0;
    percentage = 0;
    flags[0] = flags[1] = 0;
    finalValue = 0;
}

void BiteRecord::roll() {
    threshold = static_cast<int16_t>(random_int(80));
    startOffset = static_cast<int16_t>(random_int(400));
    // The added 1 keeps the divisor in 1..5, never zero.
    timeDivisor = static_cast<int16_t>(1 + random_int(5));
    percentage = random_int(101);
}
