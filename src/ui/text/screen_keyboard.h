#pragma once
// The on-screen keyboard: five pages of 4 rows x 13 key slots (Latin lower
// and upper case with the Finnish letters, digits and symbols, Cyrillic
// lower and upper case in a Russian or Ukrainian layout). A key press
// becomes the same key code the physical keyboard gives and is appended to
// the key queue, so text fields take it without knowing where it came from.
// One program-wide keyboard, built when the graphics start, rebuilt after a
// language or display change. A tap into a text field in touch use slides
// it in over 250 ms; the close key, Enter in a one-line field or the
// screen's exit slides it out. Main thread only.

#include <cstdint>
#include <vector>

class font;
class sprite;
struct TextMeshPart;

constexpr int SCREEN_KEYBOARD_PAGES = 5;
constexpr int SCREEN_KEYBOARD_ROWS = 4;
constexpr int SCREEN_KEYBOARD_COLUMNS = 13;
constexpr int SCREEN_KEYBOARD_SLOTS_PER_PAGE = SCREEN_KEYBOARD_ROWS * SCREEN_KEYBOARD_COLUMNS;
constexpr int SCREEN_KEYBOARD_SLOTS = SCREEN_KEYBOARD_PAGES * SCREEN_KEYBOARD_SLOTS_PER_PAGE;
constexpr int SCREEN_KEYBOARD_ICONS = 8;
constexpr int SCREEN_KEYBOARD_MAX_LABEL_TEXT = 1024;
constexpr int32_t SCREEN_KEYBOARD_SLIDE_MS = 250;

// Pages.
constexpr int32_t KEYBOARD_PAGE_LATIN_LOWER = 0;
constexpr int32_t KEYBOARD_PAGE_LATIN_UPPER = 1;
constexpr int32_t KEYBOARD_PAGE_SYMBOLS = 2;
constexpr int32_t KEYBOARD_PAGE_CYRILLIC_LOWER = 3;
constexpr int32_t KEYBOARD_PAGE_CYRILLIC_UPPER = 4;

// Visibility states.
constexpr int32_t KEYBOARD_HIDDEN = 0;
constexpr int32_t KEYBOARD_SLIDING_IN = 1;
constexpr int32_t KEYBOARD_SLIDING_OUT = 2;
constexpr int32_t KEYBOARD_SHOWN = 3;

// Key actions.
enum ScreenKeyAction : int32_t {
    KEY_ACTION_CHARACTER = 0,
    KEY_ACTION_CLOSE = 1,
    KEY_ACTION_SHIFT = 2,
    KEY_ACTION_SYMBOLS = 3, // "123" / "abc"
    KEY_ACTION_UP = 4,
    KEY_ACTION_DOWN = 5,
    KEY_ACTION_LEFT = 6,
    KEY_ACTION_RIGHT = 7,
    KEY_ACTION_BACKSPACE = 8,
    KEY_ACTION_ENTER = 9,
    KEY_ACTION_LATIN = 10,    // "Eng"
    KEY_ACTION_CYRILLIC = 11, // "Рус" / "Укр"
};

struct ScreenKey {
    // The label is UTF-8 text, kept in the game character set.
    ScreenKey(const char* utf8Label, int32_t keyAction);
    ~ScreenKey();
    ScreenKey(const ScreenKey&) = delete;
    ScreenKey& operator=(const ScreenKey&) = delete;

    char* label = nullptr; // game character set, null for icon keys
    int8_t character = 0;  // first byte of the label, 0 for function keys
    int32_t action = KEY_ACTION_CHARACTER;
    int32_t textId = -1;
    sprite* icon = nullptr;
    int32_t iconOffsetX = 0;
    int32_t iconOffsetY = 0;
};

struct ScreenKeyRect {
    int32_t x = 0, y = 0, width = 0, height = 0;
};

struct ScreenKeyboard {
    int32_t page = KEYBOARD_PAGE_LATIN_LOWER;
    int32_t anchorY = 0;
    int32_t x = 0, y = 0;
    int32_t height = 0;
    int32_t width = 0;
    int32_t gapX = 3, gapY = 3;
    int32_t unitWidth[SCREEN_KEYBOARD_PAGES] = {};
    int32_t keyHeight = 0;
    uint8_t panelColour[3] = {50, 50, 50};
    uint8_t keyColour[3] = {100, 100, 100};
    uint8_t pressedKeyColour[3] = {70, 255, 70};
    uint8_t labelColour[3] = {255, 255, 255};
    uint8_t pressedLabelColour[3] = {100, 100, 100};
    float slotWidths[SCREEN_KEYBOARD_SLOTS] = {};
    ScreenKey* keys[SCREEN_KEYBOARD_SLOTS] = {};
    sprite* icons[SCREEN_KEYBOARD_ICONS] = {};
    std::vector<TextMeshPart> labelMeshes[SCREEN_KEYBOARD_PAGES];
    font* keyFont = nullptr;
    font* previewFont = nullptr;
    uint64_t slideTimer = 0;  // on the real-time Timer
    uint64_t repeatTimer = 0; // on the real-time Timer
    int32_t repeatPhase = 0;  // 0 none, 1 waiting for the first repeat, 2 repeating
    // Slide positions: y moves from slideFrom to slideTo (the timer writes y).
    int32_t slideFrom = 0, slideTo = 0;
    bool fieldAllowsCyrillic = true;
    bool cyrillicAvailable = false;
    bool lettersWereCyrillic = false;
    int32_t pressX = 0, pressY = 0;
    int32_t language = 0;
    // The bottom y of the text field being edited (0 none).
    int32_t fieldBottom = 0;
    // Whether the field being edited is one line (Enter slides the keyboard out).
    bool fieldSingleLine = true;
};

extern ScreenKeyboard g_screenKeyboard;
// The keyboard's visibility state, 0 while hidden (KEYBOARD_HIDDEN ..).
extern int32_t g_screenKeyboardState;

// Chooses the key and preview fonts for the language and screen, then builds.
void select_keyboard_font();
void screen_keyboard_build();
// plainText: page 0 to 1 and 3 to 4; otherwise 1 to 0 and 4 to 3.
void screen_keyboard_set_page_for_field(bool plainText);
void screen_keyboard_shift_for_sentence();
void screen_keyboard_update();
void screen_keyboard_draw();
void screen_keyboard_press(const ScreenKey* key);
void screen_keyboard_free_sprites();
void screen_keyboard_free_keys();
void screen_keyboard_free_glyphs();
void screen_keyboard_shutdown();

// Slides the keyboard in (from below the screen up to its anchor) or out.
void screen_keyboard_show();
void screen_keyboard_hide();
// Hidden at once, timers removed (the screens' exits and graphics release).
void screen_keyboard_hide_now();

// The slot of a page, row and column, and the key in it (null = empty).
int screen_keyboard_slot(int page, int row, int column);
// The rectangle of the key in a slot of the current geometry (false: empty slot).
bool screen_keyboard_key_rect(int slot, ScreenKeyRect* out);
// The y of the keyboard's top edge while it shows (the screen height while hidden).
int32_t screen_keyboard_top();
