// Packing a sprite's frames onto sheet textures: the layout, the sheet
// images in the key colour with each frame copied into its cell, and the
// textures made from them through the surface cache.
#include <algorithm>
#include <cstdio>

#include "core/debug_log.h"

#include "core/program_state.h"
#include "render/pcx.h"
#include "render/sprite.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace {

int32_t power_of_two_not_below(int32_t side) {
    int32_t d = 1;
    while (d < side)
        d *= 2;
    return d;
}

// Places count cells row by row on a sheet of sheetWidth, from the top-left.
void place_cells(SpriteSheetLayout* out, int32_t sheetIndex, int32_t sheetWidth, int64_t count) {
    const int32_t columns = std::max<int32_t>(1, sheetWidth / out->cellWidth);
    for (int64_t i = 0; i < count; ++i) {
        SpriteFrameCell cell;
        cell.x = static_cast<int32_t>(i % columns) * out->cellWidth;
        cell.y = static_cast<int32_t>(i / columns) * out->cellHeight;
        cell.sheet = sheetIndex;
        out->cells.push_back(cell);
    }
}

} // namespace

int sprite_sheet_layout(int32_t width, int32_t height, int32_t frames, SpriteSheetLayout* out) {
    *out = SpriteSheetLayout{};
    if (width < 0 || height < 0 || frames <= 0) return SPRITE_LAYOUT_EMPTY;
    // One pixel of gap to the right of and below every frame.
    const int64_t cellWidth = int64_t{width} + 1;
    const int64_t cellHeight = int64_t{height} + 1;
    const int64_t larger = std::max(cellWidth, cellHeight);

    if (larger > SPRITE_SHEET_SIDE) {
        const int64_t sheetWidth = frames * cellWidth + 1;
        const int64_t sheetHeight = frames * cellHeight + 1;
        if (sheetWidth > SPRITE_LARGE_SHEET_MAX_SIDE || sheetHeight > SPRITE_LARGE_SHEET_MAX_SIDE)
            return SPRITE_LAYOUT_TOO_LARGE;
        out->cellWidth = static_cast<int32_t>(cellWidth);
        out->cellHeight = static_cast<int32_t>(cellHeight);
        out->sheets.push_back(
            {static_cast<int32_t>(sheetWidth), static_cast<int32_t>(sheetHeight)});
        place_cells(out, 0, out->sheets[0].width, frames);
        return SPRITE_LAYOUT_OK;
    }

    out->cellWidth = static_cast<int32_t>(cellWidth);
    out->cellHeight = static_cast<int32_t>(cellHeight);
    const int32_t start = power_of_two_not_below(static_cast<int32_t>(larger));
    // Checked before the cells are made, so a hopeless frame count costs
    // no memory: a full sheet holds this many cells.
    const int64_t perFullSheet =
        int64_t{SPRITE_SHEET_SIDE / out->cellWidth} * (SPRITE_SHEET_SIDE / out->cellHeight);
    if (frames > perFullSheet * SPRITE_MAX_SHEETS) {
        *out = SpriteSheetLayout{};
        return SPRITE_LAYOUT_TOO_MANY_SHEETS;
    }
    int64_t remaining = frames;
    int32_t side = start;
    for (;;) {
        const int64_t holds = int64_t{side / out->cellWidth} * (side / out->cellHeight);
        if (holds >= remaining) {
            place_cells(out, static_cast<int32_t>(out->sheets.size()), side, remaining);
            out->sheets.push_back({side, side});
            return SPRITE_LAYOUT_OK;
        }
        if (side < SPRITE_SHEET_SIDE) {
            side *= 2;
            continue;
        }
        // This sheet is full: the rest goes on the next one.
        place_cells(out, static_cast<int32_t>(out->sheets.size()), side, holds);
        out->sheets.push_back({side, side});
        remaining -= holds;
        side = start;
    }
}

int sprite::compose_sheets(const SpriteSheetLayout& layout,
                           std::vector<std::unique_ptr<pcx>>* images) {
    images->clear();
    if (pixels.empty() || frames <= 0) return -1;
    // The key colour: the palette colour of the transparent index, or the
    // transparent RGB565 value widened to 8 bits a channel.
    uint32_t key;
    if (bytesPerPixel == 1) {
        const uint8_t index = static_cast<uint8_t>(transparentValue);
        key = uint32_t{palette[index][0]} << 16 | uint32_t{palette[index][1]} << 8 |
              palette[index][2];
        if (transparentValue > 255) key = 0;
    } else {
        key = uint32_t((transparentValue >> 11) & 0x1F) << 19 |
              uint32_t((transparentValue >> 5) & 0x3F) << 10 |
              uint32_t(transparentValue & 0x1F) << 3;
    }
    const int32_t cellInnerWidth = layout.cellWidth - 1;
    const int32_t cellInnerHeight = layout.cellHeight - 1;
    for (size_t s = 0; s < layout.sheets.size(); ++s) {
        char name[PCX_NAME_SIZE];
        std::snprintf(name, sizeof name, "%s%s%d", "SPR3D", fileName, static_cast<int>(s));
        auto image = std::make_unique<pcx>();
        if (image->create_virtual(layout.sheets[s].width, layout.sheets[s].height, name, 16) != 0) {
            images->clear();
            return -1;
        }
        image->format = alphaMode == SPRITE_ALPHA_4444 ? PCX_FORMAT_ARGB4444 : PCX_FORMAT_ARGB1555;
        image->fill(key); // alpha 0: clear where no frame covers it
        images->push_back(std::move(image));
    }
    const int32_t placed = std::min<int32_t>(frames, static_cast<int32_t>(layout.cells.size()));
    for (int32_t f = 0; f < placed; ++f) {
        const SpriteFrameCell& cell = layout.cells[static_cast<size_t>(f)];
        if (cell.sheet < 0 || cell.sheet >= static_cast<int32_t>(images->size())) continue;
        pcx& image = *(*images)[static_cast<size_t>(cell.sheet)];
        // Each frame stays inside its own cell, whatever its size.
        uint8_t* corner = image.data() + (int64_t{cell.y} * image.width + cell.x) * 2;
        const int32_t roomX = std::min(cellInnerWidth, image.width - cell.x);
        const int32_t roomY = std::min(cellInnerHeight, image.height - cell.y);
        currentFrame = f + 1;
        copy_frame_16(0, 0, corner, image.width * 2, roomX, roomY);
    }
    if (alphaMode == SPRITE_ALPHA_KEY_BLEED)
        for (auto& image : *images)
            image->apply_color_key(key, true);
    for (auto& image : *images)
        image->keyColour = key;
    return 0;
}

int sprite::build_sheets(int32_t frameWidth, int32_t frameHeight, int32_t frameCount,
                         bool oneColour) {
    if (oneColour) {
        singleColourMode = 1;
        singleColour[0] = singleColour[1] = singleColour[2] = 255;
        set_sheet_colour(255, 255, 255);
    }
    release_sheets();
    SpriteSheetLayout layout;
    const int result = sprite_sheet_layout(frameWidth, frameHeight, frameCount, &layout);
    if (result == SPRITE_LAYOUT_EMPTY) return 0;
    if (result == SPRITE_LAYOUT_TOO_MANY_SHEETS) {
        debug_log_text_text("ERROR! SPRITE SIZE too large to fit in 200 textures: ", fileName);
        g_quitNow = 1;
        return -1;
    }
    if (result != SPRITE_LAYOUT_OK) {
        debug_log_text_text("Sprite sheet too large: ", fileName);
        return -1;
    }
    std::vector<std::unique_ptr<pcx>> images;
    if (compose_sheets(layout, &images) != 0) return -1;

    for (auto& image : images) {
        const uint32_t key = image->keyColour;
        // A sheet wider or higher than one texture is drawn from tiles.
        const int tiled = image->width > TEXTURE_MAX_SIDE || image->height > TEXTURE_MAX_SIDE;
        pcx* picture = image.release();
        TextureWrapper* sheet = SurfaceHandler::load("", picture, 0, 0, 0, tiled, 1, 1);
        if (!sheet) {
            delete picture;
            release_sheets();
            return -1;
        }
        sheet->ownsPicture = 1;
        for (TextureWrapper* tile = sheet; tile; tile = tile->nextTile)
            tile->keyColour = static_cast<int32_t>(key);
        // The sheet exists only in its textures from now on.
        sheet->keep_pixels_in_texture();
        sheets.push_back(sheet);
    }
    frameCells = std::move(layout.cells);
    sheetCount = static_cast<int32_t>(sheets.size());
    sheetsReady = 1;
    pixels.clear();
    pixels.shrink_to_fit();
    return 0;
}
