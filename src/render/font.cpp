/*
 * Turns bytes into glyph frames, measures and wraps texts by the widths of those frames, and draws
 * them. A font needs set_up first, or must come from scaled_copy of a font that had it, because
 * the maps and the sprite are read by the other methods. draw_text puts down the shadow copies and
 * then the text, through draw_glyphs at scale 1.0 and through draw_text_mesh at other scales.
 * Wrapping and shortening measure with text_width_n, so they follow the current scale, letter
 * spacing and map. Drawing changes the colour and shadow fields for a moment and puts them back.
 */
#include "render/font.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/debug_log.h"
#include "core/dyn_string.h"
#include "core/fatal_box.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "render/sprite.h"

font* g_mainFont = nullptr;
font* g_isoFont = nullptr;
font* g_fontW1 = nullptr;
font* g_fontW2 = nullptr;
font* g_largeFont = nullptr;
font* g_mediumFont = nullptr;
font* g_smallFont = nullptr;
font* g_fontW5b = nullptr;
font* g_digitFont = nullptr;
font* g_fontLg1 = nullptr;
font* g_fontLg1b = nullptr;

namespace {

// The Finnish letters: game-set byte, Latin-1 byte, glyph.
struct FinnishLetter {
    uint8_t game;
    uint8_t latin1;
    int32_t glyph;
};
constexpr FinnishLetter FINNISH_LETTERS[] = {
    {132, 228, 95},  // ä
    {134, 229, 96},  // å
    {142, 196, 97},  // Ä
    {143, 197, 98},  // Å
    {148, 246, 99},  // ö
    {153, 214, 100}, // Ö
};
constexpr uint8_t EURO_LIKE_E = 128; // drawn with the glyph of "e"
// Frame 0 belongs to byte 32, so 'e' (101) gives frame 69.
constexpr int32_t GLYPH_OF_E = 'e' - 32;

// Both ends are included and must lie within 0 to 255, the size of a map. With first 128, last 175
// and firstGlyph 105, byte 128 gets 105 and byte 175 gets 152.
void map_range(int32_t* map, int first, int last, int32_t firstGlyph) {
    for (int b = first; b <= last; ++b)
        map[b] = firstGlyph + (b - first);
}

// The Latin-1 bytes are optional because they lie between 196 and 246, inside the range 176 to 251
// that map 2 can give to Cyrillic. The game-set bytes end at 153 and stay clear of it.
void add_finnish(int32_t* map, bool latin1) {
    for (const FinnishLetter& letter : FINNISH_LETTERS) {
        map[letter.game] = letter.glyph;
        if (latin1) map[letter.latin1] = letter.glyph;
    }
    map[EURO_LIKE_E] = GLYPH_OF_E;
}

// Halves go up for values from 0: 7.5 gives 8. The cast cuts towards zero, so -2.7 gives -2.
int32_t round_to_int(float value) {
    return static_cast<int32_t>(value + 0.5f);
}

} // namespace

font::font() = default;

// The cache needs its explicit call, because a TextMeshPart holds plain handles that nothing
// releases when its vector is destroyed. The glyph sprite is left to its owner.
font::~font() {
    shadowStack.clear();
    clear_text_cache();
    free_glyph_maps();
}

// The maps are duplicated, so the copy can outlive this font, but the sprite is shared and must
// outlive both. The stack of saved shadow states starts empty in the copy, while the shadow in
// force now is carried over.
std::unique_ptr<font> font::scaled_copy(float newScale) const {
    auto copy = std::make_unique<font>();
    for (int i = 0; i < FONT_MAP_COUNT; ++i)
        if (glyphMaps[i]) {
            copy->glyphMaps[i] = std::make_unique<int32_t[]>(FONT_MAP_SIZE);
            std::copy_n(glyphMaps[i].get(), FONT_MAP_SIZE, copy->glyphMaps[i].get());
        }
    copy->mapSelector = mapSelector;
    copy->depth = depth;
    copy->depthTest = depthTest;
    // Written straight to the field: the copy has no meshes yet that set_scale would have to
    // clear.
    copy->scale = newScale;
    copy->glyphSprite = glyphSprite;
    copy->hasGlyphs = hasGlyphs;
    copy->letterSpacing = letterSpacing;
    copy->topOffset = topOffset;
    copy->extraHeight = extraHeight;
    copy->lineSpacing = lineSpacing;
    std::copy_n(colour, 3, copy->colour);
    copy->shadowOffsetX = shadowOffsetX;
    copy->shadowOffsetY = shadowOffsetY;
    std::copy_n(shadowColour, 3, copy->shadowColour);
    copy->shadowOn = shadowOn;
    copy->ready = ready;
    std::copy_n(layout, 4, copy->layout);
    return copy;
}

void font::free_glyph_maps() {
    for (auto& map : glyphMaps)
        map.reset();
}

// The maps are built before the sprite is checked, so glyph_of works even after a -1 return. Each
// map starts with ASCII, byte 32 on frame 0 up to byte 126 on frame 94, and the kind then changes
// it.
int font::set_up(sprite* glyphs, int kind) {
    for (auto& map : glyphMaps) {
        map = std::make_unique<int32_t[]>(FONT_MAP_SIZE);
        std::fill_n(map.get(), FONT_MAP_SIZE, FONT_NO_GLYPH);
        map_range(map.get(), 32, 126, 0);
    }
    int32_t* map0 = glyphMaps[0].get();
    int32_t* map1 = glyphMaps[1].get();
    int32_t* map2 = glyphMaps[2].get();
    switch (kind) {
    case FONT_KIND_LATIN:
        add_finnish(map0, true);
        add_finnish(map2, false);
        break;
    case FONT_KIND_DIGITS:
        // The end is exclusive, so bytes 59 to 126 lose their glyphs here. Maps 1 and 2 keep all
        // of ASCII.
        std::fill(map0 + 59, map0 + 127, FONT_NO_GLYPH);
        break;
    case FONT_KIND_CYRILLIC:
        add_finnish(map0, true);
        // This map has the letters in two byte ranges: 128 to 175 take frames 105 to 152, and 224
        // to 251 go on with 153 to 180. The Finnish game-set bytes fall inside the first range, so
        // they are not added here.
        map_range(map1, 128, 175, FONT_CYRILLIC_FIRST_GLYPH);
        map_range(map1, 224, 251, FONT_CYRILLIC_FIRST_GLYPH + 48);
        add_finnish(map2, false);
        map_range(map2, 176, 251, FONT_CYRILLIC_FIRST_GLYPH);
        break;
    default:
        break;
    }

    glyphSprite = glyphs;
    shadowOffsetX = 0;
    shadowOffsetY = 0;
    shadowColour[0] = shadowColour[1] = shadowColour[2] = 0;
    shadowOn = 0;

    // A null sprite takes the same path as one without frames. With hasGlyphs at 0 the widths are
    // 0 and line_height gives a fixed 8.
    if (!glyphs || glyphs->frames <= 0) {
        hasGlyphs = 0;
        ready = 0;
        debug_log_line("Zero frame sprite cannot be set up 3D font!");
        // A font without glyphs comes from a missing or unreadable file: say
        // so once before the program ends, instead of vanishing silently.
        if (!g_quitNow) fatal_missing_file_box();
        // Set after the test above, so a second font that fails shows no second box.
        g_quitNow = 1;
        return -1;
    }
    hasGlyphs = 1;
    // A sprite whose sheets already exist, perhaps through another font, is not built again.
    if (!glyphs->sheetsReady)
        glyphs->build_sheets(glyphs->width, glyphs->height, glyphs->frames, true);
    ready = 1;
    return 0;
}

void font::set_color(uint8_t r, uint8_t g, uint8_t b) {
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
}

// The state is pushed before it is changed, so end_shadow brings back exactly what held before
// this call.
void font::begin_shadow_default() {
    shadowStack.push_back({shadowOffsetX, shadowOffsetY, shadowOn});
    shadowOn = 1;
    shadowOffsetX = -2;
    shadowOffsetY = 2;
}

// After set_up the offset is (0, 0), which hides the shadow right under the text until the offset
// fields are set.
void font::begin_shadow() {
    shadowStack.push_back({shadowOffsetX, shadowOffsetY, shadowOn});
    shadowOn = 1;
}

// An end without a begin is ignored. The casts lose nothing, since the saved values came from
// int8_t fields.
void font::end_shadow() {
    if (shadowStack.empty()) return;
    const FontShadowState saved = shadowStack.back();
    shadowStack.pop_back();
    shadowOn = saved.on;
    shadowOffsetX = static_cast<int8_t>(saved.offsetX);
    shadowOffsetY = static_cast<int8_t>(saved.offsetY);
}

// Mesh vertices have the scale worked into them, so cached meshes no longer fit once it changes.
// An equal value returns early and keeps the cache.
void font::set_scale(float newScale) {
    if (newScale == scale) return;
    scale = newScale;
    clear_text_cache();
}

// A selector outside 0 to 2, or a font without maps, gives FONT_NO_GLYPH.
int32_t font::glyph_of(uint8_t byte) const {
    const int32_t* map =
        mapSelector >= 0 && mapSelector < FONT_MAP_COUNT ? glyphMaps[mapSelector].get() : nullptr;
    return map ? map[byte] : FONT_NO_GLYPH;
}

int32_t font::draw_glyph_of(uint8_t byte) const {
    const int32_t glyph = glyph_of(byte);
    return glyph != FONT_NO_GLYPH ? glyph : glyph_of(' ');
}

bool font::is_frame(int32_t glyph) const {
    return glyphSprite && glyph >= 0 && glyph < glyphSprite->frames;
}

// Frames past the end of frameWidths get the sprite's full width, and a glyph that is no frame is
// 0 wide.
int32_t font::frame_width(int32_t glyph) const {
    if (!is_frame(glyph)) return 0;
    const auto index = static_cast<size_t>(glyph);
    return index < glyphSprite->frameWidths.size() ? glyphSprite->frameWidths[index]
                                                   : glyphSprite->width;
}

// The sprite's own scaleY is applied and rounded first, then the font's scale is applied to the
// sum. Height 16, scaleY 1.0, topOffset 2 and scale 1.5 give 18 * 1.5 = 27.
int32_t font::line_height() const {
    if (!hasGlyphs || !glyphSprite) return 8;
    const int32_t spriteHeight =
        round_to_int(static_cast<float>(glyphSprite->height) * glyphSprite->scaleY);
    return static_cast<int32_t>(static_cast<float>(extraHeight + topOffset + spriteHeight) * scale +
                                0.5f);
}

// lineSpacing is not scaled and counts only between lines: three lines of height 16 with spacing 3
// give 3 * 19 - 3 = 54. Null and empty texts count as one line.
int32_t font::text_height(const char* text) const {
    int32_t lines = 1;
    for (const char* p = text; p && *p; ++p)
        lines += *p == '\n';
    return lines * (line_height() + lineSpacing) - lineSpacing;
}

int32_t font::text_width(const char* text) const {
    return text ? text_width_n(text, static_cast<int32_t>(std::strlen(text))) : 0;
}

// Gives the width of the widest line. letterSpacing follows each glyph, the last one too: widths
// 6, 7 and 5 with spacing 1 give 21. The scale is applied once to that sum, so scale 1.5 gives
// 31.5, rounded to 32. The terminator is not looked for, so length must stay within the text.
int32_t font::text_width_n(const char* text, int32_t length) const {
    if (!hasGlyphs || !text) return 0;
    int64_t widest = 0, line = 0;
    for (int32_t i = 0; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if (byte == '\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += frame_width(glyph_of(byte)) + letterSpacing;
    }
    widest = std::max(widest, line);
    return static_cast<int32_t>(static_cast<float>(widest) * scale + 0.5f);
}

void font::draw_text(int32_t x, int32_t y, const char* text) {
    if (!text) return;
    const int32_t screenHeight = settings_screen_height();
    // Texts wholly above or below the screen are skipped, with ten pixels to spare at the top. A
    // screen height of 0 turns the lower test off.
    if (y < -text_height(text) - 10 || (screenHeight > 0 && y > screenHeight)) return;

    if (shadowOn) {
        uint8_t saved[3] = {colour[0], colour[1], colour[2]};
        set_color(shadowColour[0], shadowColour[1], shadowColour[2]);
        // Without this the nested draw_text calls would draw shadows of their own and never end.
        shadowOn = 0;
        const int32_t dx = shadowOffsetX, dy = shadowOffsetY;
        if (dx == 0 || dy == 0) {
            draw_text(x + dx, y + dy, text);
        } else {
            // Both axes step from the full offset towards 0, filling the space between the far
            // corner and the text. The offset (-2, 2) gives x -2 and -1 with y 2 and 1, four
            // copies. With an offset of 0 a loop would not run at all, hence the single copy
            // above.
            const int32_t stepX = dx < 0 ? 1 : -1, stepY = dy < 0 ? 1 : -1;
            for (int32_t i = dx; i != 0; i += stepX)
                for (int32_t j = dy; j != 0; j += stepY)
                    draw_text(x + i, y + j, text);
        }
        shadowOn = 1;
        set_color(saved[0], saved[1], saved[2]);
    }

    // The colour is passed with each draw and is not part of the mesh, so the shadow copies and
    // the text share one cache entry.
    if (scale != 1.0f) {
        draw_text_mesh(text, x, y, colour[0], colour[1], colour[2]);
        return;
    }
    if (!hasGlyphs || !glyphSprite) return;
    draw_glyphs(x, y, text);
}

// The outline is 20 copies, the 24 neighbours in a five by five square less its corners, and the
// text goes on top last. The shadow must be off, or each copy would bring its own.
void font::draw_text_outlined(int32_t x, int32_t y, const char* text, uint8_t r, uint8_t g,
                              uint8_t b) {
    if (!text) return;
    const uint8_t saved[3] = {colour[0], colour[1], colour[2]};
    const uint8_t savedShadow = shadowOn;
    shadowOn = 0;
    set_color(r, g, b);
    // Every offset within a disc of radius two (the corners of the square
    // left out, so the outline keeps the letters' round shapes).
    for (int32_t dy = -2; dy <= 2; ++dy)
        for (int32_t dx = -2; dx <= 2; ++dx)
            if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= 5) draw_text(x + dx, y + dy, text);
    set_color(saved[0], saved[1], saved[2]);
    draw_text(x, y, text);
    shadowOn = savedShadow;
}

// Relies on draw_text having checked the sprite and the text for null. Other fonts may use the
// same sprite, so its colour mode and colour are saved here and restored at the end.
void font::draw_glyphs(int32_t x, int32_t y, const char* text) {
    sprite& glyphs = *glyphSprite;
    const uint8_t savedMode = glyphs.singleColourMode;
    const uint8_t savedColour[3] = {glyphs.singleColour[0], glyphs.singleColour[1],
                                    glyphs.singleColour[2]};
    glyphs.singleColourMode = 1;
    std::copy_n(colour, 3, glyphs.singleColour);
    glyphs.set_sheet_colour(colour[0], colour[1], colour[2]);

    const int32_t lineStep = line_height() + lineSpacing;
    int32_t penY = y, column = 0;
    for (const char* p = text; *p; ++p) {
        const auto byte = static_cast<uint8_t>(*p);
        if (byte == '\n') {
            penY += lineStep;
            column = 0;
            continue;
        }
        const int32_t glyph = draw_glyph_of(byte);
        // A glyph outside the sprite's frames draws nothing (it would
        // otherwise repeat the previous glyph) and takes only the spacing.
        if (is_frame(glyph)) {
            // currentFrame counts from 1, glyphs from 0.
            glyphs.currentFrame = glyph + 1;
            const auto index = static_cast<size_t>(glyph);
            const int32_t offset =
                index < glyphs.frameOffsets.size() ? glyphs.frameOffsets[index] : 0;
            if (glyphs.sheetsReady) {
                glyphs.draw_scaled(x + column, penY + offset + topOffset, glyphs.scaleX,
                                   glyphs.scaleY);
                column += round_to_int(static_cast<float>(frame_width(glyph)) * glyphs.scaleX);
            }
        }
        column += letterSpacing;
    }

    glyphs.singleColourMode = savedMode;
    std::copy_n(savedColour, 3, glyphs.singleColour);
    glyphs.set_sheet_colour(savedColour[0], savedColour[1], savedColour[2]);
}

// Builds the result in a separate string, since the measuring still reads the source, and copies
// it back at the end. Blanks stay and the break goes in after them: "aa bb cc" at a width of five
// bytes with room 2 becomes "aa bb ", a line break and "cc". A room of 1 leaves the text
// unchanged. Line breaks already in the text are kept and not counted.
int32_t font::word_wrap(char* text, int32_t room, int32_t width, int32_t position, int32_t* count) {
    if (!text) return 0;
    const auto length = static_cast<int32_t>(std::strlen(text));
    std::string out;
    out.reserve(static_cast<size_t>(length) + 16);
    int32_t breaks = 0, before = 0;
    int32_t lineStart = 0, candidate = 0;
    for (int32_t k = 0; k < length; ++k) {
        const char c = text[k];
        // A mark with a space after it is no break place, because the line can end at that space.
        // Reading text[k + 1] is fine at the last byte, where it is the terminator.
        const bool breakable = c == ' ' || (std::strchr("-,_:.", c) && text[k + 1] != ' ');
        if (text_width_n(text + lineStart, k - lineStart + 1) <= width || breaks >= room - 1) {
            if (breakable) candidate = k;
            continue;
        }
        // A blank that does not fit may end the line (it draws nothing); a
        // mark that does not fit goes onto the next line with its word.
        if (c == ' ') candidate = k;
        // When the last break place is more than 30 bytes back, the line is cut just before byte k
        // instead of moving so long a word down whole.
        if (k - candidate > 30) candidate = k - 1;
        // Counts the breaks that shift the byte at position. In the example above, position 6
        // gives 1, and that "c" is found at 6 + 1 = 7 afterwards.
        if (candidate < position) ++before;
        out.append(text + lineStart, static_cast<size_t>(candidate - lineStart + 1));
        out.push_back('\n');
        ++breaks;
        lineStart = candidate + 1;
        // Byte k already belongs to the new line and is not visited again, so a break place there
        // must be noted now.
        candidate = breakable && k >= lineStart ? k : lineStart;
    }
    if (!(breaks > 0 && lineStart >= length)) {
        // When the allowed breaks ran out the rest stays whole, wider than
        // the width: a field's text is never cut by its wrapping.
        int32_t restLength = length - lineStart;
        while (breaks < room - 1 && restLength > 0 &&
               text_width_n(text + lineStart, restLength) > width)
            --restLength;
        out.append(text + lineStart, static_cast<size_t>(std::max(restLength, 0)));
    }
    // The caller's buffer holds room more bytes than the text, and fewer
    // than room breaks are made.
    std::memcpy(text, out.c_str(), out.size() + 1);
    if (count) *count = before;
    return breaks;
}

// Each step drops the last byte and then overwrites the new last one, so a single dot remains:
// "abcd" becomes "ab.", then "a.". The dot is included in the next measurement.
void font::shorten_to_width(char* text, int32_t width, bool dots) {
    if (!text) return;
    auto length = static_cast<int32_t>(std::strlen(text));
    while (length > 0 && text_width_n(text, length) > width) {
        text[--length] = '\0';
        if (dots && length > 0) text[length - 1] = '.';
    }
}

// A null text gives an empty copy, and a failed allocation gives null. The extra bytes meet
// word_wrap's demand on its buffer.
char* font::wrap_copy(const char* text, int32_t room, int32_t width) {
    const size_t length = text ? std::strlen(text) : 0;
    const size_t extra = static_cast<size_t>(std::max(room, 1));
    auto* copy = static_cast<char*>(std::malloc(length + extra + 1));
    if (!copy) return nullptr;
    if (length) std::memcpy(copy, text, length);
    copy[length] = '\0';
    word_wrap(copy, std::max(room, 1), width, 0, nullptr);
    return copy;
}

void font_wrap_to_string(DynString* out, const char* text, int32_t width) {
    if (!out) return;
    if (!g_smallFont) {
        out->assign(text ? text : "");
        return;
    }
    char* wrapped = g_smallFont->wrap_copy(text, 1024, width);
    out->assign(wrapped ? wrapped : "");
    std::free(wrapped);
}

// Must run once a frame: a second sweep with no drawing in between would drop every mesh of these
// fonts.
void sweep_all_font_caches() {
    font* const fonts[] = {g_mainFont,  g_fontW1,  g_fontW2,    g_largeFont, g_mediumFont,
                           g_smallFont, g_fontW5b, g_digitFont, g_fontLg1,   g_fontLg1b};
    for (font* f : fonts)
        if (f) f->sweep_text_cache();
}
