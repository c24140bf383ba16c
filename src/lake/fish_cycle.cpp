// The lake's fish cycle: about every 50 s of game time the cycle scatters
// stimuli into the map areas, lets every population perceive those around
// it and then think. The work is spread over frames within a budget.
#include <algorithm>
#include <cmath>

#include "core/random.h"
#include "core/system.h"
#include "lake/lake_fish.h"

namespace {

constexpr int32_t kGroundAreasPerFrame = 16;
constexpr uint32_t kFrameBudgetMs = 20;
// Once a cycle has run this long the frame budget no longer holds it back.
constexpr uint32_t kCatchUpMs = 3000;

} // namespace

// The steps ask this only after handling at least one item, so each frame makes progress. A cycle
// older than kCatchUpMs is never over budget and finishes in one frame. The unsigned differences
// stay right when the clock wraps.
bool LakeFish::overBudget() const {
    const uint32_t now = millisecond_clock();
    return now - cycleStart < kCatchUpMs && now - frameStart >= kFrameBudgetMs;
}

bool LakeFish::add_area_stimulus(FishStimulusRef stimulus) {
    const int32_t index = area_index_at(stimulus->x, stimulus->y);
    // A stimulus outside the area grid is dropped.
    if (index < 0) return false;
    areas[static_cast<size_t>(index)].stimuli.push_back(std::move(stimulus));
    return true;
}

// Queued stimuli reach the map only in step 3 of a cycle; a waiting one also lets
// fish_frame_update start the next cycle early.
void LakeFish::queue_stimulus(FishStimulusRef stimulus) {
    queued.push_back(std::move(stimulus));
}

void LakeFish::notify_drilling(int32_t x, int32_t y) {
    FishStimulusRef s = make_fish_stimulus();
    s->kind = slipperyIce ? STIMULUS_DRILLING_SLIPPERY : STIMULUS_DRILLING;
    s->strength = 100.0;
    s->x = x;
    s->y = y;
    // Interest 10 is neutral: stimulusValue multiplies by interest * 0.1, which is 1 here.
    for (int8_t& i : s->interest)
        i = 10;
    queue_stimulus(std::move(s));
}

void LakeFish::fish_frame_update() {
    const bool running = g_gameTimer && cycleTimer && !g_gameTimer->isFinished(cycleTimer);
    // While the timer runs, only ground stimuli are prepared. Something in the queue cuts the wait
    // short, but not before progress has passed 10 of 100, so repeated drilling cannot start
    // cycles back to back.
    if (running && (queued.empty() || cycleProgress <= 10)) {
        fish_cycle_step(false);
        return;
    }
    if (g_gameTimer) g_gameTimer->remove(cycleTimer);
    cycleTimer = 0;
    fish_cycle_step(true);
    // The timer is set again only after the last step. Until then cycleTimer is 0, so the
    // following frames come straight back here and continue the unfinished cycle.
    if (cycleStep == FISH_CYCLE_IDLE) {
        const int32_t length = cycleLength > 0 ? cycleLength : FISH_CYCLE_LENGTH_MS;
        if (g_gameTimer)
            cycleTimer = g_gameTimer->addLocked(0, 100, length, &cycleProgress, TIMER_KEEP);
        cycleStep = 0;
    }
}

void LakeFish::fish_cycle_step(bool mayStart) {
    if (networkClient) {
        // A network client runs no cycle, so its queue is emptied here rather than left to grow.
        queued.clear();
        return;
    }
    if (!simulationOn) return;
    frameStart = millisecond_clock();
    if (cycleStep == 0) {
        // Waiting frames handle 16 areas each. The starting call finishes whatever areas are left,
        // whatever the time, since perceiving needs the ground stimuli in place.
        fish_cycle_ground(mayStart);
        if (!mayStart) return;
        cycleStep = 1;
        areaCursor = itemCursor = 0;
        cycleStart = frameStart;
    }
    while (cycleStep >= 1 && cycleStep <= 6) {
        bool done = false;
        switch (cycleStep) {
        case 1:
            done = fish_cycle_feeding_areas();
            break;
        case 2:
            done = fish_cycle_presence();
            break;
        case 3:
            done = fish_cycle_queued();
            break;
        case 4:
            done = fish_cycle_perceive();
            break;
        case 5:
            done = fish_cycle_clear();
            break;
        case 6:
            done = fish_cycle_think();
            break;
        }
        // An unfinished step keeps its cursors and resumes there in the next frame; they are set
        // back to 0 only between steps.
        if (!done) return;
        areaCursor = itemCursor = 0;
        ++cycleStep;
    }
}

bool LakeFish::fish_cycle_ground(bool all) {
    int32_t budget = all ? INT32_MAX : kGroundAreasPerFrame;
    for (; areaCursor < areas.size() && budget > 0; ++areaCursor, --budget) {
        FishArea& a = areas[areaCursor];
        std::vector<FishStimulusRef> best; // strongest first, at most three
        for (int i = 0; i < 20; ++i) {
            const int32_t px = a.x0 + random_int(a.x1 - a.x0);
            const int32_t py = a.y0 + random_int(a.y1 - a.y0);
            if (!map || !map->isWater(px, py)) continue;
            FishStimulusRef g = make_ground_stimulus(px, py);
            auto at = std::find_if(best.begin(), best.end(), [&](const FishStimulusRef& s) {
                return s->strength < g->strength;
            });
            // Here at is the end when no kept stimulus is weaker. With strengths 9, 7 and 5 kept,
            // an 8 goes in before the 7 and the 5 falls out.
            if (at == best.end() && best.size() >= 3) continue;
            best.insert(at, std::move(g));
            if (best.size() > 3) best.pop_back();
        }
        for (FishStimulusRef& s : best)
            a.stimuli.push_back(std::move(s));
    }
    return areaCursor >= areas.size();
}

bool LakeFish::fish_cycle_feeding_areas() {
    for (; itemCursor < feedingAreas.size();) {
        const FeedingArea& f = feedingAreas[itemCursor++];
        const double r = f.radius;
        // The number of stimuli grows with the circle's surface: radius 2000 gives 5.2, so 5, and
        // a small circle still gets one.
        const int n = std::max(1, static_cast<int>(r * r * M_PI * 4.1666666666666667e-7));
        for (int i = 0; i < n; ++i)
            add_area_stimulus(feeding_area_make_stimulus(f, day / 31.0, month));
        if (overBudget()) return false;
    }
    return true;
}

bool LakeFish::fish_cycle_presence() {
    while (itemCursor < populations.size()) {
        FishPopulation* p = populations[itemCursor++].get();
        if (p->areaIndex >= 0 && static_cast<size_t>(p->areaIndex) < areas.size())
            areas[static_cast<size_t>(p->areaIndex)].stimuli.push_back(p->makePresenceStimulus());
        // The cursor has already moved on, so a pause here repeats no population. The clock is
        // read only after every tenth one.
        if (itemCursor % 10 == 0 && overBudget()) return false;
    }
    return true;
}

bool LakeFish::fish_cycle_queued() {
    size_t done = 0;
    while (!queued.empty()) {
        FishStimulusRef s = std::move(queued.front());
        // Taken from the front, so stimuli enter the map in the order they were queued.
        queued.erase(queued.begin());
        add_area_stimulus(std::move(s));
        if (++done % 10 == 0 && overBudget()) return false;
    }
    return true;
}

bool LakeFish::fish_cycle_perceive() {
    while (itemCursor < populations.size()) {
        FishPopulation* p = populations[itemCursor++].get();
        bool outside = p->areaIndex < 0 || static_cast<size_t>(p->areaIndex) >= areas.size();
        if (!outside) {
            const FishArea& a = areas[static_cast<size_t>(p->areaIndex)];
            outside = p->x <= a.x0 || p->x > a.x1 || p->y <= a.y0 || p->y > a.y1;
        }
        // Populations move between cycles, so the area is brought up to date before its neighbours
        // are searched.
        if (outside) moveToArea(p, area_index_at(p->x, p->y));
        if (p->areaIndex >= 0) {
            const int32_t col = p->areaIndex % areaColumns, row = p->areaIndex / areaColumns;
            // Looks at the population's own area and the up to eight around it; cells past the
            // grid's edge are skipped.
            for (int32_t r = row - 1; r <= row + 1; ++r) {
                for (int32_t c = col - 1; c <= col + 1; ++c) {
                    if (r < 0 || c < 0 || r >= areaRows || c >= areaColumns) continue;
                    for (const FishStimulusRef& s :
                         areas[static_cast<size_t>(r * areaColumns + c)].stimuli) {
                        // The owner test keeps a population from sensing its own presence.
                        if (s->owner == p->id || !fish_species_valid(p->species) ||
                            s->interest[p->species] == 0)
                            continue;
                        p->reactToStimulus(*s);
                        // The count is taken back in releasePerceived. The shared reference keeps
                        // the stimulus alive when step 5 empties the areas before the populations
                        // think.
                        ++s->holders;
                        p->perceived.push_back(s);
                    }
                }
            }
        }
        if (overBudget()) return false;
    }
    return true;
}

bool LakeFish::fish_cycle_clear() {
    while (areaCursor < areas.size()) {
        // Runs after all populations have perceived and before the next ground step, so that no
        // stimulus lasts into another cycle.
        areas[areaCursor++].stimuli.clear();
        if (overBudget()) return false;
    }
    return true;
}

bool LakeFish::fish_cycle_think() {
    while (itemCursor < populations.size()) {
        populations[itemCursor++]->think();
        if (itemCursor % 10 == 0 && overBudget()) return false;
    }
    return true;
}
