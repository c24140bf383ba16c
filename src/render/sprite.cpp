// sprite: construction, frame tables, frame stepping, the frame copy into
// 16-bit buffers and drawing from the sheets.
#include "render/sprite.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "core/debug_log.h"
#include "platform/d3d/d3d.h"
#include "render/pcx_pixels.h"
#include "render/render_state.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace {

// The guard of the unbounded frame copy: no row from this one on, no pixel
// from this column on.
constexpr int32_t COPY_MAX_ROWS = 10000;
constexpr int32_t COPY_MAX_COLUMNS = 10000; // 20000 bytes

// Keeps the top five bits of each component and sets bit 15, the alpha bit. (255, 128, 8) gives
// 31, 16 and 1, so 0x8000 | 0x7C00 | 0x0200 | 0x0001 = 0xFE01.
uint16_t argb1555_opaque(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(0x8000 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
}

// RGB565 to opaque ARGB1555: red and green down one place (green's lowest
// bit dropped), blue as it is.
uint16_t rgb565_to_argb1555(uint16_t v) {
    // The shift moves green's lowest bit onto bit 4, which belongs to blue; the mask 0x7FE0
    // removes it together with the shifted blue bits. Pure green 0x07E0 becomes 0x83E0.
    return static_cast<uint16_t>(0x8000 | ((v >> 1) & 0x7FE0) | (v & 0x1F));
}

// Adding a half before the truncating cast rounds sizes of zero and up to the nearest pixel: 33 at
// scale 1.5 is 49.5 and gives 50.
int32_t round_scaled(int32_t size, float scale) {
    return static_cast<int32_t>(static_cast<float>(size) * scale + 0.5f);
}

} // namespace

sprite::sprite() {
    init_defaults();
}

// The result of load is not passed on; a caller recognises a failed load by frames being 0.
sprite::sprite(const char* path, bool buildSheets) {
    init_defaults();
    load(path, buildSheets);
}

sprite::~sprite() {
    release_sheets();
}

// Only for a sprite made with new; the pointer is dead once this returns.
void sprite::destroy() {
    delete this;
}

// Drops the sheet pointers without releasing them, so it belongs on a sprite that holds no sheets;
// release_sheets is what hands them back.
void sprite::init_defaults() {
    std::memset(header, 0, sizeof header);
    bytesPerPixel = 1;
    frameBytes = 0;
    imageBytes = 0;
    pixels.clear();
    frameWidths.clear();
    frameOffsets.clear();
    singleColourMode = 0;
    singleColour[0] = singleColour[1] = singleColour[2] = 0;
    transparentValue = SPRITE_DEFAULT_TRANSPARENT;
    fileName[0] = '\0';
    animated = 0;
    currentFrame = 1;
    width = height = frames = 0;
    frameStep = 1;
    pingPong = 0;
    std::memset(palette, 0, sizeof palette);
    alphaMode = 0;
    scaleX = scaleY = 1.0f;
    sheetsReady = 0;
    frameCells.clear();
    sheetCount = 0;
    sheets.clear();
    lastSheetColour = 254;
    visible = 1;
    posX = posY = 0;
    play = savedPlay = 1;
}

void sprite::release_sheets() {
    sheetsReady = 0;
    for (TextureWrapper*& sheet : sheets) {
        SurfaceHandler::release(sheet);
        sheet = nullptr;
    }
    sheets.clear();
    frameCells.clear();
    sheetCount = 0;
}

void sprite::clear_frames() {
    pixels.clear();
    // clear alone keeps the capacity; this asks for the memory itself to be given back.
    pixels.shrink_to_fit();
    frameWidths.clear();
    frameOffsets.clear();
    width = height = frames = 0;
    frameBytes = imageBytes = 0;
    animated = 0;
    currentFrame = 1;
}

int sprite::allocate_frames(int32_t frameWidth, int32_t frameHeight, int32_t frameCount) {
    if (frameWidth < 0 || frameHeight < 0 || frameCount < 0) return -1;
    // bytesPerPixel must be set before the call, since the buffer size is computed from it.
    if (bytesPerPixel != 1 && bytesPerPixel != 2) return -1;
    const int64_t oneFrame = int64_t{frameWidth} * frameHeight * bytesPerPixel;
    if (oneFrame > SPRITE_MAX_IMAGE_BYTES) return -1;
    // Dividing the cap avoids multiplying by an unchecked count, and the test for oneFrame > 0
    // avoids a division by zero. A 640 x 480 frame at 2 bytes is 614400 bytes, so at most 436
    // frames pass.
    if (oneFrame > 0 && frameCount > SPRITE_MAX_IMAGE_BYTES / oneFrame) return -1;
    const int64_t all = oneFrame * frameCount;
    try {
        // All three buffers are built as locals and swapped in only when every allocation has
        // succeeded, so running out of memory leaves the sprite as it was.
        std::vector<uint8_t> buffer(static_cast<size_t>(all), 0);
        std::vector<int16_t> widths(static_cast<size_t>(frameCount),
                                    static_cast<int16_t>(std::min<int32_t>(frameWidth, 32767)));
        std::vector<int16_t> offsets(static_cast<size_t>(frameCount), 0);
        pixels.swap(buffer);
        frameWidths.swap(widths);
        frameOffsets.swap(offsets);
    } catch (const std::bad_alloc&) {
        debug_log_line("OUT OF MEM!!");
        return -1;
    }
    width = frameWidth;
    height = frameHeight;
    frames = frameCount;
    frameBytes = oneFrame;
    imageBytes = all;
    return 0;
}

void sprite::next_frame() {
    const int32_t n = frames;
    if (frameStep == 0 || n <= 0) return;
    const int32_t step = frameStep;
    int64_t current = int64_t{currentFrame} + step;
    if (step > 0 && current > n) {
        if (pingPong) {
            frameStep = -step;
            // Twice the old step is taken back, so the end frame is not shown twice: with 4 frames
            // and step 1, frame 4 leads to 5, then 5 - 2 = 3, with the step now -1.
            current -= 2 * int64_t{step};
        } else {
            current -= n;
        }
    } else if (step < 0 && current <= 0) {
        if (pingPong) {
            frameStep = -step;
            current -= 2 * int64_t{step};
        } else {
            current += n;
        }
    }
    // A step larger than the frame count, or a one-frame ping-pong, would
    // leave the range: wrap (or hold, for ping-pong) so a drawn frame exists.
    if (current < 1 || current > n) {
        // One frame in ping-pong goes 1, 2, 0 and is clamped to 1. Without ping-pong, 3 frames and
        // step 7 from frame 1 give 8, then 5, then 4 % 3 + 1 = 2. The second modulo is there
        // because % keeps the sign of a negative value.
        if (pingPong)
            current = std::clamp<int64_t>(current, 1, n);
        else
            current = ((current - 1) % n + n) % n + 1;
    }
    currentFrame = static_cast<int32_t>(current);
}

int32_t sprite::frame_info(int32_t frame, TextureWrapper** sheet, int32_t* x, int32_t* y,
                           int32_t* frameWidth, int32_t* frameHeight) const {
    if (!sheetsReady || frames <= 0 || frameCells.empty()) return -1;
    if (frame < 0 || frame >= frames || frame >= static_cast<int32_t>(frameCells.size())) frame = 0;
    const SpriteFrameCell& cell = frameCells[static_cast<size_t>(frame)];
    // The sheet may come out null although the returned index is not negative, so a caller that
    // draws has to check both.
    if (sheet)
        *sheet = cell.sheet >= 0 && cell.sheet < static_cast<int32_t>(sheets.size())
                     ? sheets[static_cast<size_t>(cell.sheet)]
                     : nullptr;
    if (x) *x = cell.x;
    if (y) *y = cell.y;
    if (frameWidth)
        *frameWidth = static_cast<size_t>(frame) < frameWidths.size()
                          ? frameWidths[static_cast<size_t>(frame)]
                          : width;
    if (frameHeight) *frameHeight = height;
    return cell.sheet;
}

int32_t sprite::copy_frame_16(int32_t x, int32_t y, void* target, int32_t pitch) {
    return copy_frame_16(x, y, target, pitch, COPY_MAX_COLUMNS, COPY_MAX_ROWS);
}

int32_t sprite::copy_frame_16(int32_t x, int32_t y, void* target, int32_t pitch,
                              int32_t targetWidth, int32_t targetHeight) {
    if (pixels.empty() || frames <= 0) return -1;
    if (!target) return 0;
    // An out-of-range frame is corrected in the sprite itself, not just for this copy.
    if (currentFrame > frames) {
        debug_log_line("inframe > frames!");
        currentFrame = frames;
    }
    if (currentFrame < 1) {
        debug_log_text_int("inframe < 1! ", currentFrame);
        currentFrame = 1;
    }
    const size_t f = static_cast<size_t>(currentFrame - 1);
    // Held within the cell width so that a row never reads into the next one.
    const int32_t rowLength =
        std::clamp<int32_t>(f < frameWidths.size() ? frameWidths[f] : width, 0, width);
    // The frame must lie in the buffer; allocate_frames and the reader keep
    // it so, this guards anything that changed the fields by hand.
    const int64_t start = static_cast<int64_t>(f) * frameBytes;
    if (frameBytes != int64_t{width} * height * bytesPerPixel ||
        start + frameBytes > static_cast<int64_t>(pixels.size()))
        return -1;
    // Without a usable pitch nothing is written and the call only measures the frame.
    if (pitch <= 0) return rowLength;
    // A pixel takes two bytes, so pitch / 2 is the most a row can hold, whatever width the caller
    // gave.
    targetWidth = std::min(targetWidth, pitch / 2);
    targetHeight = std::min(targetHeight, COPY_MAX_ROWS);

    const uint8_t* source = pixels.data() + start;
    auto* out = static_cast<uint8_t*>(target);
    for (int32_t row = 0; row < height; ++row) {
        const int64_t ty = int64_t{y} + row;
        if (ty < 0) continue;
        if (ty >= targetHeight) break;
        uint8_t* outRow = out + ty * pitch;
        // Rows lie a full cell width apart, even when the frame itself is narrower.
        const uint8_t* inRow = source + int64_t{row} * width * bytesPerPixel;
        for (int32_t column = 0; column < rowLength; ++column) {
            const int64_t tx = int64_t{x} + column;
            if (tx < 0) continue;
            if (tx >= targetWidth) break;
            uint16_t value;
            if (bytesPerPixel == 1) {
                const uint8_t index = inRow[column];
                if (index == transparentValue) continue;
                value =
                    singleColourMode
                        ? argb1555_opaque(singleColour[0], singleColour[1], singleColour[2])
                        : argb1555_opaque(palette[index][0], palette[index][1], palette[index][2]);
            } else {
                const uint16_t raw =
                    static_cast<uint16_t>(inRow[column * 2] | inRow[column * 2 + 1] << 8);
                // ARGB4444 pixels carry their own alpha, so they are copied without the
                // transparent-value test.
                if (alphaMode == SPRITE_ALPHA_4444) {
                    value = raw;
                } else {
                    if (raw == transparentValue) continue;
                    value = rgb565_to_argb1555(raw);
                }
            }
            // Copied as bytes because the target need not be aligned for 16-bit writes.
            std::memcpy(outRow + tx * 2, &value, 2);
        }
    }
    // The full frame width, even when columns were clipped or skipped.
    return rowLength;
}

// Uses the cell width, whereas draw returns the scaled width of the current frame, which may be
// narrower.
int32_t sprite::frame_screen_width() const {
    return round_scaled(width, scaleX);
}

int32_t sprite::frame_screen_height() const {
    return round_scaled(height, scaleY);
}

void sprite::draw_scaled(int32_t x, int32_t y, float scaleXFactor, float scaleYFactor) {
    if (!sheetsReady) return;
    // The z test stays off afterwards; it is not restored here.
    if (g_renderSwitch[RENDER_SWITCH_Z_TEST] == 1) set_render_switch(RENDER_SWITCH_Z_TEST, 0);
    // The inner max keeps the upper bound from falling below the lower one when there are no
    // frames, which std::clamp does not allow.
    currentFrame = std::clamp(currentFrame, 1, std::max(frames, 1));
    TextureWrapper* sheet = nullptr;
    int32_t cellX = 0, cellY = 0, frameWidth = 0, frameHeight = 0;
    if (frame_info(currentFrame - 1, &sheet, &cellX, &cellY, &frameWidth, &frameHeight) < 0 ||
        !sheet)
        return;
    sheet->draw(cellX, cellY, frameWidth, frameHeight, x, y, round_scaled(frameWidth, scaleXFactor),
                round_scaled(frameHeight, scaleYFactor));
}

int32_t sprite::draw(int32_t x, int32_t y) {
    if (!sheetsReady) return 0;
    // Comes first because it brings currentFrame into range, which the lookup below relies on.
    draw_scaled(x, y, scaleX, scaleY);
    int32_t frameWidth = 0;
    frame_info(currentFrame - 1, nullptr, nullptr, nullptr, &frameWidth, nullptr);
    return round_scaled(frameWidth, scaleX);
}

void sprite::set_sheet_colour(uint8_t red, uint8_t green, uint8_t blue) {
    const uint16_t colour565 = pcx_pixels::to_rgb565(uint32_t{red} << 16 | green << 8 | blue);
    // The comparison is made on the 16-bit value, so two colours that reduce to the same RGB565
    // value count as equal.
    if (colour565 == lastSheetColour) return;
    for (TextureWrapper* sheet : sheets) {
        std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
        // A sheet can consist of several tiles linked through nextTile; each needs the colour, and
        // the lock is held for the whole walk along the chain.
        for (TextureWrapper* tile = sheet; tile; tile = tile->nextTile) {
            tile->fixedColour = red << 16 | green << 8 | blue;
            tile->colourFlags = 3;
            // A tile without a texture still keeps the new colour; only the device key is skipped.
            if (!tile->texture) continue;
            // The key comes from the tile's own key colour, not from the new draw colour; equal
            // low and high values make it a single colour.
            const uint32_t key565 = pcx_pixels::to_rgb565(static_cast<uint32_t>(tile->keyColour));
            platform::DDCOLORKEY colourKey{};
            colourKey.dwColorSpaceLowValue = key565;
            colourKey.dwColorSpaceHighValue = key565;
            tile->texture->SetColorKey(platform::DDCKEY_SRCBLT, &colourKey);
        }
    }
    lastSheetColour = colour565;
}
