#pragma once
// font: a bitmap font on a glyph sprite. The sprite's frames are the glyphs;
// three glyph maps take the bytes of the game character set to frames. At
// scale 1.0 a text is drawn glyph by glyph through the sprite; at any other
// scale it becomes a cached mesh of textured quads (one draw per glyph sheet)
// that the once-per-frame sweep drops when it was not drawn since the last
// sweep. Also measures texts, wraps them into lines and shortens them.
// Main thread only.
//
// Glyph sprite layout of a kind-2 font: frames 0-94 ASCII 32-126, 95-100
// ä å Ä Å ö Ö, 101-104 unused, 105-180 the 76 Cyrillic letters of the game
// set (bytes 176-251) in the set's order.

#include <cstdint>
#include <memory>
#include <vector>

class DynString;
class TextureWrapper;
class sprite;

constexpr int FONT_MAP_COUNT = 3;
constexpr int FONT_MAP_SIZE = 256;
constexpr int32_t FONT_NO_GLYPH = -1;

// Glyph-map kinds of font::set_up.
constexpr int FONT_KIND_LATIN = 0;    // ASCII and the Finnish letters
constexpr int FONT_KIND_DIGITS = 1;   // bytes 32 to 58 only in map 0
constexpr int FONT_KIND_CYRILLIC = 2; // also the Cyrillic letters

// Frames of a full kind-2 glyph sprite.
constexpr int32_t FONT_FINNISH_FIRST_GLYPH = 95;
constexpr int32_t FONT_CYRILLIC_FIRST_GLYPH = 105;
constexpr int32_t FONT_CYRILLIC_GLYPHS = 76;
constexpr int32_t FONT_FULL_GLYPHS = FONT_CYRILLIC_FIRST_GLYPH + FONT_CYRILLIC_GLYPHS; // 181

// A shadow state saved by begin_shadow / begin_shadow_default.
struct FontShadowState {
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    uint8_t on = 0;
};

// The quads of one text on one glyph sheet.
struct TextMeshPart {
    int32_t vertexHandle = -1; // render-handle table, kind 2 (4 vertices a glyph)
    int32_t indexHandle = -1;  // kind 4 (6 indices a glyph)
    int32_t indexCount = 0;
    TextureWrapper* sheet = nullptr;
};

struct TextMeshEntry {
    std::vector<char> text; // the text's bytes
    int32_t length = 0;
    std::vector<TextMeshPart> parts;
    uint8_t used = 0; // drawn since the last sweep
};

class font {
public:
    font();
    ~font();
    font(const font&) = delete;
    font& operator=(const font&) = delete;

    // Builds the glyph maps of a kind, stores the sprite (not owned) and
    // clears the shadow; builds the sprite's sheets unless they exist. -1
    // when the sprite has no frames: logged, a missing-file box and the quit
    // flag, and the font draws nothing.
    int set_up(sprite* glyphs, int kind);
    void set_color(uint8_t r, uint8_t g, uint8_t b);

    // Shadow states nest: each begin is paired with one end_shadow.
    void begin_shadow_default(); // on, offset (-2, +2)
    void begin_shadow();         // on, current offset
    void end_shadow();

    // A new scale clears the mesh cache.
    void set_scale(float newScale);
    // A font of the same glyphs, layout, colour and shadow at another scale,
    // with a cache of its own: for text drawn at that scale every frame
    // beside this font's own text, which would otherwise clear the cache
    // twice a frame. The glyph sprite stays this font's.
    std::unique_ptr<font> scaled_copy(float newScale) const;

    // The frame of a byte in the selected map; -1 for none.
    int32_t glyph_of(uint8_t byte) const;
    int32_t line_height() const;
    int32_t text_height(const char* text) const;
    int32_t text_width(const char* text) const;
    // The width of the bytes text[0 .. length) measured as text_width does.
    int32_t text_width_n(const char* text, int32_t length) const;

    void draw_text(int32_t x, int32_t y, const char* text);
    // Draws the text in its colour over an outline two pixels wide in the
    // colour given, so it reads on a busy picture whatever lies behind. The
    // outline stands in for the shadow, which is left out.
    void draw_text_outlined(int32_t x, int32_t y, const char* text, uint8_t r, uint8_t g,
                            uint8_t b);

    // Wraps text in place at width, inserting at most room - 1 line breaks;
    // text's buffer must hold room more bytes than the text. Returns the
    // breaks made; *count (when given) gets the breaks made before byte
    // position. The last line is cut to the width.
    int32_t word_wrap(char* text, int32_t room, int32_t width, int32_t position, int32_t* count);
    // Removes bytes from the end until the text fits; with dots the new last
    // byte becomes "." at each step.
    void shorten_to_width(char* text, int32_t width, bool dots);
    // A new wrapped copy (std::malloc; free with std::free).
    char* wrap_copy(const char* text, int32_t room, int32_t width);

    // Meshes a text. positions, when given, holds three int32 per byte: a
    // flag (lowest byte 0 puts the column back to 0), x and y of the base.
    // The parts are appended to out; with cache they are kept in the cache.
    void build_text_mesh(const char* text, const int32_t* positions, bool cache,
                         std::vector<TextMeshPart>* out);
    // A cached mesh of the text: its parts appended to out, marked used.
    bool find_cached_mesh(const char* text, std::vector<TextMeshPart>* out);
    void draw_text_mesh(const char* text, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b);
    // Releases the meshes not drawn since the last sweep; clears the marks.
    void sweep_text_cache();
    void clear_text_cache();
    void free_glyph_maps();

    int32_t mapSelector = 2;
    float depth = 0.0f;
    uint8_t depthTest = 0;
    float scale = 1.0f;
    sprite* glyphSprite = nullptr;
    uint8_t hasGlyphs = 0;
    std::unique_ptr<int32_t[]> glyphMaps[FONT_MAP_COUNT]; // FONT_MAP_SIZE entries each
    int32_t letterSpacing = 1;
    int32_t topOffset = 0;
    int32_t extraHeight = 0;
    int32_t lineSpacing = 3;
    uint8_t colour[3] = {255, 255, 255};
    int8_t shadowOffsetX = 0;
    int8_t shadowOffsetY = 0;
    uint8_t shadowColour[3] = {0, 0, 0};
    uint8_t shadowOn = 0;
    uint8_t ready = 0;
    int32_t layout[4] = {0, 0, 0, 0}; // kept for the screens that lay out text
    std::vector<FontShadowState> shadowStack;
    std::vector<std::unique_ptr<TextMeshEntry>> meshCache;
    size_t meshCursor = 0;

private:
    // The frame of a byte for drawing: its glyph, or the space's glyph.
    int32_t draw_glyph_of(uint8_t byte) const;
    bool is_frame(int32_t glyph) const;
    int32_t frame_width(int32_t glyph) const;
    void draw_glyphs(int32_t x, int32_t y, const char* text);
};

// The named fonts made at start-up and the three current sized fonts.
extern font* g_mainFont;
extern font* g_isoFont;
extern font* g_fontW1;
extern font* g_fontW2;
extern font* g_largeFont;
extern font* g_mediumFont;
extern font* g_smallFont;
extern font* g_fontW5b;
extern font* g_digitFont;
extern font* g_fontLg1;
extern font* g_fontLg1b;

// Once a frame: sweeps the mesh caches of the main, W1, W2, the three
// current, W5b, digit, Lg1 and Lg1b fonts, skipping absent ones.
void sweep_all_font_caches();

// Wraps a copy of text with g_smallFont (room 1024) into out; without a
// small font the text is copied unchanged.
void font_wrap_to_string(DynString* out, const char* text, int32_t width);
