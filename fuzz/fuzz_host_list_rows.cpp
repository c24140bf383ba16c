// Fuzzes the readers of a host list reply and of a host's player page on
// arbitrary replies. Besides crashes it traps on a kept row with a hidden
// address that is no dotted address, on a row of the wrong kind for the
// join chosen, and on a player text longer than its line.
#include "online/host_list_requests.h"
#include "online/network_game_info.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

bool dotted(const char* text) {
    int parts = 0, digits = 0;
    for (const char* c = text;; ++c) {
        if (*c >= '0' && *c <= '9') {
            if (++digits > 3) return false;
        } else if (*c == '.' || !*c) {
            if (!digits) return false;
            ++parts;
            digits = 0;
            if (!*c) break;
        } else {
            return false;
        }
    }
    return parts == 4;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!data || size > (1 << 20)) return 0;
    const char* reply = reinterpret_cast<const char*>(data);
    const auto length = static_cast<int32_t>(size);
    std::string error;
    for (bool local : {false, true}) {
        host_list_reply_read(reply, length, local, local ? 2 : 0, &error);
        for (const NetworkGameInfo* row : g_fetchedHostList) {
            if ((row->local != 0) != local) __builtin_trap();
            if (row->addressHidden && (std::strlen(row->address) > 19 || !dotted(row->address)))
                __builtin_trap();
        }
        if (error.size() > 199 || g_hostListInfo.size() > 199) __builtin_trap();
    }
    fetched_host_list_clear();
    NetworkGameInfo row;
    if (host_player_page_read(&row, reply, length) == HOST_PAGE_READ)
        for (const std::string& text : row.playerTexts)
            if (text.size() > 200) __builtin_trap();
    return 0;
}
