// The standings of a running competition at the results period, and the
// progress of the players' reports to the network records service (the
// reports themselves are game_server_records.cpp's).

#include <vector>

#include "host/game_client_info.h"
#include "net/messages/game_messages.h"
#include "net/messages/intermediate_results.h"
#include "netplay/game_server.h"
#include "session/game.h"
#include "session/game_hud.h"

namespace {

int32_t key_number(const void* key) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(key));
}

} // namespace

void GameServer::sendRecordReportProgress(int32_t percent, bool forced) {
    const int32_t now = static_cast<int32_t>(gameTimer ? gameTimer->currentTime : 0);
    if (!forced) {
        const bool reached = percent == 100 && lastProgressPercent != 100;
        if (!reached && (percent == lastProgressPercent || now - lastProgressTime <= 3000)) return;
    }
    lastProgressTime = now;
    lastProgressPercent = percent;
    // A progress report carries an empty improvements block.
    for (GameClientInfo* c : recipients(2))
        sendRecordsImprovements(c, nullptr, static_cast<int16_t>(percent), 100);
}

// The HUD counts the period and shows the standings in its own frame step
// (never in the last 119 s); each new showing goes to the players.
void GameServer::stepIntermediateResults() {
    if (!linkedGame || !linkedGame->hud) return;
    GameHud* hud = linkedGame->hud;
    if (hud->resultsShownCount == resultsSent_) return;
    resultsSent_ = hud->resultsShownCount;
    sendIntermediateResultsAll();
}

void GameServer::sendIntermediateResultsAll() {
    if (!linkedGame || !linkedGame->hud) return;
    GameHud* hud = linkedGame->hud;
    std::vector<ResultEntry> entries;
    for (ListNode* n = hud->results.list.head->next; n != hud->results.list.tail; n = n->next) {
        const auto* pair = static_cast<const Pair*>(n->item);
        entries.push_back(ResultEntry{key_number(pair->key), pair->value});
    }
    if (entries.empty()) return;
    const std::vector<uint8_t> payload =
        intermediate_results_message_write(IntermediateResults::buildMessage(
            hud->resultsSecondsLeft, static_cast<uint16_t>(linkedGame->gameType), entries));
    for (GameClientInfo* c : recipients(2))
        if (c->kind == CLIENT_KIND_REMOTE) sendPayload(c, payload, false, true);
}
