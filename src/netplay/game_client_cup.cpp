// The game client's cups: the lobby's cup as the host sends it, the copy
// the running game keeps once the own race has a result, the players the
// host adds during a game and the lures the host allows.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/debug_log.h"
#include "core/text_table.h"
#include "lake/lake.h"
#include "net/messages/game_messages.h"
#include "net/messages/lobby_messages.h"
#include "net/net_message.h"
#include "netplay/game_client.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/human_sync_record.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/participants.h"

namespace {

// The id is the hex number right behind the "#ID:" prefix, at most eight digits: a name starting
// "#ID:0000002a" gives 42. No cup, or a name without the prefix, gives 0, so 0 stands for no id.
uint32_t id_of_cup(const Cup* c) {
    unsigned value = 0;
    if (!c || std::sscanf(c->name, "#ID:%08x", &value) != 1) return 0;
    return value;
}

// Cuts by bytes to the smallest of the text, limit and size - 1, which leaves room for the
// terminator: a 120-byte text with size 100 and limit 99 keeps 99. The size must be at least 1,
// since size - 1 would wrap at zero, and text must not be null.
void cut_copy(char* out, size_t size, const char* text, size_t limit) {
    size_t n = std::min(std::min(std::strlen(text), limit), size - 1);
    std::memcpy(out, text, n);
    out[n] = 0;
}

} // namespace

// The caller owns the returned cup. The upper bound on size keeps the cast to the signed count
// from going negative.
Cup* GameClient::readCup(const uint8_t* blob, size_t size) {
    if (!blob || size == 0 || size > 0x7FFFFFFF) return nullptr;
    Cup* c = new Cup;
    c->clearPlayers();
    c->clearRaces();
    int32_t available = static_cast<int32_t>(size);
    // A cup counts as read only if deserialize reports 0 and it did not hold the blob back as
    // refused. A half-read cup is deleted here, so callers get a whole one or null.
    if (c->deserialize(blob, &available) != 0 || c->keepsRefusedBlob()) {
        delete c;
        return nullptr;
    }
    return c;
}

// cupId does not follow the cup by itself: call this after every exchange of the cup pointer. A
// null cup gives 0.
void GameClient::takeCupId() {
    cupId = id_of_cup(cup);
}

// Takes the first player in the cup as the own one, so the order of the players matters. The count
// of finished races serves as the index of the current race: after two finished races, result(2)
// is asked for. A first state of -1 means no result yet.
bool GameClient::currentRaceHasResult() {
    if (!cup || cup->players.empty()) return false;
    const CupRaceResult* r = cup->players.front()->result(cup->countFinishedRaces());
    return r && r->state[0] != -1;
}

void GameClient::snapshotCup() {
    if (snapshotRequested_ || !cup) return;
    snapshotRequested_ = 1;
    // The copy is made by writing the cup out and reading it back, so it shares no objects with
    // the original and either can be deleted alone. Further calls do nothing until
    // applyCupSnapshot ends the request.
    const std::vector<uint8_t> blob = cup->serialize(true, 1, 3);
    delete gameCup_;
    gameCup_ = readCup(blob.data(), blob.size());
}

void GameClient::applyCupSnapshot() {
    if (!snapshotRequested_) return;
    if (gameCup_) {
        delete cup;
        // Ownership moves from gameCup_ to cup, hence the null right after; otherwise both would
        // delete the same object. Pointers taken into the old cup are dead from here on.
        cup = gameCup_;
        gameCup_ = nullptr;
        takeCupId();
    }
    cupChanged = 1;
    snapshotRequested_ = 0;
}

// Compares the name exactly, case included, and the first of several equal names wins. The result
// points into localLakes and lasts only until that vector changes.
const LocalLake* GameClient::findLocalLake(const char* name) const {
    if (!name) return nullptr;
    for (const LocalLake& l : localLakes)
        if (l.name == name) return &l;
    return nullptr;
}

bool GameClient::resolveCupRaceLakes(Cup* c) {
    if (!c) return false;
    bool all = true;
    for (CupRace* race : c->races) {
        const LocalLake* local = findLocalLake(race->lakeDisplayName);
        if (!local) {
            // The loop goes on after a missing lake, so the other races still get their file
            // names. A cup without races gives true.
            all = false;
            continue;
        }
        cut_copy(race->lakeFileName, sizeof race->lakeFileName, local->fileName.c_str(), 199);
    }
    return all;
}

void GameClient::onGameInfo(NetMessage* m) {
    GameInfoBody body;
    if (game_info_read(m->payload(), m->payloadLength, &body) != MESSAGE_OK) return;
    gameInProgress = body.inProgress != 0 ? 1 : 0;
    waitingPlayers = body.waiting;
    if (body.cup.size > 0) {
        // May be null from here on, and either branch below stores it as it is, so cup and
        // gameCup_ need a null check before use.
        Cup* received = readCup(body.cup.data, body.cup.size);
        if (!received) debug_log_line("Client: Error in deserialize of handle_GAME_INFO_MSG.");
        if (snapshotRequested_) {
            // The own game has its result: the copy follows the host while
            // the lobby's cup stays as the game began.
            cupChanged = 1;
            delete gameCup_;
            gameCup_ = received;
            if (gameCup_) resolveCupRaceLakes(gameCup_);
            return;
        }
        delete cup;
        cup = received;
        if (cup) {
            // A cup that already holds the own result starts the request here; from the next
            // GAME_INFO on, the host's cups go to gameCup_ instead.
            if (currentRaceHasResult()) snapshotCup();
            resolveCupRaceLakes(cup);
        }
        takeCupId();
    } else if (snapshotRequested_) {
        delete gameCup_;
        gameCup_ = nullptr;
        cupChanged = 1;
    } else {
        delete cup;
        cup = nullptr;
        cupId = 0;
    }
    lobbyChanged = 1;
}

// The three groups of sixteen flags land in one flat array: group 2, lure 3 becomes lures[35]. Any
// nonzero flag is stored as 1.
void GameClient::onLureAvailability(NetMessage* m) {
    uint8_t flags[3][16];
    if (lure_availability_read(m->payload(), m->payloadLength, flags) != MESSAGE_OK) return;
    // The lures the host lets the players use go to the own profile's
    // player, whose tackle the game is set up from.
    CupPlayer* own = g_currentCampaignPlayer ? g_currentCampaignPlayer->cupPlayer : nullptr;
    if (!own) return;
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 16; ++i)
            own->lures[g * 16 + i] = flags[g][i] != 0 ? 1 : 0;
}

// Each entry pairs a cup player with a human's sync record, and a negative record index means that
// the player has left. An unreadable cup player skips its entry, while an unreadable record ends
// the loop; the entries before it stay applied.
void GameClient::onAddPlayers(NetMessage* m) {
    Game* game = g_game;
    if (!game || !cup) return;
    std::vector<AddedPlayer> added;
    if (add_players_read(m->payload(), m->payloadLength, &added) != MESSAGE_OK) {
        debug_log_line("Error detected when parsing ADD_PLAYERS_MSG");
        return;
    }
    for (const AddedPlayer& a : added) {
        CupPlayer received;
        int32_t size = static_cast<int32_t>(a.cupPlayer.size);
        if (received.deserialize(a.cupPlayer.data, &size) != 0) continue;
        HumanSyncRecord record;
        int32_t available = static_cast<int32_t>(a.human.size);
        if (!record.read(a.human.data, &available)) {
            debug_log_line("Error detected when parsing ADD_PLAYERS_MSG");
            break;
        }
        CupPlayer* stored = cup->findPlayerById(received.id);
        if (stored && record.index < 0) {
            // The participant has left the game.
            Player* p = game->findPlayerByName(stored->name);
            if (p && !p->gone && p->person) game->removeHuman(p->person, false);
            continue;
        }
        if (stored) {
            cut_copy(stored->name, sizeof stored->name, received.name, 99);
            cut_copy(stored->teamName, sizeof stored->teamName, received.teamName, 99);
            // A player coming back takes his own human again.
            if (std::strcmp(received.name, playerName) == 0) stored->humanPlayer = 1;
            Player* p = game->findPlayerByCupIndex(stored->id);
            if (!p) continue;
            // Must be worked out before gone is cleared on the next line, or a returning player
            // would no longer count as arriving.
            const bool arriving = p->gone || !p->person;
            p->gone = 0;
            human* h = create_human_for_cup_player(stored, false, p->person);
            if (h && arriving && h != g_ownHuman) {
                h->apply_sync_record(record);
                if (g_hud) g_hud->showArrival(h->name);
            }
            continue;
        }
        // A player the lobby did not know yet.
        cup->addPlayer("noname", 0, true, 5, 0, -1);
        CupPlayer* fresh = cup->players.back();
        // The first deserialize got the size by pointer, so it is set again to the whole blob
        // before the second read.
        size = static_cast<int32_t>(a.cupPlayer.size);
        if (fresh->deserialize(a.cupPlayer.data, &size) != 0) continue;
        fresh->setRaceCount(cup->raceCount());
        human* h = create_human_for_cup_player(fresh, false, nullptr);
        if (!h) continue;
        // New to this client but already gone: the cup keeps the player, only the human is taken
        // out again.
        if (record.index < 0) {
            game->removeHuman(h, false);
            continue;
        }
        h->apply_sync_record(record);
        if (std::strcmp(fresh->name, playerName) != 0 && g_hud) g_hud->showArrival(h->name);
    }
    if (g_humanList) g_humanList->dump();
}
