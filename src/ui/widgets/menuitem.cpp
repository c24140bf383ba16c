/*
 * Implements the 2D menu items, which share one cycle: draw records the absolute position, and hit
 * tests compare the pointer with a box built from it. An item therefore has to be drawn once
 * before it can be hit. The updates turn that hit into the highlighted flag, a sprite state or a
 * toggled check, which the next draw shows. Text takes its colour from the flags, a sprite item
 * picks one of its state sprites or a fixed frame, and a check item draws one of four sprite items
 * it owns.
 */
#include "ui/widgets/menuitem.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "render/font.h"
#include "render/sprite.h"
#include "render/sprite_registry.h"
#include "ui/widgets/menu_input.h"

namespace {
// The style the last fontitem was made with.
struct LastFontStyle {
    // Null until a first fontitem is made; an item built from this style then measures 0 by 0 and
    // draws nothing.
    font* f = nullptr;
    uint32_t normal = 0xCEE8FF;
    uint32_t disabled = 0x8C8C8C;
    uint32_t highlight = 0xFFFF9C;
};
LastFontStyle g_lastFontStyle;

// Splits 0xRRGGBB into bytes, the casts dropping the higher bits: 0xCEE8FF gives 206, 232, 255.
void set_font_colour(font* f, uint32_t rgb) {
    f->set_color(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                 static_cast<uint8_t>(rgb));
}

// Both edges count as inside, so a box from 100 to 110 takes 11 pixel columns.
bool inside(int32_t px, int32_t py, int32_t l, int32_t r, int32_t t, int32_t b) {
    return px >= l && px <= r && py >= t && py <= b;
}

// A loaded sprite, or null when the file gave no frames.
sprite* load_state_sprite(const char* path) {
    // A null or empty path is an ordinary way to leave a state without a picture, so nothing is
    // allocated for it. The caller owns the sprite that is returned.
    if (!path || !*path) return nullptr;
    sprite* s = new sprite(path, true);
    if (s->frames <= 0) {
        delete s;
        return nullptr;
    }
    return s;
}

// Fallback order of each state when its own sprite is missing.
constexpr int kFallbacks[SPRITEM_STATES][3] = {
    {SPRITEM_NORMAL, SPRITEM_HIGHLIGHTED, SPRITEM_PRESSED},
    {SPRITEM_HIGHLIGHTED, SPRITEM_NORMAL, SPRITEM_PRESSED},
    {SPRITEM_DISABLED, SPRITEM_NORMAL, SPRITEM_HIGHLIGHTED},
    {SPRITEM_PRESSED, SPRITEM_HIGHLIGHTED, SPRITEM_NORMAL},
};
} // namespace

// With an idle pointer the highlight appears only while the left button is held, so under touch an
// item lights up under the finger and goes dark when it lifts.
bool menuitem_highlight_allowed(bool suppress) {
    if (suppress) return false;
    return !(ui_pointer_idle() && !ui_left_down());
}

// ---- menuitem ----

menuitem::menuitem(int type) {
    if (type == MENUITEM_LABEL) selectable = 0;
    if (type == MENUITEM_HIDDEN) visible = 0;
}

// Overrides call this first, even for an invisible item, because the hit tests rely on absX, absY
// and drawn.
void menuitem::draw(int32_t offsetX, int32_t offsetY) {
    absX = offsetX + x;
    absY = offsetY + y;
    drawn = true;
}

void menuitem::update(bool, bool, bool) {}

// Position and natural size only: the grown margins are left out, and the draw offset is not
// added.
void menuitem::get_rect(int32_t* left, int32_t* right, int32_t* top, int32_t* bottom) {
    *left = x;
    *right = x + width();
    *top = y;
    *bottom = y + height();
}

// The growth values are all measured from absX and absY, so on a grown axis the item's own size is
// ignored. With absX 100, w 8, leftMargin 6 and rightExtent 14 the box runs from 94 to 114, not to
// 122. The pad values are added with their sign, so a negative left or top pad widens the box.
void menuitem::hit_box(int32_t w, int32_t h, const int32_t* pad, int32_t* l, int32_t* r, int32_t* t,
                       int32_t* b) {
    *l = grownH ? absX - leftMargin : absX;
    *r = grownH ? absX + rightExtent : absX + w;
    *t = grownV ? absY - topMargin : absY;
    *b = grownV ? absY + bottomExtent : absY + h;
    if (pad) {
        *l += pad[0];
        *r += pad[1];
        *t += pad[2];
        *b += pad[3];
    }
}

int menuitem::box_hit_test(int32_t w, int32_t h) {
    // Before the first draw absX and absY are still 0, and the box would lie in the screen corner.
    if (!drawn) return 0;
    int32_t l, r, t, b;
    hit_box(w, h, nullptr, &l, &r, &t, &b);
    // With pointerOnlyHit off, a press that began elsewhere and was dragged onto the item does not
    // count. A held right button skips this test, since the press point belongs to the left
    // button.
    if (!pointerOnlyHit && !ui_right_down() && !inside(ui_press_x(), ui_press_y(), l, r, t, b))
        return 0;
    return inside(ui_pointer_x(), ui_pointer_y(), l, r, t, b) ? 1 : 0;
}

int menuitem::hit_test() {
    return box_hit_test(width(), height());
}

// ---- fontitem ----

fontitem::fontitem(font* f, uint32_t normal, uint32_t disabled, uint32_t highlight, int type,
                   const char* newText)
    : menuitem(type), fnt(f), normalColour(normal), disabledColour(disabled),
      highlightColour(highlight) {
    // Each fontitem made replaces the shared style, so fontitem_with_last_style depends on the
    // order in which items are built.
    g_lastFontStyle = {f, normal, disabled, highlight};
    set_text(newText);
}

fontitem* fontitem::fontitem_with_last_style(const char* newText, int type) {
    const LastFontStyle s = g_lastFontStyle;
    return new fontitem(s.f, s.normal, s.disabled, s.highlight, type, newText);
}

void fontitem::set_text(const char* newText) {
    // Null is treated as an empty text.
    if (!newText) newText = "";
    std::strncpy(text, newText, FONTITEM_TEXT_MAX);
    // strncpy writes no terminator when the source has 249 characters or more, so the last byte is
    // set here.
    text[FONTITEM_TEXT_MAX] = 0;
    measure();
}

// The size is cached for layout and hit tests. After writing to fnt or text directly, call this
// again, or the box keeps the old size. Without a font the size is 0.
void fontitem::measure() {
    textWidth = fnt ? fnt->text_width(text) : 0;
    textHeight = fnt ? fnt->text_height(text) : 0;
}

void fontitem::get_rect(int32_t* left, int32_t* right, int32_t* top, int32_t* bottom) {
    *left = x;
    *right = x + textWidth;
    *top = y;
    *bottom = y + textHeight;
}

void fontitem::update(bool, bool, bool suppress) {
    highlighted = (selectable && hit_test() && menuitem_highlight_allowed(suppress)) ? 1 : 0;
}

// Unlike box_hit_test this never looks at the press point, so pointerOnlyHit has no effect on a
// text.
int fontitem::hit_test() {
    if (!drawn) return 0;
    int32_t l, r, t, b;
    // The game's fonts draw their glyphs from the item's top down through its
    // line height, so the box stands on the text as drawn: the font's hit
    // padding, which would move it down past the text, is not added.
    hit_box(textWidth, textHeight, nullptr, &l, &r, &t, &b);
    return inside(ui_pointer_x(), ui_pointer_y(), l, r, t, b) ? 1 : 0;
}

void fontitem::draw(int32_t offsetX, int32_t offsetY) {
    menuitem::draw(offsetX, offsetY);
    if (!visible || !fnt) return;
    // Highlight wins over the other two colours, and an item that is not selectable gets the
    // disabled one. The colour is set on the font itself, which other items may share, so it has
    // to be set again before each text is drawn.
    const uint32_t colour = highlighted  ? highlightColour
                            : selectable ? normalColour
                                         : disabledColour;
    set_font_colour(fnt, colour);
    if (!outlined) {
        fnt->draw_text(absX, absY, text);
        return;
    }
    const uint32_t line = text_outline_colour(colour);
    fnt->draw_text_outlined(absX, absY, text, static_cast<uint8_t>(line >> 16),
                            static_cast<uint8_t>(line >> 8), static_cast<uint8_t>(line));
}

// Compares the contrast ratio of the text against both outlines, by the WCAG formula, and takes
// the larger. White gives about 18.4 on dark against 0.9 on pale, so it gets the dark outline;
// black gives about 0.9 against 19, so it gets the pale one. The mid grey 0x8C8C8C still gets
// dark, with about 5.5 against 3.1.
uint32_t text_outline_colour(uint32_t textColour) {
    // Undoes the sRGB curve for one channel. The mask keeps the low byte only, so callers can pass
    // a shifted colour as it is.
    auto linear = [](uint32_t c) {
        const double v = static_cast<double>(c & 0xFF) / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](uint32_t rgb) {
        return 0.2126 * linear(rgb >> 16) + 0.7152 * linear(rgb >> 8) + 0.0722 * linear(rgb);
    };
    constexpr uint32_t DARK = 0x10141C, PALE = 0xF0F4FA;
    // The 0.05 belongs to the contrast formula and also keeps the division below away from zero
    // for black text.
    const double text = luminance(textColour) + 0.05;
    const double onDark = text / (luminance(DARK) + 0.05);
    const double onPale = (luminance(PALE) + 0.05) / text;
    return onDark >= onPale ? DARK : PALE;
}

// ---- spritem ----

spritem::spritem(const char* normalPath, const char* highlightedPath, const char* disabledPath,
                 const char* pressedPath, int type)
    : menuitem(type) {
    const char* paths[SPRITEM_STATES] = {normalPath, highlightedPath, disabledPath, pressedPath};
    for (int i = 0; i < SPRITEM_STATES; ++i) {
        states[i] = load_state_sprite(paths[i]);
        // Only sprites loaded here are marked as owned, and the destructor goes by this mark.
        owned[i] = states[i] != nullptr;
        // A single-frame picture has nothing to animate and stays out of the registry.
        if (states[i] && states[i]->frames > 1) sprite_registry_add(states[i], 100);
    }
    current = state_sprite(selectable ? SPRITEM_NORMAL : SPRITEM_DISABLED);
}

spritem::~spritem() {
    for (int i = 0; i < SPRITEM_STATES; ++i) {
        if (!owned[i]) continue;
        // The registry has to let go of the sprite before it is deleted, or it would be left with
        // a dangling pointer.
        sprite_registry_remove(states[i]);
        delete states[i];
        states[i] = nullptr;
    }
    current = nullptr;
}

spritem* spritem::spritem_from_sprites(sprite* normal, sprite* highlighted, sprite* disabled,
                                       sprite* pressed, int type) {
    // The private constructor makes a normal item, so the type flags are applied by hand, before
    // selectable decides the starting sprite. The owned marks stay false, which leaves the given
    // sprites to the caller.
    spritem* item = new spritem();
    if (type == MENUITEM_LABEL) item->selectable = 0;
    if (type == MENUITEM_HIDDEN) item->visible = 0;
    sprite* given[SPRITEM_STATES] = {normal, highlighted, disabled, pressed};
    // A sprite without frames counts as missing, so the fallbacks pass over it.
    for (int i = 0; i < SPRITEM_STATES; ++i)
        item->states[i] = (given[i] && given[i]->frames > 0) ? given[i] : nullptr;
    item->current = item->state_sprite(item->selectable ? SPRITEM_NORMAL : SPRITEM_DISABLED);
    return item;
}

spritem* spritem::spritem_from_frames(const char* path, int32_t highlightedFrame,
                                      int32_t pressedFrame, int type) {
    spritem* item = new spritem();
    if (type == MENUITEM_LABEL) item->selectable = 0;
    if (type == MENUITEM_HIDDEN) item->visible = 0;
    sprite* s = load_state_sprite(path);
    if (s) {
        // The one sprite sits in the normal slot and the other states reach it through their
        // fallbacks, so it is deleted once. Only the frame number tells the states apart.
        item->states[SPRITEM_NORMAL] = s;
        item->owned[SPRITEM_NORMAL] = true;
    }
    item->set_state_frames(1, highlightedFrame, 1, pressedFrame);
    item->current = s;
    item->fixedFrame = 1;
    return item;
}

spritem* spritem::spritem_from_frames(const char* path, int32_t normalFrame,
                                      int32_t highlightedFrame, int32_t disabledFrame,
                                      int32_t pressedFrame, int type) {
    spritem* item = spritem_from_frames(path, highlightedFrame, pressedFrame, type);
    item->set_state_frames(normalFrame, highlightedFrame, disabledFrame, pressedFrame);
    // The shorter overload has already fixed frame 1, so the starting frame is chosen again from
    // the four given.
    item->fixedFrame = item->frames[item->selectable ? SPRITEM_NORMAL : SPRITEM_DISABLED];
    return item;
}

void spritem::copy_state_from(const spritem& other) {
    x = other.x;
    y = other.y;
    visible = other.visible;
    selectable = other.selectable;
    highlighted = other.highlighted;
    // The state is worked out from which of the other item's sprites is current: normal if none
    // matches, and the highest state if one sprite fills several slots. It is then shown with this
    // item's own sprites and frames.
    int shown = SPRITEM_NORMAL;
    for (int s = 0; s < SPRITEM_STATES; ++s)
        if (other.current && other.current == other.states[s]) shown = s;
    show_state(shown);
}

void spritem::set_state_frames(int32_t normal, int32_t highlighted, int32_t disabled,
                               int32_t pressed) {
    frames[SPRITEM_NORMAL] = normal;
    frames[SPRITEM_HIGHLIGHTED] = highlighted;
    frames[SPRITEM_DISABLED] = disabled;
    frames[SPRITEM_PRESSED] = pressed;
}

sprite* spritem::state_sprite(int state) const {
    // The requested state comes first in its row. The rows for normal, highlighted and pressed
    // leave out the disabled sprite, which is their last resort below.
    for (int candidate : kFallbacks[state])
        if (states[candidate]) return states[candidate];
    return states[SPRITEM_DISABLED];
}

// The scale is stored in the sprites, so it also changes any other item that shows the same ones.
void spritem::set_sprite_scale(float sx, float sy) {
    for (sprite* s : states) {
        if (!s) continue;
        s->scaleX = sx;
        s->scaleY = sy;
    }
}

int32_t spritem::width() {
    // An item without a sprite still takes up 10 by 10 in layout and hit tests.
    if (!current) return 10;
    // Rounds to the nearest pixel, halves away from zero: 33 at scale 1.5 is 49.5 and gives 50.
    return static_cast<int32_t>(std::lround(current->width * current->scaleX));
}

int32_t spritem::height() {
    if (!current) return 10;
    return static_cast<int32_t>(std::lround(current->height * current->scaleY));
}

int spritem::hit_test() {
    return box_hit_test(width(), height());
}

void spritem::show_state(int state) {
    sprite* next = state_sprite(state);
    // An animated sprite that is being left goes back to its first frame, so it starts from there
    // when its state returns.
    if (next != current && current && current->animated) {
        current->currentFrame = 1;
        current->play = 0;
    }
    current = next;
    fixedFrame = frames[state];
    if (!current) return;
    if (fixedFrame != -1) {
        // Only a nonzero play value is saved. This runs on each update, and a second pass with
        // play already 0 would otherwise wipe the value that the animating branch restores.
        if (current->play) current->savedPlay = current->play;
        current->play = 0;
    } else if (current->play == 0) {
        current->play = current->savedPlay;
    }
}

void spritem::update(bool, bool, bool suppress) {
    // Taken once, before show_state, because another state sprite may have another size and would
    // change the answer.
    const bool hit = hit_test() != 0;
    if (!selectable)
        show_state(SPRITEM_DISABLED);
    else if (hit && ui_any_down())
        show_state(SPRITEM_PRESSED);
    else if (hit && menuitem_highlight_allowed(suppress))
        show_state(SPRITEM_HIGHLIGHTED);
    else
        show_state(SPRITEM_NORMAL);
    highlighted = (selectable && hit && menuitem_highlight_allowed(suppress)) ? 1 : 0;
}

void spritem::draw(int32_t offsetX, int32_t offsetY) {
    menuitem::draw(offsetX, offsetY);
    if (!visible || !current) return;
    // Frames are 1-based, and a number outside the sprite's range leaves the current frame alone.
    // Setting it at draw time also keeps the frame right when items share a sprite.
    if (fixedFrame != -1 && fixedFrame != current->currentFrame && fixedFrame >= 1 &&
        fixedFrame <= current->frames)
        current->currentFrame = fixedFrame;
    current->draw_scaled(absX, absY, current->scaleX, current->scaleY);
}

// ---- checkitem ----

checkitem::checkitem(int style, bool isChecked) : menuitem(MENUITEM_NORMAL), checked(isChecked) {
    const char* stem = style == 0   ? "gfx\\spr/check/chk_b"
                       : style == 1 ? "gfx\\spr/check/chk_bb"
                                    : nullptr;
    // Any other style leaves the boxes null: the item draws nothing but keeps a 10 by 10 area that
    // can still be toggled.
    if (!stem) return;
    // Checked, unchecked, checked disabled, unchecked disabled.
    static const char kNumbers[4] = {'1', '0', '3', '2'};
    for (int i = 0; i < 4; ++i) {
        char path[64];
        std::snprintf(path, sizeof path, "%s%c.spr", stem, kNumbers[i]);
        // Each box has just a normal picture; the check item chooses between boxes instead of
        // using sprite states.
        boxes[i] = new spritem(path, nullptr, nullptr, nullptr, MENUITEM_NORMAL);
    }
}

checkitem::~checkitem() {
    for (spritem*& box : boxes) {
        delete box;
        box = nullptr;
    }
}

spritem* checkitem::shown_box() const {
    // Unchecked adds 1 and disabled adds 2, so an unchecked, disabled item shows box 3.
    const int index = (checked ? 0 : 1) + (selectable ? 0 : 2);
    return boxes[index];
}

int32_t checkitem::width() {
    // The first box gives the size in all four states, so toggling never moves the layout or the
    // hit area.
    return boxes[0] ? boxes[0]->width() : 10;
}

int32_t checkitem::height() {
    return boxes[0] ? boxes[0]->height() : 10;
}

int checkitem::hit_test() {
    return box_hit_test(width(), height());
}

void checkitem::update(bool leftClick, bool, bool suppress) {
    const bool hit = hit_test() != 0;
    // The click comes from the caller, not from the input state, so a menu can withhold it.
    if (leftClick && hit && selectable) checked = !checked;
    highlighted = (selectable && hit && menuitem_highlight_allowed(suppress)) ? 1 : 0;
}

void checkitem::draw(int32_t offsetX, int32_t offsetY) {
    menuitem::draw(offsetX, offsetY);
    spritem* box = shown_box();
    if (!visible || !box) return;
    // The box gets the item's own position and the same offset, so both end up at the same
    // absolute place.
    box->x = x;
    box->y = y;
    box->draw(offsetX, offsetY);
}
