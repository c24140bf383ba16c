/*
 * Implements the cup: its players, teams and races, the opponents drawn for it, and the helpers
 * for standings and team information. A cup owns its players, races and teams through raw
 * pointers, and a player or team owns its race results. Bags, race games and standings are reached
 * through hooks, and work that needs an unset hook is left out. Races have to finish in list
 * order, since the count of finished races is used as the index of the next one.
 * cup_recompute_standings rebuilds totals and teams and sorts the lists that the rank functions
 * read.
 */
#include "career/cups/cup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>

#include "career/cups/cup_links.h"
#include "career/player_label.h"
#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/charset.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/version.h"

Cup* g_currentCup = nullptr;
Cup* g_teamInfo = nullptr;
// Has to be set before the first result is created and stay set until the last is destroyed: the
// constructor makes bags, and the destructor frees them, only through this table.
const CupBagOps* g_cupBagOps = nullptr;
CupRaceGames g_cupRaceGames;
int32_t (*g_cupRandomVoice)() = nullptr;

// The first four lures of each group come with every new player.
const uint8_t g_standardLureAvailability[CUP_LURE_FLAGS] = {
    1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
    1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
    1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

namespace {

constexpr int32_t kVoiceCount = 6;
constexpr int32_t kFemaleVoice = 3;
constexpr int32_t kClothesCycle = 13;
constexpr int8_t kMinimumBait[CUP_BAITS] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// Copies at most limit bytes and never more than size - 1, so the result is always terminated;
// size must be at least 1. Null text gives an empty string. memmove allows the source to overlap
// the buffer, as when a name is copied onto itself.
void copy_cut(char* out, size_t size, const char* text, size_t limit) {
    const char* t = text ? text : "";
    const size_t n = std::min(std::strlen(t), std::min(limit, size - 1));
    std::memmove(out, t, n);
    out[n] = 0;
}

// The loop stops at the end of the shorter text, and the last comparison then holds only if both
// ended together: "Ann" and "anna" differ. The casts keep bytes above 127 from reaching tolower as
// negative numbers.
bool same_ignoring_case(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// Draws among all voices but 3, which entry_voice gives to roster entries with the voice flag. An
// installed hook replaces the draw.
int32_t random_voice() {
    if (g_cupRandomVoice) return g_cupRandomVoice();
    static const int32_t kVoices[5] = {0, 1, 2, 4, 5};
    return kVoices[random_int(5)];
}

void free_results(std::vector<CupRaceResult*>* results) {
    for (CupRaceResult* r : *results)
        delete r;
    results->clear();
}

bool g_rostersConverted = false;

// The names are converted in place in the shared rosters, so the flag is needed: a second pass
// would run the conversion over text that is already in the game character set.
void convert_rosters() {
    if (g_rostersConverted) return;
    g_rostersConverted = true;
    for (int32_t p = 0; p < 4; ++p)
        for (int32_t i = 0; i < g_cupRosterSizes[p]; ++i)
            charset_latin1_to_game(g_cupRosters[p][i].name);
}

} // namespace

// ---- CupRaceResult ----

CupRaceResult::CupRaceResult() {
    if (!g_cupBagOps) return;
    for (pussi*& bag : bags)
        bag = g_cupBagOps->create();
}

CupRaceResult::~CupRaceResult() {
    if (!g_cupBagOps) return;
    for (pussi*& bag : bags) {
        if (bag) g_cupBagOps->destroy(bag);
        bag = nullptr;
    }
}

// ---- CupPlayer ----

CupPlayer::CupPlayer(int32_t raceCount) {
    std::memcpy(lures, g_standardLureAvailability, sizeof lures);
    std::fill(std::begin(baits), std::end(baits), -1);
    std::fill(std::begin(rods), std::end(rods), -1);
    equipment[0] = equipment[1] = -1;
    // Voice 3 can come up here too. addPlayer overwrites the draw unless its voice argument is -1.
    voice = random_int(kVoiceCount);
    setRaceCount(raceCount);
}

CupPlayer::~CupPlayer() {
    free_results(&results);
}

// Any change of the count throws away all stored results, also when it grows: going from 3 to 4
// races gives four new empty ones. The same count leaves them alone, and a negative count is taken
// as 0.
void CupPlayer::setRaceCount(int32_t n) {
    n = std::max(n, 0);
    if (n == raceCount()) return;
    free_results(&results);
    for (int32_t i = 0; i < n; ++i)
        results.push_back(new CupRaceResult());
}

CupRaceResult* CupPlayer::result(int32_t race) const {
    return race >= 0 && race < raceCount() ? results[race] : nullptr;
}

// Lures already unlocked stay so, since flags are only ever set here. Baits are raised to the
// minimum of 1 but not lowered: -1 and 0 become 1, while 5 stays 5. Rods all become 1 and the
// equipment goes back to -1.
void CupPlayer::giveStartTackle(bool allLures) {
    for (int32_t i = 0; i < CUP_LURE_FLAGS; ++i)
        if (allLures || g_standardLureAvailability[i]) lures[i] = 1;
    for (int32_t i = 0; i < CUP_BAITS; ++i)
        if (baits[i] == 0 || baits[i] == -1 || baits[i] < kMinimumBait[i])
            baits[i] = kMinimumBait[i];
    std::fill(std::begin(rods), std::end(rods), 1);
    std::fill(std::begin(equipment), std::end(equipment), -1);
}

void CupPlayer::copyTackleFrom(const CupPlayer& other) {
    for (int32_t i = 0; i < CUP_LURE_FLAGS; ++i)
        lures[i] = other.lures[i] ? 1 : 0;
    std::memcpy(baits, other.baits, sizeof baits);
    std::memcpy(equipment, other.equipment, sizeof equipment);
}

void CupPlayer::formatLabel(char* buffer, size_t size) const {
    format_player_label(buffer, size, name, teamName, nationality);
}

// ---- CupTeam ----

CupTeam::CupTeam(const char* teamName) : name(teamName ? teamName : "") {}

CupTeam::~CupTeam() {
    free_results(&results);
}

// Only adds, unlike the player's version: results already there are kept, and a smaller count
// changes nothing.
void CupTeam::setRaceCount(int32_t n) {
    while (static_cast<int32_t>(results.size()) < n)
        results.push_back(new CupRaceResult());
}

// ---- CupRace ----

CupRace::CupRace() {
    weather.setDefaults();
}

int32_t CupRace::collectPrizesFor(std::vector<CupRacePrize*>* out, int32_t placing,
                                  bool biggestFish, bool mostSpecies) {
    // Placing 0 wins nothing, not even the prizes for the biggest fish or the most species.
    if (placing == 0) return 0;
    int32_t n = 0;
    const int32_t count = std::clamp(prizeCount, 0, CUP_PRIZE_SLOTS);
    for (int32_t i = 0; i < count; ++i) {
        CupRacePrize& p = prizes[i];
        if (!p.active) continue;
        // A slot for placings 1 to 3 is won by placing 2. One participant can win several slots,
        // and each is counted. The pointers handed out lead into this race's own prizes, so they
        // are valid only as long as the race is.
        const bool wins = (p.rule == 0 && p.firstPlacing <= placing && placing <= p.lastPlacing) ||
                          (p.rule == 1 && biggestFish) || (p.rule == 2 && mostSpecies);
        if (!wins) continue;
        ++n;
        if (out) out->push_back(&p);
    }
    return n;
}

// ---- Cup ----

Cup::Cup() {
    for (uint8_t& v : randomTable)
        v = static_cast<uint8_t>(random_int(CUP_RANDOM_TABLE_MAX + 1));
    std::sscanf(PV_VERSION_TEXT, "v%f", &programVersion);
}

Cup::~Cup() {
    clearPlayers();
    clearRaces();
    clearTeams();
}

// Numbering starts again as well, so the next player gets id 1 and an id kept from before may then
// name someone else.
void Cup::clearPlayers() {
    for (CupPlayer* p : players)
        delete p;
    players.clear();
    nextId = 0;
}

void Cup::clearRaces() {
    for (CupRace* r : races)
        delete r;
    races.clear();
}

void Cup::clearTeams() {
    for (CupTeam* t : teams)
        delete t;
    teams.clear();
}

// Ids start at 1 and follow the order of adding. The player gets one result slot per race the cup
// has now, so races added later need setRaceCountAll. The id is returned, not the player, because
// the list is later sorted by standing.
int32_t Cup::addPlayer(const char* playerName, int32_t clothesColour, bool human,
                       int32_t playerSkill, int32_t ownerId, int32_t voiceSet) {
    auto* p = new CupPlayer(raceCount());
    p->id = ++nextId;
    copy_cut(p->name, sizeof p->name, playerName, CUP_PLAYER_TEXT - 1);
    p->clothes = clothesColour;
    p->humanPlayer = human ? 1 : 0;
    p->skill = playerSkill;
    p->owner = ownerId;
    if (voiceSet != -1) p->voice = voiceSet;
    players.push_back(p);
    return p->id;
}

// A negative date or time argument keeps the default of a new race. The length is taken from the
// cup at this moment, so a later change of raceLength does not reach the race. Players' result
// slots are not extended here; setRaceCountAll does that and clears their earlier results.
CupRace* Cup::addRace(int32_t day, int32_t month, int32_t year, int32_t hour, int32_t minute,
                      const char* lakeDisplayName, const char* lakeFileName, double lakeVersion,
                      int32_t gameType, int32_t startPlace) {
    auto* r = new CupRace();
    if (day >= 0) r->day = day;
    if (month >= 0) r->month = month;
    if (year >= 0) r->year = year;
    if (hour >= 0) r->hour = hour;
    if (minute >= 0) r->minute = minute;
    r->length = raceLength;
    r->weather.randomize(cup_game_month(r->month));
    copy_cut(r->lakeDisplayName, sizeof r->lakeDisplayName, lakeDisplayName, CUP_TEXT - 1);
    copy_cut(r->lakeFileName, sizeof r->lakeFileName, lakeFileName, CUP_TEXT - 1);
    r->lakeVersion = static_cast<float>(lakeVersion);
    r->gameType = gameType;
    r->startPlace = startPlace;
    races.push_back(r);
    return r;
}

void Cup::setRaceCountAll() {
    for (CupPlayer* p : players)
        p->setRaceCount(raceCount());
}

CupPlayer* Cup::findPlayerById(int32_t playerId) {
    for (CupPlayer* p : players)
        if (p->id == playerId) return p;
    return nullptr;
}

CupPlayer* Cup::findHumanPlayer() {
    for (CupPlayer* p : players)
        if (p->humanPlayer) return p;
    return nullptr;
}

CupPlayer* Cup::findPlayerByName(const char* playerName) {
    if (!playerName) return nullptr;
    for (CupPlayer* p : players)
        if (std::strcmp(p->name, playerName) == 0) return p;
    return nullptr;
}

CupPlayer* Cup::findProfilePlayer() {
    for (CupPlayer* p : players)
        if (p->owner != 0) return p;
    return nullptr;
}

CupTeam* Cup::findTeamByName(const char* teamName) {
    if (!teamName) return nullptr;
    for (CupTeam* t : teams)
        if (t->name == teamName) return t;
    return nullptr;
}

int32_t Cup::ownerProfileId() {
    CupPlayer* p = findProfilePlayer();
    return p ? p->owner : 0;
}

// Counts finished flags wherever they stand in the list and also stores the number in
// finishedCount.
int32_t Cup::countFinishedRaces() {
    int32_t n = 0;
    for (CupRace* r : races)
        if (r->finished) ++n;
    finishedCount = n;
    return n;
}

CupRace* Cup::race(int32_t index) const {
    return index >= 0 && index < raceCount() ? races[index] : nullptr;
}

// With three races of which the first two are finished, the count 2 is the index of the third.
// When all are finished the index is past the end and race returns null.
CupRace* Cup::nextRace() {
    return race(countFinishedRaces());
}

// cup_recompute_standings reorders the player list, so this goes through a map to get back the
// order of adding. If two players shared an id, only the first would be listed.
void Cup::collectPlayersById(std::vector<CupPlayer*>* out) {
    std::map<int32_t, CupPlayer*> byId;
    for (CupPlayer* p : players)
        byId.emplace(p->id, p);
    for (auto& [id, p] : byId)
        out->push_back(p);
}

void Cup::collectTeamMembers(std::vector<CupPlayer*>* out, const char* teamName) {
    std::vector<CupPlayer*> all;
    collectPlayersById(&all);
    for (CupPlayer* p : all)
        if (teamName && std::strcmp(p->teamName, teamName) == 0) out->push_back(p);
}

// Lists each non-empty team name once, in the order of its member with the lowest id. Names
// differing only in case count as separate teams. outCounts, when given, gets one member count per
// name added, so both lists should start empty to stay parallel.
void Cup::collectTeamNames(std::vector<std::string>* outNames, std::vector<int32_t>* outCounts) {
    std::vector<CupPlayer*> all;
    collectPlayersById(&all);
    for (CupPlayer* p : all) {
        if (!p->teamName[0]) continue;
        if (std::find(outNames->begin(), outNames->end(), p->teamName) != outNames->end()) continue;
        outNames->push_back(p->teamName);
        if (!outCounts) continue;
        int32_t members = 0;
        for (CupPlayer* q : players)
            if (std::strcmp(q->teamName, p->teamName) == 0) ++members;
        outCounts->push_back(members);
    }
}

int32_t Cup::scoringKind(int32_t* factor) const {
    int32_t kind = 0, f = 1;
    switch (cupType) {
    case 4:
    case 13:
        kind = 1, f = 2;
        break;
    case 5:
        kind = 4, f = 2;
        break;
    case 11:
        kind = 2, f = 2;
        break;
    default:
        break;
    }
    if (factor) *factor = f;
    return kind;
}

void Cup::resetTotals() {
    for (CupPlayer* p : players)
        p->total = 0;
    clearTeams();
}

Game* Cup::createRaceGame(int32_t raceIndex, bool withPlayers) {
    if (!g_cupRaceGames.create || !race(raceIndex)) return nullptr;
    return g_cupRaceGames.create(this, raceIndex, withPlayers);
}

// Writes into the slot of the first unfinished race, so it must run before that race is marked
// finished; afterwards the result would land in the next slot. With all races finished, or an
// unknown id, nothing is stored. state[0] is the reverse of counts: 1 means the result does not
// count.
void Cup::storeRaceResult(bool counts, int32_t playerId, pussi* bag) {
    CupPlayer* p = findPlayerById(playerId);
    CupRaceResult* r = p ? p->result(countFinishedRaces()) : nullptr;
    if (!r) return;
    r->state[0] = counts ? 0 : 1;
    if (g_cupBagOps && bag && r->bags[0]) {
        // The bag is copied by writing it to a block and reading that into the slot's own bag, so
        // the caller keeps its bag and the two share nothing.
        std::vector<uint8_t> block = g_cupBagOps->write(bag, 3);
        g_cupBagOps->read(r->bags[0], block.data(), block.size());
    }
    changed = 1;
}

// Brings the cup's copy of the profile player up to date and tells whether anything changed. A
// profile that cannot be found, which includes having no settings or campaign manager, cuts the
// link by setting the owner to 0. In a team cup only that check is made and no names are copied.
bool Cup::syncProfilePlayer() {
    CupPlayer* p = findProfilePlayer();
    if (!p) return false;
    CampaignPlayer* profile = g_settings && g_settings->campaignManager
                                  ? g_settings->campaignManager->findPlayerById(p->owner)
                                  : nullptr;
    if (!profile) {
        p->owner = 0;
        changed = 1;
        return true;
    }
    if (isTeamCup()) return false;
    bool any = false;
    auto take = [&any](char* field, size_t size, const char* from, size_t limit) {
        if (std::strcmp(field, from ? from : "") == 0) return;
        copy_cut(field, size, from, limit);
        any = true;
    };
    // The cup itself is named after the profile, so renaming the profile renames the cup too.
    take(name, sizeof name, profile->name, CUP_TEXT - 1);
    take(p->name, sizeof p->name, profile->name, CUP_PLAYER_TEXT - 1);
    take(p->teamName, sizeof p->teamName, profile->teamName, CUP_PLAYER_TEXT - 1);
    take(p->nationality, sizeof p->nationality, profile->nationality, CUP_PLAYER_TEXT - 1);
    if (profile->cupPlayer && p->clothes != profile->cupPlayer->clothes) {
        p->clothes = profile->cupPlayer->clothes;
        any = true;
    }
    if (any) changed = 1;
    return any;
}

// ---- opponents ----

void Cup::fillNamePools() {
    convert_rosters();
    for (int32_t p = 0; p < 4; ++p) {
        // The pools hold pointers into the rosters, not copies. Taking an entry out of a pool
        // leaves the roster whole, and filling again brings it back.
        pools[p].clear();
        for (int32_t i = 0; i < g_cupRosterSizes[p]; ++i)
            pools[p].push_back(&g_cupRosters[p][i]);
    }
}

// Adds the first roster itself, not what is left in pools[0], so it belongs right after
// fillNamePools: an entry drawn before would become available again. With pools[0] empty,
// addRandomOpponent goes by its level.
void Cup::mergeNamePoolOneIntoTwo() {
    for (int32_t i = 0; i < g_cupRosterSizes[0]; ++i)
        pools[1].push_back(&g_cupRosters[0][i]);
    pools[0].clear();
}

void name_pool_remove(const char* name, std::vector<const CupRosterEntry*>* pool) {
    if (!name || !pool) return;
    pool->erase(std::remove_if(
                    pool->begin(), pool->end(),
                    [name](const CupRosterEntry* e) { return same_ignoring_case(e->name, name); }),
                pool->end());
}

namespace {

// The entry leaves the pool, so it is not drawn again until the pools are refilled.
const CupRosterEntry* take_random(std::vector<const CupRosterEntry*>* pool) {
    if (pool->empty()) return nullptr;
    const int32_t i = random_int(static_cast<int32_t>(pool->size()));
    const CupRosterEntry* e = (*pool)[i];
    pool->erase(pool->begin() + i);
    return e;
}

int32_t entry_voice(const CupRosterEntry* e) {
    return e->voiceFlag ? kFemaleVoice : random_voice();
}

} // namespace

// pools[0] is used up first, whatever the level; after that level 2 draws from pools[1], level 1
// from pools[2] and other levels from pools[3]. An entry from pools[0] gets skill 5 unless the
// level is 2. Clothes are 1 for the first player, then run from 2 to 14 and start again: the 15th
// player gets 2. Returns -1 when the chosen pool is empty.
int32_t Cup::addRandomOpponent(int32_t level) {
    std::vector<const CupRosterEntry*>* pool = &pools[3];
    if (level == 1) pool = &pools[2];
    if (level == 2) pool = &pools[1];
    const bool fromOne = !pools[0].empty();
    if (fromOne) pool = &pools[0];
    const CupRosterEntry* e = take_random(pool);
    if (!e) return -1;
    const int32_t clothesColour =
        players.empty() ? 1 : (static_cast<int32_t>(players.size()) - 1) % kClothesCycle + 2;
    const int32_t s = fromOne && level != 2 ? 5 : e->skill;
    return addPlayer(e->name, clothesColour, false, s, 0, entry_voice(e));
}

void Cup::generatePlayers() {
    if (cupType == CUP_TYPE_PERAJARVI) {
        const int32_t v = random_voice();
        for (const CupSpecialOpponent& o : g_cupSpecialOpponents) {
            const int32_t id = addPlayer(o.name, o.clothes, false, o.skill, 0, v);
            // These names come from their own table, which convert_rosters does not touch, so each
            // player's copy is converted here.
            if (CupPlayer* p = findPlayerById(id)) charset_latin1_to_game(p->name);
        }
        return;
    }
    // One row per difficulty: how many to draw for each of the three groups, then how many entries
    // of pools[0] to keep. Those kept are drawn first and count towards the groups. With {0, 6, 3,
    // 2} and well-filled pools, two come from pools[0] with skill 5, four from pools[2] and three
    // from pools[3], nine in all.
    static const int32_t kGroups[3][4] = {{0, 0, 5, 0}, {0, 6, 3, 2}, {6, 6, 2, 2}};
    const int32_t* g = kGroups[std::clamp(difficulty, 0, 2)];
    fillNamePools();
    // Random entries are dropped until the allowed number is left; with 0 the pool is emptied, and
    // each draw goes to its group's own pool.
    while (static_cast<int32_t>(pools[0].size()) > g[3])
        pools[0].erase(pools[0].begin() + random_int(static_cast<int32_t>(pools[0].size())));
    for (int32_t group = 0; group < 3; ++group) {
        for (int32_t k = 0; k < g[group]; ++k) {
            const bool fromOne = !pools[0].empty();
            const CupRosterEntry* e = take_random(fromOne ? &pools[0] : &pools[group + 1]);
            if (!e) continue;
            const int32_t s = fromOne && group > 0 ? 5 : e->skill;
            // Adding the cycle length keeps the remainder from going negative in an empty cup: no
            // players gives 14, one gives 2, two gives 3.
            const int32_t clothesColour =
                (static_cast<int32_t>(players.size()) - 1 + kClothesCycle) % kClothesCycle + 2;
            addPlayer(e->name, clothesColour, false, s, 0, entry_voice(e));
        }
    }
}

void Cup::convertNamesToGameCharset() {
    for (CupPlayer* p : players)
        charset_latin1_to_game(p->name);
    namesConverted = 1;
}

// ---- on g_currentCup ----

void cup_set_race_count_all() {
    if (g_currentCup) g_currentCup->setRaceCountAll();
}

// With no race finished the index is -1 and race returns null.
CupRace* cup_last_finished_race() {
    Cup* cup = g_currentCup;
    return cup ? cup->race(cup->countFinishedRaces() - 1) : nullptr;
}

bool cup_is_last_race(const CupRace* race) {
    return g_currentCup && race && !g_currentCup->races.empty() &&
           g_currentCup->races.back() == race;
}

namespace {

// The list must already be in standing order, as only neighbours are compared. Equal totals share
// a placing, but zeros do not: 30, 20, 20, 10 gives 1, 2, 2, 4, while 30, 0, 0 gives 1, 2, 3.
// Returns -1 for an item not in the list.
template <class T, class Total>
int32_t rank_in(const std::vector<T*>& list, const T* item, Total total) {
    int32_t placing = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i == 0 || total(list[i]) == 0 || total(list[i]) != total(list[i - 1]))
            placing = static_cast<int32_t>(i) + 1;
        if (list[i] == item) return placing;
    }
    return -1;
}

} // namespace

int32_t cup_player_rank(const CupPlayer* player) {
    if (!g_currentCup) return -1;
    return rank_in(g_currentCup->players, player, [](const CupPlayer* p) { return p->total; });
}

int32_t cup_team_rank(const CupTeam* team) {
    if (!g_currentCup) return -1;
    return rank_in(g_currentCup->teams, team, [](const CupTeam* t) { return t->total; });
}

// Rebuilds the standings from nothing, so it can be repeated without adding points twice. The
// teams are deleted and made anew, so a CupTeam pointer kept from before the call is no longer
// valid, while players stay the same objects. Without the standings hook the totals remain 0.
void cup_recompute_standings() {
    Cup* cup = g_currentCup;
    if (!cup) return;
    cup->resetTotals();
    const bool teamCup = cup->isTeamCup();
    const CupPlayer* local = cup->findHumanPlayer();
    if (teamCup) {
        std::vector<std::string> names;
        cup->collectTeamNames(&names, nullptr);
        for (const std::string& n : names) {
            auto* t = new CupTeam(n.c_str());
            t->setRaceCount(cup->raceCount());
            t->ownTeam = local && same_ignoring_case(local->teamName, n.c_str()) ? 1 : 0;
            cup->teams.push_back(t);
        }
    }
    const int32_t finished = cup->countFinishedRaces();
    for (int32_t i = 0; i < finished && g_cupRaceGames.standings; ++i) {
        std::vector<CupRaceStanding> players;
        std::vector<CupTeamStanding> teams;
        // A race whose standings cannot be had is passed over and adds nothing. Outside team cups
        // the hook gets null for the teams, and the team loop below runs over an empty list.
        if (!g_cupRaceGames.standings(cup, i, &players, teamCup ? &teams : nullptr)) continue;
        for (const CupRaceStanding& s : players) {
            CupPlayer* p = cup->findPlayerById(s.cupPlayerId);
            CupRaceResult* r = p ? p->result(i) : nullptr;
            if (!r) continue;
            r->points = s.points;
            r->bonus = s.bonus;
            r->placing = s.placing;
            p->total += s.points + s.bonus;
        }
        for (const CupTeamStanding& s : teams) {
            CupTeam* t = cup->findTeamByName(s.name.c_str());
            if (!t || i >= static_cast<int32_t>(t->results.size())) continue;
            t->total += s.points + s.bonus;
            t->results[i]->points = s.points;
            t->results[i]->bonus = s.bonus;
            t->results[i]->placing = s.placing;
        }
    }
    // Sorting changes positions in the player list, so players have to be found by id afterwards.
    // The stable sort keeps those with equal keys in the order they had.
    std::stable_sort(cup->players.begin(), cup->players.end(),
                     [](CupPlayer* a, CupPlayer* b) { return a->intKey() > b->intKey(); });
    if (teamCup)
        std::stable_sort(cup->teams.begin(), cup->teams.end(),
                         [](CupTeam* a, CupTeam* b) { return a->total > b->total; });
}

// With false, lures won during the cup stay unlocked; only baits, rods and equipment are put back
// as giveStartTackle does it.
void cup_reset_players_tackle() {
    if (!g_currentCup) return;
    for (CupPlayer* p : g_currentCup->players)
        p->giveStartTackle(false);
}

void cup_unlock_all_lures() {
    if (!g_currentCup || g_currentCup->cupType == CUP_TYPE_STANDARD) return;
    for (CupPlayer* p : g_currentCup->players)
        std::fill(std::begin(p->lures), std::end(p->lures), 1);
}

// The game's months count from October as 0 to May as 7, so January is 3. June to September and
// invalid numbers are treated as October.
int32_t cup_game_month(int32_t calendarMonth) {
    switch (calendarMonth) {
    case 1:
        return 3;
    case 2:
        return 4;
    case 3:
        return 5;
    case 4:
        return 6;
    case 5:
        return 7;
    case 10:
        return 0;
    case 11:
        return 1;
    case 12:
        return 2;
    default:
        return 0;
    }
}

// ---- team info ----

void team_info_set_team_value(const char* teamName, int32_t value) {
    // The team information has no field of its own for the team's value; it is kept in clothes of
    // each member.
    if (!g_teamInfo || !teamName) return;
    for (CupPlayer* p : g_teamInfo->players)
        if (std::strcmp(p->teamName, teamName) == 0) p->clothes = value;
}

// Returns the value only if all members agree: 4 and 4 give 4, while 4 and 5 give -1, as does a
// team without members.
int32_t team_info_get_team_value(const char* teamName) {
    if (!g_teamInfo || !teamName) return -1;
    int32_t value = -1;
    bool any = false;
    for (CupPlayer* p : g_teamInfo->players) {
        if (std::strcmp(p->teamName, teamName) != 0) continue;
        if (any && p->clothes != value) return -1;
        value = p->clothes;
        any = true;
    }
    return any ? value : -1;
}

// The check for a taken name runs before any change, so a refused rename leaves all members as
// they were. It is skipped when the names differ only in case, as the team would otherwise collide
// with itself. Returns false when no member has the old name.
bool team_info_rename_team(const char* oldName, const char* newName) {
    if (!oldName || !newName || !g_teamInfo) return false;
    if (std::strcmp(oldName, newName) == 0) return true;
    if (!same_ignoring_case(oldName, newName))
        for (CupPlayer* p : g_teamInfo->players)
            if (same_ignoring_case(p->teamName, newName)) return false;
    bool renamed = false;
    for (CupPlayer* p : g_teamInfo->players) {
        if (!same_ignoring_case(p->teamName, oldName)) continue;
        copy_cut(p->teamName, sizeof p->teamName, newName, CUP_PLAYER_TEXT - 1);
        renamed = true;
    }
    return renamed;
}

// The whole list is checked before the name is written, so a refusal changes nothing. A player who
// matches the old name is not a collision, which lets a change of case through. If several match,
// only the last is renamed.
bool team_info_rename_player(const char* oldName, const char* newName) {
    if (!oldName || !newName || !g_teamInfo) return false;
    if (std::strcmp(oldName, newName) == 0) return true;
    CupPlayer* last = nullptr;
    for (CupPlayer* p : g_teamInfo->players) {
        if (!same_ignoring_case(p->name, oldName) && same_ignoring_case(p->name, newName))
            return false;
        if (same_ignoring_case(p->name, oldName)) last = p;
    }
    if (!last) return false;
    copy_cut(last->name, sizeof last->name, newName, CUP_PLAYER_TEXT - 1);
    return true;
}
