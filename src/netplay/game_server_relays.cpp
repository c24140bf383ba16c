// What one participant does appears on every other participant's screen:
// the host is the only relay. The recipient sets, the relays of walks,
// actions, endurance, caught fish, sounds, birds and areas, and the
// closed-lake notice.

#include <algorithm>
#include <cstring>

#include "career/profiles/campaign_player.h"
#include "core/debug_log.h"
#include "core/list.h"
#include "core/version_number.h"
#include "host/game_client_info.h"
#include "lake/lake.h"
#include "net/lan_server.h"
#include "net/messages/connection_messages.h"
#include "net/messages/game_messages.h"
#include "net/messages/message_catalogue.h"
#include "netplay/game_server.h"
#include "netplay/host_message.h"
#include "people/animal_net.h"
#include "session/game.h"
#include "session/game_area.h"
#include "sound/sound_emitters.h"

namespace {

bool sort_by_key_desc(GameClientInfo* a, GameClientInfo* b) {
    return a->intKey() > b->intKey();
}

// The action codes that relayActionFrom sends with acknowledgement; the other codes go without it.
// Code 14 is acknowledged, for example, and 15 is not.
bool acked_action(int32_t code) {
    return (code >= 11 && code <= 14) || code == 22 || code == 23 || code == 40 || code == 41;
}

// A body of a catalogued message from its frame offset 12, as the people's
// and the areas' writers give it.
std::vector<uint8_t> body_message(uint16_t id, const uint8_t* body, size_t size) {
    // The payload is sized for the part before frame offset 12 plus the body, and the body is
    // copied in at that offset. An empty body skips the copy, so its pointer may then be null.
    std::vector<uint8_t> p = message_payload(id, frame_to_payload(12) + size);
    if (size) std::memcpy(p.data() + frame_to_payload(12), body, size);
    return p;
}

// The hooks' client number is a slot; -1 means the players in the game.
std::vector<GameClientInfo*> hook_clients(GameServer* host, int32_t client) {
    // An empty slot gives an empty list, so the hook sends to nobody rather than falling back to
    // everyone.
    if (client >= 0) {
        GameClientInfo* c = host->client(client);
        return c ? std::vector<GameClientInfo*>{c} : std::vector<GameClientInfo*>{};
    }
    return host->recipients(2);
}

bool version_at_least(const GameClientInfo* c, const char* version) {
    return version_compare(c->version, version) >= 0;
}

} // namespace

// Set 1 is those playing, set 2 those in the game, and other values take everyone; web admins and
// the excepted entry are left out of each. The pointers are borrowed from the host's lists and are
// good only while those entries exist.
std::vector<GameClientInfo*> GameServer::recipients(int32_t set, GameClientInfo* except) {
    std::vector<GameClientInfo*> out;
    auto add = [&](GameClientInfo* c, bool local) {
        if (!c || c == except || c->kind == CLIENT_KIND_WEB_ADMIN) return;
        if (set == 1) {
            if (!c->inGame) return;
            const int32_t s = c->gameState;
            // For set 1 a local entry must be in state 6, while a remote client also counts in
            // states 3 and 4. In state 3, a remote client is included and a local entry is not.
            if (local ? s != 6 : (s != 3 && s != 4 && s != 6)) return;
        } else if (set == 2 && !c->inGame) {
            return;
        }
        out.push_back(c);
    };
    for (auto& c : clients_)
        add(c.get(), false);
    for (auto& c : localEntries_)
        add(c.get(), true);
    // The sort is stable and remote clients were added first, so with equal keys they come before
    // local entries.
    std::stable_sort(out.begin(), out.end(), sort_by_key_desc);
    return out;
}

// Sends one action to the remote clients who are playing, except the one it came from. A null
// origin excludes nobody. The message is written once and the same bytes go to each recipient.
void GameServer::relayActionFrom(GameClientInfo* origin, int32_t humanIndex, int32_t code,
                                 int32_t value1, int32_t value2, int32_t x, int32_t y, int32_t z,
                                 int32_t wait) {
    ActionBody a;
    a.human = humanIndex;
    a.code = static_cast<uint32_t>(code);
    a.value1 = value1;
    a.value2 = value2;
    a.x = x;
    a.y = y;
    a.z = z;
    a.wait = wait;
    const std::vector<uint8_t> payload = action_write(a);
    const bool acked = acked_action(code);
    for (GameClientInfo* c : recipients(1, origin))
        if (c->kind == CLIENT_KIND_REMOTE) sendPayload(c, payload, false, acked);
}

void GameServer::relayPlayerAction(int32_t humanIndex, int32_t code, int32_t value, int32_t hole,
                                   int32_t x, int32_t y, int32_t heading, int32_t extra) {
    // The names change on the way: hole travels as value2, heading as z and extra as wait.
    relayActionFrom(nullptr, humanIndex, code, value, hole, x, y, heading, extra);
}

// Takes a walk message that is already written and passes its bytes on unchanged. It goes without
// acknowledgement, unlike some of the actions.
void GameServer::relayWalkFrom(GameClientInfo* origin, const std::vector<uint8_t>& payload) {
    for (GameClientInfo* c : recipients(1, origin))
        if (c->kind == CLIENT_KIND_REMOTE) sendPayload(c, payload, false, false);
}

// Builds a walk message from a route and relays it to all playing remote clients, since no origin
// is excluded.
void GameServer::relayWalk(int32_t humanIndex, int32_t hole, int32_t heading, List* route,
                           int32_t fogOnIce, int32_t endurance) {
    WalkBody walk;
    walk.human = humanIndex;
    walk.hole = hole;
    walk.heading = heading;
    walk.endurance = endurance;
    walk.enduranceState = static_cast<uint8_t>(fogOnIce);
    if (route)
        for (ListNode* n = route->head->next; n != route->tail; n = n->next) {
            // A longer route is cut here: the first WALK_MAX_POINTS points are kept and the rest
            // are not sent.
            if (walk.points.size() >= WALK_MAX_POINTS) break;
            const auto* p = static_cast<const RouteWaypoint*>(n->item);
            if (p) walk.points.push_back(WalkPoint{p->x, p->y});
        }
    // A path needs a start and an end, so a null route or one with a single point sends nothing.
    if (walk.points.size() < 2) return;
    relayWalkFrom(nullptr, walk_write(walk));
}

void GameServer::relayEndurance(int32_t humanIndex, int32_t fogOnIce, int32_t endurance) {
    // Endurance goes out as a float here, though the caller gives a whole number, and fogOnIce is
    // narrowed to one byte.
    const std::vector<uint8_t> payload =
        endurance_write(humanIndex, static_cast<float>(endurance), static_cast<uint8_t>(fogOnIce));
    for (GameClientInfo* c : recipients(1))
        if (c->kind == CLIENT_KIND_REMOTE) sendPayload(c, payload, false, false);
}

// A landed fish is shown to the spectators.
void GameServer::sendHumanState(int32_t humanIndex, int32_t species, int32_t weight) {
    // A feature of the host's online account.
    const CampaignPlayer* profile = g_currentCampaignPlayer;
    if (!profile || !profile->account.h_f) return;
    std::vector<GameClientInfo*> spectators;
    listSpectators(&spectators);
    // Without spectators there is no need to build the message.
    if (spectators.empty()) return;
    const std::vector<uint8_t> payload = human_state_write(humanIndex, species, weight);
    for (GameClientInfo* c : spectators)
        sendPayload(c, payload, false, false);
}

void GameServer::sendSoundPlay(const std::vector<uint8_t>& payload) {
    for (GameClientInfo* c : recipients(1))
        if (c->kind == CLIENT_KIND_REMOTE) sendPayload(c, payload, false, false);
}

void GameServer::sendSoundStop(int32_t instanceId) {
    const std::vector<uint8_t> payload =
        value_message_write(SOUND_STOP_MSG, static_cast<uint32_t>(instanceId));
    for (GameClientInfo* c : recipients(1))
        if (c->kind == CLIENT_KIND_REMOTE) sendPayload(c, payload, false, false);
}

// Tells the remote clients in the game, playing or not, that a person has left the lake; the
// notice is acknowledged. Nothing is sent while the host is closing. takeHumanOutOfGame calls this
// before it removes the person from the game.
void GameServer::sendClosedLakeExcept(int32_t humanIndex, GameClientInfo* except) {
    if (closing) return;
    const std::vector<uint8_t> payload =
        value_message_write(PLAYER_CLOSED_LAKE_MSG, static_cast<uint32_t>(humanIndex));
    for (GameClientInfo* c : recipients(2, except))
        if (c->kind == CLIENT_KIND_REMOTE) sendPayload(c, payload, false, true);
    // An index of -1 names no person in the list; the game setup is then rebuilt and the lobby
    // marked as changed, even if nobody received the notice.
    if (humanIndex == -1) {
        rebuildGameSetup();
        markLobbyChanged();
    }
}

void GameServer::sendPlanSegmentsTo(GameClientInfo* client) {
    if (!linkedLake || !linkedGame) return;
    // A null client becomes -1, which hook_clients reads as all players in the game.
    game_areas_send(linkedGame->areas, client ? client->slot : -1);
}

// The hooks of the lower layers; each sends only while this program hosts.
void GameServer::installNetHooks() {
    // The hooks hold no server pointer but look up g_gameServer at each call, so a hook called
    // without a host does nothing.
    g_soundEmitterNet.isHost = [] { return g_gameServer != nullptr; };
    g_soundEmitterNet.sendSoundPlay = [](int32_t instanceId, int32_t soundId, int32_t x, int32_t z,
                                         uint8_t positional, uint8_t followsListener,
                                         uint8_t nearRange, int32_t fadeInMs, int32_t stopFadeMs,
                                         uint8_t looped, int32_t startFrame, double volume) {
        if (!g_gameServer) return;
        SoundPlayBody s;
        s.instance = instanceId;
        s.sound = soundId;
        s.volume = static_cast<float>(volume);
        s.x = x;
        // The message's second coordinate carries the sound's z, as the hook gives no y.
        s.y = z;
        s.emitter1 = fadeInMs;
        s.emitter2 = stopFadeMs;
        s.flag1 = positional;
        s.flag2 = followsListener;
        // The flags do not follow the order of the hook's parameters: nearRange goes in flag4 and
        // looped in flag3. Swapping them would still compile.
        s.flag4 = nearRange;
        s.flag3 = looped;
        s.emitter3 = startFrame;
        g_gameServer->sendSoundPlay(sound_play_write(s));
    };
    g_soundEmitterNet.sendSoundStop = [](int32_t instanceId) {
        if (g_gameServer) g_gameServer->sendSoundStop(instanceId);
    };
    // Birds and their routes reach clients of 1.7.2 and later only.
    g_animalNet.sendAnimalRoute = [](int32_t client, const uint8_t* body, size_t size) {
        if (!g_gameServer) return;
        const std::vector<uint8_t> payload = body_message(ANIMAL_ROUTE_MSG, body, size);
        for (GameClientInfo* c : hook_clients(g_gameServer, client))
            if (c->kind == CLIENT_KIND_REMOTE && version_at_least(c, "1.7.2"))
                g_gameServer->sendToClientAcked(c, payload);
    };
    g_animalNet.sendBirdSpawn = [](int32_t client, const uint8_t* body, size_t size) {
        // Unlike a route, a bird's spawn also needs a linked lake and game; without either it is
        // dropped.
        if (!g_gameServer || !g_gameServer->linkedLake || !g_gameServer->linkedGame) return;
        const std::vector<uint8_t> payload = body_message(BIRD_SPAWN_MSG, body, size);
        for (GameClientInfo* c : hook_clients(g_gameServer, client))
            if (c->kind == CLIENT_KIND_REMOTE && version_at_least(c, "1.7.2"))
                g_gameServer->sendToClientAcked(c, payload);
    };
    g_gameAreaNet.sendPlanSegments = [](int32_t client, const uint8_t* body, size_t size) {
        if (!g_gameServer || !g_gameServer->linkedLake || !g_gameServer->linkedGame) return;
        // Area games are played from 1.7.2 on.
        const std::vector<uint8_t> payload = body_message(PLAN_SEGMENTS_MSG, body, size);
        for (GameClientInfo* c : hook_clients(g_gameServer, client))
            if (c->kind == CLIENT_KIND_REMOTE && version_at_least(c, "1.7.2"))
                g_gameServer->sendToClientAcked(c, payload);
    };
}

// Undoes installNetHooks. The sound hooks are cleared one by one, while the animal and area hooks
// are replaced whole by fresh defaults, which also resets any field installNetHooks did not set.
void GameServer::removeNetHooks() {
    g_soundEmitterNet.isHost = nullptr;
    g_soundEmitterNet.sendSoundPlay = nullptr;
    g_soundEmitterNet.sendSoundStop = nullptr;
    g_animalNet = AnimalNet{};
    g_gameAreaNet = GameAreaNet{};
}

void GameServer::sendToClientAcked(GameClientInfo* client, const std::vector<uint8_t>& payload) {
    // The last argument asks for acknowledgement; the animal and area hooks send through here.
    sendPayload(client, payload, false, true);
}
