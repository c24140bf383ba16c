/*
 * Builds the people of a game on a background task: the own human, the computer opponents, and the
 * figures of network players, with their tackle, their places on the ice and the cars by the lake.
 * A load_..._participants function per kind of game reads g_game and g_lake, creates humans, and
 * reports through task->progress; a missing game or lake ends it with -1. Each human gets its
 * tackle box first, then enters g_humanList, then joins the lake and last the game. A loader that
 * completes ends in finish_participants, which ties the ice view to the lake, game and own human.
 * Start rings and the spare human are file-wide state shared between calls, so the order of those
 * calls matters.
 */
#include "session/participants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/charset.h"
#include "core/debug_log.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/text_utils.h"
#include "core/thread_task.h"
#include "icewin/ice_win.h"
#include "lake/lake.h"
#include "people/crows.h"
#include "people/human.h"
#include "people/human_appearance.h"
#include "people/human_list.h"
#include "people/network_relay.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/in_game_camera.h"
#include "session/message_pane.h"
#include "tackle/tackle_box.h"

// Persons of the lakeside villages; the last two meet the player in every
// single competition.
const RosterEntry g_opponentRoster[ROSTER_SIZE] = {
    {"Matti Lahtinen", 'M'},
    {"Pirjo Kettunen", 'F'},
    {"Jorma Salminen", 'M'},
    {"Raili H\xe4m\xe4l\xe4inen", 'F'},
    {"Eero Koskinen", 'M'},
    {"Seppo Laaksonen", 'M'},
    {"Aino Miettinen", 'F'},
    {"Tauno Rantanen", 'M'},
    {"Helvi Jokinen", 'F'},
    {"Pentti Heikkil\xe4", 'M'},
    {"V\xe4in\xf6 Lehtola", 'M'},
    {"Kerttu Niskanen", 'F'},
    {"Arvo Pitk\xe4nen", 'M'},
    {"Irma Sj\xf6"
     "blom",
     'F'},
    {"Reijo K\xe4rkk\xe4inen", 'M'},
    {"Oiva Turunen", 'M'},
    {"Sirkka M\xe4kel\xe4", 'F'},
    {"Urho Kalliola", 'M'},
    {"Eila Vesterinen", 'F'},
};

// Roles 1..4 of the cups of type 13, by name.
const char* const g_specialRoleNames[4] = {"Ukko Pekkarinen", "Toivo J\xe4\xe4l\xe4", "Vieno Routa",
                                           "Hilma Kivel\xe4"};

namespace {

constexpr int32_t OWN_LOOK_WITHOUT_PROFILE = 14;
// Looks are numbered from 1, so a random look is 1 + random_int(22), which gives 1 to 22.
constexpr int32_t LOOK_COUNT = 22;
constexpr int32_t FEMALE_VOICE = 3;
constexpr int32_t PRACTICE_SKILL = 7;
constexpr int32_t MARK_SPREAD = 200; // the second mark of a pair lies this far away
// Tries for one ring; when they run out, the last draw is used even though it did not fit.
constexpr int32_t RING_TRIES = 50;
constexpr int32_t RING_MIN_CENTRE_DISTANCE = 1000;
constexpr int32_t CUP_TYPE_SPECIAL = 13;
constexpr int32_t ROAD_SPOT_TRIES = 100;

// Copies at most limit characters, cut to size - 1, and always writes the closing 0. A null text
// counts as empty. The size must be at least 1, because size - 1 is unsigned and would wrap at 0.
// With size 200 and limit 19, a text of 30 characters is cut to 19.
void copy_text(char* out, size_t size, const char* text, size_t limit) {
    const size_t n = std::min(std::strlen(text ? text : ""), std::min(limit, size - 1));
    std::memcpy(out, text ? text : "", n);
    out[n] = 0;
}

void to_game_charset(char* text) {
    charset_latin1_to_game(text);
}

const char* local_player_name() {
    return g_settings ? g_settings->GuestName : "Pelaaja";
}

// The length passed to each tackle box; 3600 stands in when there is no game yet.
int32_t game_length(const Game* game) {
    return game ? game->defaultLength : 3600;
}

// Every one of the 48 standard lures may be used.
void make_all_lures_available(TackleBox* box) {
    for (Lure* l : box->lures)
        if (l) l->available = true;
}

// A failed draw of a point leaves nothing placed; the caller goes on.
bool water_at(const lake* lk, int32_t x, int32_t y) {
    return lk && lk->is_water(x, y) != 0;
}

void move_to(human* h, int32_t x, int32_t y) {
    h->set_position(x, y);
}

// A pair of marks: the first at the point, the second 200 units away in a
// random direction when that lies on the water.
void add_mark_pair(lake* lk, int32_t x, int32_t y, int32_t firstKind, int32_t secondKind) {
    // The first mark is laid without a test of the water, so the caller must pass a point it has
    // already chosen on the lake.
    lk->add_ice_object(x, y, 0, 0, 180, firstKind, false, nullptr);
    const double a = random_int(360) * 3.14159265358979 / 180.0;
    // Sine goes with x and cosine with y, so angle 0 points along +y. An angle of 90 degrees from
    // (1000, 1000) puts the second mark at (1200, 1000).
    const int32_t sx = x + static_cast<int32_t>(std::lround(std::sin(a) * MARK_SPREAD));
    const int32_t sy = y + static_cast<int32_t>(std::lround(std::cos(a) * MARK_SPREAD));
    if (water_at(lk, sx, sy)) lk->add_ice_object(sx, sy, 0, 0, 180, secondKind, false, nullptr);
}

// The drill of the profile's size (or the level's forced size).
void select_profile_drill(human* h, const CampaignPlayer* profile) {
    int32_t size = profile->initialDrill;
    // A forced size of -1 means that the level leaves the profile's choice alone.
    if (g_currentChallengeLevel && g_currentChallengeLevel->forcedDrillSize != -1)
        size = g_currentChallengeLevel->forcedDrillSize;
    // The size is held to 0 or 1, so a stored or forced value of 3 selects 1.
    h->select_drill(std::clamp(size, 0, 1), true);
}

// One ring of starting places: its centre, the angle of its first place in degrees, its radius,
// and how many people have been put on it so far. The count picks the next free place.
struct StartRing {
    int32_t x = 0, y = 0;
    int32_t angle = 0;
    int32_t radius = 0;
    int32_t placed = 0;
};
// Filled by the first call of a placing round and emptied by its last, so rounds must not be
// mixed.
std::vector<StartRing> g_startRings;

// A human prepared in the background for network games.
human* g_preparedHuman = nullptr;
ThreadTask* g_ownHumanTask = nullptr;

// Body of the background task. It makes a human only when none is waiting, so running it again
// with one in store changes nothing. The look copies the own human's for the time being;
// take_prepared_human sets the wanted one later.
int32_t prepare_human_task(ThreadTask* task) {
    if (!g_preparedHuman) {
        const int32_t look = g_ownHuman ? g_ownHuman->appearanceType : 1;
        human* made = new human(look);
        // Building a human may outlast a request to stop, so the flag is read again here and the
        // new human is deleted instead of stored.
        if (task->stop) {
            delete made;
            return 0;
        }
        g_preparedHuman = made;
    }
    return 0;
}

} // namespace

// Puts the last two roster entries first, then three different persons drawn from the first
// ROSTER_POOL entries. A number already used is drawn again, so the pool must hold at least three
// persons.
void draw_single_game_opponents(RosterEntry out[SINGLE_GAME_OPPONENTS]) {
    bool used[ROSTER_POOL] = {};
    out[0] = g_opponentRoster[ROSTER_SIZE - 2];
    out[1] = g_opponentRoster[ROSTER_SIZE - 1];
    for (int32_t k = 0; k < 3; ++k) {
        int32_t i = random_int(ROSTER_POOL);
        while (used[i])
            i = random_int(ROSTER_POOL);
        used[i] = true;
        out[2 + k] = g_opponentRoster[i];
    }
    // The names are converted in the copies. The roster itself stays in Latin-1, so a second draw
    // does not convert a name twice.
    for (int32_t j = 0; j < SINGLE_GAME_OPPONENTS; ++j)
        to_game_charset(out[j].name);
}

// The high end is not reached: the loader adds random_int(high - low) to low, so 6 and 8 give a
// skill of 6 or 7, and 4 and 6 give 4 or 5.
void single_game_opponent_skill_range(int32_t j, int32_t* low, int32_t* high) {
    // The two fixed opponents are the stronger ones.
    *low = j < 2 ? 6 : 4;
    *high = j < 2 ? 8 : 6;
}

// Gives 1 to 4 for a role name and 0 for other names or null. The constants are Latin-1 and are
// converted before the comparison, so the name passed in must already be in the game's character
// set.
int32_t special_role_of_name(const char* name) {
    if (!name) return 0;
    for (int32_t i = 0; i < 4; ++i) {
        char role[64];
        copy_text(role, sizeof role, g_specialRoleNames[i], sizeof role - 1);
        to_game_charset(role);
        if (std::strcmp(role, name) == 0) return i + 1;
    }
    return 0;
}

// ---- the own human ----

human* create_own_human(Game* game, lake* lk) {
    // Without a profile the human takes a fixed look and the default tackle selection. With one,
    // the clothes of its cup player decide the look, and clothes of 0, or no cup player, mean a
    // random look.
    CampaignPlayer* profile = g_currentCampaignPlayer;
    int32_t look = OWN_LOOK_WITHOUT_PROFILE;
    if (profile) {
        const int32_t clothes = profile->cupPlayer ? profile->cupPlayer->clothes : 0;
        look = clothes != 0 ? clothes : 1 + random_int(LOOK_COUNT);
    }
    human* h = new human(look);
    // Set before the rest of the setup, and it replaces the pointer to an earlier own human
    // without deleting that one.
    g_ownHuman = h;
    h->show_marker(true);
    copy_text(h->name, sizeof h->name, local_player_name(), 199);
    if (profile) {
        copy_text(h->teamName, sizeof h->teamName, profile->teamName, 199);
        copy_text(h->extraLabel, sizeof h->extraLabel, profile->nationality, 19);
        h->build_speech_rules(profile->cupPlayer ? profile->cupPlayer->voice : 0);
    }
    h->create_tackle_box(game_length(game));
    // This has to come before the profile's tackle, because apply_profile_tackle skips a chosen
    // lure that is not available.
    make_all_lures_available(h->tackle);
    if (profile) {
        apply_profile_tackle(h->tackle);
        select_profile_drill(h, profile);
    } else {
        h->tackle->resetSelection();
    }
    if (g_humanList) g_humanList->add(h);
    h->join_lake(lk);
    h->join_game(game, -1, nullptr);
    return h;
}

// Last step of the loaders. It needs g_ownHuman to be set by then, since the ice view is attached
// to it here.
void finish_participants(ThreadTask* task) {
    if (g_iceWin) {
        // The view's links to this game's lake and game come first: the
        // human's reset reads the depth of the lake it stands on.
        g_iceWin->attachLake(g_lake);
        g_iceWin->gameLink = g_game;
        g_iceWin->attachHuman(g_ownHuman);
        // The hole's pictures show the ice of this game.
        const int32_t iceKind = g_game && g_game->weather.iceKind() == 1 ? 1 : 0;
        // The pictures are loaded again only when the kind differs from the one the view already
        // shows.
        if (g_iceWin->iceKind != iceKind) {
            g_iceWin->iceKind = iceKind;
            g_iceWin->loadGraphics();
        }
    }
    // The view follows the own human in the bird view.
    g_followedPlayerIndex = -1;
    g_spectatorCameraMode = 0;
    // Set last, so that a reader of the progress sees 1.0 only after the view is linked.
    task->progress = 1.0;
}

// ---- task bodies ----

int32_t load_single_game_participants(ThreadTask* task) {
    Game* game = g_game;
    lake* lk = g_lake;
    if (!game || !lk) return -1;
    RosterEntry opponents[SINGLE_GAME_OPPONENTS];
    draw_single_game_opponents(opponents);
    add_lake_cars();
    add_lake_crows();
    lake_roll_fish_preferences();

    create_own_human(game, lk);
    task->progress = 1.0 / 6;
    for (int32_t j = 0; j < SINGLE_GAME_OPPONENTS; ++j) {
        // A stop leaves before finish_participants, so the ice view is not attached to a
        // half-filled game. The same holds for the other loaders that return -1 from their loops.
        if (task->stop) return -1;
        human* o = new human(2 + j);
        o->create_tackle_box(game_length(game));
        copy_text(o->name, sizeof o->name, opponents[j].name, ROSTER_NAME_SIZE - 1);
        o->build_speech_rules(opponents[j].kind == 'F' ? FEMALE_VOICE : human_random_voice());
        if (g_humanList) g_humanList->add(o);
        o->join_lake(lk);
        o->join_game(game, -1, nullptr);
        o->set_control(HUMAN_CONTROL_COMPUTER);
        int32_t low, high;
        single_game_opponent_skill_range(j, &low, &high);
        o->skill = std::clamp(low + random_int(high - low), 0, 10);
        o->stop_walking();
        // Each opponent takes two steps of a twelfth: the first moves the bar to 3/12 once the
        // human is ready and to 4/12 once its spot is chosen, the second to 5/12 and 6/12.
        task->progress = (2.0 * j + 3) / 12;
        // In an area game the computer player gets no fishing spot from the loader.
        if (!game->isAreaGame()) o->choose_fishing_spot();
        task->progress = (2.0 * j + 4) / 12;
    }
    finish_participants(task);
    return 0;
}

// Draws how many old and fresh pairs of marks a practice lake gets from the temperature and the
// hour. At -15 and hour 12 the old count is 0 to 14 and the fresh count 0 to 4. At -15 and hour 10
// the old range is the same but there are no fresh ones.
void practice_hole_mark_counts(int32_t t, double h, int32_t* oldMarks, int32_t* freshMarks) {
    // The later in the day, the more holes of the morning's fishers.
    auto fresh = [h](int32_t late, int32_t noon, int32_t early) {
        // The limits are strict, so exactly 14 still counts as noon and exactly 11 as early.
        // Adding 1 makes the given number itself reachable; a negative early number means none.
        if (h > 14) return random_int(late + 1);
        if (h > 11) return random_int(noon + 1);
        return early < 0 ? 0 : random_int(early + 1);
    };
    // The bands are open at their upper end: -20 falls into the second, -10 into the third and -3
    // into the last.
    if (t < -20) {
        *oldMarks = random_int(10);
        *freshMarks = 0;
    } else if (t < -10) {
        *oldMarks = random_int(15);
        *freshMarks = fresh(9, 4, -1);
    } else if (t < -3) {
        *oldMarks = random_int(10);
        *freshMarks = fresh(14, 11, 9);
    } else {
        *oldMarks = 0;
        *freshMarks = fresh(14, 11, 9);
    }
}

// Practice has no opponents, only the own human and marks laid on the ice. A stop merely ends the
// marks early here; the start position and finish_participants still follow, and the result is 0.
int32_t load_practice_participants(ThreadTask* task) {
    Game* game = g_game;
    lake* lk = g_lake;
    if (!game || !lk) return -1;
    add_lake_cars();
    add_lake_crows();
    lake_roll_fish_preferences();
    human* own = create_own_human(game, lk);
    task->progress = 0.9;
    own->skill = PRACTICE_SKILL;

    int32_t oldMarks = 0, freshMarks = 0;
    practice_hole_mark_counts(game->weather.temperature, game->startHour, &oldMarks, &freshMarks);
    for (int32_t i = 0; i < oldMarks && !task->stop; ++i) {
        int32_t x, y;
        own->choose_next_spot(&x, &y);
        // The own human is carried from spot to spot while the marks are laid, so each choice of a
        // next spot is made with it standing on the previous one.
        move_to(own, x, y);
        add_mark_pair(lk, x, y, 3, 3);
    }
    // One toss decides for the whole lot: the fresh pairs are all of kinds 4 and 5 or all of kinds
    // 2 and 3.
    const bool big = random_int(2) == 0;
    const int32_t first = big ? 4 : 2, second = big ? 5 : 3;
    for (int32_t i = 0; i < freshMarks && !task->stop; ++i) {
        int32_t x, y;
        own->choose_next_spot(&x, &y);
        move_to(own, x, y);
        // A spot that already has a hole is passed over, so fewer pairs than freshMarks may
        // appear.
        if (lk->find_hole(x, y) < 0) add_mark_pair(lk, x, y, first, second);
    }
    int32_t sx, sy;
    // Picked after the marks, since otherwise the human would begin the game standing at the last
    // of them.
    own->pick_start_position(&sx, &sy);
    move_to(own, sx, sy);
    own->startX = sx;
    own->startY = sy;
    finish_participants(task);
    return 0;
}

namespace {

// A computer player of the captain's team: it marks its place, keeps it
// when told and speaks into the HUD.
void make_team_member(human* h, int32_t* teamIndex) {
    // teamIndex numbers the members from 0 in the order they are created; the caller keeps the
    // counter for the whole loading run.
    h->markerBobs = 1;
    h->create_ground_ring();
    h->teamIndex = (*teamIndex)++;
    h->placeOrder = 3;
    h->announce = 1;
}

// The ring of a player's team and the places on it.
void team_ring(const std::vector<std::string>& teams, const std::vector<int32_t>& members,
               const char* teamName, int32_t* ring, int32_t* places) {
    // A name that is not in the list gives ring = teams.size(). place_in_start_ring refuses that
    // number, so such a person is not put on a ring.
    const auto team = std::find(teams.begin(), teams.end(), std::string(teamName));
    *ring = static_cast<int32_t>(team - teams.begin());
    *places =
        *ring < static_cast<int32_t>(members.size()) ? members[static_cast<size_t>(*ring)] : 1;
}

} // namespace

// The first player of the team information becomes the own human and the rest are computer
// players. Those with the same team name as the first become its team members, and each team
// starts on a ring of its own.
int32_t load_team_captain_participants(ThreadTask* task) {
    Game* game = g_game;
    lake* lk = g_lake;
    if (!game || !lk) return -1;
    add_lake_crows();
    lake_roll_fish_preferences();
    // The game is a team-captain game already (that is what chose this
    // loader); the frames read the flag while this runs.
    game->setLength(game->defaultLength, 20, true);

    Cup* info = g_teamInfo;
    const int32_t n = info ? static_cast<int32_t>(info->players.size()) : 0;
    if (n == 0) {
        // Without a team-information set the captain fishes alone.
        create_own_human(game, lk);
    } else {
        std::vector<std::string> teams;
        std::vector<int32_t> members;
        info->collectTeamNames(&teams, &members);
        CampaignPlayer* profile = g_currentCampaignPlayer;
        int32_t teamMembers = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (task->stop) return -1;
            const CupPlayer* c = info->players[static_cast<size_t>(i)];
            human* h = new human(c->clothes);
            copy_text(h->name, sizeof h->name, c->name, 199);
            copy_text(h->teamName, sizeof h->teamName, c->teamName, 199);
            copy_text(h->extraLabel, sizeof h->extraLabel, c->nationality, 19);
            h->create_tackle_box(game_length(game));
            make_all_lures_available(h->tackle);
            // The own human must be the first one made: the later players compare their team name
            // with g_ownHuman->teamName.
            if (i == 0) {
                g_ownHuman = h;
                h->show_marker(true);
                h->create_ground_ring();
                h->markerBobs = 1;
                if (profile) {
                    // The profile's nationality replaces the one copied from the cup player above.
                    copy_text(h->extraLabel, sizeof h->extraLabel, profile->nationality, 19);
                    h->build_speech_rules(profile->cupPlayer ? profile->cupPlayer->voice : 0);
                    apply_profile_tackle(h->tackle);
                    select_profile_drill(h, profile);
                } else {
                    h->tackle->resetSelection();
                }
            } else {
                h->set_control(HUMAN_CONTROL_COMPUTER);
                h->skill = std::clamp(c->skill + c->skillBonus, 1, 10);
                h->build_speech_rules(c->voice);
                if (std::strcmp(h->teamName, g_ownHuman->teamName) == 0)
                    make_team_member(h, &teamMembers);
            }
            if (g_humanList) g_humanList->add(h);
            h->join_lake(lk);
            h->join_game(game, -1, nullptr);
            int32_t ring = 0, places = 1;
            team_ring(teams, members, c->teamName, &ring, &places);
            place_in_start_ring(h, i, n, static_cast<int32_t>(teams.size()), ring, places, 200,
                                true);
            // The humans fill the first 0.8 of the bar. With 10 players the sixth, i = 5, moves it
            // to 0.4.
            task->progress = 0.8 * i / n;
        }
    }
    task->progress = 0.8;
    // The menus are built after the loop, when the team members exist.
    if (g_hud) g_hud->buildTeamMenus();
    task->progress = 0.85;
    finish_participants(task);
    return 0;
}

namespace {

// The own human of a cup race takes the cup player's lures, rods and augers.
void take_cup_player_tackle(human* h, const CupPlayer* c) {
    TackleBox* box = h->tackle;
    if (!box) return;
    for (int32_t i = 0; i < LURE_COUNT && i < CUP_LURE_FLAGS; ++i)
        if (box->lures[i]) box->lures[i]->available = c->lures[i] != 0;
    for (int32_t k = 0; k < ROD_COUNT && k < CUP_RODS; ++k)
        if (box->rods[k]) box->rods[k]->owned = c->rods[k] != 0 ? 1 : 0;
    // An auger slot is present unless it holds 0.
    for (int32_t d = 0; d < DRILL_COUNT && d < 2; ++d)
        if (DrillSlot* slot = box->drills[d]) slot->present = c->equipment[d] != 0 ? 1 : 0;
}

// Role 3 never tires when it runs; role 4 never runs at all.
void give_special_role(human* h, int32_t role) {
    h->specialCharacter = role;
    if (role == 4) {
        // The three endurance values are set together, so that the previous and predicted ones do
        // not still hold an older figure.
        h->endurance = h->previousEndurance = h->predictedEndurance = 0.0;
        h->noRun = 1;
    }
}

} // namespace

// Makes a human for each cup player in the order of their ids. A special cup without teams spreads
// them over random groups, a team cup gives each team a ring, and in other cups the computer
// players look for their own spots.
int32_t load_cup_participants(ThreadTask* task) {
    Game* game = g_game;
    lake* lk = g_lake;
    Cup* cup = g_currentCup;
    if (!game || !lk || !cup) return -1;
    const bool special = cup->cupType == CUP_TYPE_SPECIAL;
    const bool teamCup = cup->isTeamCup();
    if (special) {
        lk->startSpotFractions[0] = 0.0f;
        lk->startSpotFractions[1] = 0.5f;
        if (g_hud) {
            if (g_hud->chatPaneView) g_hud->chatPaneView->clear();
            g_hud->chatPaneState = 1;
        }
    }
    add_lake_cars();
    add_lake_crows();
    lake_roll_fish_preferences();
    if (game->teamCaptain) game->setLength(game->defaultLength, 20, true);

    std::vector<CupPlayer*> players;
    cup->collectPlayersById(&players);
    const int32_t n = static_cast<int32_t>(players.size());
    std::vector<std::string> teams;
    std::vector<int32_t> members;
    if (teamCup) cup->collectTeamNames(&teams, &members);
    const bool grouped = special && !teamCup && n > 0;
    // Two to five groups. The division rounds up so that everybody has a place: 11 players in 4
    // groups give (11 + 3) / 4 = 3 places each, and the rings receive 3, 3, 3 and 2 people.
    const int32_t groups = grouped ? 2 + random_int(4) : 1;
    const int32_t perGroup = grouped ? (n + groups - 1) / groups : n;

    CampaignPlayer* profile = g_currentCampaignPlayer;
    const CupPlayer* local = cup->findHumanPlayer();
    int32_t teamMembers = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (task->stop) return -1;
        const CupPlayer* c = players[static_cast<size_t>(i)];
        human* h = new human(c->clothes);
        copy_text(h->name, sizeof h->name, c->name, 199);
        copy_text(h->teamName, sizeof h->teamName, c->teamName, 199);
        copy_text(h->extraLabel, sizeof h->extraLabel, c->nationality, 19);
        h->build_speech_rules(c->voice);
        h->create_tackle_box(game_length(game));
        if (g_humanList) g_humanList->add(h);
        h->join_lake(lk);
        h->join_game(game, c->id, cup);
        // With 4 players the divisor is 10, so the first moves the bar to 0.3 and then 0.4, and
        // the last to 0.9 and then 1.0.
        task->progress = (2.0 * i + 3) / (2.0 * n + 2);
        if (c->humanPlayer) {
            g_ownHuman = h;
            h->show_marker(true);
            if (teamCup) {
                h->create_ground_ring();
                h->markerBobs = 1;
            }
            // The cup player's lures come first, because the profile's choices below are taken
            // only where the lure is available. A rod whose chosen lure is not owned gets a
            // default one.
            take_cup_player_tackle(h, c);
            if (profile) {
                apply_profile_tackle(h->tackle);
                // Replaces the speech rules built from the cup entry above with the profile's own
                // voice.
                h->build_speech_rules(profile->cupPlayer ? profile->cupPlayer->voice : 0);
                select_profile_drill(h, profile);
            } else {
                h->tackle->resetSelection();
            }
        } else {
            h->set_control(HUMAN_CONTROL_COMPUTER);
            h->skill = std::clamp(c->skill + c->skillBonus, 1, 10);
            if (special && !teamCup) give_special_role(h, special_role_of_name(c->name));
            if (teamCup && local && std::strcmp(c->teamName, local->teamName) == 0)
                make_team_member(h, &teamMembers);
        }
        if (grouped) {
            // i / perGroup is the ring: with 3 places per group, players 0 to 2 go to ring 0 and
            // players 3 to 5 to ring 1. These rings start at a wider radius than team rings, 350
            // against 200.
            place_in_start_ring(h, i, n, groups, i / perGroup, perGroup, 350, false);
        } else if (teamCup) {
            int32_t ring = 0, places = 1;
            team_ring(teams, members, c->teamName, &ring, &places);
            place_in_start_ring(h, i, n, static_cast<int32_t>(teams.size()), ring, places, 200,
                                true);
        } else if (!c->humanPlayer) {
            h->stop_walking();
            if (!game->isAreaGame()) h->choose_fishing_spot();
        }
        task->progress = (2.0 * i + 4) / (2.0 * n + 2);
    }
    finish_participants(task);
    return 0;
}

// Makes the tackle box match the cup entry: lures, bait amounts, rods, drills and the selected
// drill. Does nothing without a human, a box or a cup player.
void apply_cup_player_tackle(human* h, const CupPlayer* c) {
    TackleBox* box = h ? h->tackle : nullptr;
    if (!box || !c) return;
    for (int32_t i = 0; i < LURE_COUNT && i < CUP_LURE_FLAGS; ++i) {
        Lure* l = box->lures[i];
        if (!l) continue;
        l->available = c->lures[i] != 0;
        // A lure not owned comes off the rods that carry it.
        if (!l->available)
            for (RodSlot* rod : box->rods)
                if (rod && rod->lure == l) rod->lure = nullptr;
    }
    int32_t amounts[10];
    // A negative amount is passed on as 0.
    for (int32_t b = 0; b < 10; ++b)
        amounts[b] = c->baits[b] > 0 ? c->baits[b] : 0;
    box->setBaitAmounts(amounts);
    for (int32_t k = 0; k < ROD_COUNT && k < CUP_RODS; ++k)
        if (box->rods[k]) box->rods[k]->owned = c->rods[k] != 0 ? 1 : 0;
    for (int32_t d = 0; d < DRILL_COUNT && d < 2; ++d)
        if (DrillSlot* slot = box->drills[d]) {
            const int32_t v = c->equipment[d];
            slot->present = v != 0 ? 1 : 0;
            // For a drill, 0 means absent, -1 present with no dullness, and a higher value is the
            // dullness up to 15. So 7 stays 7 and 20 becomes 15.
            slot->dullness = v == -1 ? 0 : std::min(v, 15);
        }
    // The gear models are rebuilt only when the selected size really changes.
    if (box->drill(box->selectedDrill) &&
        box->drill(box->selectedDrill)->size != c->selectedAuger) {
        box->selectDrill(c->selectedAuger);
        h->rebuild_gear_models();
    }
    h->refresh_drill_pause();
}

// Makes the host's figure for one cup entry. A human player with another name than the local one
// is driven from the network, the one with the local name becomes the own human, and the others
// are computer players. Returns null without an entry or a game; a cup entry without clothes gets
// look 1.
human* create_host_human_for_cup_player(CupPlayer* c) {
    Game* game = g_game;
    lake* lk = g_lake;
    HostRelay* host = relay_host();
    if (!c || !game) return nullptr;
    human* h = new human(c->clothes > 0 ? c->clothes : 1);
    copy_text(h->name, sizeof h->name, c->name, 199);
    copy_text(h->teamName, sizeof h->teamName, c->teamName, 199);
    copy_text(h->extraLabel, sizeof h->extraLabel, c->nationality, 19);
    h->build_speech_rules(c->voice);
    h->create_tackle_box(game_length(game));
    if (g_humanList) g_humanList->add(h);
    h->join_lake(lk);
    h->join_game(game, c->id, host ? host->cup : nullptr);
    apply_cup_player_tackle(h, c);
    if (c->humanPlayer && std::strcmp(c->name, local_player_name()) != 0) {
        // A remote player's figure follows its messages.
        h->set_control(HUMAN_CONTROL_REMOTE);
        h->skill = 0;
        // The flag is cleared in the cup entry itself. After the loader's loop it is left set just
        // for entries that carry the local player's name.
        c->humanPlayer = 0;
    } else if (c->humanPlayer) {
        g_ownHuman = h;
        h->show_marker(true);
        if (CampaignPlayer* profile = g_currentCampaignPlayer) {
            apply_profile_tackle(h->tackle);
            select_profile_drill(h, profile);
        } else {
            h->tackle->resetSelection();
        }
    } else {
        h->set_control(HUMAN_CONTROL_COMPUTER);
        h->skill = std::clamp(c->skill + c->skillBonus, 1, 10);
        h->stop_walking();
        if (!game->isAreaGame()) h->choose_fishing_spot();
    }
    return h;
}

int32_t load_host_participants(ThreadTask* task) {
    Game* game = g_game;
    lake* lk = g_lake;
    HostRelay* host = relay_host();
    Cup* cup = host ? host->cup : nullptr;
    if (!game || !lk || !cup) return -1;
    add_lake_crows();
    lake_roll_fish_preferences();
    const int32_t n = static_cast<int32_t>(cup->players.size());
    for (int32_t i = 0; i < n; ++i) {
        if (task->stop) return -1;
        task->progress = (2.0 * i + 3) / (2.0 * n + 2);
        create_host_human_for_cup_player(cup->players[static_cast<size_t>(i)]);
        task->progress = (2.0 * i + 4) / (2.0 * n + 2);
    }
    // The task is ended first, as it writes the same pointer that the next line tests and fills. A
    // task started later finds this human in store and makes no second one, and then
    // take_prepared_human can hand it out.
    stop_own_human_task();
    if (!g_preparedHuman) g_preparedHuman = new human(g_ownHuman ? g_ownHuman->appearanceType : 1);
    finish_participants(task);
    return 0;
}

// Makes or updates a client's figure for one cup entry. The human is the existing one, else the
// prepared one if allowed and ready, else a new one. Because finished steps are tested for, it can
// be called again for the same human: the list, tackle box, lake and game are entered only when
// still missing.
human* create_human_for_cup_player(CupPlayer* player, bool usePrepared, human* existing) {
    if (!player) return existing;
    ClientRelay* client = relay_client();
    Game* game = g_game;
    human* h = existing;
    if (!h && usePrepared) h = take_prepared_human(player->clothes);
    if (!h) h = new human(player->clothes);
    copy_text(h->name, sizeof h->name, player->name, 199);
    copy_text(h->teamName, sizeof h->teamName, player->teamName, 199);
    // The own human keeps its label and voice when its cup entry is applied again; just the two
    // names are refreshed.
    if (h != g_ownHuman) {
        copy_text(h->extraLabel, sizeof h->extraLabel, player->nationality, 19);
        h->build_speech_rules(player->voice);
        if (g_humanList && g_humanList->indexOf(h) < 0) {
            if (!h->tackle) h->create_tackle_box(game_length(game));
            g_humanList->add(h);
        }
    }
    const char* localName = client ? client->localPlayerName() : "";
    // True for a new or prepared human. An existing one keeps the skill it has instead of being
    // set up again.
    const bool fresh = h != existing;
    if (player->humanPlayer && std::strcmp(player->name, localName ? localName : "") != 0) {
        // Another player's own human: the host drives it.
        h->set_control(HUMAN_CONTROL_REMOTE);
        h->skill = 0;
        player->humanPlayer = 0;
    } else if (h != g_ownHuman) {
        if (player->humanPlayer) {
            h->set_control(HUMAN_CONTROL_LOCAL);
            h->skill = 0;
            g_ownHuman = h;
            h->show_marker(true);
            if (!h->tackle) h->create_tackle_box(game_length(game));
            take_cup_player_tackle(h, player);
            h->tackle->setBaitAmounts(player->baits);
            // The client's own rod setup is tried first, then the profile's tackle, and with
            // neither the box falls back to its default selection. This follows the lures and
            // baits of the cup entry, which decide what is there to choose from.
            if (!client || !client->applyRodSetup(h->tackle)) {
                if (g_currentCampaignPlayer)
                    apply_profile_tackle(h->tackle);
                else
                    h->tackle->resetSelection();
            }
            if (g_iceWin) g_iceWin->attachHuman(h);
            if (g_hud) g_hud->restartCatchList();
        } else {
            // On a client the computer players are remote figures too; they only differ from other
            // people's humans in having a skill.
            h->set_control(HUMAN_CONTROL_REMOTE);
            if (fresh) {
                h->skill = std::clamp(player->skill + player->skillBonus, 1, 10);
                h->stop_walking();
            }
        }
    }
    // The lake comes before the game, as in the loaders. Either may still be missing here, and a
    // later call then makes up for it.
    if (!h->onLake && g_lake) h->join_lake(g_lake);
    if (!h->game && game) h->join_game(game, player->id, client ? client->cup : nullptr);
    return h;
}

int32_t load_client_participants(ThreadTask* task) {
    Game* game = g_game;
    lake* lk = g_lake;
    ClientRelay* client = relay_client();
    if (!game || !lk || !client) return -1;
    // The host sends the crows and the cars.
    lake_roll_fish_preferences();
    if (g_iceWin) g_iceWin->attachLake(lk);
    Cup* cup = client->cup;
    const int32_t n = cup ? static_cast<int32_t>(cup->players.size()) : 0;
    for (int32_t i = 0; i < n; ++i) {
        if (task->stop) return -1;
        task->progress = (2.0 * i + 3) / (2.0 * n + 2);
        create_human_for_cup_player(cup->players[static_cast<size_t>(i)], false, nullptr);
        task->progress = (2.0 * i + 4) / (2.0 * n + 2);
    }
    // A spare human is ready for the first player who joins late.
    stop_own_human_task();
    if (!g_preparedHuman) g_preparedHuman = new human(g_ownHuman ? g_ownHuman->appearanceType : 1);
    finish_participants(task);
    return 0;
}

// ---- cars ----

void add_lake_cars() {
    lake* lk = g_lake;
    if (!lk) return;
    const int32_t place = g_game ? g_game->startAreaIndex : 0;
    char name[LAKE_TEXT_SIZE];
    copy_text(name, sizeof name, lk->stringsFi.name, sizeof name - 1);
    to_game_charset(name);
    char row[32] = "Per\xe4j\xe4rvi";
    to_game_charset(row);
    // Both names are converted to the game's character set before they are compared, as the source
    // text is Latin-1.
    if (g_lakeCheckRun && std::strcmp(name, row) == 0) {
        if (lake_load_car_model(LAKE_CAR_SLOT) != 0) return;
        LakePoint p;
        int32_t heading = 0;
        if (lk->random_start_spot(place, &p, &heading) != 0) return;
        // Eight cars in a row, 1000 units apart along x, with headings from 30 to 345 degrees in
        // steps of 45.
        for (int32_t i = 0; i < 8; ++i)
            lake_add_car(p.x + 1000 * i, p.y, 30 + 45 * i);
        return;
    }
    const Cup* cup = g_currentCup;
    if (!cup || cup->cupType != CUP_TYPE_SPECIAL || cup->teamFlag) return;
    if (lake_load_car_model(LAKE_CAR_SLOT) != 0) return;
    const int32_t heading = 30 + 45 * random_int(8);
    LakePoint p;
    int32_t spotHeading = 0;
    // Looks for a starting spot that lies on a road. A failed draw uses up a try, and a drawn spot
    // off the road is replaced by the next one.
    for (int32_t i = 0; i < ROAD_SPOT_TRIES; ++i) {
        if (lk->random_start_spot(place, &p, &spotHeading) != 0) continue;
        if (lake_is_road_spot(p.x, p.y)) break;
    }
    lake_add_car(p.x, p.y, heading);
    // The lake remembers where the car stands.
    lk->specialPointX = p.x;
    lk->specialPointZ = p.y;
}

// ---- start rings ----

namespace {

// A ring fits when its centre is at least 1000 units from those already chosen and each of its
// places, taken at the full radius, is free and inside the starting area.
bool ring_fits(lake* lk, const PeopleGame* game, const StartRing& r, int32_t perRing) {
    for (const StartRing& other : g_startRings) {
        const double dx = other.x - r.x, dy = other.y - r.y;
        if (std::sqrt(dx * dx + dy * dy) < RING_MIN_CENTRE_DISTANCE) return false;
    }
    for (int32_t k = 0; k < perRing; ++k) {
        const double a = (r.angle + k * 360.0 / perRing) * 3.14159265358979 / 180.0;
        const int32_t px = r.x + static_cast<int32_t>(std::sin(a) * r.radius);
        const int32_t py = r.y + static_cast<int32_t>(std::cos(a) * r.radius);
        // The area test also refuses water in a land-only area.
        if (!lk->is_free_spot(px, py, -1) || !lk->in_start_area(game->startAreaIndex, px, py))
            return false;
    }
    return true;
}

void build_start_rings(human* person, int32_t rings, int32_t perRing, int32_t baseRadius) {
    // Rings left over from a loading that was stopped midway are thrown away here.
    g_startRings.clear();
    lake* lk = person->onLake;
    const PeopleGame* game = person->game;
    int32_t failed = 0;
    for (int32_t i = 0; i < rings; ++i) {
        StartRing r;
        for (int32_t t = 0; t < RING_TRIES; ++t) {
            person->pick_start_position(&r.x, &r.y);
            r.angle = random_int(360);
            r.radius = baseRadius + random_int(100);
            // Without a lake or a game nothing can be tested, so the first draw is taken.
            if (!lk || !game || ring_fits(lk, game, r, perRing)) break;
            ++failed;
        }
        // Added whether or not it fitted, so the list has one entry per ring and can be indexed by
        // ring number.
        g_startRings.push_back(r);
    }
    char line[64];
    std::snprintf(line, sizeof line, "%s %d\n", "Position find: ", failed);
    debug_log_write(line);
}

} // namespace

// Puts one person on a ring, facing its centre. The calls of a round must run from 0 to calls - 1
// with the same ring count: call 0 draws the rings and the last call drops them. Arguments out of
// range return before either step, so call 0 in particular needs a valid ring.
void place_in_start_ring(human* person, int32_t call, int32_t calls, int32_t rings, int32_t ring,
                         int32_t perRing, int32_t baseRadius, bool markLeader) {
    if (!person || ring < 0 || ring >= rings || perRing <= 0) return;
    if (call == 0) build_start_rings(person, rings, perRing, baseRadius);
    if (ring < static_cast<int32_t>(g_startRings.size())) {
        StartRing& r = g_startRings[static_cast<size_t>(ring)];
        const int32_t k = r.placed++;
        // The first person on a ring leads it and follows nobody.
        if (k == 0 && markLeader) person->followCaptain = 0;
        // With 4 places and a ring angle of 30, people stand at 30, 120, 210 and 300 degrees. The
        // heading is the opposite direction: the last one faces 480 - 360 = 120.
        const double angle = k * 360.0 / perRing + r.angle;
        // The random part makes the ring uneven. With a base of 200 the radius is 200 to 299, and
        // a person stands 101 to 299 units from the centre.
        const double distance = r.radius - random_int(100);
        const double a = angle * 3.14159265358979 / 180.0;
        const int32_t px = r.x + static_cast<int32_t>(std::sin(a) * distance);
        const int32_t py = r.y + static_cast<int32_t>(std::cos(a) * distance);
        person->set_position_and_heading(px, py, std::fmod(angle + 180.0, 360.0));
        person->targetX = px;
        person->targetY = py;
        const bool inside = person->onLake && person->game &&
                            person->onLake->in_start_area(person->game->startAreaIndex, px, py);
        // A place outside the starting area is not kept as the start point; the centre of the ring
        // is used instead.
        person->startX = inside ? px : r.x;
        person->startY = inside ? py : r.y;
        if (person->controlKind == HUMAN_CONTROL_COMPUTER) {
            person->stop_walking();
            if (!person->game || !person->game->isAreaGame()) person->choose_fishing_spot();
        }
    }
    if (call + 1 == calls) g_startRings.clear();
}

// ---- profile tackle ----

void apply_profile_tackle(TackleBox* box) {
    if (!box) return;
    for (RodSlot* r : box->rods)
        r->lure = nullptr;
    for (Lure* l : box->lures)
        l->baitLife = 0;
    for (BaitItem* b : box->baits)
        b->setAmount(b->startAmount());
    const CampaignPlayer* profile = g_currentCampaignPlayer;
    const ChallengeLevel* level = g_currentChallengeLevel;
    const int32_t forcedRod = level ? level->forcedRod : -1;
    for (int32_t n = 0; profile && n < ROD_COUNT; ++n) {
        CampaignPlayer::RodLure choice = profile->rods[n];
        // On the forced rod the level's lure replaces the profile's. The profile's bait stays only
        // if it is in stock and the forced lure accepts it.
        if (n == forcedRod) {
            choice.group = level->forcedLureGroup;
            choice.index = level->forcedLureIndex;
            const BaitItem* b = box->bait(choice.bait);
            const Lure* forced = box->lure(choice.group, choice.index);
            if (b && (!b->hasStock() || !forced || !forced->acceptsBait(b->kind))) choice.bait = -1;
        }
        if (choice.group < 0) continue;
        // selectLure and selectBait take no rod number, so the rod has to be made the active one
        // first.
        box->setActiveRod(n);
        if (!box->isLureAvailable(choice.group, choice.index)) continue;
        box->selectLure(choice.group, choice.index, LURE_CHOICE_SETUP);
        if (choice.bait < 0) continue;
        box->selectBait(choice.bait);
        BaitItem* b = box->bait(choice.bait);
        // The bait goes on the hook: one unit of it is used.
        if (b && b->hasStock()) b->use();
    }
    // Rods still empty, because nothing was chosen or the lure was not available, get a default
    // lure if the box has one to offer.
    for (int32_t n = 0; n < ROD_COUNT; ++n) {
        if (box->rods[n]->lure) continue;
        box->setActiveRod(n);
        int32_t group = -1, index = -1;
        box->pickDefaultLure(&group, &index);
        if (group >= 0) box->selectLure(group, index, LURE_CHOICE_SETUP);
    }
    // The loops above changed the active rod, so it is set last: the forced rod, else the
    // profile's, else 1. Rod 1 also serves when the wanted one is refused.
    const int32_t active = forcedRod >= 0 ? forcedRod : (profile ? profile->initialRod : 1);
    if (box->setActiveRod(active) != 0) box->setActiveRod(1);
    box->updateBaitClasses();
}

// ---- spare human ----

void start_own_human_task() {
    if (g_ownHumanTask) return;
    g_ownHumanTask = new ThreadTask(prepare_human_task);
    g_ownHumanTask->start();
}

// Hands the waiting human over to the caller, who owns it from then on. Returns null when no task
// was started or it is not done, and the caller then builds a human itself.
human* take_prepared_human(int32_t appearance) {
    if (!g_ownHumanTask || !g_ownHumanTask->done) return nullptr;
    delete g_ownHumanTask;
    g_ownHumanTask = nullptr;
    human* taken = g_preparedHuman;
    // The pointer is cleared before the next task starts; otherwise that task would find a human
    // in store and make no new one.
    g_preparedHuman = nullptr;
    start_own_human_task();
    // The spare was built with a provisional look, so it changes to the wanted one here.
    if (taken) taken->set_type(appearance);
    return taken;
}

// Ends the task but leaves a human it has already stored, which free_prepared_human deletes.
void stop_own_human_task() {
    if (!g_ownHumanTask) return;
    g_ownHumanTask->stop = 1;
    g_ownHumanTask->waitDone(10);
    delete g_ownHumanTask;
    g_ownHumanTask = nullptr;
}

void free_prepared_human() {
    // The task goes first, since it writes the pointer that is deleted here.
    stop_own_human_task();
    delete g_preparedHuman;
    g_preparedHuman = nullptr;
}
