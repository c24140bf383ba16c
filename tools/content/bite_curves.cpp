// data/nyky/data0.dat: the nine recorded bite curves every lake plays.
//
// Layout: a tagged data file (core/data_file.h, the kind the program writes:
// header, entries, whole-file checksum). For each curve N = 1..9, in order,
// four entries:
//   "N_1"  8 bytes: int32 first value (here N), int32 sample count (49 a second)
//   "N_2"  255 bytes: first samples, the visible tug on the line; 24 is still,
//          more is a harder tug
//   "N_3"  255 bytes: pull samples; 77 is no pull, the hook chance of a strike
//          is (77 - sample) x 6.25, so the dips are the moments a strike hooks
//   "N_4"  255 bytes: third samples, around 102
// Samples past the count rest at 24, 77 and 102, the values a curve holds
// when it has no recording; the count stays below 254 so a curve never
// reaches the bytes that read as no pull anyway.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/byte_reader.h"
#include "core/data_file.h"
#include "generator.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSamples = 255;
constexpr uint8_t kRestFirst = 24, kRestPull = 77, kRestThird = 102;

// One movement of the fish: a raised-cosine dip of the pull samples.
struct Tug {
    int start;  // sample
    int length; // samples
    int depth;  // how far the pull sample drops below 77
};

struct CurveShape {
    int count;
    std::vector<Tug> tugs;
};

// 1..3 small fish, 4 and 7 medium, 5 roach, 6 pike, 8 a quick tug, 9 long.
const CurveShape kShapes[9] = {
    {98, {{6, 8, 18}, {30, 7, 24}, {58, 9, 30}, {80, 8, 20}}},
    {147, {{5, 10, 14}, {28, 8, 20}, {52, 10, 16}, {84, 12, 28}, {118, 10, 22}}},
    {78, {{10, 6, 12}, {34, 22, 40}}},
    {160, {{8, 8, 16}, {30, 8, 18}, {60, 40, 38}, {118, 20, 26}}},
    {132, {{4, 5, 12}, {16, 5, 16}, {30, 6, 14}, {46, 5, 20}, {66, 8, 26}, {96, 10, 24}}},
    {221, {{12, 20, 18}, {40, 70, 46}, {120, 60, 40}, {190, 20, 24}}},
    {182, {{6, 14, 44}, {24, 90, 30}, {130, 30, 36}}},
    {61, {{4, 6, 14}, {18, 26, 42}}},
    {240, {{10, 30, 16}, {50, 30, 22}, {90, 40, 26}, {140, 40, 32}, {190, 40, 28}}},
};

struct Curve {
    int32_t firstValue = 0;
    int32_t count = 0;
    uint8_t first[kSamples];
    uint8_t pull[kSamples];
    uint8_t third[kSamples];
};

Curve make_curve(int number) {
    const CurveShape& shape = kShapes[number - 1];
    Curve c;
    c.firstValue = number;
    c.count = shape.count;
    for (int i = 0; i < kSamples; ++i) {
        double dip = 0.0;
        if (i < shape.count) {
            for (const Tug& t : shape.tugs) {
                if (i < t.start || i >= t.start + t.length) continue;
                const double phase = (i - t.start + 0.5) / t.length;
                dip += t.depth * 0.5 * (1.0 - std::cos(2.0 * 3.14159265358979 * phase));
            }
        }
        const int pull = std::max(20, kRestPull - static_cast<int>(std::lround(dip)));
        c.pull[i] = static_cast<uint8_t>(pull);
        c.first[i] = static_cast<uint8_t>(kRestFirst + std::lround(dip * 1.4));
        const double wobble =
            i < shape.count ? 6.0 * std::sin(i * 0.21 + number) * std::sin(i * 0.05) : 0.0;
        c.third[i] = static_cast<uint8_t>(kRestThird + std::lround(wobble));
    }
    return c;
}

int write_bite_curves(const fs::path& root) {
    const fs::path path = root / "data" / "nyky" / "data0.dat";
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    DataFile file;
    if (file.create(path.c_str()) != 0) return 1;
    for (int n = 1; n <= 9; ++n) {
        const Curve c = make_curve(n);
        ByteWriter head;
        head.i32(c.firstValue);
        head.i32(c.count);
        const std::string prefix = std::to_string(n) + "_";
        if (file.writeEntry((prefix + "1").c_str(), head.data().data(), 8) != 0 ||
            file.writeEntry((prefix + "2").c_str(), c.first, kSamples) != 0 ||
            file.writeEntry((prefix + "3").c_str(), c.pull, kSamples) != 0 ||
            file.writeEntry((prefix + "4").c_str(), c.third, kSamples) != 0) {
            file.close();
            return 1;
        }
    }
    return file.finish() == 0 ? 0 : 1;
}

} // namespace

REGISTER_CONTENT_GENERATOR("bite_curves", write_bite_curves);
