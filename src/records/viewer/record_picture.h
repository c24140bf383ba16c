#pragma once
// A record picture: a small tilted 3D photograph of one fish record. A back
// plate shows a window of one of six background pictures, the species' fish
// model lies posed and scaled to the weight beside a scale bar with a pin at
// the weight, snow falls when it snowed, and a bordered frame with a drop
// shadow holds it all. Everything that depends on the record is decided once
// by the scene build on a worker; drawing happens every frame on the main
// thread. The record arrives as species, weight, precipitation, cloudiness,
// a 32-bit scene seed and the daylight level of the catch.
//
// The fish model belongs to the hole view's model cache: it is taken on the
// main thread when a build starts (through g_recordFishSource) and handed to
// the worker, which only stores it.

#include <cstdint>
#include <string>
#include <vector>

#include "core/timer.h"

class Hier_obj;
class ThreadTask;
class TextureWrapper;
class camera;
class obj_3d;

// The fish model of a species for a weight, from the hole view (main thread
// only): the model (not owned; null when there is none) and its scale per
// axis for the weight. Filled by the program level; without it no fish is
// drawn.
struct RecordFishSource {
    Hier_obj* (*model)(int32_t species, int32_t weight, float scale[3]) = nullptr;
};
extern RecordFishSource g_recordFishSource;

// ---- the record-dependent numbers of a scene (pure) ----

// The seeded generator of a scene: state x 214013 + 2531011, outputs
// (state >> 16) & 0x7FFF, a uniform number from two outputs.
struct RecordRandom {
    uint32_t state = 0;
    int32_t next();
    double uniform();
};

// A negative seed keeps only its low 27 bits.
uint32_t record_seed_reduce(uint32_t seed);

struct RecordFlake {
    int32_t x = 0, y = 0, size = 0;
};
// 50 flakes for light snow (1), 130 for heavy snow (2), else none.
std::vector<RecordFlake> record_flakes(uint32_t seed, int32_t precipitation);

// The back plate's texture window for a seed and a weight.
struct RecordPlateWindow {
    int32_t a = 0, b = 0, w = 0, h = 0;
    int32_t u0 = 0, v0 = 0, u1 = 0, v1 = 0; // texture rectangle of the plate's corners
};
RecordPlateWindow record_plate_window(uint32_t seed, int32_t weight);

// Animation position of the fish; its parity chooses the facing.
int32_t record_pose(uint32_t seed);
// Background number 1..3, plus 0x100 for the "S" set (snow or cloudy).
int32_t record_background_kind(uint32_t seed, int32_t precipitation, int32_t cloudiness);
// "gfx\txt/rec/RecPic_S_2.pcx" and the like.
std::string record_background_path(int32_t kind);
// The on-screen length of the species normalised: 1.7 / scale y / (length x
// 0.002), at most 1.5; and the scale bar's offset for it.
double record_fish_zoom(float fishScaleY, int32_t species);
int32_t record_bar_offset(double zoom);
// The species length table (33 entries; 0 holds 1).
int32_t record_species_length(int32_t species);

// The cut of a 32-bit screen grab: the border colour is pixel (0, 0); the
// first and last columns of the middle row and the first and last rows of
// the middle column that differ from it bound the picture. False (out
// untouched) when a scan finds no differing pixel or the grab is empty.
bool record_picture_crop(const uint32_t* pixels, int32_t width, int32_t height,
                         std::vector<uint32_t>* out, int32_t* outWidth, int32_t* outHeight);

// The aspect factor of the pictures: 1, 0.8 or 0.6 by the AspectRatioAdjust
// setting, times the device's aspect over the screen's.
double record_aspect_factor();

class RecordPicture {
public:
    RecordPicture();
    // Waits for a running build, frees the frame objects, the snow layer,
    // the camera, the background and the enlargement timer.
    ~RecordPicture();
    RecordPicture(const RecordPicture&) = delete;
    RecordPicture& operator=(const RecordPicture&) = delete;

    // A new target: the running timer goes when the target changes or with
    // restart (which also jumps to the target level); then a 300 ms timer
    // runs from the current level toward it when they differ.
    void setEnlarged(bool target, bool restart);
    // Shrinking: target off, the level falling to 0 over 300 ms.
    void shrink() { setEnlarged(false, false); }
    // No task, or the task is done (its record is freed).
    bool renderFinished();
    // Starts the scene build unless one runs. The fish model is taken here,
    // on the calling (main) thread.
    void startRender(int32_t species, int32_t weight, int32_t precipitation, int32_t cloudiness,
                     uint32_t seed, double daylight);
    // The scene build; runs on the task's thread.
    void build(uint32_t seed);
    // Draws centred at (x, y) with the roll angle (tenths of a degree) and
    // scale; updates the corners.
    void draw(int32_t angle, int32_t x, int32_t y, float scale);
    // The enlargement timer has finished (or none runs).
    bool enlargeSettled();
    void removeEnlargeTimer();

    // The pieces of the picture.
    TextureWrapper* background = nullptr;
    obj_3d* scaleBar = nullptr;
    obj_3d* pin = nullptr;
    obj_3d* backPlate = nullptr;
    obj_3d* border = nullptr;
    obj_3d* snow = nullptr;
    Hier_obj* fish = nullptr; // borrowed from the hole view's cache
    camera* view = nullptr;
    int32_t backgroundKind = -1;
    int32_t pose = 0;
    float fishScale[3] = {1.0f, 1.0f, 1.0f};
    int32_t weight = 0;
    int32_t species = 1;
    ThreadTask* renderTask = nullptr;
    int32_t corners[4][2] = {};
    bool enlarged = false;
    TimerHandle enlargeTimer = 0;
    int32_t enlargeLevel = 0;
    float enlargedScale = 0.0f;
    bool hasEnlargedPosition = false;
    int32_t enlargedX = 0, enlargedY = 0;
    double daylight = 1.0;
    int32_t precipitation = 0;
    int32_t cloudiness = 2;
    uint32_t seed = 0;
    // What the last build decided (for the tests and the draw).
    std::vector<RecordFlake> flakes;
    RecordPlateWindow plate;
    // Set by draws made since the last build (a test draws without a device).
    int32_t drawCount = 0;

private:
    // Values handed to the task.
    Hier_obj* pendingFish_ = nullptr;
    float pendingScale_[3] = {1.0f, 1.0f, 1.0f};
    int32_t pendingSpecies_ = 1, pendingWeight_ = 0, pendingPrecipitation_ = 0,
            pendingCloudiness_ = 2;
    double pendingDaylight_ = 1.0;
    static int32_t taskBody(ThreadTask* task);
    void buildSnow();
};

// ---- export ----

// Draws the picture alone, grabs the frame, crops it and puts it on the
// clipboard; true when the clipboard took it (the confirmation starts).
// The caption and logo are drawn by the scene's callback (may be null).
bool record_picture_copy_to_clipboard(RecordPicture* picture, void (*decorate)(RecordPicture*));
// After a successful copy: the busy flag clears and the confirmation starts.
void record_export_done();
// Text 1123 for 3000 ms of game time after a copy, centred on (x, y).
void record_copied_message_draw(int32_t x, int32_t y);
// The confirmation is showing.
bool record_copied_message_shown();

extern bool record_export_busy;
extern uint32_t record_export_message_time;
