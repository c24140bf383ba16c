// Bringing every remote player's program to the host's state: reset, start
// positions (ice objects, humans, weather), birds and routes, areas, the
// start of the clock, and the same for a player who joins a running game.
//
// Client game states: 0 lobby, 1 loading, 2 loaded, 3 start positions sent,
// 4 joined a running game (positions sent), 5 positions acknowledged,
// 6 playing.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "career/cups/cup.h"
#include "core/debug_log.h"
#include "core/list.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/system.h"
#include "host/game_client_info.h"
#include "lake/lake.h"
#include "lake/objinfo.h"
#include "lake/weather.h"
#include "net/messages/connection_messages.h"
#include "net/messages/game_messages.h"
#include "net/messages/message_catalogue.h"
#include "netplay/game_server.h"
#include "people/animal_net.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/human_sync_record.h"
#include "people/pussi.h"
#include "session/game.h"
#include "session/participants.h"
#include "session/player.h"

namespace {

// More ice objects than this many bytes of records lose their footprints.
constexpr size_t ICE_OBJECT_BYTES_MAX = 5120;
// The weather block sent when the game has no weather changes.
constexpr int32_t STILL_WEATHER_TIME = 500;

// Copies one lake object into the fixed entry that goes to the clients. The entry keeps no pointer
// to the object.
LakeObjectEntry ice_object_entry(const objinfo* o) {
    LakeObjectEntry e;
    e.x = o->x;
    e.y = o->y;
    e.height = o->z;
    e.shape[0] = static_cast<int16_t>(o->heading);
    e.shape[1] = static_cast<int16_t>(o->tiltA);
    e.shape[2] = static_cast<int16_t>(o->tiltB);
    // Kinds 20 to 46 become marks 0 to 26 and any other kind becomes -1: kind 21 gives 1, kind 47
    // would give 27 and so gives -1. Marks 0 and 1 are the ones sendSetInitPositions drops when
    // the list is too big.
    const int32_t mark = o->kind - 20;
    e.mark = static_cast<int16_t>(mark >= 0 && mark <= 26 ? mark : -1);
    e.extra = o->time;
    return e;
}

void append_weather(std::vector<uint8_t>* out, const WeatherChange& change) {
    // The block starts zeroed, so a byte that serialize does not set goes out as 0 and not as
    // stack contents.
    uint8_t block[WEATHER_CHANGE_BLOCK_SIZE] = {};
    change.serialize(block);
    out->insert(out->end(), block, block + WEATHER_CHANGE_BLOCK_SIZE);
}

// A character model: none drawn 1..22; above 51 outside the 100..2000 range 51.
int32_t client_model(const GameClientInfo* c) {
    // A model of 60 becomes 51, 150 stays, 2001 becomes 51. With no model set, two calls can give
    // different results, so a caller needing one model must keep the value.
    int32_t model = c->clothesColour;
    if (model <= 0) model = random_int(22) + 1;
    if (model > 51 && (model < 100 || model > 2000)) model = 51;
    return model;
}

} // namespace

// Puts the remote clients back to loading. They leave state 1 through tick, once their
// loadingPercent reaches 100, or through a later send of start positions.
void GameServer::sendResetGame() {
    fishErrorReported_.clear();
    const std::vector<uint8_t> payload = header_message_write(RESET_GAME_MSG);
    for (GameClientInfo* c : recipients(2)) {
        if (c->kind != CLIENT_KIND_REMOTE) continue;
        // Cleared together with the move to state 1: tick takes state 1 with 100 percent as a
        // finished load, so a 100 left from an earlier game would end the new load at once.
        c->loadingPercent = 0;
        c->startLoadingWatchdog();
        sendPayload(c, payload, false, true);
        c->gameState = 1;
    }
}

void GameServer::sendInitPositionsAll() {
    refreshHumanIndexes();
    sendSetInitPositions(recipients(2));
}

// Builds one payload from the lake's objects, the humans and the weather, and sends the same bytes
// to the remote clients in the list. Without a lake or a game nothing is sent and no client
// changes state.
void GameServer::sendSetInitPositions(const std::vector<GameClientInfo*>& clients) {
    if (!linkedLake || !linkedGame) return;
    List objects;
    linkedLake->list_ice_objects(&objects);
    std::vector<LakeObjectEntry> entries;
    for (ListNode* n = objects.head->next; n != objects.tail; n = n->next)
        if (n->item) entries.push_back(ice_object_entry(static_cast<const objinfo*>(n->item)));
    // The entries are copies, so the list is not needed from here on.
    objects.clear();
    std::vector<uint8_t> humans;
    int32_t humanCount = 0;
    if (g_humanList)
        for (int32_t i = 0; i < g_humanList->count(); ++i) {
            human* h = g_humanList->get(i);
            // Empty list places are neither written nor counted, so humanCount matches the number
            // of records in the buffer.
            if (!h) continue;
            HumanSyncRecord record;
            h->fill_sync_record(&record);
            // Records can differ in length, so the buffer grows by this record's own length. The
            // old end is kept as an offset because resize may move the storage.
            const size_t at = humans.size();
            humans.resize(at + static_cast<size_t>(record.length()));
            record.write(humans.data() + at);
            ++humanCount;
        }
    debug_log_line("sendSetInitPositions:");
    const size_t objectBytes = entries.size() * LAKE_OBJECT_ENTRY_SIZE;
    debug_log_text_int("SnowMark Size (k):  ", static_cast<int>(objectBytes / 1024));
    // Exactly 5120 bytes still keeps the footprints. Above that, entries with marks 0 and 1 go and
    // the others stay, even if they alone exceed the limit.
    if (objectBytes > ICE_OBJECT_BYTES_MAX) {
        debug_log_line("Skip footprints.");
        // Walking from the back means an erase shifts only entries already checked. The test
        // before the decrement ends the loop at 0, before the unsigned index can wrap in the body.
        for (size_t i = entries.size(); i-- > 0;)
            if (entries[i].mark == 0 || entries[i].mark == 1)
                entries.erase(entries.begin() + static_cast<long>(i));
    }
    std::vector<uint8_t> weather;
    Game* g = linkedGame;
    WeatherChange state;
    state.takeFrom(g->weather);
    // With an empty queue the current weather goes out alone with the fixed delay. With queued
    // changes it goes first, carrying the timer's value as its delay, unless that value is -1;
    // then the queued changes go alone.
    if (g->weatherQueue.count == 0) {
        state.delayMs = STILL_WEATHER_TIME;
        append_weather(&weather, state);
    } else if (g->weatherTimerOutput != -1) {
        state.delayMs = g->weatherTimerOutput;
        append_weather(&weather, state);
    }
    for (ListNode* n = g->weatherQueue.head->next; n != g->weatherQueue.tail; n = n->next)
        if (n->item) append_weather(&weather, *static_cast<const WeatherChange*>(n->item));
    const std::vector<uint8_t> payload =
        set_init_positions_write(entries, humanCount, humans, weather);
    for (GameClientInfo* c : clients) {
        if (c->kind != CLIENT_KIND_REMOTE) continue;
        sendPayload(c, payload, false, true);
        // A client already playing keeps state 6 when positions are sent again; any other state
        // becomes 3.
        if (c->gameState != 6) c->gameState = 3;
        c->startLoadingWatchdog();
    }
}

void GameServer::sendBirdsTo(GameClientInfo* client) {
    if (!linkedLake || !linkedGame) return;
    // A null client is passed on as slot -1, while sendAnimalRoutesTo returns on null.
    birds_send_to(*linkedGame, client ? client->slot : -1);
}

void GameServer::sendAnimalRoutesTo(GameClientInfo* client) {
    if (!linkedGame || !client) return;
    animal_routes_send_to(*linkedGame, client->slot);
}

void GameServer::startGameAll() {
    // The list is taken once, so the clients whose end flags are cleared are the same ones that
    // get the start message.
    const std::vector<GameClientInfo*> players = recipients(2);
    clearEndOwnGameFlags(players);
    sendGameStart(players, false);
}

// Sends the start message and moves the remote clients to state 6. A late start also carries the
// running game's clock and weather timing; otherwise those fields keep the body's defaults.
void GameServer::sendGameStart(const std::vector<GameClientInfo*>& clients, bool late) {
    GameStartBody start;
    start.hasClock = late ? 1 : 0;
    if (late && linkedGame) {
        Game* g = linkedGame;
        // updateCountdown runs before countdown is read. A countdown of 1250 is sent as 12, and a
        // negative one as 0.
        start.countdown = g->updateCountdown() ? std::max(g->countdown / 100, 0) : 0;
        start.secondsLeft = g->update();
        start.weatherChanges = g->weatherQueue.count;
        // Integer division drops the fraction: 4500 gives 4, and a timer value of -1 gives 0.
        start.weatherSeconds = g->weatherTimerOutput / 1000;
    }
    const std::vector<uint8_t> payload = game_start_write(start);
    for (GameClientInfo* c : clients) {
        if (c->kind != CLIENT_KIND_REMOTE) continue;
        sendPayload(c, payload, false, true);
        c->gameState = 6;
    }
}

// Gives a client a cup player and a human on the lake, either taking over a flagged seat or
// starting afresh. It returns null, with the index left at -1, when the client, game, setup or cup
// player is missing.
human* GameServer::createPlayerHuman(GameClientInfo* client, int32_t* cupPlayerIndex) {
    if (cupPlayerIndex) *cupPlayerIndex = -1;
    Game* g = linkedGame;
    if (!client || !g || !setup_) return nullptr;
    // Drawn once and used for both the cup player and the human, so a random model is the same in
    // both.
    const int32_t model = client_model(client);
    PlayerSeat* seat = findSeat(client);
    // A seat whose flag is clear is treated as no seat, and the client gets a new one below.
    if (seat && !seat->flag) seat = nullptr;
    CupPlayer* player = nullptr;
    human* person = nullptr;
    if (seat && seat->cupPlayer && protocolLevel >= 53) {
        player = seat->cupPlayer;
        // The search uses the name stored in the cup player, so it must come before that name is
        // overwritten with the client's. If it finds nobody, person stays null and a new human is
        // made for the old cup player.
        if (Player* p = g->findPlayerByName(player->name)) {
            person = p->person;
            p->gone = 0;
        }
        std::snprintf(player->name, sizeof player->name, "%s", client->name);
    } else {
        // Also reached with a flagged seat when the protocol is below 53; the new cup player then
        // gets the seat's tackle further down.
        const int32_t id = setup_->addPlayer(client->name, model, false, client->level, 0, -1);
        player = setup_->findPlayerById(id);
    }
    if (!player) return nullptr;
    std::snprintf(player->teamName, sizeof player->teamName, "%s", client->team);
    std::snprintf(player->nationality, sizeof player->nationality, "%s", client->nationality);
    player->selectedAuger = client->augerChoice;
    applyLureAvailability(player);
    const bool fresh = person == nullptr;
    if (fresh) {
        person = take_prepared_human(model);
        if (!person) person = new human(model);
    }
    std::snprintf(person->name, sizeof person->name, "%s", player->name);
    std::snprintf(person->teamName, sizeof person->teamName, "%s", player->teamName);
    // The copy takes at most 19 characters, which leaves room for the terminator in the 20 bytes
    // given.
    std::snprintf(person->extraLabel, 20, "%.19s", player->nationality);
    // A returning player's human left the lake and its list slot with him;
    // it takes the same slot again.
    if (g_humanList) client->humanIndex = g_humanList->add(person);
    if (!person->onLake) person->join_lake(linkedLake);
    // A human found through the game's own player entry keeps his tackle box and his place in the
    // game, so neither is set up a second time.
    if (fresh) {
        person->create_tackle_box(g->defaultLength);
        person->join_game(g, player->id, setup_.get());
    }
    if (seat) {
        // Clearing the flag uses the seat up: a later call finds it clear and does not take it
        // over again.
        seat->flag = 0;
        if (seat->cupPlayer) {
            // The seat's own position is the starting value, so it is used as it stands when there
            // is no lake to search.
            int32_t x = seat->x, y = seat->y;
            if (linkedLake) linkedLake->find_free_spot_near(seat->x, seat->y, &x, &y, -1, 0);
            person->set_position_and_heading(x, y, seat->heading);
            if (seat->cupPlayer != player) player->copyTackleFrom(*seat->cupPlayer);
        }
        client->seatId = seat->seatId;
    } else {
        client->seatId = addSeat(player, client);
    }
    sendPayload(client,
                value_message_write(SETTING_VALUE_MSG, static_cast<uint32_t>(client->seatId)),
                false, false);
    // Comes after copyTackleFrom, so that tackle copied from the seat's cup player reaches the
    // human as well.
    apply_cup_player_tackle(person, player);
    // One number holds two parts of the choice: a tackleItem of 35 gives 2 and 3.
    if (seat && seat->cupPlayer && person->tackle)
        person->tackle->selectLure(seat->tackleItem / 16, seat->tackleItem % 16, LURE_CHOICE_SETUP);
    person->set_control(HUMAN_CONTROL_REMOTE);
    player->humanPlayer = client->kind == CLIENT_KIND_BOT ? 0 : 1;
    if (cupPlayerIndex) *cupPlayerIndex = player->id;
    return person;
}

// Writes one pair of blocks for each player in the standings, the cup player and then the human's
// sync record, and sends the whole list to the remote clients.
void GameServer::sendAddPlayers(const std::vector<GameClientInfo*>& clients) {
    Game* g = linkedGame;
    if (!g || !setup_) return;
    std::vector<uint8_t> records;
    int32_t count = 0;
    for (ListNode* n = g->standings.head->next; n != g->standings.tail; n = n->next) {
        auto* p = static_cast<Player*>(n->item);
        if (!p) continue;
        CupPlayer* cp = setup_->findPlayerById(p->cupPlayerIndex);
        // A default cup player fills in when the setup does not know the id. Likewise a player who
        // is gone or has no human gets a default sync record, so the pairs stay complete and agree
        // with count.
        CupPlayer fallback;
        const std::vector<uint8_t> blob = (cp ? cp : &fallback)->serializeAs(false, 0);
        records.insert(records.end(), blob.begin(), blob.end());
        HumanSyncRecord record;
        if (p->person && !p->gone) p->person->fill_sync_record(&record);
        std::vector<uint8_t> sync(static_cast<size_t>(record.length()));
        record.write(sync.data());
        records.insert(records.end(), sync.begin(), sync.end());
        ++count;
    }
    const std::vector<uint8_t> payload = add_players_write(count, records);
    for (GameClientInfo* c : clients)
        if (c->kind == CLIENT_KIND_REMOTE) sendPayload(c, payload, false, true);
}

// Sends a bag of fish stamped with the host's local time at the moment of sending. A null client,
// bag or blob sends nothing.
void GameServer::sendCatchEntry(GameClientInfo* client, pussi* bag) {
    if (!client || !bag) return;
    int32_t size = 0;
    uint8_t* blob = bag->serialize(&size);
    if (!blob) return;
    const time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    CatchEntryBody entry;
    entry.day = local.tm_mday;
    // The C library counts months from 0 and years from 1900, so tm_mon 0 is sent as 1 and tm_year
    // 100 as 2000.
    entry.month = local.tm_mon + 1;
    entry.year = local.tm_year + 1900;
    entry.hour = local.tm_hour;
    entry.minute = local.tm_min;
    entry.second = local.tm_sec;
    sendPayload(client, catch_entry_write(entry, blob, static_cast<size_t>(size)), false, true);
    // The blob belongs to this method and is freed only after the message has been written from
    // it.
    delete[] blob;
}

// Lets clients who have finished loading into the running game, and does nothing unless the phase
// is 3. The human is created first, so that the player list and positions sent afterwards can
// include him.
void GameServer::tick() {
    if (gamePhase_ != 3) return;
    if (g_settings && g_settings->isAutomaticClientSelect() && moveWaitingPlayersIn(0, 0))
        sendGameInfoAll();
    for (GameClientInfo* c : recipients(2)) {
        if (c->kind != CLIENT_KIND_REMOTE || c->gameState != 1 || c->loadingPercent != 100)
            continue;
        // Leaving state 1 at once keeps the next tick from creating a second human for the same
        // client.
        c->gameState = 2;
        int32_t cupIndex = -1;
        // A spectator gets no human, and his cupIndex stays -1.
        if (!c->spectator) createPlayerHuman(c, &cupIndex);
        std::vector<GameClientInfo*> audience = recipients(1, c);
        audience.push_back(c);
        sendAddPlayers(audience);
        c->pingState = 2;
        if (c->pingPause && gameTimer) gameTimer->remove(c->pingPause);
        c->pingPause = 0;
        sendBirdsTo(c);
        if (linkedGame && (linkedGame->gameType == 28 || linkedGame->gameType == 29))
            sendPlanSegmentsTo(c);
        sendSetInitPositions({c});
        bool ended = false;
        if (linkedGame && protocolLevel >= 53) {
            if (Player* p = linkedGame->findPlayerByCupIndex(cupIndex)) {
                if (pussi* bag = p->catchBag()) sendCatchEntry(c, bag);
                // Remembered here but sent only after the start message, so the client has the
                // game started before it hears that its own part is over.
                ended = p->qualified != 0;
            }
        }
        c->endedOwnGameSent = 0;
        sendGameStart({c}, true);
        if (ended) sendEndOwnGame(c->humanIndex);
        // sendGameStart has just set state 6. A late joiner is put back to 4, which keeps him
        // under the check in dropStuckLoaders.
        c->gameState = 4;
        sendGameInfoAll();
    }
}

// Removes remote clients whose loading has stalled and returns how many. State 2 needs no check,
// because tick passes through it within a single call.
int32_t GameServer::dropStuckLoaders() {
    int32_t dropped = 0;
    for (GameClientInfo* c : recipients(2)) {
        if (c->kind != CLIENT_KIND_REMOTE ||
            (c->gameState != 1 && c->gameState != 3 && c->gameState != 4))
            continue;
        if (!c->isLoadingStuck()) continue;
        debug_log_text_text("Client disconnect due to loading stuck:", c->name);
        removeClient(c);
        ++dropped;
    }
    return dropped;
}
