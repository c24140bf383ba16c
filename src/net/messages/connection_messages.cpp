/*
 * Converts registration, challenge and small fixed-layout messages between structs or plain values
 * and payload bytes. Offsets here count from the payload start, 4 less than the frame offsets in
 * the header's layouts, so the first field after the 8-byte message header is at 8. Each writer
 * sizes a payload and stores fields at fixed offsets. Each reader first has the message opened and
 * its id and length checked, then decodes; those that return data fill the caller's output only on
 * MESSAGE_OK.
 */
#include "net/messages/connection_messages.h"

#include <cstring>

#include "net/messages/message_catalogue.h"
#include "net/net_constants.h"

std::vector<uint8_t> header_message_write(uint16_t id) {
    return message_payload(id, 8);
}

int32_t header_message_read(const uint8_t* payload, size_t n, uint16_t id) {
    ByteReader r(nullptr, 0);
    return message_open_catalogued(payload, n, id, &r);
}

std::vector<uint8_t> value_message_write(uint16_t id, uint32_t value) {
    std::vector<uint8_t> p = message_payload_catalogued(id);
    // An id whose catalogued size has no room for the value yields the payload without it, instead
    // of a write past the end.
    if (p.size() >= 12) put_u32(p, 8, value);
    return p;
}

int32_t value_message_read(const uint8_t* payload, size_t n, uint16_t id, uint32_t* value) {
    ByteReader r(nullptr, 0);
    int32_t result = message_open_catalogued(payload, n, id, &r);
    if (result != MESSAGE_OK) return result;
    // Tested before the read, so *value keeps its old content on failure.
    if (!r.need(4)) return MESSAGE_SHORT;
    *value = r.u32();
    return MESSAGE_OK;
}

std::vector<uint8_t> pair_message_write(uint16_t id, uint32_t first, uint32_t second) {
    std::vector<uint8_t> p = message_payload_catalogued(id);
    // Both values are stored or neither is.
    if (p.size() >= 16) {
        put_u32(p, 8, first);
        put_u32(p, 12, second);
    }
    return p;
}

int32_t pair_message_read(const uint8_t* payload, size_t n, uint16_t id, uint32_t* first,
                          uint32_t* second) {
    ByteReader r(nullptr, 0);
    int32_t result = message_open_catalogued(payload, n, id, &r);
    if (result != MESSAGE_OK) return result;
    if (!r.need(8)) return MESSAGE_SHORT;
    *first = r.u32();
    *second = r.u32();
    return MESSAGE_OK;
}

// A byte equal to the mask is skipped because XOR would turn it into zero and cut the password
// short there. No other byte can become zero or the mask itself, so a second pass stops at the
// same place and restores every byte.
void team_password_mask(uint8_t* field, size_t size) {
    for (size_t i = 0; i < size && field[i]; ++i)
        if (field[i] != NET_TEAM_PASSWORD_MASK) field[i] ^= NET_TEAM_PASSWORD_MASK;
}

// Payload offsets of REGISTER_REQ's fields.
namespace {
constexpr size_t REG_SEAT = 8, REG_LEVEL = 12, REG_ONLINE = 16, REG_NAME = 20, REG_JOIN = 70,
                 REG_TEAM = 90, REG_TEAM_PW = 140, REG_NATION = 160, REG_MACHINE = 180,
                 REG_LOCAL = 184, REG_MAIL = 188, REG_LOGIN = 229, REG_VERSION = 270;
// The login digest ends here (229 + 41 = 270), so a payload of this length holds every field
// except the version.
constexpr size_t REG_FIXED_END = REG_VERSION;
constexpr size_t REG_FULL = 292;
} // namespace

std::vector<uint8_t> register_request_write(const RegisterRequest& q) {
    std::vector<uint8_t> p = message_payload(REGISTER_REQ, REG_FULL);
    put_u32(p, REG_SEAT, q.seatId);
    put_u32(p, REG_LEVEL, q.protocolLevel);
    put_u32(p, REG_ONLINE, q.online);
    text_field_write(&p[REG_NAME], 50, q.name);
    text_field_write(&p[REG_JOIN], 20, q.joinPassword);
    text_field_write(&p[REG_TEAM], 50, q.team);
    text_field_write(&p[REG_TEAM_PW], 20, q.teamPassword);
    // Runs on the field after the plain password is in place; the caller's request stays unmasked.
    team_password_mask(&p[REG_TEAM_PW], 20);
    text_field_write(&p[REG_NATION], 20, q.nationality);
    put_u32(p, REG_MACHINE, q.machineId);
    put_u32(p, REG_LOCAL, q.localAddress);
    text_field_write(&p[REG_MAIL], 41, q.mailDigest);
    text_field_write(&p[REG_LOGIN], 41, q.loginDigest);
    // The version field runs to 290; the zero word at 286 overlaps its end.
    text_field_write(&p[REG_VERSION], 20, q.version);
    // Must follow the version write: it clears bytes 286 to 289, the last four of that field,
    // which leaves 16 bytes for the version.
    put_u32(p, 286, 0);
    return p;
}

int32_t register_request_read(const uint8_t* payload, size_t n, RegisterRequest* out) {
    ByteReader r(nullptr, 0);
    // Opened with an explicit minimum, not the catalogue, so that shorter requests without a
    // version are accepted. That minimum also keeps the fixed-offset reads below inside the
    // payload.
    int32_t result = message_open(payload, n, REGISTER_REQ, REG_FIXED_END, &r);
    if (result != MESSAGE_OK) return result;
    RegisterRequest q;
    q.seatId = load_le32(payload + REG_SEAT);
    q.protocolLevel = load_le32(payload + REG_LEVEL);
    q.online = load_le32(payload + REG_ONLINE);
    name_field_copy(q.name, sizeof q.name, payload + REG_NAME, 50);
    text_field_copy(q.joinPassword, sizeof q.joinPassword, payload + REG_JOIN, 20);
    name_field_copy(q.team, sizeof q.team, payload + REG_TEAM, 50);
    // The payload is const, so the password is unmasked in a copy. The size passed along stops the
    // loop when the field has no zero.
    uint8_t pw[20];
    std::memcpy(pw, payload + REG_TEAM_PW, 20);
    team_password_mask(pw, 20);
    text_field_copy(q.teamPassword, sizeof q.teamPassword, pw, 20);
    name_field_copy(q.nationality, sizeof q.nationality, payload + REG_NATION, 20);
    q.machineId = load_le32(payload + REG_MACHINE);
    q.localAddress = load_le32(payload + REG_LOCAL);
    text_field_copy(q.mailDigest, sizeof q.mailDigest, payload + REG_MAIL, 41);
    text_field_copy(q.loginDigest, sizeof q.loginDigest, payload + REG_LOGIN, 41);
    // The length alone decides. At 291 bytes the 20 version bytes (270 to 289) are all there, yet
    // the request still counts as the short form.
    if (n >= REG_FULL)
        name_field_copy(q.version, sizeof q.version, payload + REG_VERSION, 20);
    else
        std::strcpy(q.version, NET_SHORT_REGISTER_VERSION);
    *out = q;
    return MESSAGE_OK;
}

std::vector<uint8_t> register_response_write(const RegisterResponse& s) {
    std::vector<uint8_t> p = message_payload_catalogued(REGISTER_RESP);
    put_u32(p, 8, s.type);
    put_u16(p, 12, s.slot);
    put_u32(p, 16, s.teamResult);
    put_u32(p, 20, s.rejoinKey);
    put_u32(p, 24, s.flag);
    return p;
}

int32_t register_response_read(const uint8_t* payload, size_t n, RegisterResponse* out) {
    ByteReader r(nullptr, 0);
    int32_t result = message_open_catalogued(payload, n, REGISTER_RESP, &r);
    if (result != MESSAGE_OK) return result;
    RegisterResponse s;
    s.type = r.u32();
    s.slot = r.u16();
    // The slot takes only two bytes at 12; the next field starts at 16.
    r.skip(2);
    s.teamResult = r.u32();
    s.rejoinKey = r.u32();
    s.flag = r.u32();
    // One test covers all the reads above, and s reaches the caller only after it.
    if (!r.ok()) return MESSAGE_SHORT;
    *out = s;
    return MESSAGE_OK;
}

std::vector<uint8_t> challenge_request_write(uint32_t wordA, uint32_t wordB) {
    std::vector<uint8_t> p = message_payload_catalogued(CHALLENGE_REQ);
    put_u32(p, 8, wordA);
    put_u32(p, 12, wordB);
    return p;
}

int32_t challenge_request_read(const uint8_t* payload, size_t n, uint32_t* wordA, uint32_t* wordB) {
    // The challenge has the layout of a two-value message; the zero words behind the pair are not
    // looked at.
    return pair_message_read(payload, n, CHALLENGE_REQ, wordA, wordB);
}

uint32_t challenge_answer_1(uint32_t wordA, uint32_t wordB) {
    // With A = 8 and B = 1 this is 1 ^ 1 ^ mask 1, which is mask 1 itself.
    return wordB ^ (wordA >> 3) ^ NET_CHALLENGE_MASK_1;
}

uint32_t challenge_answer_2(uint32_t wordA, uint32_t wordB) {
    // Bits shifted out at the top are lost. With A = 8 and B = 1 this is 8 ^ 4 ^ mask 2, that is
    // 12 ^ mask 2.
    return wordA ^ (wordB << 2) ^ NET_CHALLENGE_MASK_2;
}

std::vector<uint8_t> challenge_response_write(const ChallengeResponse& s) {
    const size_t k = s.lakes.size();
    // The entries start at 60, so 4 bytes remain behind the last one. Two lakes make 192 bytes,
    // with entries at 60 and 124 and the end of the second at 188.
    std::vector<uint8_t> p = message_payload(CHALLENGE_RESP, 64 * (k + 1));
    text_field_write(&p[8], 20, s.version);
    put_u32(p, 28, s.answer1);
    put_u32(p, 32, s.answer2);
    put_i32(p, 36, s.clothesColour);
    put_i32(p, 40, s.speechSet);
    put_i32(p, 44, s.augerChoice);
    put_u32(p, 56, static_cast<uint32_t>(k));
    for (size_t i = 0; i < k; ++i) {
        const size_t at = 60 + CHALLENGE_LAKE_SIZE * i;
        text_field_write(&p[at], CHALLENGE_LAKE_VERSION_AT, s.lakes[i].name.c_str());
        put_f64(p, at + CHALLENGE_LAKE_VERSION_AT, s.lakes[i].version);
    }
    return p;
}

int32_t challenge_response_read(const uint8_t* payload, size_t n, ChallengeResponse* out) {
    ByteReader r(nullptr, 0);
    int32_t result = message_open_catalogued(payload, n, CHALLENGE_RESP, &r);
    if (result != MESSAGE_OK) return result;
    // Held in 64 bits so that 64 * (k + 1) below cannot wrap for any 32-bit count.
    const uint64_t k = load_le32(payload + 56);
    if (k > CHALLENGE_MAX_LAKES) return MESSAGE_TOO_LONG;
    // The exact match proves that all k entries lie inside the payload, which the loop below
    // relies on. It comes before the resize, so a false count allocates nothing; k = 0 with n = 64
    // is valid.
    if (static_cast<uint64_t>(n) != 64 * (k + 1)) return MESSAGE_BAD_COUNT;
    ChallengeResponse s;
    name_field_copy(s.version, sizeof s.version, payload + 8, 20);
    s.answer1 = load_le32(payload + 28);
    s.answer2 = load_le32(payload + 32);
    s.clothesColour = static_cast<int32_t>(load_le32(payload + 36));
    s.speechSet = static_cast<int32_t>(load_le32(payload + 40));
    s.augerChoice = static_cast<int32_t>(load_le32(payload + 44));
    s.lakes.resize(static_cast<size_t>(k));
    for (size_t i = 0; i < s.lakes.size(); ++i) {
        const size_t at = 60 + CHALLENGE_LAKE_SIZE * i;
        char name[CHALLENGE_LAKE_VERSION_AT];
        name_field_copy(name, sizeof name, payload + at, CHALLENGE_LAKE_VERSION_AT);
        s.lakes[i].name = name;
        // A reader of its own, limited to the 8 bytes of this entry's double.
        ByteReader v(payload + at + CHALLENGE_LAKE_VERSION_AT, 8);
        s.lakes[i].version = v.f64();
    }
    *out = std::move(s);
    return MESSAGE_OK;
}
