// The next competition's set-up: the lake, the season, the day, the start
// time, the length and the start place (chosen for one lake or drawn at
// random by the automatic host), the game set-up of every participant, the
// game information the clients get, and the seats that let a player who
// left come back to the same human.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "career/cups/cup.h"
#include "core/list.h"
#include "core/random.h"
#include "core/text_table.h"
#include "core/version_number.h"
#include "host/game_client_info.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "net/messages/connection_messages.h"
#include "net/messages/game_messages.h"
#include "net/messages/lobby_messages.h"
#include "net/messages/message_catalogue.h"
#include "netplay/game_server.h"
#include "people/human.h"
#include "people/human_list.h"
#include "session/game.h"
#include "session/player.h"
#include "tackle/tackle_box.h"

namespace {

// Chooses a race and turns it and the connected players into a Cup. setupRaceForLake,
// setRaceFromMenus and selectRandomGame each end in setRaceSetup and then note season, start time
// and length as indexes into these tables. rebuildGameSetup copies the race from raceRecord_ into
// a new set-up, adds the participants and replaces setup_, which refreshLobby and sendGameInfoAll
// send to the remote clients. Each person added gets a seat pointing to his CupPlayer, so seats
// must not outlive their set-up. saveSeat stores a person's state in the seat, and findSeat
// matches a returning client to it.
const int32_t LENGTHS[6] = {600, 900, 1800, 3600, 5400, 7200};
struct StartTime {
    int32_t hour, minute;
};
// The order matters, as the code below uses fixed indexes: 4 (18:30) goes with game types 11 and
// 12, and 0 (7:30) with races of 90 minutes or more.
const StartTime START_TIMES[5] = {{7, 30}, {9, 20}, {12, 10}, {14, 20}, {18, 30}};
const int32_t SEASON_MONTHS[3] = {11, 1, 3};
const int32_t SET_A[] = {1, 3, 7, 11, 12};
const int32_t SET_B[] = {4, 5, 6, 9, 10, 13, 15, 16, 21, 22, 23, 24, 25};

// The table is in seconds and the argument in minutes: 30 becomes 1800 and gives index 2. A length
// that is not in the table, such as 45, gives index 1, so the index need not tell the race's real
// length.
int32_t length_index_of(int32_t minutes) {
    for (int32_t i = 0; i < 6; ++i)
        if (LENGTHS[i] == minutes * 60) return i;
    return 1;
}

bool sort_by_key_desc(GameClientInfo* a, GameClientInfo* b) {
    return a->intKey() > b->intKey();
}

bool offers(const LakeListEntry* entry, int32_t type) {
    return type >= 0 && type < GAME_TYPE_COUNT && entry->gameTypes[type] == 1;
}

// Two keys and the seat id: with both keys on both sides two of three must
// match, else the seat id alone.
bool seat_matches(const PlayerSeat& seat, int32_t addressKey, int32_t clientKey, int32_t seatId) {
    // A key of 0 means unknown. Were zeros compared as keys, two players without keys would match
    // each other on both.
    if (addressKey && clientKey && seat.addressKey && seat.clientKey) {
        // A player who returns from another address but with the same client key and seat id
        // scores 2 and matches. Another player at the same address, with his own key and id,
        // scores 1 and does not.
        const int32_t hits = (seat.addressKey == addressKey) + (seat.clientKey == clientKey) +
                             (seat.seatId == seatId);
        return hits >= 2;
    }
    return seat.seatId == seatId;
}

int32_t address_key(const GameClientInfo* c) {
    unsigned a, b, cc, d;
    char tail;
    // The extra %c catches anything after the fourth number: the scan then returns 5, not 4, and
    // the address gives no key. Parts 1, 2, 3 and 4 are packed as 0x01020304.
    if (std::sscanf(c->address, "%u.%u.%u.%u%c", &a, &b, &cc, &d, &tail) != 4) return 0;
    if (a > 255 || b > 255 || cc > 255 || d > 255) return 0;
    return static_cast<int32_t>(a << 24 | b << 16 | cc << 8 | d);
}

double host_lake_version(GameServer* host, const char* name) {
    double version = 0.0;
    if (GameClientInfo* h = host->getHostPlayer()) h->findLake(name, &version);
    if (version == 0.0)
        if (const LakeListEntry* e = lake_list_find(name)) version = e->version;
    return version;
}

} // namespace

// For season, startTime and lengthIdx, -1 leaves the choice to the server: season and start time
// are drawn, and the length is carried over. Larger or smaller values are clamped into range, so
// they can index the tables.
void GameServer::setupRaceForLake(const LakeListEntry* entry, int32_t season, int32_t startTime,
                                  int32_t lengthIdx) {
    if (!entry) return;
    season = std::clamp(season, -1, 2);
    startTime = std::clamp(startTime, -1, 4);
    lengthIdx = std::clamp(lengthIdx, -1, 5);
    // The length is settled in steps: 15 minutes, then the last chosen lengthIndex, then the
    // argument. Without an argument the race on record overrides these and also hands on its game
    // type and start place.
    int32_t minutes = lengthIndex >= 0 ? LENGTHS[lengthIndex] / 60 : 15;
    if (lengthIdx >= 0) minutes = LENGTHS[lengthIdx] / 60;
    int32_t type = 1, place = 0;
    if (lengthIdx < 0 && raceRecord_) {
        minutes = raceRecord_->length;
        type = raceRecord_->gameType;
        place = raceRecord_->startPlace;
    }
    // The place may come from a race on another lake, so it is checked against this lake's count
    // and falls back to the first.
    if (place >= entry->startPlaceCount) place = 0;
    // A type that this lake does not offer is replaced by the lowest-numbered one it does offer;
    // if it offers none, the type stays as it was.
    if (!offers(entry, type))
        for (int32_t t = 1; t < 100 && t < GAME_TYPE_COUNT; ++t)
            if (offers(entry, t)) {
                type = t;
                break;
            }
    // Gives -7 to 7, so the race falls on day 8 to 22, which exists in each of the months used.
    const int32_t dayOffset = random_int(15) - 7;
    int32_t s = random_int(3);
    if (season >= 0) s = season;
    const bool night = offers(entry, 11) || offers(entry, 12);
    const int32_t choices = night ? 4 : 3;
    if (startTime == 4 && !night) startTime = 1;
    // The results of these two draws are dropped, and the third one decides. It gives 1 to 3, or 1
    // to 4 on a lake that offers type 11 or 12; index 0 is never drawn.
    random_int(choices);
    random_int(choices);
    int32_t start = random_int(choices) + 1;
    if (startTime >= 0) start = startTime;
    // A race of 90 minutes or more starts at 7:30 instead of 9:20.
    if (minutes >= 90 && start == 1) start = 0;
    // From here type and start time are made to agree, and the order counts. A requested start
    // time wins over the type: asking for 12:10 turns type 11 into 1, and asking for 18:30 turns
    // type 1 into 11. After that the type wins: 11 and 12 force 18:30, and a drawn 18:30 with an
    // ordinary type goes back to 9:20.
    if (startTime >= 0 && startTime != 4 && (type == 11 || type == 12)) type = 1;
    if (startTime == 4 && type != 11 && type != 12 && type != 24 && type != 25) type = 11;
    if (type == 11 || type == 12) start = 4;
    if (start == 4 && type != 24 && type != 25 && type != 11 && type != 12) start = 1;
    std::string path = std::string("/") + entry->fileName;
    setRaceSetup(15 + dayOffset, SEASON_MONTHS[s], 0, START_TIMES[start].hour,
                 START_TIMES[start].minute, minutes, entry->displayName, path.c_str(),
                 host_lake_version(this, entry->displayName), type, place);
    // Set from the final values, not from the arguments, so that the indexes agree with the race
    // just set up.
    seasonIndex = s;
    startTimeIndex = start;
    lengthIndex = length_index_of(minutes);
}

// Nothing is drawn here: the day is always the 15th, and -1 is clamped to the first choice instead
// of meaning a free one. Game type and start place are passed on as given, so the caller has to
// pick ones that suit the lake.
void GameServer::setRaceFromMenus(const LakeListEntry* entry, int32_t season, int32_t startTime,
                                  int32_t lengthIdx, int32_t gameType, int32_t startPlace) {
    if (!entry) return;
    season = std::clamp(season, 0, 2);
    startTime = std::clamp(startTime, 0, 4);
    lengthIdx = std::clamp(lengthIdx, 0, 5);
    const std::string path = std::string("/") + entry->fileName;
    setRaceSetup(15, SEASON_MONTHS[season], 0, START_TIMES[startTime].hour,
                 START_TIMES[startTime].minute, LENGTHS[lengthIdx] / 60, entry->displayName,
                 path.c_str(), host_lake_version(this, entry->displayName), gameType, startPlace);
    seasonIndex = season;
    startTimeIndex = startTime;
    lengthIndex = lengthIdx;
}

// The host player's own list is rebuilt from the same entries, because host_lake_version looks
// there first. The argument must not be hostLakes_ itself, which is emptied before the copying
// starts.
void GameServer::setHostLakes(const List& lakes) {
    hostLakes_->clear();
    for (ListNode* n = lakes.head->next; n != lakes.tail; n = n->next)
        if (n->item) hostLakes_->append(n->item);
    GameClientInfo* host = getHostPlayer();
    if (!host) return;
    host->lakes.clear();
    for (ListNode* n = lakes.head->next; n != lakes.tail; n = n->next)
        if (const auto* e = static_cast<const LakeListEntry*>(n->item))
            host->lakes.push_back(ClientLake{e->displayName, e->version});
}

// The index is a position in g_humanList, so it has to be looked up again when that list changes.
// A client without a human of his name gets -1.
void GameServer::refreshHumanIndexes() {
    if (!g_humanList) return;
    for (GameClientInfo* c : recipients(2)) {
        human* h = g_humanList->findByName(c->name);
        c->humanIndex = h ? g_humanList->indexOf(h) : -1;
    }
}

int32_t GameServer::listPlayersInGame(std::vector<GameClientInfo*>* out) {
    std::vector<GameClientInfo*> players = recipients(2);
    // Replaces what out held, unlike listBotsInGame, which adds to it.
    if (out) *out = players;
    return static_cast<int32_t>(players.size());
}

bool GameServer::playersHaveLake(const LakeListEntry* entry) {
    if (!entry) return false;
    for (GameClientInfo* c : recipients(2)) {
        if (c->kind != CLIENT_KIND_REMOTE) continue;
        double version = 0.0;
        if (!c->findLake(entry->displayName, &version)) return false;
        // Versions are compared with a tolerance because they are floating point: 1.2 and 1.2005
        // count as the same, 1.2 and 1.21 do not. With no remote player in the game every lake
        // passes.
        if (std::fabs(version - entry->version) > 0.001) return false;
    }
    return true;
}

bool host_min_version_allows_areas() {
    if (!g_gameServer) return true;
    const std::string minimum = g_gameServer->getMinClientVersion();
    // With a server running, no minimum at all gives false, since clients of any version could
    // then join.
    return !minimum.empty() && version_compare(minimum.c_str(), "1.7.2") >= 0;
}

// lengthSeconds of -1 keeps the length of the race on record, or 15 minutes without one. If no
// lake is shared by all the players, the race set-up is cleared instead.
void GameServer::selectRandomGame(List* lakes, int32_t lengthSeconds) {
    if (!lakes) return;
    auto everyoneHas = [&](const LakeListEntry* e) { return playersHaveLake(e); };
    auto build = [&] {
        std::vector<const LakeListEntry*> out;
        for (ListNode* n = lakes->head->next; n != lakes->tail; n = n->next) {
            const auto* e = static_cast<const LakeListEntry*>(n->item);
            if (e && everyoneHas(e)) out.push_back(e);
        }
        return out;
    };
    std::vector<const LakeListEntry*> candidates = build();
    if (candidates.empty()) {
        clearRaceSetup();
        return;
    }
    auto recent = [&](const LakeListEntry* e) {
        return std::find(recentLakes.begin(), recentLakes.end(), e->displayName) !=
               recentLakes.end();
    };
    // With a single lake to choose from, the recent ones are not looked at. The loops run
    // backwards so that an erase does not shift entries still to be visited.
    if (candidates.size() > 1) {
        for (size_t i = candidates.size(); i-- > 0;)
            if (recent(candidates[i])) candidates.erase(candidates.begin() + static_cast<long>(i));
        // Every lake was recent, so the full list is used again without the latest one, and the
        // history starts afresh. With A, B and C all recent and C the last, the draw is between A
        // and B.
        if (candidates.empty()) {
            candidates = build();
            if (candidates.size() > 1 && !recentLakes.empty())
                for (size_t i = candidates.size(); i-- > 0;)
                    if (recentLakes.back() == candidates[i]->displayName)
                        candidates.erase(candidates.begin() + static_cast<long>(i));
            recentLakes.clear();
        }
    }
    const LakeListEntry* lakeEntry =
        candidates[static_cast<size_t>(random_int(static_cast<int>(candidates.size())))];
    uint8_t allowed[GAME_TYPE_COUNT] = {};
    // One draw in four uses SET_B, the others SET_A.
    if (random_int(4) == 0)
        for (int32_t t : SET_B)
            allowed[t] = 1;
    else
        for (int32_t t : SET_A)
            allowed[t] = 1;
    int32_t type = 1;
    if (!lake_list_random_game_type(lakeEntry, allowed, &type)) {
        // SET_A already holds these three, so this second try helps when SET_B was drawn and the
        // lake offers nothing from it. Type 1 is the last resort.
        allowed[1] = allowed[3] = allowed[7] = 1;
        if (!lake_list_random_game_type(lakeEntry, allowed, &type)) type = 1;
    }
    const int32_t place =
        lakeEntry->startPlaceCount > 0 ? random_int(lakeEntry->startPlaceCount) : 0;
    int32_t minutes = lengthSeconds / 60;
    if (lengthSeconds == -1) minutes = raceRecord_ ? raceRecord_->length : 15;
    const int32_t dayOffset = random_int(15) - 7;
    const int32_t s = random_int(3);
    int32_t start = 0;
    // The start index depends on the length: under 30 minutes it is 1 to 3, at 30 it is 1 or 2,
    // from 31 to 89 it is 1, and from 90 it is 0. So 3600 seconds are 60 minutes and start at
    // 9:20.
    if (minutes < 30) {
        random_int(3);
        random_int(3);
        start = random_int(3) + 1;
    } else if (minutes == 30) {
        random_int(2);
        random_int(2);
        start = random_int(2) + 1;
    } else {
        start = minutes < 90 ? 1 : 0;
    }
    if (type == 11 || type == 12) start = 4;
    std::string path = std::string("/") + lakeEntry->fileName;
    setRaceSetup(15 + dayOffset, SEASON_MONTHS[s], 0, START_TIMES[start].hour,
                 START_TIMES[start].minute, minutes, lakeEntry->displayName, path.c_str(),
                 host_lake_version(this, lakeEntry->displayName), type, place);
    seasonIndex = s;
    startTimeIndex = start;
    lengthIndex = length_index_of(minutes);
}

void GameServer::rebuildGameSetup() {
    // The seats point to players of the set-up about to be replaced, so they go first; addSeat
    // fills the list again below.
    seats_.clear();
    std::vector<GameClientInfo*> players, waiting;
    // Clients and local entries are split alike into players and waiting, web admins left out. The
    // stable sort keeps the order of entries with equal keys.
    for (auto& c : clients_)
        if (c) (c->inGame ? players : waiting).push_back(c.get());
    for (auto& c : localEntries_)
        if (c->kind != CLIENT_KIND_WEB_ADMIN) (c->inGame ? players : waiting).push_back(c.get());
    std::stable_sort(players.begin(), players.end(), sort_by_key_desc);
    std::stable_sort(waiting.begin(), waiting.end(), sort_by_key_desc);
    auto setup = std::make_unique<Cup>();
    uint32_t id = 0;
    do {
        const uint32_t low = static_cast<uint32_t>(random_int(0xFFFF));
        const uint32_t high = static_cast<uint32_t>(random_int(0x7FFF));
        // The low draw fills the lower 16 bits and the high one the bits above: 0x1234 and 0x0056
        // give the name "#ID:00561234".
        id = low | high << 16;
    } while (id == 0 || id == 123456789);
    std::snprintf(setup->name, sizeof setup->name, "#ID:%08x", id);
    // The race stands in the set-up before anyone is selected, so that the
    // lobby shows its lake, type and date from the start.
    if (raceRecord_) {
        const CupRace* r = raceRecord_.get();
        setup->raceLength = r->length;
        // The race record keeps the lake as "/name"; a cup's race names
        // its lake file without a folder (its readers refuse any other).
        const char* file = r->lakeFileName[0] == '/' ? r->lakeFileName + 1 : r->lakeFileName;
        CupRace* race =
            setup->addRace(r->day, r->month, r->year, r->hour, r->minute, r->lakeDisplayName, file,
                           r->lakeVersion, r->gameType, r->startPlace);
        if (race) {
            race->weather = r->weather;
            race->flags = r->flags;
        }
    }
    if (!players.empty()) {
        setup->fillNamePools();
        setup->mergeNamePoolOneIntoTwo();
        // The names of waiting people are taken out too, so that a bot named from a pool does not
        // get the name of somebody present.
        for (auto* list : {&players, &waiting})
            for (GameClientInfo* c : *list)
                for (auto& pool : setup->pools)
                    name_pool_remove(c->name, &pool);
    }
    int32_t botsHandled = 0;
    for (GameClientInfo* c : players) {
        if (c->spectator) continue;
        int32_t model = c->clothesColour;
        if (model <= 0) model = random_int(22) + 1;
        // Values from 52 to 99 and above 2000 become 51, while 100 to 2000 pass unchanged. Zero or
        // less has already been replaced by a draw from 1 to 22.
        if (model > 51 && (model < 100 || model > 2000)) model = 51;
        if (c->kind != CLIENT_KIND_BOT) {
            const int32_t pid = setup->addPlayer(c->name, model, true, c->level, 0, -1);
            CupPlayer* p = setup->findPlayerById(pid);
            if (!p) continue;
            std::snprintf(p->teamName, sizeof p->teamName, "%s", c->team);
            std::snprintf(p->nationality, sizeof p->nationality, "%s", c->nationality);
            p->selectedAuger = c->augerChoice;
            applyLureAvailability(p);
            // The remote client is told its seat id, one of the three things findSeat compares
            // when he comes back, so the seat has to be made before the message.
            c->seatId = addSeat(p, c);
            if (c->kind == CLIENT_KIND_REMOTE)
                sendPayload(
                    c, value_message_write(SETTING_VALUE_MSG, static_cast<uint32_t>(c->seatId)),
                    false, false);
            continue;
        }
        CupPlayer* p = nullptr;
        if (std::strcmp(c->name, "") != 0 && std::strncmp(c->name, "No name", 7) != 0) {
            p = setup->findPlayerById(setup->addPlayer(c->name, model, false, c->level, 0, -1));
            if (p) std::snprintf(p->teamName, sizeof p->teamName, "%s", c->team);
        } else {
            std::vector<const CupRosterEntry*>* pool = nullptr;
            // Levels 2, 4 and 7 each have their own pool. If pool 0 has entries it is used in
            // place of any of these, and the bot then gets skill 5 instead of the entry's. Other
            // levels have no pool and go to the numbered names below.
            if (c->level == 2) pool = &setup->pools[3];
            if (c->level == 4) pool = &setup->pools[2];
            if (c->level == 7) pool = &setup->pools[1];
            const bool fromOne = pool && !setup->pools[0].empty();
            if (fromOne) pool = &setup->pools[0];
            if (pool && !pool->empty()) {
                const size_t at = static_cast<size_t>(random_int(static_cast<int>(pool->size())));
                const CupRosterEntry* e = (*pool)[at];
                // The entry leaves the pool so that the next bot cannot draw it too; e stays
                // usable, because the pool holds just pointers.
                pool->erase(pool->begin() + static_cast<long>(at));
                // Looks run from 2 to 14 by the number of players already added: 1 gives 2, 13
                // gives 14 and 14 gives 2 again. With none added the sum is 1, which is raised to
                // 2 below.
                const int32_t look = (static_cast<int32_t>(setup->players.size()) - 1) % 13 + 2;
                p = setup->findPlayerById(setup->addPlayer(e->name, look < 2 ? 2 : look, false,
                                                           fromOne ? 5 : e->skill, 0,
                                                           e->voiceFlag ? 3 : -1));
            }
            if (!p) {
                char name[64];
                // The count covers bots alone, as the branch for people leaves the loop early. The
                // number goes up until no client has the name.
                int32_t number = botsHandled;
                do {
                    std::snprintf(name, sizeof name, "%s %d", get_text(323), number++);
                } while (findClientByName(name));
                p = setup->findPlayerById(setup->addPlayer(name, model, false, c->level, 0, -1));
            }
            if (p) {
                // The client takes over the name chosen in the set-up, because
                // refreshSetupHumanFlags later pairs the two by name.
                c->setName(p->name);
                c->setTeam(p->teamName);
                c->level = std::clamp(p->skill + p->skillBonus, 1, 10);
            }
        }
        ++botsHandled;
    }
    // Every participant keeps a result of the race (its bag during play).
    setup->setRaceCountAll();
    oldSeats_.clear();
    // The move destroys the former set-up, so cup, a plain pointer to what setup_ owns, must be
    // set again at once. Pointers to the old Cup kept elsewhere are no longer valid.
    setup_ = std::move(setup);
    cup = setup_.get();
}

void GameServer::refreshSetupHumanFlags() {
    if (!setup_) return;
    for (CupPlayer* p : setup_->players) {
        GameClientInfo* c = findClientByName(p->name);
        if (!c)
            for (auto& l : localEntries_)
                if (std::strcmp(l->name, p->name) == 0) c = l.get();
        // A participant whose client is not found counts as human, so somebody who has left is not
        // turned into a bot.
        p->humanPlayer = c && c->kind == CLIENT_KIND_BOT ? 0 : 1;
    }
}

// The people in the lobby who are not in the game, as the web player list
// shows them: the hosting player first, then the waiting players longest
// waiting first; spectators are left out.
std::vector<std::string> GameServer::waitingNames() {
    std::vector<std::string> names;
    GameClientInfo* host = getHostPlayer();
    if (host && !host->inGame) names.push_back(host->displayName());
    // A name that begins with "Spectator", in upper or lower case, is left out even when the
    // spectator flag is not set.
    for (GameClientInfo* c : remoteClients(1))
        if (!c->spectator && strncasecmp(c->name, "Spectator", 9) != 0)
            names.push_back(c->displayName());
    return names;
}

void GameServer::sendGameInfo(const std::vector<GameClientInfo*>& clients, Cup* setup,
                              uint32_t flagA, uint32_t flagB) {
    std::vector<uint8_t> blob;
    if (setup) {
        int variant = 1;
        // Variant 3 is used just for game types 28 and 29 when flagA is 0. Without a set-up the
        // message still goes out, with no set-up data but with the waiting names.
        if (flagA == 0 && setup->raceCount() > 0 &&
            (setup->race(0)->gameType == 28 || setup->race(0)->gameType == 29))
            variant = 3;
        blob = setup->serialize(true, 1, variant);
    }
    const std::vector<uint8_t> payload = game_info_write(
        flagA, flagB, blob.empty() ? nullptr : blob.data(), blob.size(), waitingNames());
    // Each message is the whole lobby: one still waiting for its turn is
    // replaced, so a burst of changes leaves no queue of stale copies for
    // the chat to wait behind.
    for (GameClientInfo* c : clients)
        if (c->kind == CLIENT_KIND_REMOTE) sendLatestPayload(c, payload);
}

// The waiting players get the set-up as well, never as a game in
// progress: their lobby shows the next competition's lake, type and date
// and who takes part.
void GameServer::sendGameInfoAll() {
    // Has to come before the sends, which serialize the set-up as it stands at that moment.
    refreshSetupHumanFlags();
    sendGameInfo(remoteClients(1), setup_.get(), 1, 0);
    std::vector<GameClientInfo*> fresh;
    // Players whose gameState is no longer 0 are passed over, so they get neither this game
    // information nor the lures.
    for (GameClientInfo* c : recipients(2))
        if (c->kind == CLIENT_KIND_REMOTE && c->gameState == 0) fresh.push_back(c);
    sendGameInfo(fresh, setup_.get(), 1, 1);
    sendLureAvailability(fresh);
}

// Zero builds a new set-up, with a new id, new seats and newly drawn names for nameless bots; any
// other value sends the present one again with just its human flags renewed.
void GameServer::refreshLobby(int32_t keepSetup) {
    if (keepSetup)
        refreshSetupHumanFlags();
    else
        rebuildGameSetup();
    sendGameInfo(remoteClients(1), setup_.get(), 0, 0);
    sendGameInfo(recipients(2), setup_.get(), 0, 0);
}

void GameServer::sendLureAvailability(const std::vector<GameClientInfo*>& clients) {
    // A scratch player with no lures goes through the same rule as the real ones, so what it ends
    // up with is what the rule alone grants.
    CupPlayer fresh;
    for (uint8_t& l : fresh.lures)
        l = 0;
    applyLureAvailability(&fresh);
    uint8_t flags[3][16];
    for (int32_t i = 0; i < 48; ++i)
        flags[i / 16][i % 16] = fresh.lures[i] ? 1 : 0;
    const std::vector<uint8_t> payload = lure_availability_write(flags);
    for (GameClientInfo* c : clients)
        if (c->kind == CLIENT_KIND_REMOTE && version_compare(c->version, "1.3.6") >= 0)
            sendLatestPayload(c, payload);
}

// Seats.

int32_t GameServer::addSeat(CupPlayer* player, GameClientInfo* client) {
    int32_t addressKey = client ? address_key(client) : 0;
    int32_t clientKey = client ? client->clientKey : 0;
    // The id is at least 1, so a real seat never has id 0.
    int32_t id = random_int(0x0FFFFFFF) + 1;
    // The search starts again from the first seat after each clash, since the new id and the
    // cleared keys have to be checked against all of them. Once the keys are 0 just the ids are
    // compared, so a fresh id settles it.
    for (bool clash = true; clash;) {
        clash = false;
        for (auto& s : seats_)
            if (seat_matches(*s, addressKey, clientKey, id)) {
                // Two players that look alike: neither seat trusts its keys.
                s->addressKey = s->clientKey = 0;
                addressKey = clientKey = 0;
                id = random_int(0x0FFFFFFF) + 1;
                clash = true;
                break;
            }
    }
    seats_.push_back(std::make_unique<PlayerSeat>(id, addressKey, clientKey, player));
    return id;
}

PlayerSeat* GameServer::findSeat(GameClientInfo* client) {
    if (!client) return nullptr;
    const int32_t addressKey = address_key(client);
    for (auto& s : seats_)
        if (seat_matches(*s, addressKey, client->clientKey, client->seatId)) return s.get();
    return nullptr;
}

PlayerSeat* GameServer::findSeatByName(const char* name) {
    for (auto& s : seats_)
        if (s->cupPlayer && name && std::strcmp(s->cupPlayer->name, name) == 0) return s.get();
    return nullptr;
}

// Without a client the seat is looked up by the person's name. Place and heading are stored before
// the tackle is looked at, so a person without a tackle box still keeps his position.
void GameServer::saveSeat(GameClientInfo* client, human* person) {
    if (!person) return;
    PlayerSeat* seat = client ? findSeat(client) : findSeatByName(person->name);
    if (!seat) return;
    seat->flag = 1;
    seat->saveTime = static_cast<int32_t>(gameTimer ? gameTimer->currentTime : 0);
    seat->x = person->x;
    seat->y = person->y;
    seat->heading = static_cast<int32_t>(person->heading);
    TackleBox* box = person->tackle;
    if (!box) return;
    seat->tackleItem = box->activeLureGroup() * 16 + box->activeLureIndex();
    CupPlayer* p = seat->cupPlayer;
    if (!p) return;
    for (int32_t i = 0; i < 48; ++i)
        p->lures[i] = box->lures[i] && box->lures[i]->available ? 1 : 0;
    for (int32_t b = 0; b < 10; ++b) {
        // -1 marks a bait without stock.
        const BaitItem* bait = box->bait(b);
        p->baits[b] = bait && bait->hasStock() ? bait->amount() : -1;
    }
    for (int32_t r = 0; r < ROD_COUNT && r < CUP_RODS; ++r)
        p->rods[r] = box->rods[r] && box->rods[r]->owned ? 1 : 0;
    for (int32_t d = 0; d < 2; ++d) {
        const DrillSlot* slot = box->drill(d);
        // 0 means no drill, so a drill with dullness 0 is stored as -1 to tell the two apart; any
        // other dullness is stored as it is.
        p->equipment[d] = !slot || !slot->present ? 0 : slot->dullness == 0 ? -1 : slot->dullness;
    }
}

// The bag belongs to the running game's player, who is found through the id of the seat's
// CupPlayer. The result is null when the seat, the set-up, the game or that player is missing.
pussi* GameServer::seatCatchBag(PlayerSeat* seat) {
    if (!seat || !seat->cupPlayer || !setup_ || !linkedGame) return nullptr;
    Player* p = linkedGame->findPlayerByCupIndex(seat->cupPlayer->id);
    return p ? p->catchBag() : nullptr;
}

void GameServer::sendRodSetup(GameClientInfo* client, PlayerSeat* seat) {
    // A selectedRod of 255 means there is no rod set-up to send.
    if (!client || !seat || seat->selectedRod == 255) return;
    // Version 1.3.6 itself is left out here, although sendLureAvailability accepts it.
    if (version_compare(client->version, "1.3.6") <= 0) return;
    RodSetupBody rods;
    for (int32_t i = 0; i < 4; ++i) {
        // The first index of seat->rods picks the property and the second the rod, so rods[2][1]
        // is the bait of the second rod.
        rods.group[i] = seat->rods[0][i];
        rods.index[i] = seat->rods[1][i];
        rods.bait[i] = seat->rods[2][i];
        rods.settings[i] = seat->rods[3][i];
    }
    rods.selected = seat->selectedRod;
    sendPayload(client, rod_setup_write(rods), false, true);
}
