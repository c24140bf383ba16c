/*
 * Records caught fish as heap-allocated entries and answers questions about them. A new entry
 * lands in the counted or the undersized list, and remove_outside_areas moves counted ones to the
 * excluded list until restore_excluded brings them back. The counters hold totals for the counted
 * list alone, so whatever adds to or takes from that list must change them too. Some queries read
 * the counted list only, while those built on for_each_landed include undersized fish. The three
 * lists own their entries; lists and pointers handed to callers only borrow them.
 */
#include "people/pussi.h"

#include <cmath>

#include "core/game_clock.h"
#include "core/program_state.h"
#include "core/text_table.h"
#include "lake/fish_species.h"
#include "people/people_game.h"
#include "platform/clock.h"

namespace {

void delete_entries(List& list) {
    // Only the item is freed here; the node lives until the clear below, so n->next can still be
    // read.
    for (ListNode* n = list.head->next; n != list.tail; n = n->next)
        delete static_cast<CatchEntry*>(n->item);
    list.clear();
}

CatchEntry* entry_of(ListNode* node) {
    return static_cast<CatchEntry*>(node->item);
}

bool valid_species(int32_t species) {
    return species >= 0 && species < PUSSI_SPECIES_COUNT;
}

// The lists a tackle or rectangle query walks: counted, then undersized.
template <class Fn> void for_each_landed(pussi& bag, Fn fn) {
    // Excluded entries are not visited. Counted ones come first, which settles ties in
    // biggest_entry.
    for (ListNode* n = bag.counted.head->next; n != bag.counted.tail; n = n->next)
        fn(entry_of(n));
    for (ListNode* n = bag.undersized.head->next; n != bag.undersized.tail; n = n->next)
        fn(entry_of(n));
}

} // namespace

void hour_and_minute(double timeOfDay, int32_t* hour, int32_t* minute) {
    int32_t h = static_cast<int32_t>(timeOfDay);
    double m = (timeOfDay - h) * 60.0;
    // hour + minute / 60 lands a hair below the minute; never lose it.
    double rounded = std::round(m);
    if (std::fabs(m - rounded) < 1e-6) m = rounded;
    int32_t mi = static_cast<int32_t>(m);
    // Rounding up can give a full 60: 7.9999999999 yields 59.999999994 minutes, snaps to 60 and
    // becomes 8:00. Just before midnight the hour can therefore come out as 24.
    if (mi >= 60) {
        ++h;
        mi -= 60;
    }
    *hour = h;
    *minute = mi;
}

pussi::pussi() {
    clear();
}

pussi::~pussi() {
    free_lists();
}

void pussi::free_lists() {
    delete_entries(counted);
    delete_entries(undersized);
    delete_entries(excluded);
}

int pussi::clear() {
    delete_entries(counted);
    delete_entries(undersized);
    for (int32_t& c : counters)
        c = 0;
    return 0;
}

// The -1 values mean unknown, and count_distinct_tackle skips them. The -1 for the real year makes
// add_entry stamp the local time. The position 0, 0 still matches a rectangle that covers the
// origin.
int pussi::add_catch(int32_t species, int32_t weight, bool countedFish) {
    return add_entry(species, weight, -1, -1, CatchPosition{0, 0, 200}, -1, -1, -1, -1, -1, -1,
                     g_gameTime.load(), 0, countedFish, -1, 0, 0, 0, 0, 0.0);
}

int pussi::add_entry(int32_t species, int32_t weight, int32_t gameMonth, int32_t gameDay,
                     CatchPosition position, int32_t lureGroup, int32_t lureIndex, int32_t baitItem,
                     int32_t baitLife, int32_t rodSlot, int32_t holeIndex, uint32_t catchClock,
                     int32_t flag, bool countedFish, int32_t realYear, int32_t realMonth,
                     int32_t realDay, int32_t realHour, int32_t realMinute, double gameHour) {
    // The species indexes the counters, so a bad one is refused with -1 before anything is
    // allocated or changed.
    if (!valid_species(species)) return -1;
    CatchEntry* e = new CatchEntry();
    e->species = species;
    e->weight = weight;
    e->gameMonth = gameMonth;
    e->gameDay = gameDay;
    e->x = position.x;
    e->y = position.y;
    e->depth = position.depth;
    e->lureGroup = lureGroup;
    e->lureIndex = lureIndex;
    e->baitItem = baitItem;
    e->baitLife = baitLife;
    e->rodSlot = rodSlot;
    e->holeIndex = holeIndex;
    e->catchClock = catchClock;
    e->flag = flag;
    e->gameHour = gameHour;
    // A negative year asks for the machine's local time, and the other real-time arguments are
    // then ignored. The hour is stored with its minutes as a fraction: 14:30 becomes 14.5.
    if (realYear < 0) {
        platform::LocalTime now = platform::clock_local_time();
        e->realYear = now.year;
        e->realMonth = now.month;
        e->realDay = now.day;
        e->realHour = now.hour + now.minute / 60.0;
    } else {
        e->realYear = realYear;
        e->realMonth = realMonth;
        e->realDay = realDay;
        e->realHour = realHour + realMinute / 60.0;
    }
    if (countedFish)
        append_counted(e);
    else
        undersized.append(e);
    return 0;
}

// Takes an entry whose species is already known to be valid. It serves both new catches and
// restored ones, so the list and its counters grow in one place.
void pussi::append_counted(CatchEntry* entry) {
    counted.append(entry);
    counters[entry->species] += 1;
    counters[PUSSI_COUNTER_FISH] += 1;
    counters[PUSSI_COUNTER_WEIGHT] += entry->weight;
}

// Recomputes the number and weight of the counted fish and compares them with the counters. The
// per-species counters are not checked. The 64-bit sum cannot wrap where the 32-bit counter might.
bool pussi::is_consistent() {
    int64_t weight = 0;
    for (ListNode* n = counted.head->next; n != counted.tail; n = n->next)
        weight += entry_of(n)->weight;
    return counters[PUSSI_COUNTER_FISH] == counted.count &&
           weight == counters[PUSSI_COUNTER_WEIGHT];
}

int32_t pussi::biggest(int32_t* species) {
    int32_t best = 0;
    int32_t bestSpecies = 0;
    bool any = false;
    for (ListNode* n = counted.head->next; n != counted.tail; n = n->next) {
        CatchEntry* e = entry_of(n);
        // The flag lets the first entry win whatever its weight. On a tie the earlier entry stays.
        // An empty list gives weight 0 and species 0, which is also a valid species number.
        if (!any || e->weight > best) {
            best = e->weight;
            bestSpecies = e->species;
            any = true;
        }
    }
    if (species) *species = bestSpecies;
    return best;
}

int32_t pussi::species_weight(int32_t species) {
    int32_t sum = 0;
    for (ListNode* n = counted.head->next; n != counted.tail; n = n->next)
        if (entry_of(n)->species == species) sum += entry_of(n)->weight;
    return sum;
}

int32_t pussi::species_biggest(int32_t species) {
    int32_t best = 0;
    for (ListNode* n = counted.head->next; n != counted.tail; n = n->next)
        if (entry_of(n)->species == species && entry_of(n)->weight > best)
            best = entry_of(n)->weight;
    return best;
}

// Undersized fish compete here too, unlike in species_biggest. Returns null when no entry of the
// species weighs more than 0.
CatchEntry* pussi::biggest_entry(int32_t species) {
    CatchEntry* best = nullptr;
    for_each_landed(*this, [&](CatchEntry* e) {
        if (e->species != species || e->weight <= 0) return;
        if (!best || e->weight > best->weight) best = e;
    });
    return best;
}

// Merges the counted fish into a list kept heaviest first, with at most n entries; species -1
// takes all species. Entries already in the list must be in that order, so several bags can be
// merged by calling this in turn. With n = 2 and weights 300, 500, 400 the list goes 300, then 500
// 300, then 500 400 with 300 pushed off the end.
int pussi::top_fish(int32_t species, List* list, int32_t n) {
    if (n == 0) return 0;
    if (!list) return 1;
    for (ListNode* node = counted.head->next; node != counted.tail; node = node->next) {
        CatchEntry* e = entry_of(node);
        if (species != -1 && e->species != species) continue;
        bool inserted = false;
        int32_t index = 0;
        for (ListNode* at = list->head->next; at != list->tail; at = at->next, ++index) {
            CatchEntry* held = entry_of(at);
            // Of two equal weights the one with the lower catch clock ranks first.
            if (held->weight < e->weight ||
                (held->weight == e->weight && held->catchClock > e->catchClock)) {
                list->seek(index);
                list->insertBeforeCurrent(e);
                inserted = true;
                // Going on would insert the same entry again before the next lighter one.
                break;
            }
        }
        if (inserted) {
            if (list->count > n) list->popBack();
        } else if (list->count < n) {
            list->append(e);
        }
    }
    return 1;
}

// Returns the first match in list order, or 0 when there is none. Undersized fish are not
// searched.
uint32_t pussi::catch_clock_of(int32_t species, int32_t weight) {
    for (ListNode* n = counted.head->next; n != counted.tail; n = n->next)
        if (entry_of(n)->species == species && entry_of(n)->weight == weight)
            return entry_of(n)->catchClock;
    return 0;
}

int32_t pussi::species_count() {
    bool seen[PUSSI_SPECIES_COUNT] = {};
    int32_t count = 0;
    for (ListNode* n = counted.head->next; n != counted.tail; n = n->next) {
        int32_t s = entry_of(n)->species;
        if (valid_species(s) && !seen[s]) {
            seen[s] = true;
            ++count;
        }
    }
    return count;
}

bool pussi::has_catch_in_rect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    bool found = false;
    for_each_landed(*this, [&](CatchEntry* e) {
        // All four edges belong to the rectangle. The corners must come in ascending order, since
        // swapped ones match nothing.
        if (e->x >= x0 && e->x <= x1 && e->y >= y0 && e->y <= y1) found = true;
    });
    return found;
}

// A lure is told apart by its group and index together. Bit i of the mask stands for bait item i:
// items 0 and 3 give a count of 2 and a mask of 1 + 8 = 9. Each output pointer may be null.
void pussi::count_distinct_tackle(int32_t* lures, int32_t* rods, int32_t* baits, int32_t* mask) {
    // Bait items 0..9 count (item 10 and -1 are no bait of their own).
    constexpr int32_t BAIT_ITEMS = 10;
    bool lureSeen[3][16] = {};
    bool rodSeen[4] = {};
    bool baitSeen[BAIT_ITEMS] = {};
    int32_t lureCount = 0, rodCount = 0, baitCount = 0, baitMask = 0;
    if (mask) *mask = 0;
    for_each_landed(*this, [&](CatchEntry* e) {
        if (e->lureGroup >= 0 && e->lureGroup <= 2 && e->lureIndex >= 0 && e->lureIndex <= 15 &&
            !lureSeen[e->lureGroup][e->lureIndex]) {
            lureSeen[e->lureGroup][e->lureIndex] = true;
            ++lureCount;
        }
        if (e->rodSlot >= 0 && e->rodSlot <= 3 && !rodSeen[e->rodSlot]) {
            rodSeen[e->rodSlot] = true;
            ++rodCount;
        }
        if (e->baitItem >= 0 && e->baitItem < BAIT_ITEMS && !baitSeen[e->baitItem]) {
            baitSeen[e->baitItem] = true;
            baitMask |= 1 << e->baitItem;
            ++baitCount;
        }
    });
    if (lures) *lures = lureCount;
    if (rods) *rods = rodCount;
    if (baits) *baits = baitCount;
    if (mask) *mask = baitMask;
}

void pussi::remove_outside_areas(PeopleGame* game) {
    if (!game || !game->isAreaGame()) return;
    int32_t i = 0;
    while (i < counted.count) {
        CatchEntry* e = static_cast<CatchEntry*>(counted.itemAt(i));
        // The index moves on only past an entry that stays, because a removal shifts the next
        // entry into position i.
        if (game->wasInAreaAt(e->x, e->y, e->gameHour)) {
            ++i;
            continue;
        }
        counted.removeAt(i);
        excluded.append(e);
        // Undoes by hand what append_counted added.
        counters[PUSSI_COUNTER_WEIGHT] -= e->weight;
        counters[e->species] -= 1;
        counters[PUSSI_COUNTER_FISH] -= 1;
    }
}

// Restored entries go to the end of the counted list, so their old order is lost, which can change
// who wins a tie in biggest.
void pussi::restore_excluded() {
    for (ListNode* n = excluded.head->next; n != excluded.tail; n = n->next)
        append_counted(entry_of(n));
    // Only the list is emptied: the entries now belong to the counted list, and delete_entries
    // would free them under it. Without the clear, a second call would count them twice.
    excluded.clear();
}

int pussi::dump(FILE* file) {
    if (!file) return 0;
    int number = 1;
    for (ListNode* n = counted.head->next; n != counted.tail; n = n->next, ++number) {
        CatchEntry* e = entry_of(n);
        std::fprintf(file, "%d\t %s\t%d g\tclk: %d\tTime: %f\n", number,
                     get_text(fish_species_text_id(e->species)), e->weight,
                     static_cast<int>(e->catchClock), e->gameHour);
    }
    return 0;
}

// Turns catch times on the host's clock into local ones by keeping each catch's age in minutes.
// Call it once per set of host times, because it overwrites the times it reads.
void pussi::shift_catch_times(int32_t, int32_t, int32_t, int32_t hostHour, int32_t hostMinute,
                              int32_t localDay, int32_t localMonth, int32_t localYear,
                              int32_t localHour, int32_t localMinute) {
    for_each_landed(*this, [&](CatchEntry* e) {
        int32_t h, m;
        hour_and_minute(e->realHour, &h, &m);
        int32_t d = (h - hostHour) * 60 + m - hostMinute;
        // Only the time of day is compared, so a time later than the host's present one must be
        // from the day before. Host 0:10 and catch 23:50 give 1420, then -20; at 14:05 local time
        // the catch becomes 13:45.
        if (d > 0)
            d -= 1440;
        else if (d < -1440)
            d = -1440;
        double t = localHour + localMinute / 60.0 + d / 60.0;
        int32_t day = localDay;
        // The catch fell before local midnight: at 0:10 local time, -20 minutes gives 23:50 on the
        // previous day. On the first of a month the date is kept and the time is held at 0:00,
        // which avoids working out the previous month's length.
        if (t < 0) {
            if (localDay >= 2) {
                day = localDay - 1;
                t += 24.0;
            } else {
                t = 0.0;
            }
        }
        e->realYear = localYear;
        e->realMonth = localMonth;
        e->realDay = day;
        e->realHour = t;
    });
}
