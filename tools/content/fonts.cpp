// The bitmap fonts: every glyph sprite the game loads, rasterised from DejaVu
// Sans with FreeType into 8-bit .spr files (index 255 ink, 254 transparent).
// Frame order: ASCII 32-126 (0-94, '`' drawn as a degree sign); Latin fonts add ä å Ä Å ö Ö
// (95-100); Cyrillic fonts add four blank frames (101-104) and the 76 Cyrillic letters of the game
// set, bytes 176-251, in the set's order (105-180). Each sprite is sized so that its frames fit on
// two glyph sheets, since scaled text draws from the first two sheets only.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content_common.h"
#include "core/charset.h"
#include "generator.h"
#include "render/font.h"
#include "render/sprite.h"
#include "render/sprite_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr uint8_t INK = 255;
constexpr uint8_t CLEAR = 254;
constexpr int COVERAGE_THRESHOLD = 100; // of 255: a pixel at least this covered is ink
constexpr int MAX_GLYPH_SHEETS = 2;

enum class Glyphs { Ascii, Latin, Cyrillic };

struct FontFile {
    const char* name;
    bool bold;
    // The glyph cell's height: the font's line height at scale 1, as the
    // screens' layouts count their rows. The em size is the largest whose
    // ascent and descent fit in it (and whose frames fit two sheets):
    // DejaVu's ascent and descent run about 1.17 em, so an em of the cell's
    // height would make every line a sixth taller than its layout.
    int cellHeight;
    Glyphs glyphs;
};

// The font sprites of the game and the glyphs their maps reach.
constexpr FontFile FONT_FILES[] = {
    {"fnt.spr", false, 16, Glyphs::Cyrillic},      {"fnt_iso.spr", false, 26, Glyphs::Cyrillic},
    {"fnt_w1.spr", false, 14, Glyphs::Latin},      {"fnt_w2.spr", true, 18, Glyphs::Latin},
    {"fnt_large.spr", true, 44, Glyphs::Cyrillic}, {"fnt_small.spr", false, 12, Glyphs::Cyrillic},
    {"fnt_w5b.spr", true, 16, Glyphs::Latin},      {"fnt_dg.spr", true, 20, Glyphs::Ascii},
    {"fnt_lg1.spr", false, 15, Glyphs::Cyrillic},  {"fnt_lg1b.spr", true, 15, Glyphs::Cyrillic},
};

// The Unicode character of every frame; 0 for a blank frame.
std::vector<uint32_t> frame_characters(Glyphs glyphs) {
    std::vector<uint32_t> chars;
    // The game's texts write the degree of a temperature as '`' ("-6`C"):
    // that frame draws a degree sign.
    for (uint32_t c = 32; c <= 126; ++c)
        chars.push_back(c == '`' ? 0xB0u : c);
    if (glyphs == Glyphs::Ascii) return chars;
    for (uint32_t c : {0xE4u, 0xE5u, 0xC4u, 0xC5u, 0xF6u, 0xD6u})
        chars.push_back(c);
    if (glyphs == Glyphs::Latin) return chars;
    chars.insert(chars.end(), FONT_CYRILLIC_FIRST_GLYPH - FONT_FINNISH_FIRST_GLYPH - 6, 0u);
    for (int b = GAME_CYRILLIC_FIRST; b <= GAME_CYRILLIC_LAST; ++b)
        chars.push_back(charset_game_char_to_unicode(static_cast<uint8_t>(b)));
    return chars;
}

struct Raster {
    int advance = 0;
    int left = 0, top = 0;
    int width = 0, rows = 0;
    std::vector<uint8_t> coverage;
};

int rasterise(FT_Face face, const std::vector<uint32_t>& chars, std::vector<Raster>* out) {
    out->clear();
    for (uint32_t c : chars) {
        Raster r;
        if (c != 0) {
            if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return -1;
            const FT_GlyphSlot slot = face->glyph;
            r.advance = static_cast<int>((slot->advance.x + 32) >> 6);
            r.left = slot->bitmap_left;
            r.top = slot->bitmap_top;
            r.width = static_cast<int>(slot->bitmap.width);
            r.rows = static_cast<int>(slot->bitmap.rows);
            for (int y = 0; y < r.rows; ++y)
                for (int x = 0; x < r.width; ++x)
                    r.coverage.push_back(slot->bitmap.buffer[y * slot->bitmap.pitch + x]);
        }
        out->push_back(std::move(r));
    }
    return 0;
}

int write_font(const fs::path& root, const std::string& gamePath, const FontFile& file,
               FT_Library library) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.bold ? SANS_BOLD : SANS, 0, &face) != 0) {
        std::fprintf(stderr, "fonts: cannot open the DejaVu font for %s\n", file.name);
        return -1;
    }
    const std::vector<uint32_t> chars = frame_characters(file.glyphs);
    const auto frames = static_cast<int32_t>(chars.size());
    std::vector<Raster> rasters;
    int cellWidth = 0, cellHeight = 0, ascent = 0;
    for (int size = file.cellHeight; size >= 6; --size) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
            FT_Done_Face(face);
            return -1;
        }
        ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
        const int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
        if (ascent + descent > file.cellHeight && size > 6) continue;
        if (rasterise(face, chars, &rasters) != 0) {
            FT_Done_Face(face);
            return -1;
        }
        cellHeight = file.cellHeight;
        cellWidth = 1;
        for (const Raster& r : rasters)
            cellWidth = std::max({cellWidth, r.advance, std::max(r.left, 0) + r.width});
        SpriteSheetLayout layout;
        if (sprite_sheet_layout(cellWidth, cellHeight, frames, &layout) == SPRITE_LAYOUT_OK &&
            static_cast<int>(layout.sheets.size()) <= MAX_GLYPH_SHEETS)
            break;
    }
    FT_Done_Face(face);

    SprImage image;
    image.frames = frames;
    image.width = cellWidth;
    image.height = cellHeight;
    image.bytesPerPixel = 1;
    image.alphaMode = 0;
    image.transparent = CLEAR;
    image.pixels.assign(static_cast<size_t>(frames) * cellWidth * cellHeight, CLEAR);
    // Every other entry stays black.
    image.palette[INK][0] = image.palette[INK][1] = image.palette[INK][2] = 255;
    for (int32_t f = 0; f < frames; ++f) {
        const Raster& r = rasters[static_cast<size_t>(f)];
        image.frameWidths.push_back(static_cast<int16_t>(std::min(r.advance, cellWidth)));
        image.frameOffsets.push_back(0);
        uint8_t* cell = image.pixels.data() + static_cast<size_t>(f) * cellWidth * cellHeight;
        for (int y = 0; y < r.rows; ++y) {
            const int cy = ascent - r.top + y;
            if (cy < 0 || cy >= cellHeight) continue;
            for (int x = 0; x < r.width; ++x) {
                const int cx = std::max(r.left, 0) + x;
                if (cx >= cellWidth) continue;
                if (r.coverage[static_cast<size_t>(y) * r.width + x] >= COVERAGE_THRESHOLD)
                    cell[cy * cellWidth + cx] = INK;
            }
        }
    }
    return write_sprite(root, gamePath, image);
}

int write_fonts(const fs::path& root) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return 1;
    int result = 0;
    for (const FontFile& file : FONT_FILES)
        if (write_font(root, std::string("gfx/spr/fonts/") + file.name, file, library) != 0)
            result = 1;
    FT_Done_FreeType(library);
    return result;
}

} // namespace

REGISTER_CONTENT_GENERATOR("fonts", write_fonts);
