/*
 * Turns a finished game into its results. One entry point computes the standings first, because
 * the places and the qualification feed the steps after it, then passes them to a server's cup
 * copy, the local cup with its prizes, or the challenge level. The client's bag check and the row
 * texts stand apart from that path. They read participants of games that have already been ranked
 * and store nothing in a cup.
 */
#include "menus/results/results_standings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/cups/cup_generation.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "people/pussi.h"
#include "render/font.h"
#include "session/game.h"
#include "session/player.h"

uint8_t g_cupResultsReview = 0;
Game* g_resultsOwnGame = nullptr;
uint8_t g_resultsReady = 0;
uint8_t g_resultsTeamView = 0;
int32_t g_resultsSelectedRow = -1;

namespace {

// Head and tail are sentinels without a participant, so the walk starts behind head and stops at
// tail; an empty list never calls fn. The next link is read after fn returns, so fn must not
// unlink the node it was given. There is no early stop: a caller that is done has to ignore the
// remaining calls itself.
template <class Fn> void for_each_participant(Game* game, Fn fn) {
    for (ListNode* n = game->standings.head->next; n != game->standings.tail; n = n->next)
        fn(static_cast<Player*>(n->item));
}

// Each participant's result into its cup player's record of the race
// being played: whether it counts and a copy of its bag.
void store_into_cup(Game* game, Cup* cup) {
    for_each_participant(game, [&](Player* p) {
        cup->storeRaceResult(p->counts(), p->cupPlayerIndex, p->catchBag());
    });
}

// The race's prizes: computer players placed ahead of the local participant
// take theirs; the race is finished; the prize screen hands out what the
// local participant won, else the next race's prizes are drawn now.
void hand_out_cup_prizes(Game* game, Cup* cup) {
    // The number of finished races doubles as the index of the race being played, so it has to be
    // read before that race is marked finished below.
    CupRace* race = cup->race(cup->countFinishedRaces());
    Player* local = game_find_local_player();
    const int32_t place = local ? local->place : 0;
    if (race) {
        const int32_t count = std::clamp(race->prizeCount, 0, CUP_PRIZE_SLOTS);
        // Each place ahead takes at most one prize: the first active slot of rule 0 whose placing
        // range holds it. With the local participant third and slots for 1..1 and 2..3, place 1
        // clears the first and place 2 the second, so neither is left for place 3. Without a local
        // participant place is 0 and the loop does not run.
        for (int32_t p = 1; p < place; ++p)
            for (int32_t i = 0; i < count; ++i) {
                CupRacePrize& slot = race->prizes[i];
                if (slot.active && slot.rule == 0 && slot.firstPlacing <= p &&
                    p <= slot.lastPlacing) {
                    slot.active = 0;
                    break;
                }
            }
        race->finished = 1;
        race->prizesHandedOut = 1;
    }
    // Asked only after the places ahead have cleared their slots. No race or no local participant
    // counts as nothing won and leads to the direct award below.
    const int32_t won = race && local ? race->collectPrizesFor(nullptr, place, local->biggestFish,
                                                               local->mostSpecies)
                                      : 0;
    if (won > 0)
        race->prizesHandedOut = 0; // the prize screen hands them out
    else
        cup_award_race_prizes();
    cup_reset_players_tackle();
    cup->changed = 1;
    if (g_settings) g_settings->commit();
}

// The game's end as the level's last event: the placing and the
// qualified flag judge the end-of-game goals.
void store_into_challenge() {
    // Without a local participant the event still goes out, with place 0 turned into 256 and the
    // qualified flag 0.
    Player* local = game_find_local_player();
    const int32_t place = local ? local->place : 0;
    const bool qualified = local && local->counts();
    challenge_report_event(CHALLENGE_EVENT_GAME_END, results_challenge_placing(place), nullptr,
                           qualified ? 1 : 0);
}

} // namespace

bool results_game_team_flag() {
    return g_game && g_game->teamCaptain != 0;
}

int32_t results_challenge_placing(int32_t place) {
    return place >= 1 && place <= 3 ? place : 256;
}

void results_compute_and_store() {
    Game* game = g_game;
    if (!game) return;
    const bool practice = game->gameType == 0;
    game->computeStandings(practice, g_gameServer || g_gameClient || results_game_team_flag());
    // In game type 0 everyone ends up qualified whatever the computation left there, so this has
    // to follow it.
    if (practice) for_each_participant(game, [](Player* p) { p->qualified = 1; });
    if (g_gameServer && g_gameServer->cup) {
        store_into_cup(game, g_gameServer->cup);
        g_gameServer->refreshLobby(1);
    }
    // A review of a race already played ends here: the prizes are not handed out a second time and
    // no challenge event is reported.
    if (g_cupResultsReview) return;
    // While a challenge level is set the current cup gets neither result nor prizes; the level's
    // event takes their place.
    if (g_currentCup && !g_currentChallengeLevel) {
        store_into_cup(game, g_currentCup);
        hand_out_cup_prizes(game, g_currentCup);
    }
    if (g_currentChallengeLevel) store_into_challenge();
}

bool results_bags_differ(pussi* own, pussi* host) {
    // Two missing bags count as equal, a single missing one as a difference.
    if (!own || !host) return own != host;
    for (int32_t s = 1; s < PUSSI_SPECIES_COUNT; ++s) {
        if (own->counters[s] != host->counters[s]) return true;
        if (own->species_weight(s) != host->species_weight(s)) return true;
    }
    return false;
}

int32_t results_client_bag_check(Game* hostGame, Game* ownGame, const char* ownName) {
    if (!hostGame || !ownGame || !ownName) return 0;
    int32_t reports = 0;
    for_each_participant(hostGame, [&](Player* hosts) {
        // The walk cannot be stopped, so after one report the remaining participants are passed
        // over here.
        if (reports > 0 || std::strcmp(hosts->name(), ownName) != 0) return;
        Player* own = ownGame->findPlayerByName(ownName);
        if (!own) return;
        // Taken over before the tests below, so the host's verdict also reaches an unqualified
        // participant or one in an area game.
        own->qualified = hosts->counts() ? 1 : 0;
        if (!hosts->counts() || hostGame->isAreaGame()) return;
        if (!results_bags_differ(own->catchBag(), hosts->catchBag())) return;
        if (g_gameClient) g_gameClient->sendFishBagError(own->catchBag(), hosts->catchBag());
        ++reports;
    });
    return reports;
}

std::string results_fit_text(const std::string& text, font* f, int32_t room) {
    if (!f || f->text_width(text.c_str()) <= room) return text;
    std::string cut = text;
    // With room for four letters of equal width "Abcdef" ends as "Abc.". When nothing fits the
    // result is a lone ".", even if that is wider than the room.
    while (!cut.empty()) {
        cut.pop_back();
        const std::string shown = cut + ".";
        if (f->text_width(shown.c_str()) <= room) return shown;
    }
    return ".";
}

ResultsRowTexts results_row_texts(Player* entry, int32_t gameType, int32_t resultKind, bool inCup,
                                  bool teamCup, bool teamView, font* nameFont, int32_t nameRoom) {
    ResultsRowTexts row;
    char buffer[400];
    if (entry->place > 0) {
        std::snprintf(buffer, sizeof buffer, "%d.", entry->place);
        row.place = buffer;
    } else {
        row.place = "-";
    }
    std::snprintf(buffer, sizeof buffer, "%d %s", entry->score,
                  score_unit_text(resultKind, entry->score));
    row.score = buffer;
    std::string name;
    const char* team = entry->teamName();
    if (team && *team) name += std::string("[") + team + "] ";
    name += entry->name() ? entry->name() : "";
    const char* label = entry->extraLabel();
    if (label && *label) name += std::string(", ") + label;
    // The score is measured in the name's font and taken off the shared room: of 300 pixels a
    // score 60 wide leaves 240 for the name.
    const int32_t scoreWidth = nameFont ? nameFont->text_width(row.score.c_str()) : 0;
    row.name = results_fit_text(name, nameFont, nameRoom - scoreWidth);
    const bool qualified = entry->counts();
    if (!inCup) {
        row.fourthX = 490;
        // Missing qualification is tested first, so an unqualified participant with the biggest
        // fish still gets text 1283.
        if (!qualified)
            row.fourth = get_text(1283);
        else if (entry->biggestFish && gameType != 0)
            row.fourth = get_text(1284);
        else
            row.fourth = " ";
        return row;
    }
    if (!qualified) {
        row.fourthX = 500;
        row.fourth = get_text(1283);
        return row;
    }
    row.fourthX = 510;
    const int32_t points = entry->points + entry->bonusPoints;
    // Points appear only where the view matches the kind of cup: teams in a team cup, single
    // players in any other. 10 points and 2 bonus points show as 12; a sum below 1 leaves the
    // column blank.
    if (teamCup != teamView || points < 1) {
        row.fourth = " ";
    } else {
        std::snprintf(buffer, sizeof buffer, "%d %s", points, get_text(1447));
        row.fourth = buffer;
    }
    return row;
}
