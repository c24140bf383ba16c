// The catch-bag blocks. Every block starts with its whole size and its
// version (int32 each, little-endian); fields are packed. Writers store the
// low 8 or 16 bits of each value; readers widen the int8 and int16 fields
// with sign and the two weight fields without. The blocks come from other
// machines: a reader checks the size against the buffer and the count, and
// every species against the counters, before it takes anything.

#include <algorithm>
#include <cstring>

#include "core/byte_reader.h"
#include "core/debug_log.h"
#include "people/pussi.h"
#include "platform/clock.h"

namespace {

// The node holds its item untyped, so this cast is right only for nodes of the bag's own lists,
// whose items are CatchEntry.
CatchEntry* entry_of(ListNode* node) {
    return static_cast<CatchEntry*>(node->item);
}

// The weight as a block carries it; heavier fish are clamped, with a line.
uint16_t block_weight(int32_t weight) {
    // A block has 16 bits for a weight. Without the clamp a fish of 70000 g would wrap to 70000 -
    // 65536 = 4464 g; with it the fish travels as 65535 g.
    if (weight > PUSSI_MAX_BLOCK_WEIGHT) {
        debug_log_text_int("Catch weight clamped for the catch bag block:", weight);
        return PUSSI_MAX_BLOCK_WEIGHT;
    }
    // A negative weight goes out as 0, since the cast alone would turn -1 into 65535.
    return weight < 0 ? 0 : static_cast<uint16_t>(weight);
}

// Keeps the low 8 bits, so -1 is stored as 255 and get_i8() brings it back as -1. A value outside
// -128..127 does not survive the trip: 200 comes back as -56.
void put_i8(ByteWriter& w, int32_t v) {
    w.u8(static_cast<uint8_t>(v));
}

int32_t get_i8(ByteReader& r) {
    return static_cast<int8_t>(r.u8());
}

// The 15 bytes every version-0 and version-20 entry starts with.
void write_v0_entry(ByteWriter& w, const CatchEntry* e) {
    // Clamped once and used for both copies below, so they match even for a clamped fish, and the
    // log gets one line per entry instead of two.
    uint16_t weight = block_weight(e->weight);
    put_i8(w, e->species);
    w.u16(weight);
    w.u32(e->catchClock);
    // Species and weight are written a second time. The readers compare the copies and refuse the
    // block when they differ.
    put_i8(w, e->species);
    w.u16(weight);
    w.f32(static_cast<float>(e->gameHour));
    put_i8(w, e->flag);
}

struct V0Entry {
    int32_t species, weight;
    uint32_t clock;
    int32_t speciesCopy, weightCopy;
    float gameHour;
    int32_t flag;
    // Both copies are widened the same way by read_v0_entry(), so a plain comparison is enough.
    bool copiesAgree() const { return species == speciesCopy && weight == weightCopy; }
};

// The reads follow write_v0_entry() field by field: 1 + 2 + 4 + 1 + 2 + 4 + 1 = 15 bytes. A change
// of order or width in one needs the same change in the other and in the entry size constants.
V0Entry read_v0_entry(ByteReader& r) {
    V0Entry e;
    e.species = get_i8(r);
    e.weight = r.u16();
    e.clock = r.u32();
    e.speciesCopy = get_i8(r);
    e.weightCopy = r.u16();
    e.gameHour = r.f32();
    e.flag = get_i8(r);
    return e;
}

uint8_t* finish_block(ByteWriter& w, int32_t* size) {
    int32_t n = static_cast<int32_t>(w.size());
    // Each writer starts with a zero int32 as a placeholder. The whole size is known only now, so
    // it is patched into those first four bytes before the copy is made.
    store_le32(w.data().data(), static_cast<uint32_t>(n));
    uint8_t* out = new uint8_t[n];
    std::memcpy(out, w.data().data(), n);
    if (size) *size = n;
    return out;
}

// The size field covers the header and count entries and lies in the
// buffer; the count is not negative.
bool block_fits(int32_t sizeField, int32_t count, int32_t header, int32_t entrySize,
                size_t available) {
    if (count < 0 || sizeField < header) return false;
    // Worked out in 64 bits because count comes from the block: 100000000 entries of 44 bytes are
    // 4.4 billion, more than an int32 holds. Three version-20 entries need 20 + 3 * 44 = 152
    // bytes.
    int64_t needed = static_cast<int64_t>(header) + static_cast<int64_t>(entrySize) * count;
    // The size field may be larger than needed, but not smaller. It is at least the header size
    // here, so the cast to unsigned cannot turn a negative value into a huge one.
    return sizeField >= needed && static_cast<uint64_t>(sizeField) <= available;
}

// Every entry's leading species byte names a counter.
bool species_in_range(const uint8_t* block, int32_t header, int32_t entrySize, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // Reads the block directly, without the reader's bounds, so block_fits() has to pass
        // first; the callers' || order sees to that. A byte of 255 widens to -1 and is refused
        // like 33.
        int32_t s = static_cast<int8_t>(block[header + static_cast<int64_t>(i) * entrySize]);
        if (s < 0 || s >= PUSSI_SPECIES_COUNT) return false;
    }
    return true;
}

// An entry of the old blocks: what the block carries, the rest blank and
// the wall clock now.
CatchEntry* old_block_entry(int32_t species, int32_t weight, uint32_t clock) {
    platform::LocalTime now = platform::clock_local_time();
    CatchEntry* e = new CatchEntry();
    e->species = species;
    e->weight = weight;
    e->catchClock = clock;
    e->gameMonth = 0;
    e->gameDay = 0;
    e->realYear = now.year;
    e->realMonth = now.month;
    e->realDay = now.day;
    e->realHour = now.hour + now.minute / 60.0;
    // Tackle fields become 0 here, not the -1 a new CatchEntry starts with; only the hole index
    // stays -1.
    e->lureGroup = e->lureIndex = e->baitItem = e->baitLife = e->rodSlot = 0;
    e->holeIndex = -1;
    return e;
}

} // namespace

uint8_t* pussi::serialize_v0(int32_t* size) {
    ByteWriter w;
    w.i32(0);
    w.i32(PUSSI_V0);
    w.i32(counted.count);
    w.i32(0);
    // Head and tail are sentinels without a fish: the walk starts after the one and stops at the
    // other, so an empty list writes no entries.
    for (ListNode* n = counted.head->next; n != counted.tail; n = n->next)
        write_v0_entry(w, entry_of(n));
    return finish_block(w, size);
}

uint8_t* pussi::serialize_v10(int32_t* size) {
    ByteWriter w;
    w.i32(0);
    w.i32(PUSSI_V10);
    w.i32(counted.count);
    for (ListNode* n = counted.head->next; n != counted.tail; n = n->next) {
        CatchEntry* e = entry_of(n);
        put_i8(w, e->species);
        w.u16(block_weight(e->weight));
        w.u32(e->catchClock);
    }
    return finish_block(w, size);
}

uint8_t* pussi::serialize(int32_t* size) {
    ByteWriter w;
    w.i32(0);
    w.i32(PUSSI_V20);
    // The count covers both lists, and the last header field says how many of them are undersized.
    // The entries carry no mark of their own, so the counted list must be written first.
    w.i32(counted.count + undersized.count);
    w.i32(0);
    w.i32(undersized.count);
    auto write = [&](const CatchEntry* e) {
        write_v0_entry(w, e);
        put_i8(w, e->gameMonth);
        put_i8(w, e->gameDay);
        put_i8(w, e->lureGroup);
        put_i8(w, e->lureIndex);
        put_i8(w, e->baitItem);
        put_i8(w, e->baitLife);
        put_i8(w, e->rodSlot);
        w.i32(e->holeIndex);
        w.i32(e->x);
        w.i32(e->y);
        w.i32(e->depth);
        w.u16(static_cast<uint16_t>(e->realYear));
        put_i8(w, e->realMonth);
        put_i8(w, e->realDay);
        int32_t hour, minute;
        // realHour is one number, such as 14.5 for 14:30, while the block has a byte for the hour
        // and a byte for the minute.
        hour_and_minute(e->realHour, &hour, &minute);
        put_i8(w, hour);
        put_i8(w, minute);
    };
    for (ListNode* n = counted.head->next; n != counted.tail; n = n->next)
        write(entry_of(n));
    for (ListNode* n = undersized.head->next; n != undersized.tail; n = n->next)
        write(entry_of(n));
    return finish_block(w, size);
}

int pussi::deserialize(const void* block, int32_t* size, bool clearFirst) {
    size_t available = 0;
    if (block) {
        // Reads four bytes before anything is checked, so the block must have at least those. A
        // zero or negative field leaves available at 0, which the other overload refuses.
        int32_t field = static_cast<int32_t>(load_le32(block));
        available = field > 0 ? static_cast<size_t>(field) : 0;
    }
    return deserialize(block, available, size, clearFirst);
}

int pussi::deserialize(const void* block, size_t available, int32_t* size, bool clearFirst) {
    // Clearing comes before any check, so with clearFirst the bag is emptied even when the block
    // is then refused.
    if (clearFirst) clear();
    if (size) *size = 0;
    if (!block || available < 8) return -1;
    const uint8_t* b = static_cast<const uint8_t*>(block);
    // The raw field, stored before the version and the size are checked, so *size can be set
    // although the call returns -1.
    if (size) *size = static_cast<int32_t>(load_le32(b));
    int32_t version = static_cast<int32_t>(load_le32(b + 4));
    switch (version) {
    case PUSSI_V0:
        return deserialize_v0(b, available);
    case PUSSI_V10:
        return deserialize_v10(b, available);
    case PUSSI_V20:
        return deserialize_v20(b, available);
    default:
        debug_log_text_int("Unknown pussi version:", version);
        return -1;
    }
}

int pussi::deserialize_v0(const uint8_t* block, size_t available) {
    ByteReader r(block, available);
    int32_t sizeField = r.i32();
    r.i32();
    int32_t count = r.i32();
    r.i32();
    if (!r.ok() || !block_fits(sizeField, count, PUSSI_V0_HEADER, PUSSI_V0_ENTRY, available) ||
        !species_in_range(block, PUSSI_V0_HEADER, PUSSI_V0_ENTRY, count))
        return -1;
    for (int32_t i = 0; i < count; ++i) {
        V0Entry v = read_v0_entry(r);
        if (!v.copiesAgree()) {
            // Entries before the bad one are already in the bag, so it is emptied rather than left
            // with part of a block.
            clear();
            return -1;
        }
        CatchEntry* e = old_block_entry(v.species, v.weight, v.clock);
        e->flag = v.flag;
        e->gameHour = v.gameHour;
        append_counted(e);
    }
    return 0;
}

int pussi::deserialize_v10(const uint8_t* block, size_t available) {
    ByteReader r(block, available);
    int32_t sizeField = r.i32();
    r.i32();
    int32_t count = r.i32();
    // Even an empty block must lie in the buffer, or a caller would step past it.
    if (!r.ok() || sizeField < PUSSI_V10_HEADER || static_cast<uint64_t>(sizeField) > available)
        return -1;
    if (count > 0 && (!block_fits(sizeField, count, PUSSI_V10_HEADER, PUSSI_V10_ENTRY, available) ||
                      !species_in_range(block, PUSSI_V10_HEADER, PUSSI_V10_ENTRY, count)))
        return -1;
    // Waits until the checks have passed. From here a version-10 block replaces the counted and
    // undersized fish, whatever clearFirst was.
    clear();
    for (int32_t i = 0; i < count; ++i) {
        int32_t species = get_i8(r);
        int32_t weight = r.u16();
        uint32_t clock = r.u32();
        append_counted(old_block_entry(species, weight, clock));
    }
    return 0;
}

int pussi::deserialize_v20(const uint8_t* block, size_t available) {
    ByteReader r(block, available);
    int32_t sizeField = r.i32();
    r.i32();
    int32_t count = r.i32();
    r.i32();
    int32_t undersizedCount = r.i32();
    if (!r.ok() || !block_fits(sizeField, count, PUSSI_V20_HEADER, PUSSI_V20_ENTRY, available) ||
        undersizedCount > count || undersizedCount < 0 ||
        !species_in_range(block, PUSSI_V20_HEADER, PUSSI_V20_ENTRY, count))
        return -1;
    for (int32_t i = 0; i < count; ++i) {
        V0Entry v = read_v0_entry(r);
        int32_t gameMonth = get_i8(r);
        int32_t gameDay = get_i8(r);
        int32_t lureGroup = get_i8(r);
        int32_t lureIndex = get_i8(r);
        int32_t baitItem = get_i8(r);
        int32_t baitLife = get_i8(r);
        int32_t rodSlot = get_i8(r);
        int32_t holeIndex = r.i32();
        CatchPosition position;
        position.x = r.i32();
        position.y = r.i32();
        position.depth = r.i32();
        // Widened with sign, so a year can arrive negative; add_entry() then takes the wall
        // clock's date and time instead of the fields read here.
        int32_t realYear = r.i16();
        int32_t realMonth = get_i8(r);
        int32_t realDay = get_i8(r);
        // A time of day the wall clock cannot show is kept inside the day.
        int32_t realHour = std::clamp(get_i8(r), 0, 23);
        int32_t realMinute = std::clamp(get_i8(r), 0, 59);
        if (!v.copiesAgree()) {
            clear();
            return -1;
        }
        // The position in the block decides the list: with count 5 and undersizedCount 2, entries
        // 0..2 are counted and 3..4 undersized.
        add_entry(v.species, v.weight, gameMonth, gameDay, position, lureGroup, lureIndex, baitItem,
                  baitLife, rodSlot, holeIndex, v.clock, v.flag, i < count - undersizedCount,
                  realYear, realMonth, realDay, realHour, realMinute, v.gameHour);
    }
    return 0;
}
