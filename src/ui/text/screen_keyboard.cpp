/*
 * Draws an on-screen keyboard and turns pointer presses on it into entries of the game's key
 * queue, so that text fields read them like typed keys. The page tables are turned into ScreenKey
 * objects in one flat slot array, from which both drawing and hit testing compute key rectangles
 * relative to the panel's corner. select_keyboard_font picks the fonts and alphabet and then
 * rebuilds everything, so it comes before showing. Showing and hiding start a timer that moves the
 * panel's y, and screen_keyboard_update finishes the slide and handles the pointer. The state in
 * g_screenKeyboardState and the struct g_screenKeyboard are shared by all these steps.
 */
#include "ui/text/screen_keyboard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "core/charset.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/timer.h"
#include "render/font.h"
#include "render/primitives_2d.h"
#include "render/render_handles.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "render/surface_handler.h"
#include "ui/widgets/menu_input.h"

ScreenKeyboard g_screenKeyboard;
// Goes hidden, sliding in, shown, sliding out and back to hidden. A slide may be reversed halfway,
// and screen_keyboard_hide_now jumps straight to hidden.
int32_t g_screenKeyboardState = KEYBOARD_HIDDEN;

namespace {

// A held key waits 400 ms before its first repeat and 70 ms between later ones.
constexpr int32_t kRepeatFirstMs = 400;
constexpr int32_t kRepeatNextMs = 70;
// A target the repeat timer needs to write its running value to. Nothing reads it; keys_input just
// asks whether the timer has finished.
int32_t g_repeatValue = 0;

// Icons in their slots: close, shift, backspace, (none), left, right, up, down.
const char* const kIconFiles[SCREEN_KEYBOARD_ICONS] = {
    "gfx\\spr\\keyboard\\close.spr", "gfx\\spr\\keyboard\\shift.spr",
    "gfx\\spr\\keyboard\\back.spr",  nullptr,
    "gfx\\spr\\keyboard\\left.spr",  "gfx\\spr\\keyboard\\right.spr",
    "gfx\\spr\\keyboard\\up.spr",    "gfx\\spr\\keyboard\\down.spr"};

// One key of a page layout: a character label, or a function key by a
// token: "<bs>", "<enter>", "<shift>", "<123>", "<abc>", "<lang>", "<eng>",
// "<space>", "<up>", "<down>", "<left>", "<right>", "<close>"; "" is an empty
// slot. Widths in key units.
struct KeyDef {
    // UTF-8, which the ScreenKey constructor converts to the game's character set.
    const char* text;
    float width;
};

using Row = KeyDef[SCREEN_KEYBOARD_COLUMNS];

// The keys of each row add up to 13 units: the first has eleven single keys and a double
// backspace, the last has eight single keys and a space of 5. Empty entries at the end of a row
// fill the array and take no room, whatever their width says.
const Row kLatinLower[4] = {
    {{"q", 1},
     {"w", 1},
     {"e", 1},
     {"r", 1},
     {"t", 1},
     {"y", 1},
     {"u", 1},
     {"i", 1},
     {"o", 1},
     {"p", 1},
     {"å", 1},
     {"<bs>", 2},
     {"", 1}},
    {{"a", 1},
     {"s", 1},
     {"d", 1},
     {"f", 1},
     {"g", 1},
     {"h", 1},
     {"j", 1},
     {"k", 1},
     {"l", 1},
     {"ö", 1},
     {"ä", 1},
     {"<enter>", 2},
     {"", 1}},
    {{"<shift>", 1},
     {"z", 1},
     {"x", 1},
     {"c", 1},
     {"v", 1},
     {"b", 1},
     {"n", 1},
     {"m", 1},
     {",", 1},
     {".", 1},
     {"?", 1},
     {"!", 1},
     {"<lang>", 1}},
    {{"<123>", 1},
     {"-", 1},
     {"_", 1},
     {"<space>", 5},
     {"<up>", 1},
     {"<down>", 1},
     {"<left>", 1},
     {"<right>", 1},
     {"<close>", 1},
     {"", 1},
     {"", 1},
     {"", 1},
     {"", 1}},
};
// Letters sit in the same columns as on the lower page, so shift does not move them. The
// punctuation in the third row differs, which makes shift the way to reach / : ( and ).
const Row kLatinUpper[4] = {
    {{"Q", 1},
     {"W", 1},
     {"E", 1},
     {"R", 1},
     {"T", 1},
     {"Y", 1},
     {"U", 1},
     {"I", 1},
     {"O", 1},
     {"P", 1},
     {"Å", 1},
     {"<bs>", 2},
     {"", 1}},
    {{"A", 1},
     {"S", 1},
     {"D", 1},
     {"F", 1},
     {"G", 1},
     {"H", 1},
     {"J", 1},
     {"K", 1},
     {"L", 1},
     {"Ö", 1},
     {"Ä", 1},
     {"<enter>", 2},
     {"", 1}},
    {{"<shift>", 1},
     {"Z", 1},
     {"X", 1},
     {"C", 1},
     {"V", 1},
     {"B", 1},
     {"N", 1},
     {"M", 1},
     {"/", 1},
     {":", 1},
     {"(", 1},
     {")", 1},
     {"<lang>", 1}},
    {{"<123>", 1},
     {"-", 1},
     {"_", 1},
     {"<space>", 5},
     {"<up>", 1},
     {"<down>", 1},
     {"<left>", 1},
     {"<right>", 1},
     {"<close>", 1},
     {"", 1},
     {"", 1},
     {"", 1},
     {"", 1}},
};
// The third row is 12 units wide, one less than the others. The labels "<" and ">" do not clash
// with the function tokens, because make_key compares whole strings. Shift on this page leads back
// to the letters.
const Row kSymbols[4] = {
    {{"1", 1},
     {"2", 1},
     {"3", 1},
     {"4", 1},
     {"5", 1},
     {"6", 1},
     {"7", 1},
     {"8", 1},
     {"9", 1},
     {"0", 1},
     {"+", 1},
     {"<bs>", 2},
     {"", 1}},
    {{"!", 1},
     {"@", 1},
     {"#", 1},
     {"$", 1},
     {"%", 1},
     {"&", 1},
     {"/", 1},
     {"[", 1},
     {"]", 1},
     {"=", 1},
     {"'", 1},
     {"<enter>", 2},
     {"", 1}},
    {{"<shift>", 1},
     {"<", 1},
     {">", 1},
     {"{", 1},
     {"}", 1},
     {"*", 1},
     {"\"", 1},
     {".", 1},
     {";", 1},
     {":", 1},
     {"(", 1},
     {")", 1},
     {"", 1}},
    {{"<abc>", 1},
     {"-", 1},
     {"_", 1},
     {"<space>", 5},
     {"<up>", 1},
     {"<down>", 1},
     {"<left>", 1},
     {"<right>", 1},
     {"<close>", 1},
     {"", 1},
     {"", 1},
     {"", 1},
     {"", 1}},
};
// Twelve letters in the first row leave room for a backspace of just one unit, and the space is 4
// units instead of 5 to fit the extra letter, so the rows still add up to 13.
const Row kRussianLower[4] = {
    {{"й", 1},
     {"ц", 1},
     {"у", 1},
     {"к", 1},
     {"е", 1},
     {"н", 1},
     {"г", 1},
     {"ш", 1},
     {"щ", 1},
     {"з", 1},
     {"х", 1},
     {"ъ", 1},
     {"<bs>", 1}},
    {{"ф", 1},
     {"ы", 1},
     {"в", 1},
     {"а", 1},
     {"п", 1},
     {"р", 1},
     {"о", 1},
     {"л", 1},
     {"д", 1},
     {"ж", 1},
     {"э", 1},
     {"<enter>", 2},
     {"", 1}},
    {{"<shift>", 1},
     {"я", 1},
     {"ч", 1},
     {"с", 1},
     {"м", 1},
     {"и", 1},
     {"т", 1},
     {"ь", 1},
     {"б", 1},
     {"ю", 1},
     {",", 1},
     {".", 1},
     {"<eng>", 1}},
    {{"<123>", 1},
     {"-", 1},
     {"_", 1},
     {"<space>", 4},
     {"ё", 1},
     {"<up>", 1},
     {"<down>", 1},
     {"<left>", 1},
     {"<right>", 1},
     {"<close>", 1},
     {"", 1},
     {"", 1},
     {"", 1}},
};
// Unlike the lower page, this one has ( ) ? ! in place of the arrow keys, so the cursor can't be
// moved from here.
const Row kRussianUpper[4] = {
    {{"Й", 1},
     {"Ц", 1},
     {"У", 1},
     {"К", 1},
     {"Е", 1},
     {"Н", 1},
     {"Г", 1},
     {"Ш", 1},
     {"Щ", 1},
     {"З", 1},
     {"Х", 1},
     {"Ъ", 1},
     {"<bs>", 1}},
    {{"Ф", 1},
     {"Ы", 1},
     {"В", 1},
     {"А", 1},
     {"П", 1},
     {"Р", 1},
     {"О", 1},
     {"Л", 1},
     {"Д", 1},
     {"Ж", 1},
     {"Э", 1},
     {"<enter>", 2},
     {"", 1}},
    {{"<shift>", 1},
     {"Я", 1},
     {"Ч", 1},
     {"С", 1},
     {"М", 1},
     {"И", 1},
     {"Т", 1},
     {"Ь", 1},
     {"Б", 1},
     {"Ю", 1},
     {"/", 1},
     {":", 1},
     {"<eng>", 1}},
    {{"<123>", 1},
     {"-", 1},
     {"_", 1},
     {"<space>", 4},
     {"Ё", 1},
     {"(", 1},
     {")", 1},
     {"?", 1},
     {"!", 1},
     {"<close>", 1},
     {"", 1},
     {"", 1},
     {"", 1}},
};

// The Ukrainian pages differ from the Russian ones in four letters.
const char* ukrainian(const char* letter) {
    // Compares whole UTF-8 strings, so function tokens and the other letters come back unchanged.
    // The result is a string literal or the argument itself, and nothing has to be freed.
    static const char* const kSwaps[][2] = {{"ъ", "ї"}, {"Ъ", "Ї"}, {"ы", "і"}, {"Ы", "І"},
                                            {"э", "є"}, {"Э", "Є"}, {"ё", "ґ"}, {"Ё", "Ґ"}};
    for (const auto& swap : kSwaps)
        if (std::strcmp(letter, swap[0]) == 0) return swap[1];
    return letter;
}

// What a function token becomes: its action, the index of its icon in kIconFiles, a pixel offset
// that adjusts the centred icon, and a label for tokens without an icon.
struct Token {
    const char* name;
    int32_t action;
    int icon; // -1 none
    int32_t offsetX, offsetY;
    const char* label;
};
// "<lang>" is missing here because its meaning depends on the language; make_key settles it before
// the search. The space is an ordinary character key whose label is one blank.
const Token kTokens[] = {
    {"<bs>", KEY_ACTION_BACKSPACE, 2, 0, 3, nullptr},
    {"<enter>", KEY_ACTION_ENTER, -1, 0, 0, "Enter"},
    {"<shift>", KEY_ACTION_SHIFT, 1, 0, 3, nullptr},
    {"<123>", KEY_ACTION_SYMBOLS, -1, 0, 0, "123"},
    {"<abc>", KEY_ACTION_SYMBOLS, -1, 0, 0, "abc"},
    {"<eng>", KEY_ACTION_LATIN, -1, 0, 0, "Eng"},
    {"<space>", KEY_ACTION_CHARACTER, -1, 0, 0, " "},
    {"<up>", KEY_ACTION_UP, 6, 0, 2, nullptr},
    {"<down>", KEY_ACTION_DOWN, 7, 0, 2, nullptr},
    {"<left>", KEY_ACTION_LEFT, 4, 0, 2, nullptr},
    {"<right>", KEY_ACTION_RIGHT, 5, 0, 2, nullptr},
    {"<close>", KEY_ACTION_CLOSE, 0, 0, 1, nullptr},
};

// Returns a new key that the caller owns. Text matching no token becomes a character key.
ScreenKey* make_key(const char* text, int language, bool cyrillicAvailable) {
    if (std::strcmp(text, "<lang>") == 0) {
        // Without a Cyrillic alphabet there is nothing to switch to, so the slot becomes a second
        // shift key.
        if (!cyrillicAvailable)
            text = "<shift>";
        else
            return new ScreenKey(language == 3 ? "Укр" : "Рус", KEY_ACTION_CYRILLIC);
    }
    for (const Token& t : kTokens) {
        if (std::strcmp(text, t.name) != 0) continue;
        auto* key = new ScreenKey(t.label, t.action);
        // The key borrows the icon from g_screenKeyboard, so the sprites must be loaded before the
        // pages are filled. An icon that failed to load is null here, and the key is then drawn as
        // a plain box.
        if (t.icon >= 0) key->icon = g_screenKeyboard.icons[t.icon];
        key->iconOffsetX = t.offsetX;
        key->iconOffsetY = t.offsetY;
        return key;
    }
    return new ScreenKey(text, KEY_ACTION_CHARACTER);
}

// Expects the page's key slots to be empty: it overwrites the pointers without deleting, which is
// why screen_keyboard_build frees the old keys first.
void fill_page(int page, const Row* rows, bool ukrainianLetters) {
    ScreenKeyboard& kb = g_screenKeyboard;
    for (int row = 0; row < SCREEN_KEYBOARD_ROWS; ++row)
        for (int column = 0; column < SCREEN_KEYBOARD_COLUMNS; ++column) {
            const KeyDef& def = rows[row][column];
            const int slot = screen_keyboard_slot(page, row, column);
            kb.slotWidths[slot] = def.width;
            // An empty slot keeps a null key. Layout, drawing and input take that as no key at
            // all.
            if (!*def.text) continue;
            const char* text = ukrainianLetters ? ukrainian(def.text) : def.text;
            kb.keys[slot] = make_key(text, kb.language, kb.cyrillicAvailable);
        }
}

int32_t screen_width() {
    return settings_screen_width();
}
int32_t screen_height() {
    return settings_screen_height();
}

// Takes the handle by reference and zeroes it, so that removing the same timer twice does nothing
// the second time.
void remove_timer(TimerHandle& handle) {
    if (handle && g_realTimer) g_realTimer->remove(handle);
    handle = 0;
}

// A missing timer counts as finished. A slide without a real-time timer therefore completes at the
// next update instead of hanging.
bool timer_done(TimerHandle handle) {
    return !g_realTimer || handle == 0 || g_realTimer->isFinished(handle);
}

// The key's area grows by one pixel on each side, which closes most of the gap between neighbours
// without overlap: with a gap of 3, a key at x 100 of width 50 takes 99..151 and the next one, at
// 153, starts at 152.
bool key_under_pointer(const ScreenKeyRect& r, int32_t px, int32_t py) {
    return px >= r.x - 1 && px <= r.x + r.width + 1 && py >= r.y - 1 && py <= r.y + r.height + 1;
}

// Keys of the current page take the pointer: press point, repeat, click.
void keys_input() {
    // repeatPhase is 0 when nothing is held, 1 while the first delay runs and 2 once the key has
    // repeated. Backspace held for 600 ms presses at about 400, 470 and 540 ms, depending on when
    // updates fall.
    ScreenKeyboard& kb = g_screenKeyboard;
    if (ui_left_pressed()) {
        kb.pressX = ui_pointer_x();
        kb.pressY = ui_pointer_y();
    }
    // Keys of the other pages have rectangles too, in the same places, so the loop must stay
    // within the current page.
    const int first = kb.page * SCREEN_KEYBOARD_SLOTS_PER_PAGE;
    for (int slot = first; slot < first + SCREEN_KEYBOARD_SLOTS_PER_PAGE; ++slot) {
        ScreenKey* key = kb.keys[slot];
        ScreenKeyRect r;
        if (!key || !screen_keyboard_key_rect(slot, &r)) continue;
        const bool over = key_under_pointer(r, ui_pointer_x(), ui_pointer_y());
        const bool repeats = key->action == KEY_ACTION_LEFT || key->action == KEY_ACTION_RIGHT ||
                             key->action == KEY_ACTION_BACKSPACE;
        // The press must also have begun on this key; sliding a held pointer onto backspace from
        // elsewhere does not start deleting.
        if (repeats && over && ui_left_down() && key_under_pointer(r, kb.pressX, kb.pressY)) {
            if (kb.repeatPhase == 0 && g_realTimer) {
                kb.repeatTimer =
                    g_realTimer->add(0, 1000, kRepeatFirstMs, &g_repeatValue, TIMER_KEEP);
                // Nothing is pressed yet: a tap shorter than the first delay gets its single press
                // from the click below.
                kb.repeatPhase = 1;
            } else if (kb.repeatPhase != 0 && timer_done(kb.repeatTimer)) {
                // The key acts when the delay has run out, and a new, shorter timer is then
                // started for the next repeat.
                screen_keyboard_press(key);
                kb.repeatPhase = 2;
                remove_timer(kb.repeatTimer);
                if (g_realTimer)
                    kb.repeatTimer =
                        g_realTimer->add(0, 1000, kRepeatNextMs, &g_repeatValue, TIMER_KEEP);
            }
        }
        if (over && ui_left_click()) {
            remove_timer(kb.repeatTimer);
            // After a repeat, the release must not add one more press. A short tap is still in
            // phase 0 or 1 and presses here.
            if (kb.repeatPhase != 2) screen_keyboard_press(key);
            kb.repeatPhase = 0;
            // The press may have changed the page, so the rest of the old page's slots are not
            // looked at any more.
            return;
        }
    }
    // Covers a release away from the keys. A phase left at 2 would swallow the next tap, and one
    // left at 1 would let the old timer cut the next delay short.
    if (!ui_left_down() && kb.repeatPhase != 0) {
        remove_timer(kb.repeatTimer);
        kb.repeatPhase = 0;
    }
}

// Colours arrive as bytes and are reduced to RGB565; transparency goes separately in alpha.
void fill(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const uint8_t rgb[3], float alpha) {
    fill_rect_2d(x0, y0, x1, y1,
                 colour_to_rgb565({rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f}), 0.3f,
                 alpha);
}

void draw_label(font* f, const char* label, const ScreenKeyRect& r, const uint8_t rgb[3]) {
    // Icon keys have no label, so null is an ordinary case here.
    if (!f || !label) return;
    f->set_color(rgb[0], rgb[1], rgb[2]);
    const int32_t w = f->text_width(label);
    // A font without glyphs has no line height to ask for, so 8 pixels stand in for it when
    // centring.
    const int32_t h = f->hasGlyphs ? f->line_height() : 8;
    f->draw_text(r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, label);
}

} // namespace

// ---- keys ----

ScreenKey::ScreenKey(const char* utf8Label, int32_t keyAction) : action(keyAction) {
    // Keys drawn as icons pass null and get no label.
    if (!utf8Label) return;
    const size_t length = std::strlen(utf8Label);
    label = static_cast<char*>(std::malloc(length + 1));
    std::memcpy(label, utf8Label, length + 1);
    // Converted in place, in a buffer just as long as the UTF-8 text.
    charset_utf8_to_game(label);
    // Must follow the conversion: in UTF-8 the first byte of a letter such as "å" is just half of
    // it. The byte is kept signed, so 229 becomes -27, which screen_keyboard_press passes on as it
    // is.
    if (action == KEY_ACTION_CHARACTER) character = static_cast<int8_t>(label[0]);
}

// Frees the label but not the icon, which belongs to g_screenKeyboard.icons and may be shared by
// several keys.
ScreenKey::~ScreenKey() {
    std::free(label);
    label = nullptr;
}

// Pages follow one another, with rows inside a page and columns inside a row. At 13 columns, row 2
// and column 3 of page 0 give slot 29. The arguments are not checked.
int screen_keyboard_slot(int page, int row, int column) {
    return page * SCREEN_KEYBOARD_SLOTS_PER_PAGE + row * SCREEN_KEYBOARD_COLUMNS + column;
}

// Computes the rectangle afresh from the panel's present corner, so it follows a slide. Returns
// false and leaves out untouched for a slot out of range or without a key.
bool screen_keyboard_key_rect(int slot, ScreenKeyRect* out) {
    const ScreenKeyboard& kb = g_screenKeyboard;
    if (slot < 0 || slot >= SCREEN_KEYBOARD_SLOTS || !kb.keys[slot]) return false;
    const int page = slot / SCREEN_KEYBOARD_SLOTS_PER_PAGE;
    const int row = (slot % SCREEN_KEYBOARD_SLOTS_PER_PAGE) / SCREEN_KEYBOARD_COLUMNS;
    // Works without taking the page off first because a page holds a whole number of rows.
    const int column = slot % SCREEN_KEYBOARD_COLUMNS;
    const int32_t unit = kb.unitWidth[page];
    // A wide key also covers the gaps it spans: with a unit of 80 and a gap of 3, width 2 gives
    // 160 + 3 = 163, the same as two single keys and the gap between them. The 0.001 keeps
    // rounding in the float from losing a gap.
    auto key_width = [&](float w) {
        return static_cast<int32_t>(unit * w) + static_cast<int32_t>(w - 1 + 0.001) * kb.gapX;
    };
    int32_t x = kb.x + kb.gapX;
    // Adds up the keys to the left. Empty slots are skipped and take neither width nor gap.
    for (int c = 0; c < column; ++c) {
        const int s = screen_keyboard_slot(page, row, c);
        if (kb.keys[s]) x += key_width(kb.slotWidths[s]) + kb.gapX;
    }
    out->x = x;
    out->y = kb.y + kb.gapY + row * (kb.keyHeight + kb.gapY);
    out->width = key_width(kb.slotWidths[slot]);
    out->height = kb.keyHeight;
    return true;
}

// ---- building ----

void screen_keyboard_free_sprites() {
    // The keys hold borrowed pointers to these sprites, so those are cleared as well; otherwise
    // the next draw would use freed icons.
    ScreenKeyboard& kb = g_screenKeyboard;
    for (sprite*& icon : kb.icons) {
        delete icon;
        icon = nullptr;
    }
    for (ScreenKey* key : kb.keys)
        if (key) key->icon = nullptr;
}

void screen_keyboard_free_keys() {
    for (ScreenKey*& key : g_screenKeyboard.keys) {
        delete key;
        key = nullptr;
    }
}

void screen_keyboard_free_glyphs() {
    // The label meshes' buffers go with their handles.
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    for (auto& meshes : g_screenKeyboard.labelMeshes) {
        for (TextMeshPart& part : meshes) {
            // A handle of -1 means that the part has no such buffer.
            if (part.vertexHandle != -1) release_render_buffer(part.vertexHandle);
            if (part.indexHandle != -1) release_render_buffer(part.indexHandle);
        }
        // An empty list makes screen_keyboard_draw fall back to drawing the page's labels one by
        // one.
        meshes.clear();
    }
}

namespace {
// The labels of every key of a page as one text in the key font, each
// character placed in its key relative to the keyboard's corner; false when
// the page has no labels or its text would pass the limit.
bool page_label_text(int page, std::string* text, std::vector<int32_t>* positions) {
    // A false result may still leave text and positions partly filled, so the caller must not use
    // them then.
    const ScreenKeyboard& kb = g_screenKeyboard;
    font* f = kb.keyFont;
    if (!f) return false;
    const int32_t glyphHeight = f->hasGlyphs ? f->line_height() : 8;
    for (int s = page * SCREEN_KEYBOARD_SLOTS_PER_PAGE;
         s < (page + 1) * SCREEN_KEYBOARD_SLOTS_PER_PAGE; ++s) {
        const ScreenKey* key = kb.keys[s];
        ScreenKeyRect r;
        if (!key || !key->label || !*key->label || !screen_keyboard_key_rect(s, &r)) continue;
        // Measured from the panel's corner rather than the screen's, so the finished mesh stays
        // valid while the panel slides; draw_label_meshes adds the current corner.
        const int32_t lx = r.x - kb.x + (r.width - f->text_width(key->label)) / 2;
        const int32_t ly = r.y - kb.y + (r.height - glyphHeight) / 2;
        // Three numbers go with each character: a flag, x and y. The label "123" gives flags 0, 1,
        // 1 and the same place three times.
        for (const char* c = key->label; *c; ++c) {
            // The first character of a label starts a new run at its place.
            positions->insert(positions->end(), {c == key->label ? 0 : 1, lx, ly});
            text->push_back(*c);
        }
    }
    return !text->empty() && static_cast<int>(text->size()) <= SCREEN_KEYBOARD_MAX_LABEL_TEXT;
}

void build_label_meshes() {
    for (int page = 0; page < SCREEN_KEYBOARD_PAGES; ++page) {
        std::string text;
        std::vector<int32_t> positions;
        // Also false without a key font, so the font used below is not null. A skipped page keeps
        // an empty mesh list.
        if (!page_label_text(page, &text, &positions)) continue;
        g_screenKeyboard.keyFont->build_text_mesh(text.c_str(), positions.data(), false,
                                                  &g_screenKeyboard.labelMeshes[page]);
    }
}

void draw_label_meshes(int page, int32_t dx, int32_t dy, const RealColour& colour) {
    const ScreenKeyboard& kb = g_screenKeyboard;
    // A page can come out as several parts, each with its own texture sheet, which is set before
    // its part is drawn.
    for (const TextMeshPart& part : kb.labelMeshes[page]) {
        if (part.indexCount == 0) continue;
        set_texture_cached(part.sheet);
        draw_buffer_mesh_2d(part.vertexHandle, part.indexHandle, part.indexCount,
                            static_cast<float>(kb.x + dx), static_cast<float>(kb.y + dy), colour,
                            0.3f);
    }
}
} // namespace

// Rebuilds sprites, keys, layout and label meshes from nothing, so it can be called again after a
// change of language, font or screen size. The order matters: icons before keys, keys before
// widths, widths before meshes.
void screen_keyboard_build() {
    ScreenKeyboard& kb = g_screenKeyboard;
    screen_keyboard_free_sprites();
    screen_keyboard_free_keys();
    screen_keyboard_free_glyphs();
    for (int i = 0; i < SCREEN_KEYBOARD_ICONS; ++i) {
        if (!kIconFiles[i]) continue;
        auto* icon = new sprite(kIconFiles[i], true);
        // A sprite without frames counts as not loaded and is dropped, leaving the slot null.
        if (icon->frames > 0)
            kb.icons[i] = icon;
        else
            delete icon;
    }
    const int32_t sw = screen_width(), sh = screen_height();
    kb.gapX = kb.gapY = 3;
    // A first estimate with 40 pixels free on both sides; the real width follows from whole-pixel
    // key units further down.
    kb.width = sw - 80;
    kb.x = 40;
    kb.height = static_cast<int32_t>(sh * 0.4);
    // Starts just below the visible screen, where a slide in begins.
    kb.y = sh;
    kb.page = KEYBOARD_PAGE_LATIN_LOWER;
    for (float& w : kb.slotWidths)
        w = 1.0f;
    // make_key reads the language when the pages are filled, so it has to be stored before that.
    kb.language = g_settings ? g_settings->Language : 0;
    const bool ukrainianLetters = kb.language == 3;
    fill_page(KEYBOARD_PAGE_LATIN_LOWER, kLatinLower, false);
    fill_page(KEYBOARD_PAGE_LATIN_UPPER, kLatinUpper, false);
    fill_page(KEYBOARD_PAGE_SYMBOLS, kSymbols, false);
    fill_page(KEYBOARD_PAGE_CYRILLIC_LOWER, kRussianLower, ukrainianLetters);
    fill_page(KEYBOARD_PAGE_CYRILLIC_UPPER, kRussianUpper, ukrainianLetters);
    int32_t widest = 0;
    // Gives each page its own key unit from its widest row. For a screen 1280 wide the room is
    // 1200; 13 units need 14 gaps of 3, so the unit is (1200 - 42) / 13 = 89 after truncation, and
    // the page takes (89 + 3) * 13 + 3 = 1199 pixels.
    for (int page = 0; page < SCREEN_KEYBOARD_PAGES; ++page) {
        double e = 0.0;
        for (int row = 0; row < SCREEN_KEYBOARD_ROWS; ++row) {
            double sum = 0.0;
            for (int column = 0; column < SCREEN_KEYBOARD_COLUMNS; ++column) {
                const int s = screen_keyboard_slot(page, row, column);
                if (kb.keys[s]) sum += kb.slotWidths[s];
            }
            e = std::max(e, sum);
        }
        // A page without keys would divide by zero below.
        if (e <= 0) continue;
        kb.unitWidth[page] =
            static_cast<int32_t>((kb.width - static_cast<int32_t>(e + 1.001) * kb.gapX) / e);
        widest =
            std::max(widest, static_cast<int32_t>((kb.unitWidth[page] + kb.gapX) * e + kb.gapX));
    }
    // The widest page sets the panel's width, so the panel keeps its size when the page changes.
    kb.width = widest;
    // Four rows have five gaps, counting those above and below. At a height of 288 this gives (288
    // - 15) / 4 = 68 after truncation, and the rows then fill 287 pixels.
    kb.keyHeight = static_cast<int32_t>((kb.height - 5 * kb.gapY) * 0.25);
    kb.x = (sw - kb.width) / 2;
    // Comes last because the label positions need the final unit widths and key height.
    build_label_meshes();
}

void select_keyboard_font() {
    ScreenKeyboard& kb = g_screenKeyboard;
    const int32_t language = g_settings ? g_settings->Language : 0;
    // Languages 2 and 3 have the Cyrillic pages; 3 gets the Ukrainian letters.
    const bool cyrillic = language == 2 || language == 3;
    kb.previewFont = cyrillic ? g_smallFont : g_fontW2;
    // Screens narrower than 1280 use a font of their own on the keys, while the enlarged preview
    // keeps the language's font.
    font* keyFont = screen_width() < 1280 ? g_isoFont : kb.previewFont;
    if (keyFont != kb.keyFont) {
        screen_keyboard_free_glyphs();
        screen_keyboard_free_sprites();
    }
    kb.keyFont = keyFont;
    // Must be settled before the rebuild, because make_key decides from cyrillicAvailable what the
    // "<lang>" slot becomes.
    if (cyrillic != kb.cyrillicAvailable) {
        kb.cyrillicAvailable = cyrillic;
        if (!cyrillic) {
            // With the alphabet gone, no remembered choice may lead back to a Cyrillic page from
            // the symbols.
            kb.fieldAllowsCyrillic = false;
            kb.lettersWereCyrillic = false;
            if (kb.page == KEYBOARD_PAGE_CYRILLIC_LOWER) kb.page = KEYBOARD_PAGE_LATIN_LOWER;
            if (kb.page == KEYBOARD_PAGE_CYRILLIC_UPPER) kb.page = KEYBOARD_PAGE_LATIN_UPPER;
        }
    }
    // Runs even when neither font nor alphabet group changed: a switch between languages 2 and 3
    // keeps both but needs other letters.
    screen_keyboard_build();
}

void screen_keyboard_shutdown() {
    // Stops the timers first, so that the slide no longer moves the panel while its contents are
    // freed.
    screen_keyboard_hide_now();
    remove_timer(g_screenKeyboard.repeatTimer);
    screen_keyboard_free_keys();
    screen_keyboard_free_glyphs();
    screen_keyboard_free_sprites();
}

// ---- pages ----

void screen_keyboard_set_page_for_field(bool plainText) {
    // True turns a lower-case page into its upper-case one and false does the reverse. The
    // alphabet is kept, and the symbols page is left alone.
    int32_t& page = g_screenKeyboard.page;
    if (plainText) {
        if (page == KEYBOARD_PAGE_LATIN_LOWER)
            page = KEYBOARD_PAGE_LATIN_UPPER;
        else if (page == KEYBOARD_PAGE_CYRILLIC_LOWER)
            page = KEYBOARD_PAGE_CYRILLIC_UPPER;
    } else {
        if (page == KEYBOARD_PAGE_LATIN_UPPER)
            page = KEYBOARD_PAGE_LATIN_LOWER;
        else if (page == KEYBOARD_PAGE_CYRILLIC_UPPER)
            page = KEYBOARD_PAGE_CYRILLIC_LOWER;
    }
}

// Lasts for one character, since screen_keyboard_press goes back to lower case after it.
void screen_keyboard_shift_for_sentence() {
    screen_keyboard_set_page_for_field(true);
}

// Carries out a key's action: characters and editing keys go to the key queue, the others change
// the page or hide the panel. A null key is ignored.
void screen_keyboard_press(const ScreenKey* key) {
    if (!key) return;
    ScreenKeyboard& kb = g_screenKeyboard;
    int32_t& page = kb.page;
    switch (key->action) {
    case KEY_ACTION_CHARACTER:
        // Sign-extended: letters from 128 up arrive negative and pass the mapping.
        if (g_keyQueue.count < KEY_QUEUE_SIZE) key_queue_push(key->character, true);
        // Shift holds for a single character. The page drops back even when the queue was full and
        // the character was lost.
        if (page == KEYBOARD_PAGE_LATIN_UPPER) page = KEYBOARD_PAGE_LATIN_LOWER;
        if (page == KEYBOARD_PAGE_CYRILLIC_UPPER) page = KEYBOARD_PAGE_CYRILLIC_LOWER;
        break;
    case KEY_ACTION_CLOSE:
        screen_keyboard_hide();
        break;
    case KEY_ACTION_SHIFT:
        // Toggles the case within the alphabet. From the symbols page it returns to the lower-case
        // page of the alphabet last used.
        if (page == KEYBOARD_PAGE_LATIN_LOWER)
            page = KEYBOARD_PAGE_LATIN_UPPER;
        else if (page == KEYBOARD_PAGE_LATIN_UPPER)
            page = KEYBOARD_PAGE_LATIN_LOWER;
        else if (page == KEYBOARD_PAGE_CYRILLIC_LOWER)
            page = KEYBOARD_PAGE_CYRILLIC_UPPER;
        else if (page == KEYBOARD_PAGE_CYRILLIC_UPPER)
            page = KEYBOARD_PAGE_CYRILLIC_LOWER;
        else
            page =
                kb.lettersWereCyrillic ? KEYBOARD_PAGE_CYRILLIC_LOWER : KEYBOARD_PAGE_LATIN_LOWER;
        break;
    case KEY_ACTION_SYMBOLS:
        if (page == KEYBOARD_PAGE_SYMBOLS) {
            page =
                kb.lettersWereCyrillic ? KEYBOARD_PAGE_CYRILLIC_LOWER : KEYBOARD_PAGE_LATIN_LOWER;
        } else {
            // Relies on both Cyrillic pages being numbered after the Latin and symbols pages. The
            // case is not remembered, so coming back from the symbols gives lower case.
            kb.lettersWereCyrillic = page >= KEYBOARD_PAGE_CYRILLIC_LOWER;
            page = KEYBOARD_PAGE_SYMBOLS;
        }
        break;
    case KEY_ACTION_UP:
    case KEY_ACTION_DOWN:
    case KEY_ACTION_LEFT:
    case KEY_ACTION_RIGHT:
    case KEY_ACTION_BACKSPACE:
    case KEY_ACTION_ENTER: {
        // Indexed by distance from KEY_ACTION_UP, so the six actions must stay consecutive in the
        // order up, down, left, right, backspace, enter. Backspace is four past up and gives 8;
        // enter gives 13.
        static const int kCodes[] = {1038, 1040, 1037, 1039, 8, 13};
        if (g_keyQueue.count < KEY_QUEUE_SIZE)
            key_queue_push(kCodes[key->action - KEY_ACTION_UP], false);
        // The code is queued before the panel starts to leave, so the field still receives Enter.
        // A field of several lines keeps the keyboard open.
        if (key->action == KEY_ACTION_ENTER && kb.fieldSingleLine) screen_keyboard_hide();
        break;
    }
    // Changes the alphabet but keeps the case; the Cyrillic key below does the same in the other
    // direction.
    case KEY_ACTION_LATIN:
        if (page == KEYBOARD_PAGE_CYRILLIC_LOWER)
            page = KEYBOARD_PAGE_LATIN_LOWER;
        else if (page == KEYBOARD_PAGE_CYRILLIC_UPPER)
            page = KEYBOARD_PAGE_LATIN_UPPER;
        break;
    case KEY_ACTION_CYRILLIC:
        if (page == KEYBOARD_PAGE_LATIN_LOWER)
            page = KEYBOARD_PAGE_CYRILLIC_LOWER;
        else if (page == KEYBOARD_PAGE_LATIN_UPPER)
            page = KEYBOARD_PAGE_CYRILLIC_UPPER;
        break;
    default:
        break;
    }
}

// ---- showing ----

namespace {
// Begins a slide from wherever the panel is now, so reversing one halfway does not make it jump.
// The timer writes straight into kb.y, and screen_keyboard_update notices when it has finished.
void start_slide(int32_t state, int32_t toY) {
    ScreenKeyboard& kb = g_screenKeyboard;
    // An earlier slide has to end first, or two timers would write kb.y at the same time.
    remove_timer(kb.slideTimer);
    g_screenKeyboardState = state;
    kb.slideFrom = kb.y;
    kb.slideTo = toY;
    if (g_realTimer)
        kb.slideTimer = g_realTimer->add(kb.y, toY, SCREEN_KEYBOARD_SLIDE_MS, &kb.y,
                                         TIMER_KEEP | TIMER_CURVE_SINE_IN_OUT);
    else
        kb.y = toY;
}
} // namespace

void screen_keyboard_show() {
    if (g_screenKeyboardState == KEYBOARD_SHOWN || g_screenKeyboardState == KEYBOARD_SLIDING_IN)
        return;
    const ScreenKeyboard& kb = g_screenKeyboard;
    // The top goes to the anchor but stays where the whole panel fits: on a screen 720 high with a
    // panel of 288, an anchor of 600 becomes 432 and one of -20 becomes 0. The inner max keeps the
    // upper limit from falling below 0, which std::clamp does not allow.
    const int32_t top = std::clamp(kb.anchorY, 0, std::max(screen_height() - kb.height, 0));
    start_slide(KEYBOARD_SLIDING_IN, top);
}

void screen_keyboard_hide() {
    if (g_screenKeyboardState == KEYBOARD_HIDDEN || g_screenKeyboardState == KEYBOARD_SLIDING_OUT)
        return;
    // The target is the bottom edge of the screen, so the panel ends just out of sight.
    start_slide(KEYBOARD_SLIDING_OUT, screen_height());
}

// Skips the animation and also drops a running key repeat, so that a held key does not carry over
// to the next showing.
void screen_keyboard_hide_now() {
    ScreenKeyboard& kb = g_screenKeyboard;
    remove_timer(kb.slideTimer);
    remove_timer(kb.repeatTimer);
    kb.repeatPhase = 0;
    kb.y = screen_height();
    g_screenKeyboardState = KEYBOARD_HIDDEN;
}

// The first screen row the keyboard covers, or the screen height when it covers none. During a
// slide the value changes from frame to frame.
int32_t screen_keyboard_top() {
    return g_screenKeyboardState == KEYBOARD_HIDDEN ? screen_height() : g_screenKeyboard.y;
}

// Meant to run once a frame: it takes the pointer while the panel is visible and ends a finished
// slide.
void screen_keyboard_update() {
    ScreenKeyboard& kb = g_screenKeyboard;
    switch (g_screenKeyboardState) {
    case KEYBOARD_SLIDING_IN:
        // Keys already work while the panel moves, against its position of this frame.
        if (!timer_done(kb.slideTimer)) {
            keys_input();
            break;
        }
        remove_timer(kb.slideTimer);
        // Sets the exact target, whatever value the timer wrote last.
        kb.y = kb.slideTo;
        g_screenKeyboardState = KEYBOARD_SHOWN;
        break;
    case KEYBOARD_SLIDING_OUT:
        if (!timer_done(kb.slideTimer)) {
            keys_input();
            break;
        }
        remove_timer(kb.slideTimer);
        kb.y = kb.slideTo;
        g_screenKeyboardState = KEYBOARD_HIDDEN;
        break;
    case KEYBOARD_SHOWN:
        keys_input();
        break;
    default:
        break;
    }
}

// Draws in layers: panel, key boxes with icons, the preview of a pressed key, then the page's
// label meshes. It changes no keyboard state.
void screen_keyboard_draw() {
    if (g_screenKeyboardState == KEYBOARD_HIDDEN) return;
    ScreenKeyboard& kb = g_screenKeyboard;
    set_viewport(0, 0, screen_width(), screen_height());
    fill(kb.x, kb.y, kb.x + kb.width, kb.y + kb.height, kb.panelColour, 0.5f);
    const int first = kb.page * SCREEN_KEYBOARD_SLOTS_PER_PAGE;
    for (int slot = first; slot < first + SCREEN_KEYBOARD_SLOTS_PER_PAGE; ++slot) {
        ScreenKey* key = kb.keys[slot];
        ScreenKeyRect r;
        if (!key || !screen_keyboard_key_rect(slot, &r)) continue;
        // Here the pointer just has to be down over the key, wherever the press began, so a key
        // lights up as the pointer slides across it.
        const bool pressed = ui_left_down() && key_under_pointer(r, ui_pointer_x(), ui_pointer_y());
        fill(r.x, r.y, r.x + r.width, r.y + r.height, pressed ? kb.pressedKeyColour : kb.keyColour,
             0.4f);
        // An icon replaces the label, and such keys get no preview.
        if (key->icon) {
            key->icon->draw(r.x + (r.width - key->icon->width) / 2 + key->iconOffsetX,
                            r.y + (r.height - key->icon->height) / 2 + key->iconOffsetY);
            continue;
        }
        // A label outside the meshes (none built) or of a pressed key is drawn on its own.
        if (kb.keyFont && (pressed || kb.labelMeshes[kb.page].empty()))
            draw_label(kb.keyFont, key->label, r, pressed ? kb.pressedLabelColour : kb.labelColour);
        if (pressed && key->action == KEY_ACTION_CHARACTER && key->character != ' ' &&
            kb.previewFont) {
            // The preview box sits above the key so that a finger does not hide the letter. A key
            // at (100, 500) of 89 x 68 gets a box from (70, 395) to (183, 487), which ends 13
            // pixels above the key.
            const int32_t x0 = r.x - 30, y0 = r.y - kb.keyHeight - 37;
            const int32_t x1 = r.x + r.width - 6, y1 = r.y - 13;
            static const uint8_t kBlack[3] = {0, 0, 0};
            fill(x0, y0, x1, y1, kBlack, 1.0f);
            // Inset by two pixels, which leaves the black box showing as a border.
            fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, kb.pressedKeyColour, 1.0f);
            ScreenKeyRect inner{x0 + 2, y0 + 2 - 3, x1 - x0 - 4, y1 - y0 - 4};
            draw_label(kb.previewFont, key->label, inner, kb.pressedLabelColour);
        }
    }
    // The page's labels over the keys, with a two-pixel shadow.
    const RealColour label{kb.labelColour[0] / 255.0f, kb.labelColour[1] / 255.0f,
                           kb.labelColour[2] / 255.0f, 1.0f};
    const RealColour black{0.0f, 0.0f, 0.0f, 1.0f};
    // The two black copies come first, shifted left and down, so that the coloured labels lie on
    // top of them.
    draw_label_meshes(kb.page, -2, 2, black);
    draw_label_meshes(kb.page, -1, 1, black);
    draw_label_meshes(kb.page, 0, 0, label);
    // Leaves no label sheet set as the current texture for whatever is drawn next.
    set_texture_cached(nullptr);
}
