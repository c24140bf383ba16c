/*
 * Turns the bodies of the game's start and play messages into payload bytes and back. The writers
 * place fields at payload offsets, which are four less than the frame offsets listed in the
 * header. The readers first pass the payload through open, then take fields in wire order or at
 * the same fixed offsets. Those that can still fail after open collect into a local and assign
 * *out last, so a refused message leaves *out as it was. Spans handed out point into the payload,
 * which must outlive them.
 */
#include "net/messages/game_messages.h"

#include <algorithm>
#include <cstring>

#include "net/messages/message_catalogue.h"

namespace {

// Shared first step of the readers here. On MESSAGE_OK the empty reader passed in has been
// replaced by one standing at payload offset 8, the first body field; on another result the caller
// returns it unchanged.
int32_t open(const uint8_t* payload, size_t n, uint16_t id, ByteReader* r) {
    return message_open_catalogued(payload, n, id, r);
}

// Low byte first, and the cast brings the sign back: the bytes FF FF give -1. The length checks
// below count on this, because a negative length then fails the test against the minimum.
int16_t load_i16(const uint8_t* p) {
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

// The k lake object entries of an init positions body (their room checked).
void read_object_entries(ByteReader& r, uint64_t k, std::vector<LakeObjectEntry>* out) {
    // Allocates for k entries at once, so the caller must have compared k with the payload length
    // before the call.
    out->resize(static_cast<size_t>(k));
    for (LakeObjectEntry& e : *out) {
        e.x = r.i32();
        e.y = r.i32();
        e.height = r.i32();
        for (int16_t& v : e.shape)
            v = r.i16();
        // Two bytes at entry offset 18 belong to no field, nor do the two at 22. Skipping both
        // keeps the reader in step with the 28 byte stride.
        r.skip(2);
        e.mark = r.i16();
        r.skip(2);
        e.extra = r.i32();
    }
}

} // namespace

// The caller supplies humanCount and the joined records separately and nothing here compares them,
// so the count must match the records that follow one another in humanRecords.
std::vector<uint8_t> set_init_positions_write(const std::vector<LakeObjectEntry>& objects,
                                              int32_t humanCount,
                                              const std::vector<uint8_t>& humanRecords,
                                              const std::vector<uint8_t>& weatherBlocks) {
    // The division rounds down, so only whole weather blocks are sent: 120 bytes give k3 = 2 and
    // the last 20 are left out.
    const size_t k1 = objects.size(), k3 = weatherBlocks.size() / INIT_WEATHER_BLOCK_SIZE;
    std::vector<uint8_t> p = message_payload(
        SET_INIT_POSITIONS_REQ,
        24 + LAKE_OBJECT_ENTRY_SIZE * k1 + humanRecords.size() + INIT_WEATHER_BLOCK_SIZE * k3);
    put_u32(p, 8, static_cast<uint32_t>(k1));
    put_i32(p, 12, humanCount);
    put_u32(p, 16, static_cast<uint32_t>(k3));
    // The entries begin behind the three counts at 8, 12 and 16. The 24 in the payload size is
    // these 20 bytes plus the four spare ones at the end.
    size_t at = 20;
    for (const LakeObjectEntry& e : objects) {
        put_i32(p, at, e.x);
        put_i32(p, at + 4, e.y);
        put_i32(p, at + 8, e.height);
        for (int i = 0; i < 3; ++i)
            put_u16(p, at + 12 + 2 * i, static_cast<uint16_t>(e.shape[i]));
        put_u16(p, at + 20, static_cast<uint16_t>(e.mark));
        put_i32(p, at + 24, e.extra);
        at += LAKE_OBJECT_ENTRY_SIZE;
    }
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes; hence the test here and the one on k3.
    if (!humanRecords.empty()) std::memcpy(&p[at], humanRecords.data(), humanRecords.size());
    at += humanRecords.size();
    if (k3) std::memcpy(&p[at], weatherBlocks.data(), INIT_WEATHER_BLOCK_SIZE * k3);
    return p;
}

// Strict reader: one record or block that does not fit refuses the whole message.
// set_init_positions_read_parts below takes the same body but keeps what it can.
int32_t set_init_positions_read(const uint8_t* payload, size_t n, SetInitPositions* out) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, SET_INIT_POSITIONS_REQ, &r);
    if (result != MESSAGE_OK) return result;
    // Separate declarators are evaluated from left to right, so the three counts are taken in wire
    // order. Held in 64 bits, they cannot overflow the products below.
    const uint64_t k1 = r.u32(), k2 = r.u32(), k3 = r.u32();
    // n is unsigned, so this subtraction counts on open having turned away payloads shorter than
    // 20 bytes.
    uint64_t budget = n - 20;
    if (LAKE_OBJECT_ENTRY_SIZE * k1 > budget) return MESSAGE_BAD_COUNT;
    budget -= LAKE_OBJECT_ENTRY_SIZE * k1;
    // Tests the least room the counts can need before anything is allocated. With n = 270 and k1 =
    // 1, 250 - 28 leaves 222: two human records (220) pass, but with a weather block added (270)
    // the message is refused.
    if (HUMAN_SYNC_RECORD_MIN * k2 + INIT_WEATHER_BLOCK_SIZE * k3 > budget)
        return MESSAGE_BAD_COUNT;
    SetInitPositions s;
    read_object_entries(r, k1, &s.objects);
    // From here on the offset at walks the payload directly. The reader r stays behind the object
    // entries and is used again only for its final ok().
    size_t at = 20 + LAKE_OBJECT_ENTRY_SIZE * static_cast<size_t>(k1);
    s.humans.reserve(static_cast<size_t>(k2));
    for (uint64_t i = 0; i < k2; ++i) {
        // at does not pass n, since each length is checked before it is added, so n - at cannot
        // wrap.
        if (n - at < 2) return MESSAGE_BAD_EMBEDDED;
        const int16_t length = load_i16(payload + at);
        // The signed comparison comes first and removes negative lengths before the cast to
        // size_t. The length counts its own two bytes, so adding it to at lands on the next
        // record.
        if (length < static_cast<int16_t>(HUMAN_SYNC_RECORD_MIN) ||
            static_cast<size_t>(length) > n - at)
            return MESSAGE_BAD_EMBEDDED;
        s.humans.push_back({payload + at, static_cast<size_t>(length)});
        at += static_cast<size_t>(length);
    }
    // The earlier test assumed records of the minimum size, and longer ones eat into the room for
    // the weather. With n = 180, k1 = 0, k2 = 1 and k3 = 1 it passes at exactly 160, but a record
    // of 120 bytes leaves 40, too few for a block.
    if (INIT_WEATHER_BLOCK_SIZE * k3 > n - at) return MESSAGE_BAD_COUNT;
    for (uint64_t i = 0; i < k3; ++i) {
        const uint8_t* block = payload + at;
        // The block's own size may be less than 50 but not more, and the four bytes behind it must
        // be zero. The span and the step are 50 bytes whatever that size says.
        if (static_cast<size_t>(block[0] | block[1] << 8) > INIT_WEATHER_BLOCK_SIZE ||
            load_le32(block + 2) != 0)
            return MESSAGE_BAD_EMBEDDED;
        s.weather.push_back({block, INIT_WEATHER_BLOCK_SIZE});
        at += INIT_WEATHER_BLOCK_SIZE;
    }
    if (!r.ok()) return MESSAGE_SHORT;
    *out = std::move(s);
    return MESSAGE_OK;
}

// Tolerant counterpart of set_init_positions_read: once open accepts the payload the result is
// MESSAGE_OK, and parts tells how much was usable. parts is reset before open, so both flags are
// false after a refusal too, while *out is then left alone.
int32_t set_init_positions_read_parts(const uint8_t* payload, size_t n, SetInitPositions* out,
                                      SetInitPositionsParts* parts) {
    *parts = SetInitPositionsParts();
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, SET_INIT_POSITIONS_REQ, &r);
    if (result != MESSAGE_OK) return result;
    const uint64_t k1 = r.u32(), k2 = r.u32(), k3 = r.u32();
    SetInitPositions s;
    // ok() is tested first because it shows that the 20 bytes up to the end of the counts were
    // there, so n - 20 cannot wrap. When the objects do not fit, the start of the human records is
    // unknown and *out becomes empty.
    if (!r.ok() || LAKE_OBJECT_ENTRY_SIZE * k1 > n - 20) {
        *out = std::move(s);
        return MESSAGE_OK;
    }
    parts->objectsFit = true;
    read_object_entries(r, k1, &s.objects);
    size_t at = 20 + LAKE_OBJECT_ENTRY_SIZE * static_cast<size_t>(k1);
    // Starts true and is lowered by the first record that fails, so a k2 of 0 counts as whole and
    // the weather is still read.
    parts->humansWhole = true;
    for (uint64_t i = 0; i < k2; ++i) {
        // With fewer than two bytes left the length is taken as 0, which fails the minimum test
        // below, so one branch handles both a missing and a bad length.
        const int16_t length = n - at >= 2 ? load_i16(payload + at) : 0;
        if (length < static_cast<int16_t>(HUMAN_SYNC_RECORD_MIN) ||
            static_cast<size_t>(length) > n - at) {
            // The records before this one stay in s.humans. Stopping here also bounds the work for
            // a huge k2, as nothing was reserved for it.
            parts->humansWhole = false;
            break;
        }
        s.humans.push_back({payload + at, static_cast<size_t>(length)});
        at += static_cast<size_t>(length);
    }
    // Weather blocks lie behind the last human record, so their position is known only if every
    // record was walked.
    for (uint64_t i = 0; parts->humansWhole && i < k3; ++i) {
        const uint8_t* block = payload + at;
        if (n - at < INIT_WEATHER_BLOCK_SIZE ||
            static_cast<size_t>(block[0] | block[1] << 8) > INIT_WEATHER_BLOCK_SIZE ||
            load_le32(block + 2) != 0) {
            // All or nothing: if the second of three blocks fails, the first is dropped as well,
            // and the message still reads as MESSAGE_OK.
            s.weather.clear();
            break;
        }
        s.weather.push_back({block, INIT_WEATHER_BLOCK_SIZE});
        at += INIT_WEATHER_BLOCK_SIZE;
    }
    *out = std::move(s);
    return MESSAGE_OK;
}

std::vector<uint8_t> game_start_write(const GameStartBody& g) {
    std::vector<uint8_t> p = message_payload_catalogued(GAME_START_MSG);
    // Offsets 8 to 11 and 13 to 15 are not set here; the reader skips the same bytes with skip(4)
    // and skip(3). A change to one side must be made to the other.
    p[12] = g.hasClock;
    put_i32(p, 16, g.countdown);
    put_i32(p, 20, g.secondsLeft);
    put_i32(p, 24, g.weatherChanges);
    put_i32(p, 28, g.weatherSeconds);
    return p;
}

int32_t game_start_read(const uint8_t* payload, size_t n, GameStartBody* out) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, GAME_START_MSG, &r);
    if (result != MESSAGE_OK) return result;
    GameStartBody g;
    r.skip(4);
    g.hasClock = r.u8();
    r.skip(3);
    g.countdown = r.i32();
    g.secondsLeft = r.i32();
    g.weatherChanges = r.i32();
    g.weatherSeconds = r.i32();
    if (!r.ok()) return MESSAGE_SHORT;
    *out = g;
    return MESSAGE_OK;
}

// The number of points is not checked here, but walk_read refuses fewer than 2 or more than
// WALK_MAX_POINTS. Two points give 56 bytes: the points fill 36 to 51 and the last four are spare.
std::vector<uint8_t> walk_write(const WalkBody& w) {
    const size_t k = w.points.size();
    std::vector<uint8_t> p = message_payload(PLAYER_COMMAND_WALK_MSG, 40 + 8 * k);
    put_i32(p, 8, w.human);
    put_i32(p, 12, w.hole);
    put_i32(p, 16, w.heading);
    put_u32(p, 20, static_cast<uint32_t>(k));
    put_f64(p, 24, w.endurance);
    p[32] = w.enduranceState;
    for (size_t i = 0; i < k; ++i) {
        put_i32(p, 36 + 8 * i, w.points[i].x);
        put_i32(p, 40 + 8 * i, w.points[i].y);
    }
    return p;
}

int32_t walk_read(const uint8_t* payload, size_t n, WalkBody* out) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, PLAYER_COMMAND_WALK_MSG, &r);
    if (result != MESSAGE_OK) return result;
    WalkBody w;
    w.human = r.i32();
    w.hole = r.i32();
    w.heading = r.i32();
    const uint32_t k = r.u32();
    w.endurance = r.f64();
    w.enduranceState = r.u8();
    r.skip(3);
    // Dividing the room rather than multiplying k avoids an overflow for a large 32 bit count. The
    // four spare bytes vanish in the rounding: n = 56 gives 20 / 8 = 2 points.
    if (k < 2 || k > (n - 36) / 8) return MESSAGE_BAD_COUNT;
    // Reached only by a count that fits the payload, so MESSAGE_TOO_LONG means a complete but
    // overlong walk; 256 points still pass. Both tests must stay ahead of the resize.
    if (k > WALK_MAX_POINTS) return MESSAGE_TOO_LONG;
    w.points.resize(k);
    for (WalkPoint& point : w.points) {
        point.x = r.i32();
        point.y = r.i32();
    }
    if (!r.ok()) return MESSAGE_SHORT;
    *out = std::move(w);
    return MESSAGE_OK;
}

// Eight four byte fields fill 8 to 39 without a gap, so the order of the reads in action_read is
// the layout itself.
std::vector<uint8_t> action_write(const ActionBody& a) {
    std::vector<uint8_t> p = message_payload_catalogued(PLAYER_COMMAND_ACTION_MSG);
    put_i32(p, 8, a.human);
    put_u32(p, 12, a.code);
    put_i32(p, 16, a.value1);
    put_i32(p, 20, a.value2);
    put_i32(p, 24, a.x);
    put_i32(p, 28, a.y);
    put_i32(p, 32, a.z);
    put_i32(p, 36, a.wait);
    return p;
}

int32_t action_read(const uint8_t* payload, size_t n, ActionBody* out) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, PLAYER_COMMAND_ACTION_MSG, &r);
    if (result != MESSAGE_OK) return result;
    ActionBody a;
    a.human = r.i32();
    a.code = r.u32();
    a.value1 = r.i32();
    a.value2 = r.i32();
    a.x = r.i32();
    a.y = r.i32();
    a.z = r.i32();
    a.wait = r.i32();
    if (!r.ok()) return MESSAGE_SHORT;
    *out = a;
    return MESSAGE_OK;
}

std::vector<uint8_t> endurance_write(int32_t human, float value, uint8_t state) {
    std::vector<uint8_t> p = message_payload_catalogued(PLAYER_COMMAND_ENDURANCE_MSG);
    put_i32(p, 8, human);
    put_f32(p, 12, value);
    p[16] = state;
    return p;
}

// Stores straight into the caller's variables, which is why they are unchanged when open refuses.
// No ok() test follows the reads, so the length check in open has to cover offset 16, the state
// byte.
int32_t endurance_read(const uint8_t* payload, size_t n, int32_t* human, float* value,
                       uint8_t* state) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, PLAYER_COMMAND_ENDURANCE_MSG, &r);
    if (result != MESSAGE_OK) return result;
    *human = r.i32();
    *value = r.f32();
    *state = r.u8();
    return MESSAGE_OK;
}

std::vector<uint8_t> human_state_write(int32_t human, int32_t species, int32_t weight) {
    std::vector<uint8_t> p = message_payload_catalogued(HUMAN_STATE_MSG);
    put_i32(p, 8, human);
    put_i32(p, 12, species);
    put_i32(p, 16, weight);
    return p;
}

// Works as endurance_read does: the three results are written only once open has accepted the
// payload, and all three pointers must be valid.
int32_t human_state_read(const uint8_t* payload, size_t n, int32_t* human, int32_t* species,
                         int32_t* weight) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, HUMAN_STATE_MSG, &r);
    if (result != MESSAGE_OK) return result;
    *human = r.i32();
    *species = r.i32();
    *weight = r.i32();
    return MESSAGE_OK;
}

// The flag goes ahead of the move on the wire, although the parameters come in the other order.
// The record has no length field and no spare bytes after it, so its size is known only from the
// message length.
std::vector<uint8_t> human_animation_write(int32_t human, int32_t move,
                                           const std::vector<uint8_t>& record, uint32_t flag) {
    std::vector<uint8_t> p = message_payload(HUMAN_ANIMATION_MSG, 20 + record.size());
    put_i32(p, 8, human);
    put_i32(p, 12, static_cast<int32_t>(flag));
    put_i32(p, 16, move);
    std::copy(record.begin(), record.end(), p.begin() + 20);
    return p;
}

int32_t human_animation_read(const uint8_t* payload, size_t n, HumanAnimationBody* out) {
    ByteReader r(nullptr, 0);
    const int32_t result = open(payload, n, HUMAN_ANIMATION_MSG, &r);
    if (result != MESSAGE_OK) return result;
    HumanAnimationBody b;
    b.human = r.i32();
    b.flag = r.u32();
    b.move = r.i32();
    if (!r.ok()) return MESSAGE_SHORT;
    b.record = r.cursor();
    // Whatever follows the three fields is the record: n = 52 gives 32 bytes and n = 20 an empty
    // record.
    b.recordSize = r.remaining();
    *out = b;
    return MESSAGE_OK;
}

std::vector<uint8_t> bite_request_write(const BiteRequestBody& q) {
    std::vector<uint8_t> p = message_payload_catalogued(IS_BITING_REQ);
    put_i32(p, 8, q.human);
    // The casts to uint8_t keep the bits, so -1 travels as 255 and the reader's cast to int8_t
    // makes it -1 again.
    p[12] = static_cast<uint8_t>(q.lureGroup);
    p[13] = static_cast<uint8_t>(q.lureIndex);
    put_i32(p, 16, q.x);
    put_i32(p, 20, q.y);
    put_i32(p, 24, q.jig1);
    put_i32(p, 28, q.jig2);
    p[32] = static_cast<uint8_t>(q.jig3);
    p[33] = static_cast<uint8_t>(q.lineClass);
    p[34] = static_cast<uint8_t>(q.baitKind);
    for (int i = 0; i < 3; ++i)
        p[35 + i] = static_cast<uint8_t>(q.bait[i]);
    p[38] = static_cast<uint8_t>(q.jig4);
    return p;
}

int32_t bite_request_read(const uint8_t* payload, size_t n, BiteRequestBody* out) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, IS_BITING_REQ, &r);
    if (result != MESSAGE_OK) return result;
    BiteRequestBody q;
    q.human = r.i32();
    q.lureGroup = static_cast<int8_t>(r.u8());
    q.lureIndex = static_cast<int8_t>(r.u8());
    // Offsets 14 and 15 are unused; the skip puts the reader on x at 16.
    r.skip(2);
    q.x = r.i32();
    q.y = r.i32();
    q.jig1 = r.i32();
    q.jig2 = r.i32();
    q.jig3 = static_cast<int8_t>(r.u8());
    q.lineClass = static_cast<int8_t>(r.u8());
    q.baitKind = static_cast<int8_t>(r.u8());
    for (int8_t& b : q.bait)
        b = static_cast<int8_t>(r.u8());
    q.jig4 = static_cast<int8_t>(r.u8());
    if (!r.ok()) return MESSAGE_SHORT;
    *out = q;
    return MESSAGE_OK;
}

std::vector<uint8_t> bite_response_write(const BiteResponseBody& s) {
    std::vector<uint8_t> p = message_payload_catalogued(IS_BITING_RESP);
    put_i32(p, 8, s.biteId);
    put_u32(p, 12, s.outcome);
    put_u16(p, 16, static_cast<uint16_t>(s.species));
    // Sent as given: the caller must already have added the threshold, which also travels by
    // itself at 36. A value of 1250 with a threshold of 250 makes weight() return 1000 on the
    // other side.
    put_i32(p, 20, s.weightPlusThreshold);
    put_u16(p, 24, static_cast<uint16_t>(s.fight1));
    put_f32(p, 28, s.fight2);
    put_u16(p, 32, static_cast<uint16_t>(s.curve));
    put_u16(p, 34, static_cast<uint16_t>(s.percentage));
    put_u16(p, 36, static_cast<uint16_t>(s.threshold));
    put_u16(p, 38, s.startOffset);
    put_u16(p, 40, s.divisor);
    put_u16(p, 42, static_cast<uint16_t>(s.fightMode));
    put_i32(p, 44, s.x);
    put_i32(p, 48, s.y);
    put_u16(p, 52, static_cast<uint16_t>(s.echo));
    return p;
}

int32_t bite_response_read(const uint8_t* payload, size_t n, BiteResponseBody* out) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, IS_BITING_RESP, &r);
    if (result != MESSAGE_OK) return result;
    BiteResponseBody s;
    s.biteId = r.i32();
    s.outcome = r.u32();
    s.species = r.i16();
    // A 16 bit value followed by a four byte field leaves two unused bytes, here at 18 and again
    // at 26 behind fight1. From curve on, the 16 bit fields are packed in a row and need no skip.
    r.skip(2);
    s.weightPlusThreshold = r.i32();
    s.fight1 = r.i16();
    r.skip(2);
    s.fight2 = r.f32();
    s.curve = r.i16();
    s.percentage = r.i16();
    s.threshold = r.i16();
    s.startOffset = r.u16();
    s.divisor = r.u16();
    s.fightMode = r.i16();
    s.x = r.i32();
    s.y = r.i32();
    s.echo = r.i16();
    if (!r.ok()) return MESSAGE_SHORT;
    *out = s;
    return MESSAGE_OK;
}

std::vector<uint8_t> bite_catch_write(const BiteCatchBody& c) {
    std::vector<uint8_t> p = message_payload_catalogued(IS_BITING_CATCH_MSG);
    put_i32(p, 8, c.human);
    put_i32(p, 12, c.biteId);
    put_i32(p, 16, c.time);
    // The full 32 bit value is sent and read back without being reduced to 0 or 1.
    put_u32(p, 20, c.landed);
    return p;
}

int32_t bite_catch_read(const uint8_t* payload, size_t n, BiteCatchBody* out) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, IS_BITING_CATCH_MSG, &r);
    if (result != MESSAGE_OK) return result;
    BiteCatchBody c;
    c.human = r.i32();
    c.biteId = r.i32();
    c.time = r.i32();
    c.landed = r.u32();
    if (!r.ok()) return MESSAGE_SHORT;
    *out = c;
    return MESSAGE_OK;
}

std::vector<uint8_t> sound_play_write(const SoundPlayBody& s) {
    std::vector<uint8_t> p = message_payload_catalogued(SOUND_PLAY_MSG);
    put_i32(p, 8, s.instance);
    put_i32(p, 12, s.sound);
    put_f32(p, 16, s.volume);
    put_i32(p, 20, s.x);
    put_i32(p, 24, s.y);
    put_i32(p, 28, s.emitter1);
    put_i32(p, 32, s.emitter2);
    p[36] = s.flag1;
    p[37] = s.flag2;
    // flag4 comes before flag3 on the wire. The reader takes them in the same order, so sorting
    // these lines on one side only would swap the two flags.
    p[38] = s.flag4;
    p[39] = s.flag3;
    put_i32(p, 40, s.emitter3);
    return p;
}

int32_t sound_play_read(const uint8_t* payload, size_t n, SoundPlayBody* out) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, SOUND_PLAY_MSG, &r);
    if (result != MESSAGE_OK) return result;
    SoundPlayBody s;
    s.instance = r.i32();
    s.sound = r.i32();
    s.volume = r.f32();
    s.x = r.i32();
    s.y = r.i32();
    s.emitter1 = r.i32();
    s.emitter2 = r.i32();
    s.flag1 = r.u8();
    s.flag2 = r.u8();
    s.flag4 = r.u8();
    s.flag3 = r.u8();
    s.emitter3 = r.i32();
    if (!r.ok()) return MESSAGE_SHORT;
    *out = s;
    return MESSAGE_OK;
}

// The records must already be joined as pairs, cup player blob first and human record second, and
// count must be the number of pairs; neither is checked here. The 16 is the 12 bytes ahead of the
// records plus four spare ones.
std::vector<uint8_t> add_players_write(int32_t count, const std::vector<uint8_t>& records) {
    std::vector<uint8_t> p = message_payload(ADD_PLAYERS_MSG, 16 + records.size());
    put_i32(p, 8, count);
    if (!records.empty()) std::memcpy(&p[12], records.data(), records.size());
    return p;
}

int32_t add_players_read(const uint8_t* payload, size_t n, std::vector<AddedPlayer>* out) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, ADD_PLAYERS_MSG, &r);
    if (result != MESSAGE_OK) return result;
    const uint64_t k = r.u32();
    // Records run from 12 to n - 4 (the spare bytes are not theirs).
    const size_t end = n - 4;
    // Refuses impossible counts before the reserve, at no less than 8 + 110 = 118 bytes a pair.
    // With n = 252 the records have 236 bytes, so k = 2 just passes and k = 3 does not.
    if ((CUP_PLAYER_BLOB_MIN + HUMAN_SYNC_RECORD_MIN) * k > end - 12) return MESSAGE_BAD_COUNT;
    std::vector<AddedPlayer> players;
    players.reserve(static_cast<size_t>(k));
    size_t at = 12;
    for (uint64_t i = 0; i < k; ++i) {
        AddedPlayer a;
        if (end - at < 4) return MESSAGE_BAD_EMBEDDED;
        const uint32_t blob = load_le32(payload + at);
        // The size word counts itself, as the blob's span starts at that word. The pair count test
        // covered minimum sizes only, so each real size is compared with what is left before at
        // moves.
        if (blob < CUP_PLAYER_BLOB_MIN || blob > end - at) return MESSAGE_BAD_EMBEDDED;
        a.cupPlayer = {payload + at, blob};
        at += blob;
        // The blob may have used up the room, so the two length bytes need their own test before
        // load_i16 reads them.
        if (end - at < 2) return MESSAGE_BAD_EMBEDDED;
        const int16_t length = load_i16(payload + at);
        if (length < static_cast<int16_t>(HUMAN_SYNC_RECORD_MIN) ||
            static_cast<size_t>(length) > end - at)
            return MESSAGE_BAD_EMBEDDED;
        a.human = {payload + at, static_cast<size_t>(length)};
        at += static_cast<size_t>(length);
        players.push_back(a);
    }
    *out = std::move(players);
    return MESSAGE_OK;
}

// Either bag may be empty, and its pointer is then not used. The count of catches follows the
// second bag directly, so its offset depends on both sizes.
std::vector<uint8_t> fish_bag_error_write(const uint8_t* own, size_t a, const uint8_t* reported,
                                          size_t b, int32_t catchesReported) {
    std::vector<uint8_t> p = message_payload(FISH_BAG_ERROR_MSG, 24 + a + b);
    put_i32(p, 8, static_cast<int32_t>(a));
    put_i32(p, 12, static_cast<int32_t>(b));
    if (a) std::memcpy(&p[16], own, a);
    if (b) std::memcpy(&p[16 + a], reported, b);
    put_i32(p, 16 + a + b, catchesReported);
    return p;
}

int32_t fish_bag_error_read(const uint8_t* payload, size_t n, FishBagError* out) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, FISH_BAG_ERROR_MSG, &r);
    if (result != MESSAGE_OK) return result;
    const int32_t a = r.i32(), b = r.i32();
    if (a < 0 || b < 0) return MESSAGE_BAD_COUNT;
    // Both sizes are known to be non-negative here, so the casts keep their values, and the 64 bit
    // sum cannot wrap.
    const uint64_t sum = static_cast<uint64_t>(a) + static_cast<uint64_t>(b);
    // The 20 is the 16 bytes ahead of the bags plus the four of catchesReported; the spare bytes
    // are not required. For a = 100 and b = 50 at least 170 bytes are needed, the writer makes
    // 174, and the count is read at 166.
    if (20 + sum > n) return MESSAGE_BAD_COUNT;
    FishBagError e;
    e.own = {payload + 16, static_cast<size_t>(a)};
    e.reported = {payload + 16 + a, static_cast<size_t>(b)};
    e.catchesReported = static_cast<int32_t>(load_le32(payload + 16 + sum));
    *out = e;
    return MESSAGE_OK;
}

// The bag is taken from the bag and size parameters; c.bag, which catch_entry_read fills, is
// ignored here.
std::vector<uint8_t> catch_entry_write(const CatchEntryBody& c, const uint8_t* bag, size_t size) {
    std::vector<uint8_t> p = message_payload(CATCH_ENTRY_MSG, 40 + size);
    put_i32(p, 8, c.day);
    put_i32(p, 12, c.month);
    put_i32(p, 16, c.year);
    put_i32(p, 20, c.hour);
    put_i32(p, 24, c.minute);
    put_i32(p, 28, c.second);
    put_i32(p, 32, static_cast<int32_t>(size));
    if (size) std::memcpy(&p[36], bag, size);
    return p;
}

int32_t catch_entry_read(const uint8_t* payload, size_t n, CatchEntryBody* out) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, CATCH_ENTRY_MSG, &r);
    if (result != MESSAGE_OK) return result;
    CatchEntryBody c;
    c.day = r.i32();
    c.month = r.i32();
    c.year = r.i32();
    c.hour = r.i32();
    c.minute = r.i32();
    c.second = r.i32();
    const int32_t length = r.i32();
    // Must come before the length test: it shows that the fields up to offset 36 were present, so
    // n - 36 cannot wrap.
    if (!r.ok()) return MESSAGE_SHORT;
    // The room counted includes the four spare bytes. A 60 byte bag makes n = 100, and a length of
    // up to 64 is accepted.
    if (length < 0 || static_cast<uint64_t>(length) > n - 36) return MESSAGE_BAD_COUNT;
    c.bag = {payload + 36, static_cast<size_t>(length)};
    *out = c;
    return MESSAGE_OK;
}

// No length is added, so the block must begin with its own size as a 32 bit word, which the reader
// relies on.
std::vector<uint8_t> intermediate_results_message_write(const std::vector<uint8_t>& block) {
    std::vector<uint8_t> p = message_payload(INTERMEDIATE_RESULTS_MSG, 12 + block.size());
    if (!block.empty()) std::memcpy(&p[8], block.data(), block.size());
    return p;
}

int32_t intermediate_results_message_read(const uint8_t* payload, size_t n, ByteSpan* block) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, INTERMEDIATE_RESULTS_MSG, &r);
    if (result != MESSAGE_OK) return result;
    const uint32_t size = load_le32(payload + 8);
    // The size counts from the block's first byte, its own word included. A 40 byte block gives n
    // = 52, where sizes from 16 to 44 pass. The span is cut to that size, so spare bytes stay out
    // of it.
    if (size < 16 || size > n - 8) return MESSAGE_BAD_EMBEDDED;
    *block = {payload + 8, size};
    return MESSAGE_OK;
}

std::vector<uint8_t> records_improvements_write(int16_t progress, int16_t hundred,
                                                const uint8_t* block, size_t size) {
    std::vector<uint8_t> p = message_payload(NET_RECORDS_IMPROVEMENTS_MSG, 12 + size);
    put_u16(p, 8, static_cast<uint16_t>(progress));
    put_u16(p, 10, static_cast<uint16_t>(hundred));
    if (size) std::memcpy(&p[12], block, size);
    return p;
}

int32_t records_improvements_read(const uint8_t* payload, size_t n, RecordsImprovements* out) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, NET_RECORDS_IMPROVEMENTS_MSG, &r);
    if (result != MESSAGE_OK) return result;
    RecordsImprovements s;
    s.progress = r.i16();
    s.hundred = r.i16();
    // The block has no length field and runs to the end of the payload. It is handed on for
    // progress reports too, so callers ask isResult() before decoding it.
    s.block = {payload + 12, n - 12};
    *out = s;
    return MESSAGE_OK;
}

// The array parameter is really a pointer, so the 10 is not enforced: the caller must supply ten
// values. The last one lands at 8 + 2 * 9 = 26 and ends the 28 byte payload.
std::vector<uint8_t> bait_usage_write(const int16_t amounts[10]) {
    std::vector<uint8_t> p = message_payload_catalogued(BAIT_USAGE_MSG);
    for (int i = 0; i < 10; ++i)
        put_u16(p, 8 + 2 * i, static_cast<uint16_t>(amounts[i]));
    return p;
}

int32_t bait_usage_read(const uint8_t* payload, size_t n, int16_t amounts[10]) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, BAIT_USAGE_MSG, &r);
    if (result != MESSAGE_OK) return result;
    for (int i = 0; i < 10; ++i)
        amounts[i] = load_i16(payload + 8 + 2 * i);
    return MESSAGE_OK;
}

// The three rows of 16 bytes start at 8, 24 and 40. The bytes are copied as they are, so the
// reader may return values other than 0 and 1.
std::vector<uint8_t> lure_availability_write(const uint8_t flags[3][16]) {
    std::vector<uint8_t> p = message_payload_catalogued(LURE_AVAILABILITY_MSG);
    for (int g = 0; g < 3; ++g)
        std::memcpy(&p[8 + 16 * g], flags[g], 16);
    return p;
}

int32_t lure_availability_read(const uint8_t* payload, size_t n, uint8_t flags[3][16]) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, LURE_AVAILABILITY_MSG, &r);
    if (result != MESSAGE_OK) return result;
    for (int g = 0; g < 3; ++g)
        std::memcpy(flags[g], payload + 8 + 16 * g, 16);
    return MESSAGE_OK;
}

// Stored by property rather than by rod: four bytes of groups, then of indexes, baits and
// settings. Rod 2, for example, has its bait at 16 + 2 = 18.
std::vector<uint8_t> rod_setup_write(const RodSetupBody& s) {
    std::vector<uint8_t> p = message_payload_catalogued(ROD_SETUP_MSG);
    std::memcpy(&p[8], s.group, 4);
    std::memcpy(&p[12], s.index, 4);
    std::memcpy(&p[16], s.bait, 4);
    std::memcpy(&p[20], s.settings, 4);
    p[24] = s.selected;
    return p;
}

int32_t rod_setup_read(const uint8_t* payload, size_t n, RodSetupBody* out) {
    ByteReader r(nullptr, 0);
    int32_t result = open(payload, n, ROD_SETUP_MSG, &r);
    if (result != MESSAGE_OK) return result;
    RodSetupBody s;
    std::memcpy(s.group, payload + 8, 4);
    std::memcpy(s.index, payload + 12, 4);
    std::memcpy(s.bait, payload + 16, 4);
    std::memcpy(s.settings, payload + 20, 4);
    // Taken as it comes, without a check against the four rods, so a caller that indexes the
    // arrays with it must test the range first.
    s.selected = payload[24];
    *out = s;
    return MESSAGE_OK;
}
