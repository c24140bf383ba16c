// Queries, ids, best lists and the results of a finished game.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/charset.h"
#include "core/debug_log.h"
#include "core/random.h"
#include "core/system.h"
#include "core/version.h"
#include "records/race_results_source.h"
#include "records/records.h"
#include "records/records_lists.h"

// Hooks to the running game. They are tested before a call: without raceSource no results are
// added, without currentLakeName a catch gets no rank.
RecordsGameSource g_recordsGameSource;

namespace {

// Walks the nodes between the head and tail sentinels, so an empty list calls nothing. The next
// node is read after f returns: f may delete the entry, but must not unlink its node.
template <class F> void each_entry(List* list, F f) {
    for (ListNode* n = list->head->next; n != list->tail; n = n->next)
        f(static_cast<Entry*>(n->item));
}

// Replaces a list's items by kept ones (in their order); cursor on the first.
void refill(List* list, const std::vector<Entry*>& kept) {
    // Relies on clear dropping the nodes and not the entries, since the kept pointers are appended
    // again right after it.
    list->clear();
    for (Entry* e : kept)
        list->append(e);
    list->first();
}

// Snapshots the entry pointers in list order, so that a caller can clear and refill the list while
// it still works on them.
std::vector<Entry*> items_of(List* list) {
    std::vector<Entry*> v;
    v.reserve(static_cast<size_t>(list->count));
    each_entry(list, [&](Entry* e) { v.push_back(e); });
    return v;
}

// The number that ranks entries of one kind against each other: a fish's weight or a competition's
// total. Names, lakes and teams give 0.
int32_t weight_of(Entry* e) {
    switch (e->typeTag()) {
    case ENTRY_TAG_FISH:
        return static_cast<FishEntry*>(e)->weight();
    case ENTRY_TAG_RACE:
        return static_cast<RaceEntry*>(e)->total();
    case ENTRY_TAG_TEAM_RACE:
        return static_cast<TeamRaceEntry*>(e)->total();
    default:
        return 0;
    }
}

double sort_value_of(Entry* e) {
    switch (e->typeTag()) {
    case ENTRY_TAG_FISH:
        return static_cast<FishEntry*>(e)->sortValue();
    case ENTRY_TAG_RACE:
        return static_cast<RaceEntry*>(e)->sortValue();
    default:
        return e->value();
    }
}

// Packs two ids into one map key, a in the high 32 bits. The unsigned cast keeps a negative b from
// overwriting a: (1, -1) becomes 0x00000001FFFFFFFF.
int64_t group_key(int32_t a, int32_t b) {
    return (static_cast<int64_t>(a) << 32) | static_cast<uint32_t>(b);
}

// Marks the best RECORDS_BEST_LIST of a group (sort values stored first).
void mark_best(std::vector<Entry*>& group) {
    // A group within the limit is marked whole, without computing sort values.
    if (group.size() > static_cast<size_t>(RECORDS_BEST_LIST)) {
        for (Entry* e : group)
            e->storedValue = sort_value_of(e);
        // Moves the best RECORDS_BEST_LIST entries to the front in no particular order, which is
        // cheaper than a full sort and enough for marking. Which of several equal entries at the
        // limit stays is not defined.
        std::nth_element(group.begin(), group.begin() + (RECORDS_BEST_LIST - 1), group.end(),
                         [](Entry* a, Entry* b) { return a->storedValue > b->storedValue; });
        group.resize(RECORDS_BEST_LIST);
    }
    // The bit is added and never taken away here, so an entry that is among the best of one group
    // stays marked even if it misses the limit in another.
    for (Entry* e : group)
        e->flags |= ENTRY_FLAG_PASS;
}

void mark_groups(std::unordered_map<int64_t, std::vector<Entry*>>& groups) {
    for (auto& [key, group] : groups)
        mark_best(group);
}

// The best lists every save keeps: per species overall, per species and
// length of each profile's name, per species and length of each lake.
void mark_best_lists(Records* r, bool perProfile) {
    // Without perProfile the set of names stays empty, and the per-name groups below then get no
    // entries.
    std::unordered_set<int32_t> profileNames, lakeIds;
    if (perProfile)
        each_entry(&r->names, [&](Entry* e) {
            if (static_cast<NameEntry*>(e)->profileId != 0)
                profileNames.insert(static_cast<NameEntry*>(e)->id);
        });
    // An entry whose lake id is not in the lakes list joins no lake group.
    each_entry(&r->lakes, [&](Entry* e) { lakeIds.insert(static_cast<LakeEntry*>(e)->id); });

    std::unordered_map<int64_t, std::vector<Entry*>> overall, byName, byLake;
    each_entry(&r->fish, [&](Entry* e) {
        int32_t species = static_cast<FishEntry*>(e)->species;
        // Fish outside species 1 to 32 join no group. They keep no pass mark, and pruneToBestLists
        // deletes them.
        if (species < 1 || species > 32) return;
        overall[species].push_back(e);
        if (profileNames.count(e->nameId())) byName[group_key(e->nameId(), species)].push_back(e);
        if (lakeIds.count(e->lakeId())) byLake[group_key(e->lakeId(), species)].push_back(e);
    });
    mark_groups(overall);
    mark_groups(byName);
    mark_groups(byLake);

    // Competitions have no overall list: one is marked through a name with a profile or through a
    // known lake.
    std::unordered_map<int64_t, std::vector<Entry*>> racesByName, racesByLake;
    each_entry(&r->races, [&](Entry* e) {
        int32_t length = static_cast<RaceEntry*>(e)->gameLength;
        if (profileNames.count(e->nameId()))
            racesByName[group_key(e->nameId(), length)].push_back(e);
        if (lakeIds.count(e->lakeId())) racesByLake[group_key(e->lakeId(), length)].push_back(e);
    });
    mark_groups(racesByName);
    mark_groups(racesByLake);
}

// Mode 1 ANDs the flags with the complement and -1 covers the whole list, so the pass bit goes and
// the other bits stay. Marks left by an earlier run would otherwise count as results of the next
// one.
void clear_pass_marks(Records* r) {
    for (List* list : {&r->fish, &r->races, &r->teamRaces, &r->names, &r->lakes, &r->teams})
        records_mark_entries(list, ~ENTRY_FLAG_PASS, 1, -1);
}

// The lowest id not in use: ids sorted, the first i whose i-th id is above i.
template <class T> int32_t lowest_free_id(List* list) {
    // Changes the list as a side effect: the stored values are overwritten with the ids and the
    // entries end up in id order.
    each_entry(list, [](Entry* e) { e->storedValue = static_cast<T*>(e)->id; });
    if (list->count > 1) sortable_sort_list_ascending<Entry>(list, list->count - 1, nullptr);
    int32_t i = 0;
    // Ids 0, 1, 3 give 2, because the third id is above its index. Ids 0, 1, 2 leave no gap and
    // give the count, 3; an empty list gives 0. Duplicate ids can make the result higher than
    // needed, but not one already in use.
    for (ListNode* n = list->head->next; n != list->tail; n = n->next, ++i)
        if (static_cast<T*>(n->item)->id > i) return i;
    return list->count;
}

// Game months count from the start of the season: index 0 is October, 3 is January and 7 is May.
constexpr int32_t SEASON_MONTHS[8] = {10, 11, 12, 1, 2, 3, 4, 5};

int32_t month_of_season_index(int32_t index, int32_t fallback) {
    return index >= 0 && index < 8 ? SEASON_MONTHS[index] : fallback;
}

// Splits fractional hours: 13.75 becomes 13 and 45. The minutes are cut, not rounded up, so they
// stay below 60.
void split_hours(double hours, int32_t* hour, int32_t* minute) {
    double whole = std::floor(hours);
    *hour = static_cast<int32_t>(whole);
    *minute = static_cast<int32_t>((hours - whole) * 60.0);
}

// Reads the leading number of a version text, with or without a v: "v1.25b" gives 1.25. Null,
// empty or non-numeric text gives 0. from_chars ignores the locale, so the decimal point is a
// point everywhere.
float version_number(const char* text) {
    if (!text || !*text) return 0.0f;
    if (*text == 'v' || *text == 'V') ++text;
    double v = 0.0;
    std::from_chars(text, text + std::strlen(text), v);
    return static_cast<float>(v);
}

void fill_weather(const RaceResultsSource& g, int32_t* temperature, int32_t* cloudiness,
                  int32_t* precipitation, int32_t* windDirection, int32_t* windSpeed) {
    *temperature = g.temperature;
    *cloudiness = g.cloudiness;
    *precipitation = g.precipitation;
    *windDirection = g.windDirection;
    *windSpeed = g.windSpeed;
}

} // namespace

// Upper-cases one byte of the game's character set: a to z and three Scandinavian letters. Other
// bytes come back unchanged, so it can be applied to a whole text.
uint8_t records_fold_letter(uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
    if (c == GAME_A_UMLAUT_LOWER) return GAME_A_UMLAUT_UPPER;
    if (c == GAME_O_UMLAUT_LOWER) return GAME_O_UMLAUT_UPPER;
    if (c == GAME_A_RING_LOWER) return GAME_A_RING_UPPER;
    return c;
}

// ---- lists

void records_append_entries(List* source, List* target) {
    // With either list missing nothing happens. Otherwise both cursors end on the first item, so a
    // caller in the middle of a cursor walk loses its place.
    if (!source || !target) return;
    target->appendAll(source);
    source->first();
    target->first();
}

// Adds the matching entries themselves, not copies, so out shares them with the list. out keeps
// what it already held and must be a different list, as appending to the one being walked would
// lengthen the walk.
void records_collect_by_name(List* list, List* out, int32_t nameId) {
    if (!list || !out) return;
    each_entry(list, [&](Entry* e) {
        if (e->nameId() == nameId) out->append(e);
    });
}

void records_collect_by_lake(List* list, List* out, int32_t lakeId) {
    if (!list || !out) return;
    each_entry(list, [&](Entry* e) {
        if (e->lakeId() == lakeId) out->append(e);
    });
}

// The tag is tested before the cast, so a mixed list of fish and competitions can be passed.
void records_collect_fish_by_species(List* list, List* out, int32_t species) {
    if (!list || !out) return;
    each_entry(list, [&](Entry* e) {
        if (e->typeTag() == ENTRY_TAG_FISH && static_cast<FishEntry*>(e)->species == species)
            out->append(e);
    });
}

// Picks the names that belong to a profile, a profileId of 0 meaning none. The tag is not checked,
// so the list must hold name entries.
void records_collect_keyed_names(List* names, List* out) {
    if (!names || !out) return;
    each_entry(names, [&](Entry* e) {
        if (static_cast<NameEntry*>(e)->profileId != 0) out->append(e);
    });
}

namespace {

// Gives -1 for entries that are no competition.
int32_t game_length_of(Entry* e) {
    if (e->typeTag() == ENTRY_TAG_RACE) return static_cast<RaceEntry*>(e)->gameLength;
    if (e->typeTag() == ENTRY_TAG_TEAM_RACE) return static_cast<TeamRaceEntry*>(e)->gameLength;
    return -1;
}

// One entry of the tag per game length, the largest total; lengths in the
// order first met, the first found winning a tie.
std::vector<Entry*> best_per_length(const std::vector<Entry*>& items, int32_t tag) {
    std::vector<Entry*> best;
    for (Entry* e : items) {
        if (e->typeTag() != tag) continue;
        // With (length 60, total 500), (30, 900), (60, 700) the third entry replaces the first in
        // its slot, so the result is 700 then 900.
        auto it = std::find_if(best.begin(), best.end(),
                               [&](Entry* b) { return game_length_of(b) == game_length_of(e); });
        if (it == best.end())
            best.push_back(e);
        else if (weight_of(e) > weight_of(*it))
            *it = e;
    }
    return best;
}

} // namespace

// Narrows the list in place to the entries that meet the criterion. Dropped entries are not
// deleted, so another list must still hold them. The value is ignored by the criteria that need
// none.
void records_filter_entries(List* list, int32_t criterion, int32_t value) {
    if (!list) return;
    // Taken before the choice, because refill clears the list and the kept entries are picked from
    // this copy.
    std::vector<Entry*> items = items_of(list);
    std::vector<Entry*> kept;
    auto keep_if = [&](auto pred) {
        for (Entry* e : items)
            if (pred(e)) kept.push_back(e);
    };
    switch (criterion) {
    case RECORDS_FILTER_LAKES:
    case RECORDS_FILTER_FISH:
    case RECORDS_FILTER_RACES:
    case RECORDS_FILTER_TEAM_RACES: {
        // Indexed by the criterion itself, so these four constants must stay 0 to 3 in the order
        // of the table.
        static const int32_t tags[] = {ENTRY_TAG_LAKE, ENTRY_TAG_FISH, ENTRY_TAG_RACE,
                                       ENTRY_TAG_TEAM_RACE};
        keep_if([&](Entry* e) { return e->typeTag() == tags[criterion]; });
        break;
    }
    case RECORDS_FILTER_NAME_ID:
        keep_if([&](Entry* e) { return e->nameId() == value; });
        break;
    case RECORDS_FILTER_TEAM_ID:
        keep_if([&](Entry* e) { return e->teamId() == value; });
        break;
    case RECORDS_FILTER_LAKE_ID:
        keep_if([&](Entry* e) { return e->lakeId() == value; });
        break;
    case RECORDS_FILTER_SPECIES:
        keep_if([&](Entry* e) {
            return e->typeTag() == ENTRY_TAG_FISH && static_cast<FishEntry*>(e)->species == value;
        });
        break;
    case RECORDS_FILTER_GAME_LENGTH:
        keep_if([&](Entry* e) {
            int32_t tag = e->typeTag();
            return (tag == ENTRY_TAG_RACE || tag == ENTRY_TAG_TEAM_RACE) &&
                   game_length_of(e) == value;
        });
        break;
    case RECORDS_FILTER_HEAVIEST_PER_SPECIES:
        // Gives at most one fish per species, in rising species order whatever the order of the
        // list. The strict comparison lets the first of two equally heavy fish win.
        for (int32_t species = 0; species <= 32; ++species) {
            Entry* best = nullptr;
            for (Entry* e : items)
                if (e->typeTag() == ENTRY_TAG_FISH &&
                    static_cast<FishEntry*>(e)->species == species &&
                    (!best || weight_of(e) > weight_of(best)))
                    best = e;
            if (best) kept.push_back(best);
        }
        break;
    case RECORDS_FILTER_BEST_PER_LENGTH:
        kept = best_per_length(items, ENTRY_TAG_RACE);
        break;
    case RECORDS_FILTER_BEST_TEAM_PER_LENGTH:
        kept = best_per_length(items, ENTRY_TAG_TEAM_RACE);
        break;
    case RECORDS_FILTER_FIRST_N:
        // A list that is short enough returns untouched, its cursor included. A negative value is
        // taken as 0 and empties the list.
        if (list->count <= value) return;
        kept.assign(items.begin(), items.begin() + std::max(value, 0));
        break;
    default:
        // An unknown criterion keeps the list as it is instead of refilling it with nothing.
        return;
    }
    refill(list, kept);
}

// Wipes the whole flag word, the new mark included. Use records_mark_entries to drop single bits.
void records_clear_flags(List* list) {
    if (!list) return;
    each_entry(list, [](Entry* e) { e->flags = 0; });
}

// Mode 1 ANDs the flags with bits, so the caller passes the complement of what is to go; other
// modes OR the bits in. A negative n covers the whole list, otherwise the first n entries change.
void records_mark_entries(List* list, int32_t bits, int32_t mode, int32_t n) {
    if (!list) return;
    int32_t i = 0;
    each_entry(list, [&](Entry* e) {
        if (n >= 0 && i >= n) return;
        ++i;
        if (mode == 1)
            e->flags &= bits;
        else
            e->flags |= bits;
    });
}

// Takes out the entries whose masked flags equal value exactly. Value 0 with the pass bit as mask
// removes the unmarked ones; the pass bit with mask -1 removes those that carry that flag and no
// other, so callers clear the flags first.
bool records_remove_flagged(List* list, int32_t value, bool del, int32_t mask) {
    if (!list) return false;
    std::vector<Entry*> kept;
    kept.reserve(static_cast<size_t>(list->count));
    bool removed = false;
    each_entry(list, [&](Entry* e) {
        if ((e->flags & mask) == value) {
            removed = true;
            // The node still points at the deleted entry until refill rebuilds the list, and
            // nothing reads the entry in between. Without del the entry lives on and is the
            // caller's concern.
            if (del) delete e;
        } else {
            kept.push_back(e);
        }
    });
    // With nothing removed the list is left alone and its cursor stays where it was.
    if (removed) refill(list, kept);
    return removed;
}

// Counts fish and competitions that carry the new mark; -1 switches a condition off. The species
// narrows the fish and the game length the competitions, so on a mixed list one does not exclude
// the other kind.
int32_t records_count_new_entries(List* list, int32_t lakeId, int32_t species, int32_t gameLength) {
    if (!list) return 0;
    int32_t n = 0;
    each_entry(list, [&](Entry* e) {
        if (!(e->flags & ENTRY_FLAG_NEW) || (lakeId != -1 && e->lakeId() != lakeId)) return;
        if (e->typeTag() == ENTRY_TAG_FISH) {
            if (species == -1 || static_cast<FishEntry*>(e)->species == species) ++n;
        } else if (e->typeTag() == ENTRY_TAG_RACE) {
            if (gameLength == -1 || static_cast<RaceEntry*>(e)->gameLength == gameLength) ++n;
        }
    });
    return n;
}

// Takes the new mark from entries that did not make a best list. The per-name lists are left out
// here, so being among a profile's own best does not keep the mark.
void records_keep_new_marks_in_best_lists(Records* r) {
    if (!r) return;
    clear_pass_marks(r);
    mark_best_lists(r, false);
    for (List* list : {&r->fish, &r->races, &r->teamRaces})
        each_entry(list, [](Entry* e) {
            if (!(e->flags & ENTRY_FLAG_PASS)) e->flags &= ~ENTRY_FLAG_NEW;
        });
}

// ---- lookup and ids

NameEntry* Records::findName(int32_t nameId) {
    for (ListNode* n = names.head->next; n != names.tail; n = n->next)
        if (static_cast<NameEntry*>(n->item)->id == nameId) return static_cast<NameEntry*>(n->item);
    return nullptr;
}

LakeEntry* Records::findLake(int32_t lakeId) {
    for (ListNode* n = lakes.head->next; n != lakes.tail; n = n->next)
        if (static_cast<LakeEntry*>(n->item)->id == lakeId) return static_cast<LakeEntry*>(n->item);
    return nullptr;
}

// Returns the id of a matching name or adds one. Adding puts the names list in id order, so node
// positions from before the call no longer hold.
int32_t Records::findOrAddName(const char* name, int32_t profileId, int add) {
    const char* text = name ? name : "";
    for (ListNode* n = names.head->next; n != names.tail; n = n->next) {
        NameEntry* e = static_cast<NameEntry*>(n->item);
        // A profile is matched by its key alone, so its entry is found even when the player's text
        // has changed. With key 0 the text decides, and only among entries without a profile.
        if (e->profileId == profileId && (profileId != 0 || e->name == text)) return e->id;
        e->storedValue = e->id;
    }
    // A pure lookup ends here with -1 and adds nothing.
    if (!add) return -1;
    NameEntry* entry = new NameEntry();
    // The id is chosen before the append, so that the new entry's own unset id does not take part
    // in the search.
    entry->id = lowest_free_id<NameEntry>(&names);
    entry->name.assign(text, std::min<size_t>(std::strlen(text), RECORD_MAX_TEXT));
    entry->profileId = profileId;
    names.append(entry);
    modified = 1;
    return entry->id;
}

// Adds the lake when its name is unknown, so a call made for a lookup can also grow the list and
// mark the database modified. Null counts as an empty name.
int32_t Records::findOrAddLake(const char* name) {
    const char* text = name ? name : "";
    for (ListNode* n = lakes.head->next; n != lakes.tail; n = n->next) {
        LakeEntry* e = static_cast<LakeEntry*>(n->item);
        if (e->name == text) return e->id;
    }
    LakeEntry* entry = new LakeEntry();
    entry->id = lowest_free_id<LakeEntry>(&lakes);
    entry->name.assign(text, std::min<size_t>(std::strlen(text), RECORD_MAX_TEXT));
    lakes.append(entry);
    modified = 1;
    return entry->id;
}

// Draws keys until one is free among the profiles in use. A key is positive and not 0, since 0
// marks a name without a profile.
int32_t Records::newUniqueNameKey() {
    std::unordered_set<int32_t> used;
    each_entry(&names, [&](Entry* e) {
        if (static_cast<NameEntry*>(e)->profileId != 0)
            used.insert(static_cast<NameEntry*>(e)->profileId);
    });
    auto draw = [](int32_t low, int32_t high) {
        // Joins two 15-bit draws into one number below 2^30, then scales it to low through high.
        // The 64-bit product avoids overflow: a draw of 2^29 for 1 to 65534 gives 1 + 32767 =
        // 32768.
        int64_t r = (static_cast<int64_t>(pv_rand()) << 15) | pv_rand();
        return low + static_cast<int32_t>(r * (high - low + 1) / (int64_t{1} << 30));
    };
    for (;;) {
        // The upper half is at most 32766, which keeps the sign bit clear, and the lower half fits
        // in 16 bits, so the two do not overlap.
        int32_t key = (draw(1, 32766) << 16) | draw(1, 65534);
        if (!used.count(key)) return key;
    }
}

// True means that the name id exists, even when the text was already the same; false means there
// is no such entry.
bool Records::renamePlayer(int32_t nameId, const char* text) {
    // The merged database takes precedence while it is set, so the entry that changes can belong
    // to another database than this one.
    Records* db = active_records() ? active_records() : this;
    NameEntry* entry = db->findName(nameId);
    if (!entry) return false;
    const char* t = text ? text : "";
    if (entry->name != t) {
        entry->name.assign(t, std::min<size_t>(std::strlen(t), RECORD_MAX_TEXT));
        modified = 1;
    }
    return true;
}

void Records::collectFish(List* out, int32_t lakeId, int32_t species) {
    if (!out) return;
    each_entry(&fish, [&](Entry* e) {
        if (e->lakeId() == lakeId && static_cast<FishEntry*>(e)->species == species) out->append(e);
    });
}

// The condition that does not fit a list is passed as -1. Team competitions are not counted.
int32_t Records::countNewEntries(int32_t lakeId, int32_t species, int32_t gameLength) {
    return records_count_new_entries(&fish, lakeId, species, -1) +
           records_count_new_entries(&races, lakeId, -1, gameLength);
}

// ---- results

void records_fill_fish_entry(const RecordCatch& c, FishEntry* f, const RaceResultsSource& g) {
    DateTime now = date_time_now();
    f->networkRole = g.networkRole;
    f->species = c.species;
    f->setWeight(c.weight);
    f->holeIndex = c.holeIndex;
    f->lureGroup = c.lureGroup;
    f->lureIndex = c.lureIndex;
    f->bait = c.baitItem;
    f->rod = c.rodSlot;
    f->catchAttribute = c.baitLife;
    // A negative real field (never set) takes today's value.
    f->realDate.day = c.realDay >= 0 ? c.realDay : now.day;
    // The real month is taken as a calendar month, unlike the game month below, which is an index
    // into the season.
    f->realDate.month = c.realMonth >= 0 ? c.realMonth : now.month;
    f->realDate.year = c.realYear >= 0 ? c.realYear : now.year;
    // Both sources give hours with a fraction, so a catch without a time at 14:30 now becomes 14.5
    // and goes through the same split.
    double realHours = c.realTimeOfDay >= 0 ? c.realTimeOfDay : now.hour + now.minute / 60.0;
    split_hours(realHours, &f->realDate.hour, &f->realDate.minute);
    // Falls back on the real date filled in just above, so that has to be set first.
    f->gameTime.day = c.gameDay >= 0 ? c.gameDay : f->realDate.day;
    // A game month of 3 becomes January. A negative or too large index takes the real month.
    f->gameTime.month = c.gameMonth >= 0 ? month_of_season_index(c.gameMonth, f->realDate.month)
                                         : f->realDate.month;
    f->gameTime.year = 0;
    split_hours(c.gameTimeOfDay >= 0 ? c.gameTimeOfDay : realHours, &f->gameTime.hour,
                &f->gameTime.minute);
    fill_weather(g, &f->temperature, &f->cloudiness, &f->precipitation, &f->windDirection,
                 &f->windSpeed);
    f->positionX = c.x;
    f->positionY = c.y;
    f->positionZ = c.depth;
}

// Copies the totals and conditions of a finished game into a competition entry; the caller stamps
// lake, name, versions and key.
void records_fill_race_entry(const RaceResultsSource& g, RaceEntry* r) {
    r->networkRole = g.networkRole;
    r->setTotal(g.totalWeight);
    r->fishCount = g.fishCount;
    // Starts at 1, the first species. Slot 0 keeps what the new entry holds.
    for (int32_t s = 1; s < RECORD_SPECIES_COUNT; ++s) {
        r->speciesWeight[s] = g.speciesWeight[s];
        r->speciesCounts[s] = g.speciesCount[s];
    }
    r->startPlace = g.startAreaId;
    r->gameLength = g.gameLength;
    r->gameType = g.gameType;
    r->realDate = g.startDate;
    // Start and end use the same month, taken from the start date when the season index is out of
    // range.
    int32_t month = month_of_season_index(g.seasonMonthIndex, g.startDate.month);
    r->gameStart.day = g.seasonDay;
    r->gameStart.month = month;
    r->gameStart.year = 0;
    split_hours(g.startHour, &r->gameStart.hour, &r->gameStart.minute);
    // A clock that ends earlier than it began has passed midnight: a start at 20.0 and an end at
    // 2.5 put the end on the next day.
    r->gameEnd.day = g.seasonDay + (g.startHour > g.timeOfDay ? 1 : 0);
    r->gameEnd.month = month;
    r->gameEnd.year = 0;
    split_hours(g.timeOfDay, &r->gameEnd.hour, &r->gameEnd.minute);
    fill_weather(g, &r->temperature, &r->cloudiness, &r->precipitation, &r->windDirection,
                 &r->windSpeed);
}

// Asks the hook for the game's results and hands them to the overload below. It returns 0 on each
// path, so the result does not tell whether entries were added.
int Records::addRaceResults(Game* game, lake* lk, pussi* bag, human* h, int32_t profileId,
                            uint8_t noCompetition, int32_t gameKey, const char* name) {
    records_delete_all(&currentGameCatches);
    RaceResultsSource source;
    if (!g_recordsGameSource.raceSource ||
        !g_recordsGameSource.raceSource(game, lk, bag, h, &source))
        return 0;
    return addRaceResults(source, profileId, noCompetition, gameKey, name);
}

// Turns a game's catches into fish entries and, for a competition, adds one race entry that shares
// their name, lake and key.
int Records::addRaceResults(const RaceResultsSource& g, int32_t profileId, uint8_t noCompetition,
                            int32_t gameKey, const char* name) {
    // These catches were kept for ranking during the game. Left in place they would be counted
    // again beside the fish entries added here.
    records_delete_all(&currentGameCatches);
    // A game without catches leaves the database untouched: it adds neither the player's name nor
    // the lake.
    if (g.counted.empty() && g.undersized.empty()) return 0;
    int32_t nameId = findOrAddName(name ? name : g.humanName.c_str(), profileId, 1);
    int32_t lakeId = findOrAddLake(g.lakeName.c_str());
    float lakeVersion = version_number(g.lakeVersion.c_str());
    // A known host version wins, so that the entries carry the version the game was hosted with;
    // otherwise this program's own version is stored.
    float gameVersion = g.hostVersion > 0.0f ? g.hostVersion : version_number(PV_VERSION_TEXT);
    // What every fish and the competition of this game share.
    auto stamp = [&](auto* e) {
        // The parameter type is deduced, so the same lines stamp fish and race entries alike.
        e->lake = lakeId;
        e->lakeVersion = lakeVersion;
        e->name = nameId;
        e->gameVersion = gameVersion;
        e->gameKey = gameKey;
    };

    // Undersized fish are recorded as well, ahead of the counted ones.
    for (const std::vector<RecordCatch>* catches : {&g.undersized, &g.counted}) {
        for (const RecordCatch& c : *catches) {
            FishEntry* f = new FishEntry();
            records_fill_fish_entry(c, f, g);
            stamp(f);
            fish.append(f);
            modified = 1;
        }
    }
    // A race entry needs at least one counted fish. A game with nothing but undersized fish adds
    // those fish and no competition.
    if (!g.counted.empty() && !noCompetition && g.gameType != 0) {
        RaceEntry* r = new RaceEntry();
        records_fill_race_entry(g, r);
        stamp(r);
        races.append(r);
        modified = 1;
    }
    return 0;
}

// Ranks the catch on the lake being played. Without a current lake it gives -1, and the catch is
// not remembered either.
int32_t Records::rankNewCatch(int32_t species, int32_t weight) {
    std::string lakeName;
    if (!g_recordsGameSource.currentLakeName || !g_recordsGameSource.currentLakeName(&lakeName))
        return -1;
    return rankNewCatch(lakeName.c_str(), species, weight);
}

// Returns the ascending weights of one species on one lake, or null when there are none. The index
// over all fish is rebuilt when the list's change counter has moved or the stale flag is set. The
// pointer holds until the next rebuild.
const std::vector<int32_t>* Records::rankGroup(int32_t lakeId, int32_t species) {
    if (rankIndexStale_ || rankIndexChanges_ != fish.changes) {
        rankIndex_.clear();
        each_entry(&fish, [&](Entry* e) {
            FishEntry* f = static_cast<FishEntry*>(e);
            rankIndex_[group_key(f->lake, f->species)].push_back(f->weight());
        });
        // Sorted so that rankNewCatch can find a place by binary search.
        for (auto& [key, weights] : rankIndex_)
            std::sort(weights.begin(), weights.end());
        rankIndexChanges_ = fish.changes;
        rankIndexStale_ = false;
    }
    auto it = rankIndex_.find(group_key(lakeId, species));
    return it == rankIndex_.end() ? nullptr : &it->second;
}

// Gives the place a fresh catch takes among the recorded fish and this game's earlier catches, or
// -1 when it falls outside the best list. It also remembers the catch, so calling it twice for one
// fish counts that fish twice.
int32_t Records::rankNewCatch(const char* lakeName, int32_t species, int32_t weight) {
    if (!lakeName) return -1;
    int32_t lakeId = findOrAddLake(lakeName);
    // Sort values are the weight plus a fraction under one gram, so the
    // place is one more than the number of fish at least as heavy.
    int32_t place = 1;
    // With weights 500, 700, 900 and a catch of 700 the search stops at the 700. Two fish are at
    // least as heavy, so the place is 3.
    if (const std::vector<int32_t>* weights = rankGroup(lakeId, species))
        place += static_cast<int32_t>(weights->end() -
                                      std::lower_bound(weights->begin(), weights->end(), weight));
    // Catches of the running game are not in the fish list yet, so the index misses them. They
    // carry no lake here and are taken to come from the same one.
    each_entry(&currentGameCatches, [&](Entry* e) {
        FishEntry* f = static_cast<FishEntry*>(e);
        if (f->species == species && f->weight() >= weight) ++place;
    });
    // Appended after the counting, so the fish does not rank against itself. It is kept even when
    // its place is outside the list, since later catches must count it.
    FishEntry* landed = new FishEntry();
    landed->species = species;
    landed->setWeight(weight);
    DateTime now = date_time_now();
    landed->realDate = {now.day, now.month, now.year, now.hour, now.minute};
    currentGameCatches.append(landed);
    return place <= RECORDS_BEST_LIST ? place : -1;
}

// Computes each sort value once and stores it, so the comparisons during the sort need not work it
// out again.
void Records::sortFish() {
    each_entry(&fish, [](Entry* e) { e->storedValue = static_cast<FishEntry*>(e)->sortValue(); });
    if (fish.count > 1) sortable_sort_list<Entry>(&fish, fish.count - 1, nullptr);
}

void Records::removeEntriesByKey(int32_t gameKey) {
    // Entries without a game key share the unset value. Without this test a call with that value
    // would delete them together.
    if (!game_key_is_set(gameKey)) return;
    bool marked = false;
    for (List* list : {&fish, &races, &teamRaces}) {
        // The removal below compares the whole flag word, so another leftover flag would keep a
        // matching entry from being deleted.
        records_clear_flags(list);
        each_entry(list, [&](Entry* e) {
            // Each kind holds the key in a field of its own class, so the tag has to pick the
            // cast.
            int32_t key = e->typeTag() == ENTRY_TAG_FISH ? static_cast<FishEntry*>(e)->gameKey
                          : e->typeTag() == ENTRY_TAG_RACE
                              ? static_cast<RaceEntry*>(e)->gameKey
                              : static_cast<TeamRaceEntry*>(e)->gameKey;
            if (key == gameKey) {
                e->flags = ENTRY_FLAG_PASS;
                marked = true;
            }
        });
        records_remove_flagged(list, ENTRY_FLAG_PASS, true, -1);
    }
    // Only ever set: an earlier unsaved change must still be written.
    if (marked) modified = 1;
}

// Moves the entries of the dropped lake to the kept one and deletes the dropped lake. Returns 1
// when done, and 0 for negative or equal ids; equal ids would otherwise delete the lake that is to
// be kept.
int32_t Records::mergeLakes(int32_t keptId, int32_t droppedId) {
    char line[LOG_LINE_SIZE];
    std::snprintf(line, sizeof line, "Merging lakes %d and %d.", keptId, droppedId);
    debug_log_line(line);
    if (keptId < 0 || droppedId < 0 || keptId == droppedId) {
        debug_log_line("invalid ids in Records::mergeLakes");
        return 0;
    }
    // Fish and competitions are moved before the lake goes, so that none refers to a deleted one.
    each_entry(&fish, [&](Entry* e) {
        FishEntry* f = static_cast<FishEntry*>(e);
        if (f->lake != droppedId) return;
        f->lake = keptId;
        debug_log_line("Fish merged.");
    });
    each_entry(&races, [&](Entry* e) {
        RaceEntry* r = static_cast<RaceEntry*>(e);
        if (r->lake != droppedId) return;
        r->lake = keptId;
        debug_log_line("Race merged.");
    });
    each_entry(&teamRaces, [&](Entry* e) {
        TeamRaceEntry* r = static_cast<TeamRaceEntry*>(e);
        if (r->lake != droppedId) return;
        r->lake = keptId;
        debug_log_line("TeamRace merged.");
    });
    // Cleared so that the dropped lake is the one entry whose flags equal the pass bit.
    records_clear_flags(&lakes);
    each_entry(&lakes, [&](Entry* e) {
        if (static_cast<LakeEntry*>(e)->id == droppedId) e->flags = ENTRY_FLAG_PASS;
    });
    records_remove_flagged(&lakes, ENTRY_FLAG_PASS, true, -1);
    modified = 1;
    // Lake ids changed inside the entries, which the fish list's change counter need not show. The
    // flag makes rankGroup rebuild its index.
    rankIndexStale_ = true;
    return 1;
}

void Records::pruneToBestLists() {
    // Survivors of an earlier prune still carry the mark, so it must go first; otherwise they
    // would stay whatever their rank is now.
    clear_pass_marks(this);
    mark_best_lists(this, true);
    bool removed = false;
    for (List* list : {&fish, &races, &teamRaces})
        if (records_remove_flagged(list, 0, true, ENTRY_FLAG_PASS)) removed = true;

    // Collected after the pruning, so that a name used by nothing but deleted entries goes too,
    // with or without a profile.
    std::unordered_set<int32_t> usedNames;
    for (List* list : {&fish, &races})
        each_entry(list, [&](Entry* e) { usedNames.insert(e->nameId()); });
    each_entry(&names, [&](Entry* e) {
        if (usedNames.count(static_cast<NameEntry*>(e)->id)) e->flags |= ENTRY_FLAG_PASS;
    });
    if (records_remove_flagged(&names, 0, true, ENTRY_FLAG_PASS)) removed = true;

    // Team competitions carry no name id, so no team is referred to.
    std::unordered_set<int32_t> usedTeams;
    each_entry(&teamRaces, [&](Entry* e) { usedTeams.insert(e->nameId()); });
    each_entry(&teams, [&](Entry* e) {
        if (usedTeams.count(static_cast<TeamEntry*>(e)->id)) e->flags |= ENTRY_FLAG_PASS;
    });
    if (records_remove_flagged(&teams, 0, true, ENTRY_FLAG_PASS)) removed = true;
    // Set only when something went, and not reset otherwise, so an earlier unsaved change is still
    // known.
    if (removed) modified = 1;
}
