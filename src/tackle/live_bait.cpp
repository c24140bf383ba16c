/*
 * Wears, ages and dissolves the bait on a hook, and poses, draws and hit-tests the larva. Changes
 * go through the virtual setLife, setState and addCurl, so one decided in the base class also
 * reaches the larva's skin, hidden parts and wiggle timers. Time in the water is gathered between
 * entry and taking out, and takes effect at the taking out. The larva's curl selects a sample of a
 * shared path, which gives its place, segment angles and hit circles. A bait is built with life 0
 * and becomes whole through reset.
 */
#include "tackle/live_bait.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/game_clock.h"
#include "core/random.h"
#include "render/camera.h"
#include "render/hier_obj.h"
#include "render/surface_handler.h"

namespace {

// Aging thresholds on the time in water, tenths of a second: state 3 turns
// 2 at 20 s, 2 turns 1 and 1 turns 0 at 25 s.
constexpr int32_t AGE_TO_2 = 200;
constexpr int32_t AGE_TO_1 = 250;
constexpr int32_t AGE_TO_0 = 250;
// Paste dissolves: two life every 109 s.
constexpr int32_t PASTE_DISSOLVE = 1090;

struct CurlKey {
    double curl, x, y, angle;
};
constexpr CurlKey kCurlKeys[7] = {{0, 190, 212, -60},   {22.4, 56, 340, -60}, {28.6, 59, 399, 0},
                                  {39.6, 130, 445, 43}, {56.4, 262, 448, 80}, {68.2, 344, 405, 105},
                                  {100, 516, 224, 120}};

// Where each body segment sits along the larva, in curl units.
constexpr double kSegmentPlace[LARVA_SEGMENT_COUNT] = {0.0,  8.8,  15.8, 24.0,
                                                       40.9, 60.2, 78.9, 95.3};
constexpr int32_t kVisibleByLife[LIVE_BAIT_LIFE_MAX + 1] = {0, 4, 5, 6, 7, 8};
constexpr int32_t kActivityThreshold[LIVE_BAIT_LIFE_MAX + 1] = {0, 24, 33, 45, 56, 58};

// The outline points that a drag over the bait is measured against.
constexpr int32_t kPokePoints[7][2] = {{367, 247}, {337, 273}, {342, 294}, {368, 303},
                                       {395, 296}, {422, 270}, {440, 250}};

constexpr int32_t WIGGLE_FLAGS = TIMER_CURVE_PULSE | TIMER_KEEP | TIMER_RESTART;
// Hit radius of the larva's body, squared pixels.
constexpr double LARVA_HIT_RADIUS_SQUARED = 4900.0;
// The curl at which a larva without segments is hit-tested.
constexpr double LARVA_HIT_CURL_EMPTY = 69.0;

CurlPathSample g_curlPath[CURL_PATH_SAMPLES];

// Interpolates between the keys, then smooths. Sample 100 (curl 10) lies 100/224 = 0.446 of the
// way from key 0 to key 1, so before smoothing x is 190 - 134 x 0.446 = 130.2 and y is 269.1.
void build_curl_path() {
    double raw[3][CURL_PATH_SAMPLES];
    for (int s = 0; s < CURL_PATH_SAMPLES; ++s) {
        int k = 1;
        while (k < 6 && kCurlKeys[k].curl * 10 < s)
            ++k;
        const CurlKey& a = kCurlKeys[k - 1];
        const CurlKey& b = kCurlKeys[k];
        const double f = (s - a.curl * 10) / ((b.curl - a.curl) * 10);
        raw[0][s] = a.x + (b.x - a.x) * f;
        raw[1][s] = a.y + (b.y - a.y) * f;
        raw[2][s] = a.angle + (b.angle - a.angle) * f;
    }
    // A running average over 100 samples, in place, so that the earlier
    // half of each window already holds smoothed values.
    for (auto& channel : raw)
        for (int s = 0; s < CURL_PATH_SAMPLES; ++s) {
            // Positions outside the path repeat its end sample, so the divisor is 100 there too.
            // For s = 0 the window runs from -50 to 49 and sample 0 counts 51 times.
            double sum = 0.0;
            for (int p = s - 50; p < s + 50; ++p)
                sum += channel[std::clamp(p, 0, CURL_PATH_SAMPLES - 1)];
            channel[s] = sum / 100.0;
        }
    for (int s = 0; s < CURL_PATH_SAMPLES; ++s)
        g_curlPath[s] = {raw[0][s], raw[1][s], raw[2][s]};
}

// Rounds to the nearest tenth of curl. Callers pass the curl less a segment's distance, which can
// fall below 0 for the tail; the clamp then gives sample 0.
const CurlPathSample& path_at(double curlValue) {
    const int s = std::clamp(static_cast<int>(curlValue * 10 + 0.5), 0, CURL_PATH_SAMPLES - 1);
    return larva_curl_path()[s];
}

int32_t clock_tenths() {
    return static_cast<int32_t>(g_gameTime.load() / 100);
}

} // namespace

const CurlPathSample* larva_curl_path() {
    static std::once_flag built;
    std::call_once(built, build_curl_path);
    return g_curlPath;
}

const char* larva_texture_path(int32_t variant, int32_t state) {
    static const char* const kPaths[4][3] = {
        {"gfx\\txt/bait/tr0_tx.pcx", "gfx\\txt/bait/tr1_tx.pcx", "gfx\\txt/bait/tr2_tx.pcx"},
        {"gfx\\txt/bait/tw0_tx.pcx", "gfx\\txt/bait/tw1_tx.pcx", "gfx\\txt/bait/tw2_tx.pcx"},
        {"gfx\\txt/bait/tg0_tx.pcx", "gfx\\txt/bait/tg1_tx.pcx", "gfx\\txt/bait/tg2_tx.pcx"},
        {"gfx\\txt/bait/tb0_tx.pcx", "gfx\\txt/bait/tb1_tx.pcx", "gfx\\txt/bait/tb2_tx.pcx"}};
    const int32_t v = std::clamp(variant, 0, 3);
    const int32_t s = std::clamp(state, 0, 2);
    return kPaths[v][s];
}

int32_t larva_visible_segments(int32_t life) {
    return kVisibleByLife[std::clamp(life, 0, LIVE_BAIT_LIFE_MAX)];
}

// ---- LiveBait ----

LiveBait::LiveBait() = default;

LiveBait::~LiveBait() {
    removeWiggleTimers();
}

// The timers hold the addresses of wiggle[], so they must be gone before the object is. Cleared
// handles keep a second call from removing a timer twice.
void LiveBait::removeWiggleTimers() {
    for (int c = 0; c < 3; ++c) {
        if (wiggleTimers[c] && g_gameTimer) g_gameTimer->remove(wiggleTimers[c]);
        wiggleTimers[c] = 0;
        wiggle[c] = 0;
    }
}

bool LiveBait::one_in(int n) {
    return pv_rand() % n == 0;
}

void LiveBait::reset(int32_t newVariant) {
    variant = newVariant;
    curl = 25.0;
    setLife(LIVE_BAIT_LIFE_MAX);
    // Zeroed first so that setState sees a change and runs refreshWiggle even for a bait already
    // at 3. The variant must be set by now, as the larva's skin depends on it.
    baitState = 0;
    setState(LIVE_BAIT_STATE_MAX);
    timeInWater = 0;
    entryTime = 0;
    inWater = false;
}

// The draws are independent, and setLife(-2) on a bait already gone leaves life at 0. Through worn
// draws alone a full bait goes 5, 3, 1, 0.
void LiveBait::wear(int lost, int worn) {
    if (one_in(lost)) setLife(0);
    if (one_in(worn)) setLife(-2);
}

void LiveBait::onBite() {
    wear(20, 5);
}

void LiveBait::onFishLanded() {
    wear(20, 5);
}

void LiveBait::onStrike() {}

bool LiveBait::takeOutOfWater() {
    if (!inWater) return false;
    // Tenths on the wrapping clock; a clock that went back adds nothing.
    timeInWater += std::max(0, clock_tenths() - entryTime);
    entryTime = 0;
    inWater = false;
    return true;
}

// The else chain allows one step per taking out, and the time is not reset: a fresh bait with 300
// tenths needs three takings out to go from 3 to 0.
void LiveBait::ageOneStep() {
    if (baitState == 3 && timeInWater >= AGE_TO_2)
        setState(2);
    else if (baitState == 2 && timeInWater >= AGE_TO_1)
        setState(1);
    else if (baitState == 1 && timeInWater >= AGE_TO_0)
        setState(0);
}

void LiveBait::setInWater(bool flag) {
    if (flag) {
        // A second call while in keeps the first entry, so no time is lost.
        if (!inWater) entryTime = clock_tenths();
        inWater = true;
        return;
    }
    if (takeOutOfWater()) ageOneStep();
}

void LiveBait::setInWaterWithoutAging(bool flag) {
    // Both branches avoid the virtual setInWater, because its overrides come here and would be
    // called again without end.
    if (flag)
        LiveBait::setInWater(true);
    else
        takeOutOfWater();
}

void LiveBait::addCurl(double) {}

void LiveBait::draw() {}

void LiveBait::refreshWiggle() {}

bool LiveBait::hitTest(int32_t, int32_t) {
    return false;
}

int32_t LiveBait::state() {
    return baitState;
}

int32_t LiveBait::life() {
    return baitLife;
}

int32_t LiveBait::activity() {
    return 0;
}

double LiveBait::poke(int32_t, int32_t, int32_t, int32_t) {
    return 0.0;
}

int32_t LiveBait::setState(int32_t value) {
    value = std::clamp(value, 0, LIVE_BAIT_STATE_MAX);
    if (value == baitState) return -1;
    baitState = value;
    refreshWiggle();
    return 0;
}

int32_t LiveBait::setLife(int32_t value) {
    // Negative values are relative, others absolute: from life 1, -2 gives 0, while 9 gives 5 from
    // any life.
    int32_t next = value < 0 ? std::max(0, baitLife + value) : std::min(value, LIVE_BAIT_LIFE_MAX);
    if (next == baitLife) return -1;
    baitLife = next;
    refreshWiggle();
    return 0;
}

void LiveBait::setRenderReady(bool flag) {
    renderReady = flag ? 1 : 0;
}

Hier_obj* LiveBait::model() {
    return nullptr;
}

// ---- LiveBaitToukka: the larva ----

LiveBaitToukka::LiveBaitToukka() {
    larva_curl_path();
    view = new camera();
    larva = new Hier_obj(LARVA_MODEL_FILE);
    larva->set_camera(view);
}

LiveBaitToukka::~LiveBaitToukka() {
    removeWiggleTimers();
    delete larva;
    larva = nullptr;
    delete view;
    view = nullptr;
}

// Adds 5 s to the time in water, which ages the larva at a later taking out. For non-negative
// draws a bite (20, 6) changes the curl by -6 to 13, a landed fish (30, 8) by -8 to 21.
void LiveBaitToukka::afterWear(int curlRange, int curlShift) {
    timeInWater += 50;
    if (baitState < 3 && one_in(5)) setLife(-1);
    addCurl(pv_rand() % curlRange - curlShift);
    // The exact comparison works because the clamp in addCurl returns the bound itself.
    if (curl == LARVA_CURL_MIN) setLife(0);
}

void LiveBaitToukka::onBite() {
    afterWear(20, 6);
}

void LiveBaitToukka::onFishLanded() {
    afterWear(30, 8);
}

// For non-negative draws the curl changes by -2 to 5 in state 0, -1 to 4 in state 1, -1 to 2 in
// state 2, and 0 or 1 in state 3.
void LiveBaitToukka::onStrike() {
    int change = 0;
    switch (baitState) {
    case 0:
        change = pv_rand() % 8 - 2;
        break;
    case 1:
        change = pv_rand() % 6 - 1;
        break;
    case 2:
        change = pv_rand() % 4 - 1;
        break;
    default: {
        // One in four: two coin draws that both come up.
        const int a = pv_rand() % 2;
        const int b = pv_rand() % 2;
        change = a == 1 && b == 1 ? 1 : 0;
        break;
    }
    }
    addCurl(change);
    if (curl == LARVA_CURL_MIN) setLife(0);
}

void LiveBaitToukka::addCurl(double amount) {
    curl = std::clamp(curl + amount, LARVA_CURL_MIN, LARVA_CURL_MAX);
}

// draw() calls this each time, which is how a finished wiggle gets a successor; running timers are
// left alone. The separately drawn numbers keep the three from moving in step.
void LiveBaitToukka::refreshWiggle() {
    if (baitState != 3) {
        removeWiggleTimers();
        return;
    }
    if (!g_gameTimer) return;
    for (int c = 0; c < 3; ++c) {
        if (wiggleTimers[c] && !g_gameTimer->isFinished(wiggleTimers[c])) continue;
        if (wiggleTimers[c]) g_gameTimer->remove(wiggleTimers[c]);
        wiggle[c] = 0;
        wiggleTimers[c] =
            g_gameTimer->addLocked(0, 1000, 1000 + pv_rand() % 2500, &wiggle[c], WIGGLE_FLAGS);
    }
}

void LiveBaitToukka::bendBody() {
    // draw() gives segment 0 its absolute angle from this same sample; each later segment on the
    // path holds its bend against the one before it.
    double previous = path_at(curl).angle;
    for (int i = 1; i < LARVA_SEGMENT_COUNT; ++i) {
        // At curl 25, segment 3 lies at 25 - (24 + 4.5) x 0.75 = 3.6, on the path; segment 4 lies
        // at -9.05, before its start.
        const double d = curl - (kSegmentPlace[i] + (100.0 - curl) * 0.06) * 0.75;
        double* a = segmentAngles[i];
        if (d >= 0) {
            const double here = path_at(d).angle;
            a[0] = 0.0;
            a[1] = 0.0;
            a[2] = here - previous;
            previous = here;
        } else {
            // The tail hangs beyond the path's start: it wiggles.
            const double o = std::min(-d, 20.0) * 0.05;
            // Wiggle values of 0 to 1000 become -25 to 25 degrees times o, which reaches 1 at 20
            // units before the start. For d = -9.05, o is 0.45 and the swing 11.3 degrees. With
            // the timers removed wiggle is 0 and the angle rests at -25 x o.
            for (int k = 0; k < 3; ++k)
                a[k] = (wiggle[(i + k) % 3] - 500) * 0.001 * 50 * o;
        }
        if (larva && i < larva->partCount && larva->parts[i])
            for (int k = 0; k < 3; ++k)
                larva->parts[i]->angleSlot[k] = static_cast<float>(a[k]);
    }
    if (larva) larva->compute_pose();
}

void LiveBaitToukka::draw() {
    refreshWiggle();
    bendBody();
    if (!larva) return;
    const CurlPathSample& p = path_at(curl);
    const int32_t light[3] = {0, 0, -20};
    larva->draw(static_cast<float>(static_cast<int>(p.x + 0.5) + 5),
                static_cast<float>(static_cast<int>(p.y + 0.5) + 15), 2624.0f, 240.0f, 0.0f,
                static_cast<float>(p.angle), light);
}

// Tests a 70-pixel circle around each visible segment. A larva with none left is tested with all
// eight at a fixed curl, so its place can still be hit.
bool LiveBaitToukka::hitTest(int32_t x, int32_t y) {
    const int count =
        visibleSegments > 0 ? std::min(visibleSegments, LARVA_SEGMENT_COUNT) : LARVA_SEGMENT_COUNT;
    const double at = visibleSegments > 0 ? curl : LARVA_HIT_CURL_EMPTY;
    for (int i = 0; i < count; ++i) {
        const CurlPathSample& p = path_at(at - kSegmentPlace[i] * 0.75);
        const double dx = x - p.x, dy = y - p.y;
        if (dx * dx + dy * dy < LARVA_HIT_RADIUS_SQUARED) return true;
    }
    return false;
}

// At life 5 the limit is 58: curl 58 gives 0, 59 gives 1, 61 gives 2 and 63 gives 3.
int32_t LiveBaitToukka::activity() {
    const double t = kActivityThreshold[std::clamp(baitLife, 0, LIVE_BAIT_LIFE_MAX)];
    if (baitLife == 0 || curl > t + 4) return 3;
    if (curl > t + 2) return 2;
    if (curl > t) return 1;
    return 0;
}

double LiveBaitToukka::poke(int32_t midX, int32_t midY, int32_t dx, int32_t dy) {
    const double px = midX + 293.0, py = midY + 190.0;
    auto dist2 = [&](int k) {
        const double ex = kPokePoints[k][0] - px, ey = kPokePoints[k][1] - py;
        return ex * ex + ey * ey;
    };
    int nearest = 0;
    for (int k = 1; k < 7; ++k)
        if (dist2(k) < dist2(nearest)) nearest = k;
    // The outline segment on the side whose far end lies nearer.
    int from = nearest;
    // Point 6 has no successor and point 0 no predecessor; the order of the tests keeps dist2
    // inside the table.
    if (nearest == 6 || (nearest > 0 && dist2(nearest - 1) < dist2(nearest + 1)))
        from = nearest - 1;
    const double sx = kPokePoints[from + 1][0] - kPokePoints[from][0];
    const double sy = kPokePoints[from + 1][1] - kPokePoints[from][1];
    const double length = std::sqrt(sx * sx + sy * sy);
    if (length <= 0.0) return 0.0;
    // Projects the drag on the segment, so a drag across it gives 0. Along the first one, (-30,
    // 26) with length 39.7, a drag of (-10, 0) gives -1.3 x 300 / 39.7 = -9.8.
    return -1.3 * (dx * sx + dy * sy) / length;
}

void LiveBaitToukka::applyTexture() {
    if (!larva) return;
    TextureWrapper* skin = SurfaceHandler::load_any(larva_texture_path(variant, baitState));
    if (skin) larva->set_texture(0, skin);
}

int32_t LiveBaitToukka::setState(int32_t value) {
    const int32_t result = LiveBait::setState(value);
    applyTexture();
    return result;
}

int32_t LiveBaitToukka::setLife(int32_t value) {
    const int32_t result = LiveBait::setLife(value);
    visibleSegments = larva_visible_segments(baitLife);
    if (larva) {
        // Life 3 shows 6 segments: parts 0 to 5 stay and later ones are hidden. At life 0 part 0
        // is hidden too.
        for (int i = 0; i < larva->partCount && i < HIER_MAX_PARTS; ++i)
            if (larva->parts[i]) larva->parts[i]->hidden = i >= visibleSegments ? 1 : 0;
        larva->compute_pose();
    }
    return result;
}

void LiveBaitToukka::setRenderReady(bool flag) {
    LiveBait::setRenderReady(flag);
    if (larva) larva->set_render_ready(flag);
}

Hier_obj* LiveBaitToukka::model() {
    return larva;
}

// ---- the other kinds ----

void LiveBaitSurvari::onBite() {
    wear(15, 3);
}

void LiveBaitSurvari::onFishLanded() {
    wear(4, 3);
}

void LiveBaitSurvari::setInWater(bool flag) {
    setInWaterWithoutAging(flag);
}

void LiveBaitKatka::onBite() {
    wear(20, 2);
}

void LiveBaitKatka::onFishLanded() {
    wear(5, 2);
}

void LiveBaitKatka::setInWater(bool flag) {
    setInWaterWithoutAging(flag);
}

void LiveBaitPowerBait::onBite() {
    wear(4, 2);
}

void LiveBaitPowerBait::onFishLanded() {
    wear(4, 3);
}

void LiveBaitPowerBait::onStrike() {
    timeInWater += 10;
}

void LiveBaitPowerBait::setInWater(bool flag) {
    if (flag) {
        LiveBait::setInWater(true);
        return;
    }
    if (!takeOutOfWater()) return;
    // The comparison is strict and the remainder carries over: 2500 tenths run the loop twice,
    // take up to four lives and leave 320 for the next time.
    while (timeInWater > PASTE_DISSOLVE) {
        timeInWater -= PASTE_DISSOLVE;
        setLife(-2);
    }
}

void LiveBaitKala::taken(int n) {
    if (!one_in(n)) return;
    // A second taking finds life 0 and must not overwrite the life remembered from the first.
    if (baitLife != 0) rememberedLife = baitLife;
    setLife(0);
}

void LiveBaitKala::onBite() {
    taken(2);
}

void LiveBaitKala::onFishLanded() {
    taken(3);
}

void LiveBaitKala::setInWater(bool flag) {
    setInWaterWithoutAging(flag);
}
