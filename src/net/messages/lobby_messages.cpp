/*
 * Writes and reads the bodies of the lobby messages. Each writer takes a zeroed payload that
 * already carries its id and fills the fields by payload offset; each reader first has
 * message_open_catalogued check the id and the smallest length. Outputs are set after the last
 * check, so a failed read leaves them untouched. Spans handed out point into the payload, which
 * must outlive them.
 */
#include "net/messages/lobby_messages.h"

#include <algorithm>
#include <cstring>

#include "net/messages/message_catalogue.h"

std::vector<uint8_t> game_info_write(uint32_t toAll, uint32_t inProgress, const uint8_t* cup,
                                     size_t cupSize, const std::vector<std::string>& waiting) {
    std::vector<uint8_t> trailer;
    // The reader finds the list by the blob's size word, so without a blob there is no place for
    // it.
    if (cupSize && !waiting.empty()) {
        const size_t count = std::min(waiting.size(), GAME_INFO_WAITING_MAX);
        trailer.resize(6);
        store_le32(trailer.data(), GAME_INFO_WAITING_MARK);
        trailer[4] = static_cast<uint8_t>(count);
        trailer[5] = static_cast<uint8_t>(count >> 8);
        for (size_t i = 0; i < count; ++i) {
            // waiting_read gives up the whole list over one name longer than 49, so long names are
            // cut here.
            const std::string name = waiting[i].substr(0, 49);
            trailer.insert(trailer.end(), name.begin(), name.end());
            trailer.push_back(0);
        }
    }
    // 16 bytes in front, the blob, the list and 4 spare bytes. A 100-byte cup with "Ann" waiting
    // gives a trailer of 6 + 4 = 10 and n = 130: blob at 16, list at 116, spare bytes from 126.
    std::vector<uint8_t> p = message_payload(GAME_INFO_MSG, 20 + cupSize + trailer.size());
    put_u32(p, 8, toAll);
    put_u32(p, 12, inProgress);
    if (cupSize) std::memcpy(&p[16], cup, cupSize);
    if (!trailer.empty()) std::memcpy(&p[16 + cupSize], trailer.data(), trailer.size());
    return p;
}

namespace {

// The waiting players behind the blob: nothing unless the whole list is
// there.
std::vector<std::string> waiting_read(const uint8_t* at, size_t size) {
    std::vector<std::string> names;
    if (size < 6 || load_le32(at) != GAME_INFO_WAITING_MARK) return names;
    const size_t count = at[4] | at[5] << 8;
    if (count > GAME_INFO_WAITING_MAX) return names;
    size_t i = 6;
    for (size_t k = 0; k < count; ++k) {
        // An i at or past the end must not reach memchr, since size - i would wrap to a huge
        // length.
        const void* end = i < size ? std::memchr(at + i, 0, size - i) : nullptr;
        // One name without its zero drops the names already read as well.
        if (!end) return {};
        const size_t length = static_cast<const uint8_t*>(end) - (at + i);
        if (length > 49) return {};
        std::string name(reinterpret_cast<const char*>(at + i), length);
        // Names reach the screen: no control bytes.
        name.erase(std::remove_if(name.begin(), name.end(),
                                  [](char c) {
                                      const auto u = static_cast<unsigned char>(c);
                                      return u < 0x20 || u == 0x7F;
                                  }),
                   name.end());
        names.push_back(name);
        // Steps by the stored length; name may be shorter by now because control bytes were
        // removed.
        i += length + 1;
    }
    return names;
}

} // namespace

int32_t game_info_read(const uint8_t* payload, size_t n, GameInfoBody* out) {
    ByteReader r(nullptr, 0);
    int32_t result = message_open_catalogued(payload, n, GAME_INFO_MSG, &r);
    if (result != MESSAGE_OK) return result;
    // Filled aside and copied to *out at the end, since the blob checks below can still fail.
    GameInfoBody g;
    g.toAll = r.u32();
    g.inProgress = r.u32();
    if (n > 20) {
        // Frame offsets 20 to n - 1; the 4 bytes behind are spare.
        g.cup.data = payload + 16;
        g.cup.size = n - 20;
        if (g.cup.size < 8) return MESSAGE_BAD_EMBEDDED;
        const uint32_t blobSize = load_le32(g.cup.data);
        if (blobSize < 8 || blobSize > g.cup.size) return MESSAGE_BAD_EMBEDDED;
        // With n = 130 and a size word of 100 the span is 110 bytes: the blob keeps 100 and the
        // last 10 are tried as a waiting list. A list that does not parse leaves waiting empty and
        // the message still counts as good.
        g.waiting = waiting_read(g.cup.data + blobSize, g.cup.size - blobSize);
        g.cup.size = blobSize;
    }
    *out = g;
    return MESSAGE_OK;
}

std::vector<uint8_t> text_notice_write(uint32_t kind, const char* name) {
    std::vector<uint8_t> p = message_payload_catalogued(TEXT_NOTICE_MSG);
    put_u32(p, 8, kind);
    text_field_write(&p[12], 50, name);
    return p;
}

int32_t text_notice_read(const uint8_t* payload, size_t n, uint32_t* kind, char name[50]) {
    ByteReader r(nullptr, 0);
    int32_t result = message_open_catalogued(payload, n, TEXT_NOTICE_MSG, &r);
    if (result != MESSAGE_OK) return result;
    *kind = r.u32();
    // Payload offset 12 is the byte behind the kind word at 8.
    name_field_copy(name, 50, payload + 12, 50);
    return MESSAGE_OK;
}

std::vector<uint8_t> host_status_write(const HostStatusBody& s) {
    std::vector<uint8_t> p = message_payload_catalogued(HOST_STATUS_MSG);
    put_u32(p, 12, s.seconds);
    put_u32(p, 16, s.kind);
    put_f32(p, 20, s.hostVersion);
    text_field_write(&p[24], 50, s.lake);
    text_field_write(&p[74], 50, s.hostName);
    text_field_write(&p[124], 100, s.breakText);
    put_u32(p, 224, s.flags);
    return p;
}

int32_t host_status_read(const uint8_t* payload, size_t n, HostStatusBody* out) {
    ByteReader r(nullptr, 0);
    int32_t result = message_open_catalogued(payload, n, HOST_STATUS_MSG, &r);
    if (result != MESSAGE_OK) return result;
    HostStatusBody s;
    // The body's first word is skipped without a look at its value.
    r.skip(4);
    s.seconds = r.u32();
    s.kind = r.u32();
    s.hostVersion = r.f32();
    text_field_copy(s.lake, sizeof s.lake, payload + 24, 50);
    name_field_copy(s.hostName, sizeof s.hostName, payload + 74, 50);
    text_field_copy(s.breakText, sizeof s.breakText, payload + 124, 100);
    // Read by offset, because the texts were copied without moving r, which still stands at 24.
    s.flags = load_le32(payload + 224);
    *out = s;
    return MESSAGE_OK;
}

std::vector<uint8_t> host_flags_write(uint8_t names, uint8_t teams) {
    std::vector<uint8_t> p = message_payload_catalogued(HOST_FLAGS_MSG);
    p[8] = names;
    p[9] = teams;
    return p;
}

int32_t host_flags_read(const uint8_t* payload, size_t n, uint8_t* names, uint8_t* teams) {
    ByteReader r(nullptr, 0);
    int32_t result = message_open_catalogued(payload, n, HOST_FLAGS_MSG, &r);
    if (result != MESSAGE_OK) return result;
    *names = payload[8];
    *teams = payload[9];
    return MESSAGE_OK;
}

std::vector<uint8_t> text_list_write(const uint8_t* list, size_t size) {
    // 8 header bytes, the list and 4 zero bytes behind it.
    std::vector<uint8_t> p = message_payload(TEXT_LIST_MSG, 8 + size + 4);
    if (size) std::memcpy(&p[8], list, size);
    return p;
}

int32_t text_list_read(const uint8_t* payload, size_t n, ByteSpan* list) {
    ByteReader r(nullptr, 0);
    int32_t result = message_open_catalogued(payload, n, TEXT_LIST_MSG, &r);
    if (result != MESSAGE_OK) return result;
    const int32_t s = r.i32();
    // The sign is tested before the cast below, which would turn a negative count into a huge one.
    if (s < 0 || s % 4 != 0) return MESSAGE_BAD_COUNT;
    if (static_cast<uint32_t>(s) > TEXT_LIST_MAX_TEXTS) return MESSAGE_TOO_LONG;
    // Passes the four header words; the lengths follow.
    r.skip(16);
    // 64 bits hold the sum of 4000 lengths of nearly 2^31 each, so it cannot wrap and slip under
    // the check against the remaining bytes.
    uint64_t total = 0;
    for (int32_t i = 0; i < s; ++i) {
        const int32_t len = r.i32();
        if (!r.ok()) return MESSAGE_SHORT;
        if (len < 0) return MESSAGE_BAD_COUNT;
        total += static_cast<uint64_t>(len);
    }
    if (!r.ok()) return MESSAGE_SHORT;
    if (total > r.remaining()) return MESSAGE_BAD_COUNT;
    list->data = payload + 8;
    // Ends behind the last text, so spare bytes stay outside the span. Four texts of 10 bytes in
    // all: the reader stands at 8 + 4 + 16 + 16 = 44, and the size is 44 + 10 - 8 = 46.
    list->size = r.position() + static_cast<size_t>(total) - 8;
    return MESSAGE_OK;
}
