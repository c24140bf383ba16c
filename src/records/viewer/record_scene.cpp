/*
 * Runs the on-screen display of record pictures as two state machines that are stepped once per
 * frame from the main thread. The strip sorts the fish entries by catch time on a worker, then
 * builds and slides pictures through three places, newest catch first, while the record screens
 * show one picture that slides out as its successor slides in. Both follow the same path: start a
 * build, wait for renderFinished, run the slide timer, then show and answer the pointer. They
 * share record_slide_level and record_slide_timer, so one display at a time can be in motion.
 * Drawing updates a picture's corners, and pointer tests, captions, the share button and the logo
 * are placed from those corners. The rest derives scene seeds, daylight and sort keys from a
 * record and draws the lake map with the catch position.
 */
#include "records/viewer/record_scene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/settings.h"
#include "core/sha1.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "records/record_entry.h"
#include "records/records.h"
#include "render/font.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "render/sprite_registry.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/menuitem.h"

// The callbacks used here are tested for null before the call, and a missing one gives a fallback
// such as full daylight or no map.
RecordSceneHooks g_recordSceneHooks;
// When set, start_picture fills the picture's fields itself and calls this at once instead of
// starting a worker build.
void (*g_recordBuildHook)(RecordPicture* picture) = nullptr;

// The picture on show and the one being prepared. They swap at the end of a cross slide, so code
// must not keep a pointer to either across a step.
RecordPicture* record_picture_main = nullptr;
RecordPicture* record_picture_next = nullptr;
// Indexes 0 to 2 are the places on show and index 3 is the incoming picture. The entries array
// runs in parallel and has to be moved together with the pictures.
RecordPicture* record_strip_pictures[4] = {};
FishEntry* record_strip_entries[4] = {};
// Grows from 0 to 4 and then stays at 4, where index 3 is reused for each newcomer. Code that
// wants the pictures on show takes the smaller of this and 3.
int32_t record_strip_count = 0;
int32_t record_strip_state = STRIP_IDLE;
List record_strip_list;
ThreadTask* record_strip_sort_task = nullptr;
int32_t record_picture_state = ITEM_NONE;
// Holds one waiting request. A later request made while a build or slide is running replaces it,
// so the entries in between are skipped.
FishEntry* record_picture_pending = nullptr;
// Written by the slide timer. A slide runs it from 0 to SLIDE_END, and the strip's pause reuses
// the same variable from 0 to PAUSE_END.
int32_t record_slide_level = 0;
TimerHandle record_slide_timer = 0;
sprite* record_logo = nullptr;
menu* record_share_menu = nullptr;
TextureWrapper* record_map_picture = nullptr;
// The lake that record_map_picture belongs to, or -1 when no map is loaded.
int32_t record_map_lake_id = -1;
// Elements 0 to 3 are the map area inside the picture as x, y, width and height. Elements 4 to 7
// are the world bounds as left, top, right and bottom.
int32_t record_map_info[8] = {};
sprite* record_map_mark = nullptr;
bool record_map_shown = false;

namespace {

constexpr int32_t SLIDE_END = 10000;
// The level reached during a pause is not read. Just the end of the timer after PAUSE_MS matters.
constexpr int32_t PAUSE_END = 1000;
constexpr int32_t PAUSE_MS = 5000;

// The sort task's private pairs and the frame time the pause was last held at.
std::vector<std::pair<FishEntry*, int64_t>> g_sortPairs;
uint32_t g_lastHoldTime = 0;
// Set for the length of a copy, because the decorate callback receives the picture but not its
// entry.
FishEntry* g_exportEntry = nullptr;

int32_t screen_w() {
    return settings_screen_width();
}
int32_t screen_h() {
    return settings_screen_height();
}

// x given as a fraction of the width, pulled toward the centre.
int32_t aspect_x(double fraction) {
    // With an aspect factor of 0.8 and a width of 1920, the fraction 0.75 becomes 0.25 x 0.8 + 0.5
    // = 0.7, so x lands near 1344 instead of 1440. The fraction 0.5 stays in the middle for any
    // factor.
    const double W = screen_w();
    return static_cast<int32_t>(((fraction - 0.5) * record_aspect_factor() + 0.5) * W);
}

struct SlotPlace {
    int32_t x, y;
    float scale;
    int32_t angle;
};

// Table columns are x fraction, y fraction, scale and angle. Below a width of 1280 the pictures
// keep to the left part of the screen, and the outside slot changes from the right side (1.2) to
// the left (-0.2).
SlotPlace strip_slot(int slot) {
    const int32_t H = screen_h();
    const bool wide = screen_w() >= 1280;
    static const double WIDE[4][4] = {
        {0.7, 0.3, 0.35, 27}, {0.8, 0.55, 0.5, -4}, {0.7, 0.8, 0.3, 10}, {1.2, 0.5, 0.3, 0}};
    static const double NARROW[4][4] = {
        {0.28, 0.4, 0.2, 27}, {0.32, 0.52, 0.25, -4}, {0.28, 0.65, 0.2, 10}, {-0.2, 0.5, 0.2, 0}};
    const double* row = wide ? WIDE[slot] : NARROW[slot];
    return {aspect_x(row[0]), static_cast<int32_t>(row[1] * H), static_cast<float>(row[2]),
            static_cast<int32_t>(row[3])};
}

// Where a newcomer starts and where the oldest picture leaves to. The slide code overrides this
// row's angle and scale.
constexpr int SLOT_OUTSIDE = 3;

// Called when a build is started for a slot, so a picture keeps the place that fitted the screen
// size at that moment.
void set_strip_enlarged_place(RecordPicture* p) {
    const int32_t W = screen_w(), H = screen_h();
    p->hasEnlargedPosition = true;
    if (W >= 1920) {
        p->enlargedX = aspect_x(0.75);
        p->enlargedY = static_cast<int32_t>(0.4 * H);
        p->enlargedScale = 1.1f;
    } else if (W >= 1280) {
        p->enlargedX = aspect_x(0.8);
        p->enlargedY = static_cast<int32_t>(0.4 * H);
        p->enlargedScale = 1.1f;
    } else {
        p->enlargedX = aspect_x(0.31);
        p->enlargedY = static_cast<int32_t>(0.46 * H);
        p->enlargedScale = 0.55f;
    }
}

// Unlike the strip's places, this one is set again by record_item_run on frames where the main
// picture is not being built, so it follows a change of screen size.
void set_item_enlarged_place(RecordPicture* p) {
    const int32_t W = screen_w(), H = screen_h();
    p->hasEnlargedPosition = true;
    if (W >= 1280) {
        p->enlargedX = W / 2;
        p->enlargedY = static_cast<int32_t>(0.4 * H);
        p->enlargedScale = 1.1f;
    } else {
        p->enlargedX = aspect_x(0.64);
        p->enlargedY = static_cast<int32_t>(0.47 * H);
        p->enlargedScale = 0.55f;
    }
}

// The centre and scale of the record screens' picture while it is not enlarged. The products come
// before the divisions to keep precision: a height of 1080 gives 720, and a height of 720 on a
// narrow screen would give 400.
void item_rest(int32_t* x, int32_t* y, float* scale) {
    const int32_t W = screen_w(), H = screen_h();
    if (W >= 1280) {
        *x = W / 2;
        *y = H * 2 / 3;
        *scale = 0.5f;
    } else {
        *x = aspect_x(2.0 / 3.0);
        *y = H * 5 / 9;
        *scale = 0.4f;
    }
}

// The common entry for both displays. It copies what the picture needs out of the entry on the
// calling thread, so the build does not have to read the entry.
void start_picture(RecordPicture* p, FishEntry* fish) {
    if (!p || !fish) return;
    if (g_recordBuildHook) {
        // Tests: the build is the hook, at once.
        p->species = fish->species;
        p->weight = fish->weight();
        p->precipitation = fish->precipitation;
        p->cloudiness = fish->cloudiness;
        // startRender is skipped on this path, so the fields the picture would be built from are
        // filled here, with the seed already reduced.
        p->seed = record_seed_reduce(record_scene_seed(fish));
        p->daylight = record_daylight_of(fish);
        g_recordBuildHook(p);
        return;
    }
    p->startRender(fish->species, fish->weight(), fish->precipitation, fish->cloudiness,
                   record_scene_seed(fish), record_daylight_of(fish));
}

// The handle is cleared even without a timer manager, because 0 is what the other code reads as no
// timer.
void remove_slide_timer() {
    if (record_slide_timer && g_gameTimer) g_gameTimer->remove(record_slide_timer);
    record_slide_timer = 0;
}

// Any earlier timer is removed first, since two timers would write the same level. Without a timer
// manager no handle is stored, and slide_finished then reports true at once, so the states still
// advance.
void start_slide_timer(int32_t end, int32_t ms) {
    remove_slide_timer();
    if (!g_gameTimer) return;
    std::lock_guard<std::recursive_mutex> hold(g_gameTimer->lock);
    record_slide_timer =
        g_gameTimer->add(0, end, ms, &record_slide_level, TIMER_CURVE_SINE_IN_OUT | TIMER_KEEP);
}

// No timer counts as finished, so a slide cannot hang. Code that must tell "ended" from "not
// running" has to test the handle first, as the strip's showing state does.
bool slide_finished() {
    return !record_slide_timer || !g_gameTimer || g_gameTimer->isFinished(record_slide_timer);
}

// Blocks until the worker has noticed the flag. The wait has to come before the clear, because the
// task sorts g_sortPairs in place. Calling it with no task leaves the pairs alone.
void stop_sort_task() {
    if (!record_strip_sort_task) return;
    record_strip_sort_task->stop = 1;
    while (!record_strip_sort_task->done.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    delete record_strip_sort_task;
    record_strip_sort_task = nullptr;
    g_sortPairs.clear();
}

// Returns 0 for a completed sort and 1 for one that was stopped.
int32_t sort_body(ThreadTask* task) {
    return record_sort_by_minutes(&g_sortPairs, &task->stop) ? 0 : 1;
}

bool database_has_fish() {
    Records* r = active_records();
    return r && r->fish.count > 0;
}

// The list index of an entry, -1 when absent.
int32_t strip_index_of(FishEntry* entry) {
    return record_strip_list.indexOf(entry);
}

FishEntry* strip_entry_after(FishEntry* entry) {
    // A null or absent entry gives index -1, so the search continues with item 0 and the strip
    // starts again from the newest. For the last entry of five, index 4, the test 5 < 5 fails and
    // the result is null.
    const int32_t i = entry ? strip_index_of(entry) : -1;
    if (i + 1 < record_strip_list.count)
        return static_cast<FishEntry*>(record_strip_list.itemAt(i + 1));
    return nullptr;
}

// Fills slots 0, 1, 2 and 3 in turn and afterwards slot 3 again and again. That relies on the
// slide's end having rotated the picture that left the screen into index 3.
void start_in_next_slot(FishEntry* entry) {
    const int32_t slot = record_strip_count < 4 ? record_strip_count : 3;
    record_strip_entries[slot] = entry;
    RecordPicture* p = record_strip_pictures[slot];
    if (p) {
        set_strip_enlarged_place(p);
        // Restart drops the level to 0 at once, so a reused picture does not enter still partly
        // enlarged from its last turn.
        p->setEnlarged(false, true);
        start_picture(p, entry);
    }
    record_strip_count = std::min(record_strip_count + 1, 4);
}

void draw_picture(RecordPicture* p, int32_t angle, int32_t x, int32_t y, float scale) {
    // A picture under construction is skipped, since its scene objects may still be changing on
    // the worker.
    if (!p || !p->renderFinished()) return;
    // Pictures are 3D scenes drawn one after another. Clearing the depth first makes a later
    // picture cover an earlier one whatever their depths are.
    clear_depth_buffer();
    p->draw(angle, x, y, scale);
}

// Truncates toward zero: from 27 to -4 at 0.5 gives 11.5 and returns 11.
int32_t lerp(int32_t a, int32_t b, double l) {
    return static_cast<int32_t>(a + (b - a) * l);
}

// Corners 1 and 3 are used as opposite ends of an upright box, so the small roll is ignored. A
// picture that has not been drawn has zero corners, which give an empty box and therefore false.
bool pointer_in_box(const RecordPicture* p) {
    const int32_t x0 = std::min(p->corners[1][0], p->corners[3][0]);
    const int32_t x1 = std::max(p->corners[1][0], p->corners[3][0]);
    const int32_t y0 = std::min(p->corners[1][1], p->corners[3][1]);
    const int32_t y1 = std::max(p->corners[1][1], p->corners[3][1]);
    const int32_t px = ui_pointer_x(), py = ui_pointer_y();
    return x1 > x0 && y1 > y0 && px >= x0 && px <= x1 && py >= y0 && py <= y1;
}

void centre_of(const RecordPicture* p, double* cx, double* cy) {
    *cx = (p->corners[1][0] + p->corners[3][0]) / 2.0;
    *cy = (p->corners[1][1] + p->corners[3][1]) / 2.0;
}

// Clearing the time ends the "copied" message, but just when this picture was the enlarged one.
// strip_pointer also calls this for pictures that were small already, and those leave the message
// alone.
void shrink_picture(RecordPicture* p, bool clearsMessage) {
    if (clearsMessage && p->enlarged) record_export_message_time = 0;
    p->shrink();
}

// The share button centred on a point fraction f of the way from the
// picture's centre to one of its corners.
void show_share_at(RecordPicture* p, int corner, double f) {
    if (!record_share_menu) return;
    menuitem* item = record_share_menu->get_item(0);
    if (!item) return;
    double cx, cy;
    centre_of(p, &cx, &cy);
    // The fraction 0 is the centre and 1 is the corner. With the centre at 600, the corner at 900
    // and f = 0.8, x becomes 840. Half the item's size is then taken off to centre the button
    // there.
    const double x = cx + (p->corners[corner][0] - cx) * f;
    const double y = cy + (p->corners[corner][1] - cy) * f;
    item->x = static_cast<int32_t>(x) - item->width() / 2;
    item->y = static_cast<int32_t>(y) - item->height() / 2;
    record_share_menu->show_item(0);
    record_share_menu->draw(0, 0);
}

// Runs first in both frame steps. The button is hidden here and shown again by show_share_at when
// a fully enlarged picture is drawn, so record_share_update sees it as visible just for frames
// that had one.
void share_button_step() {
    record_scene_rescale();
    if (!record_share_menu) return;
    if (record_export_busy)
        record_share_menu->disable_item(0);
    else
        record_share_menu->enable_item(0);
    record_share_menu->hide_item(0);
}

// Strip pointer handling: the picture under interaction, or null.
RecordPicture* strip_pointer(bool a) {
    const int32_t shown = std::min(record_strip_count, 3);
    if (!ui_pointer_idle()) {
        // An enlarged picture keeps the pointer while it is over its box, even where it covers a
        // neighbour. Without this pass the neighbour could take over and the two would flip back
        // and forth.
        for (int32_t i = shown - 1; i >= 0; --i) {
            RecordPicture* p = record_strip_pictures[i];
            if (p && p->enlarged && pointer_in_box(p)) return p;
        }
        RecordPicture* result = nullptr;
        for (int32_t i = shown - 1; i >= 0; --i) {
            RecordPicture* p = record_strip_pictures[i];
            if (!p || !p->renderFinished()) continue;
            // The first hit from the highest index down wins, matching the drawing order. The
            // others shrink.
            if (!result && pointer_in_box(p)) {
                if (a) p->setEnlarged(true, false);
                result = p;
            } else if (a) {
                shrink_picture(p, true);
            }
        }
        return result;
    }
    const bool click = a && ui_left_click();
    for (int32_t i = shown - 1; i >= 0; --i) {
        RecordPicture* p = record_strip_pictures[i];
        if (!p || !p->enlarged) continue;
        // The click that opened a picture leaves its level low, so a second click in the first
        // half of the growth does not close it again.
        if (click && p->enlargeLevel > 500) {
            shrink_picture(p, true);
            return nullptr;
        }
        // In this mode an enlarged picture holds the pause wherever the pointer is.
        return p;
    }
    for (int32_t i = shown - 1; i >= 0; --i) {
        RecordPicture* p = record_strip_pictures[i];
        // The level test keeps a picture that is still in the upper half of its shrinking from
        // being opened again by the click that closed it.
        if (p && p->renderFinished() && click && p->enlargeLevel < 500 && pointer_in_box(p)) {
            p->setEnlarged(true, false);
            return p;
        }
    }
    return nullptr;
}

// Holds a timer still: its start and end move by the time since last frame.
void hold_timer(TimerHandle handle, uint32_t now) {
    if (!handle || !g_gameTimer) return;
    // Moving both ends by one frame's time keeps the elapsed part constant. A timer from 1000 to
    // 6000 has run 2000 ms at 3000; at 3016 it runs from 1016 to 6016 and has still run 2000 ms.
    // This needs g_lastHoldTime to be updated at the end of the frame, after the hold.
    const uint32_t delta = timer_clock_difference(g_lastHoldTime, now);
    std::lock_guard<std::recursive_mutex> hold(g_gameTimer->lock);
    if (TimerEntry* e = g_gameTimer->entry(handle)) {
        e->startTime += delta;
        e->endTime += delta;
    }
}

font* caption_font() {
    return screen_w() >= 1920 && g_mediumFont ? g_mediumFont : g_smallFont;
}

void export_decorate(RecordPicture* p) {
    // The same scales as the enlarged pictures on wide and narrow screens, so the caption is in
    // proportion to the exported picture.
    const double scale = screen_w() >= 1280 ? 1.1 : 0.55;
    record_caption_draw(p, g_exportEntry, caption_font(), 1.5 * scale, true, false);
    record_logo_draw(p);
}

void copy_picture(RecordPicture* p, FishEntry* entry) {
    if (!p || !entry) return;
    // The callback reads this, so it has to be set before the call and must run before the call
    // returns.
    g_exportEntry = entry;
    record_picture_copy_to_clipboard(p, export_decorate);
    g_exportEntry = nullptr;
}

void delete_picture(RecordPicture*& p) {
    delete p;
    p = nullptr;
}

} // namespace

// ---- life ----

void record_scene_create() {
    const int32_t W = screen_w();
    const float s = W >= 1920 ? 1.0f : W >= 1280 ? 0.75f : 0.4f;
    if (!record_logo) {
        record_logo = new sprite("gfx\\spr/LogoTilt.spr", true);
        record_logo->scaleX = record_logo->scaleY = s;
    }
    if (!record_share_menu) {
        record_share_menu = new menu();
        spritem* item =
            spritem::spritem_from_frames("gfx\\spr/share100.spr", 1, 2, 3, 4, MENUITEM_NORMAL);
        record_share_menu->add_item(item);
        item->set_sprite_scale(s, s);
        record_share_menu->hide_item(0);
    }
    if (!record_picture_main) record_picture_main = new RecordPicture();
    if (!record_picture_next) record_picture_next = new RecordPicture();
    for (RecordPicture*& p : record_strip_pictures)
        if (!p) p = new RecordPicture();
    record_scene_rescale();
}

// scaleX is derived from scaleY and not from its own old value, so calling this every frame does
// not accumulate. A scaleY of 0.75 with a factor of 0.8 gives 0.9375.
void record_scene_rescale() {
    const double k = record_aspect_factor();
    if (k <= 0) return;
    if (record_logo) record_logo->scaleX = static_cast<float>(record_logo->scaleY / k);
    if (record_share_menu)
        if (auto* item = dynamic_cast<spritem*>(record_share_menu->get_item(0)))
            for (sprite* s : item->states)
                if (s) s->scaleX = static_cast<float>(s->scaleY / k);
}

// Returns both displays to their start without freeing pictures. The sorted list stays, so the
// strip's next run goes straight to its first entry without sorting.
void record_scene_reset() {
    remove_slide_timer();
    record_picture_state = ITEM_NONE;
    record_strip_state = STRIP_IDLE;
    record_strip_count = 0;
    record_picture_pending = nullptr;
    for (RecordPicture* p : {record_picture_main, record_picture_next})
        if (p) {
            // The timer goes first, because one still running could write the level again after it
            // is set to 0.
            p->removeEnlargeTimer();
            p->enlargeLevel = 0;
            p->enlarged = false;
        }
    for (RecordPicture* p : record_strip_pictures)
        if (p) {
            p->removeEnlargeTimer();
            p->enlargeLevel = 0;
            p->enlarged = false;
        }
    for (FishEntry*& e : record_strip_entries)
        e = nullptr;
}

void record_scene_free() {
    // The order matters: the worker ends before its list is dropped, and deleting a picture waits
    // for its build. The reset afterwards then finds null pictures and clears the remaining state.
    stop_sort_task();
    record_strip_list.clear();
    delete_picture(record_picture_main);
    delete_picture(record_picture_next);
    for (RecordPicture*& p : record_strip_pictures)
        delete_picture(p);
    record_scene_reset();
    delete record_share_menu;
    record_share_menu = nullptr;
    delete record_logo;
    record_logo = nullptr;
    record_map_free();
}

void record_scene_leave_index() {
    record_scene_free();
    record_export_busy = false;
}

// ---- the strip ----

bool record_strip_any_enlarged() {
    // Tests the level and not the flag, so a picture that is still shrinking counts. The incoming
    // picture in index 3 is left out.
    for (int32_t i = 0; i < std::min(record_strip_count, 3); ++i)
        if (record_strip_pictures[i] && record_strip_pictures[i]->enlargeLevel > 0) return true;
    return false;
}

// The state blocks follow each other without else, so one frame can pass through several states.
// Reordering them would add frames in which nothing advances.
void record_strip_run(bool a) {
    share_button_step();
    const uint32_t now = g_gameTime.load();
    if (record_strip_state == STRIP_IDLE) {
        if (!database_has_fish()) {
            g_lastHoldTime = now;
            return;
        }
        if (record_strip_list.count == 0) {
            // The entries are read here, on the main thread; the task sorts
            // only its own pairs.
            stop_sort_task();
            Records* r = active_records();
            g_sortPairs.clear();
            for (int32_t i = 0; i < r->fish.count; ++i) {
                auto* f = static_cast<FishEntry*>(r->fish.itemAt(i));
                g_sortPairs.emplace_back(f, record_catch_minutes(f));
            }
            record_strip_sort_task = ThreadTask::initWithArg(sort_body, 0);
            record_strip_sort_task->start();
        }
        record_strip_state = STRIP_SORTING;
    }
    if (record_strip_state == STRIP_SORTING) {
        if (record_strip_sort_task) {
            // Nothing is drawn until the sort is done. After that the task no longer touches the
            // pairs and they can be moved into the list.
            if (!record_strip_sort_task->done.load()) return;
            delete record_strip_sort_task;
            record_strip_sort_task = nullptr;
            record_strip_list.clear();
            for (auto& pair : g_sortPairs)
                record_strip_list.append(pair.first);
            g_sortPairs.clear();
        }
        FishEntry* first = record_strip_list.count > 0
                               ? static_cast<FishEntry*>(record_strip_list.itemAt(0))
                               : nullptr;
        if (!first) {
            record_strip_state = STRIP_IDLE;
            return;
        }
        start_in_next_slot(first);
        record_strip_state = STRIP_RENDERING;
    }
    // Read after start_in_next_slot, so it is at least 1 here and count - 1 is the newest picture.
    const int32_t count = record_strip_count;
    if (record_strip_state == STRIP_RENDERING) {
        // The earlier pictures rest in their slots while the newest is built. The newest stays
        // undrawn until its slide starts.
        for (int32_t i = 0; i < count - 1; ++i) {
            const SlotPlace s = strip_slot(std::min(i, 2));
            draw_picture(record_strip_pictures[i], s.angle, s.x, s.y, s.scale);
        }
        RecordPicture* newest = record_strip_pictures[count - 1];
        if (newest && newest->renderFinished()) {
            // A full strip moves four pictures at once and takes 1000 ms, while a single newcomer
            // takes 300 ms.
            start_slide_timer(SLIDE_END, count == 4 ? 1000 : 300);
            record_strip_state = STRIP_SLIDING;
        }
    }
    if (record_strip_state == STRIP_SLIDING) {
        const double l = record_slide_level / static_cast<double>(SLIDE_END);
        for (int32_t i = 0; i < std::min(count, 4); ++i) {
            RecordPicture* p = record_strip_pictures[i];
            if (!p || !p->renderFinished()) continue;
            SlotPlace from, to;
            // With four pictures, each moves one slot forward: 0 leaves, 1 and 2 advance, and 3
            // enters slot 2. On a wide screen, picture 1 halfway has an angle of 11 and a scale of
            // 0.425, between slot 1 (-4, 0.5) and slot 0 (27, 0.35).
            if (count == 4) {
                if (i == 0) {
                    from = strip_slot(0);
                    to = strip_slot(SLOT_OUTSIDE);
                    to.angle = 0;
                    to.scale = from.scale;
                } else if (i < 3) {
                    from = strip_slot(i);
                    to = strip_slot(i - 1);
                } else {
                    to = strip_slot(2);
                    from = strip_slot(SLOT_OUTSIDE);
                    from.angle = 0;
                    from.scale = to.scale;
                }
            } else if (i == count - 1) {
                // While the strip fills, the newcomer alone moves, straight to its own slot.
                to = strip_slot(i);
                from = strip_slot(SLOT_OUTSIDE);
                from.angle = 0;
                from.scale = to.scale;
            } else {
                from = to = strip_slot(i);
            }
            draw_picture(p, lerp(from.angle, to.angle, l), lerp(from.x, to.x, l),
                         lerp(from.y, to.y, l),
                         static_cast<float>(from.scale + (to.scale - from.scale) * l));
        }
        // Tested after drawing, so the final position has been shown before the places change.
        if (slide_finished()) {
            remove_slide_timer();
            record_strip_state = STRIP_SHOWING;
            // The first three pictures follow each other without a pause. When the database has
            // fewer, the strip stays in the showing state with no timer.
            if (count < 3) {
                if (FishEntry* next = strip_entry_after(record_strip_entries[count - 1])) {
                    start_in_next_slot(next);
                    record_strip_state = STRIP_RENDERING;
                }
            } else {
                if (count == 4) {
                    // The picture that left the screen goes to index 3 for reuse. After the
                    // rotation, indexes 0 to 2 match the slots the pictures have just reached.
                    RecordPicture* p0 = record_strip_pictures[0];
                    FishEntry* e0 = record_strip_entries[0];
                    for (int i = 0; i < 3; ++i) {
                        record_strip_pictures[i] = record_strip_pictures[i + 1];
                        record_strip_entries[i] = record_strip_entries[i + 1];
                    }
                    record_strip_pictures[3] = p0;
                    record_strip_entries[3] = e0;
                }
                start_slide_timer(PAUSE_END, PAUSE_MS);
            }
        }
        g_lastHoldTime = now;
        return;
    }
    if (record_strip_state == STRIP_SHOWING) {
        const int32_t shown = std::min(count, 3);
        // Resting pictures come first and the enlarged, growing or shrinking ones in a second
        // pass, so that these lie on top.
        for (int32_t i = 0; i < shown; ++i) {
            RecordPicture* p = record_strip_pictures[i];
            if (p && !p->enlarged && p->enlargeLevel == 0) {
                const SlotPlace s = strip_slot(i);
                draw_picture(p, s.angle, s.x, s.y, s.scale);
            }
        }
        for (int32_t i = 0; i < shown; ++i) {
            RecordPicture* p = record_strip_pictures[i];
            if (!p || (!p->enlarged && p->enlargeLevel == 0) || !p->renderFinished()) continue;
            const SlotPlace s = strip_slot(i);
            draw_picture(p, s.angle, s.x, s.y, s.scale);
            record_caption_draw(p, record_strip_entries[i], caption_font(),
                                p->enlargeLevel / 1000.0, false, true);
            if (p->enlargeLevel >= 1000) {
                // The button takes the corner that the caption leaves free. On wide screens the
                // caption is set toward corner 2 and the button toward corner 3; on narrow ones it
                // is the other way round.
                if (screen_w() >= 1280)
                    show_share_at(p, 3, 0.8);
                else
                    show_share_at(p, 2, 0.7);
                double cx, cy;
                centre_of(p, &cx, &cy);
                record_copied_message_draw(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
            }
        }
        // Comes after the drawing, so the hit test uses this frame's corners.
        RecordPicture* under = strip_pointer(a);
        if (under && record_slide_timer) hold_timer(record_slide_timer, now);
        // The handle is tested first because slide_finished is also true without a timer, which
        // would restart the strip after it had come to rest.
        if (record_slide_timer && slide_finished()) {
            remove_slide_timer();
            FishEntry* last = shown > 0 ? record_strip_entries[shown - 1] : nullptr;
            FishEntry* next = last ? strip_entry_after(last)
                                   : (record_strip_list.count > 0
                                          ? static_cast<FishEntry*>(record_strip_list.itemAt(0))
                                          : nullptr);
            // After the last entry there is no successor. The timer is already gone, so the strip
            // keeps showing its last pictures.
            if (next) {
                start_in_next_slot(next);
                record_strip_state = STRIP_RENDERING;
            }
        }
    }
    g_lastHoldTime = now;
}

// ---- the record screens' picture ----

void record_item_prepare(FishEntry* entry) {
    if (!entry) return;
    if (record_picture_state == ITEM_NONE) {
        if (!record_picture_main) record_picture_main = new RecordPicture();
        set_item_enlarged_place(record_picture_main);
        start_picture(record_picture_main, entry);
        record_picture_state = ITEM_RENDERING;
    } else if (record_picture_state == ITEM_SHOWING) {
        if (!record_picture_next) record_picture_next = new RecordPicture();
        set_item_enlarged_place(record_picture_next);
        record_picture_next->setEnlarged(false, true);
        start_picture(record_picture_next, entry);
        record_picture_state = ITEM_RENDERING_NEXT;
    } else {
        record_picture_pending = entry;
    }
}

void record_item_run(bool a) {
    // Stays the old picture for the whole step, even after the swap further down.
    RecordPicture* p = record_picture_main;
    share_button_step();
    if (!p) return;
    // Left alone while a build runs, since the picture is then in use by the worker.
    if (p->renderFinished()) set_item_enlarged_place(p);
    const int32_t W = screen_w(), H = screen_h();
    // On narrow screens the map replaces the picture. The state stands still meanwhile, but a
    // running slide timer goes on.
    if (W < 1280 && record_map_shown) return;
    const uint32_t now = g_gameTime.load();
    // Pointer handling in the showing state.
    if (record_picture_state == ITEM_SHOWING && p->renderFinished()) {
        const bool inside = pointer_in_box(p);
        if (!ui_pointer_idle()) {
            if (a && inside)
                p->setEnlarged(true, false);
            else if (a)
                shrink_picture(p, true);
        } else if (!inside) {
            // An idle pointer outside shrinks the picture even when a is false, and the copied
            // message is kept.
            shrink_picture(p, false);
        } else if (a && ui_left_click()) {
            if (p->enlarged && p->enlargeLevel > 500)
                shrink_picture(p, true);
            else if (!p->enlarged && p->enlargeLevel < 500)
                p->setEnlarged(true, false);
        }
    }
    // The roll swings between 5 and 15 tenths of a degree once in 2000 ms: 15 at 500 ms and 5 at
    // 1500 ms.
    const double sway = 10 + 5 * std::sin(2 * 3.14159265358979 * (now % 2000) / 2000.0);
    int32_t x0, y0;
    float scale;
    item_rest(&x0, &y0, &scale);
    bool slideEnded = false;
    if (record_picture_state == ITEM_RENDERING && p->renderFinished()) {
        start_slide_timer(SLIDE_END, 300);
        record_picture_state = ITEM_SLIDING_IN;
    }
    if (record_picture_state == ITEM_SLIDING_IN) {
        // Runs from 1 to 0. At 1920 x 1080 the picture starts 384 pixels right of and 540 below
        // its resting place and ends with both offsets at 0.
        const double o = 1.0 - record_slide_level / static_cast<double>(SLIDE_END);
        draw_picture(p, static_cast<int32_t>(sway), x0 + static_cast<int32_t>(W * o * 0.2 + 0.5),
                     y0 + static_cast<int32_t>((H * o + 1) * 0.5), scale);
        if (slide_finished()) slideEnded = true;
    } else if (record_picture_state == ITEM_SHOWING) {
        // As the picture grows, the sway fades into a steady roll of one degree.
        const double v = p->enlargeLevel / 1000.0;
        draw_picture(p, static_cast<int32_t>((1 - v) * sway + v * 10), x0, y0, scale);
        if (p->enlargeLevel >= 1000) {
            show_share_at(p, 3, 0.8);
            double cx, cy;
            centre_of(p, &cx, &cy);
            record_copied_message_draw(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
        }
    } else if (record_picture_state == ITEM_RENDERING_NEXT) {
        // The old picture stays in place until the new one is ready, so the screen is not empty
        // during the build.
        draw_picture(p, static_cast<int32_t>(sway), x0, y0, scale);
        if (record_picture_next && record_picture_next->renderFinished()) {
            start_slide_timer(SLIDE_END, 300);
            p->shrink();
            record_picture_state = ITEM_CROSS_SLIDING;
        }
    } else if (record_picture_state == ITEM_CROSS_SLIDING) {
        const double l = record_slide_level / static_cast<double>(SLIDE_END);
        // The old picture leaves to the lower left while the new one arrives from the lower right
        // along the mirrored path.
        draw_picture(p, static_cast<int32_t>(sway), x0 - static_cast<int32_t>(W * l * 0.2 + 0.5),
                     y0 + static_cast<int32_t>((H * l + 1) * 0.5), scale);
        draw_picture(record_picture_next, static_cast<int32_t>(sway),
                     x0 + static_cast<int32_t>(W * (1 - l) * 0.2 + 0.5),
                     y0 + static_cast<int32_t>((H * (1 - l) + 1) * 0.5), scale);
        if (slide_finished()) {
            // The picture that left becomes the spare for the next request.
            std::swap(record_picture_main, record_picture_next);
            slideEnded = true;
        }
    }
    if (slideEnded) {
        remove_slide_timer();
        // The state has to be set before the waiting entry is prepared. Otherwise
        // record_item_prepare would just store the entry as pending again.
        record_picture_state = ITEM_SHOWING;
        if (record_picture_pending) {
            FishEntry* pending = record_picture_pending;
            record_picture_pending = nullptr;
            record_item_prepare(pending);
        }
    }
}

// ---- sharing ----

bool record_share_update() {
    if (!record_share_menu) return false;
    menuitem* item = record_share_menu->get_item(0);
    // A hidden or disabled button gives false, so there are no clicks without an enlarged picture
    // or while an export is busy.
    if (!item || !item->visible || !item->selectable) return false;
    record_share_menu->update();
    return record_share_menu->clicked() == 1;
}

void record_share_strip() {
    for (int32_t i = 0; i < std::min(record_strip_count, 3); ++i) {
        RecordPicture* p = record_strip_pictures[i];
        if (p && p->enlarged) copy_picture(p, record_strip_entries[i]);
    }
}

void record_share_item(FishEntry* entry) {
    // In the other states the main picture may belong to a different entry than the one passed in.
    // The caption comes from the entry, so the two have to match.
    if (record_picture_state == ITEM_SHOWING) copy_picture(record_picture_main, entry);
}

// ---- records to pictures ----

uint32_t record_scene_seed(const FishEntry* fish) {
    if (!fish) return 0;
    // Species 5, minute 30 and positions 100 and 200 give 0x051E00AC. With a real time of 14:05
    // the hashed text is "85852332 917509".
    const uint32_t first = ((((static_cast<uint32_t>(fish->species) << 8) |
                              static_cast<uint32_t>(fish->gameTime.minute))
                             << 16) |
                            (static_cast<uint32_t>(fish->positionX ^ fish->positionY) & 0xFFFFu));
    const uint32_t second = (static_cast<uint32_t>(fish->realDate.hour) << 16) |
                            static_cast<uint32_t>(fish->realDate.minute);
    char text[64];
    std::snprintf(text, sizeof text, "%d %d", static_cast<int32_t>(first),
                  static_cast<int32_t>(second));
    SHA1 hash;
    hash.addBytes(text, std::strlen(text));
    uint32_t words[5] = {};
    if (!hash.finish(words)) return 0;
    return words[0];
}

double record_daylight_of(const FishEntry* fish) {
    if (!fish || !g_recordSceneHooks.daylight) return 1.0;
    const double level =
        g_recordSceneHooks.daylight(fish->gameTime.month, fish->gameTime.day,
                                    fish->gameTime.hour + fish->gameTime.minute / 60.0);
    // Written as a negated test so that a NaN gets here too. NaN and negative levels give full
    // daylight, 0 to below 0.2 is raised to 0.2, and larger values are capped at 1.
    if (!(level >= 0.2)) return level < 0.0 || level != level ? 1.0 : 0.2;
    return std::min(level, 1.0);
}

// A sort key and not true elapsed time: months count as 31 days, which keeps valid dates in order
// without a calendar. 15.3.2020 10:30 gives 26940150. Years before 1970 give 0 and so sort behind
// the rest.
int64_t record_catch_minutes(const FishEntry* fish) {
    const RecordDateTime& d = fish->realDate;
    if (d.year < 1970) return 0;
    return d.minute +
           60 * (d.hour + 24 * (d.day + 31 * (d.month + 12 * static_cast<int64_t>(d.year - 1970))));
}

// Sorts the newest first. On a stop it returns false with the pairs complete but partly sorted.
// Zero or one pair returns true without a pass.
bool record_sort_by_minutes(std::vector<std::pair<FishEntry*, int64_t>>* pairs,
                            const std::atomic<uint8_t>* stop) {
    // A bottom-up merge sort: stable, and the stop flag is looked at
    // between passes.
    std::vector<std::pair<FishEntry*, int64_t>>& a = *pairs;
    std::vector<std::pair<FishEntry*, int64_t>> b(a.size());
    const size_t n = a.size();
    for (size_t width = 1; width < n; width *= 2) {
        if (stop && stop->load()) return false;
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            // The clamps handle an incomplete last run. With n = 5 and width 2, the block at 4 has
            // mid = hi = 5, so its second half is empty and the single pair is copied.
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            std::merge(a.begin() + static_cast<long>(lo), a.begin() + static_cast<long>(mid),
                       a.begin() + static_cast<long>(mid), a.begin() + static_cast<long>(hi),
                       b.begin() + static_cast<long>(lo),
                       [](const auto& x, const auto& y) { return x.second > y.second; });
        }
        // Puts the finished pass back into the caller's vector, so the result is there whichever
        // pass was the last.
        a.swap(b);
    }
    return true;
}

// Returns four lines: date, species with weight, lake and player. When either the lake or the name
// is not found, both of the last two stay empty.
std::vector<std::string> record_caption_lines(const FishEntry* fish, bool narrow) {
    std::vector<std::string> lines(4);
    if (!fish) return lines;
    char text[320];
    std::snprintf(text, sizeof text, "%d.%d.%d", fish->realDate.day, fish->realDate.month,
                  fish->realDate.year);
    lines[0] = text;
    const char* species =
        g_recordSceneHooks.speciesName ? g_recordSceneHooks.speciesName(fish->species) : "";
    std::snprintf(text, sizeof text, "%s %d g", species ? species : "", fish->weight());
    lines[1] = text;
    Records* r = active_records();
    LakeEntry* lake = r ? r->findLake(fish->lake) : nullptr;
    NameEntry* name = r ? r->findName(fish->name) : nullptr;
    if (!lake || !name) return lines;
    const auto cut = [narrow](const std::string& s) {
        // Counts bytes: a name of 20 is cut to 16 plus two dots, while one of exactly 16 stays
        // whole.
        return narrow && s.size() > 16 ? s.substr(0, 16) + ".." : s;
    };
    lines[2] = cut(lake->name);
    lines[3] = cut(name->name);
    return lines;
}

void record_caption_draw(RecordPicture* p, const FishEntry* fish, font* f, double scale,
                         bool exportLayout, bool stripLayout) {
    if (!p || !fish || !f) return;
    std::vector<std::string> lines = record_caption_lines(fish, screen_w() < 1280);
    if (exportLayout && !stripLayout) {
        // Date, species and weight, and lake on lines 2 to 4; no player.
        lines = {"", lines[0], lines[1], lines[2]};
    }
    // The font is shared with other drawing, so its scale and shadow offsets are saved and put
    // back at the end. The colour is not restored.
    const float saved = f->scale;
    f->set_scale(static_cast<float>(saved * 0.8 * scale));
    const int8_t sx = f->shadowOffsetX, sy = f->shadowOffsetY;
    if (f == g_mediumFont && screen_w() >= 1920) {
        f->shadowOffsetX = -2;
        f->shadowOffsetY = 2;
    }
    f->set_color(250, 250, 250);
    // Line height and text widths are read after set_scale, so they belong to the scaled text.
    const double L = (f->line_height() + 3);
    int32_t widest = 0;
    for (const std::string& s : lines)
        widest = std::max(widest, f->text_width(s.c_str()));
    double cx, cy;
    centre_of(p, &cx, &cy);
    const double x2 = p->corners[2][0], y2 = p->corners[2][1];
    const double x3 = p->corners[3][0], y3 = p->corners[3][1];
    double sx0, sy0;
    if (screen_w() >= 1280) {
        sx0 = cx + (x2 - cx) * 0.8;
        // Five line steps above the anchor leave room for four lines and a gap. With a step of 20
        // the first line starts 100 above the anchor and the last one 40 above.
        sy0 = cy + (y2 - cy) * 0.85 - 5 * L;
    } else if (!exportLayout) {
        // Anchored on the right side, so the widest line is subtracted to make the block end there
        // instead of starting there.
        sx0 = cx + (x3 - cx) * 0.85 - widest;
        sy0 = cy + (y3 - cy) * 0.95 - 5 * L;
    } else {
        sx0 = cx + (x2 - cx) * 0.85;
        sy0 = cy + (y2 - cy) * 0.95 - 5 * L;
    }
    for (size_t k = 0; k < lines.size(); ++k) {
        const int32_t w = f->text_width(lines[k].c_str());
        // Centres a shorter line within the width of the widest one.
        f->draw_text(static_cast<int32_t>(sx0 + (widest - w) / 2.0),
                     static_cast<int32_t>(sy0 + k * L), lines[k].c_str());
    }
    f->shadowOffsetX = sx;
    f->shadowOffsetY = sy;
    f->set_scale(saved);
}

void record_logo_draw(RecordPicture* p) {
    if (!p || !record_logo) return;
    double cx, cy;
    centre_of(p, &cx, &cy);
    // The logo is centred 93 percent of the way from the picture's centre to corner 1.
    const double x = cx + (p->corners[1][0] - cx) * 0.93;
    const double y = cy + (p->corners[1][1] - cy) * 0.93;
    record_logo->draw(static_cast<int32_t>(x) - record_logo->frame_screen_width() / 2,
                      static_cast<int32_t>(y) - record_logo->frame_screen_height() / 2);
}

// ---- lake map ----

bool record_map_info_valid(const int32_t info[8], int32_t pictureWidth, int32_t pictureHeight) {
    // Widened to 64 bits so that x + w cannot overflow with arbitrary file values. An area at x =
    // 700 with width 200 fails in a picture 800 wide.
    const int64_t x = info[0], y = info[1], w = info[2], h = info[3];
    if (w <= 0 || h <= 0 || x < 0 || y < 0) return false;
    if (x + w > pictureWidth || y + h > pictureHeight) return false;
    return int64_t{info[6]} > info[4] && int64_t{info[7]} > info[5];
}

// Maps linearly from world bounds to the map area. With the area at x = 100, width 400 and bounds
// 0 to 2000, a world x of 500 gives pixel 200. On false the outputs are untouched.
bool record_map_world_to_pixel(const int32_t info[8], int32_t x, int32_t y, int32_t* px,
                               int32_t* py) {
    const double ww = static_cast<double>(info[6]) - info[4];
    const double wh = static_cast<double>(info[7]) - info[5];
    // Rules out a division by zero and also guarantees the ordered bounds that std::clamp
    // requires.
    if (info[2] <= 0 || info[3] <= 0 || !(ww > 0) || !(wh > 0)) return false;
    // A position outside the bounds is pulled to the nearest edge instead of being refused.
    const double cxw = std::clamp(static_cast<double>(x), static_cast<double>(info[4]),
                                  static_cast<double>(info[6]));
    const double cyw = std::clamp(static_cast<double>(y), static_cast<double>(info[5]),
                                  static_cast<double>(info[7]));
    const double u = (cxw - info[4]) / ww, v = (cyw - info[5]) / wh;
    const double fx = info[0] + info[2] * u + 0.5, fy = info[1] + info[3] * v + 0.5;
    // Converting a double beyond the int32_t range is undefined, so such values and NaN are
    // refused first.
    if (!(std::fabs(fx) < 2e9) || !(std::fabs(fy) < 2e9)) return false;
    *px = static_cast<int32_t>(fx);
    *py = static_cast<int32_t>(fy);
    return true;
}

void record_map_free() {
    if (record_map_picture) SurfaceHandler::release(record_map_picture);
    record_map_picture = nullptr;
    if (record_map_mark) {
        // Taken out of the registry before the delete, so the registry does not keep a pointer to
        // a freed sprite.
        sprite_registry_remove(record_map_mark);
        delete record_map_mark;
    }
    record_map_mark = nullptr;
    record_map_lake_id = -1;
}

// The old map is dropped before the new one is tried, so after a failure no map is loaded and the
// next request tries again.
bool record_map_load_file(const char* path, int32_t lakeId) {
    if (record_map_picture) SurfaceHandler::release(record_map_picture);
    record_map_picture = nullptr;
    record_map_lake_id = -1;
    int32_t info[8] = {};
    if (!path || !*path || !g_recordSceneHooks.readMapInfo ||
        !g_recordSceneHooks.readMapInfo(path, info))
        return false;
    TextureWrapper* picture =
        g_recordSceneHooks.loadMapPicture ? g_recordSceneHooks.loadMapPicture(path) : nullptr;
    // The numbers come from the lake file as they were written: a map area
    // outside the picture or empty world bounds count as no map.
    if (!picture || !record_map_info_valid(info, picture->width(), picture->height())) {
        if (picture) SurfaceHandler::release(picture);
        return false;
    }
    // The three globals change together and just on success, so the lake id and the numbers belong
    // to the loaded picture.
    record_map_picture = picture;
    std::copy(info, info + 8, record_map_info);
    record_map_lake_id = lakeId;
    return true;
}

bool record_map_load(const FishEntry* fish) {
    if (!record_map_mark) {
        record_map_mark = new sprite("gfx\\spr/misc/start.spr", true);
        record_map_mark->play = 1;
        sprite_registry_add(record_map_mark, 100);
    }
    if (!fish) return false;
    // The map of the current lake is reused, so moving between catches from one lake does not read
    // the file again.
    if (fish->lake == record_map_lake_id && record_map_picture) return true;
    Records* r = active_records();
    LakeEntry* lake = r ? r->findLake(fish->lake) : nullptr;
    // Without a lake or a path callback the path is empty. record_map_load_file then returns false
    // after dropping the previous map.
    const std::string path = lake && g_recordSceneHooks.lakeFilePath
                                 ? g_recordSceneHooks.lakeFilePath(lake->name.c_str())
                                 : std::string();
    return record_map_load_file(path.c_str(), fish->lake);
}

void record_map_draw(const FishEntry* fish) {
    // Draws nothing until the map of this very lake is loaded, so a catch is not marked on another
    // lake's map.
    if (!fish || !record_map_picture || fish->lake != record_map_lake_id) return;
    const int32_t W = screen_w(), H = screen_h();
    int32_t cx = W / 2, cy = H / 2;
    if (W >= 1920) {
        cx = W * 3 / 4;
        cy = H / 3;
    } else if (W >= 1280) {
        cx = W * 3 / 4;
    }
    const int32_t* info = record_map_info;
    // Places the picture so that the centre of the map area, and not of the whole picture, falls
    // on (cx, cy). With cx = 1440, an area at x = 100 and width 400, left is 1140 and the area
    // spans 1240 to 1640.
    const int32_t left = cx - info[2] / 2 - info[0], top = cy - info[3] / 2 - info[1];
    const int32_t pw = record_map_picture->width(), ph = record_map_picture->height();
    record_map_picture->draw(0, 0, pw, ph, left, top, pw, ph);
    int32_t px = 0, py = 0;
    // Both coordinates have to be above 0 to count as a known position. Otherwise the text below
    // is drawn instead of the mark.
    if (fish->positionX > 0 && fish->positionY > 0 &&
        record_map_world_to_pixel(info, fish->positionX, fish->positionY, &px, &py)) {
        if (record_map_mark)
            record_map_mark->draw(left + px - record_map_mark->frame_screen_width() / 2,
                                  top + py - record_map_mark->frame_screen_height() / 2);
        return;
    }
    if (!g_smallFont) return;
    font* f = g_smallFont;
    const char* text = get_text(1121);
    // Wide screens have room for the text above the map area. On narrow ones it goes inside the
    // area's top left corner, with a shadow to set it off from the map.
    if (W >= 1280) {
        f->set_color(0, 48, 156);
        f->draw_text(left + info[0], top + info[1] - (f->line_height() + 10), text);
    } else {
        f->set_color(255, 255, 255);
        f->begin_shadow_default();
        f->draw_text(left + info[0] + 5, top + info[1] + 5, text);
        f->end_shadow();
    }
}
