#pragma once
// The record pictures on the records screens: the latest-records strip of
// the records index (the fish records newest first slide in one after
// another as tilted pictures in three slots; every five seconds the next
// older one pushes the oldest out), the single swaying picture of the
// record screens with its cross-slide to the next record, enlarging a
// picture by pointing at it (or clicking it while the pointer has not moved
// yet), its caption, the share button that copies it to the clipboard, the
// lake map with the catch mark, and the seed and daylight a record hands to
// its picture.
//
// The strip's order is sorted on a worker over a private array of (entry,
// minute) pairs: the database's entries are never written off the main
// thread.

#include <cstdint>
#include <string>
#include <vector>

#include "core/list.h"
#include "core/timer.h"
#include "records/viewer/record_picture.h"

class Entry;
class FishEntry;
class ThreadTask;
class TextureWrapper;
class font;
class menu;
class sprite;

// What the scene reads of the lake world and the fish, filled from above:
// the species name, the daylight level of a game date (calendar month, day,
// hour), the file of a lake by its name (empty when unknown), the eight
// numbers of a lake file's visual-map record, and its "VISUAL_MAP" picture.
struct RecordSceneHooks {
    const char* (*speciesName)(int32_t species) = nullptr;
    double (*daylight)(int32_t month, int32_t day, double hour) = nullptr;
    std::string (*lakeFilePath)(const char* lakeName) = nullptr;
    bool (*readMapInfo)(const char* path, int32_t info[8]) = nullptr;
    TextureWrapper* (*loadMapPicture)(const char* path) = nullptr;
};
extern RecordSceneHooks g_recordSceneHooks;

// Test hook: while set, a picture's scene build is this call on the main
// thread instead of a worker (no objects are loaded).
extern void (*g_recordBuildHook)(RecordPicture* picture);

// ---- shared state of the records screens ----
extern RecordPicture* record_picture_main;
extern RecordPicture* record_picture_next;
extern RecordPicture* record_strip_pictures[4];
extern FishEntry* record_strip_entries[4];
extern int32_t record_strip_count;
extern int32_t record_strip_state;
extern List record_strip_list; // not owning: fish of the database, newest catch first
extern ThreadTask* record_strip_sort_task;
extern int32_t record_picture_state;
extern FishEntry* record_picture_pending;
extern int32_t record_slide_level;
extern TimerHandle record_slide_timer;
extern sprite* record_logo;
extern menu* record_share_menu;
extern TextureWrapper* record_map_picture;
extern int32_t record_map_lake_id;
extern int32_t record_map_info[8];
extern sprite* record_map_mark;
// Below 1280 pixels of width the record screens show the map instead of the
// picture while this is set.
extern bool record_map_shown;

// The strip's states and the record screens' picture states.
constexpr int32_t STRIP_IDLE = 0, STRIP_SORTING = 1, STRIP_RENDERING = 2, STRIP_SLIDING = 3,
                  STRIP_SHOWING = 4;
constexpr int32_t ITEM_NONE = 0, ITEM_RENDERING = 1, ITEM_SLIDING_IN = 2, ITEM_SHOWING = 3,
                  ITEM_RENDERING_NEXT = 4, ITEM_CROSS_SLIDING = 5;

// ---- life ----
// Screen 25's enter: the logo and the share button, then the pictures.
void record_scene_create();
void record_scene_rescale();
// Timers off, states and counts 0, no pending record, every picture shrunk.
void record_scene_reset();
// Shut-down: stops the sort task, empties the strip list, deletes the six
// pictures, resets.
void record_scene_free();
// Leaving the records index: the above and the logo, share button, map and
// mark freed, the map cache forgotten.
void record_scene_leave_index();

// ---- frames ----
void record_strip_run(bool allowInteraction);
void record_item_prepare(FishEntry* entry);
void record_item_run(bool allowInteraction);
// The share button's frame: true when it was clicked (left) while shown
// and selectable.
bool record_share_update();
// Copies every enlarged strip picture (or the record screens' picture) to
// the clipboard with its export caption and the logo.
void record_share_strip();
void record_share_item(FishEntry* entry);
// A strip picture among the first three is enlarged (level above 0).
bool record_strip_any_enlarged();

// ---- records to pictures ----
uint32_t record_scene_seed(const FishEntry* fish);
double record_daylight_of(const FishEntry* fish);
// Catch time in minutes since 1970 (0 before 1970).
int64_t record_catch_minutes(const FishEntry* fish);
// Sorts pairs by minutes, largest first, stable; stops early (false) when
// the stop flag is set between passes.
bool record_sort_by_minutes(std::vector<std::pair<FishEntry*, int64_t>>* pairs,
                            const std::atomic<uint8_t>* stop);
// The caption's four lines: date, species and weight, lake, player.
std::vector<std::string> record_caption_lines(const FishEntry* fish, bool narrow);
void record_caption_draw(RecordPicture* picture, const FishEntry* fish, font* f, double scale,
                         bool exportLayout, bool stripLayout);
void record_logo_draw(RecordPicture* picture);

// ---- lake map ----
// The record's numbers are usable: sizes above 0 and inside the picture,
// world bounds not empty.
bool record_map_info_valid(const int32_t info[8], int32_t pictureWidth, int32_t pictureHeight);
// A world position to map-picture pixels (inside the record's area); false
// for unusable numbers.
bool record_map_world_to_pixel(const int32_t info[8], int32_t x, int32_t y, int32_t* px,
                               int32_t* py);
// The map of the lake file for a lake id (-1 none); false when it has none.
bool record_map_load_file(const char* path, int32_t lakeId);
bool record_map_load(const FishEntry* fish);
void record_map_draw(const FishEntry* fish);
void record_map_free();
