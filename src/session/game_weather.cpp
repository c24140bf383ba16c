// The game's weather: drawn or taken from a race before play, then changed
// through a queue of changes taken one after another on the game Timer.

#include <algorithm>

#include "core/debug_log.h"
#include "core/random.h"
#include "lake/lake.h"
#include "session/game.h"

namespace {

WeatherChange* change_of(ListNode* n) {
    return static_cast<WeatherChange*>(n->item);
}

// -4..+4, most often 0.
int32_t small_step() {
    // Two draws of 0 to 4 are added and shifted by 4: 5 of the 25 pairs give 0, and only one gives
    // +4.
    return random_int(5) - 4 + random_int(5);
}

// The sky of the second change, stepped from the current sky type.
int32_t stepped_sky(int32_t sky) {
    int32_t r = random_int(2);
    switch (sky) {
    case SKY_CLEAR:
        return r == 1 ? SKY_HALF_CLOUDY : SKY_CLEAR;
    case SKY_HALF_CLOUDY:
        return r == 0 ? SKY_CLEAR : SKY_CLOUDY;
    case SKY_CLOUDY: {
        constexpr int32_t NEXT[3] = {SKY_HALF_CLOUDY, SKY_LIGHT_SNOW, SKY_HEAVY_SNOW};
        return NEXT[random_int(3)];
    }
    case SKY_LIGHT_SNOW:
        return r == 1 ? SKY_HEAVY_SNOW : SKY_CLOUDY;
    case SKY_HEAVY_SNOW:
        return r == 1 ? SKY_LIGHT_SNOW : SKY_CLOUDY;
    default:
        return sky;
    }
}

} // namespace

// Sets the weather at the start and rebuilds the queue with one or two changes. The first change
// repeats the current weather: updateWeather applies it at once, and its delayMs is the wait
// before the second may be taken.
int Game::scheduleWeather(const WeatherState* record, bool step, bool addVariant) {
    int32_t sky;
    if (record) {
        weather.temperature = record->temperature;
        weather.windStrength = record->windStrength;
        weather.windDirection = record->windDirection;
        weather.cloudiness = record->cloudiness;
        weather.precipitation = record->precipitation;
        weather.weatherFlag = record->weatherFlag;
        weather.fog = record->fog;
        if (step) {
            weather.temperature += small_step();
            weather.windStrength += small_step();
            if (weather.windStrength < 0) weather.windStrength = 0;
        }
        sky = sky_type_of(weather.cloudiness, weather.precipitation);
        // The range test leaves room for a step of one to either side, and half of the cases do
        // not step at all.
        if (step && sky >= SKY_HALF_CLOUDY && sky <= SKY_LIGHT_SNOW && random_int(2) == 0) {
            sky += random_int(3) - 1;
            apply_sky_type(sky, &weather.cloudiness, &weather.precipitation);
        }
    } else {
        sky = weather.randomize(seasonMonth);
    }

    clearWeatherSchedule();
    WeatherChange* first = new WeatherChange();
    first->takeFrom(weather);
    // In seconds until the multiplication: one time in three from up to two hours, otherwise from
    // up to half an hour. A draw of 1500 gives 1500000 ms and is logged as 25.
    first->delayMs = (random_int(3) == 0 ? random_int(7200) : random_int(1800)) * 1000;
    debug_log_text_int("Weather change at (min)", first->delayMs / 60000);
    weatherQueue.append(first);

    WeatherChange* second = nullptr;
    // The second change copies the first and differs only in delay and sky. Fog of 1 leaves it
    // out.
    if (weather.fog != 1 && addVariant) {
        second = new WeatherChange(*first);
        second->delayMs = 1000;
        apply_sky_type(stepped_sky(sky), &second->cloudiness, &second->precipitation);
        weatherQueue.append(second);
    }

    if (first->precipitation || (step && second && second->precipitation)) {
        weather.weatherFlag = 1;
    } else if (weather.temperature < -15) {
        weather.weatherFlag = 1;
    } else if (weather.temperature <= -10) {
        // From -15 to -10 the flag is certain without step and an even chance with it; above -10
        // it keeps its value.
        if (!step || random_int(2) == 0) weather.weatherFlag = 1;
    }
    // Comes last because it overrides the choices above: from 0 degrees up the flag is cleared
    // unless precipitation is 2.
    if (weather.temperature >= 0 && weather.precipitation != 2) weather.weatherFlag = 0;

    if (boundLake) lake_set_precipitation(boundLake);
    return 0;
}

void Game::updateWeather() {
    if (!g_gameTimer) return;
    // Held across the finish test, the removal and the new timer, so they act on one state of the
    // timer.
    std::lock_guard<std::recursive_mutex> hold(g_gameTimer->lock);
    if (weatherTimer && g_gameTimer->isFinished(weatherTimer)) {
        g_gameTimer->remove(weatherTimer);
        weatherTimer = 0;
        // A negative output makes nextCloudChange answer that nothing is pending.
        weatherTimerOutput = -1;
    }
    if (weatherTimer || weatherQueue.count == 0) return;
    WeatherChange* next = static_cast<WeatherChange*>(weatherQueue.itemAt(0));
    // Runs from delayMs down to 0, so weatherTimerOutput is the milliseconds left. The change
    // itself is applied right away; its delay holds back the one after it.
    weatherTimer = g_gameTimer->add(next->delayMs, 0, next->delayMs, &weatherTimerOutput,
                                    TIMER_CURVE_LINEAR | TIMER_KEEP);
    weatherQueue.removeAt(0);
    next->applyTo(weather);
    delete next;
}

// Applies changes from the front until keep are left, then restarts the wait for the next. With
// two queued and keep 1, the first is applied and the second waits secondsToNext.
int Game::syncWeatherSchedule(int32_t keep, int32_t secondsToNext) {
    if (g_gameTimer) {
        std::lock_guard<std::recursive_mutex> hold(g_gameTimer->lock);
        g_gameTimer->remove(weatherTimer);
    }
    weatherTimer = 0;
    weatherTimerOutput = -1;
    // The second test ends the loop on an empty queue even if keep is negative.
    while (weatherQueue.count > keep && weatherQueue.count > 0) {
        WeatherChange* c = static_cast<WeatherChange*>(weatherQueue.itemAt(0));
        weatherQueue.removeAt(0);
        c->applyTo(weather);
        if (boundLake) lake_set_precipitation(boundLake);
        delete c;
    }
    if (weatherQueue.count > 0 && g_gameTimer) {
        std::lock_guard<std::recursive_mutex> hold(g_gameTimer->lock);
        // Milliseconds left, as every weather timer counts: the sky's
        // cross-fade reads them.
        const int32_t ms = std::max(0, secondsToNext) * 1000;
        weatherTimer =
            g_gameTimer->add(ms, 0, ms, &weatherTimerOutput, TIMER_CURVE_LINEAR | TIMER_KEEP);
    }
    return 0;
}

// The queue owns its changes, so they are deleted before the list forgets them.
void Game::clearWeatherSchedule() {
    for (ListNode* n = weatherQueue.head->next; n != weatherQueue.tail; n = n->next)
        delete change_of(n);
    weatherQueue.clear();
}

// Unreadable data returns false and an empty set returns true; both leave the schedule as it was.
// A running timer is not touched, so the first new change waits for it to end.
bool Game::receiveWeatherChanges(const void* data, size_t size) {
    List received;
    if (!weather_changes_read(data, size, &received)) return false;
    if (received.count == 0) return true;
    clearWeatherSchedule();
    // Only pointers move over: from here weatherQueue owns the changes, and they are deleted
    // through it.
    for (ListNode* n = received.head->next; n != received.tail; n = n->next)
        weatherQueue.append(n->item);
    return true;
}
