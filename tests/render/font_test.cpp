// Bitmap fonts: glyph maps, measuring, wrapping, shortening, the shadow
// stack, the text-mesh cache and glyphs drawn from the generated fonts.
#include "render/font.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_lifecycle.h"
#include "core/dyn_string.h"
#include "core/settings.h"
#include "platform/window.h"
#include "render/render_buffer.h"
#include "render/render_handles.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "surface_test_util.h"

namespace {

using namespace surface_test;

constexpr int32_t GLYPH_W = 8; // every test glyph is 8 wide, 16 high
constexpr int32_t GLYPH_H = 16;
constexpr int32_t ADVANCE = GLYPH_W + 1; // with the default letter spacing

class FontTest : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        g_quitNow = 0;
        platform::message_box_take_shown();
    }
    void TearDown() override {
        g_quitNow = 0;
        SurfaceTest::TearDown();
    }

    // A glyph sprite of `frames` frames of fixed width, every pixel ink,
    // and a font of `kind` set up on it.
    void make_font(int32_t frames, int kind) {
        ASSERT_EQ(glyphs.allocate_frames(GLYPH_W, GLYPH_H, frames), 0);
        std::fill(glyphs.pixels.begin(), glyphs.pixels.end(), uint8_t{255});
        ASSERT_EQ(f.set_up(&glyphs, kind), 0);
        ASSERT_EQ(f.ready, 1);
    }

    std::string wrapped(const std::string& text, int32_t room, int32_t width, int32_t* breaks,
                        int32_t position = 0, int32_t* count = nullptr) {
        std::vector<char> buffer(text.size() + static_cast<size_t>(room) + 1, '\0');
        std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
        *breaks = f.word_wrap(buffer.data(), room, width, position, count);
        return buffer.data();
    }

    sprite glyphs;
    font f;
};

// ---- glyph maps ----

TEST_F(FontTest, GlyphMapsTakeGameSetBytesToFrames) {
    struct Case {
        int kind;
        int map;
        uint8_t byte;
        int32_t glyph;
    };
    const Case cases[] = {
        // Every kind and map: ASCII 32..126 to 0..94, control bytes none.
        {2, 2, ' ', 0},
        {2, 2, 'A', 33},
        {2, 2, '~', 94},
        {2, 2, 10, -1},
        {2, 2, 127, -1},
        // Finnish letters at their game-set bytes.
        {2, 2, 132, 95},  // ä
        {2, 2, 134, 96},  // å
        {2, 2, 142, 97},  // Ä
        {2, 2, 143, 98},  // Å
        {2, 2, 148, 99},  // ö
        {2, 2, 153, 100}, // Ö
        {2, 2, 128, 69},  // drawn as "e"
        // Cyrillic of the game set in map 2.
        {2, 2, 176, 105}, // А
        {2, 2, 239, 168}, // я
        {2, 2, 251, 180}, // і
        {2, 2, 252, -1},
        // Map 0 also takes the Latin-1 letters, but no Cyrillic.
        {2, 0, 228, 95},
        {2, 0, 214, 100},
        {2, 0, 176, -1},
        // Map 1 of kind 2: the code page 866 places.
        {2, 1, 128, 105},
        {2, 1, 175, 152},
        {2, 1, 224, 153},
        {2, 1, 251, 180},
        {2, 1, 132, 109},
        // Kind 0: Finnish, no Cyrillic.
        {0, 2, 148, 99},
        {0, 2, 176, -1},
        {0, 2, 228, -1},
        {0, 0, 246, 99},
        {0, 1, 132, -1},
        // Kind 1: map 0 holds space to colon only.
        {1, 0, '0', 16},
        {1, 0, ':', 26},
        {1, 0, ';', -1},
        {1, 0, 'A', -1},
        {1, 2, 'A', 33},
        {1, 2, 132, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind) + " map " + std::to_string(c.map) + " byte " +
                     std::to_string(c.byte));
        sprite s;
        ASSERT_EQ(s.allocate_frames(4, 4, 181), 0);
        font g;
        ASSERT_EQ(g.set_up(&s, c.kind), 0);
        g.mapSelector = c.map;
        EXPECT_EQ(g.glyph_of(c.byte), c.glyph);
    }
}

TEST_F(FontTest, ZeroFrameSpriteIsRefusedWithTheMissingFileBox) {
    sprite empty;
    EXPECT_EQ(f.set_up(&empty, 2), -1);
    EXPECT_EQ(f.ready, 0);
    EXPECT_EQ(g_quitNow.load(), 1);
    EXPECT_NE(log().find("Zero frame sprite cannot be set up 3D font!"), std::string::npos);
    EXPECT_EQ(platform::message_box_take_shown().size(), 1u);
    // It draws and measures nothing, and a second one adds no second box.
    EXPECT_EQ(f.text_width("abc"), 0);
    EXPECT_EQ(f.line_height(), 8);
    f.draw_text(10, 10, "abc");
    font second;
    EXPECT_EQ(second.set_up(nullptr, 0), -1);
    EXPECT_TRUE(platform::message_box_take_shown().empty());
}

// ---- measuring ----

TEST_F(FontTest, HeightsCountLinesAndWidthsTakeTheWidestLine) {
    make_font(181, 2);
    EXPECT_EQ(f.line_height(), 16);
    EXPECT_EQ(f.text_height(""), 16);
    EXPECT_EQ(f.text_height("ab\ncd"), 35);
    EXPECT_EQ(f.text_width("Hello"), 5 * ADVANCE);
    EXPECT_EQ(f.text_width("ab\nlonger"), 6 * ADVANCE);
    // A byte without a glyph adds only the letter spacing.
    EXPECT_EQ(f.text_width("a\x01"
                           "b"),
              2 * ADVANCE + 1);
    // Narrow frames and the scale.
    glyphs.frameWidths[static_cast<size_t>('i' - 32)] = 2;
    EXPECT_EQ(f.text_width("ii"), 2 * 3);
    f.set_scale(0.5f);
    EXPECT_EQ(f.text_width("Hello"), 23); // 45 x 0.5, rounded
    EXPECT_EQ(f.line_height(), 8);
}

TEST_F(FontTest, GlyphsOutsideTheSpriteFramesCountOnlyTheSpacing) {
    // A Cyrillic map on a sprite that holds only the ASCII frames.
    make_font(95, 2);
    EXPECT_EQ(f.glyph_of(176), 105);
    EXPECT_EQ(f.text_width("\xB0\xB1"), 2);
    EXPECT_EQ(f.text_width("A\xB0"), ADVANCE + 1);
    f.draw_text(10, 10, "A\xB0\x84"); // no frame outside 0..94 is touched
    EXPECT_GE(glyphs.currentFrame, 1);
    EXPECT_LE(glyphs.currentFrame, 95);
}

// ---- wrapping and shortening ----

TEST_F(FontTest, WordWrapBreaksOnTheLastCandidate) {
    make_font(181, 2);
    struct Case {
        const char* what;
        std::string text;
        int32_t room;
        int32_t letters; // the width holds this many glyphs
        std::string result;
        int32_t breaks;
    };
    const std::string a40(40, 'a'), a10(10, 'a');
    const Case cases[] = {
        {"comma followed by a space leaves the break to the space", "Hello, world", 10, 7,
         "Hello, \nworld", 1},
        {"signs not followed by a space are candidates", "ab-cdefgh", 10, 6, "ab-\ncdefgh", 1},
        {"a word without candidates breaks at each line's first byte", "ABCDEFGHIJKLMNO", 10, 10,
         "A\nB\nC\nD\nE\nFGHIJKLMNO", 5},
        {"a candidate more than 30 bytes back gives a hard break", a40 + a10, 10, 40,
         a40 + "\n" + a10, 1},
        {"a near candidate wins over the hard break", std::string(15, 'b') + " " + a40, 10, 40,
         std::string(15, 'b') + " \n" + a40, 1},
        {"room 1 never breaks and keeps the whole text", "Hello, world", 1, 7, "Hello, world", 0},
        {"the last line keeps the rest when the breaks run out", "aa bb cc dd", 2, 3,
         "aa \nbb cc dd", 1},
        {"a text that fits is left alone", "short", 10, 20, "short", 0},
        {"a full stop that does not fit goes down with its word", "ab cdef.", 10, 7, "ab \ncdef.",
         1},
        {"a sign that does not fit goes down with its word", "ab cd-ef", 10, 5, "ab \ncd-ef", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t breaks = -1;
        EXPECT_EQ(wrapped(c.text, c.room, c.letters * ADVANCE, &breaks), c.result);
        EXPECT_EQ(breaks, c.breaks);
    }
}

TEST_F(FontTest, WordWrapCountsTheBreaksBeforeThePosition) {
    make_font(181, 2);
    int32_t breaks = 0, count = -1;
    wrapped("ABCDEFGHIJKLMNO", 10, 10 * ADVANCE, &breaks, 3, &count);
    EXPECT_EQ(breaks, 5);
    EXPECT_EQ(count, 3); // the breaks after A, B and C

    char* copy = f.wrap_copy("Hello, world", 10, 7 * ADVANCE);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "Hello, \nworld");
    std::free(copy);

    g_smallFont = &f;
    DynString out;
    font_wrap_to_string(&out, "Hello, world", 7 * ADVANCE);
    g_smallFont = nullptr;
    EXPECT_STREQ(out.text, "Hello, \nworld");
}

TEST_F(FontTest, ShortenToWidthDropsBytesAndPutsADot) {
    make_font(181, 2);
    struct Case {
        const char* text;
        int32_t letters;
        bool dots;
        const char* result;
    };
    const Case cases[] = {
        {"abcde", 3, true, "ab."},   {"abcde", 4, true, "abc."}, {"abcde", 3, false, "abc"},
        {"abcde", 5, true, "abcde"}, {"abcde", 0, true, ""},     {"", 0, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.letters));
        char buffer[16];
        std::strcpy(buffer, c.text);
        f.shorten_to_width(buffer, c.letters * ADVANCE, c.dots);
        EXPECT_STREQ(buffer, c.result);
    }
}

// ---- shadow ----

TEST_F(FontTest, ShadowStatesNestAndRestore) {
    make_font(181, 2);
    EXPECT_EQ(f.shadowOn, 0);
    f.shadowOffsetX = -1;
    f.shadowOffsetY = 1;
    f.begin_shadow_default();
    EXPECT_EQ(f.shadowOn, 1);
    EXPECT_EQ(f.shadowOffsetX, -2);
    EXPECT_EQ(f.shadowOffsetY, 2);
    f.shadowOffsetX = 3;
    f.begin_shadow();
    EXPECT_EQ(f.shadowOn, 1);
    EXPECT_EQ(f.shadowOffsetX, 3);
    f.shadowOn = 0;
    f.end_shadow(); // back to the state begin_shadow saved
    EXPECT_EQ(f.shadowOn, 1);
    EXPECT_EQ(f.shadowOffsetX, 3);
    EXPECT_EQ(f.shadowOffsetY, 2);
    f.end_shadow();
    EXPECT_EQ(f.shadowOn, 0);
    EXPECT_EQ(f.shadowOffsetX, -1);
    EXPECT_EQ(f.shadowOffsetY, 1);
    f.end_shadow(); // nothing left to pop
    EXPECT_EQ(f.shadowOn, 0);
    EXPECT_EQ(f.shadowOffsetX, -1);
    EXPECT_TRUE(f.shadowStack.empty());
}

// ---- text meshes ----

TEST_F(FontTest, ScaledTextIsMeshedOnceAndSweptWhenNotDrawn) {
    make_font(181, 2);
    ASSERT_EQ(glyphs.sheetsReady, 1);
    f.set_scale(0.5f);
    const int32_t handlesBefore = render_handles_used();

    f.draw_text_mesh("ab c", 0, 0, 255, 255, 255);
    f.draw_text_mesh("ab c", 0, 0, 255, 255, 255);
    ASSERT_EQ(f.meshCache.size(), 1u);
    const TextMeshEntry& entry = *f.meshCache[0];
    ASSERT_EQ(entry.parts.size(), 1u);
    EXPECT_EQ(entry.parts[0].indexCount, 18); // three glyphs, the space has none
    EXPECT_EQ(render_handles_used(), handlesBefore + 2);

    f.sweep_text_cache(); // drawn since the last sweep: kept
    EXPECT_EQ(f.meshCache.size(), 1u);
    f.draw_text_mesh("other", 0, 0, 255, 255, 255);
    f.sweep_text_cache(); // "ab c" not drawn this frame: freed
    ASSERT_EQ(f.meshCache.size(), 1u);
    EXPECT_EQ(std::string(f.meshCache[0]->text.begin(), f.meshCache[0]->text.end()), "other");
    EXPECT_EQ(render_handles_used(), handlesBefore + 2);

    f.set_scale(0.75f); // a new scale drops every mesh
    EXPECT_TRUE(f.meshCache.empty());
    EXPECT_EQ(render_handles_used(), handlesBefore);
}

TEST_F(FontTest, MeshQuadsFollowTheGlyphCellsAndLines) {
    make_font(181, 2);
    f.set_scale(2.0f);
    std::vector<TextMeshPart> parts;
    f.build_text_mesh("a\nb", nullptr, false, &parts);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(f.meshCache.empty());
    render_buffer* vertices = render_handle_lookup(parts[0].vertexHandle);
    ASSERT_NE(vertices, nullptr);
    ASSERT_EQ(vertices->count, 8);
    const auto* v = reinterpret_cast<const MeshVertex2D*>(vertices->data);
    // "a": column 0, line 0, 8 x 16 glyph doubled.
    EXPECT_FLOAT_EQ(v[0].x, 0.0f);
    EXPECT_FLOAT_EQ(v[0].y, 0.0f);
    EXPECT_FLOAT_EQ(v[2].x, 16.0f);
    EXPECT_FLOAT_EQ(v[2].y, 32.0f);
    // "b": back to column 0, one line down (16 x 2) plus the line spacing.
    EXPECT_FLOAT_EQ(v[4].x, 0.0f);
    EXPECT_FLOAT_EQ(v[4].y, 32.0f + 3.0f);
    int32_t cellX = 0, cellY = 0;
    TextureWrapper* sheet = nullptr;
    glyphs.frame_info('b' - 32, &sheet, &cellX, &cellY);
    ASSERT_NE(sheet, nullptr);
    const int32_t sheetWidth = sheet->textureWidth > 0 ? sheet->textureWidth : sheet->width();
    EXPECT_FLOAT_EQ(v[4].u, static_cast<float>(cellX) / static_cast<float>(sheetWidth));
    EXPECT_FLOAT_EQ(v[6].u, static_cast<float>(cellX + GLYPH_W) / static_cast<float>(sheetWidth));
    release_render_buffer(parts[0].vertexHandle);
    release_render_buffer(parts[0].indexHandle);
}

TEST_F(FontTest, TextsAboveOrBelowTheScreenAreSkipped) {
    // Scaled text goes through the mesh cache, which shows what was drawn.
    ASSERT_EQ(glyphs.allocate_frames(GLYPH_W, 24, 181), 0);
    ASSERT_EQ(f.set_up(&glyphs, 2), 0);
    f.set_scale(0.5f);
    ASSERT_EQ(f.text_height("a"), 12);
    ASSERT_EQ(settings_screen_height(), 720);
    const struct {
        const char* text;
        int32_t y;
        bool drawn;
    } cases[] = {{"a", -22, true}, {"b", -23, false}, {"c", 720, true}, {"d", 721, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        f.draw_text(0, c.y, c.text);
        EXPECT_EQ(f.find_cached_mesh(c.text, nullptr), c.drawn);
    }
}

// ---- pixels ----

TEST_F(FontTest, GeneratedFontDrawsLatinFinnishAndCyrillic) {
    const std::string path = std::string(PV2_GAME_DIR) + "/gfx/spr/fonts/fnt.spr";
    sprite glyphSprite(path.c_str(), false);
    ASSERT_EQ(glyphSprite.frames, FONT_FULL_GLYPHS);
    open_gl();
    ASSERT_EQ(f.set_up(&glyphSprite, FONT_KIND_CYRILLIC), 0);
    ASSERT_EQ(glyphSprite.sheetsReady, 1);
    clear_to(0x404040);
    g_inScene = 1;
    f.set_color(255, 255, 0);
    // "Mä Жя" in the game set, and a shadowed copy lower down.
    const char text[] = "M\x84 \xB6\xEF";
    f.draw_text(100, 100, text);
    f.shadowOffsetX = -2;
    f.shadowOffsetY = 2;
    f.shadowOn = 1;
    f.draw_text(100, 200, text);
    g_inScene = 0;

    int32_t width = 0;
    Pixels16 screen = back_buffer(&width);
    ASSERT_EQ(width, 1280);
    const int32_t h = f.line_height();
    auto count_in = [&](int x0, int y0, int x1, int y1, int r, int g, int b) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += near_colour(screen[static_cast<size_t>(y * width + x)], r, g, b, 40);
        return n;
    };
    // Each glyph puts ink in its own column span.
    int32_t column = 100;
    for (const char* p = text; *p; ++p) {
        const int32_t w = f.text_width(std::string(1, *p).c_str());
        SCOPED_TRACE("byte " + std::to_string(static_cast<uint8_t>(*p)));
        const int ink = count_in(column, 100, column + w, 100 + h, 255, 255, 0);
        if (*p == ' ')
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, 4);
        column += w;
    }
    EXPECT_EQ(count_in(column + 2, 100, column + 40, 100 + h, 255, 255, 0), 0);
    EXPECT_EQ(count_in(0, 0, 1280, 90, 255, 255, 0), 0);
    // The shadowed copy: the same yellow, and black copies to its lower left
    // that the plain line does not have.
    const int plain = count_in(90, 95, 200, 100 + h + 5, 255, 255, 0);
    const int shadowed = count_in(90, 195, 200, 200 + h + 5, 255, 255, 0);
    EXPECT_GT(plain, 20);
    EXPECT_GE(shadowed, plain / 2);
    EXPECT_EQ(count_in(90, 95, 200, 100 + h + 5, 0, 0, 0), 0);
    EXPECT_GT(count_in(90, 195, 200, 200 + h + 5, 0, 0, 0), 10);
    EXPECT_EQ(f.colour[0], 255);
    EXPECT_EQ(f.shadowOn, 1);
}

} // namespace
