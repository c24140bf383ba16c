/*
 * Builds and tears down a human, and turns what reaches it from outside into events for its two
 * state machines. The constructor loads the figure, the walker and computer-fisherman states and
 * the gear models, then registers the human with the message router. Route answers come in through
 * processMessage, which hands a usable waypoint list to the walker inside an event and tells the
 * computer fisherman the result. Walk orders only store the target and post an event; the route
 * itself arrives later as a message. A handle below zero means the object is not on the lake, and
 * creation and deletion of figure models happen under g_objectLock.
 */
#include "people/human.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/app_locks.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/random.h"
#include "lake/lake.h"
#include "lake/route_task.h"
#include "people/ai_states.h"
#include "people/human_appearance.h"
#include "people/network_relay.h"
#include "people/people_hud.h"
#include "people/walker_states.h"
#include "render/hier_anim_registry.h"
#include "render/hier_obj.h"
#include "render/matrix.h"
#include "render/obj_3d.h"
#include "render/surface_handler.h"
#include "tackle/tackle_box.h"

int32_t g_humanCounter = 0;
human* g_ownHuman = nullptr;

namespace {

constexpr const char* kBackpackModel = "gfx\\obj/hum/reppu2.obj";
constexpr const char* kBackpackShadow = "gfx\\obj/hum/shad/reppu2.obj";
constexpr const char* kShadowTexture = "gfx\\txt/hum/humshad.pcx";
constexpr const char* kMarkerModel = "gfx\\obj/misc/HumanMark.obj";
constexpr const char* kFallbackModel = "gfx\\3ds/human.3ds";
constexpr const char* kRingTexture = "gfx\\txt/misc/D_col.pcx";
// The marker's outline: pairs of its points joined by lines.
constexpr int32_t kMarkerPairs[7][2] = {{0, 2}, {2, 5}, {5, 4}, {4, 1}, {1, 3}, {3, 6}, {6, 0}};
constexpr double kPi = 3.14159265358979323846;

TextureWrapper* load_texture(const char* name) {
    return SurfaceHandler::load(name, nullptr, 64, 64, 16, 0, 1, 0);
}

// Clears the handle even when there is no game timer any more, so calling it twice on the same
// handle does nothing the second time.
void remove_timer(TimerHandle& handle) {
    if (handle && g_gameTimer) g_gameTimer->remove(handle);
    handle = 0;
}

// The accessory of the head part: hidden (index 0) or an accessory model
// with its texture in slot 2; index 1 leaves the part as the script has it.
void apply_accessory(Hier_obj* model, int32_t index) {
    if (!model || index == 1 || HUMAN_ACCESSORY_PART >= model->partCount) return;
    Hier_part* part = model->parts[HUMAN_ACCESSORY_PART];
    if (!part) return;
    if (index == 0) {
        // Every move switch copies the moves' disabled flags into the parts.
        part->hidden = 1;
        if (model->moves)
            for (int32_t m = 0; m < HIER_MAX_MOVES; ++m)
                model->moves->disabled[m][HUMAN_ACCESSORY_PART] = 1;
        return;
    }
    // Overwritten by human_accessory_model_file when it finds a model; an index without one
    // returns below and leaves the part untouched.
    float scale = 1.0f;
    const char* file = human_accessory_model_file(index, &scale);
    if (!file) return;
    model->load_part_model(scale, HUMAN_ACCESSORY_PART, file);
    if (part->model) {
        part->model->diffuseLevel = 0.7;
        part->model->ambientLevel = 0.3;
    }
    // Index 13 has a model but no texture, so slot 2 then keeps what it had.
    if (const char* texture = human_accessory_texture_file(index))
        model->set_texture(2, load_texture(texture));
}

} // namespace

// The order matters: init loads the figure, which reads appearanceType and accessoryIndex, and the
// body shape can be applied only once the model's parts exist.
human::human(int32_t type) : appearanceType(type) {
    accessoryIndex = human_accessory_index(type);
    init();
    human_apply_body_shape(model, appearanceType);
}

void human::init() {
    // Only the low 16 bits of the counter are used, so the id stays within 65,536 values above
    // ROUTER_ID_HUMAN_BASE.
    routerId = ROUTER_ID_HUMAN_BASE + (g_humanCounter++ & 0xffff);
    // The walker's states go in by the order of their HUM_STATE_ID_ values: idle 0, finding 1,
    // route 2.
    walker.addState(new HUM_STATE_IDLE(this));
    walker.addState(new HUM_STATE_WALKING_FINDING(this));
    walker.addState(new HUM_STATE_WALKING_ROUTE(this));
    ai_add_states(this);
    heading = random_int(360);
    // Sine belongs to x and cosine to y: heading 90 gives 1 and 0, which points toward growing x.
    headingSin = std::sin(heading * kPi / 180.0);
    headingCos = std::cos(heading * kPi / 180.0);
    load_model();
    rebuild_gear_models();
    backpackModel = obj_3d::obj_3d_from_file(kBackpackModel);
    backpackShadow = obj_3d::obj_3d_from_file(kBackpackShadow);
    std::snprintf(name, sizeof name, "%s", "Anonymous");
    teamName[0] = 0;
    extraLabel[0] = 0;
    MessageRouter::registerClient(this, routerId);
    build_speech_rules(random_int(HUMAN_VOICE_COUNT));
}

// human_texture_file allocates its result with new[], so the name is copied into the caller's
// buffer and the allocation freed here.
void human::apply_appearance_files(char* texture, int32_t textureSize) {
    char* file = human_texture_file(appearanceType);
    std::snprintf(texture, static_cast<size_t>(textureSize), "%s", file);
    delete[] file;
}

// Does nothing while a model is set; whoever wants another figure must delete the old one and null
// the pointer first. It applies the texture, accessory, light and move timing, but leaves the body
// shape to the caller.
void human::load_model() {
    if (model) return;
    const char* file = human_model_file(appearanceType);
    char texture[260];
    apply_appearance_files(texture, sizeof texture);
    // A network client takes the copies of the files the host sent.
    if (relay_client()) {
        if (const char* got = relay_client()->findDownloadedFile(file)) file = got;
        if (const char* got = relay_client()->findDownloadedFile(texture))
            std::snprintf(texture, sizeof texture, "%s", got);
    }
    // Checked after the downloaded copy was chosen, so a missing copy ends at the fallback model
    // too.
    if (!file_exists(file)) file = kFallbackModel;
    {
        std::lock_guard<std::recursive_mutex> hold(g_objectLock);
        model = new Hier_obj(file);
    }
    model->set_texture(0, load_texture(texture));
    // Of the types above 56, those outside 57 to 68 have accessory index 1, for which the call
    // changes nothing.
    if (appearanceType > 56) apply_accessory(model, accessoryIndex);
    model->set_light_levels(0.7, 0.3);
    model->show();
    if (Hier_moves* moves = model->moves) {
        // Short scripts may lack these moves, so the count is tested before each flag is touched.
        if (moves->moveCount > 19) moves->continueFlag[19] = 0;
        if (moves->moveCount > 50) moves->continueFlag[50] = 0;
        // Each row covers the moves from "from" to "to", both included. The loop stops at the
        // script's own move count: with 18 moves, 6 and 7 are scaled by 0.7 and 8 to 17 by 0.8,
        // while the rows for 18 to 20 do nothing.
        static const struct {
            int32_t from, to;
            float factor;
        } kScales[] = {
            {6, 7, 0.7f}, {8, 17, 0.8f}, {18, 18, 1.0f}, {19, 19, 0.58f}, {20, 20, 0.75f}};
        for (const auto& s : kScales)
            for (int32_t m = s.from; m <= s.to && m < moves->moveCount; ++m)
                moves->scale_move(s.factor, m);
    }
    // The shadow texture is set only when the first part's first texture slot has no name.
    if (model->parts[0] && model->parts[0]->model && !model->parts[0]->model->textures[0].name[0])
        model->set_shadow_texture(load_texture(kShadowTexture));
    model->set_detail_level(1);
    hier_anim_register(model);
}

void human::set_type(int32_t type) {
    if (type == appearanceType) return;
    const bool sameFile =
        std::strcmp(human_model_file(type), human_model_file(appearanceType)) == 0;
    // Type and accessory index are updated before either branch, because load_model and
    // apply_appearance_files read them from the human.
    appearanceType = type;
    accessoryIndex = human_accessory_index(type);
    if (!sameFile || !model) {
        if (model) {
            // The figure leaves the animation registry before it is deleted, so the registry is
            // not left with a pointer to freed memory.
            hier_anim_unregister(model);
            std::lock_guard<std::recursive_mutex> hold(g_objectLock);
            delete model;
            // load_model returns at once while a model is set, so without this null no new figure
            // would be built.
            model = nullptr;
        }
        load_model();
        human_apply_body_shape(model, appearanceType);
        rebuild_gear_models();
    } else {
        char texture[260];
        apply_appearance_files(texture, sizeof texture);
        model->set_texture(0, load_texture(texture));
        if (accessoryIndex != 1) apply_accessory(model, accessoryIndex);
        human_apply_body_shape(model, appearanceType);
    }
    hier_anim_register(model);
}

// Releases what the human owns. The two queues can still hold waypoint lists, so they are drained
// explicitly before the human leaves the router and its members are destroyed.
human::~human() {
    remove_timer(fishTimer);
    remove_shown_fish();
    if (model) {
        hier_anim_unregister(model);
        std::lock_guard<std::recursive_mutex> hold(g_objectLock);
        delete model;
        model = nullptr;
    }
    delete tackle;
    tackle = nullptr;
    // Walks over the addresses of the members so that each pointer is nulled as well; these models
    // are released through destroy(), not delete.
    for (obj_3d** m :
         {&ringModel, &markerModel, &augerModel, &augerShadow, &backpackModel, &backpackShadow}) {
        if (*m) (*m)->destroy();
        *m = nullptr;
    }
    delete_list_and_items(route);
    route = nullptr;
    delete_list_and_items(presetRoute);
    presetRoute = nullptr;
    for (TimerHandle* t :
         {&speechTimer, &takeUpTimer, &moveOnTimer, &jigTimer, &waitTimer, &stepTimer, &biteTimer})
        remove_timer(*t);
    drain_messages();
    drain_walk_events();
    MessageRouter::unregisterClient(this);
}

// Empties the message queue without acting on it. A route answer owns its waypoint list, so the
// list and its waypoints are freed here, and both pointers are cleared so that dropping the
// message cannot reach the freed list.
void human::drain_messages() {
    while (RouterMessage* m = popMessage()) {
        if (m->type() == HUMAN_MSG_ROUTE_ANSWER) {
            delete_list_and_items(static_cast<List*>(m->pointer));
            m->pointer = nullptr;
            m->dropPointer = nullptr;
        }
        router_message_drop(m);
    }
}

// Empties the walker's event queue without acting on it. Only the route-found and given-route
// events have their pointer treated as a waypoint list and freed; an event type that starts to
// carry owned data needs a case here.
void human::drain_walk_events() {
    while (walker.events.count > 0) {
        auto* e = static_cast<StateEvent*>(walker.events.itemAt(0));
        walker.events.removeAt(0);
        if (walker.currentState) walker.currentState->writeLog("Event Consumed:", e->id);
        if (e->id == WALK_EVENT_ROUTE_FOUND || e->id == WALK_EVENT_GIVEN_ROUTE)
            delete_list_and_items(static_cast<List*>(e->pointer));
        delete e;
    }
}

void human::post_walk(StateEvent* event) {
    walker.postEvent(event);
}

// Handles at most one queued message per call and returns 0 in every case. A route request is only
// logged; a route answer ends as an event for both machines unless it is out of date.
int human::processMessage() {
    RouterMessage* m = popMessage();
    if (!m) return 0;
    char line[120];
    if (m->type() == HUMAN_MSG_ROUTE_REQUEST) {
        std::snprintf(line, sizeof line, "%s %d\n", "Message 1 received by human: ", routerId);
        debug_log_write(line);
    } else if (m->type() == HUMAN_MSG_ROUTE_ANSWER) {
        auto* list = static_cast<List*>(m->pointer);
        // The list is now this function's to free or pass on, so the message must let go of it
        // before router_message_drop at the end.
        m->pointer = nullptr;
        m->dropPointer = nullptr;
        answeredId = m->words[3];
        // An answer to an earlier request is freed without any event. If request 8 went out before
        // the answer to 7 arrived, the answer to 7 ends here and the walk waits for 8.
        if (answeredId != routeRequestId) {
            delete_list_and_items(list);
        } else if (!list) {
            movementMode = 2;
            post_walk(new StateEvent(WALK_EVENT_NO_ROUTE));
            post_ai_event(AI_EVENT_NO_ROUTE);
        } else if (list->count < 2) {
            // The first waypoint is dropped from a usable route, so a list of one would leave
            // nothing to walk and counts as no route. A list of two leaves one.
            delete_list_and_items(list);
            post_ai_event(AI_EVENT_NO_ROUTE);
            post_walk(new StateEvent(WALK_EVENT_NO_ROUTE));
        } else {
            delete static_cast<RouteWaypoint*>(list->itemAt(0));
            list->removeAt(0);
            post_ai_event(AI_EVENT_ROUTE_FOUND);
            auto* e = new StateEvent(WALK_EVENT_ROUTE_FOUND);
            // The event carries the list from here on; if it is never handled, drain_walk_events
            // frees it.
            e->pointer = list;
            post_walk(e);
        }
    } else {
        std::snprintf(line, sizeof line, "%s %d\n", "Unknown message received by human:", routerId);
        debug_log_write(line);
    }
    router_message_drop(m);
    return 0;
}

// Takes an order to walk to a point; a negative coordinate is ignored. The result is 0 whether or
// not the order was taken, so callers cannot read success from it.
int human::order_walk_to(int32_t tx, int32_t ty) {
    if (tx < 0 || ty < 0) return 0;
    auto closer = [&](int32_t ax, int32_t ay) {
        // The differences are taken as doubles because squares of lake distances can exceed 32
        // bits.
        const double dx = static_cast<double>(ax) - tx, dy = static_cast<double>(ay) - ty;
        return dx * dx + dy * dy < 1500.0 * 1500.0;
    };
    // Worked out before anything changes. A walking human stays silent when its current target or
    // its own position is less than 1500 units from the order. An offset of 900 and 1200 is
    // exactly 1500 away, which is not close enough to silence it.
    const bool answers = !(movementMode == 0 && (closer(targetX, targetY) || closer(x, y)));
    // Speech kind 1 "on my way", 2 "back to the start area".
    auto answer = [&](int32_t kind) {
        if (answers) human_say(this, kind, -1, -1);
    };
    orderedX = tx;
    orderedY = ty;
    ownTarget = 0;
    // A preset route leads somewhere else than the new order, so it is freed here.
    delete_list_and_items(presetRoute);
    presetRoute = nullptr;
    const bool toStart = game && onLake && onLake->in_start_area(game->startAreaIndex, tx, ty);
    // While updateCountdown() returns non-zero, only a target in the start area starts a new walk.
    // Any other target is kept in orderedX and orderedY and answered, but no event is posted.
    if (game && onLake && game->updateCountdown()) {
        if (toStart)
            post_ai_event(AI_EVENT_NEW_TARGET);
        else
            answer(1);
        return 0;
    }
    post_ai_event(AI_EVENT_NEW_TARGET);
    // A target in the start area is answered only when the human is not standing in that area
    // already.
    if (!toStart)
        answer(1);
    else if (!is_in_start_area())
        answer(2);
    return 0;
}

// The model is built on the first call and reused later. Without a lake the ring is still built
// and marked as shown, and a later call with a lake places it.
void human::create_ground_ring() {
    if (!ringModel) {
        // A flat ring on the ice, 30 segments of 12 degrees between the
        // radii 220 and 300, half see-through.
        constexpr int32_t kSegments = 30;
        ringModel = obj_3d::obj_3d_with_capacity(kSegments * 2);
        // The index wraps at 30, so the last segment ends on exactly the points where the first
        // began and the ring closes without a gap.
        auto at = [](int32_t i, double radius) {
            const double a = (i % kSegments) * 12.0 * kPi / 180.0;
            return obj_vertex{static_cast<int32_t>(std::sin(a) * radius), 0,
                              static_cast<int32_t>(std::cos(a) * radius)};
        };
        // All corners share one texture coordinate, so every face takes its colour from the same
        // spot of the texture.
        const int32_t c = obj_texcoord(8);
        const int32_t uv[6] = {c, c, c, c, c, c};
        // Two triangles fill each segment: segment 0 uses faces 0 and 1, segment 29 faces 58 and
        // 59, which matches the capacity of 60.
        for (int32_t i = 0; i < kSegments; ++i) {
            const obj_vertex in0 = at(i, 220), out0 = at(i, 300);
            const obj_vertex in1 = at(i + 1, 220), out1 = at(i + 1, 300);
            ringModel->set_face(2 * i, in0, in1, out0, 0, uv);
            ringModel->set_face(2 * i + 1, out0, in1, out1, 0, uv);
            ringModel->faces[2 * i].flags = ringModel->faces[2 * i + 1].flags = OBJ_FACE_TWO_SIDED;
        }
        ringModel->faceCount = kSegments * 2;
        // Half see-through: the texture's alpha, as a lit model's colour
        // keeps the material's full alpha.
        if (TextureWrapper* t =
                SurfaceHandler::load_with_effect(kRingTexture, 16, 4, 3, 0x80000000u))
            if (ringModel->add_texture(t) < 0) SurfaceHandler::release(t);
        ringModel->renderMode = OBJ_RENDER_BLENDED;
        ringModel->renderModeValue = 0.5f;
        ringModel->lightAlpha = 0.5f;
        ringModel->diffuseLevel = 0.9;
        ringModel->ambientLevel = 0.1;
        ringModel->drawable = 1;
    }
    // The handle test keeps a second call from adding the ring to the lake twice.
    if (onLake && ringHandle < 0) ringHandle = onLake->mov_add(ringModel, nullptr, nullptr, 0);
    ringShown = 1;
}

// Switching off takes the marker from the lake but keeps its model, so the next switch-on only has
// to place it again.
void human::show_marker(bool on) {
    if (!on) {
        if (onLake && markerHandle >= 0) onLake->mov_remove(markerHandle);
        markerHandle = -1;
        markerShown = 0;
        return;
    }
    if (!markerModel) {
        markerModel = obj_3d::obj_3d_from_file(kMarkerModel);
        markerModel->scaleX = markerModel->scaleY = markerModel->scaleZ = 0.6f;
        markerModel->scaleFlag = 1;
        // Leans in its own frame first, then turns: the lean toward the view
        // follows the marker's turn (at turn 0 the same as the usual order).
        markerModel->axisOrder = MATRIX_ORDER_XYZ_T;
        // The seven pairs form one closed line, 0-2-5-4-1-3-6-0. A pair that names a vertex the
        // loaded model lacks is left out.
        for (const auto& pair : kMarkerPairs) {
            if (markerModel->lineSegmentCount >= OBJ_MAX_LINE_SEGMENTS) break;
            if (pair[0] >= markerModel->vertexCount || pair[1] >= markerModel->vertexCount)
                continue;
            obj_line_segment& seg = markerModel->lineSegments[markerModel->lineSegmentCount++];
            seg.a = pair[0];
            seg.b = pair[1];
        }
        markerModel->drawLineSegments = markerModel->lineSegmentCount > 0 ? 1 : 0;
    }
    markerShown = 1;
    if (onLake && markerHandle < 0)
        markerHandle = onLake->mov_add(markerModel, nullptr, nullptr, 0);
}

// The posture is stored in any case. Move 16 is requested only if the script has it and the figure
// is not in move 5, 16 or 17; it starts when the current move ends.
void human::set_posture(int32_t value) {
    posture = value;
    const int32_t m = current_move();
    if (m != 5 && m != 16 && m != 17 && move_count() > 16) request_move(16);
}

// Both fields return to -1 even off a lake, so no old emitter number is used later.
void human::stop_action_sound() {
    if (actionSound >= 0 && onLake) onLake->soundEmitters.stop(actionSound);
    actionSound = -1;
    actionSoundStage = -1;
}

// Tries 20 points on a circle, 18 degrees apart, which is one full turn from a random start. A
// point is taken if the lake calls it free and, in a game, no human is within 200 units. On
// failure the outputs keep their old values; either output pointer may be null.
bool human::find_free_spot_around(int32_t cx, int32_t cy, int32_t radius, int32_t* outX,
                                  int32_t* outY) {
    if (!onLake) return false;
    const int32_t start = random_int(360);
    for (int32_t i = 0; i < 20; ++i) {
        const double a = (start + i * 18) * kPi / 180.0;
        const int32_t px = cx + static_cast<int32_t>(std::sin(a) * radius);
        const int32_t py = cy + static_cast<int32_t>(std::cos(a) * radius);
        if (!onLake->is_free_spot(px, py, -1)) continue;
        if (game && game->collectHumansNear(px, py, 200, nullptr) > 0) continue;
        if (outX) *outX = px;
        if (outY) *outY = py;
        return true;
    }
    return false;
}

// Can be called with no fish shown. The fish leaves the lake and the animation registry before its
// model is deleted, so neither keeps a pointer to freed memory.
void human::remove_shown_fish() {
    remove_timer(fishTimer);
    if (onLake && shownFishHandle >= 0) onLake->mov_remove(shownFishHandle);
    shownFishHandle = -1;
    if (shownFish) {
        hier_anim_unregister(shownFish);
        std::lock_guard<std::recursive_mutex> hold(g_objectLock);
        delete shownFish;
        shownFish = nullptr;
    }
}

void human_say(human* who, int32_t kind, int32_t species, int32_t weight) {
    if (!people_hud() || !who) return;
    // greetingIndex goes by address, so the HUD can keep its greeting bookkeeping in the human
    // itself.
    people_hud()->showSpeech(who->name, who->announce != 0, &who->greetingIndex,
                             who->bag.counters[PUSSI_COUNTER_FISH], kind, species, weight);
}
