#pragma once
// What the ice-hole view asks of the game session it is shown in: the
// HUD's messages, frame step and timed-action face, the HUD bar it keeps
// its icons in, the lake and depth maps drawn over it, and the values it
// reads of the game (the team captain, the map switches, the weather, the
// areas). The view lies below the session, so it reaches them through these
// two sides only; the session fills them (its hole-view link) when it builds
// the view and when a game begins. Main thread only.

#include <cstdint>

#include "core/timer.h"

class menu;

// The HUD bar's items the view uses, in the bar's own numbering.
constexpr int32_t HOLE_BAR_DRILL = 0;
constexpr int32_t HOLE_BAR_HOLE = 1;
constexpr int32_t HOLE_BAR_LURE = 2;
constexpr int32_t HOLE_BAR_BAIT = 3;
constexpr int32_t HOLE_BAR_ROD = 4;
constexpr int32_t HOLE_BAR_HOLE_ACTION = 5;
constexpr int32_t HOLE_BAR_BITE = 6;
constexpr int32_t HOLE_BAR_FLASHLIGHT = 7;
constexpr int32_t HOLE_BAR_LAKE_MAP = 8;
constexpr int32_t HOLE_BAR_DEPTH_MAP = 9;

// The game the view is linked to.
class HoleViewGame {
public:
    virtual ~HoleViewGame() = default;
    virtual bool isTeamCaptainGame() const = 0;
    // Switches the lake map (0) or the depth map (1) on or off; the other
    // one closes.
    virtual void toggleMap(int32_t map) = 0;
    // The weather's precipitation: 0 none, 1 light, 2 heavy.
    virtual int32_t precipitation() const = 0;
    virtual bool isAreaGame() const = 0;
    // The lake point (x, z) lies in the game's current area; false while
    // it has none.
    virtual bool inCurrentArea(int32_t x, int32_t z) const = 0;
};

// The session around the view: its one HUD (absent before the start-up
// loader makes it and after the graphics release; every call then does
// nothing and answers as without a HUD), the HUD bar, the maps and the
// session's current game.
class HoleViewHud {
public:
    virtual ~HoleViewHud() = default;

    // ---- the HUD ----
    virtual bool hasHud() const = 0;
    // The HUD's frame step, then its drawing at its own origin.
    virtual void updateHud() = 0;
    virtual void drawHud() = 0;
    // The lines written.
    virtual int showText(const char* text, uint32_t colour) = 0;
    virtual void showCatchMessage(const char* text) = 0;
    // The message period of ms, then the text (and with blankLine an empty
    // line) in the main pane.
    virtual void showMessage(int32_t ms, const char* text, uint32_t colour, bool blankLine) = 0;
    // The timed-action face (0..4) and its pie over durationMs.
    virtual void startOverlay(int32_t face, int32_t durationMs) = 0;
    // True without a HUD.
    virtual bool overlayFinished() = 0;
    virtual bool chatShown() const = 0;
    virtual int32_t chatPaneState() const = 0;
    // The team member the captain has chosen; -1 none.
    virtual int32_t selectedMember() const = 0;
    // The game Timer's timer of the results on show; 0 none.
    virtual TimerHandle resultsTimer() const = 0;

    // ---- the HUD bar ----
    // Null before the bar is built.
    virtual menu* iconBar() const = 0;
    virtual void iconBarOrigin(int32_t* x, int32_t* y) const = 0;

    // ---- the maps and the current game ----
    // The depth map and the lake map over the view while the current
    // game's map switches ask for them (without the view direction).
    virtual void drawMaps() = 0;
    // The lake point (x, z) lies in the current game's active area.
    virtual bool inActiveArea(int32_t x, int32_t z) const = 0;
    // The session's current game; null between games.
    virtual HoleViewGame* currentGame() const = 0;
};

// The session's side, set by the session when it builds the view; the view
// takes its HUD and bar from it while it has none linked. Null before.
extern HoleViewHud* g_holeViewHud;
