// The ice-hole view object: construction, scene set-up, pictures by screen
// and ice kind, attachment to a lake and a human, the reset for a new hole,
// the fish-model cache, the sidebar worker and the small operations the
// fishing machine and the mechanics use.
#include "icewin/ice_win.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "career/challenge/challenge_game.h"
#include "core/app_locks.h"
#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/program_state.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/thread_task.h"
#include "icewin/depth_bar.h"
#include "icewin/hole_view_hud.h"
#include "icewin/rod_model.h"
#include "icewin/tackle_panels.h"
#include "icewin/tackle_sidebar.h"
#include "lake/fish_species.h"
#include "lake/lake.h"
#include "people/human.h"
#include "people/network_relay.h"
#include "render/camera.h"
#include "render/hier_anim_registry.h"
#include "render/hier_obj.h"
#include "render/sprite.h"
#include "render/surface_mixer.h"
#include "tackle/live_bait.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

// The view that initScene and ice_win_show_scene act on; both do nothing while it is null.
IceWin* g_iceWin = nullptr;
HoleViewHud* g_holeViewHud = nullptr;

namespace {

// The order must match the enum below, because hookSprite uses those names as indexes into the
// sprites loaded from this list.
const char* const kHookSprites[HOOK_SPRITES] = {
    "gfx\\spr/lures/hook/hook_win.spr",       "gfx\\spr/lures/hook/hook_win_surv.spr",
    "gfx\\spr/lures/hook/hook_win_katka.spr", "gfx\\spr/lures/hook/hook_win_katka_kolmi.spr",
    "gfx\\spr/lures/hook/hook_win_kala.spr",  "gfx\\spr/lures/hook/hook_win_vih.spr",
    "gfx\\spr/lures/hook/hook_win_pun.spr",   "gfx\\spr/lures/hook/hook_win_rait.spr"};
enum {
    HOOK_PLAIN,
    HOOK_SURV,
    HOOK_KATKA,
    HOOK_KATKA_KOLMI,
    HOOK_KALA,
    HOOK_VIH,
    HOOK_PUN,
    HOOK_RAIT
};

// The close-up box of the live bait (no file is named for it: the game
// keeps it with the other bait pictures).
constexpr const char* kBaitBoxSprite = "gfx\\spr/lures/baitbox.spr";

// Worker sleep while a real thread ends.
constexpr int32_t kWorkerPollMs = 20;

// Sets position and angles only. The lure values of the placement stay as they were, so callers
// copy those separately.
void set_pose(RodPlacement* p, int32_t x, int32_t h, int32_t z, int32_t turn, int32_t tilt,
              int32_t roll) {
    p->x = x;
    p->height = h;
    p->z = z;
    p->turn = turn;
    p->tilt = tilt;
    p->roll = roll;
}

// Frees an owned object and clears its pointer.
template <class T> void free_owned(T*& p) {
    delete p;
    p = nullptr;
}

// Builds a panel from the box, or refreshes the one there is.
template <class Panel> void build_or_refresh(Panel*& panel, TackleBox* box) {
    if (panel)
        panel->refresh(box);
    else
        panel = new Panel(box);
}

// A cached fish's last use, swing angles and scale.
void touch_slot(FishModelSlot* s, uint32_t now, int32_t a, int32_t b, double sx, double sy,
                double sz) {
    // fishModel gives up the slot with the oldest last use, and currentFishPose reads the angles
    // back. The scale kept here is the caller's, before the enlargement by HOLE_FISH_SCALE.
    s->lastUse = now;
    s->poseA = a;
    s->poseB = b;
    s->scale[0] = sx;
    s->scale[1] = sy;
    s->scale[2] = sz;
}

} // namespace

// Falls back to 1280 by 720 while the settings hold no positive size, so the layout sums always
// start from a real width.
int32_t IceWin::screenWidth() {
    const int w = settings_screen_width();
    return w > 0 ? w : 1280;
}

int32_t IceWin::screenHeight() {
    const int h = settings_screen_height();
    return h > 0 ? h : 720;
}

TackleBox* IceWin::tackle() const {
    return attachedHuman ? attachedHuman->tackle : nullptr;
}

// The machine is built on the raw pointer of fishingSide, and state, bites, jig and the other
// names bound after it refer to values inside the machine. The class must therefore declare
// fishingSide, then machine, then those members, since C++ initialises in order of declaration.
IceWin::IceWin()
    : fishingSide(make_fishing_side(this)), machine(new FishingStates(fishingSide.get())),
      state(machine->state), nextState(machine->nextState), previousState(machine->previousState),
      bites(machine->bite), jig(machine->jig), strikeWindow(machine->strikeWindow),
      lineBreak(machine->lineBreak), pull(machine->pull), bitePullFactor(machine->bitePullFactor),
      reelAngle(machine->reelAngle), hookValue(machine->hookValue), pose(poses.current),
      rest(poses.rest), base(poses.base) {
    const int32_t w = screenWidth();
    // The same place viewLeft gives for a side offset of 0; no pictures are loaded yet from which
    // an offset could be worked out.
    viewX = w >= 1280 ? w / 3 : 46;
    viewY = w >= 1280 ? 114 : 80;
    machine->setup.reset();
    fade = SurfaceMixer::fromColor(0, 0, 0, w, screenHeight(), 0.0);
    pullIndicator = SurfaceMixer::fromColor(255, 0, 0, 40, 40, 0.0);
}

IceWin::~IceWin() {
    // The worker builds models and the rod through this object, so it has to end before any of
    // them is freed.
    endWorker();
    freeFishModels();
    removeTimers();
    {
        std::lock_guard<std::recursive_mutex> hold(g_objectLock);
        // Frames animate the registered models under this lock, so the model leaves the registry
        // before it is deleted.
        if (lureModel) hier_anim_unregister(lureModel);
    }
    free_owned(lureModel);
    hookedFish = nullptr; // a cached fish model
    free_owned(rod);
    for (LiveBait*& b : liveBaits)
        free_owned(b);
    // The camera goes after the lure and fish models, which were given a pointer to it.
    free_owned(view);
    pictures.release();
    free_owned(lurePanel);
    free_owned(baitPanel);
    free_owned(rodPanel);
    free_owned(depthBar);
    for (sprite*& s : hookSprites)
        free_owned(s);
    free_owned(baitBox);
    for (IconCache* c : {&lureIcon, &baitIcon, &rodIcon})
        free_owned(c->item);
    free_owned(fade);
    free_owned(pullIndicator);
    // Last: the machine holds the state the members above refer to.
    machine.reset();
}

void IceWin::initScene() {
    if (g_iceWin) g_iceWin->setUpScene();
}

// Can run again on a view already set up: the null tests keep the camera, models, baits and
// sprites that exist, while the pose, depths and bite values start afresh.
void IceWin::setUpScene() {
    // 1, 2: no bite, consistent guards.
    bites.stop();
    bites.record = BiteResult();
    bites.record.pull = 1.0;
    for (uint32_t& word : guardBlock)
        word = static_cast<uint32_t>(random_int(0x40000000)) << 1 ^
               static_cast<uint32_t>(random_int(2));
    bites.weight.scramble();
    bites.weight.set(0);
    shownFishSlot = -1;
    // 3: the camera and the first fish.
    if (!view) view = new camera();
    // The camera has to exist by now, because fishModel hands it to the model it builds.
    fishModel(1, 0, 180, 1.0, 1.0, 1.0);
    // 4: the first vertical jig.
    if (!lureModel) {
        lureModel = new Hier_obj("gfx\\3ds/lures/pysty1.3ds");
        lureModel->scale_geometry(HOLE_LURE_SCALE, HOLE_LURE_SCALE, HOLE_LURE_SCALE);
        lureModel->set_camera(view);
        // Registered last, once scale and camera are set, since a registered model can be animated
        // by a frame from then on.
        std::lock_guard<std::recursive_mutex> hold(g_objectLock);
        hier_anim_register(lureModel);
    }
    // 5: one live bait of each kind.
    if (!liveBaits[0]) {
        // The index is the bait kind that activeLiveBait looks up, so the order matters. All five
        // are made together, which is why testing the first is enough.
        liveBaits[0] = new LiveBaitToukka();
        liveBaits[1] = new LiveBaitSurvari();
        liveBaits[2] = new LiveBaitKatka();
        liveBaits[3] = new LiveBaitPowerBait();
        auto* kala = new LiveBaitKala();
        kala->rememberedLife = 0;
        liveBaits[4] = kala;
    }
    // 6, 7: pictures and the depth bar.
    loadGraphics();
    // Built after loadGraphics, which reloads the scale only of a bar that already exists.
    if (!depthBar) depthBar = new DepthBar();
    depthBar->x = 5;
    depthBar->y = 4;
    // 8: the pose.
    set_pose(&rest, 650, -1380, -1550, 14300, 1000, 0);
    set_pose(&base, 0, -2320, -1400, 14800, 5800, 0);
    holeSize = 1;
    const int32_t baseLure[6] = {0, 430, 0, 180, 0, 0};
    std::copy(baseLure, baseLure + 6, base.lure);
    // The same mix resetFishing makes: x, z and roll from the rest pose, height, turn and tilt
    // from the base pose.
    set_pose(&pose, 650, -2320, -1550, 14800, 5800, 0);
    // The -1840 is the base value 430 less the 2270 that resetFishing takes off for hole size 1.
    const int32_t poseLure[6] = {0, -1840, 0, 180, 0, 0};
    std::copy(poseLure, poseLure + 6, pose.lure);
    lineEntry.x = lineEntry.y = 0;
    lureChoiceClick = 1;
    // 9, 10: depths, ripple and the bite-check cycle.
    depths = HoleDepths();
    depths.zone = VIEW_ZONE_BOTTOM;
    rippleStrength = rippleDirection = 1.0;
    bites.startWait();
    // 11: hook sprites.
    for (int32_t i = 0; i < HOOK_SPRITES; ++i)
        if (!hookSprites[i]) hookSprites[i] = new sprite(kHookSprites[i], true);
    if (!baitBox) baitBox = new sprite(kBaitBoxSprite, true);
    sideOffset = previousSideOffset = sideTarget = 0;
    iconMenu = g_holeViewHud ? g_holeViewHud->iconBar() : nullptr;
    // The link stays null without a HUD, and sideAreaFree tests for that.
    hudLink = g_holeViewHud && g_holeViewHud->hasHud() ? g_holeViewHud : nullptr;
}

void ice_win_show_scene() {
    IceWin* w = g_iceWin;
    if (!w) return;
    // fishModel reads this flag, so models built later are made ready for drawing at once; the
    // ones already there are switched below.
    w->visible = 1;
    // The models are registered: the frames animate them under this lock
    // while the start-up loader shows them.
    std::lock_guard<std::recursive_mutex> hold(g_objectLock);
    if (w->lureModel) w->lureModel->set_render_ready(true);
    for (FishModelSlot& s : w->fishSlots)
        if (s.model) s.model->set_render_ready(true);
    if (w->liveBaits[0]) w->liveBaits[0]->setRenderReady(true);
}

void IceWin::loadGraphics() {
    const int32_t w = screenWidth();
    // Compared before the load, because load stores the new width in the pictures and the
    // difference would be lost.
    const bool widthChanged = w != pictures.screenWidth;
    pictures.load(w, iceKind);
    // With the same width only the ice kind can have changed, and the layout below does not depend
    // on it.
    if (!widthChanged) return;
    if (depthBar) depthBar->loadScale();
    viewX = viewLeft();
    viewY = viewTop();
    if (state == 2 || state == 4 || state == 5 || state == 6 || state == 8 || state == 9 ||
        state == 15 || state == 17 || state == 35)
        lineEntry.stop();
    // Needs the view width that the load has just measured, and moves at once instead of gliding.
    updateSideOffset(true);
    previousSideOffset = sideOffset;
    const double s = ice_win_screen_scale(w);
    const LineEntryBox box = line_entry_box(viewX, viewY, s);
    lineEntry.x = (box.x0 + box.x1) / 2;
    lineEntry.y = (box.y0 + box.y1) / 2;
    if (lakeLink) lake_set_precipitation(lakeLink);
    if (g_pointerUnseen) {
        // Puts the light 40 percent into the view from its top-left corner: 240 pixels across in a
        // view 600 wide.
        lightX = viewX + static_cast<int32_t>(0.4 * pictures.viewWidth);
        lightY = viewY + static_cast<int32_t>(0.4 * pictures.viewHeight);
        lightLocked = 1;
    }
}

void IceWin::createTacklePanels(TackleBox* box, ThreadTask* task, double progressFrom,
                                double progressTo) {
    // Three panels share the span evenly: from 0.3 to 0.6 the task shows 0.3, 0.4, 0.5 and 0.6.
    // The last value is set directly, so rounding cannot leave it short.
    const double step = (progressTo - progressFrom) / 3.0;
    if (task) task->progress = progressFrom;
    build_or_refresh(lurePanel, box);
    if (task) task->progress = progressFrom + step;
    build_or_refresh(baitPanel, box);
    if (task) task->progress = progressFrom + 2 * step;
    build_or_refresh(rodPanel, box);
    if (task) task->progress = progressTo;
}

// Panels showing another box are left alone. The call has to come while the box is still the one
// the panels point to, or they keep a pointer to it.
void IceWin::forgetTackleBox(const TackleBox* box) {
    if (!box) return;
    if (lurePanel && lurePanel->box == box) lurePanel->refresh(nullptr);
    if (baitPanel && baitPanel->box == box) baitPanel->refresh(nullptr);
    if (rodPanel && rodPanel->box == box) rodPanel->refresh(nullptr);
}

// ---- attachment and reset ----

void IceWin::attachLake(lake* where) {
    lakeLink = where;
    if (!where) return;
    // Zeroed first, so that entries the lake does not fill are skipped. Asking for each species
    // here puts its model into the cache before a fish is shown.
    int32_t top[8] = {};
    where->top_species(top);
    for (int32_t species : top)
        if (species) fishModel(species, 0, 180, 1.0, 1.0, 1.0);
}

void IceWin::attachHuman(human* who) {
    // A running worker still uses the old human's box.
    endWorker();
    // The panels belong to the tackle box of the human
    // that goes.
    if (attachedHuman && attachedHuman != who) forgetTackleBox(attachedHuman->tackle);
    // Set before the reset, which reads the human's position and hole. With null the reset keeps
    // the depth of the last hole.
    attachedHuman = who;
    resetFishing(2, 2);
    if (!who) {
        // Detached between games: no timer of the view outlives the game.
        removeTimers();
        return;
    }
    rebuildTackleIcons();
    depths.zone = VIEW_ZONE_BOTTOM;
}

// Puts the pose, depths and timers back for a hole. Only kind 2 also restarts the fishing machine;
// other kinds leave its state alone.
void IceWin::resetFishing(int32_t kind, int32_t mode) {
    (void)mode;
    pull = 0;
    jig.bitePull = 0.0;
    updateSideOffset(true);
    pose.height = base.height;
    pose.turn = base.turn;
    pose.tilt = base.tilt;
    pose.x = rest.x;
    pose.z = rest.z;
    pose.roll = rest.roll;
    std::copy(base.lure, base.lure + 6, pose.lure);
    // Lowers the lure by an amount that depends on the hole: 430 - 2270 = -1840 for size 1, and
    // 430 - 2240 = -1810 otherwise.
    pose.lure[1] = base.lure[1] - (holeSize == 1 ? 2270 : 2240);
    lineEntry.x = lineEntry.y = 0;
    if (kind == 2) {
        const int32_t first = initialState();
        state = nextState = first;
        previousState = -1;
        baitMenuItem = -1;
        machine->restart();
    }
    bites.curve = nullptr;
    human* h = attachedHuman;
    if (lakeLink && h) {
        int32_t x = h->x, y = h->y;
        int32_t hx = 0, hy = 0;
        // A result of 0 means the hole was found. Without a hole, or when the lookup fails, the
        // depth is taken where the human stands.
        if (h->hole >= 0 && lakeLink->hole_position(h->hole, &hx, &hy) == 0) {
            x = hx;
            y = hy;
        }
        depths.resetForHole(lakeLink->depth_at(x, y, true));
    } else {
        // A negative depth keeps the last hole's depth and still resets the lure, view depth and
        // zone.
        depths.resetForHole(-1);
    }
    if (depthBar) depthBar->setRange(depths.barRange());
    removeTimers();
    // Has to follow removeTimers, which stops the bites and would end a wait begun earlier.
    bites.startWait();
}

// ---- fish models ----

namespace {

// The size class's scale, enlarged by the hole view's close look.
void draw_at_hole_size(Hier_obj* model, double sx, double sy, double sz) {
    model->set_draw_scale(static_cast<float>(sx * HOLE_FISH_SCALE),
                          static_cast<float>(sy * HOLE_FISH_SCALE), true,
                          static_cast<float>(sz * HOLE_FISH_SCALE));
}

} // namespace

// Returns the cached model of the species or builds one, giving up the least recently used slot
// when none is free. Either way the slot becomes the one currentFishPose reports. The model
// belongs to the cache, so callers must not delete it and may lose it when other species are asked
// for.
Hier_obj* IceWin::fishModel(int32_t species, int32_t a, int32_t b, double sx, double sy,
                            double sz) {
    // Species 0 marks an empty slot, so letting it through would match one in the search below.
    if (species == 0) return nullptr;
    const uint32_t now = g_gameTime.load();
    for (int32_t i = 0; i < FISH_MODEL_SLOTS; ++i) {
        FishModelSlot& s = fishSlots[i];
        if (s.species != species) continue;
        touch_slot(&s, now, a, b, sx, sy, sz);
        if (s.model) draw_at_hole_size(s.model, sx, sy, sz);
        shownFishSlot = i;
        return s.model;
    }
    // Checked before any slot is given up, and before the number is used as an index into the
    // species table.
    if (!fish_species_valid(species)) return nullptr;
    int32_t slot = -1;
    for (int32_t i = 0; i < FISH_MODEL_SLOTS && slot < 0; ++i)
        if (fishSlots[i].species == 0) slot = i;
    if (slot < 0) {
        slot = 0;
        // Looks for the longest time since last use. The strict comparison keeps the lower index
        // when two are equal.
        for (int32_t i = 1; i < FISH_MODEL_SLOTS; ++i)
            if (timer_clock_difference(fishSlots[i].lastUse, now) >
                timer_clock_difference(fishSlots[slot].lastUse, now))
                slot = i;
        FishModelSlot& old = fishSlots[slot];
        {
            std::lock_guard<std::recursive_mutex> hold(g_objectLock);
            if (old.model) hier_anim_unregister(old.model);
        }
        // The hooked fish is a pointer into this cache and must not outlive the model it names.
        if (hookedFish == old.model) hookedFish = nullptr;
        delete old.model;
        // Back to species 0, so the slot counts as empty until the new model is entered.
        old = FishModelSlot();
    }
    Hier_obj* model = new Hier_obj(g_fishSpecies[species].modelPath);
    model->set_camera(view);
    model->show();
    draw_at_hole_size(model, sx, sy, sz);
    model->set_render_ready(visible != 0);
    if (species == 1 || species == 28) model->set_light_levels(0.5, species == 1 ? 0.5 : 0.3);
    {
        // Entered in the registry only when camera, scale and readiness are set, because the
        // frames work on registered models.
        std::lock_guard<std::recursive_mutex> hold(g_objectLock);
        hier_anim_register(model);
    }
    FishModelSlot& s = fishSlots[slot];
    s.species = species;
    s.model = model;
    touch_slot(&s, now, a, b, sx, sy, sz);
    shownFishSlot = slot;
    return model;
}

Hier_obj* IceWin::fishModelForWeight(int32_t weight, int32_t species) {
    // Tested first because the size class is looked up by species. The lookup also fills the three
    // scale factors.
    if (!fish_species_valid(species)) return nullptr;
    double scale[3];
    const FishSizeClass& c = fish_size_class_for_weight(species, weight, scale);
    return fishModel(species, c.modelParams[0], c.modelParams[1], scale[0], scale[1], scale[2]);
}

int IceWin::currentFishPose(int32_t* a, int32_t* b) const {
    // No fish has been shown since the set-up or since the cache was emptied: both angles are 0
    // and the result is -1.
    if (shownFishSlot < 0) {
        *a = *b = 0;
        return -1;
    }
    *a = fishSlots[shownFishSlot].poseA;
    *b = fishSlots[shownFishSlot].poseB;
    return 0;
}

void IceWin::freeFishModels() {
    for (FishModelSlot& s : fishSlots) {
        {
            std::lock_guard<std::recursive_mutex> hold(g_objectLock);
            if (s.model) hier_anim_unregister(s.model);
        }
        if (hookedFish == s.model) hookedFish = nullptr;
        delete s.model;
        s = FishModelSlot();
    }
    shownFishSlot = -1;
}

// ---- sidebar worker ----

void IceWin::endWorker() {
    // A worker on its thread still touches the models and the box: its work
    // is a bounded load, waited for in short sleeps. A worker that never got
    // a thread has done its work already and its done flag is set.
    if (worker) worker->waitDone(kWorkerPollMs);
    // Unlike sidebarWorkerDone, this does not run completeSidebarWork, so panels and icons are not
    // brought up to date here.
    free_owned(worker);
}

void IceWin::startSidebarWorker(int32_t mode) {
    if (worker) {
        // While a job is running a new request is dropped, not queued.
        if (!worker->done.load()) return;
        // Must run before workerMode is overwritten, because the completion chooses its steps by
        // the mode of the finished job.
        completeSidebarWork();
        delete worker;
        worker = nullptr;
    }
    workerMode = mode;
    if (mode == SIDEBAR_ROD) {
        delete rod;
        // Stays null until the new rod is built; lureDepthFromRod tests for that.
        rod = nullptr;
    }
    if (mode == SIDEBAR_LURE || mode == SIDEBAR_ROD) {
        TackleBox* box = tackle();
        // Taken before prepareSidebarWork selects another lure or rod, after which the box may
        // answer with a different bait.
        workerBait = box ? box->activeBaitNumber() : -1;
    }
    // The worker gets its inputs now: the panels' answers are cleared and
    // may change on this thread while it runs.
    workerLureGroup = lurePanel ? lurePanel->shownTab : -1;
    workerLureIndex = lurePanel ? lurePanel->chosenLure : -1;
    workerLureChoice = lureChoiceClick ? LURE_CHOICE_ORDINARY : LURE_CHOICE_MIRRORED;
    workerRod = rodPanel ? rodPanel->chosenRod() : -1;
    // Changes the tackle box on this thread before the worker starts, so the worker builds from
    // the new selection.
    prepareSidebarWork();
    // The object travels as an integer argument, and sidebarWorkerMain turns it back into a
    // pointer.
    worker = ThreadTask::initWithArg(&IceWin::sidebarWorkerMain, reinterpret_cast<intptr_t>(this));
    // A thread that cannot start ends the task at once with its done flag
    // set; the work is then done here, on the view's own thread, so that
    // nothing waits for models that would never be built.
    if (worker->start() != 0 && worker->result == THREAD_TASK_START_FAILED) {
        debug_log_line("ICE_WIN: sidebar worker did not start, building on the main thread");
        runSidebarWork();
        // The task object stays with its done flag set. When sidebarWorkerDone collects it later,
        // the pending flag is already clear and the completion is not repeated.
        completeSidebarWork();
    }
}

// Meant to be polled: false while the job runs, true once no worker is left. The first call after
// the end completes the work and deletes the task.
bool IceWin::sidebarWorkerDone() {
    if (!worker) return true;
    if (!worker->done.load()) return false;
    completeSidebarWork();
    delete worker;
    worker = nullptr;
    return true;
}

void IceWin::finishSidebarUpdate() {
    if (worker && !worker->done.load()) return;
    // Also reached without a worker. The completion then does something only if it is still
    // pending, and deleting null is allowed.
    completeSidebarWork();
    delete worker;
    worker = nullptr;
    saveLiveBait();
    // The host keeps the rods of a client for a player who joins again.
    if (ClientRelay* client = relay_client()) client->sendRodSetup(tackle());
}

// Each thread has its own copy, so the flag is true only on a thread that entered
// sidebarWorkerMain. When the work falls back to the view's thread it stays false there.
thread_local bool t_onSidebarWorker = false;

int32_t IceWin::sidebarWorkerMain(ThreadTask* task) {
    auto* self = reinterpret_cast<IceWin*>(task->arg(0));
    t_onSidebarWorker = true;
    if (self) self->runSidebarWork();
    return 0;
}

// A worker that has finished but not yet been collected does not count as busy.
bool IceWin::workerBusy() const {
    return worker && !worker->done.load();
}

// Only the lure and rod jobs replace the lure and rod models, so the fish and bait jobs do not
// count.
bool IceWin::modelsBusy() const {
    return workerBusy() && (workerMode == SIDEBAR_LURE || workerMode == SIDEBAR_ROD);
}

void IceWin::prepareSidebarWork() {
    TackleBox* box = tackle();
    switch (workerMode) {
    case SIDEBAR_LURE:
        // Runs while the old lure is still selected in the box; the rod case saves its live bait
        // before the switch for the same reason.
        spendLiveBait();
        if (box && workerLureGroup >= 0)
            box->selectLure(workerLureGroup, workerLureIndex, workerLureChoice);
        break;
    case SIDEBAR_ROD:
        saveLiveBait();
        if (box && workerRod >= 0) box->setActiveRod(workerRod);
        break;
    default:
        break;
    }
    // Set for every mode, so each job is completed once even when there was nothing to prepare.
    sidebarCompletionPending = 1;
}

void IceWin::runSidebarWork() {
    switch (workerMode) {
    case SIDEBAR_FISH_MODEL:
        fishModelForWeight(bites.record.weight(), bites.record.species);
        return;
    case SIDEBAR_LURE:
        buildLureModel();
        return;
    case SIDEBAR_ROD:
        // A change of rod brings the lure of that rod with it, so both models are rebuilt.
        buildRodModel();
        buildLureModel();
        return;
    default:
        return;
    }
}

void IceWin::completeSidebarWork() {
    // Several paths call this for the same job; the first one clears the flag and the rest return
    // here.
    if (!sidebarCompletionPending) return;
    sidebarCompletionPending = 0;
    TackleBox* box = tackle();
    switch (workerMode) {
    case SIDEBAR_LURE:
        restoreLiveBait();
        if (lurePanel) lurePanel->refresh(box);
        break;
    case SIDEBAR_ROD:
        restoreLiveBait();
        if (box) setRodIcon(box->activeRod, true);
        break;
    case SIDEBAR_BAIT:
        // A bait job changes one icon and leaves. Lure and rod jobs go on to the lure and bait
        // icons below, while a fish model has nothing to show in the sidebar.
        setBaitIcon(box ? box->activeBaitNumber() : -1, true);
        return;
    default:
        return;
    }
    Lure* lure = box ? box->activeLure() : nullptr;
    setLureIcon(lure ? lure->group : -1, lure ? lure->index : -1, true);
    setBaitIcon(box ? box->activeBaitNumber() : -1, true);
}

// ---- operations ----

LiveBait* IceWin::activeLiveBait() {
    TackleBox* box = tackle();
    const BaitItem* bait = lure_bait_of(box);
    const int32_t kind = bait ? bait->kind : -1;
    // Kinds 1 to 4 are indexes into the baits. Kind 0, no bait and unknown kinds all share the
    // first one.
    if (kind >= 1 && kind <= 4) return liveBaits[kind];
    return liveBaits[0];
}

// Chooses the sprite by bait kind, lure class and bait variant, then the frame by how much life
// the live bait has left.
sprite* IceWin::hookSprite(int32_t* frame) {
    *frame = 0;
    TackleBox* box = tackle();
    if (!box) return hookSprites[HOOK_PLAIN];
    const Lure* lure = box->activeLure();
    const BaitItem* bait = lure_bait_of(box);
    const int32_t baitClass = lure ? lure->baitClass : 0;
    int32_t which = HOOK_PLAIN;
    if (!bait || bait->kind < 0) {
        // An empty hook: the lure's bait class alone decides.
        which = baitClass == 1 ? HOOK_KATKA : baitClass == 3 ? HOOK_KALA : HOOK_KATKA_KOLMI;
    } else {
        switch (bait->kind) {
        case 0:
            // Leaves with frame 0, so this kind does not show the bait's remaining life.
            return hookSprites[HOOK_PLAIN];
        case 1:
            which = HOOK_SURV;
            break;
        case 2:
            which = baitClass == 1 ? HOOK_KATKA : HOOK_KATKA_KOLMI;
            break;
        case 3:
            which = bait->variant == 2 ? HOOK_VIH : bait->variant == 1 ? HOOK_PUN : HOOK_RAIT;
            break;
        default:
            which = HOOK_KALA;
            break;
        }
    }
    sprite* s = hookSprites[which];
    const LiveBait* live = activeLiveBait();
    const int32_t life = live ? const_cast<LiveBait*>(live)->life() : 0;
    // Life 4 or more gives frame 1, life 3 frame 2, life 1 or 2 frame 3, and none frame 4.
    const int32_t f = life >= 4 ? 1 : life == 3 ? 2 : life >= 1 ? 3 : 4;
    // A sprite with fewer frames than asked for stays on frame 0.
    if (s && f <= s->frames) *frame = f;
    return s;
}

bool IceWin::activeRodHasNoLure() const {
    const TackleBox* box = tackle();
    return !box || !box->activeLure();
}

bool IceWin::holePosition(int32_t* x, int32_t* y) const {
    if (!lakeLink || !attachedHuman || attachedHuman->hole < 0) return false;
    // The lake answers 0 when it knows the hole, which becomes true here.
    return lakeLink->hole_position(attachedHuman->hole, x, y) == 0;
}

void IceWin::setViewDepth(int32_t depth) {
    depths.setViewDepth(depth);
}

void IceWin::viewFollowLure() {
    depths.setViewDepth(depths.lureDepth);
}

int32_t IceWin::zoneUp(int32_t zone) const {
    return depths.zoneUp(zone);
}

int32_t IceWin::zoneDown(int32_t zone) const {
    return depths.zoneDown(zone);
}

namespace {

int32_t active_weight_class(const TackleBox* box) {
    const Lure* lure = box ? box->activeLure() : nullptr;
    const int32_t w = lure ? lure->weightClass : 1;
    // No lure, or a class of 0 or less, counts as class 1, the lowest the sink and return formulas
    // are made for.
    return w <= 0 ? 1 : w;
}

int32_t active_line_class(TackleBox* box) {
    RodSlot* r = box ? box->rod(box->activeRod) : nullptr;
    return r ? r->lineClass : 0;
}

int32_t active_rod_type(TackleBox* box) {
    RodSlot* r = box ? box->rod(box->activeRod) : nullptr;
    return r ? r->rodType : -1;
}

} // namespace

int32_t IceWin::sinkTime() const {
    TackleBox* box = tackle();
    const int32_t w = active_weight_class(box);
    double d;
    if (w == 1)
        d = 2.5;
    else if (w == 2)
        d = 2.0;
    else if (w <= 8)
        d = 2.0 - (w - 2) / 6.0;
    else if (w <= 15)
        d = 1.0 - (w - 8) * 0.5 / 7.0;
    else
        d = 0.5;
    const int32_t line = active_line_class(box);
    double g = 1.0;
    if (line == 10 && w <= 5)
        g = 0.125 * (w - 1) + 0.5;
    else if (line == 30 && w <= 7)
        g = 3.0 - (w - 1) / 3.0;
    else if (line == 40 && w <= 10)
        g = 5.0 - 0.4444 * (w - 1);
    return static_cast<int32_t>(500 + std::abs(depths.viewDepth - depths.lureDepth) * 5 * d * g);
}

int32_t IceWin::rodReturnTime(bool doubled) const {
    const int32_t w = active_weight_class(tackle());
    // Class 1 gives 550 and class 7 gives 400, which then holds for all heavier lures.
    const int32_t t = w < 8 ? 575 - 25 * w : 400;
    return doubled ? 2 * t : t;
}

// Turns the height of the rod tip on screen into a lure depth between 20 above the view depth and
// 10 below it. The rod type shifts the tip and stretches its distance from the middle line m.
void IceWin::lureDepthFromRod() {
    const int32_t type = active_rod_type(tackle());
    const bool wide = screenWidth() >= 1280;
    double a = 0, k = 1;
    if (type == 2 || type == 5) {
        a = wide ? -158 : -105;
        k = wide ? 1.5 : 2;
    } else if (type == 3 || type == 6) {
        a = wide ? -118 : -79;
        k = wide ? 1.5 : 2;
    }
    RodPoint tipEnd, guide, basePoint;
    if (rod) rod->screenPoints(&tipEnd, &guide, &basePoint);
    const int32_t H = pictures.viewHeight, oy = viewY, v = depths.viewDepth;
    const int32_t m = (H + oy) / 2;
    const double f = (tipEnd.y + a - m) * k + m;
    // With a view 600 high at top 114, m is 357, low -186 and high 534. A tip at m gives the view
    // depth itself, and one halfway to high gives 5 more.
    const double low = oy - H / 2.0, high = H * 0.7 + oy;
    double depth;
    if (f < low)
        depth = v - 20;
    else if (f < m)
        depth = v - 20 + 20 * (f - low) / (m - low);
    else if (f < high)
        depth = v + 10 * (f - m) / (high - m);
    else
        depth = v + 10;
    // Floor after adding a half rounds to the nearest whole depth for negative values too.
    depths.lureDepth = static_cast<int32_t>(std::floor(depth + 0.5));
}

void IceWin::startRipple(int32_t direction) {
    // A ripple still running is left to finish; a new one does not restart it.
    if (rippleTimer && g_gameTimer && !g_gameTimer->isFinished(rippleTimer)) return;
    removeTimer(&rippleTimer);
    // The weight counts up to 30, so the strength ends at 0.3; a weight of 12 gives 0.12.
    rippleStrength = std::min(lureWeight, 30.0) / 100.0;
    rippleDirection = direction >= 0 ? 1.0 : -1.0;
    if (g_gameTimer) rippleTimer = g_gameTimer->addLocked(0, 1000, 2800, &rippleValue, TIMER_KEEP);
}

bool IceWin::isLegalSize() const {
    // A client's catch is judged by the rule of the host's version.
    ClientRelay* client = relay_client();
    // A fish exactly at the minimum weight is legal.
    return bites.record.weight() >=
           minimum_catch_weight(bites.record.species, client ? client->hostVersionText() : nullptr);
}

bool IceWin::weightCopiesAgree() const {
    return machine->weightCopiesAgree();
}

bool IceWin::checkWeightCopy() {
    return machine->checkWeightCopy();
}

// The handle is cleared even without a game timer, and a handle of 0 is ignored, so repeated calls
// do no harm.
void IceWin::removeTimer(TimerHandle* handle) {
    if (*handle && g_gameTimer) g_gameTimer->remove(*handle);
    *handle = 0;
}

void IceWin::removeTimers() {
    if (!g_gameTimer) return;
    // Held over the whole list, so that the timers go in one step; removeTimer runs under it.
    std::lock_guard<std::recursive_mutex> hold(g_gameTimer->lock);
    for (TimerHandle& t : poseTimers)
        removeTimer(&t);
    removeTimer(&depthTimer);
    removeTimer(&overlayTimer);
    removeTimer(&rippleTimer);
    removeTimer(&holdTimer);
    removeTimer(&sideTimer);
    jig.stopJerks();
    lineEntry.stop();
    // This also ends the wait for a bite, so a caller that goes on fishing has to start the wait
    // again, as resetFishing does.
    bites.stop();
    if (machine) machine->removeTimers();
}

int32_t IceWin::viewLeft() const {
    const int32_t w = screenWidth();
    return w >= 1280 ? w / 3 + sideOffset : 46;
}

int32_t IceWin::viewTop() const {
    return screenWidth() >= 1280 ? 114 : 80;
}

bool IceWin::sideAreaFree() const {
    // In a network game the area is free unless the chat pane is in state 3, and it is also free
    // without a HUD.
    if (relay_client() || relay_host()) return !hudLink || hudLink->chatPaneState() != 3;
    // Otherwise it counts as free only while the results timer is running.
    return hudLink && hudLink->resultsTimer() && g_gameTimer &&
           !g_gameTimer->isFinished(hudLink->resultsTimer());
}

void IceWin::updateSideOffset(bool atOnce) {
    const int32_t w = screenWidth();
    int32_t wanted = 0;
    const int32_t free = (w - pictures.viewWidth) / 2;
    // Moves the view left until it is centred: at width 1920 and a view 800 wide, free is 560 and
    // a third is 640, so the offset is -80. A view whose centred place lies right of the third
    // keeps offset 0.
    if (w >= 1280 && sideAreaFree() && w / 3 >= free) wanted = free - w / 3;
    if (atOnce) {
        // A running glide writes to sideOffset, so it has to go before the value is set directly.
        removeTimer(&sideTimer);
        sideOffset = sideTarget = wanted;
        return;
    }
    // Compared with the target rather than the present offset, so a glide already on its way there
    // goes on undisturbed.
    if (wanted == sideTarget) return;
    removeTimer(&sideTimer);
    sideTarget = wanted;
    // Starts from the present offset, so a change of direction does not jump. The duration grows
    // with the distance, which keeps the speed the same: 300 pixels take 200.
    if (g_gameTimer)
        sideTimer =
            g_gameTimer->addLocked(sideOffset, wanted, std::abs(wanted - sideOffset) * 1000 / 1500,
                                   &sideOffset, TIMER_KEEP);
}

int32_t IceWin::initialState() const {
    return machine->initialState();
}

int32_t IceWin::tipTension() const {
    // Kept per rod type, so rods of one type share a value; without an active rod the type is -1.
    return tipTensions.get(active_rod_type(tackle()));
}

void IceWin::setTipTension(int32_t value) {
    tipTensions.set(active_rod_type(tackle()), value);
}

void IceWin::markFishingGoals() {
    machine->markFishingGoals();
}
