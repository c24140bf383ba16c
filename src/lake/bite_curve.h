#pragma once
// Recorded bite curves and the per-bite check record. A curve is three
// sample tables played at 49 samples a second; the pull samples say how
// hard the fish pulls (77 is no pull). Each lake holds curves 1..9, read
// from "data/nyky/data0.dat" at every build; slot 0 stays empty.

#include <cstdint>
#include <vector>

#include "lake/checked_data_file.h"

constexpr int32_t BITE_CURVE_SAMPLES = 255;
constexpr int32_t BITE_CURVE_SLOTS = 10; // slot 0 unused, curves 1..9
constexpr int32_t BITE_CURVE_SAMPLE_RATE = 49;

// The file's name under the relative data folder, and the largest file read.
constexpr const char* BITE_CURVE_FILE = "data/nyky/data0.dat";
constexpr int64_t BITE_CURVE_FILE_MAX = 64 * 1024;

class BiteCurve {
public:
    BiteCurve() { setDefault(); }

    // Fills the curve from the entries "N_1".."N_4"; any missing, short or
    // damaged entry gives the default curve.
    void load(const std::vector<CheckedDataEntry>& entries, int32_t number);
    // Bytes 0..253 of the tables at 24, 77 and 102; first value and count 0.
    void setDefault();
    // (77 - pull sample) x 6.25 truncated; 0 past sample 253.
    int32_t pullAt(int32_t sample) const;
    // count x 1000 / 49 without overflow.
    int32_t durationMs() const;

    uint8_t first[BITE_CURVE_SAMPLES] = {};
    uint8_t pull[BITE_CURVE_SAMPLES] = {};
    uint8_t third[BITE_CURVE_SAMPLES] = {};
    int32_t firstValue = 0;
    int32_t count = 0;
};

// Loads curves 1..9 into slots 1..9 (slot 0 cleared to the default). 0, or
// -1 when the file is missing or damaged: every slot is then a default
// curve and the caller stops the game.
int bite_curves_load(const char* path, BiteCurve* slots);

// The same, then on failure the box "Tiedostoa data0.dat ei voi lukea.
// Suljetaan peli." and the quit flag.
int bite_curves_load_or_quit(const char* path, BiteCurve* slots);

// The parameters the host draws to check a reported catch against the bite
// it handed out (one per bite in a human's ring of 64).
struct BiteRecord {
    void reset();
    void roll();

    int32_t biteId = -1;
    int16_t threshold = 0;
    int16_t startOffset = 0;
    int16_t timeDivisor = 0;
    int32_t percentage = 0;
    uint8_t flags[2] = {};
    int32_t finalValue = 0;
};
