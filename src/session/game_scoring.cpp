// Game types, scoring and standings: a game type becomes a set of scoring
// parameters, and the participants' catch bags become scores, tie-breaks,
// points, places and team results.

#include <cmath>
#include <cstdio>
#include <utility>

#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/program_state.h"
#include "core/sortable.h"
#include "core/text_table.h"
#include "people/pussi.h"
#include "session/game.h"

namespace {

constexpr int32_t GAME_TYPE_NAME_TEXT = 389;
// Points for places 1 to 6. setGameType clears all of placePoints before copying these in, so a
// later place earns nothing.
constexpr int32_t PLACE_POINTS[6] = {10, 6, 4, 3, 2, 1};
// The steps are four decades apart, so a whole next fish stays below one gram of the fish before
// it as long as it weighs under 10,000 g: 9999 * 0.000000001 is still less than 0.00001.
constexpr double TIE_BREAK_SCALE[3] = {0.00001, 0.000000001, 0.0000000000001};

enum SpeciesSet {
    ALL_BUT_RUFFE,
    ALL,
    TROUT,
    SILVER_BREAM,
    BURBOT,
    RUFFE,
    PERCH,
    PIKE,
    ZANDER,
    CARP_FAMILY,
    WHITEFISH
};
// Chooses which factor array setGameType fills with 1.0; the arrays not chosen stay 0, so the
// scoring passes that read them add nothing.
enum Scores { BY_WEIGHT, BY_COUNT, BY_TOP_FISH, BY_SPECIES };

// Membership by species number, the same number that indexes the per-species arrays. ALL accepts
// any number, so it is the caller's loop from 1 that keeps slot 0 out of scoring.
bool in_set(SpeciesSet set, int32_t s) {
    switch (set) {
    case ALL_BUT_RUFFE:
        return s != 2;
    case ALL:
        return true;
    case TROUT:
        return s >= 5 && s <= 9;
    case SILVER_BREAM:
        return s == 18;
    case BURBOT:
        return s == 26;
    case RUFFE:
        return s == 2;
    case PERCH:
        return s == 1;
    case PIKE:
        return s == 3;
    case ZANDER:
        return s == 4;
    case CARP_FAMILY:
        return (s >= 15 && s <= 25) || s == 29 || s == 30;
    case WHITEFISH:
        return s == 12;
    }
    return false;
}

// One row per game type, indexed by the type number. topFishCount is above 0 just in the
// BY_TOP_FISH rows, and biggestFishBonus is the number of bonus points for the single biggest
// fish.
struct GameTypeRule {
    int32_t resultKind;
    Scores scores;
    SpeciesSet species;
    int32_t topFishCount;
    int32_t biggestFishBonus;
};

// Types 1..29; type 0 (practice) keeps the factors it had.
constexpr GameTypeRule GAME_TYPES[GAME_TYPE_COUNT_ALL] = {
    {RESULT_GRAMS, BY_WEIGHT, ALL_BUT_RUFFE, 0, 0}, // 0, not used
    {RESULT_GRAMS, BY_WEIGHT, ALL_BUT_RUFFE, 0, 1}, {RESULT_PIECES, BY_COUNT, ALL_BUT_RUFFE, 0, 1},
    {RESULT_GRAMS, BY_WEIGHT, ALL, 0, 1},           {RESULT_PIECES, BY_COUNT, ALL, 0, 1},
    {RESULT_BIGGEST_GRAMS, BY_TOP_FISH, ALL, 1, 0}, {RESULT_SPECIES, BY_SPECIES, ALL, 0, 0},
    {RESULT_GRAMS, BY_WEIGHT, TROUT, 0, 0},         {RESULT_PIECES, BY_COUNT, TROUT, 0, 0},
    {RESULT_GRAMS, BY_WEIGHT, SILVER_BREAM, 0, 1},  {RESULT_PIECES, BY_COUNT, SILVER_BREAM, 0, 1},
    {RESULT_GRAMS, BY_WEIGHT, BURBOT, 0, 1},        {RESULT_PIECES, BY_COUNT, BURBOT, 0, 1},
    {RESULT_GRAMS, BY_WEIGHT, RUFFE, 0, 1},         {RESULT_PIECES, BY_COUNT, RUFFE, 0, 1},
    {RESULT_GRAMS, BY_WEIGHT, PERCH, 0, 1},         {RESULT_PIECES, BY_COUNT, PERCH, 0, 1},
    {RESULT_GRAMS, BY_WEIGHT, PIKE, 0, 0},          {RESULT_GRAMS, BY_TOP_FISH, PIKE, 1, 0},
    {RESULT_GRAMS, BY_WEIGHT, ZANDER, 0, 0},        {RESULT_GRAMS, BY_TOP_FISH, ZANDER, 1, 0},
    {RESULT_GRAMS, BY_WEIGHT, CARP_FAMILY, 0, 1},   {RESULT_PIECES, BY_COUNT, CARP_FAMILY, 0, 1},
    {RESULT_GRAMS, BY_TOP_FISH, CARP_FAMILY, 1, 0}, {RESULT_GRAMS, BY_TOP_FISH, ALL, 3, 0},
    {RESULT_GRAMS, BY_TOP_FISH, ALL, 5, 0},         {RESULT_GRAMS, BY_WEIGHT, WHITEFISH, 0, 1},
    {RESULT_PIECES, BY_COUNT, WHITEFISH, 0, 1},     {RESULT_GRAMS, BY_WEIGHT, ALL_BUT_RUFFE, 0, 1},
    {RESULT_PIECES, BY_COUNT, ALL_BUT_RUFFE, 0, 1},
};

// Used on the entries of the teams list as well, so a PlayerTeam has to be readable as a Player.
Player* player_of(ListNode* n) {
    return static_cast<Player*>(n->item);
}

template <class T, size_t N> void zero(T (&a)[N]) {
    for (T& v : a)
        v = T();
}

// The count test keeps an empty list from being sorted with an upper bound of -1.
void sort_by_key(List& list) {
    if (list.count >= 2) list.quickSortByKeyAscending(0, list.count - 1);
}

// Largest score first. Equal scores stand in the cup's order, the higher
// cup-player index first, so that a race's results and the cup standings
// list a tie alike; the list's own sort leaves ties in no set order.
void sort_by_score(List& list) {
    // The pass below starts at the second node, which an empty list does not have.
    if (list.count < 2) return;
    list.quickSortByRealKeyDescending(0, list.count - 1);
    // An insertion pass over the sorted list. Items are swapped, not nodes, so n stays a valid
    // position while an item moves forward. Equal scores with int keys 3, 7, 5 become 7, 3, 5 and
    // then 7, 5, 3.
    for (ListNode* n = list.head->next->next; n != list.tail; n = n->next)
        for (ListNode* m = n; m->prev != list.head; m = m->prev) {
            auto* a = static_cast<sortable*>(m->prev->item);
            auto* b = static_cast<sortable*>(m->item);
            if (a->realKey() != b->realKey() || a->intKey() >= b->intKey()) break;
            std::swap(m->prev->item, m->item);
        }
}

// The participant's bag appended to its team's bag through a block.
void append_bag(pussi* from, pussi* to) {
    int32_t size = 0;
    // The block from serialize is this function's to free, and is released as soon as the team's
    // bag has read it.
    uint8_t* block = from->serialize(&size);
    to->deserialize(block, static_cast<size_t>(size), nullptr, false);
    delete[] block;
}

} // namespace

// Works in three layers: a reset common to all types, the factors of the type's rule, and then,
// for a mode other than 0, a different way of earning points. The factors decide score and so the
// places; the modes change only points and bonuses. Always returns 0.
int Game::setGameType(int32_t type, int32_t mode, int32_t multiplier) {
    // An unknown type falls back to 1 before it is used as an index into GAME_TYPES.
    if (type < 0 || type >= GAME_TYPE_COUNT_ALL) type = 1;
    ScoringParameters& p = scoring;
    secondaryMultiplier = multiplier;
    gameType = type;
    zero(p.placePoints);
    for (int i = 0; i < 6; ++i)
        p.placePoints[i] = PLACE_POINTS[i];
    zero(p.speciesPresentPoints);
    zero(p.perFishPoints);
    zero(p.perGramPoints);
    p.heavyFishPoints = 0;
    p.heavyFishCount = 0;
    // With both counts at 0 scoreTopFish does nothing, so type 0 gets neither top-fish score nor
    // tie-breaks even though its factor arrays are left as they were.
    p.topFishCount = 0;
    p.tieBreakDepth = 0;
    p.biggestFishBonus = 0;
    p.mostSpeciesBonus = 0;
    p.resultKind = RESULT_GRAMS;
    if (type != 0) {
        const GameTypeRule& rule = GAME_TYPES[type];
        zero(p.weightFactor);
        zero(p.countFactor);
        zero(p.topFishFactor);
        zero(p.tieBreakFactor);
        p.speciesCountFactor = 0.0;
        p.resultKind = rule.resultKind;
        p.topFishCount = rule.topFishCount;
        p.biggestFishBonus = rule.biggestFishBonus;
        // One fish for each entry of TIE_BREAK_SCALE.
        p.tieBreakDepth = 3;
        for (int32_t s = 1; s < GAME_SPECIES_SLOTS; ++s) {
            if (!in_set(rule.species, s)) continue;
            // Only species of the type's set break ties, so a heavy fish that does not score
            // cannot decide between equal scores.
            p.tieBreakFactor[s] = 1.0;
            if (rule.scores == BY_WEIGHT) p.weightFactor[s] = 1.0;
            if (rule.scores == BY_COUNT) p.countFactor[s] = 1.0;
            if (rule.scores == BY_TOP_FISH) p.topFishFactor[s] = 1.0;
            if (rule.scores == BY_SPECIES) p.speciesPresentPoints[s] = 2;
        }
        // Here the species themselves give the points, so the place points go. Four species make a
        // score of 4 and, at 2 points each, 8 points.
        if (rule.scores == BY_SPECIES) {
            p.speciesCountFactor = 1.0;
            zero(p.placePoints);
        }
    }
    // Points now come from the catch instead of the place: by gram in mode 1, by the heaviest fish
    // in mode 2, by fish in mode 3 and by species present in mode 4. The loop reads the factors
    // set above, so this block has to come after the rule's. Mode 4 gives its point for every
    // species, whatever the type's set.
    if (mode != 0) {
        zero(p.placePoints);
        zero(p.speciesPresentPoints);
        p.biggestFishBonus = 0;
        p.mostSpeciesBonus = 0;
        for (int32_t s = 1; s < GAME_SPECIES_SLOTS; ++s) {
            if (mode == 1)
                p.perGramPoints[s] = static_cast<int32_t>(std::lround(p.weightFactor[s]));
            if (mode == 3) p.perFishPoints[s] = static_cast<int32_t>(std::lround(p.countFactor[s]));
            if (mode == 4) p.speciesPresentPoints[s] = 1;
        }
        // Types 5, 24 and 25 have no weight factors, which leaves perGramPoints at 0 in mode 1.
        // Their points are the grams of the 1, 3 or 5 fish that score instead.
        int32_t heavy = 0;
        if (mode == 1 && type == 24) heavy = 3;
        if (mode == 1 && type == 25) heavy = 5;
        if ((mode == 1 && type == 5) || mode == 2) heavy = 1;
        if (heavy) {
            p.heavyFishPoints = 1;
            p.heavyFishCount = heavy;
        }
    }
    return 0;
}

// The part of the score that comes from total weight and fish count. Counted fish of 300 g and 450
// g, both of the type's set, give 750 under type 1 and 2 under type 2. A null bag is worth 0.
int32_t Game::bagValue(pussi* bag) {
    if (!bag) return 0;
    // One walk over the counted fish: this runs after every landed fish.
    int64_t grams[GAME_SPECIES_SLOTS] = {};
    for (ListNode* n = bag->counted.head->next; n != bag->counted.tail; n = n->next) {
        const CatchEntry* e = static_cast<CatchEntry*>(n->item);
        // The range test protects the array from an odd species number. Slot 0 may be summed here,
        // but the loop below starts at 1 and ignores it.
        if (e->species >= 0 && e->species < GAME_SPECIES_SLOTS) grams[e->species] += e->weight;
    }
    double value = 0.0;
    for (int32_t s = 1; s < GAME_SPECIES_SLOTS; ++s) {
        value += static_cast<double>(grams[s]) * scoring.weightFactor[s];
        value += bag->counters[s] * scoring.countFactor[s];
    }
    // The cast cuts off decimals; the small addition keeps a sum such as 749.9999999 from becoming
    // 749.
    return static_cast<int32_t>(value + 0.01);
}

// Gathers up to n fish for the top-fish, tie-break and heavy-fish steps. One list and one n go
// through the calls for all species, so top_fish finds the earlier species' fish there when it
// adds its own. The list stays untouched for a participant who does not count or has no bag.
void Game::collectScoringFish(Player* participant, List* out, int32_t n) {
    if (!participant || !out || !participant->counts()) return;
    pussi* bag = participant->catchBag();
    if (!bag) return;
    for (int32_t s = 1; s < GAME_SPECIES_SLOTS; ++s)
        if (scoring.scores(s) || scoring.tieBreakFactor[s] != 0) bag->top_fish(s, out, n);
}

// Sets score outright, while scoreTopFish and scoreSpeciesCount add to it, so this has to run
// before them. Whoever does not count keeps the 0 from computeStandings.
void Game::scoreBagValues(bool teamsList) {
    for (ListNode* n = entries(teamsList).head->next; n != entries(teamsList).tail; n = n->next) {
        Player* p = player_of(n);
        pussi* bag = p->catchBag();
        // A failed check is logged and asks the program to quit, but the pass still runs to its
        // end.
        if (bag && !bag->is_consistent()) {
            char line[300];
            std::snprintf(line, sizeof line,
                          "Scoring: catch bag of %s failed its consistency check", p->name());
            debug_log_line(line);
            g_quitNow = 1;
        }
        if (p->counts()) p->score = bagValue(bag);
    }
}

// Returns the holder, or null with species -1 and weight 0 when no scoring fish exists. Between
// equal weights the earlier catch wins: 900 g at clock 300 beats 900 g at clock 500. If the clocks
// are equal too, the one found first stays.
Player* Game::findBiggestScoredFish(int32_t* speciesOut, int32_t* weightOut, bool teamsList) {
    Player* holder = nullptr;
    int32_t bestSpecies = -1, bestWeight = 0;
    uint32_t bestClock = 0;
    for (ListNode* n = entries(teamsList).head->next; n != entries(teamsList).tail; n = n->next) {
        Player* p = player_of(n);
        pussi* bag = p->catchBag();
        if (!p->counts() || !bag) continue;
        for (int32_t s = 1; s < GAME_SPECIES_SLOTS; ++s) {
            if (!scoring.scores(s)) continue;
            int32_t w = bag->species_biggest(s);
            // Skipping weights of 0 also means the starting bestClock of 0 is never compared, as
            // the first real fish always beats a bestWeight of 0.
            if (w <= 0 || w < bestWeight) continue;
            uint32_t clk = bag->catch_clock_of(s, w);
            if (w == bestWeight && clk >= bestClock) continue;
            holder = p;
            bestSpecies = s;
            bestWeight = w;
            bestClock = clk;
        }
    }
    if (speciesOut) *speciesOut = bestSpecies;
    if (weightOut) *weightOut = bestWeight;
    return holder;
}

// Adds the top fish to score and the weighted decimals to tieBreak. Under type 24, fish of 1200,
// 800, 500 and 300 g add 2500 to the score, and a tieBreak of 0.012 + 0.0000008 + 0.00000000005.
void Game::scoreTopFish(bool teamsList) {
    for (ListNode* n = entries(teamsList).head->next; n != entries(teamsList).tail; n = n->next) {
        Player* p = player_of(n);
        if (scoring.topFishCount > 0) {
            List fish;
            collectScoringFish(p, &fish, scoring.topFishCount);
            for (ListNode* f = fish.head->next; f != fish.tail; f = f->next) {
                CatchEntry* e = static_cast<CatchEntry*>(f->item);
                p->score += static_cast<int32_t>(e->weight * scoring.topFishFactor[e->species]);
            }
        }
        if (scoring.tieBreakDepth > 0) {
            List fish;
            collectScoringFish(p, &fish, scoring.tieBreakDepth);
            int i = 0;
            // The limit of 3 keeps i inside TIE_BREAK_SCALE whatever tieBreakDepth says.
            for (ListNode* f = fish.head->next; f != fish.tail && i < 3; f = f->next, ++i) {
                CatchEntry* e = static_cast<CatchEntry*>(f->item);
                p->tieBreak += e->weight * scoring.tieBreakFactor[e->species] * TIE_BREAK_SCALE[i];
            }
        }
    }
}

// Takes two passes, because the highest species count is known only after everyone has been looked
// at. All who share it get the flag and the bonus, unlike the biggest fish, which has one holder.
void Game::scoreSpeciesCount(bool teamsList) {
    int32_t most = 0;
    for (ListNode* n = entries(teamsList).head->next; n != entries(teamsList).tail; n = n->next) {
        Player* p = player_of(n);
        pussi* bag = p->catchBag();
        if (!p->counts() || !bag) continue;
        int32_t species = bag->species_count();
        // Adding 0.5 rounds to the nearest whole; with a factor of 0 the result is still 0, so
        // other game types are unaffected.
        p->score += static_cast<int32_t>(species * scoring.speciesCountFactor + 0.5);
        if (species > most) most = species;
    }
    // Without this return, everybody with an empty bag would match a maximum of 0 and be marked as
    // having the most species.
    if (most <= 0) return;
    for (ListNode* n = entries(teamsList).head->next; n != entries(teamsList).tail; n = n->next) {
        Player* p = player_of(n);
        pussi* bag = p->catchBag();
        if (!p->counts() || !bag || bag->species_count() != most) continue;
        p->bonusPoints += scoring.mostSpeciesBonus;
        p->mostSpecies = 1;
    }
}

// Adds to points and leaves score alone, so nothing here moves a participant to another place.
void Game::scoreFishCounts(bool teamsList) {
    for (ListNode* n = entries(teamsList).head->next; n != entries(teamsList).tail; n = n->next) {
        Player* p = player_of(n);
        pussi* bag = p->catchBag();
        if (!p->counts() || !bag) continue;
        for (int32_t s = 1; s < GAME_SPECIES_SLOTS; ++s) {
            if (bag->counters[s] > 0) p->points += scoring.speciesPresentPoints[s];
            if (scoring.perGramPoints[s] > 0)
                p->points += bag->species_weight(s) * scoring.perGramPoints[s];
            if (scoring.perFishPoints[s] > 0)
                p->points += scoring.perFishPoints[s] * bag->counters[s];
        }
        // heavyFishPoints is paid per gram: with one heavy fish of 1200 g and a value of 1, the
        // participant gets 1200 points.
        if (scoring.heavyFishPoints > 0 && scoring.heavyFishCount > 0) {
            List fish;
            collectScoringFish(p, &fish, scoring.heavyFishCount);
            for (ListNode* f = fish.head->next; f != fish.tail; f = f->next)
                p->points += static_cast<CatchEntry*>(f->item)->weight * scoring.heavyFishPoints;
        }
    }
}

// Needs the list sorted by score, since it compares neighbours only. Scores 900, 700, 700, 400 get
// places 1, 2, 2, 4 and, with the usual table, 10, 6, 6 and 3 points. A zero score gets place 0
// and no place points. tieBreak is not read, so equal scores share a place however they are
// listed.
void Game::assignPlaces(bool teamsList) {
    List& list = entries(teamsList);
    int32_t place = 1, run = 1;
    for (ListNode* n = list.head->next; n != list.tail; n = n->next) {
        Player* p = player_of(n);
        p->place = place;
        if (p->score == 0 || !p->counts())
            p->place = 0;
        else if (place <= GAME_PLACE_POINTS)
            p->points += scoring.placePoints[place - 1];
        if (n->next != list.tail && player_of(n->next)->score == p->score) {
            ++run;
        } else {
            // Moves on by the size of the tied group, which leaves the gap after a shared place.
            place += run;
            run = 1;
        }
    }
    // Runs after the place points are in, so it multiplies everything in points; bonusPoints are
    // not multiplied.
    if (secondaryMultiplier >= 2)
        for (ListNode* n = list.head->next; n != list.tail; n = n->next)
            player_of(n)->points *= secondaryMultiplier;
}

// Recomputes everything from the bags. The order matters: reset and area filter, then bag values,
// biggest fish, top fish, species and fish counts, then the sort, and places last. countAllFlag
// raises countAll on every participant for the length of the call.
int Game::computeStandings(bool countAllFlag, bool withTeams) {
    if (withTeams) {
        // The list holds plain pointers, so the teams are deleted before it is cleared. A
        // PlayerTeam pointer from an earlier run is dead after this.
        for (ListNode* n = teams.head->next; n != teams.tail; n = n->next)
            delete static_cast<PlayerTeam*>(n->item);
        teams.clear();
    }
    // The previous run left the list in score order. Going back to key order makes team creation,
    // and the choice between otherwise equal fish, independent of the old ranking.
    sort_by_key(standings);
    for (ListNode* n = standings.head->next; n != standings.tail; n = n->next) {
        Player* p = player_of(n);
        // The steps below add to these fields with +=, so old values would be counted again.
        p->score = 0;
        p->tieBreak = 0.0;
        p->points = 0;
        p->bonusPoints = 0;
        p->mostSpecies = 0;
        p->biggestFish = 0;
        if (countAllFlag) p->countAll = 1;
        pussi* bag = p->catchBag();
        const char* team = p->teamName();
        if (withTeams && team && *team) {
            PlayerTeam* t = findOrAddTeam(team);
            if (p->isLocal()) t->hasLocalMember = 1;
            t->memberCount += 1;
            // Every member raises memberCount, but only one who counts and has a bag brings fish
            // and makes the team qualified.
            if (p->counts() && bag) {
                t->qualified = 1;
                // The team takes its copy before the participant's own bag is filtered further
                // down, and is then filtered itself.
                append_bag(bag, t->ownBag);
                t->ownBag->remove_outside_areas(this);
            }
        }
        if (bag) bag->remove_outside_areas(this);
    }
    for (bool t : {false, true})
        scoreBagValues(t);
    for (bool t : {false, true}) {
        int32_t species = -1, weight = 0;
        // Participants and teams are searched separately, so each list can have its own holder.
        if (Player* holder = findBiggestScoredFish(&species, &weight, t)) {
            holder->biggestFish = 1;
            holder->biggestFishSpecies = species;
            holder->biggestFishWeight = weight;
            holder->bonusPoints += scoring.biggestFishBonus;
        }
    }
    for (bool t : {false, true})
        scoreTopFish(t);
    for (bool t : {false, true})
        scoreSpeciesCount(t);
    for (bool t : {false, true})
        scoreFishCounts(t);
    // Sorting waits until every step that changes score or tieBreak is done, and assignPlaces
    // depends on the result.
    sort_by_score(standings);
    if (withTeams) sort_by_score(teams);
    for (bool t : {false, true})
        assignPlaces(t);
    // assignPlaces was the last step to ask counts(), so the flag can go back to 0 now.
    if (countAllFlag)
        for (ListNode* n = standings.head->next; n != standings.tail; n = n->next)
            player_of(n)->countAll = 0;
    // Fish outside the areas were set aside only for the calculation. They return after the last
    // step that reads the bags, which leaves the bags whole for the next run.
    if (isAreaGame()) {
        for (ListNode* n = standings.head->next; n != standings.tail; n = n->next)
            if (pussi* bag = player_of(n)->catchBag()) bag->restore_excluded();
        if (withTeams)
            for (ListNode* n = teams.head->next; n != teams.tail; n = n->next)
                static_cast<PlayerTeam*>(n->item)->ownBag->restore_excluded();
    }
    return 0;
}

// Text ids follow the type numbers, so type 5 reads text 394. The type is not range-checked here.
// Until the text table is loaded the name is empty.
const char* game_type_name(int32_t type, bool english) {
    if (!g_textTable) return "";
    int32_t id = GAME_TYPE_NAME_TEXT + type;
    return english ? g_textTable->getTextIn(LANG_ENGLISH, id) : g_textTable->getText(id);
}

// Only species have a singular, used for 1 and -1; 0 takes the other form. Every kind not named
// here, the biggest fish included, is in grams.
const char* score_unit_text(int32_t kind, int32_t value) {
    if (kind == RESULT_PIECES) return get_text(1295);
    if (kind == RESULT_SPECIES) return get_text(value == 1 || value == -1 ? 1296 : 1297);
    return "g";
}
