/*
 * Works out how far the view may move around a human and where that human is heading. Both
 * functions fall back on the human chosen by g_followedPlayerIndex and cope with there being none.
 */
#include "session/in_game_view_standin.h"

#include <algorithm>

#include "lake/lake.h"
#include "people/human.h"
#include "session/game.h"

int32_t g_followedPlayerIndex = -1;
int32_t g_spectatorCameraMode = 0;
int32_t g_mapDragState = 0;

namespace {

constexpr int32_t kPanRadius = 20000;

human* followed_human() {
    return g_followedPlayerIndex == -1 ? g_ownHuman : game_human_at(g_followedPlayerIndex);
}

} // namespace

void reachable_view_bounds(int32_t* minX, int32_t* maxX, int32_t* minY, int32_t* maxY, bool) {
    const human* h = followed_human();
    const int32_t hx = h ? h->x : 0, hy = h ? h->y : 0;
    int32_t x0 = -kPanRadius, x1 = kPanRadius, y0 = -kPanRadius, y1 = kPanRadius;
    if (g_lake) {
        // Limits are kept relative to the human until the end. With hx = 5000 and xExtent = 60000,
        // x0 is 1500 - 5000 = -3500 and x1 stays 20000, giving 1500 to 25000.
        x0 = std::max(x0, 1500 - hx);
        x1 = std::min(x1, g_lake->xExtent - hx);
        y0 = std::max(y0, 1500 - hy);
        y1 = std::min(y1, g_lake->yExtent - hy);
    }
    if (minX) *minX = x0 + hx;
    if (maxX) *maxX = x1 + hx;
    if (minY) *minY = y0 + hy;
    if (maxY) *maxY = y1 + hy;
}

void get_view_focus_position(int32_t* x, int32_t* y, human* who, bool preferOrder) {
    human* h = who ? who : followed_human();
    int32_t fx = 0, fy = 0;
    if (h) {
        // An order counts only for a computer human without a target of its own.
        const bool ordered =
            preferOrder && h->controlKind == HUMAN_CONTROL_COMPUTER && !h->ownTarget;
        fx = ordered ? h->orderedX : h->targetX;
        fy = ordered ? h->orderedY : h->targetY;
    } else if (g_game && g_lake) {
        lake_start_area_centre(g_game->startAreaIndex, &fx, &fy);
    }
    if (x) *x = fx;
    if (y) *y = fy;
}
