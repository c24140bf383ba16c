#pragma once
// menu: an ordered list of items laid out from a running position. It grows
// the hit boxes of small items toward a target size (never past the midpoint
// to a neighbour), tracks the item under the pointer, latches the item on
// which a press began, times how long a button is held on an item, turns
// items sharing an id into a radio group and can let the user drag an item.
// Owners call update once a frame, then the queries, then draw. A menu
// reads no keys.

#include <cstdint>
#include <vector>

#include "ui/widgets/menuitem.h"

// Hover modes.
constexpr int32_t MENU_HOVER_LATCHED_ONLY = 0; // only the item the press began on
constexpr int32_t MENU_HOVER_ANY = 1;
constexpr int32_t MENU_HOVER_WHILE_LATCHED = 2; // any item, only while a press is latched

// A button held this long (game ms) on one item is a long press.
constexpr uint32_t MENU_LONG_PRESS_MS = 1500;
// The pointer must move more than this from the press point to start a drag.
constexpr int32_t MENU_DRAG_THRESHOLD = 5;

class menu {
public:
    menu();
    // Deletes every item.
    virtual ~menu();
    menu(const menu&) = delete;
    menu& operator=(const menu&) = delete;

    // Virtual slots in this order: drag mode, draw, update, layout.
    virtual void set_drag_mode(bool on);
    virtual void draw(int32_t x, int32_t y);
    virtual void update();
    virtual void layout();

    // Places the item at the running position, appends it (the menu owns it)
    // and advances; the item's index, -1 for null.
    int add_item(menuitem* item);
    int add_item_at(int32_t atX, int32_t atY, menuitem* item);
    int push_item(menuitem* item);
    // The new item takes the old one's place and flags; the old is deleted.
    // 0, or -1 for a bad index or a null item.
    int replace_item(int index, menuitem* item);
    // 0, or -1 for a bad index.
    int enable_item(int index);
    int disable_item(int index);
    int show_item(int index);
    int hide_item(int index);
    menuitem* get_item(int index) const;
    int item_count() const { return static_cast<int>(items.size()); }
    // Deletes every item and resets the running position to (0, 0).
    void clear_items();

    // 1 a left click on the hovered item (the click sound plays), 2 a right
    // click on it, else 0.
    int clicked();
    // The first visible item whose hit test succeeds, selectable or not; -1.
    int item_under_mouse();
    // Position within the group of the first member that is not selectable; -1.
    int chosen_index_in_group(int32_t groupId);
    // 0 nothing held, 1 held with the pointer over an item, 2 over none.
    int press_state();
    // The held item once it has been held more than 1500 ms, else -1.
    int long_press_item();
    // Sets every hit-box class's target to (w, h).
    void set_hitbox_targets(int32_t w, int32_t h);

    std::vector<menuitem*> items;
    bool advanceByHeight = true;
    bool advanceByWidth = false;
    int32_t stepY = 5;
    int32_t stepX = 0;
    bool centre = false; // the running x is the centre of each added item
    int32_t runX = 0, runY = 0;
    int32_t hovered = -1;
    bool holding = false;
    uint32_t holdStart = 0;
    int32_t heldIndex = -1;
    bool clickSoundOn = true;
    int32_t clickSoundId = 0;
    double clickVolume = 1.0;
    bool layoutValid = false;
    int32_t hitTargets[MENU_HITBOX_CLASSES][2] = {{150, 100}, {70, 70}, {70, 70}, {70, 70}};
    int32_t hoverMode = MENU_HOVER_ANY;
    int32_t pressedIndex = -1;
    int32_t draggedIndex = -1;
    bool dragMode = false;
    int32_t dragStartX = 0, dragStartY = 0;

protected:
    // Clears the press latch when no button is held and nothing clicked.
    void release_idle_latch();
    // Makes the clicked member of a radio group the chosen one.
    void radio_step();
    void drag_step();
    // Puts a dragged item back and ends the drag.
    void end_drag();
};

// The click of this frame regardless of items: 1 left, 2 right, 0 none.
int menu_mouse_click();
