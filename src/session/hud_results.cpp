// The intermediate results of cups of type 13: every two minutes of play
// the standings of the race so far, as they would stand if the race ended
// now, go into the chat pane with each one's distance to the leader.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "career/cups/cup.h"
#include "core/pair_map.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "people/human.h"
#include "people/network_relay.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_chat_link.h"
#include "session/player.h"

namespace {

constexpr int32_t RESULTS_PERIOD_S = 120;
// Counts places in the standings, not lines written: an entry with score 0 uses one up without
// being shown.
constexpr int32_t RESULTS_SHOWN = 10;

// The cup the standings are taken from: the host's, else the current one.
Cup* source_cup() {
    if (relay_host()) return relay_host()->cup;
    if (relay_client()) return relay_client()->cup;
    return g_currentCup;
}

// The pair map takes pointers as keys, so the number itself is stored as one and key_value turns
// it back. Such a pointer must not be followed.
void* key_of(int32_t key) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(key));
}

int32_t key_value(const void* key) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(key));
}

} // namespace

void GameHud::setResultsTimer(bool on, int32_t seconds) {
    // The old timer goes first, so a second call replaces it instead of leaving two running. An id
    // of 0 stands for no timer.
    if (resultsTimer && g_gameTimer) g_gameTimer->remove(resultsTimer);
    resultsTimer = 0;
    resultsCountdown = 0;
    if (on && g_gameTimer)
        resultsTimer = g_gameTimer->add(seconds, 0, seconds * 1000, &resultsCountdown, TIMER_KEEP);
}

void GameHud::resultsTimeLeft() {
    if (!resultsTimer || !g_gameTimer) return;
    // A timer set with a number of seconds starts over; one set with 0 has run its single time and
    // is removed.
    if (g_gameTimer->startValue(resultsTimer) != 0) {
        g_gameTimer->restart(resultsTimer);
        return;
    }
    g_gameTimer->remove(resultsTimer);
    resultsTimer = 0;
}

bool GameHud::updateResultsCountdown() {
    HudChatLink* host = hud_chat_host();
    // While the host is not playing, the timer is rewound on each call, so that a full period has
    // to pass once play begins. The next test does the same for the game's own countdown.
    if (relay_host() && host && !host->playing()) {
        resultsTimeLeft();
        return false;
    }
    if (!game || game->updateCountdown()) {
        resultsTimeLeft();
        return false;
    }
    if (!resultsTimer || !g_gameTimer || !g_gameTimer->isFinished(resultsTimer)) return false;
    bool shown = false;
    if (game->update() >= RESULTS_PERIOD_S) {
        computeIntermediateResults();
        showIntermediateResults();
        ++resultsShownCount;
        shown = true;
    }
    // Rewound even when the game was too young for results, so the next try comes a full period
    // later.
    resultsTimeLeft();
    return shown;
}

void GameHud::computeIntermediateResults() {
    Cup* source = relay_host() ? relay_host()->cup : g_currentCup;
    if (!source || !game) return;
    // A scratch copy of the cup takes this race's catches so far.
    Cup scratch;
    scratch.clearPlayers();
    scratch.clearRaces();
    // The copy is made by writing the cup out and reading it back, so the catches stored below do
    // not reach the real cup. If reading fails, the earlier results stay as they are.
    const std::vector<uint8_t> blob = source->serialize(true, 1, 3);
    int32_t size = static_cast<int32_t>(blob.size());
    if (scratch.deserialize(blob.data(), &size) != 0) return;
    resultsSecondsLeft = game->updateCountdown() ? game->defaultLength : game->clock / 100;
    // The list has an end node on each side that carries no player, hence the start after head and
    // the stop at tail.
    for (ListNode* n = game->joinOrder.head->next; n != game->joinOrder.tail; n = n->next) {
        auto* p = static_cast<Player*>(n->item);
        scratch.storeRaceResult(true, p->cupPlayerIndex, p->catchBag());
    }
    results.clear();
    Game* race = scratch.createRaceGame(scratch.countFinishedRaces(), true);
    if (!race) return;
    // The new race takes the running game's areas, so that both are scored over the same ones.
    if (race->isAreaGame()) race->setAreas(&game->areas);
    const bool teams = source->isTeamCup();
    race->computeStandings(true, teams);
    resultsScoreKind = race->scoring.resultKind;
    std::vector<std::string> teamNames;
    std::vector<int32_t> members;
    if (teams) scratch.collectTeamNames(&teamNames, &members);
    List& order = teams ? race->teams : race->standings;
    int32_t taken = 0;
    for (ListNode* n = order.head->next; n != order.tail && taken < RESULTS_SHOWN; n = n->next) {
        auto* p = static_cast<Player*>(n->item);
        ++taken;
        if (p->score == 0) continue; // it still takes its place among the ten
        int32_t key = p->cupPlayerIndex;
        if (teams) {
            // Teams are keyed by their place in the name list. showIntermediateResults collects
            // the names again and reads them by that number, so both lists must have the same
            // order.
            key = -1;
            for (size_t k = 0; k < teamNames.size(); ++k)
                if (teamNames[k] == p->name()) key = static_cast<int32_t>(k);
            if (key < 0) continue;
        }
        results.setByPointer(key_of(key), p->score);
    }
    // The players in the standings belong to this race; keys and scores were copied into results,
    // so nothing there points into it.
    delete race;
}

void GameHud::showIntermediateResults() {
    Cup* cup = source_cup();
    if (!cup || !chatPaneView) return;
    const bool teams = cup->isTeamCup();
    std::vector<std::string> teamNames;
    std::vector<int32_t> members;
    std::string ownTeam;
    if (teams) {
        cup->collectTeamNames(&teamNames, &members);
        if (g_ownHuman)
            if (const CupPlayer* own = cup->findPlayerByName(g_ownHuman->name))
                ownTeam = own->teamName;
    }
    char line[400];
    // Shown as minutes and seconds: 754 gives 12:34.
    const int32_t s = resultsSecondsLeft;
    std::snprintf(line, sizeof line, "%s, %s %d:%02d", get_text(1415), get_text(1416), s / 60,
                  s % 60);
    chatPaneView->addText(line, HUD_INFO_GREEN);
    int32_t written = 0, leader = 0;
    for (ListNode* n = results.list.head->next; n != results.list.tail; n = n->next) {
        const auto* pair = static_cast<const Pair*>(n->item);
        const int32_t key = key_value(pair->key), score = pair->value;
        std::string name;
        bool own = false;
        if (teams) {
            if (key < 0 || key >= static_cast<int32_t>(teamNames.size())) continue;
            name = teamNames[static_cast<size_t>(key)];
            own = !ownTeam.empty() && name == ownTeam;
        } else {
            const CupPlayer* p = cup->findPlayerById(key);
            if (!p || score == 0) continue;
            name = p->name;
            own = g_ownHuman && name == g_ownHuman->name;
        }
        // The first line written sets the leader's score, and places count written lines, so a
        // skipped entry leaves no gap in the numbers.
        if (written == 0) {
            leader = score;
            std::snprintf(line, sizeof line, "%d. %s", 1, name.c_str());
        } else {
            // With 5200 for the leader and 4100 here the difference is -1100 and brings its own
            // sign. A tie gives 0, so the minus is added by hand and it reads "-0".
            const int32_t d = score - leader;
            std::snprintf(line, sizeof line, "%d. %s (%s%d %s)", written + 1, name.c_str(),
                          score == leader ? "-" : "", d, score_unit_text(resultsScoreKind, d));
        }
        chatPaneView->addText(line, own ? HUD_WARNING_RED : HUD_INFO_GREEN);
        ++written;
    }
    if (written == 0) {
        std::snprintf(line, sizeof line, "%s", get_text(1417));
        chatPaneView->addText(line, HUD_INFO_GREEN);
    }
    chatPaneView->addText(" ", HUD_INFO_GREEN);
    showChatPane();
}
