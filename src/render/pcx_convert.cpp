// Conversions of pcx pictures for textures: colour key, alpha level,
// recolouring, opacity; integer downscaling for mip levels, bilinear samples
// and copying blocks out.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <vector>

#include "render/pcx.h"
#include "render/pcx_pixels.h"

using namespace pcx_pixels;

namespace {

bool is16(const pcx& image, uint32_t format) {
    return image.bits == 16 && image.format == format;
}

// A real coordinate as a whole pixel in 0..size-1 and the fraction past it.
void split_coordinate(double v, int32_t size, int32_t* whole, double* fraction) {
    if (!(v > 0.0)) v = 0.0; // NaN too
    const double top = size - 1;
    if (v > top) v = top;
    *whole = static_cast<int32_t>(v);
    *fraction = v - *whole;
}

// Weighted blend of four 8-bit channel values, rounded and clipped (inlined:
// an enlarged map picture blends three or four times a pixel).
[[gnu::always_inline]] inline uint32_t blend(const double w[4], const uint32_t c[4]) {
    const double v = w[0] * c[0] + w[1] * c[1] + w[2] * c[2] + w[3] * c[3] + 0.5;
    return v >= 255.0 ? 255u : static_cast<uint32_t>(v);
}

} // namespace

namespace {

// bleed_neighbour over the pixels' "not the key" marks, row by row: for each
// column the first marked row of the window's rows, brought up to date as
// the row's pixels change, so that each pixel looks at four columns instead
// of sixteen pixels. The same answers as bleed_neighbour.
class BleedWindow {
public:
    BleedWindow(const std::vector<uint8_t>& open, int32_t w, int32_t h)
        : open_(open), w_(w), h_(h), first_(static_cast<size_t>(w), -1) {}
    // The window moves down a row at a time (rows y - 2 .. y + 1), so each
    // column's first mark carries over: only a mark that left the window,
    // or none with a new row below, needs a look.
    void startRow(int32_t y) {
        const bool moved = started_ && y == y_ + 1;
        y_ = y;
        started_ = true;
        const int32_t top = std::max(y - 2, 0), bottom = y + 1;
        for (int32_t c = 0; c < w_; ++c) {
            int32_t& first = first_[static_cast<size_t>(c)];
            if (!moved || (first >= 0 && first < top))
                first = firstOpen(c);
            else if (first < 0 && bottom < h_ && isOpen(bottom, c))
                first = bottom;
        }
    }
    // The pixel of column x in the current row was just decided: marked or
    // not (it was not before).
    void changed(int32_t x) {
        int32_t& first = first_[static_cast<size_t>(x)];
        if (isOpen(y_, x) && (first < 0 || first > y_)) first = y_;
    }
    int64_t neighbour(int32_t x) const {
        const int32_t x0 = std::max(x - 2, 0), x1 = std::min(x + 1, w_ - 1);
        for (int32_t cx = x1; cx >= x0; --cx) {
            const int32_t row = first_[static_cast<size_t>(cx)];
            if (row >= 0) return static_cast<int64_t>(row) * w_ + cx;
        }
        return -1;
    }

private:
    bool isOpen(int32_t row, int32_t c) const {
        return open_[static_cast<size_t>(row) * static_cast<size_t>(w_) + static_cast<size_t>(c)];
    }
    int32_t firstOpen(int32_t c) const {
        const int32_t y0 = std::max(y_ - 2, 0), y1 = std::min(y_ + 1, h_ - 1);
        for (int32_t cy = y0; cy <= y1; ++cy)
            if (isOpen(cy, c)) return cy;
        return -1;
    }

    const std::vector<uint8_t>& open_;
    int32_t w_, h_, y_ = 0;
    bool started_ = false;
    std::vector<int32_t> first_;
};

} // namespace

void pcx::apply_color_key(uint32_t key, bool bleed) {
    if (!holds_picture(*this)) return;
    uint8_t* px = pixels.data();
    const int64_t n = pixel_count();

    if (is16(*this, PCX_FORMAT_ARGB1555)) {
        // With the alpha part converted too, a key with bit 27 set never matches.
        const uint16_t key16 = to_argb1555(key);
        auto isKey = [&](int64_t at) { return (load16(px + at * 2) & 0x7FFF) == key16; };
        // Whether each pixel is not the key, as it stands now: kept beside the
        // pixels so the bleed looks at bytes, not at every neighbour's colour.
        std::vector<uint8_t> open(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i)
            open[static_cast<size_t>(i)] = !isKey(i);
        BleedWindow window(open, width, height);
        for (int64_t i = 0; i < n; ++i) {
            const int32_t x = static_cast<int32_t>(i % width);
            if (bleed && x == 0) window.startRow(static_cast<int32_t>(i / width));
            uint8_t* p = px + i * 2;
            const uint16_t v = load16(p);
            if (open[static_cast<size_t>(i)]) {
                store16(p, v | 0x8000);
                continue;
            }
            if (bleed) {
                const int64_t from = window.neighbour(x);
                store16(p, from >= 0 ? load16(px + from * 2) & 0x7FFF : 0x4210);
                open[static_cast<size_t>(i)] = !isKey(i);
                window.changed(x);
            } else {
                // Magenta becomes transparent grey; any other key keeps its colour.
                store16(p, key == PCX_DEFAULT_KEY ? 0x4210 : v & 0x7FFF);
            }
        }
    } else if (is16(*this, PCX_FORMAT_ARGB4444)) {
        const uint16_t key16 = to_argb4444(key);
        for (int64_t i = 0; i < n; ++i) {
            uint8_t* p = px + i * 2;
            const uint16_t v = load16(p);
            store16(p, (v & 0x0FFF) == key16 ? v & 0x0FFF : v | 0xF000);
        }
    } else if (bits == 32) {
        keyColour = key;
        auto isKey = [&](int64_t at) { return (load32(px + at * 4) & 0xFFFFFF) == key; };
        std::vector<uint8_t> open(static_cast<size_t>(n));
        for (int64_t i = 0; i < n; ++i)
            open[static_cast<size_t>(i)] = !isKey(i);
        BleedWindow window(open, width, height);
        for (int64_t i = 0; i < n; ++i) {
            const int32_t x = static_cast<int32_t>(i % width);
            if (x == 0) window.startRow(static_cast<int32_t>(i / width));
            uint8_t* p = px + i * 4;
            const uint32_t v = load32(p);
            if (open[static_cast<size_t>(i)]) {
                store32(p, v | 0xFF000000u);
                continue;
            }
            const int64_t from = window.neighbour(x);
            store32(p, (from >= 0 ? load32(px + from * 4) : v) & 0xFFFFFF);
            open[static_cast<size_t>(i)] = !isKey(i);
            window.changed(x);
        }
    }
}

void pcx::set_alpha(uint32_t level) {
    if (!holds_picture(*this)) return;
    uint8_t* px = pixels.data();
    const int64_t n = pixel_count();
    level &= 0xFF;
    for (int64_t i = 0; i < n; ++i) {
        if (is16(*this, PCX_FORMAT_ARGB1555)) {
            const uint16_t v = load16(px + i * 2);
            if (v & 0x8000)
                store16(px + i * 2, static_cast<uint16_t>((v & 0x7FFF) | (level >> 7) << 15));
        } else if (is16(*this, PCX_FORMAT_ARGB4444)) {
            const uint16_t v = load16(px + i * 2);
            if (v & 0xF000)
                store16(px + i * 2, static_cast<uint16_t>((v & 0x0FFF) | (level >> 4) << 12));
        } else if (bits == 32) {
            if (px[i * 4 + 3]) px[i * 4 + 3] = static_cast<uint8_t>(level);
        } else {
            return;
        }
    }
}

void pcx::recolor(uint32_t colour) {
    if (!holds_picture(*this)) return;
    uint8_t* px = pixels.data();
    const int64_t n = pixel_count();
    const bool opaque1555 = (colour >> 27) & 1;
    for (int64_t i = 0; i < n; ++i) {
        if (is16(*this, PCX_FORMAT_ARGB1555)) {
            const uint16_t v = load16(px + i * 2);
            const uint16_t alpha = (v & 0x8000) && opaque1555 ? 0x8000 : 0;
            store16(px + i * 2, static_cast<uint16_t>((to_argb1555(colour) & 0x7FFF) | alpha));
        } else if (is16(*this, PCX_FORMAT_ARGB4444)) {
            const uint16_t v = load16(px + i * 2);
            const uint16_t c = to_argb4444(colour);
            store16(px + i * 2, (v & 0xF000) ? c : c & 0x0FFF);
        } else if (is16(*this, PCX_FORMAT_RGB565)) {
            store16(px + i * 2, to_rgb565(colour));
        } else if (bits == 32) {
            store32(px + i * 4, px[i * 4 + 3] ? colour : colour & 0xFFFFFF);
        } else if (bits == 24) {
            set_pixel_at(i, colour & 0xFFFFFF);
        } else {
            return; // a palette index has no colour of its own
        }
    }
}

void pcx::make_opaque() {
    if (!holds_picture(*this)) return;
    uint8_t* px = pixels.data();
    const int64_t n = pixel_count();
    for (int64_t i = 0; i < n; ++i) {
        if (is16(*this, PCX_FORMAT_ARGB1555))
            store16(px + i * 2, load16(px + i * 2) | 0x8000);
        else if (is16(*this, PCX_FORMAT_ARGB4444))
            store16(px + i * 2, load16(px + i * 2) | 0xF000);
        else if (bits == 32)
            px[i * 4 + 3] = 0xFF;
        else
            return;
    }
}

std::unique_ptr<pcx> pcx::downscale(int32_t factor, int32_t w, int32_t h) const {
    const bool argb1555 = is16(*this, PCX_FORMAT_ARGB1555);
    const bool argb4444 = is16(*this, PCX_FORMAT_ARGB4444);
    if (factor <= 0 || !holds_picture(*this) || !(argb1555 || argb4444 || bits == 32))
        return nullptr;
    if (w < 0) w = width;
    if (h < 0) h = height;
    const int32_t rw = w / factor, rh = h / factor;
    if (rw <= 0 || rh <= 0) return nullptr;
    auto out = std::make_unique<pcx>();
    if (out->create_virtual(rw, rh, "scaled", bits) != 0) return nullptr;
    out->format = format;

    const int64_t cells = int64_t{factor} * factor; // the whole block, inside or not
    const uint8_t* px = pixels.data();
    for (int32_t y = 0; y < rh; ++y) {
        for (int32_t x = 0; x < rw; ++x) {
            const int64_t cx0 = int64_t{x} * factor, cy0 = int64_t{y} * factor;
            const int64_t cx1 = std::min<int64_t>(cx0 + factor, width);
            const int64_t cy1 = std::min<int64_t>(cy0 + factor, height);
            int64_t sum[4] = {0, 0, 0, 0}; // r, g, b, alpha
            int64_t counted = 0, opaque = 0;
            for (int64_t cy = cy0; cy < cy1; ++cy) {
                for (int64_t cx = cx0; cx < cx1; ++cx) {
                    const int64_t at = cy * width + cx;
                    if (argb1555) {
                        const uint16_t v = load16(px + at * 2);
                        ++counted;
                        if (v & 0x8000) {
                            ++opaque;
                            sum[0] += (v >> 10 & 0x1F) << 3;
                            sum[1] += (v >> 5 & 0x1F) << 3;
                            sum[2] += (v & 0x1F) << 3;
                        } else {
                            sum[0] += 255;
                            sum[1] += 255;
                            sum[2] += 255;
                        }
                    } else if (argb4444) {
                        const uint16_t v = load16(px + at * 2);
                        if ((v >> 12) < 2) continue;
                        ++counted;
                        sum[0] += v >> 8 & 0xF;
                        sum[1] += v >> 4 & 0xF;
                        sum[2] += v & 0xF;
                        sum[3] += v >> 12;
                    } else {
                        const uint32_t v = load32(px + at * 4);
                        if (v < 0x1F000000u) continue;
                        ++counted;
                        sum[0] += v >> 16 & 0xFF;
                        sum[1] += v >> 8 & 0xFF;
                        sum[2] += v & 0xFF;
                        sum[3] += v >> 24;
                    }
                }
            }
            const int64_t r = counted ? sum[0] / counted : 0;
            const int64_t g = counted ? sum[1] / counted : 0;
            const int64_t b = counted ? sum[2] / counted : 0;
            const int64_t at = int64_t{y} * rw + x;
            if (argb1555) {
                const uint32_t alpha = opaque * 128 / cells > 40 ? 0x8000 : 0;
                out->set_pixel_at(at, alpha | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
            } else if (argb4444) {
                out->set_pixel_at(at, (sum[3] / cells) << 12 | r << 8 | g << 4 | b);
            } else {
                out->set_pixel_at(
                    at, static_cast<uint32_t>((sum[3] / cells) << 24 | r << 16 | g << 8 | b));
            }
        }
    }
    return out;
}

namespace {
// The four pixels around a point and their weights, the point held inside
// the picture.
struct BilinearTaps {
    int64_t at[4];
    double w[4];
};

BilinearTaps bilinear_taps(double x, double y, int32_t width, int32_t height) {
    int32_t ix, iy;
    double fx, fy;
    split_coordinate(x, width, &ix, &fx);
    split_coordinate(y, height, &iy, &fy);
    const int32_t ix1 = std::min(ix + 1, width - 1), iy1 = std::min(iy + 1, height - 1);
    return {{int64_t{iy} * width + ix, int64_t{iy} * width + ix1, int64_t{iy1} * width + ix,
             int64_t{iy1} * width + ix1},
            {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy}};
}
} // namespace

namespace {
// The 16-bit blend of a picture's four pixels at the taps, in its format.
uint16_t blend_taps_16(const uint8_t* pixels, uint32_t format, const BilinearTaps& taps) {
    const int64_t* at = taps.at;
    const double* w = taps.w;
    uint32_t v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = load16(pixels + at[i] * 2);

    // Each channel widened to 8 bits: (shift down, field mask, shift up).
    struct Channel {
        int pos;
        uint32_t mask;
        int widen;
    };
    auto mix = [&](Channel ch) {
        uint32_t c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = (v[i] >> ch.pos & ch.mask) << ch.widen;
        return blend(w, c) >> ch.widen << ch.pos;
    };
    if (format == PCX_FORMAT_ARGB1555) {
        uint32_t a[4];
        for (int i = 0; i < 4; ++i)
            a[i] = v[i] & 0x8000 ? 255 : 0;
        const uint32_t alpha = blend(w, a) >= 128 ? 0x8000 : 0;
        return static_cast<uint16_t>(alpha | mix({10, 0x1F, 3}) | mix({5, 0x1F, 3}) |
                                     mix({0, 0x1F, 3}));
    }
    if (format == PCX_FORMAT_ARGB4444) {
        uint32_t a[4];
        for (int i = 0; i < 4; ++i)
            a[i] = (v[i] >> 12) * 17;
        const uint32_t alpha = blend(w, a) >> 4 << 12;
        return static_cast<uint16_t>(alpha | mix({8, 0xF, 4}) | mix({4, 0xF, 4}) |
                                     mix({0, 0xF, 4}));
    }
    return static_cast<uint16_t>(mix({11, 0x1F, 3}) | mix({5, 0x3F, 2}) | mix({0, 0x1F, 3}));
}

} // namespace

uint16_t pcx::sample_bilinear_16(double x, double y) const {
    if (!holds_picture(*this) || bits != 16) return 0;
    return blend_taps_16(pixels.data(), format, bilinear_taps(x, y, width, height));
}

void pcx::sample_bilinear_16_row(const double* xs, int32_t count, double y, uint16_t* out) const {
    if (!holds_picture(*this) || bits != 16) {
        std::fill(out, out + std::max(count, 0), uint16_t{0});
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        out[i] = blend_taps_16(pixels.data(), format, bilinear_taps(xs[i], y, width, height));
}

uint32_t pcx::sample_bilinear_32(double x, double y) const {
    if (!holds_picture(*this) || bits != 32) return 0;
    const BilinearTaps taps = bilinear_taps(x, y, width, height);
    const int64_t* at = taps.at;
    const double* w = taps.w;
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = load32(pixels.data() + at[i] * 4) >> shift & 0xFF;
        result |= blend(w, c) << shift;
    }
    return result;
}

int pcx::copy_rect_out(void* target, int32_t targetX, int32_t targetY, int32_t targetPitch,
                       int32_t sourceX, int32_t sourceY, int32_t w, int32_t h, int32_t clipRight,
                       int32_t clipBottom) const {
    const int bpp = bytes_per_pixel(bits);
    if (bpp == 0) return -1;
    if (!target || !holds_picture(*this)) return 0;
    uint8_t* out = static_cast<uint8_t*>(target);

    int64_t sx = sourceX, sy = sourceY, tx = targetX, ty = targetY, bw = w, bh = h;
    if (bits == 8 || bits == 24) {
        // The whole picture from its top-left corner.
        sx = sy = 0;
        bw = width;
        bh = height;
    }
    // Hold the block inside the picture and inside the target: positions of
    // 0 or more, below the clip edges.
    bw = std::min(bw, int64_t{clipRight} - tx);
    bh = std::min(bh, int64_t{clipBottom} - ty);
    const int64_t leftCut = std::max({int64_t{0}, -sx, -tx});
    const int64_t topCut = std::max({int64_t{0}, -sy, -ty});
    sx += leftCut, tx += leftCut, bw -= leftCut;
    sy += topCut, ty += topCut, bh -= topCut;
    bw = std::min(bw, width - sx);
    bh = std::min(bh, height - sy);
    if (bw <= 0 || bh <= 0) return 0;

    for (int64_t row = 0; row < bh; ++row) {
        const uint8_t* from = pixels.data() + ((sy + row) * width + sx) * bpp;
        uint8_t* to = out + (ty + row) * targetPitch + tx * bpp;
        if (bits == 16) {
            for (int64_t i = 0; i < bw; ++i) {
                const uint16_t v = load16(from + i * 2);
                if (v != 0xF81F) store16(to + i * 2, v); // magenta in RGB565 stays out
            }
        } else {
            std::memcpy(to, from, static_cast<size_t>(bw * bpp));
        }
    }
    return 0;
}
