/*
 * Draws one frame of the lake scene with its labels and HUD pieces, moves the sound listener to
 * the viewpoint and switches which participant the view follows. draw_lake_view drives the frame:
 * it refreshes the own human and the team routes, places the camera, hands pointer and pick
 * settings to the lake, and after lake_draw lays labels and HUD over the picture. The labels read
 * the picked point from g_lake->view and the name tags go by each model's last drawn time, so both
 * belong with the lake drawing of the same frame. follow_participant stores its choice in g_view,
 * from which the next frame picks its camera.
 */
#include "session/in_game_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "career/profiles/campaign_player.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/list.h"
#include "core/program_hooks.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "icewin/depth_bar.h"
#include "icewin/ice_win.h"
#include "lake/lake.h"
#include "lake/lake_view.h"
#include "people/human.h"
#include "people/network_relay.h"
#include "platform/d3d/frame_pacer.h"
#include "render/camera.h"
#include "render/font.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "render/primitives_2d.h"
#include "render/render_state.h"
#include "session/game.h"
#include "session/game_area.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/in_game_camera.h"
#include "session/in_game_input.h"
#include "session/message_pane.h"
#include "session/network_show_flags.h"
#include "ui/text/screen_keyboard.h"
#include "ui/widgets/menu.h"

int32_t g_inGameViewConstant = 0;

namespace {

constexpr int32_t PROJECTION_DISTANCE = 800;
// Full-detail models up to this camera height (own view) or distance
// from the camera (following someone).
constexpr int32_t DETAIL_HEIGHT = 2000;
constexpr int32_t DETAIL_DISTANCE = 6000;
constexpr int32_t LABEL_RADIUS = 300;
constexpr int32_t CLICK_RADIUS = 500;
constexpr uint32_t HUD_TEAL = 0x31696B;
const int32_t LIGHT_DIRECTION[3] = {-320, -240, 0};
// The label box sits below the pointer sprite; our arrow is this tall.
constexpr int32_t POINTER_SPRITE_HEIGHT = 32;

// Owned here. in_game_camera hands out the bare pointer, which is dead once delete_in_game_view
// has run, so fetch it again rather than keep it.
std::unique_ptr<camera> g_lakeCamera;

bool pointer_over_bar_item() {
    return g_hudBar && g_hudBar->item_under_mouse() != -1;
}

// The pointer in screen pixels, or the fixed stand-in point while the
// pointer has not moved since the program started.
void hover_point(int32_t* x, int32_t* y) {
    if (!g_pointerUnseen) {
        *x = g_pointerX;
        *y = g_pointerY;
        return;
    }
    // At 42% of the width and 55% of the height, rounded by adding a half: 640 x 480 gives 269.3
    // and 264.5, cut to (269, 264).
    const int32_t w = g_settings ? g_settings->screenWidth : 640;
    const int32_t h = g_settings ? g_settings->screenHeight : 480;
    *x = static_cast<int32_t>(w * 0.42 + 0.5);
    *y = static_cast<int32_t>(h * 0.55 + 0.5);
}

int32_t animation_of(const human* h) {
    return h ? h->current_move() : -1;
}

// The list has a sentinel node at each end, so the walk starts after head and stops at tail.
// Players without a person are skipped, so fn never gets null. data is used only during the call
// and may point to a caller's local.
void each_participant(void (*fn)(human*, void*), void* data) {
    if (!g_game) return;
    for (ListNode* n = g_game->joinOrder.head->next; n != g_game->joinOrder.tail; n = n->next) {
        human* h = static_cast<Player*>(n->item)->person;
        if (h) fn(h, data);
    }
}

void set_detail_levels(const camera* cam) {
    if (!g_game) return;
    const bool own = g_view.followedIndex == FOLLOW_OWN_VIEW;
    double eye[3] = {0, 0, 0}, dir[3];
    if (cam) camera_eye_and_direction(*cam, eye, dir);
    // The zoom is negated to give a height: -1500 counts as 1500 and gets detail level 1, -2500
    // gets level 0. In the own view this one answer goes to all models, whatever their distance.
    const bool nearView = -effective_zoom() <= DETAIL_HEIGHT;
    for (ListNode* n = g_game->joinOrder.head->next; n != g_game->joinOrder.tail; n = n->next) {
        human* h = static_cast<Player*>(n->item)->person;
        if (!h || !h->model) continue;
        if (own) {
            h->model->set_detail_level(nearView ? 1 : 0);
            continue;
        }
        // Lake coordinates become the camera's as (x, -z, -y): a human at lake (100, 200, 30) is
        // measured at (100, -30, -200).
        const double dx = h->x - eye[0], dy = -h->z - eye[1], dz = -h->y - eye[2];
        h->model->set_detail_level(std::sqrt(dx * dx + dy * dy + dz * dz) <= DETAIL_DISTANCE ? 1
                                                                                             : 0);
    }
}

// The area pointer of an area game: from the subject to the current area's
// centre while the subject stands outside it.
void update_area_pointer() {
    if (!g_lake) return;
    // Cleared first, so each early return below leaves the pointer hidden for this frame.
    g_lake->areaPointer.shown = 0;
    if (!g_game || !g_game->isAreaGame() || g_game->countdown >= COUNTDOWN_RUN_OUT) return;
    if (g_game->clock <= 6000 || !g_game->currentArea) return;
    // In a team game the pointer starts at the member selected on the HUD; with nobody selected
    // there is no pointer.
    human* subject = g_game->teamCaptain ? hud_selected_member() : g_ownHuman;
    if (!subject) return;
    const GameArea* area = g_game->currentArea;
    if (area->contains(subject->x, subject->y)) return;
    int32_t cx = 0, cy = 0;
    // Each corner is divided before it is added, which keeps the sum small but drops remainders: x
    // corners 1001, 1001, 3003, 3003 give 250 + 250 + 750 + 750 = 2000, not 2002. The divisor
    // presumes four corners.
    for (const auto& c : area->corners) {
        cx += c[0] / 4;
        cy += c[1] / 4;
    }
    const int32_t from[3] = {subject->x, subject->y, subject->z};
    const int32_t to[3] = {cx, cy, 0};
    lake_set_area_pointer(true, from, to);
}

// Passed to lake_draw as a callback while spectating, so the tags are drawn with the scene and
// depth tested. The later label pass in draw_lake_view then leaves name tags off, so they are not
// drawn twice.
void labels_in_lake(void*) {
    ViewLabelOptions o;
    o.pointerLabel = false;
    o.nameTags = true;
    o.depthTested = true;
    draw_view_labels(&o);
}

void draw_hud_pieces(bool barVisible) {
    if (barVisible && g_hudBar) g_hudBar->draw(g_hudBarX, g_hudBarY);
    const int32_t a = animation_of(g_ownHuman);
    // The depth bar gets its position anew before each draw and, unlike the pull indicator below,
    // does not depend on barVisible.
    if (g_iceWin && (a == 37 || a == 38)) {
        g_iceWin->update(1);
        if (g_iceWin->depthBar) {
            g_iceWin->depthBarPosition(&g_iceWin->depthBar->x, &g_iceWin->depthBar->y, false);
            g_iceWin->depthBar->draw();
        }
    } else if (g_iceWin && anim_fishing_at_hole(a)) {
        g_iceWin->update(2);
        if (barVisible) ice_win_draw_pull_indicator();
    }
    if (g_hud) g_hud->draw(g_hud->originX, g_hud->originY);
    draw_endurance_gauge();
    // The pointer comes after the bar, the panes and the gauge so that it lies over them.
    if (!g_pointerUnseen && g_screenKeyboardState == 0) program_draw_pointer();
    program_draw_save_failure_warning();
}

} // namespace

camera* in_game_camera() {
    if (!g_lakeCamera) g_lakeCamera = std::make_unique<camera>();
    return g_lakeCamera.get();
}

void delete_in_game_view() {
    g_lakeCamera.reset();
    reset_in_game_view_state();
}

void refresh_own_human() {
    if (g_game) g_ownHuman = game_first_local_human();
}

// The people's merged meshes are drawable every frame: the own human's
// and every participant's (a model rebuilt since the last frame starts
// hidden).
void mark_people_drawable() {
    const auto mark = [](const human* h) {
        if (h && h->model && h->model->mergedMesh) h->model->mergedMesh->drawable = 1;
    };
    mark(g_ownHuman);
    if (!g_game) return;
    for (ListNode* n = g_game->joinOrder.head->next; n != g_game->joinOrder.tail; n = n->next)
        mark(static_cast<Player*>(n->item)->person);
}

int draw_lake_view(bool drawHudPieces, bool barVisible) {
    // The steps down to update_camera_offset come before the unseen return, so they run on a host
    // without a window too. The own human is refreshed first because the drawable marks and the
    // team routes read g_ownHuman.
    hud_bar_place_icons(HUD_BAR_PLACE_LAKE_VIEW);
    refresh_own_human();
    mark_people_drawable();
    update_team_markers();
    update_camera_offset();
    // A host without a window: nobody sees the lake, so none of it is drawn.
    if (platform::recording_unseen()) return 0;

    camera* cam = in_game_camera();
    const int32_t w = g_settings ? g_settings->screenWidth : 640;
    const int32_t h = g_settings ? g_settings->screenHeight : 480;
    const bool spectating = g_view.cameraMode != VIEW_MODE_BIRD;
    if (spectating) clear_back_buffer(false);
    // While spectating the distance grows with the screen: 640 * 5 / 12 gives 266, and 1920 gives
    // 800, the fixed distance of the bird view.
    cam->set_projection(w, h, spectating ? w * 5 / 12 : PROJECTION_DISTANCE);
    // The spectator camera needs both a spectator mode and a view other than the own one. A
    // spectator mode with the own view is placed like the bird view, but keeps the projection and
    // picking set for spectating.
    if (g_view.followedIndex != FOLLOW_OWN_VIEW && spectating)
        update_spectator_camera(cam);
    else
        place_bird_view(cam);
    set_detail_levels(cam);

    int32_t px, py;
    hover_point(&px, &py);
    // False for the ice-hole backdrop and while the pointer is on a bar item, so the lake behind
    // the item does not count as pointed at.
    const bool hoverLake = drawHudPieces && !pointer_over_bar_item();
    if (g_lake) {
        // Set before lake_draw, so that the lake is drawn with this frame's mode and pointer. The
        // bird view picks on the ice, the others on the terrain.
        g_lake->view.pickMode = spectating ? PICK_TERRAIN : PICK_ICE;
        g_lake->view.skyView = spectating ? 1 : 0;
        g_lake->view.pointerX = px;
        g_lake->view.pointerY = py;
        g_lake->set_view(cam);
        update_area_pointer();
        lake_draw(cam, nullptr, LIGHT_DIRECTION, hoverLake, px, py,
                  spectating ? labels_in_lake : nullptr, nullptr);
    }
    ViewLabelOptions o;
    o.pointerLabel = true;
    o.nameTags = !spectating;
    o.depthTested = false;
    draw_view_labels(&o);
    if (drawHudPieces) draw_hud_pieces(barVisible);
    return 0;
}

int update_lake_and_listener() {
    lake_frame_update();
    if (!g_game) return 0;
    refresh_own_human();
    if (!g_lake) return 0;
    int32_t x = 0, y = 0;
    bool have = true;
    // The first case that fits gives the listener's place. minusFocusY holds the lake y with its
    // sign turned, so it is turned back here. When no case fits, the listener stays where it was.
    if (g_view.cameraMode == VIEW_MODE_AUTO_SPECTATOR) {
        x = g_view.spectatorPos[0];
        y = g_view.spectatorPos[1];
    } else if (spectator_client()) {
        x = g_view.focusX;
        y = -g_view.minusFocusY;
    } else if (human* f = followed_human()) {
        x = f->x;
        y = f->y;
    } else {
        have = false;
    }
    SoundEmitters& s = g_lake->soundEmitters;
    // Sound positions are worked out again only when the listener has moved; the deferred kinds
    // are started either way, after the listener is in place.
    if (have && (s.listenerX != x || s.listenerZ != y)) {
        s.setListener(x, y);
        s.updatePositions();
    }
    s.startDeferredKinds();
    return 0;
}

// ---- following ----

bool view_follows_own_human() {
    return g_view.followedIndex == FOLLOW_OWN_VIEW;
}

namespace {

void hide_marker_of(human* h, void*) {
    h->show_marker(false);
}

void clear_shown_catch(human* h, void*) {
    h->showCatch = 0;
    h->remove_shown_fish();
    h->show_marker(false);
}

void set_show_catch(human* h, void* show) {
    h->showCatch = *static_cast<const uint8_t*>(show);
    if (!h->showCatch) h->remove_shown_fish();
}

// Turns one marker on and none off, so the caller must hide the others first, as
// follow_participant does. In a team game without a selected member the own human gets the marker.
void show_controlled_marker() {
    if (g_game && g_game->teamCaptain && g_hud) {
        human* m = hud_selected_member();
        if (!m) m = g_ownHuman;
        if (m) m->show_marker(true);
        return;
    }
    if (g_ownHuman) g_ownHuman->show_marker(true);
}

} // namespace

void follow_participant(int32_t index) {
    if (index < 0) {
        g_view.followedIndex = FOLLOW_OWN_VIEW;
        each_participant(clear_shown_catch, nullptr);
        show_controlled_marker();
        if (g_game && g_game->teamCaptain && g_hud) enter_hole_view_if_seated();
        return;
    }
    const CampaignPlayer* profile = g_currentCampaignPlayer;
    // Without the grant the showCatch flags are left as they are. The local's address can be
    // passed because each_participant finishes with it before returning.
    if (profile && profile->serverGrantsCatchView()) {
        // Granted: the followed participants' catches show in spectator
        // mode 1 only.
        uint8_t show = g_view.cameraMode == VIEW_MODE_AUTO_SPECTATOR ? 1 : 0;
        each_participant(set_show_catch, &show);
    }
    g_view.followedIndex = index;
    view_timer_drop(&g_view.orbitDistanceTimer);
    human* h = game_human_at(index);
    if (g_view.cameraMode == VIEW_MODE_AUTO_SPECTATOR && g_hud && h) {
        // Both branches send three texts to the HUD, padding with blanks. The label's line breaks
        // become spaces so that it goes out as one line. Without names the number is index + 1, so
        // index 0 reads as 1.
        if (host_shows_names()) {
            std::string label = h->label_text(nullptr, true, true);
            std::replace(label.begin(), label.end(), '\n', ' ');
            g_hud->showText(get_text(1430), HUD_TEAL);
            g_hud->showText(label.c_str(), HUD_TEAL);
            g_hud->showText(" ", HUD_TEAL);
        } else {
            char line[256];
            std::snprintf(line, sizeof line, "%s %d", get_text(1430), index + 1);
            g_hud->showText(line, HUD_TEAL);
            g_hud->showText(" ", HUD_TEAL);
            g_hud->showText(" ", HUD_TEAL);
        }
    }
    // All markers go off here; only the bird view puts the controlled human's back on.
    each_participant(hide_marker_of, nullptr);
    if (g_view.cameraMode == VIEW_MODE_BIRD && g_hud) {
        show_controlled_marker();
        if (g_game && g_game->teamCaptain) enter_hole_view_if_seated();
    }
}

bool follow_next_participant(bool forward) {
    if (!g_game) return false;
    const int32_t n = g_game->joinOrder.count;
    if (n <= 0) return false;
    int32_t at = g_view.followedIndex;
    // Without a current participant the start lies just outside the list, so the first step lands
    // on 0 going forward or on n - 1 going back.
    if (at == FOLLOW_NOBODY || at < 0) at = forward ? -1 : n;
    // At most n steps with wrap-around: with n = 3 and 2 followed, going forward tries 0, 1, then
    // 2 itself. So a lone participant on the lake is followed again and the result is still true.
    for (int32_t step = 0; step < n; ++step) {
        at += forward ? 1 : -1;
        if (at >= n) at = 0;
        if (at < 0) at = n - 1;
        human* h = game_human_at(at);
        if (h && h->onLake) {
            follow_participant(at);
            return true;
        }
    }
    return false;
}

bool follow_clicked_participant(int32_t x, int32_t y) {
    if (!spectator_client() || !g_lake || !g_game) return false;
    human* h = g_game->humanAt(x, y, CLICK_RADIUS);
    if (!h) return false;
    int32_t index = 0;
    for (ListNode* n = g_game->joinOrder.head->next; n != g_game->joinOrder.tail;
         n = n->next, ++index) {
        if (static_cast<Player*>(n->item)->person != h) continue;
        // A click on the participant already followed changes nothing and returns false, like a
        // click on empty ice.
        if (index == g_view.followedIndex) return false;
        if (g_view.cameraMode != VIEW_MODE_BIRD)
            follow_participant(index);
        else
            start_auto_spectator(index);
        return true;
    }
    return false;
}

int32_t pick_spectated_participant() {
    if (!g_game) return -1;
    std::vector<int32_t> busy, other;
    int32_t index = 0;
    for (ListNode* n = g_game->joinOrder.head->next; n != g_game->joinOrder.tail;
         n = n->next, ++index) {
        human* h = static_cast<Player*>(n->item)->person;
        if (!h || !h->onLake) continue;
        // Skips names that begin with these nine letters in either case, so "spectator 2" is
        // passed over as well.
        if (strncasecmp(h->name, "Spectator", 9) == 0) continue;
        const int32_t a = h->current_move(), next = h->pending_move();
        // The pending move is tested for the hole only, so someone about to take up a hole move
        // counts as busy, while someone about to walk does not until the walk is the current move.
        auto atHole = [](int32_t m) { return (m >= 6 && m <= 23) || (m >= 46 && m <= 51); };
        auto walking = [](int32_t m) { return (m >= 0 && m <= 4) || m == 30 || m == 31; };
        if (a == 37 || a == 38 || atHole(a) || atHole(next) || walking(a))
            busy.push_back(index);
        else
            other.push_back(index);
    }
    // Idle participants are considered only when nobody is busy.
    const std::vector<int32_t>& pool = busy.empty() ? other : busy;
    if (pool.empty()) return -1;
    // Two draws make a 30-bit number, divided by 2^30 to give a fraction from 0 to just under 1.
    // With second = 0x4000 and first = 0 it is 0.5, which in a pool of 4 picks entry 2. The min
    // keeps the index inside the pool.
    const int first = pv_rand(), second = pv_rand();
    const double fraction =
        static_cast<double>(((second << 15) & 0x3FFFFFFF) | (first & 0x7FFF)) / (1 << 30);
    const size_t k = std::min(static_cast<size_t>(fraction * pool.size()), pool.size() - 1);
    return pool[k];
}

// ---- labels ----

void draw_view_labels(const ViewLabelOptions* options) {
    ViewLabelOptions o = options ? *options : ViewLabelOptions();
    if (hud_is_cursor_on_panes() || (g_hud && g_hud->isCursorOnChatIcon()) ||
        pointer_over_bar_item())
        o.pointerLabel = false;
    const bool unseen = g_pointerUnseen != 0;
    const int32_t offset = unseen ? -60 : -13;
    // While the pointer has not moved, its label shows only with the left button held.
    if (unseen && !g_leftHeld) o.pointerLabel = false;
    human* leftOut = nullptr;
    const bool overIce = g_lake && g_lake->view.pickHit;
    const int32_t lx = g_lake ? g_lake->view.pickedX : 0, ly = g_lake ? g_lake->view.pickedY : 0;
    // Even when this pass draws no pointer label, the human under a seen pointer is left out of
    // the name tags. While spectating the tags come first and the pointer label in a later pass,
    // and the name would otherwise stand there twice.
    if (g_screenKeyboardState != 0 || !o.pointerLabel) {
        if (g_game && !unseen && overIce) leftOut = g_game->humanAt(lx, ly, LABEL_RADIUS);
    } else if (overIce) {
        leftOut = draw_pointed_human_label(lx, ly, offset, unseen);
        if (!leftOut) draw_pointed_place_label(lx, ly, offset);
    }
    const bool wanted = g_settings && g_settings->ShowAllNames && o.nameTags;
    if (!wanted || !host_shows_names() || !g_game) return;
    if (g_game->teamCaptain && g_game->countdown >= COUNTDOWN_RUN_OUT) return;
    draw_name_tags(leftOut, g_view.followedIndex != FOLLOW_OWN_VIEW, o.depthTested);
}

human* draw_pointed_human_label(int32_t x, int32_t y, int32_t offset, bool pointerNotMoved) {
    if (!g_game) return nullptr;
    human* h = g_game->humanAt(x, y, LABEL_RADIUS);
    if (!h) return nullptr;
    font* f = hud_large_font();
    if (!f) return h;
    const bool shown = h == g_ownHuman || host_shows_names();
    int32_t lines = 0;
    std::string text = h->label_text(&lines, shown, shown);
    // Returning the human without drawing still matters to draw_view_labels: it then draws no
    // place label and leaves out this human's name tag.
    if (lines < 0) return h;
    if (lines == 0) {
        text = get_text(23);
        lines = 1;
    }
    const int32_t w = f->text_width(text.c_str());
    const int32_t l = f->line_height() + f->lineSpacing;
    const int32_t ht = l * lines;
    int32_t x0 = g_pointerX, y0 = g_pointerY + 1 + POINTER_SPRITE_HEIGHT;
    // The label is centred and grows upward, its last line staying at the offset. With l = 16 and
    // 3 lines, y0 is g_pointerY - 48 + 16 - 60 = g_pointerY - 92, and the last line starts 32
    // lower, at g_pointerY - 60.
    if (pointerNotMoved) {
        x0 = g_pointerX - w / 2;
        y0 = g_pointerY - ht + l + offset;
    }
    draw_grey_frame(x0 - 5, y0 - 5, x0 + w + 3, y0 + ht + 1);
    draw_rect_outline(x0 - 4, y0 - 4, x0 + w + 2, y0 + ht, 0x632C);
    fill_rect_2d(x0 - 3, y0 - 3, x0 + w + 1, y0 + ht - 1, 0xB5B6, 0.0f, 1.0f);
    f->set_color(60, 90, 255);
    f->draw_text(x0, y0, text.c_str());
    return h;
}

void draw_pointed_place_label(int32_t x, int32_t y, int32_t offset) {
    if (!g_lake) return;
    font* f = hud_large_font();
    if (!f) return;
    const char* text = nullptr;
    const int32_t hole = g_lake->find_hole(x, y);
    // A hole goes before the start area it may lie in; an occupied one gets no text at all, not
    // even the start area's.
    if (hole != NO_HOLE) {
        if (g_lake->hole_occupied(hole)) return;
        text = get_text(21);
    } else if (g_game && g_lake->in_start_area(g_game->startAreaIndex, x, y)) {
        text = get_text(20);
    }
    if (!text) return;
    f->set_color(60, 90, 255);
    f->draw_text(g_pointerX - f->text_width(text) / 2, g_pointerY + offset, text);
}

namespace {
// Also the record of places already taken while the tags are laid out. name_tags_drawn returns a
// reference to it, so what a caller sees changes with the next drawing.
std::vector<NameTagBox> g_nameTagBoxes;
}

const std::vector<NameTagBox>& name_tags_drawn() {
    return g_nameTagBoxes;
}

void draw_name_tags(human* leftOut, bool includeOwn, bool depthTested) {
    g_nameTagBoxes.clear();
    if (!g_game) return;
    font* f = hud_large_font();
    if (!f) return;
    List all, team;
    g_game->collectHumansNear(0, 0, -1, &all);
    if (g_game->teamCaptain && g_ownHuman) {
        team.append(g_ownHuman);
        g_game->collectTeammates(&team, g_ownHuman);
    }
    struct Tag {
        human* h;
        int32_t sx, sy;
        float depth;
    };
    std::vector<Tag> tags;
    for (ListNode* n = all.head->next; n != all.tail; n = n->next) {
        human* h = static_cast<human*>(n->item);
        if (h == leftOut || (h == g_ownHuman && !includeOwn) || !h->model) continue;
        // Only models drawn at the current game time get a tag, so the lake must be drawn before
        // the tags.
        if (h->model->lastDrawn != static_cast<int32_t>(g_gameTime.load())) continue;
        double p[3];
        if (h->model->get_point_position(8, 0, p, 2) != 0) continue;
        // Depth runs from 0 towards 1 with distance: a third value of 2 gives 0.5, one of 100
        // gives 0.99. Values of zero or less give 0 and avoid the division.
        tags.push_back({h, static_cast<int32_t>(p[0]), static_cast<int32_t>(p[1]),
                        p[2] > 0 ? static_cast<float>(1.0 - 1.0 / p[2]) : 0.0f});
    }
    // Fishermen standing together, as on a start area, would have their
    // names over each other: the lowest tag on the screen keeps its place
    // and each tag that would cover or touch one already placed goes up
    // above it, a few clear pixels between them (a descender over the next
    // name's capitals would join the two lines).
    std::stable_sort(tags.begin(), tags.end(),
                     [](const Tag& a, const Tag& b) { return a.sy > b.sy; });
    const int32_t height = f->line_height();
    constexpr int32_t GAP = 4;
    for (const Tag& t : tags) {
        const int32_t w = f->text_width(t.h->name);
        NameTagBox box{t.sx - w / 2, t.sy - 20, w, height};
        for (size_t k = 0; k < g_nameTagBoxes.size();) {
            const NameTagBox& o = g_nameTagBoxes[k];
            const bool covers = box.x < o.x + o.w + GAP && o.x < box.x + box.w + GAP &&
                                box.y < o.y + o.h + GAP && o.y < box.y + box.h + GAP;
            if (!covers) {
                ++k;
                continue;
            }
            // With height 16, a tag at y 195 that meets one placed at 200 moves to 200 - 16 - 4 =
            // 180. The new place may meet a box already passed, so the search starts over. It ends
            // because each move goes strictly up and the placed boxes are finite.
            box.y = o.y - box.h - GAP;
            k = 0;
        }
        g_nameTagBoxes.push_back(box);
        if (g_game->teamCaptain && team.indexOf(t.h) >= 0)
            f->set_color(60, 90, 255);
        else
            f->set_color(100, 100, 100);
        f->depthTest = depthTested ? 1 : 0;
        f->depth = t.depth;
        f->draw_text(box.x, box.y, t.h->name);
        // The pointer labels use the same font object, so the depth settings are put back for the
        // next text.
        f->depthTest = 0;
        f->depth = 0.0f;
    }
}

void update_team_markers() {
    if (!g_game || !g_game->teamCaptain || !g_hud || !g_lake || !g_ownHuman) return;
    List mates;
    g_game->collectTeammates(&mates, g_ownHuman);
    int32_t slot = 0;
    // Route slots follow the order of the teammate list, and teammates after the fourth get none.
    // The route's end prefers the captain's order to the human's own target.
    for (ListNode* n = mates.head->next; n != mates.tail && slot < 4; n = n->next, ++slot) {
        human* m = static_cast<human*>(n->item);
        LakeRouteSlot& s = g_lake->routeSlots[slot];
        s.fromX = m->x;
        s.fromY = m->y;
        get_view_focus_position(&s.toX, &s.toY, m, true);
    }
}
