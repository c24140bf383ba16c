/*
 * Judges challenge goals from game events and derives stars, unlocks and prizes from the result.
 * challenge_report_event hands an event to the current level, which offers it to its goal sets
 * that are not yet achieved; a set that becomes complete marks itself and saves at once. Stars
 * counted over the groups and the rank reached decide which prizes are open. Changed marks on
 * levels, goal sets and prizes tell whether something is unsaved. Bag queries and notices go
 * through hooks that may be null.
 */
#include "career/challenge/challenge_game.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "career/cups/cup.h"
#include "core/charset.h"
#include "core/list.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "lake/lake_file.h"

ChallengeLevel* g_currentChallengeLevel = nullptr;
ChallengeGame* g_shownChallengeGame = nullptr;
// While this is null no bag goal can be met.
const ChallengeBagOps* g_challengeBagOps = nullptr;
void (*g_challengeShowNotice)(const char* text) = nullptr;

namespace {

// -1 marks a goal parameter that is not used; 0 is a real value.
bool given(int32_t v) {
    return v != -1;
}

void save_now() {
    if (g_settings) g_settings->commit();
}

// Goal types 2..9 against the bag.
bool bag_goal_met(const ChallengeGoal& g, pussi* bag) {
    const ChallengeBagOps* ops = g_challengeBagOps;
    if (!ops || !bag) return false;
    const int32_t* p = g.params;
    switch (g.kind) {
    // p[0] is the least weight of the heaviest fish and p[1] the least total; when both are given
    // only p[0] is tested. What is weighed is chosen by the first one given of p[2], a species,
    // p[3], a set of species, and p[4], for which one sum serves as both values. With none of them
    // the whole bag counts.
    case 2: {
        int32_t heaviest = 0, total = 0;
        if (given(p[2])) {
            heaviest = ops->speciesHeaviest(bag, p[2]);
            total = ops->speciesWeight(bag, p[2]);
        } else if (given(p[3])) {
            for (int32_t s = 1; s <= 32; ++s) {
                // Bit s - 1 stands for species s, so a mask of 5 (binary 101) selects species 1
                // and 3.
                if (!(static_cast<uint32_t>(p[3]) & (1u << (s - 1)))) continue;
                heaviest = std::max(heaviest, ops->speciesHeaviest(bag, s));
                total += ops->speciesWeight(bag, s);
            }
        } else if (given(p[4])) {
            heaviest = total = ops->heaviestSum(bag, p[4]);
        } else {
            heaviest = ops->heaviest(bag);
            total = ops->totalWeight(bag);
        }
        if (given(p[0])) return heaviest >= p[0];
        if (given(p[1])) return total >= p[1];
        return false;
    }
    // p[0] is the number of fish needed, counted for the species p[1], else for the species mask
    // p[2], else for the whole bag.
    case 3: {
        int32_t n = 0;
        if (given(p[1])) {
            n = ops->speciesCount(bag, p[1]);
        } else if (given(p[2])) {
            for (int32_t s = 1; s <= 32; ++s)
                if (static_cast<uint32_t>(p[2]) & (1u << (s - 1))) n += ops->speciesCount(bag, s);
        } else {
            n = ops->countedFish(bag);
        }
        return n >= p[0];
    }
    case 4:
        return ops->speciesKinds(bag) >= p[0];
    case 5:
        return ops->catchInRect(bag, p[0], p[1], p[2], p[3]);
    case 6:
    case 7:
    case 8:
    // One query serves four kinds: 6 looks for one bit in the mask, while 7, 8 and 9 compare the
    // numbers of different baits, rods and lures with p[0].
    case 9: {
        int32_t lures = 0, rods = 0, baits = 0, mask = 0;
        ops->distinctTackle(bag, &lures, &rods, &baits, &mask);
        // The range is tested first because a shift by a negative number or by 32 and more is
        // undefined.
        if (g.kind == 6) return p[0] >= 0 && p[0] < 32 && (mask & (1 << p[0])) != 0;
        if (g.kind == 7) return baits >= p[0];
        if (g.kind == 8) return rods >= p[0];
        return lures >= p[0];
    }
    default:
        return false;
    }
}

} // namespace

// ---- goal sets ----

void ChallengeGoalSet::addGoal(int32_t type) {
    if (goalCount < 0 || goalCount >= CHALLENGE_MAX_GOALS) return;
    // The slot is reset first, so that nothing of an earlier goal in it remains.
    goals[goalCount] = ChallengeGoal{};
    goals[goalCount].kind = type;
    ++goalCount;
}

// Works on the goal added last, as setGoalText does, so both must follow the addGoal they belong
// to.
void ChallengeGoalSet::setParam(int32_t index, int32_t value) {
    if (goalCount <= 0 || index < 0 || index >= CHALLENGE_GOAL_PARAMS) return;
    goals[goalCount - 1].params[index] = value;
}

void ChallengeGoalSet::setGoalText(int32_t id) {
    if (goalCount > 0) goals[goalCount - 1].textId = id;
}

const char* ChallengeGoalSet::text() const {
    return textId == 0 ? "" : get_text(textId);
}

int32_t ChallengeGoalSet::findGoal(int32_t type) const {
    // goalCount is clamped to the array size here and in the other loops, so a count that is too
    // large cannot lead past the goals.
    for (int32_t i = 0; i < std::min(goalCount, CHALLENGE_MAX_GOALS); ++i)
        if (goals[i].kind == type) return i;
    return -1;
}

// The notice is shown at each call, so callers test done first and a goal is announced once.
void ChallengeGoalSet::markGoalDone(int32_t index) {
    if (index < 0 || index >= std::min(goalCount, CHALLENGE_MAX_GOALS)) return;
    goals[index].done = 1;
    if (goals[index].textId != 0 && g_challengeShowNotice)
        g_challengeShowNotice(get_text(goals[index].textId));
}

// A set without goals is not complete. A first goal of kind CHALLENGE_GOAL_AT_LEAST is a rule
// about the others: with params[0] = 2 and three goals after it, any two of them are enough.
// Without such a rule all goals must be done.
bool ChallengeGoalSet::isComplete() const {
    const int32_t count = std::min(goalCount, CHALLENGE_MAX_GOALS);
    if (count <= 0) return false;
    if (goals[0].kind == CHALLENGE_GOAL_AT_LEAST) {
        int32_t done = 0;
        for (int32_t i = 1; i < count; ++i)
            done += goals[i].done ? 1 : 0;
        return done >= goals[0].params[0];
    }
    for (int32_t i = 0; i < count; ++i)
        if (!goals[i].done) return false;
    return true;
}

void ChallengeGoalSet::evaluateBag(pussi* bag) {
    for (int32_t i = 0; i < std::min(goalCount, CHALLENGE_MAX_GOALS); ++i) {
        const ChallengeGoal& g = goals[i];
        // Goals already done are passed over, so a goal met once stays met even if the bag later
        // changes.
        if (g.done || g.kind < 2 || g.kind > 9) continue;
        if (bag_goal_met(g, bag)) markGoalDone(i);
    }
}

void ChallengeGoalSet::evaluateGameEnd(int32_t placing, bool qualified) {
    const int32_t count = std::min(goalCount, CHALLENGE_MAX_GOALS);
    const int32_t end = findGoal(CHALLENGE_GOAL_PLAYED_TO_END);
    // Reaching the end is enough for this goal, whatever the placing.
    if (end >= 0 && !goals[end].done) markGoalDone(end);
    for (int32_t i = 0; i < count; ++i) {
        const ChallengeGoal& g = goals[i];
        if (g.kind != CHALLENGE_GOAL_PLACING || g.done) continue;
        bool met = false;
        // params[0] is the worst placing that passes: with 2, placings 1 and 2 do, 0 and 3 do not.
        // Only when it is unused does params[1] count, 1 asking for a qualified player and 0 for
        // one who is not.
        if (given(g.params[0]))
            met = placing >= 1 && placing <= g.params[0];
        else if (given(g.params[1]))
            met = (qualified ? 1 : 0) == g.params[1];
        if (met) markGoalDone(i);
    }
}

// Applies one event to the goals and then tests the whole set. True comes back only for the event
// that completes it for the first time, since achieved stays set afterwards.
bool ChallengeGoalSet::onEvent(int32_t code, int32_t value, pussi* bag, int32_t flag) {
    // Codes 2..9 mark the first goal of one type.
    static const int32_t kFirstOfType[10] = {-1, -1, 1, 14, -1, 12, 13, 11, 10, 17};
    const int32_t count = std::min(goalCount, CHALLENGE_MAX_GOALS);
    switch (code) {
    case CHALLENGE_EVENT_GAME_END:
        evaluateGameEnd(value, flag != 0);
        break;
    case CHALLENGE_EVENT_CATCH:
        evaluateBag(bag);
        break;
    case CHALLENGE_EVENT_BAIT_TRIED:
        // Bait kinds 0..9 only; 10 and -1 are no bait.
        if (value < 0 || value > 9) break;
        for (int32_t i = 0; i < count; ++i) {
            ChallengeGoal& g = goals[i];
            if (g.kind != CHALLENGE_GOAL_BAITS_TRIED || g.done) continue;
            // Tried baits gather as bits over several events. With params[0] = 6, kinds 1 and 2
            // are needed: kind 1 makes the mask 2, kind 2 makes it 6 and the goal is done.
            g.mask |= 1u << value;
            const uint32_t need = static_cast<uint32_t>(g.params[0]);
            if ((g.mask & need) == need) markGoalDone(i);
        }
        break;
    // The return to the start counts only when the goals listed before it are done, so their order
    // in the set matters; later goals do not hold it back.
    case CHALLENGE_EVENT_AT_START: {
        const int32_t i = findGoal(CHALLENGE_GOAL_BACK_AT_START);
        if (i < 0 || goals[i].done) break;
        bool before = true;
        for (int32_t j = 0; j < i; ++j)
            before = before && goals[j].done;
        if (before) markGoalDone(i);
        break;
    }
    default:
        if (code >= 2 && code <= 8) {
            // The code is the table index and the entry the goal type: code 3 marks the first goal
            // of type 14.
            const int32_t i = findGoal(kFirstOfType[code]);
            if (i >= 0 && !goals[i].done) markGoalDone(i);
        }
        break;
    }
    if (achieved || !isComplete()) return false;
    // The marks are set before the save, which would otherwise run on the old state.
    achieved = 1;
    newlyAchieved = 1;
    changed = 1;
    save_now();
    return true;
}

int32_t challenge_placing_class(int32_t placing) {
    return placing >= 1 && placing <= 3 ? placing : CHALLENGE_NO_PLACING;
}

void ChallengeLevel::reportEvent(int32_t code, int32_t value, pussi* bag, int32_t flag) {
    if (code == CHALLENGE_EVENT_GAME_END) {
        // The placing is reduced before the goal sets see it, so they get 1, 2, 3 or
        // CHALLENGE_NO_PLACING. A lower value is better.
        value = challenge_placing_class(value);
        if (value < bestPlacing) {
            bestPlacing = value;
            goalSets[1].changed = 1;
            changed = 1;
        }
    }
    // A set that completes is saved by onEvent with its own changed mark.
    for (ChallengeGoalSet& set : goalSets)
        if (!set.achieved) set.onEvent(code, value, bag, flag);
}

void challenge_report_event(int32_t code, int32_t value, pussi* bag, int32_t flag) {
    if (g_currentChallengeLevel) g_currentChallengeLevel->reportEvent(code, value, bag, flag);
}

// ---- levels ----

namespace {

const uint8_t kDefaultLures[3][16] = {
    {1, 1, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0},
    {0, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0},
};

} // namespace

// The level makes and owns its race; the methods below use it without a null test.
ChallengeLevel::ChallengeLevel(int32_t intro) : introTextId(intro), race(new Cup()) {
    std::memcpy(lures, kDefaultLures, sizeof lures);
}

ChallengeLevel::~ChallengeLevel() {
    delete race;
    race = nullptr;
}

void ChallengeLevel::setLures(const uint8_t g0[16], const uint8_t g1[16], const uint8_t g2[16]) {
    std::memcpy(lures[0], g0, 16);
    std::memcpy(lures[1], g1, 16);
    std::memcpy(lures[2], g2, 16);
}

ChallengeGoalSet* ChallengeLevel::goalSet(int32_t grade) {
    return grade >= 0 && grade < CHALLENGE_GRADES ? &goalSets[grade] : nullptr;
}

void ChallengeLevel::setRace(int32_t startPlace, int32_t day, int32_t month, int32_t year,
                             int32_t hour, int32_t minute, int32_t gameType, int32_t minutes,
                             const char* lake) {
    // Earlier races are removed, so the level holds just the one added here, which resolveLake
    // later looks up as race 0.
    race->clearRaces();
    race->raceLength = minutes;
    char name[CUP_TEXT] = {};
    std::snprintf(name, sizeof name, "%s", lake ? lake : "");
    // The conversion works in place on a local copy, so the caller's text stays as it was.
    charset_utf8_to_game(name);
    CupRace* r = race->addRace(day, month, year, hour, minute, name, "", 0.0, gameType, startPlace);
    r->weather.fog = 0;
}

void ChallengeLevel::addOpponents(int32_t count1, int32_t count2, int32_t count3) {
    race->fillNamePools();
    const int32_t counts[3] = {count1, count2, count3};
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t k = 0; k < counts[c]; ++k)
            race->addRandomOpponent(c);
}

// Keeps the state before the attempt for comparison and clears what belongs to one attempt. The
// achieved marks and the best placing themselves are not reset.
void ChallengeLevel::beginAttempt() {
    for (int32_t s = 0; s < CHALLENGE_GRADES; ++s) {
        ChallengeGoalSet& set = goalSets[s];
        previousAchieved[s] = previousAchievedCopy[s] = set.achieved;
        set.newlyAchieved = 0;
        for (ChallengeGoal& g : set.goals) {
            // Goals of a set already achieved start as done, those of the others as open.
            g.done = set.achieved;
            g.mask = 0;
        }
    }
    previousBestPlacing = bestPlacing;
}

// Replaces the race's lake name, file name and version with those of the matching list entry;
// false when there is no race or no match.
bool ChallengeLevel::resolveLake() {
    CupRace* r = race->race(0);
    if (!r) return false;
    const size_t n = std::strlen(r->lakeDisplayName);
    // The walk starts after the head node and stops at the tail node, so neither is taken as an
    // entry.
    for (ListNode* node = g_lakeList.head ? g_lakeList.head->next : nullptr;
         node && node != g_lakeList.tail; node = node->next) {
        auto* e = static_cast<LakeListEntry*>(node->item);
        // Only the length of the stored name is compared, so the beginning of a name is enough:
        // "Silver" takes "Silver Lake". The first match in list order wins, and its full name is
        // then stored.
        if (!e || std::strncmp(e->displayName, r->lakeDisplayName, n) != 0) continue;
        std::snprintf(r->lakeDisplayName, sizeof r->lakeDisplayName, "%s", e->displayName);
        std::snprintf(r->lakeFileName, sizeof r->lakeFileName, "%s", e->fileName);
        r->lakeVersion = static_cast<float>(e->version);
        return true;
    }
    return false;
}

void ChallengeLevel::applyTackleToPlayers() {
    for (CupPlayer* p : race->players) {
        // The three groups of 16 lures lie one after another in the player's array: group 2, lure
        // 5 goes to 2 * 16 + 5 = 37.
        for (int32_t g = 0; g < 3; ++g)
            for (int32_t i = 0; i < 16; ++i)
                p->lures[g * 16 + i] = lures[g][i];
        for (int32_t r = 0; r < 4; ++r)
            p->rods[r] = rods[r];
        for (int32_t b = 0; b < 10; ++b)
            p->baits[b] = baits[b];
        for (int32_t d = 0; d < 2; ++d)
            p->equipment[d] = drills[d] ? -1 : 0;
    }
}

// ---- groups ----

ChallengeLevelGroup::ChallengeLevelGroup(int32_t nameText, int32_t completionText,
                                         bool isTournament)
    : tournament(isTournament ? 1 : 0), nameTextId(nameText), completionTextId(completionText) {}

ChallengeLevelGroup::~ChallengeLevelGroup() {
    for (ChallengeLevel*& l : levels) {
        delete l;
        l = nullptr;
    }
}

// The group takes ownership of the level and deletes it in its destructor. The unlocks are renewed
// at once, so a first level is open from the start.
void ChallengeLevelGroup::addLevel(ChallengeLevel* level) {
    if (!level) return;
    levels.push_back(level);
    updateUnlocks();
}

// Each achieved goal set of a level is one star.
int32_t ChallengeLevelGroup::stars() const {
    int32_t n = 0;
    for (const ChallengeLevel* l : levels)
        for (const ChallengeGoalSet& s : l->goalSets)
            n += s.achieved ? 1 : 0;
    return n;
}

int32_t ChallengeLevelGroup::completionPercent() const {
    if (levels.empty()) return 0;
    int32_t bronze = 0;
    for (const ChallengeLevel* l : levels)
        bronze += l->goalSets[0].achieved ? 1 : 0;
    const int32_t n = static_cast<int32_t>(levels.size());
    // Adding n / 2 rounds to the nearest percent: 2 of 3 levels give (200 + 1) / 3 = 67. Only the
    // first goal set of a level counts here, and a group without levels is at 0.
    return (bronze * 100 + n / 2) / n;
}

// The first level is open, and each later one opens once the level before it has its first goal
// set. Nothing is locked again here.
void ChallengeLevelGroup::updateUnlocks() {
    for (size_t i = 0; i < levels.size(); ++i)
        if (i == 0 || levels[i - 1]->goalSets[0].achieved) levels[i]->unlocked = 1;
}

// ---- prizes ----

void ChallengePrize::formatName(char* out, size_t size) const {
    if (!out || size == 0) return;
    static const int32_t kKindWords[5] = {686, 687, 688, 689, 690};
    // A kind outside 0 to 4 leaves the word before the colon empty.
    const char* word = kind >= 0 && kind < 5 ? get_text(kKindWords[kind]) : "";
    std::snprintf(out, size, "%s: %s", word, get_text(nameTextId));
}

void ChallengePrize::formatRequirement(char* out, size_t size) const {
    if (!out || size == 0) return;
    // The text stays empty when none of the cases below applies.
    out[0] = 0;
    // A star threshold takes precedence. Otherwise the text ids alternate by rank: without group
    // stars, ranks 2 to 6 use 675, 677 and so on to 683; with them, ranks 1 to 5 use 676, 678 and
    // so on to 684.
    const int32_t r = groupRankNeeded;
    if (starThreshold > 0)
        std::snprintf(out, size, "%d %s", starThreshold, get_text(674));
    else if (groupStarsNeeded == 0 && r >= 2 && r <= 6)
        std::snprintf(out, size, "%s", get_text(675 + (r - 2) * 2));
    else if (groupStarsNeeded != 0 && r >= 1 && r <= 5)
        std::snprintf(out, size, "%s", get_text(676 + (r - 1) * 2));
}

// ---- the whole state ----

ChallengeGame::ChallengeGame(bool build) {
    if (build) rebuild();
}

ChallengeGame::~ChallengeGame() {
    clear();
}

void ChallengeGame::clear() {
    for (ChallengeLevelGroup*& g : groups) {
        delete g;
        g = nullptr;
    }
    groups.clear();
    for (ChallengePrize*& p : prizes) {
        delete p;
        p = nullptr;
    }
    prizes.clear();
}

// Deletes all groups, levels and prizes first, so pointers to them kept elsewhere,
// g_currentChallengeLevel among them, must not be used afterwards.
void ChallengeGame::rebuild() {
    clear();
    buildLevels();
    buildPrizes();
}

int32_t ChallengeGame::countMedals() const {
    int32_t n = 0;
    for (const ChallengeLevelGroup* g : groups)
        n += g->stars();
    return n;
}

// With a null out only the number of groups is returned; otherwise out needs room for that many
// values.
int32_t ChallengeGame::medalsPerGroup(int32_t* out) const {
    const int32_t n = static_cast<int32_t>(groups.size());
    for (int32_t i = 0; out && i < n; ++i)
        out[i] = groups[i]->stars();
    return n;
}

// The rank is the position of the last unlocked group counted from 1, plus one when that is the
// final group and it is complete. With 5 groups, three unlocked give 3, and all unlocked with the
// fifth at 100 percent give 6. Without groups it is 0.
int32_t ChallengeGame::progressRank() const {
    int32_t last = -1;
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i]->unlocked) last = static_cast<int32_t>(i);
    int32_t rank = 1 + last;
    if (last >= 0 && last == static_cast<int32_t>(groups.size()) - 1 &&
        groups[last]->completionPercent() > 99)
        ++rank;
    return rank;
}

void ChallengeGame::updateGroupUnlocks() {
    for (size_t i = 0; i < groups.size(); ++i)
        if (i == 0 || groups[i - 1]->completionPercent() >= 100) groups[i]->unlocked = 1;
}

// Events only set the achieved marks, so this has to run after them before the unlocks and
// progressRank reflect a new star.
void ChallengeGame::updateAllUnlocks() {
    for (ChallengeLevelGroup* g : groups)
        g->updateUnlocks();
    updateGroupUnlocks();
}

// Total stars, rank and the stars of one group must all suffice. A needed rank of 3 with 6 group
// stars asks for 6 stars in the group at index 2; an index outside the groups adds no condition.
bool ChallengeGame::prizeRequirementsHold(const ChallengePrize& p) const {
    if (countMedals() < p.starThreshold) return false;
    if (progressRank() < p.groupRankNeeded) return false;
    if (p.groupStarsNeeded == 0) return true;
    const int32_t g = p.groupRankNeeded - 1;
    if (g < 0 || g >= static_cast<int32_t>(groups.size())) return true;
    return groups[g]->stars() >= p.groupStarsNeeded;
}

bool ChallengeGame::isPrizeUnlocked(int32_t kind, int32_t index) const {
    for (const ChallengePrize* p : prizes)
        if (p->kind == kind && p->index == index) return prizeRequirementsHold(*p);
    return false;
}

// Goes by list order and changes nothing, so the same prize is returned until its shown mark is
// set.
ChallengePrize* ChallengeGame::nextPrizeToShow() {
    for (ChallengePrize* p : prizes)
        if (!p->shown && prizeRequirementsHold(*p)) return p;
    return nullptr;
}

int32_t ChallengeGame::levelCount() const {
    int32_t n = 0;
    for (const ChallengeLevelGroup* g : groups)
        n += static_cast<int32_t>(g->levels.size());
    return n;
}

// Numbers the levels through all groups: with groups of 4 and 5 levels, n = 6 becomes 2 in the
// second group. A negative or too large n gives null.
ChallengeLevel* ChallengeGame::levelAt(int32_t n) const {
    for (const ChallengeLevelGroup* g : groups) {
        const int32_t size = static_cast<int32_t>(g->levels.size());
        if (n >= 0 && n < size) return g->levels[n];
        n -= size;
    }
    return nullptr;
}

bool ChallengeGame::setOwnerMail(const char* text) {
    const std::string next = text ? text : "";
    if (next == ownerLogin) return false;
    ownerLogin = next;
    // Everything is marked as changed, since the whole state now belongs to another owner. The
    // same text again marks nothing.
    setChangedMarks(true);
    return true;
}

void ChallengeGame::setSyncValue(int32_t value) {
    if (value == syncValue) return;
    syncValue = value;
    setChangedMarks(true);
}

// Has to cover the same marks that hasUnsavedChanges reads, or clearing them would leave the state
// unsaved for good.
void ChallengeGame::setChangedMarks(bool on) {
    const uint8_t v = on ? 1 : 0;
    for (ChallengeLevelGroup* g : groups)
        for (ChallengeLevel* l : g->levels) {
            l->changed = v;
            for (ChallengeGoalSet& s : l->goalSets)
                s.changed = v;
        }
    for (ChallengePrize* p : prizes)
        p->changed = v;
}

bool ChallengeGame::hasUnsavedChanges() const {
    for (const ChallengeLevelGroup* g : groups)
        for (const ChallengeLevel* l : g->levels) {
            if (l->changed) return true;
            for (const ChallengeGoalSet& s : l->goalSets)
                if (s.changed) return true;
        }
    for (const ChallengePrize* p : prizes)
        if (p->changed) return true;
    return false;
}

int32_t challenge_next_star_threshold() {
    const ChallengeGame* game = g_shownChallengeGame;
    if (!game) return -1;
    const int32_t stars = game->countMedals();
    // The first fitting prize in list order is taken, not the smallest threshold. A threshold just
    // reached still counts until shown: with 10 stars and thresholds 5, 10 and 20 the result is
    // 10, and 20 after that prize was shown.
    for (const ChallengePrize* p : game->prizes)
        if (p->starThreshold > 0 && p->starThreshold >= stars && !p->shown) return p->starThreshold;
    return -1;
}

// Appends to out without clearing it, and a null out only counts. The prizes still belong to the
// game.
int32_t challenge_collect_unlocked_prizes(std::vector<ChallengePrize*>* out) {
    const ChallengeGame* game = g_shownChallengeGame;
    if (!game) return 0;
    int32_t n = 0;
    for (ChallengePrize* p : game->prizes) {
        if (!game->prizeRequirementsHold(*p)) continue;
        ++n;
        if (out) out->push_back(p);
    }
    return n;
}

// resolveLake also writes the lake's data into each race. The search ends at the first lake not
// found, so the levels after it are not updated by this call.
bool challenge_all_lakes_installed() {
    const ChallengeGame* game = g_shownChallengeGame;
    if (!game) return false;
    for (const ChallengeLevelGroup* g : game->groups)
        for (ChallengeLevel* l : g->levels)
            if (!l->resolveLake()) return false;
    return true;
}
