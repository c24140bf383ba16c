/*
 * Stores the fields of one host-list row and builds the text by which the row is sorted. The
 * setters go through three small helpers that compare first and raise the row's changed flag only
 * on a real difference; nothing here lowers that flag again. nameKey builds its text from the
 * current fields at each call, so a new sort column or value shows in the next key.
 */
#include "online/network_game_info.h"

#include <cstdio>
#include <cstring>

namespace {

template <class T> void set_value(T& field, T value, uint8_t& changed) {
    if (field == value) return;
    field = value;
    changed = 1;
}

void set_text(std::string& field, const char* text, uint8_t& changed) {
    const char* t = text ? text : "";
    if (field == t) return;
    field = t;
    changed = 1;
}

void set_optional(std::optional<std::string>& field, const char* text, uint8_t& changed) {
    // A field that was never set differs from one set to empty text, so the first call marks the
    // row changed even with a null text. Null is stored as empty text and does not unset the
    // field.
    const char* t = text ? text : "";
    if (field && *field == t) return;
    field = t;
    changed = 1;
}

// Text padded with spaces (or cut) to width characters.
std::string padded(const std::string& text, size_t width) {
    std::string s = text.substr(0, width);
    s.resize(width, ' ');
    return s;
}

} // namespace

NetworkGameInfo::NetworkGameInfo() = default;

void NetworkGameInfo::setLake(const char* text) {
    set_text(lake, text, changed);
}

void NetworkGameInfo::setNationality(const char* text) {
    set_text(nationality, text, changed);
}

void NetworkGameInfo::setTrusted(const char* text) {
    set_optional(trusted, text, changed);
}

void NetworkGameInfo::setKey(const char* text) {
    set_optional(key, text, changed);
}

void NetworkGameInfo::setDescription(int32_t language, const char* text) {
    if (language < 0 || language > 3) return;
    const std::string cut =
        std::string(text ? text : "").substr(0, NETWORK_GAME_DESCRIPTION_LENGTH);
    set_text(descriptions[language], cut.c_str(), changed);
}

const std::string& NetworkGameInfo::getDescription(int32_t language) const {
    // Index 1 is the fallback, so the reference returned is valid for any argument.
    return descriptions[language >= 0 && language <= 3 ? language : 1];
}

void NetworkGameInfo::setLocalAddress(int32_t index, const char* text) {
    if (index < 0 || index > 2) return;
    set_text(localAddresses[index], text, changed);
}

void NetworkGameInfo::setTime(int32_t value) {
    set_value(time, value, changed);
}
void NetworkGameInfo::setDuration(int32_t value) {
    set_value(duration, value, changed);
}
void NetworkGameInfo::setPlayers(int32_t value) {
    set_value(players, value, changed);
}
void NetworkGameInfo::setMaxPlayers(int32_t value) {
    set_value(maxPlayers, value, changed);
}
void NetworkGameInfo::setWaiting(int32_t value) {
    set_value(waiting, value, changed);
}
void NetworkGameInfo::setAutohost(uint8_t value) {
    set_value(autohost, value, changed);
}
void NetworkGameInfo::setPasswordFlag(uint8_t value) {
    set_value(password, value, changed);
}
void NetworkGameInfo::setHttpFlag(uint8_t value) {
    set_value(http, value, changed);
}
void NetworkGameInfo::setLocalFlag(uint8_t value) {
    set_value(local, value, changed);
}
void NetworkGameInfo::setPort(int32_t value) {
    set_value(port, value, changed);
}
void NetworkGameInfo::setRecordsFlag(uint8_t value) {
    set_value(records, value, changed);
}
void NetworkGameInfo::setAddressHidden(uint8_t value) {
    set_value(addressHidden, value, changed);
}

void NetworkGameInfo::addPlayerText(const char* text) {
    // Unlike the setters, this neither compares nor marks the row changed; each call adds one more
    // entry.
    playerTexts.emplace_back(text ? text : "");
}

// The result points into keyBuffer or at the host name itself. The next call for a built key
// overwrites the buffer, so two keys of one row cannot be held at once.
const char* NetworkGameInfo::nameKey() {
    const std::string name = hostName ? hostName : "";
    std::string k;
    switch (sortColumn) {
    case GAME_SORT_LAKE:
        // The fixed width makes the lake decide first and the host name only among equal lakes.
        k = padded(lake, 10) + name.substr(0, 40);
        break;
    case GAME_SORT_PLAYERS: {
        char count[16];
        // Leading zeros make text order follow number order: 7 becomes "0007" and sorts before
        // "0012".
        std::snprintf(count, sizeof count, "%04d", players);
        k = padded(count, 4) + name.substr(0, 46);
        break;
    }
    case GAME_SORT_FLAGS: {
        // Flags lower the number, so flagged rows get smaller keys: records alone gives "0000",
        // password with autohost "0890", no flag "1000". No name is added to this key.
        const int32_t value =
            1000 - (records ? 1000 : 0) - (password ? 100 : 0) - (autohost ? 10 : 0);
        char flags[16];
        std::snprintf(flags, sizeof flags, "%04d", value);
        k = flags;
        break;
    }
    case GAME_SORT_NATIONALITY:
        k = padded(nationality, 3) + name.substr(0, 47);
        break;
    default:
        // The host name itself, whole.
        return hostName ? hostName : "";
    }
    // Lake, player and nationality keys can reach 50 characters; the buffer keeps 49 and the
    // terminator.
    std::snprintf(keyBuffer, sizeof keyBuffer, "%s", k.c_str());
    return keyBuffer;
}
