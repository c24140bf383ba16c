#pragma once
// The live bait on the hook of the active lure: its freshness state (3 the
// freshest .. 0), its life (5 whole .. 0 gone) and its time in the water,
// aged when it is taken out and worn by bites, strikes and landed fish. The
// view keeps one object of each kind and swaps which one is active:
//   kind 0 larva (the fly maggots)  LiveBaitToukka, the only drawn body
//   kind 1 blood worm               LiveBaitSurvari
//   kind 2 shrimp                   LiveBaitKatka
//   kind 3 paste bait               LiveBaitPowerBait
//   kind 4 bait fish (the minnow)   LiveBaitKala
// Main thread only; the wiggle values are written by the game Timer during
// the clock step.

#include <cstdint>

#include "core/timer.h"

class Hier_obj;
class camera;

constexpr int32_t LIVE_BAIT_LIFE_MAX = 5;
constexpr int32_t LIVE_BAIT_STATE_MAX = 3;
constexpr int32_t LARVA_SEGMENT_COUNT = 8;
constexpr int32_t CURL_PATH_SAMPLES = 1000;
constexpr double LARVA_CURL_MIN = 15.0;
constexpr double LARVA_CURL_MAX = 100.0;
constexpr const char* LARVA_MODEL_FILE = "gfx\\3ds/toukka.3ds";

// One sample of the larva's curl path (picture coordinates, angle in
// degrees).
struct CurlPathSample {
    double x = 0.0, y = 0.0, angle = 0.0;
};

// The curl path shared by every larva, built on first use: sample s is the
// body's place for the curl s / 10.
const CurlPathSample* larva_curl_path();

class LiveBait {
public:
    LiveBait();
    // Removes the three wiggle timers.
    virtual ~LiveBait();
    LiveBait(const LiveBait&) = delete;
    LiveBait& operator=(const LiveBait&) = delete;

    // A fresh bait of that variant: curl 25, life 5, state 3 (the change
    // runs), no time in the water.
    virtual void reset(int32_t variant);
    virtual void onBite();
    virtual void onFishLanded();
    virtual void onStrike();
    // Into the water (true) or out of it (false, which ages the bait).
    virtual void setInWater(bool flag);
    virtual void addCurl(double amount);
    virtual void draw();
    virtual void refreshWiggle();
    // (x, y) in the bait picture's coordinates.
    virtual bool hitTest(int32_t x, int32_t y);
    virtual int32_t state();
    virtual int32_t life();
    // How lively the bait looks to the fish, 0..3.
    virtual int32_t activity();
    // The curl change of a drag (dx, dy) over the bait at (midX, midY).
    virtual double poke(int32_t midX, int32_t midY, int32_t dx, int32_t dy);
    // -1 when the state is already that, else 0.
    virtual int32_t setState(int32_t value);
    // A negative value is added (not below 0); -1 when the life stays.
    virtual int32_t setLife(int32_t value);
    virtual void setRenderReady(bool flag);
    virtual Hier_obj* model();

    uint8_t renderReady = 0;
    int32_t baitState = 0;
    int32_t baitLife = 0;
    int32_t timeInWater = 0; // tenths of a second since the last reset
    int32_t entryTime = 0;   // game clock in tenths when it went in; 0 while out
    bool inWater = false;    // entryTime may be 0 in the first tenth of a game
    int32_t variant = 0;
    int32_t visibleSegments = LARVA_SEGMENT_COUNT;
    int32_t wiggle[3] = {};
    TimerHandle wiggleTimers[3] = {};
    double curl = 25.0;

protected:
    // Takes the time since the entry into the time in water; false when the
    // bait was not in the water.
    bool takeOutOfWater();
    // The freshness step of a taking out.
    void ageOneStep();
    // In or out of the water, only counting the time.
    void setInWaterWithoutAging(bool flag);
    void removeWiggleTimers();
    // One in n: a draw modulo n that gives 0.
    static bool one_in(int n);
    // The common bite and catch rule: one in lost for life 0, then one in
    // worn for life - 2.
    void wear(int lost, int worn);
};

class LiveBaitToukka : public LiveBait {
public:
    // Loads the larva model with its own camera.
    LiveBaitToukka();
    ~LiveBaitToukka() override;

    void onBite() override;
    void onFishLanded() override;
    void onStrike() override;
    void addCurl(double amount) override;
    void draw() override;
    void refreshWiggle() override;
    bool hitTest(int32_t x, int32_t y) override;
    int32_t activity() override;
    double poke(int32_t midX, int32_t midY, int32_t dx, int32_t dy) override;
    int32_t setState(int32_t value) override;
    int32_t setLife(int32_t value) override;
    void setRenderReady(bool flag) override;
    Hier_obj* model() override;

    // Sets the segment angles from the curl and the wiggle values and poses
    // the model.
    void bendBody();
    // The skin for (variant, state).
    void applyTexture();

    camera* view = nullptr;
    Hier_obj* larva = nullptr;
    // The angles bendBody gave segments 1..7 (index 0 unused), degrees.
    double segmentAngles[LARVA_SEGMENT_COUNT][3] = {};

private:
    void afterWear(int curlRange, int curlShift);
};

class LiveBaitSurvari : public LiveBait {
public:
    void onBite() override;
    void onFishLanded() override;
    void setInWater(bool flag) override;
};

class LiveBaitKatka : public LiveBait {
public:
    void onBite() override;
    void onFishLanded() override;
    void setInWater(bool flag) override;
};

class LiveBaitPowerBait : public LiveBait {
public:
    void onBite() override;
    void onFishLanded() override;
    void onStrike() override;
    void setInWater(bool flag) override;
};

class LiveBaitKala : public LiveBait {
public:
    void onBite() override;
    void onFishLanded() override;
    void setInWater(bool flag) override;

    // The life it had when a bite or a landed fish took it.
    int32_t rememberedLife = 0;

private:
    void taken(int n);
};

// The larva's skin file for a variant (0 red, 1 white, 2 green, 3 blue) and
// state (0, 1, or 2 for states 2 and 3).
const char* larva_texture_path(int32_t variant, int32_t state);
// The larva's visible segments for a life 0..5.
int32_t larva_visible_segments(int32_t life);
