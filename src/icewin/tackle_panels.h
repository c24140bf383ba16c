#pragma once
// The three pop-up panels of tackle changes at the hole: the bait box (ten
// bait buttons with the amounts left), the lure box (three tabs of 16 lure
// buttons, marking the lures that sit on a rod) and the rod rack (up to four
// rods). Each is a background sprite and a menu of sprite buttons drawn at
// a position the caller gives; every button position is relative to it.
// The caller reads a panel's result and chosen item after each draw and
// resets the result once it has acted on it.
//
// A panel shows the tackle box it was last refreshed from; refreshing from
// no box empties it (the start-up loader builds the panels from a
// temporary box that is deleted right after).

#include <cstdint>

class TackleBox;
class Lure;
class menu;
class sprite;

// Results.
constexpr int32_t PANEL_NOTHING = 0;
constexpr int32_t BAIT_PANEL_CHOSEN = 1;
constexpr int32_t BAIT_PANEL_CLOSE = 2;
constexpr int32_t ROD_PANEL_CHOSEN = 1;
constexpr int32_t ROD_PANEL_CLOSE = 2;
constexpr int32_t LURE_PANEL_PUT_ON = 1; // put the lure on the active rod
constexpr int32_t LURE_PANEL_TO_ROD = 2; // switch to the rod that carries it
constexpr int32_t LURE_PANEL_CLOSE = 5;
constexpr int32_t LURE_PANEL_MIRRORED = 6; // put it on without using bait

constexpr int32_t LURE_PANEL_TABS = 3;
constexpr int32_t LURE_PANEL_BUTTONS = 16;
// The second background of a tab sits this far right of the first.
constexpr int32_t LURE_PANEL_SECOND_BACKGROUND_X = 191;

class BaitPanel {
public:
    explicit BaitPanel(TackleBox* box);
    ~BaitPanel();
    BaitPanel(const BaitPanel&) = delete;
    BaitPanel& operator=(const BaitPanel&) = delete;

    // The close button and one button per bait with stock.
    void refresh(TackleBox* box);
    // The frame's step: input, result, drawing. 0.
    int32_t draw(int32_t x, int32_t y);
    // The bait number 0..9 of the chosen button, -1 when none.
    int32_t chosenBait() const;
    // Enables the buttons of the baits the lure takes (all off without one).
    void updateButtons(const Lure* lure);

    TackleBox* box = nullptr;
    menu* buttons = nullptr;
    sprite* background = nullptr;
    int32_t result = PANEL_NOTHING;
    int32_t chosenIndex = 0;
};

class LurePanel {
public:
    explicit LurePanel(TackleBox* box);
    ~LurePanel();
    LurePanel(const LurePanel&) = delete;
    LurePanel& operator=(const LurePanel&) = delete;

    // Updates the lure buttons in place: available lures shown, lost ones
    // hidden, the rod-marked look where a rod carries the lure.
    void refresh(TackleBox* box);
    int32_t draw(int32_t x, int32_t y);
    // Ignored for a tab outside 0..2 and for the tab shown.
    void selectTab(int32_t tab);

    TackleBox* box = nullptr;
    menu* tabBar = nullptr; // tab buttons 0..2, close button 3
    menu* lureMenus[LURE_PANEL_TABS] = {};
    sprite* backgrounds[LURE_PANEL_TABS][2] = {};
    int32_t rodMarkers[LURE_PANEL_TABS * LURE_PANEL_BUTTONS] = {};
    int32_t shownTab = -1;
    int32_t result = PANEL_NOTHING;
    int32_t chosenLure = 0; // index within the shown tab

private:
    // The rod 0..3 carrying the lure, -1 none (or no box).
    int32_t carrierOf(int32_t tab, int32_t index) const;
};

class RodPanel {
public:
    explicit RodPanel(TackleBox* box);
    ~RodPanel();
    RodPanel(const RodPanel&) = delete;
    RodPanel& operator=(const RodPanel&) = delete;

    // The close button and one button per owned rod.
    void refresh(TackleBox* box);
    int32_t draw(int32_t x, int32_t y);
    // The rod number of the chosen button, -1 when none.
    int32_t chosenRod() const;
    // Makes the button of that rod the chosen one (nothing when none).
    void selectRod(int32_t rod);

    TackleBox* box = nullptr;
    menu* buttons = nullptr;
    sprite* background = nullptr;
    int32_t result = PANEL_NOTHING;
    int32_t chosenIndex = 1;
};
