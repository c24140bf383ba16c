// Fuzzes the .spr reader and the sheet packing: the input from memory and as
// a file, then the layout, the sheet images, frame copies and frame steps on
// what was read, and the writer's round trip in every compression. Besides
// crashes it traps on broken promises: a read sprite whose tables or pixels
// do not match its sizes, a refused file that leaves anything behind, the
// file and memory readers disagreeing, a cell off its sheet, a copy outside
// its target, a current frame out of range, or a written sprite that does
// not read back the same.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "render/pcx.h"
#include "render/sprite.h"

#include "fuzz_scratch_file.h"
#include "render/sprite_writer.h"

namespace {

// Sprites and sheets above these are read but not packed or re-written, so
// each run stays fast.
constexpr int64_t FUZZ_MAX_IMAGE_BYTES = 1 << 20;
constexpr int64_t FUZZ_MAX_SHEET_PIXELS = 1 << 21;

void check_read(const sprite& s) {
    if (s.frames < 1 || s.width < 0 || s.height < 0) __builtin_trap();
    if (s.bytesPerPixel != 1 && s.bytesPerPixel != 2) __builtin_trap();
    const int64_t bytes = int64_t{s.frames} * s.width * s.height * s.bytesPerPixel;
    if (s.imageBytes != bytes || static_cast<int64_t>(s.pixels.size()) != bytes) __builtin_trap();
    if (bytes > SPRITE_MAX_IMAGE_BYTES) __builtin_trap();
    if (s.frameWidths.size() != static_cast<size_t>(s.frames) ||
        s.frameOffsets.size() != static_cast<size_t>(s.frames))
        __builtin_trap();
    for (int16_t w : s.frameWidths)
        if (w < 0 || w > s.width) __builtin_trap();
    if (s.currentFrame != 1) __builtin_trap();
}

void check_refused(const sprite& s) {
    if (s.frames != 0 || !s.pixels.empty() || !s.frameWidths.empty() || s.sheetsReady)
        __builtin_trap();
}

void check_layout(const SpriteSheetLayout& layout, int32_t frames) {
    if (layout.cells.size() != static_cast<size_t>(frames)) __builtin_trap();
    if (layout.sheets.empty() || layout.sheets.size() > SPRITE_MAX_SHEETS) __builtin_trap();
    for (const SpriteFrameCell& cell : layout.cells) {
        if (cell.sheet < 0 || cell.sheet >= static_cast<int32_t>(layout.sheets.size()))
            __builtin_trap();
        const SpriteSheetSize& sheet = layout.sheets[static_cast<size_t>(cell.sheet)];
        if (cell.x < 0 || cell.y < 0 || cell.x + layout.cellWidth > sheet.width ||
            cell.y + layout.cellHeight > sheet.height)
            __builtin_trap();
    }
}

// Copies of a few frames into a small target with guard rows and columns.
void check_copies(sprite& s, const uint8_t* data, size_t size) {
    constexpr int32_t kSide = 24, kPitch = kSide + 8, kRows = kSide + 4;
    std::vector<uint16_t> target(static_cast<size_t>(kPitch * kRows), 0x1234);
    for (int i = 0; i < 4; ++i) {
        s.currentFrame =
            static_cast<int32_t>(input_u32(data, size, size / 3 + i) % (s.frames + 2)) - 1;
        const int32_t x = static_cast<int8_t>(input_u32(data, size, size / 2 + i)) % 30;
        const int32_t y = static_cast<int8_t>(input_u32(data, size, size / 5 + i)) % 30;
        const int32_t copied = s.copy_frame_16(x, y, target.data(), kPitch * 2, kSide, kSide);
        if (copied >= 0 && (s.currentFrame < 1 || s.currentFrame > s.frames)) __builtin_trap();
    }
    for (int32_t row = 0; row < kRows; ++row)
        for (int32_t col = 0; col < kPitch; ++col)
            if ((row >= kSide || col >= kSide) &&
                target[static_cast<size_t>(row * kPitch + col)] != 0x1234)
                __builtin_trap();
}

void check_steps(sprite& s, const uint8_t* data, size_t size) {
    s.currentFrame = 1;
    s.frameStep = static_cast<int8_t>(input_u32(data, size, 1));
    s.pingPong = input_u32(data, size, 2) & 1;
    for (int i = 0; i < 16; ++i) {
        s.next_frame();
        if (s.currentFrame < 1 || s.currentFrame > s.frames) __builtin_trap();
    }
}

void check_round_trip(const sprite& s) {
    SprImage image;
    image.frames = s.frames;
    image.width = s.width;
    image.height = s.height;
    image.bytesPerPixel = s.bytesPerPixel;
    image.alphaMode = static_cast<uint8_t>(s.alphaMode);
    image.transparent = s.transparentValue;
    image.frameWidths = s.frameWidths;
    image.frameOffsets = s.frameOffsets;
    image.pixels = s.pixels;
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            image.palette[i][c] = s.palette[i][c];
    for (int compression = 0; compression <= 2; ++compression) {
        const std::vector<uint8_t> file = spr_encode(image, compression);
        if (file.empty()) __builtin_trap();
        sprite back;
        if (back.load_memory(file.data(), file.size(), "back.spr", false) != 0) __builtin_trap();
        if (back.frames != s.frames || back.pixels != s.pixels ||
            back.frameWidths != s.frameWidths || back.frameOffsets != s.frameOffsets ||
            back.transparentValue != s.transparentValue || back.alphaMode != s.alphaMode)
            __builtin_trap();
        if (s.bytesPerPixel == 1 && std::memcmp(back.palette, s.palette, sizeof s.palette) != 0)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sprite s;
    const int result = s.load_memory(data, size, "fuzz.spr", false);
    if (result != 0) {
        if (result != -1) __builtin_trap();
        check_refused(s);
    } else {
        check_read(s);
    }

    // The file reader says the same.
    if (write_scratch(data, size)) {
        sprite fromFile;
        if (fromFile.load(scratch_path().c_str(), false) != result) __builtin_trap();
        if (result == 0 && fromFile.pixels != s.pixels) __builtin_trap();
    }
    if (result != 0 || s.imageBytes > FUZZ_MAX_IMAGE_BYTES) return 0;

    check_round_trip(s);
    check_steps(s, data, size);

    SpriteSheetLayout layout;
    const int packed = sprite_sheet_layout(s.width, s.height, s.frames, &layout);
    if (packed == SPRITE_LAYOUT_OK) {
        check_layout(layout, s.frames);
        int64_t sheetPixels = 0;
        for (const SpriteSheetSize& sheet : layout.sheets)
            sheetPixels += int64_t{sheet.width} * sheet.height;
        if (sheetPixels <= FUZZ_MAX_SHEET_PIXELS) {
            std::vector<std::unique_ptr<pcx>> images;
            if (s.compose_sheets(layout, &images) == 0 && images.size() != layout.sheets.size())
                __builtin_trap();
        }
    } else if (!layout.cells.empty() || !layout.sheets.empty()) {
        __builtin_trap();
    }
    check_copies(s, data, size);
    return 0;
}
