// Decoding a full-screen 1920 x 1080 background: the 8-bit stream into
// indices and into each 16-bit texture layout, the three-plane stream into
// RGB565, and the whole converting read of a written file.
#include "render/pcx.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times PCX decoding on pictures made in memory, the same on every run. picture, encoded and
// planes each build their data on first use and keep it in a static, so later benchmarks share it;
// decode_8bit is the common loop behind the four 8-bit cases. The file case writes the same
// picture to a temporary file and times the reading alone.
constexpr int W = 1920;
constexpr int H = 1080;

// A menu-like picture: a vertical gradient with boxes and some noise, so the
// stream has long runs, short runs and literals.
pcx& picture() {
    static pcx image;
    if (!image.data()) {
        image.create_virtual(W, H, "bench", 8);
        uint32_t seed = 1;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                // Runs from 0 at the top to 1079 * 190 / 1080 = 189 at the bottom, below 0xC0,
                // where PCX bytes begin to mean run counts.
                uint8_t v = static_cast<uint8_t>(y * 190 / H);
                // Tiles of 160 x 120 whose column and row add up to a multiple of 5. Their values,
                // 200 to 206, change with every pixel and lie above 0xC0, so each needs a count
                // byte even when it stands alone.
                if ((x / 160 + y / 120) % 5 == 0) v = static_cast<uint8_t>(200 + x % 7);
                seed = seed * 1103515245u + 12345u;
                // Flips the lowest bit of about one pixel in 23. The upper half of the seed is
                // used because the low bits of such a generator repeat after short periods.
                if ((seed >> 16) % 23 == 0) v ^= 1;
                image.pixels[static_cast<size_t>(y) * W + x] = v;
            }
        }
    }
    return image;
}

const std::vector<uint8_t>& encoded() {
    static std::vector<uint8_t> file = picture().encode();
    return file;
}

// Three planes a row: a red ramp, a flat green and a blue stripe pattern.
const std::vector<uint8_t>& planes() {
    static std::vector<uint8_t> rle;
    if (rle.empty()) {
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const uint8_t r = static_cast<uint8_t>(x * 255 / W);
                // A bare byte from 0xC0 up would be read as a count, so it goes out as a run of
                // one. The ramp gets there at x = 1446.
                if (r >= 0xC0) rle.push_back(0xC1);
                rle.push_back(r);
            }
            // A count has six bits, so a run ends at 63: 1920 pixels take 30 full runs and one of
            // 30.
            for (int n = W; n > 0; n -= 63) {
                rle.push_back(static_cast<uint8_t>(0xC0 | std::min(n, 63)));
                rle.push_back(static_cast<uint8_t>(y % 190));
            }
            // 48 runs of 40 fill the row exactly; a width that 40 does not divide would overrun
            // the plane.
            for (int x = 0; x < W; x += 40) {
                rle.push_back(0xC0 | 40);
                rle.push_back(static_cast<uint8_t>((x / 40) % 2 ? 0x20 : 0xF0));
            }
        }
    }
    return rle;
}

void decode_8bit(benchmark::State& state, int targetBits, uint32_t format, int alphaKind) {
    const std::vector<uint8_t>& file = encoded();
    pcx image;
    image.create_virtual(W, H, "target", targetBits);
    image.format = format;
    for (auto _ : state) {
        // The decoder wants the stream after the header, so the pointer moves on and the length
        // shrinks by the same amount.
        image.decode_8bit(file.data() + PCX_HEADER_SIZE, file.size() - PCX_HEADER_SIZE,
                          image.data(), targetBits, static_cast<int64_t>(image.pixels.size()),
                          alphaKind);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}

void BM_Decode8BitToIndices(benchmark::State& state) {
    decode_8bit(state, 8, PCX_FORMAT_INDEXED, PCX_ALPHA_NONE);
}
void BM_Decode8BitToRGB565(benchmark::State& state) {
    decode_8bit(state, 16, PCX_FORMAT_RGB565, PCX_ALPHA_NONE);
}
void BM_Decode8BitToARGB1555(benchmark::State& state) {
    decode_8bit(state, 16, PCX_FORMAT_ARGB1555, PCX_ALPHA_KEY);
}
void BM_Decode8BitToARGB4444(benchmark::State& state) {
    decode_8bit(state, 16, PCX_FORMAT_ARGB4444, PCX_ALPHA_ROWS);
}

void BM_DecodeThreePlanesToRGB565(benchmark::State& state) {
    const std::vector<uint8_t>& rle = planes();
    pcx image;
    image.create_virtual(W, H, "target", 16);
    for (auto _ : state) {
        // planes holds no header, so the stream is passed from its first byte.
        image.decode_24bit(rle.data(), rle.size(), image.data(), image.pixels.size(), 16);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * W * H);
}

// The surface cache's read: file to ARGB1555, cropped and named.
void BM_LoadConvertedFile(benchmark::State& state) {
    // A writable array, because mkstemp replaces the six X characters in place.
    char path[] = "/tmp/pv2_pcx_bench_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        state.SkipWithError("no temporary file");
        return;
    }
    // Only the name is needed; the picture is written and read through the path.
    close(fd);
    picture().write(path);
    pcx image;
    for (auto _ : state)
        benchmark::DoNotOptimize(image.load_converted(path, PCX_ALPHA_KEY, true));
    std::remove(path);
    state.SetItemsProcessed(state.iterations() * W * H);
}

} // namespace

BENCHMARK(BM_Decode8BitToIndices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode8BitToRGB565)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode8BitToARGB1555)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode8BitToARGB4444)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeThreePlanesToRGB565)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadConvertedFile)->Unit(benchmark::kMillisecond);
