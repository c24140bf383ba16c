/*
 * Runs one game: its participants, its clock and what follows from the clock. A single timer id,
 * clockTimer, serves the countdown first and the playing time after it; setLength prepares it
 * paused, game_resume lets it run, updateCountdown calls startPlay once the countdown is out, and
 * update derives areas, qualification and the hour of day from the time left. Each participant is
 * one Player held in both standings and joinOrder and deleted once, by the destructor. The free
 * functions work on g_game and do nothing, or return null or false, without one.
 */
#include "session/game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <strings.h>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/program_hooks.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "lake/lake.h"
#include "people/crows.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/network_relay.h"
#include "people/pussi.h"
#include "platform/clock.h"
#include "platform/heap.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "render/sprite_registry.h"
#include "session/game_area.h"
#include "session/game_hud.h"

Game* g_game = nullptr;
uint32_t g_challengeReturnStamp = 0;
// Kept apart from the stamp because 0 is itself a possible clock reading.
uint8_t g_challengeReturnStamped = 0;

namespace {

constexpr int32_t LAST_MINUTE = 6000; // hundredths
constexpr int32_t TEXT_HAS_LEFT = 1359;
constexpr int32_t CUP_TYPE_SPECIAL = 13;
constexpr int32_t SOUND_KIND_AMBIENCE = 16;
// The animated mark of the start area on the lake map.
constexpr const char* START_MARKER_PATH = "gfx\\spr/misc/start.spr";
constexpr int32_t START_MARKER_FRAME_MS = 100;

Player* player_of(ListNode* n) {
    return static_cast<Player*>(n->item);
}

// The human stands in the game's start area, on its own lake or else the
// game's.
bool on_start_area(Game* game, human* h) {
    lake* where = h->onLake ? h->onLake : game->boundLake;
    return where && where->in_start_area(game->startAreaIndex, h->x, h->y);
}

// Calls fn with the human of every participant that is still in the game.
template <class Fn> void each_present_human(List& standings, Fn fn) {
    // The list has a sentinel node at each end, so a walk goes from head->next up to tail and an
    // empty list gives no step.
    for (ListNode* n = standings.head->next; n != standings.tail; n = n->next) {
        Player* p = player_of(n);
        if (!p->gone && p->person) fn(p->person);
    }
}

// Offsets of a human from a point, in doubles so no int32 pair overflows.
double offset_x(const human* h, int32_t x) {
    return static_cast<double>(h->x) - x;
}
// A human's y field is the lake's second ground axis, called z by the searches below.
double offset_z(const human* h, int32_t z) {
    return static_cast<double>(h->y) - z;
}

} // namespace

Game::Game() {
    setGameType(1, 0, 1);
    setLength(60, 5, true);
    // Drawn on the lake map: with its sheets.
    startMarker = new sprite(START_MARKER_PATH, true);
    sprite_registry_add(startMarker, START_MARKER_FRAME_MS);
    takeStartDate();
}

Game::~Game() {
    if (saveTask) {
        // The task must not go while its thread still runs.
        saveTask->waitDone(10);
        program_unregister_file_task(saveTask);
        delete saveTask;
        saveTask = nullptr;
    }
    while (standings.count > 0) {
        Player* p = static_cast<Player*>(standings.itemAt(0));
        standings.removeAt(0);
        // The human comes off the lake, the human list and g_ownHuman before it is deleted, so
        // none of them is left with a pointer to freed memory.
        if (human* h = p->person) {
            h->leave_lake();
            if (g_humanList) g_humanList->emptyEntry(h);
            if (g_ownHuman == h) g_ownHuman = nullptr;
            delete h;
        }
        delete p;
    }
    game_free_birds(this);
    setAreas(nullptr);
    // joinOrder holds the same Player objects that were just deleted through standings, so it is
    // emptied without deleting its items.
    joinOrder.clear();
    for (ListNode* n = teams.head->next; n != teams.tail; n = n->next)
        delete static_cast<PlayerTeam*>(n->item);
    teams.clear();
    // The clock timer writes into this object's clock or countdown, so it must be gone before the
    // memory is.
    if (g_gameTimer) {
        g_gameTimer->remove(weatherTimer);
        g_gameTimer->remove(clockTimer);
    }
    weatherTimer = 0;
    clockTimer = 0;
    clearWeatherSchedule();
    if (startMarker) {
        sprite_registry_remove(startMarker);
        delete startMarker;
        startMarker = nullptr;
    }
}

void Game::takeStartDate() {
    platform::LocalTime now = platform::clock_local_time();
    startDate[0] = now.year;
    startDate[1] = now.month;
    startDate[2] = now.day;
    startDate[3] = now.hour;
    startDate[4] = now.minute;
}

// Swaps the timer behind clockTimer for a new one that writes to output. The lock spans remove,
// add and pause, so code taking the same lock cannot see the new timer running before it is
// paused. Without g_gameTimer the values set by the caller stand still.
void Game::replaceClockTimer(int32_t from, int32_t to, int32_t durationMs, bool paused,
                             int32_t* output) {
    if (!g_gameTimer) return;
    std::lock_guard<std::recursive_mutex> hold(g_gameTimer->lock);
    g_gameTimer->remove(clockTimer);
    clockTimer = g_gameTimer->add(from, to, durationMs, output, TIMER_CURVE_LINEAR | TIMER_KEEP);
    if (paused) g_gameTimer->pause(clockTimer);
}

// Takes seconds, while clock and countdown hold hundredths and timers run in milliseconds: 60
// seconds become 6000 and 60000. With a countdown only its timer is prepared and the clock waits
// for startPlay; without one the clock's own timer is. Both begin paused. With remember false the
// defaults stay, and startPlay goes by the defaults.
int Game::setLength(int32_t lengthSeconds, int32_t countdownSeconds, bool remember) {
    clock = lengthSeconds * 100;
    countdown = countdownSeconds * 100;
    if (remember) {
        defaultLength = lengthSeconds;
        defaultCountdown = countdownSeconds;
    }
    if (countdownSeconds == 0) {
        countdown = COUNTDOWN_NONE;
        replaceClockTimer(lengthSeconds * 100, 0, lengthSeconds * 1000, true, &clock);
    } else {
        replaceClockTimer(countdownSeconds * 100, COUNTDOWN_RUN_OUT, countdownSeconds * 1000, true,
                          &countdown);
    }
    return 0;
}

// hostClock is the time left in hundredths. A difference under 50, half a second, is ignored; a
// larger one drops any countdown and restarts the timer from the host's value, where 12000
// hundredths run for 120000 milliseconds.
int Game::adjustClock(int32_t hostClock) {
    // The value comes from the network: keep it inside the game's length.
    if (hostClock < 0) hostClock = 0;
    // No game lasts longer than a day: its hundredths and milliseconds fit.
    const int64_t longest = std::clamp<int64_t>(int64_t{defaultLength} * 100, 0, 8640000);
    if (hostClock > longest) hostClock = static_cast<int32_t>(longest);
    if (std::abs(clock - hostClock) < 50) return 0;
    char line[128];
    std::snprintf(line, sizeof line, "Game time adjusted from %d:%02d -> %d:%02d", clock / 100,
                  clock % 100, hostClock / 100, hostClock % 100);
    debug_log_line(line);
    clock = hostClock;
    countdown = COUNTDOWN_NONE;
    replaceClockTimer(hostClock, 0, hostClock * 10, false, &clock);
    return 0;
}

void Game::startPlay() {
    // Moving off COUNTDOWN_RUN_OUT keeps the next updateCountdown from starting play a second
    // time.
    countdown = COUNTDOWN_STARTED;
    if (g_gameTimer) g_gameTimer->remove(clockTimer);
    clockTimer = 0;
    if (boundLake) {
        boundLake->playStarted = 1;
        if (relay_host()) relay_host()->sendHostStatusAll();
        if (gameType != 0) boundLake->soundEmitters.play(SOUND_KIND_SHOT, 0.75);
        if (hud) {
            if (g_currentChallengeLevel) {
                hud->showMessages(0);
            } else {
                if (!teamCaptain) hud->pushMainPaneSpacers(5);
                // Area bounds are in seconds and the message takes minutes: 1800 to 5400 gives 60.
                if (isAreaGame() && currentArea)
                    hud->showNewArea((currentArea->end - currentArea->start) / 60);
            }
        }
    }
    takeStartDate();
    replaceClockTimer(defaultLength * 100, 0, defaultLength * 1000, false, &clock);
    // The lake's load and the menus before it are over: what they freed goes
    // back to the system rather than waiting in the heap's free lists.
    platform::heap_return_free();
}

// Not a plain query: the call that finds the countdown run out starts play. The result is taken
// after that and tells whether a countdown is still on.
bool Game::updateCountdown() {
    if (countdown == COUNTDOWN_RUN_OUT) startPlay();
    return countdown >= COUNTDOWN_RUN_OUT;
}

void Game::applyDaylight() {
    double level = daylight_level(seasonMonth, seasonDay, hourOfDay);
    // A level outside 0 to 1 leaves the light of the last good step in place.
    if (level < 0.0 || level > 1.0) return;
    g_lightLevel = level;
    g_lightColour.r = g_lightColour.g = g_lightColour.b = 1.0;
}

// Spans include their start and exclude their end. With a length of 7200 and a clock of 540000,
// 1800 seconds have passed, so an area from 0 to 1800 is over and one from 1800 to 3600 begins. In
// a gap between areas the old one stays current.
void Game::switchArea() {
    if (!isAreaGame() || !currentArea) return;
    int32_t elapsed = defaultLength - clock / 100;
    if (elapsed >= currentArea->start && elapsed < currentArea->end) return;
    for (ListNode* n = areas.head->next; n != areas.tail; n = n->next) {
        GameArea* a = static_cast<GameArea*>(n->item);
        if (elapsed >= a->start && elapsed < a->end) {
            currentArea = a;
            activateArea(true);
            return;
        }
    }
}

void Game::challengeReturnGoal() {
    ChallengeLevel* level = g_currentChallengeLevel;
    if (!level) return;
    uint32_t now = g_gameTime.load();
    if (!g_challengeReturnStamped) {
        g_challengeReturnStamped = 1;
        g_challengeReturnStamp = now;
    }
    // The wait keeps a player who still stands at the start from reaching the goal at once.
    // Unsigned subtraction gives the right distance even when the game time wraps.
    if (now - g_challengeReturnStamp <= 1000 || !g_ownHuman || !g_ownHuman->is_in_start_area())
        return;
    challenge_report_event(CHALLENGE_EVENT_AT_START, 0, nullptr, 0);
}

void Game::applyTimeOfDay() {
    if (!boundLake) return;
    // Ten minutes of play make one hour on the lake. From startHour 8 with a length of 3600 and a
    // clock of 180000, 30 minutes have passed, and 30 * 6 / 60 adds 3 hours: 11.0. A day-long game
    // passes 144 lake hours, hence the loop below.
    double hour = startHour + (defaultLength * 100 - clock) * 0.01 / 60.0 * 6.0 / 60.0;
    while (hour > 24.0)
        hour -= 24.0;
    boundLake->fish.hour = hour;
    hourOfDay = hour;
}

// Returns the whole seconds left. The order matters for the light: applyDaylight runs before
// applyTimeOfDay and so uses the hour of the step before.
int Game::update() {
    updateWeather();
    applyDaylight();
    // clock / 100 changes once a second, so the last minute's check runs at most once for each
    // second however often update is called.
    if (clock < LAST_MINUTE && clock / 100 != lastQualificationSecond) {
        qualifyOnStartArea();
        lastQualificationSecond = clock / 100;
    }
    switchArea();
    challengeReturnGoal();
    if (relay_client()) {
        // updateCountdown comes first because it may start play on this client. After that a time
        // request goes out whenever the clock has moved more than 1000 hundredths, ten seconds,
        // since the last one.
        if (!updateCountdown() && std::abs(clock - lastReportedClock) > 1000) {
            relay_client()->sendGameTimeRequest(clock);
            lastReportedClock = clock;
        }
    }
    applyTimeOfDay();
    // Between 2 and 4 at night game type 0 reports 0, the same as a clock that has run down.
    if (gameType == 0 && hourOfDay > 2.0 && hourOfDay < 4.0) return 0;
    return clock / 100;
}

// ---- participants ----

Player* Game::addHuman(human* person, int32_t cupPlayerIndex, Cup* cup) {
    Player* p = new Player(person, nullptr, cupPlayerIndex, cup);
    standings.append(p);
    joinOrder.append(p);
    return p;
}

// This participant has a bag but no human, so the searches by person pass it over.
Player* Game::addCupPlayer(pussi* bag, bool qualified, int32_t cupPlayerIndex, Cup* cup) {
    Player* p = new Player(nullptr, bag, cupPlayerIndex, cup);
    p->qualified = qualified ? 1 : 0;
    standings.append(p);
    joinOrder.append(p);
    return p;
}

// The Player stays in both lists, marked gone, and its human is not deleted before the destructor.
// Without announce the name is left as it was.
int Game::removeHuman(human* person, bool announce) {
    Player* p = findPlayerByHuman(person);
    if (!p || !person) return 0;
    person->leave_lake();
    if (g_humanList) g_humanList->emptyEntry(person);
    p->gone = 1;
    if (!announce) return 0;
    if (hud) hud->showDeparture(p->name());
    char renamed[256];
    std::snprintf(renamed, sizeof renamed, "<- %s", p->name());
    std::string base = p->name();
    // Departed players still count in the name search, so after one "<- Guest" the next Guest to
    // leave becomes "<- Guest(1)".
    for (int i = 1; findPlayerByName(renamed); ++i)
        std::snprintf(renamed, sizeof renamed, "<- %s(%d)", base.c_str(), i);
    std::snprintf(person->name, 200, "%s", renamed);
    Cup* cup = relay_host() ? relay_host()->cup : (relay_client() ? relay_client()->cup : nullptr);
    if (cup)
        if (CupPlayer* c = cup->findPlayerById(p->cupPlayerIndex))
            std::snprintf(c->name, 100, "%s", renamed);
    return 0;
}

Player* Game::findPlayerByCupIndex(int32_t index) {
    for (ListNode* n = standings.head->next; n != standings.tail; n = n->next)
        if (player_of(n)->cupPlayerIndex == index) return player_of(n);
    return nullptr;
}

Player* Game::findPlayerByName(const char* name) {
    if (!name) return nullptr;
    for (ListNode* n = standings.head->next; n != standings.tail; n = n->next)
        if (std::strcmp(player_of(n)->name(), name) == 0) return player_of(n);
    return nullptr;
}

Player* Game::findPlayerByHuman(const human* person) {
    if (!person) return nullptr;
    for (ListNode* n = standings.head->next; n != standings.tail; n = n->next)
        if (player_of(n)->person == person) return player_of(n);
    return nullptr;
}

human* Game::findHumanOfTeam(const char* teamName) {
    if (!teamName) return nullptr;
    for (ListNode* n = standings.head->next; n != standings.tail; n = n->next) {
        human* h = player_of(n)->person;
        if (h && !h->followCaptain && std::strcmp(h->teamName, teamName) == 0) return h;
    }
    return nullptr;
}

void Game::collectTeammates(List* out, human* person) {
    if (!out || !person || !person->teamName[0]) return;
    for (ListNode* n = joinOrder.head->next; n != joinOrder.tail; n = n->next) {
        Player* p = player_of(n);
        if (p->gone || !p->person || p->person == person) continue;
        if (std::strcmp(p->person->teamName, person->teamName) == 0) out->append(p->person);
    }
}

// Case is ignored, so "Pike" and "PIKE" are one team. A null or empty name matches nothing, and
// each such call adds another team. The game owns the result.
PlayerTeam* Game::findOrAddTeam(const char* name) {
    if (name && *name)
        for (ListNode* n = teams.head->next; n != teams.tail; n = n->next) {
            PlayerTeam* t = static_cast<PlayerTeam*>(n->item);
            if (strcasecmp(t->name(), name) == 0) return t;
        }
    PlayerTeam* t = new PlayerTeam(name);
    teams.append(t);
    return t;
}

human* Game::nearestHuman(int32_t x, int32_t z, int32_t* distanceOut) {
    human* best = nullptr;
    double bestDistance = 0.0;
    each_present_human(standings, [&](human* h) {
        double d = std::hypot(offset_x(h, x), offset_z(h, z));
        if (!best || d < bestDistance) {
            best = h;
            bestDistance = d;
        }
    });
    // 0 can also mean a human exactly on the point, so callers must test the returned pointer.
    if (distanceOut) *distanceOut = best ? static_cast<int32_t>(bestDistance) : 0;
    return best;
}

// A negative halfSize turns the test off and takes everyone present. Otherwise the bounds are
// exclusive: with 10, an offset of 9 is in and 10 is out. out may be null when only the count is
// wanted.
int32_t Game::collectHumansNear(int32_t x, int32_t z, int32_t halfSize, List* out) {
    int32_t count = 0;
    each_present_human(standings, [&](human* h) {
        if (halfSize >= 0 &&
            !(std::fabs(offset_x(h, x)) < halfSize && std::fabs(offset_z(h, z)) < halfSize))
            return;
        if (out) out->append(h);
        ++count;
    });
    return count;
}

human* Game::humanAt(int32_t x, int32_t z, int32_t halfSize) {
    human* best = nullptr;
    double bestSquared = 0.0;
    each_present_human(standings, [&](human* h) {
        double dx = offset_x(h, x), dz = offset_z(h, z);
        if (!(std::fabs(dx) < halfSize && std::fabs(dz) < halfSize)) return;
        // Squares sort the same way as distances, so no root is needed. On a tie the first in
        // standings wins.
        double sq = dx * dx + dz * dz;
        if (!best || sq < bestSquared) {
            best = h;
            bestSquared = sq;
        }
    });
    return best;
}

// Clients leave this decision to the host. Nothing here clears qualified, so standing on the start
// area at a single check is enough.
int Game::qualifyOnStartArea() {
    if (relay_client()) return 0;
    for (ListNode* n = standings.head->next; n != standings.tail; n = n->next) {
        Player* p = player_of(n);
        human* h = p->person;
        if (p->qualified || p->countAll || !h || !h->inGame) continue;
        if (!on_start_area(this, h)) continue;
        p->qualified = 1;
        if (relay_host() && g_humanList) relay_host()->sendEndOwnGame(g_humanList->indexOf(h));
        if (hud && hud->followedBag == &h->bag && !hud->qualifiedShown) {
            hud->showQualified();
            hud->qualifiedShown = 1;
        }
    }
    return 0;
}

int32_t Game::countOnStartArea() {
    int32_t count = 0;
    each_present_human(standings, [&](human* h) { count += on_start_area(this, h) ? 1 : 0; });
    return count;
}

// ---- the current game ----

void game_attach_lake() {
    Game* game = g_game;
    if (!game) return;
    // Set before the null test, so without a loaded lake the game does not keep an earlier one.
    game->boundLake = g_lake;
    if (!g_lake) return;
    // The lake takes the game and its snowfall and clears the start places.
    lake_attach_current_game(game);
    if (game->seasonMonth >= 0 && game->seasonMonth <= 7 && game->seasonDay >= 1 &&
        game->seasonDay <= 30) {
        g_lake->fish.month = game->seasonMonth;
        g_lake->fish.day = game->seasonDay;
    }
    if (game->isAreaGame() && !relay_client()) game->planAreas();
}

void game_pause() {
    Game* game = g_game;
    if (!game) return;
    // With the mark changed, an update during the pause does not find COUNTDOWN_RUN_OUT and does
    // not start play.
    if (game->countdown == COUNTDOWN_RUN_OUT) game->countdown = COUNTDOWN_PAUSED_AT_END;
    if (g_gameTimer) g_gameTimer->pause(game->clockTimer);
    if (game->boundLake) sound_id_list_pause(&game->boundLake->soundEmitters.playing);
}

void game_resume() {
    Game* game = g_game;
    if (!game) return;
    if (g_gameTimer) g_gameTimer->resume(game->clockTimer);
    lake* lk = game->boundLake;
    if (!lk) return;
    sound_id_list_resume(&lk->soundEmitters.playing);
    lk->soundEmittersEnabled = 1;
    Cup* cup = g_currentCup;
    // A game can be resumed many times; the test for 0 keeps a second ambience from starting over
    // the first.
    if (cup && cup->cupType == CUP_TYPE_SPECIAL && !cup->teamFlag && game->ambienceSound == 0)
        game->ambienceSound =
            lk->soundEmitters.playAt(SOUND_KIND_AMBIENCE, lk->specialPointX, lk->specialPointZ, 0);
}

void game_run_to_end() {
    Game* game = g_game;
    if (!game) return;
    if (g_gameTimer) g_gameTimer->resume(game->clockTimer);
    if (!game->boundLake) return;
    game->boundLake->soundEmitters.stopAll();
    game->boundLake->soundEmittersEnabled = 0;
}

Player* game_find_local_player() {
    if (!g_game) return nullptr;
    for (ListNode* n = g_game->standings.head->next; n != g_game->standings.tail; n = n->next)
        if (player_of(n)->isLocal()) return player_of(n);
    return nullptr;
}

human* game_first_local_human() {
    if (!g_game) return nullptr;
    for (ListNode* n = g_game->standings.head->next; n != g_game->standings.tail; n = n->next) {
        human* h = player_of(n)->person;
        if (h && h->controlKind != HUMAN_CONTROL_COMPUTER && h->controlKind != HUMAN_CONTROL_REMOTE)
            return h;
    }
    return nullptr;
}

// index counts in join order, not in placing. Null also comes back for a cup player added without
// a human.
human* game_human_at(int32_t index) {
    if (!g_game || index < 0 || index >= g_game->joinOrder.count) return nullptr;
    return static_cast<Player*>(g_game->joinOrder.itemAt(index))->person;
}

// Needs two teams and a second member in at least one: sizes 2 and 1 count as team play, three
// teams of one do not.
bool game_has_team_play() {
    if (!g_game || g_game->teams.count < 2) return false;
    for (ListNode* n = g_game->teams.head->next; n != g_game->teams.tail; n = n->next)
        if (static_cast<PlayerTeam*>(n->item)->memberCount > 1) return true;
    return false;
}
