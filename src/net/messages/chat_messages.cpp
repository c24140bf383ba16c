/*
 * Builds and parses the payloads of public and private chat lines, whose names and texts travel
 * XORed with a running key stored in the clear ahead of them. Offsets in this code count from the
 * payload start, 4 less than the frame offsets in the header's layouts. The writers place fields,
 * keys and strings first and scramble last; the readers open the message, unscramble a copy and
 * then follow the stored string offsets under bounds checks. A reader fills its output only when
 * it returns MESSAGE_OK.
 */
#include "net/messages/chat_messages.h"

#include <cstring>

#include "net/messages/message_catalogue.h"
#include "platform/random_bytes.h"

namespace {

constexpr size_t NAME_MAX = 49;

// The zero-ended string at payload offset at, bounded by end; false when no
// zero comes before end or it is longer than limit.
bool bounded_string(const uint8_t* p, size_t at, size_t end, size_t limit, std::string* out) {
    // Without this test, end - at would wrap to a huge length for an offset past the end. For
    // private lines it is the only upper check on the offsets.
    if (at >= end) return false;
    const void* zero = std::memchr(p + at, 0, end - at);
    if (!zero) return false;
    const size_t len = static_cast<size_t>(static_cast<const uint8_t*>(zero) - (p + at));
    if (len > limit) return false;
    out->assign(reinterpret_cast<const char*>(p + at), len);
    return true;
}

// Bytes from 0x80 up are kept. The loop variable has to be unsigned: as negative signed chars they
// would fail the 0x20 test and vanish.
std::string clean_name(const std::string& name) {
    std::string out;
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
    return out;
}

} // namespace

uint8_t chat_key_from_fraction(uint32_t fraction30) {
    const uint64_t r = fraction30 & 0x3FFFFFFFu;
    // r = 2^29 gives 5 + 125 = 130, and the largest r, 2^30 - 1, gives 5 + 249 = 254. The product
    // can take 38 bits, hence the 64-bit r.
    return static_cast<uint8_t>(5 + ((250 * r) >> 30));
}

ChatKeys chat_keys_draw() {
    ChatKeys keys;
    keys.step = chat_key_from_fraction(platform::random_u32());
    keys.start = chat_key_from_fraction(platform::random_u32());
    return keys;
}

void chat_scramble(uint8_t* payload, size_t n, size_t frameFrom) {
    if (!payload || n < 22) return;
    const uint8_t step = payload[20];
    uint8_t key = payload[21];
    // The key wraps at 256: start 250 and step 5 give the keys 250, 255, 4.
    for (size_t i = frameFrom - 4; i + 4 < n; ++i) {
        payload[i] ^= key;
        key = static_cast<uint8_t>(key + step);
    }
}

bool chat_unscramble_checked(uint8_t* payload, size_t n, int32_t nameEnd, int32_t textEnd) {
    if (!payload || n < 22) return false;
    const bool check = nameEnd != -1 || textEnd != -1;
    const uint8_t step = payload[20];
    uint8_t key = payload[21];
    bool good = true;
    int64_t index = 0;
    for (size_t i = PUBLIC_CHAT_SCRAMBLE_FROM - 4; i + 4 < n; ++i, ++index) {
        payload[i] ^= key;
        key = static_cast<uint8_t>(key + step);
        if (!check) continue;
        if (index == nameEnd || index == textEnd) {
            if (payload[i] != 0) good = false;
        } else if (index < textEnd && payload[i] == 0) {
            good = false;
        }
    }
    // The region must reach beyond textEnd, or that zero was never seen. Name "Al" and text "Hi"
    // make n = 38 and a region of 6 bytes: nameEnd is 2, textEnd 5, and index ends at 6.
    if (check && (textEnd < 0 || index <= textEnd)) good = false;
    return good;
}

std::vector<uint8_t> public_chat_write(uint32_t slot, uint32_t kind, const std::string& name,
                                       const std::string& text, ChatKeys keys) {
    // Measured up to the first zero, because the reader ends each string there too.
    const size_t s = std::strlen(name.c_str()), t = std::strlen(text.c_str());
    std::vector<uint8_t> p = message_payload(PUBLIC_CHAT_MSG, s + t + 34);
    put_u32(p, 8, slot);
    put_i32(p, 12, -1);
    put_u32(p, 16, kind);
    p[20] = keys.step;
    p[21] = keys.start;
    put_u16(p, 22, 28);
    put_u16(p, 24, static_cast<uint16_t>(28 + s + 1));
    std::memcpy(&p[28], name.c_str(), s);
    std::memcpy(&p[29 + s], text.c_str(), t);
    // Comes last because it reads the keys at 20 and 21 and must cover both strings with their
    // zeros. The text's zero at 29 + s + t is the last byte changed.
    chat_scramble(p.data(), p.size(), PUBLIC_CHAT_SCRAMBLE_FROM);
    return p;
}

int32_t public_chat_read(const uint8_t* payload, size_t n, PublicChat* out) {
    ByteReader r(nullptr, 0);
    int32_t result = message_open_catalogued(payload, n, PUBLIC_CHAT_MSG, &r);
    if (result != MESSAGE_OK) return result;
    // Name, text and their zeros: more than this is a line too long.
    if (n > 34 + 255 + CHAT_MAX_TEXT) return MESSAGE_TOO_LONG;
    const size_t nameAt = load_le32(payload + 22) & 0xFFFF, textAt = payload[24] | payload[25] << 8;
    // An offset below 28 would point into the header fields or the keys.
    if (nameAt >= n || textAt >= n || nameAt < 28 || textAt < 28) return MESSAGE_BAD_VALUE;
    std::vector<uint8_t> copy(payload, payload + n);
    chat_scramble(copy.data(), n, PUBLIC_CHAT_SCRAMBLE_FROM);
    // A text that lacks its own zero still ends inside the copy.
    copy[n - 1] = 0;
    PublicChat line;
    std::string name;
    if (!bounded_string(copy.data(), nameAt, n, 255, &name)) return MESSAGE_BAD_VALUE;
    // With n as the limit, an overlong text gets past this call and is reported as
    // MESSAGE_TOO_LONG below, not as a bad value.
    if (!bounded_string(copy.data(), textAt, n, n, &line.text)) return MESSAGE_BAD_VALUE;
    if (line.text.size() > CHAT_MAX_TEXT) return MESSAGE_TOO_LONG;
    // Cleaned before the cut, so control bytes do not use up the 49.
    line.name = clean_name(name).substr(0, NAME_MAX);
    line.slot = load_le32(payload + 8);
    line.kind = load_le32(payload + 16);
    line.keys.step = payload[20];
    line.keys.start = payload[21];
    *out = std::move(line);
    return MESSAGE_OK;
}

std::vector<uint8_t> private_chat_write(const PrivateChat& line, ChatKeys keys) {
    const std::string* texts[4] = {&line.name1, &line.text1, &line.name2, &line.text2};
    size_t lens[4], total = 0;
    for (int i = 0; i < 4; ++i) {
        lens[i] = std::strlen(texts[i]->c_str());
        total += lens[i];
    }
    std::vector<uint8_t> p = message_payload(PRIVATE_CHAT_MSG, total + 40);
    put_i32(p, 12, -1);
    put_u32(p, 16, 1);
    p[20] = keys.step;
    p[21] = keys.start;
    // Offsets from the payload start: name 1, name 2, text 1, text 2.
    const size_t name1 = 32, text1 = name1 + lens[0] + 1, name2 = text1 + lens[1] + 1,
                 text2 = name2 + lens[2] + 1;
    // The offset table lists both names before both texts, unlike the strings themselves. Lengths
    // 2, 3, 2, 3 in string order store 32, 39, 35, 42 here, with n = 50.
    put_u16(p, 22, static_cast<uint16_t>(name1));
    put_u16(p, 24, static_cast<uint16_t>(name2));
    put_u16(p, 26, static_cast<uint16_t>(text1));
    put_u16(p, 28, static_cast<uint16_t>(text2));
    const size_t at[4] = {name1, text1, name2, text2};
    for (int i = 0; i < 4; ++i)
        std::memcpy(&p[at[i]], texts[i]->c_str(), lens[i]);
    chat_scramble(p.data(), p.size(), PRIVATE_CHAT_SCRAMBLE_FROM);
    return p;
}

int32_t private_chat_read(const uint8_t* payload, size_t n, PrivateChat* out) {
    ByteReader r(nullptr, 0);
    int32_t result = message_open_catalogued(payload, n, PRIVATE_CHAT_MSG, &r);
    if (result != MESSAGE_OK) return result;
    if (n > 40 + 4 * CHAT_MAX_PRIVATE_TEXT) return MESSAGE_TOO_LONG;
    std::vector<uint8_t> copy(payload, payload + n);
    chat_scramble(copy.data(), n, PRIVATE_CHAT_SCRAMBLE_FROM);
    // Has to follow the unscramble, which reads its keys from these two bytes.
    copy[20] = copy[21] = 0;
    copy[n - 1] = 0;
    // Read in the order of texts below, so the table's middle two entries change places.
    const size_t offsets[4] = {static_cast<size_t>(copy[22] | copy[23] << 8),
                               static_cast<size_t>(copy[26] | copy[27] << 8),
                               static_cast<size_t>(copy[24] | copy[25] << 8),
                               static_cast<size_t>(copy[28] | copy[29] << 8)};
    PrivateChat line;
    std::string* texts[4] = {&line.name1, &line.text1, &line.name2, &line.text2};
    for (int i = 0; i < 4; ++i) {
        if (offsets[i] < 32) return MESSAGE_BAD_VALUE;
        if (!bounded_string(copy.data(), offsets[i], n, CHAT_MAX_PRIVATE_TEXT, texts[i]))
            return MESSAGE_BAD_VALUE;
    }
    line.name1 = clean_name(line.name1);
    line.name2 = clean_name(line.name2);
    *out = std::move(line);
    return MESSAGE_OK;
}
