// The ice-hole view's link into the session: the HUD, the HUD bar and the
// lake and depth maps, behind the view's own interface.
#include "session/hole_view_hud_link.h"

#include "icewin/hole_view_hud.h"
#include "session/game.h"
#include "session/game_area.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/lake_map_overlay.h"
#include "session/message_pane.h"

// The view's item numbers are declared apart from the bar's. A value changed on one side alone
// stops the build here rather than letting the view address the wrong icon. The bar's item 10, the
// view mode, is not among the compared pairs.
static_assert(HOLE_BAR_DRILL == HUD_BAR_DRILL && HOLE_BAR_HOLE == HUD_BAR_HOLE &&
                  HOLE_BAR_LURE == HUD_BAR_LURE && HOLE_BAR_BAIT == HUD_BAR_BAIT &&
                  HOLE_BAR_ROD == HUD_BAR_ROD && HOLE_BAR_HOLE_ACTION == HUD_BAR_HOLE_ACTION &&
                  HOLE_BAR_BITE == HUD_BAR_BITE && HOLE_BAR_FLASHLIGHT == HUD_BAR_FLASHLIGHT &&
                  HOLE_BAR_LAKE_MAP == HUD_BAR_LAKE_MAP && HOLE_BAR_DEPTH_MAP == HUD_BAR_DEPTH_MAP,
              "the hole view numbers the bar's items as the bar does");

namespace {

// Holds no state of its own. Without a HUD the drawing and message calls do nothing and the
// queries give a neutral answer.
class HoleViewHudLink final : public HoleViewHud {
public:
    bool hasHud() const override { return g_hud != nullptr; }
    void updateHud() override {
        if (g_hud) g_hud->update();
    }
    void drawHud() override {
        if (g_hud) g_hud->draw(g_hud->originX, g_hud->originY);
    }
    int showText(const char* text, uint32_t colour) override {
        return g_hud ? g_hud->showText(text, colour) : 0;
    }
    void showCatchMessage(const char* text) override {
        if (g_hud) g_hud->showCatchMessage(text);
    }
    // The hold time is set even when the HUD has no main pane; only the text is then dropped. A
    // lone newline in the same colour makes the blank line.
    void showMessage(int32_t ms, const char* text, uint32_t colour, bool blankLine) override {
        GameHud* hud = g_hud;
        if (!hud) return;
        hud->showMessages(ms);
        if (!hud->mainPane) return;
        hud->mainPane->addText(text, colour);
        if (blankLine) hud->mainPane->addText("\n", colour);
    }
    void startOverlay(int32_t face, int32_t durationMs) override {
        if (g_hud) g_hud->startOverlay(face, durationMs);
    }
    // Without a HUD the overlay counts as finished, so code that waits for its end is not held up.
    bool overlayFinished() override { return !g_hud || g_hud->overlayFinished(); }
    bool chatShown() const override { return g_hud && g_hud->chatShown; }
    int32_t chatPaneState() const override { return g_hud ? g_hud->chatPaneState : 0; }
    int32_t selectedMember() const override { return g_hud ? g_hud->selectedMember : -1; }
    TimerHandle resultsTimer() const override { return g_hud ? g_hud->resultsTimer : 0; }

    menu* iconBar() const override { return g_hudBar; }
    // Both pointers must be valid. The values are those last worked out by
    // compute_hud_bar_positions.
    void iconBarOrigin(int32_t* x, int32_t* y) const override {
        *x = g_hudBarX;
        *y = g_hudBarY;
    }

    void drawMaps() override {
        draw_lake_map_position();
        draw_lake_map_overlay(false);
    }
    bool inActiveArea(int32_t x, int32_t z) const override {
        return game_point_in_active_area(x, z);
    }
    HoleViewGame* currentGame() const override { return g_game; }
};

} // namespace

// Made at the first call and kept until the program ends. Each call returns the same object, so
// the caller must not delete it.
HoleViewHud* hole_view_hud_link() {
    static HoleViewHudLink link;
    return &link;
}
