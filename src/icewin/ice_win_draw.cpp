// The hole view on screen: the frame and the hole picture, the depth bar,
// the ice rim, the underwater scene with the lure, the fish, the rod and
// the line, the snow in the hole, the flashlight at night, and the 2D
// overlay of icons, panels, the live-bait close-up and the HUD.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "career/challenge/challenge_game.h"
#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "icewin/depth_bar.h"
#include "icewin/fishing_line.h"
#include "icewin/hole_scene.h"
#include "icewin/hole_view_hud.h"
#include "icewin/ice_win.h"
#include "icewin/rod_model.h"
#include "icewin/tackle_panels.h"
#include "icewin/tackle_sidebar.h"
#include "lake/fish_species.h"
#include "lake/lake.h"
#include "people/human.h"
#include "records/records.h"
#include "render/camera.h"
#include "render/font.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "render/primitives_2d.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "render/surface_mixer.h"
#include "render/texture_wrapper.h"
#include "tackle/live_bait.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

constexpr uint32_t kHintColour = 0x31696B;

// The game whose weather falls as snow in the hole: the one linked to the
// view, else the session's current one.
HoleViewGame* weather_game(const IceWin* view) {
    HoleViewGame* game = view ? view->gameLink : nullptr;
    if (!game && g_holeViewHud) game = g_holeViewHud->currentGame();
    return game;
}

bool lure_drawn_in(int32_t state, int32_t initial) {
    return state == initial || state == 7 || state == 10 || state == 11 || state == 13 ||
           state == 14 || state == 32;
}

// The lure hangs in the water on the line: sinking, jigging, moving between
// zones, hooking and pulling a fish that will not fit. Seen through the
// water where the view looks.
bool lure_in_water_in(int32_t state) {
    switch (state) {
    case 2:
    case 4:
    case 5:
    case 6:
    case 8:
    case 9:
    case 12:
    case 17:
    case 18:
    case 19:
    case 34:
        return true;
    default:
        return false;
    }
}

// A scene point on screen through the view's camera and the current
// viewport; false when it lies behind the eye.
bool scene_to_screen(const camera* view, const ScenePoint& p, double* x, double* y) {
    const float v[4] = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z),
                        1.0f};
    float e[4], c[4];
    const auto& V = view->view.m;
    const auto& P = view->projection.m;
    for (int col = 0; col < 4; ++col)
        e[col] = v[0] * V[0][col] + v[1] * V[1][col] + v[2] * V[2][col] + v[3] * V[3][col];
    for (int col = 0; col < 4; ++col)
        c[col] = e[0] * P[0][col] + e[1] * P[1][col] + e[2] * P[2][col] + e[3] * P[3][col];
    if (!(c[3] > 0.0f)) return false;
    int32_t px = 0, py = 0;
    viewport_to_pixels(&px, &py, c[0] / c[3], c[1] / c[3]);
    *x = px;
    *y = py;
    return true;
}

// The share of the water disc's half axes the lure keeps inside, so that
// the whole lure stands within the water.
constexpr double LURE_DISC_SHARE = 0.8;

// The farthest any corner of the model's parts stands on screen from the
// point (x, y), as the model was last drawn in the current viewport.
double screen_reach(const Hier_obj* model, double x, double y) {
    double reach = 0;
    for (int32_t p = 0; p < model->partCount; ++p) {
        const Hier_part* part = model->parts[p];
        if (!part || part->hidden || !part->model) continue;
        for (int32_t v = 0; v < part->model->vertexCount; ++v) {
            double at[3] = {};
            if (model->get_point_position(p, v, at, 2) == 0)
                reach = std::max(reach, std::hypot(at[0] - x, at[1] - y));
        }
    }
    return reach;
}

} // namespace

void IceWin::measureLureReach(const ScenePoint& at) {
    double x = 0, y = 0;
    lureScreenReach = lureModel && view && scene_to_screen(view, at, &x, &y)
                          ? screen_reach(lureModel, x, y)
                          : 0.0;
}

ScenePoint IceWin::keepInWaterDisc(const ScenePoint& at, double reach) const {
    double cx = 0, cy = 0, rx = 0, ry = 0;
    if (!view || !pictures.waterDisc(viewX, viewY, holeSize, &cx, &cy, &rx, &ry)) return at;
    // The whole model inside: its reach off the edge (with room for the
    // turn it takes from one frame to the next), never less than the share
    // that keeps a small one clear of the rim.
    const double room = reach > 0 ? reach * 1.1 + 2 : 0.0;
    rx = std::max(1.0, std::min(rx * LURE_DISC_SHARE, rx - room));
    ry = std::max(1.0, std::min(ry * LURE_DISC_SHARE, ry - room));
    double x = 0, y = 0;
    if (!scene_to_screen(view, at, &x, &y)) return at;
    const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
    if (d <= 1.0) return at;
    // The point of the disc's edge on the way to its centre, reached by
    // moving the point sideways at its own depth: a few Newton steps over
    // the projection, measured by moves along x and z long enough to show
    // on whole pixels.
    const double tx = cx + (x - cx) / d, ty = cy + (y - cy) / d;
    constexpr double STEP = 40.0;
    ScenePoint p = at;
    for (int i = 0; i < 8; ++i) {
        double px = 0, py = 0, ax = 0, ay = 0, bx = 0, by = 0;
        if (!scene_to_screen(view, p, &px, &py) ||
            !scene_to_screen(view, {p.x + STEP, p.y, p.z}, &ax, &ay) ||
            !scene_to_screen(view, {p.x, p.y, p.z + STEP}, &bx, &by))
            return at;
        const double ex = tx - px, ey = ty - py;
        if (std::abs(ex) < 0.5 && std::abs(ey) < 0.5) break;
        const double j11 = (ax - px) / STEP, j21 = (ay - py) / STEP;
        const double j12 = (bx - px) / STEP, j22 = (by - py) / STEP;
        const double det = j11 * j22 - j12 * j21;
        if (std::abs(det) < 1e-9) break;
        p.x += (ex * j22 - ey * j12) / det;
        p.z += (ey * j11 - ex * j21) / det;
    }
    return p;
}

ScreenPoint IceWin::entryInWaterDisc(ScreenPoint p) const {
    double cx = 0, cy = 0, rx = 0, ry = 0;
    if (!(p.x || p.y) || !pictures.waterDisc(viewX, viewY, holeSize, &cx, &cy, &rx, &ry)) return p;
    // The line meets the water inside the opening, a little off its rim.
    rx *= 0.95;
    ry *= 0.95;
    const double d = std::hypot((p.x - cx) / rx, (p.y - cy) / ry);
    if (d <= 1.0) return p;
    return {static_cast<int32_t>(std::lround(cx + (p.x - cx) / d)),
            static_cast<int32_t>(std::lround(cy + (p.y - cy) / d))};
}

void IceWin::depthBarPosition(int32_t* x, int32_t* y, bool leftEdge) const {
    int32_t barWidth = 0;
    if (depthBar && depthBar->scale) barWidth = depthBar->scale->frame_screen_width();
    ice_win_depth_bar_position(screenWidth(), sideOffset, barWidth,
                               depthBar ? depthBar->totalHeight() : 0, viewY, pictures.viewHeight,
                               leftEdge, x, y);
}

void IceWin::holePictureOrigin(int32_t* x, int32_t* y) const {
    int32_t bx = 0, by = 0;
    depthBarPosition(&bx, &by, false);
    pictures.holePictureOrigin(bx, viewY, holeSize, x, y);
}

void IceWin::drawHolePicture() {
    int32_t bx = 0, by = 0;
    depthBarPosition(&bx, &by, false);
    pictures.drawHolePicture(bx, viewY, holeSize);
}

void IceWin::layoutHoleFrame() {
    viewX = viewLeft();
    viewY = viewTop();
    pictures.drawFrame(viewX, viewY, holeSize);
}

void IceWin::drawIcePicture() {
    pictures.drawIce(viewX, viewY, holeSize);
}

void IceWin::placeDepthBar() {
    if (!depthBar) return;
    int32_t x = 0, y = 0;
    depthBarPosition(&x, &y, false);
    depthBar->x = x;
    depthBar->y = y;
}

void IceWin::applyLight() {
    const auto c = [](double v) { return static_cast<int32_t>(std::clamp(v, 0.0, 1.0) * 255); };
    const int32_t r = c(g_lightColour.r), g = c(g_lightColour.g), b = c(g_lightColour.b);
    for (int32_t size = 0; size < 2; ++size) {
        for (TextureWrapper* t : pictures.inner[size])
            if (t) t->set_tint(true, r, g, b);
        for (TextureWrapper* t : pictures.ice[size])
            if (t) t->set_tint(true, r, g, b);
    }
    int32_t rgb[3] = {0xFF, 0xFF, 0xFF};
    if (rod) std::copy(rod->lineColour, rod->lineColour + 3, rgb);
    const int32_t lr = rgb[0] * r / 255, lg = rgb[1] * g / 255, lb = rgb[2] * b / 255;
    lineColour = static_cast<uint16_t>(((lr >> 3) << 11) | ((lg >> 2) << 5) | (lb >> 3));
}

ScenePoint IceWin::lureScenePoint() const {
    return hole_scene_in_water(hole_scene_lure(pose.lure, base), depths.lureDepth,
                               depths.viewDepth);
}

void IceWin::drawScene() {
    const int32_t w = screenWidth();
    const int32_t b = ice_win_frame_border(w);
    const int32_t vx = viewX + b, vy = viewY + b;
    const int32_t vw = pictures.viewWidth - 2 * b, vh = pictures.viewHeight - 2 * b;
    if (!view || vw <= 0 || vh <= 0) return;
    // While the sidebar worker replaces the lure or the rod, neither is
    // drawn (nor the line, which hangs from both).
    const bool busy = modelsBusy();
    // 1: viewport, projection and the fixed camera.
    set_viewport(vx, vy, vw, vh);
    view->set_projection(HOLE_PROJECTION_W, HOLE_PROJECTION_H, HOLE_PROJECTION_D);
    view->set_view(HOLE_CAMERA_X, HOLE_CAMERA_Y, HOLE_CAMERA_Z, HOLE_CAMERA_TURN, HOLE_CAMERA_TILT,
                   HOLE_CAMERA_ROLL);
    const int32_t lureLight[3] = {0, 0, -200};
    // 2: the lure, where the view looks into the water.
    // Below the surface the lure is seen through the hole's opening: it
    // keeps inside the water disc on screen.
    ScenePoint lureAt = lureScenePoint();
    if (lureAt.y > HOLE_WATER_LEVEL) lureAt = keepInWaterDisc(lureAt, lureScreenReach);
    const double clarity = hole_water_clarity(depths.lureDepth, depths.viewDepth);
    const bool lureShown =
        !busy && lureModel && (lure_drawn_in(state, initialState()) || lure_in_water_in(state));
    if (lureShown && lureAt.y > HOLE_WATER_LEVEL && (lineEntry.x || lineEntry.y)) {
        // The line on from where it enters the water down to the lure.
        const ScreenPoint eye = lureLinePoint();
        const ScreenPoint entry = entryInWaterDisc({lineEntry.x, lineEntry.y});
        RodPoint tip, guide, butt;
        if (rod && !busy) rod->screenPoints(&tip, &guide, &butt);
        const uint16_t colour = hole_line_under_water(lineColour, clarity);
        if (eye.x || eye.y)
            for (const LineSegment& s : under_water_line({tip.x, tip.y}, entry, eye))
                draw_line_rgb565(s.a.x, s.a.y, s.b.x, s.b.y, colour);
    }
    if (lureShown) {
        const float angles[3] = {static_cast<float>(pose.lure[3]), static_cast<float>(pose.lure[4]),
                                 static_cast<float>(pose.lure[5])};
        hole_draw_through_water(lureModel, lureAt, angles, lureLight, clarity);
        measureLureReach(lureAt);
    }
    // 3: a fish turned to the player.
    const bool small = w < 1280;
    if (!busy && state == 33 && hookedFish) {
        fishPlacement[3] = poses.fishAngle;
        fishPlacement[0] = pose.lure[0];
        fishPlacement[1] = pose.lure[1];
        fishPlacement[2] = pose.lure[2];
        fishPlacement[4] = pose.lure[4];
        fishPlacement[5] = pose.lure[5];
        if (small) {
            set_viewport(vx, vy, vw, vh - 10);
            view->set_projection(HOLE_PROJECTION_W, HOLE_PROJECTION_H - 10, HOLE_PROJECTION_D);
        }
        ScenePoint fishAt = hole_scene_lure(fishPlacement, base);
        if (fishAt.y > HOLE_WATER_LEVEL) fishAt = keepInWaterDisc(fishAt, 0.0);
        const float angles[3] = {static_cast<float>(fishPlacement[3]),
                                 static_cast<float>(fishPlacement[4]),
                                 static_cast<float>(fishPlacement[5])};
        hole_draw_through_water(hookedFish, fishAt, angles, lureLight, 1.0);
        set_viewport(vx, vy, vw, vh);
        view->set_projection(HOLE_PROJECTION_W, HOLE_PROJECTION_H, HOLE_PROJECTION_D);
    }
    // 4: the fish hanging at the hook at the hole.
    if (!busy && state == ICE_STATE_LANDING && hookedFish && lureModel) {
        double hook[3] = {};
        if (lureModel->get_point_position(-1, -1, hook, 0) != 0) {
            debug_log_line("ICE_WIN: VETRKI has no koukku!");
            g_quitNow = 1;
        } else {
            // The fish swings by its own first angle, laid across the view
            // and turned to the camera.
            fishPlacement[3] = poses.fishAngle + HOLE_FISH_TURN;
            fishPlacement[4] = pose.lure[4] + 180;
            fishPlacement[5] = pose.lure[5] + HOLE_FISH_ACROSS;
            if (small) {
                set_viewport(vx + 2 * b, vy + 2 * b, vw - 4 * b, vh - 4 * b - 10);
                view->set_projection(HOLE_PROJECTION_W - 4 * b, HOLE_PROJECTION_H - 4 * b - 10,
                                     HOLE_PROJECTION_D);
            }
            const float angles[3] = {static_cast<float>(fishPlacement[3]),
                                     static_cast<float>(fishPlacement[4]),
                                     static_cast<float>(fishPlacement[5])};
            hole_draw_through_water(hookedFish, {hook[0], hook[1], hook[2]}, angles, lureLight,
                                    1.0);
            set_viewport(vx, vy, vw, vh);
            view->set_projection(HOLE_PROJECTION_W, HOLE_PROJECTION_H, HOLE_PROJECTION_D);
        }
    }
    // 5: rod and line always over lure and fish.
    clear_depth_buffer();
    // 6: the rod, the line under it, the rod lit, the line over the rod.
    if (rod && !busy) {
        const double load = jig.tipLoad(lureWeight);
        fullBend = static_cast<int32_t>(rod->bend(load));
        if (state != 26) {
            rod->rebuild();
            if (!rod->separatePieces && rod->assembled) {
                rod->assembled->scaleX = rod->assembled->scaleY = rod->assembled->scaleZ =
                    HOLE_ROD_SCALE;
                rod->assembled->scaleFlag = 1;
            }
            rod->setReelAngle(reelAngle);
        }
        int32_t light[3] = {0, 50, -100};
        if (rod->type == 0 || rod->type == 7) light[2] = -13;
        if (rod->type == 2) light[1] = 74;
        if (rod->type == 5) {
            light[0] = 206;
            light[1] = 85;
        }
        if (g_settings && g_settings->Details3D >= 3) {
            const int32_t x = light[0], z = light[2];
            light[0] = static_cast<int32_t>((x - z) * 0.7071);
            light[2] = static_cast<int32_t>((x + z) * 0.7071);
        }
        const ScenePoint at = hole_scene_rod(rod, pose, rest, base, holeSize);
        const int32_t rx = static_cast<int32_t>(at.x), ry = static_cast<int32_t>(at.y),
                      rz = static_cast<int32_t>(at.z);
        const double a = pose.turn * 0.01, t = pose.tilt * 0.01, r = pose.roll * 0.01;
        rod->draw(rx, ry, rz, light, 1, a, t, r);
        drawLine(state);
        clear_depth_buffer();
        rod->draw(rx, ry, rz, light, 0, a, t, r);
        drawLine(-2);
    } else if (!busy) {
        drawLine(state);
    }
    // 7: the snow falling in the hole.
    if (lakeLink && (!g_settings || g_settings->IceWindowSnowing)) {
        lakeLink->draw_screen_particles(
            hole_snow_opacity(weather_game(this) != nullptr, ice_win_snow_level()));
        clear_depth_buffer();
    }
    // 8, 9.
    updateFlashlight();
    set_viewport(0, 0, w, screenHeight());
}

void IceWin::updateFlashlight() {
    if (!lakeLink) return;
    if (g_lightLevel > 0.73) return;
    if (!lightHintShown && !g_pointerUnseen) {
        lightHintShown = 1;
        if (hudLink) hudLink->showText(get_text(1426), kHintColour);
    }
    const bool overIcon = iconMenu && iconMenu->item_under_mouse() >= 0;
    if (g_pointerInside && !lightLocked && !overIcon) {
        lightX = g_pointerX - static_cast<int32_t>(0.3 * pictures.viewWidth);
        lightY = g_pointerY - static_cast<int32_t>(0.2 * pictures.viewHeight);
    }
    const bool lightOn = g_settings && g_settings->flashLightOn;
    if (g_ctrlDown && !ctrlWasDown && lightOn) {
        lightLocked = !lightLocked;
        if (hudLink) hudLink->showText(get_text(lightLocked ? 1424 : 1425), kHintColour);
    }
    ctrlWasDown = g_ctrlDown;
    const bool shown = lightOn && (g_pointerInside || lightLocked);
    lakeLink->draw_night_overlay(shown, lightX, lightY,
                                 static_cast<int32_t>(HOLE_FLASHLIGHT_SPOT * pictures.viewWidth));
}

void IceWin::drawBaitAmount(int32_t x, int32_t y) {
    if (!iconMenu || iconMenu->item_count() < 4) return;
    TackleBox* box = tackle();
    if (!box) return;
    const BaitItem* bait = nullptr;
    if ((state == 21 || state == 26) && baitMenuItem >= 0)
        bait = box->bait(baitMenuItem);
    else
        bait = lure_bait_of(box);
    if (!bait || bait->step == 0) return;
    menuitem* item = iconMenu->get_item(HOLE_BAR_BAIT);
    font* f = g_smallFont;
    if (!item || !f) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", bait->amount());
    int32_t tx = 0, ty = 0;
    bait_amount_position(x, y, item->x, item->y, item->width(), item->height(), f->text_width(text),
                         f->line_height(), bait->number, item->highlighted == SPRITEM_PRESSED, &tx,
                         &ty);
    f->set_color(110, 110, 140);
    f->begin_shadow_default();
    f->draw_text(tx, ty, text);
    f->end_shadow();
}

void IceWin::drawPanels() {
    const int32_t w = screenWidth();
    const int32_t cls = ice_win_screen_class(w);
    const int32_t dx = sideOffset, dy = viewY - viewTop();
    static const int32_t kLure[3][2] = {{34, 60}, {309, 110}, {463, 165}};
    static const int32_t kOther[3][2] = {{173, 89}, {426, 121}, {639, 181}};
    if (state == ICE_STATE_LURE_PANEL && lurePanel)
        lurePanel->draw(kLure[cls][0] + dx, kLure[cls][1] + dy);
    else if (state == ICE_STATE_BAIT_PANEL && baitPanel)
        baitPanel->draw(kOther[cls][0] + dx, kOther[cls][1] + dy);
    else if (state == ICE_STATE_ROD_PANEL && rodPanel)
        rodPanel->draw(kOther[cls][0] + dx, kOther[cls][1] + dy);
}

void IceWin::drawBaitCloseUp() {
    const int32_t w = screenWidth();
    const int32_t cls = ice_win_screen_class(w);
    static const int32_t kBox[3][2] = {{247, 110}, {480, 143}, {720, 214}};
    const int32_t x = kBox[cls][0] + sideOffset, y = kBox[cls][1] + (viewY - viewTop());
    if (baitBox) baitBox->draw(x, y);
    LiveBait* live = activeLiveBait();
    if (!live) return;
    if (!live->model()) {
        // Only the larva has a body of its own: the other baits, and a hook
        // without one, are the hook sprite of the bait on it, its frame the
        // bait's wear, in the middle of the box.
        drawHookCloseUp(x + 9, y + 9, 179, 142);
        return;
    }
    set_viewport(x + 9, y + 9, 179, 142);
    live->draw();
    set_viewport(0, 0, w, screenHeight());
}

void IceWin::drawHookCloseUp(int32_t x, int32_t y, int32_t w, int32_t h) {
    int32_t frame = 0;
    sprite* hook = hookSprite(&frame);
    if (!hook || hook->frames <= 0 || hook->width <= 0 || hook->height <= 0) return;
    hook->currentFrame = frame >= 1 && frame <= hook->frames ? frame : 1;
    // As large as the box allows at a whole scale.
    const int32_t scale = std::max(1, std::min(w / hook->width, h / hook->height));
    const int32_t sw = hook->width * scale, sh = hook->height * scale;
    hook->draw_scaled(x + (w - sw) / 2, y + (h - sh) / 2, static_cast<float>(scale),
                      static_cast<float>(scale));
}

void IceWin::drawHud() {
    if (!hudLink) return;
    hudLink->updateHud();
    hudLink->drawHud();
}

void IceWin::drawOverlay() {
    if (iconMenu) {
        int32_t barX = 0, barY = 0;
        if (g_holeViewHud) g_holeViewHud->iconBarOrigin(&barX, &barY);
        iconMenu->draw(barX, barY);
        drawBaitAmount(barX, barY);
    }
    clear_depth_buffer();
    drawPanels();
    if (state == 28 || state == 29 || state == ICE_STATE_BAITING) drawBaitCloseUp();
    drawHud();
}

void IceWin::draw(bool barOnly) {
    if (barOnly) {
        placeDepthBar();
        if (depthBar) depthBar->draw();
        return;
    }
    applyLight();
    updateSideOffset(false);
    layoutHoleFrame();
    placeDepthBar();
    if (screenWidth() >= 1280 && sideAreaFree() && sideOffset == sideTarget) drawHolePicture();
    if (depthBar) depthBar->draw();
    drawIcePicture();
    drawScene();
    drawOverlay();
    // The lake or depth map over the view while the game's map switch asks
    // for it (each draws nothing otherwise); no view direction at the hole.
    if (g_holeViewHud) g_holeViewHud->drawMaps();
}

void ice_win_draw(bool barOnly) {
    if (g_iceWin) g_iceWin->draw(barOnly);
}

void ice_win_draw_pull_indicator() {
    IceWin* w = g_iceWin;
    if (!w || !w->pullIndicator || !w->iconMenu) return;
    const float pullNow = ice_win_bite_pull();
    if (pullNow <= 0.0f) return;
    menuitem* item = w->iconMenu->get_item(HOLE_BAR_BITE);
    if (!item) return;
    w->pullIndicator->width = item->width();
    w->pullIndicator->height = item->height();
    w->pullIndicator->setLevel(std::clamp(static_cast<double>(pullNow), 0.0, 0.3));
    int32_t barX = 0, barY = 0;
    if (g_holeViewHud) g_holeViewHud->iconBarOrigin(&barX, &barY);
    w->pullIndicator->draw(item->x + barX, item->y + barY, MIXER_LAYERS_ALL, false);
}

float ice_win_snow_level() {
    const HoleViewGame* game = weather_game(g_iceWin);
    if (!game) return 0.0f;
    static const float kLevel[3] = {0.0f, 0.05f, 0.1f};
    const int32_t p = std::clamp(game->precipitation(), 0, 2);
    return kLevel[p] * static_cast<float>(g_lightLevel);
}

int32_t IceWin::announceCatch(const BiteResult& bite) {
    const int32_t species = bite.species, grams = bite.weight();
    const char* name = fish_species_valid(species) ? get_text(fish_species_text_id(species)) : "";
    Records* records = merged_records ? merged_records : records_db;
    const int32_t rank = records ? records->rankNewCatch(species, grams) : -1;
    std::string lines[3];
    const int32_t n =
        catch_announcement(name ? name : "", grams, rank, get_text(1387), get_text(1388), lines);
    if (hudLink)
        for (int32_t i = 0; i < n; ++i)
            hudLink->showCatchMessage(lines[i].c_str());
    // The catch-bag goals of the level being played.
    if (attachedHuman) challenge_report_event(CHALLENGE_EVENT_CATCH, 0, &attachedHuman->bag, 0);
    return n;
}
