#pragma once
// The items of a menu: the base `menuitem` with its position, flags, radio
// id and grown hit box, and the item kinds `fontitem` (a line of text),
// `spritem` (a sprite with up to four state pictures) and `checkitem` (a
// check box). The 3D item `objitem` lives in objitem.h. The menu that holds
// an item lays it out and grows its hit box; the item draws itself at the
// menu's offset and answers hit tests against the pointer.

#include <cstdint>

class font;
class sprite;

// Construction types.
constexpr int MENUITEM_NORMAL = 0;
constexpr int MENUITEM_LABEL = 1;  // visible, not selectable
constexpr int MENUITEM_HIDDEN = 2; // invisible

// Hit-box classes; the menu grows each class's small items toward its target.
constexpr int MENU_HITBOX_TEXT = 0;
constexpr int MENU_HITBOX_OBJECT = 1;
constexpr int MENU_HITBOX_SPRITE = 2;
constexpr int MENU_HITBOX_CHECK = 3;
constexpr int MENU_HITBOX_CLASSES = 4;

constexpr int FONTITEM_TEXT_MAX = 249;

// Sprite states of a spritem.
constexpr int SPRITEM_NORMAL = 0;
constexpr int SPRITEM_HIGHLIGHTED = 1;
constexpr int SPRITEM_DISABLED = 2;
constexpr int SPRITEM_PRESSED = 3;
constexpr int SPRITEM_STATES = 4;

class menuitem {
public:
    // 1 a label (not selectable), 2 invisible, else visible and selectable.
    explicit menuitem(int type = MENUITEM_NORMAL);
    virtual ~menuitem() = default;
    menuitem(const menuitem&) = delete;
    menuitem& operator=(const menuitem&) = delete;

    // Draws at the menu offset: the base records the absolute position and
    // marks the item drawn.
    virtual void draw(int32_t offsetX, int32_t offsetY);
    // The per-frame state change; suppress 1 forbids highlighting.
    virtual void update(bool leftClick, bool rightClick, bool suppress);
    // 1 when the pointer lies in the (grown) hit box; never before the first draw.
    virtual int hit_test();
    // The item's rectangle in menu coordinates.
    virtual void get_rect(int32_t* left, int32_t* right, int32_t* top, int32_t* bottom);
    virtual int32_t width() { return 0; }
    virtual int32_t height() { return 0; }
    virtual int hitbox_class() const = 0;
    virtual bool is_highlighted() { return highlighted != 0; }

    int32_t freeWord = 0;
    void* userData = nullptr; // row data of tables, tackle of the tackle panels
    int32_t visible = 1;
    int32_t selectable = 1;
    int32_t highlighted = 0;
    int32_t x = 0, y = 0;       // relative to the menu's draw offset
    int32_t absX = 0, absY = 0; // where it was last drawn
    int32_t id = -1;            // items sharing an id other than -1 are a radio group
    bool drawn = false;
    bool grownH = false, grownV = false;
    // The growth is the menu layout's own, redone whenever the layout is;
    // growth set by the item's owner is kept.
    bool grownByLayout = false;
    int32_t leftMargin = 0, rightExtent = 0, topMargin = 0, bottomExtent = 0;
    // When false a hit also needs the left press point in the box (unless
    // the right button is held).
    bool pointerOnlyHit = true;

protected:
    // The hit box of a w x h item grown by the layout, widened by pad
    // (left, right, top, bottom added to the edges; may be null).
    void hit_box(int32_t w, int32_t h, const int32_t* pad, int32_t* l, int32_t* r, int32_t* t,
                 int32_t* b);
    // The test of a plain, sprite or check item of w x h.
    int box_hit_test(int32_t w, int32_t h);
};

// Highlighting is off when suppressed, or while the pointer is idle with
// the left button up (a pointer that has not moved yet, or touch use).
bool menuitem_highlight_allowed(bool suppress);

class fontitem : public menuitem {
public:
    // Colours 0xRRGGBB; remembers font and colours as the last style.
    fontitem(font* f, uint32_t normalColour, uint32_t disabledColour, uint32_t highlightColour,
             int type, const char* text);
    // An item with the style the last fontitem was made with.
    static fontitem* fontitem_with_last_style(const char* text, int type);

    void draw(int32_t offsetX, int32_t offsetY) override;
    void update(bool leftClick, bool rightClick, bool suppress) override;
    int hit_test() override;
    void get_rect(int32_t* left, int32_t* right, int32_t* top, int32_t* bottom) override;
    int32_t width() override { return textWidth; }
    int32_t height() override { return textHeight; }
    int hitbox_class() const override { return MENU_HITBOX_TEXT; }

    // A new text (cut to 249 characters), measured again.
    void set_text(const char* newText);
    // Measures the text again (after a change of font or text).
    void measure();

    font* fnt = nullptr;
    int32_t fontWord = 0;
    char text[FONTITEM_TEXT_MAX + 1] = {};
    int32_t textWidth = 0, textHeight = 0;
    uint32_t normalColour = 0, disabledColour = 0, highlightColour = 0;
    // Drawn over an outline (dark round pale letters, pale round dark ones):
    // for texts that lie on a picture rather than a panel.
    uint8_t outlined = 0;
};

// The outline that stands out most from a text colour: near-black for a
// pale text, near-white for a dark one (0xRRGGBB).
uint32_t text_outline_colour(uint32_t textColour);

class spritem : public menuitem {
public:
    // Loads and owns the four state sprites; a null path leaves the state
    // empty, and a file that cannot be read counts as empty.
    spritem(const char* normalPath, const char* highlightedPath, const char* disabledPath,
            const char* pressedPath, int type);
    ~spritem() override;
    // Already loaded sprites, not owned (any may be null).
    static spritem* spritem_from_sprites(sprite* normal, sprite* highlighted, sprite* disabled,
                                         sprite* pressed, int type);
    // One owned sprite whose frames serve all four states: frame 1 normal
    // and disabled, the given frames highlighted and pressed.
    static spritem* spritem_from_frames(const char* path, int32_t highlightedFrame,
                                        int32_t pressedFrame, int type = MENUITEM_NORMAL);
    // The same with a frame for each of the four states (1-based, -1 animates).
    static spritem* spritem_from_frames(const char* path, int32_t normalFrame,
                                        int32_t highlightedFrame, int32_t disabledFrame,
                                        int32_t pressedFrame, int type);
    // Takes over another item's position, visibility, enabled state and the
    // state it shows (its sprites stay its own).
    void copy_state_from(const spritem& other);

    void draw(int32_t offsetX, int32_t offsetY) override;
    void update(bool leftClick, bool rightClick, bool suppress) override;
    int hit_test() override;
    int32_t width() override;
    int32_t height() override;
    int hitbox_class() const override { return MENU_HITBOX_SPRITE; }

    void set_sprite_scale(float sx, float sy);
    // The state sprite of a state with the fallbacks the update uses; null
    // only when the item has no sprite at all.
    sprite* state_sprite(int state) const;
    // Frame of each state: 1-based, -1 lets the sprite animate.
    void set_state_frames(int32_t normal, int32_t highlighted, int32_t disabled, int32_t pressed);

    sprite* current = nullptr;
    sprite* states[SPRITEM_STATES] = {};
    bool owned[SPRITEM_STATES] = {};
    int32_t frames[SPRITEM_STATES] = {-1, -1, -1, -1};
    int32_t fixedFrame = -1;

private:
    spritem() : menuitem(MENUITEM_NORMAL) {}
    void show_state(int state);
};

class checkitem : public menuitem {
public:
    // Style 0 the "chk_b" pictures, 1 the "chk_bb" pictures, else none.
    checkitem(int style, bool checked);
    ~checkitem() override;

    void draw(int32_t offsetX, int32_t offsetY) override;
    void update(bool leftClick, bool rightClick, bool suppress) override;
    int hit_test() override;
    int32_t width() override;
    int32_t height() override;
    int hitbox_class() const override { return MENU_HITBOX_CHECK; }

    // 0 checked, 1 unchecked, 2 checked disabled, 3 unchecked disabled.
    spritem* boxes[4] = {};
    bool checked = false;

private:
    spritem* shown_box() const;
};
