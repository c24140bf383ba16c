/*
 * Builds the host's player list as one text and answers whether the host may hide its address,
 * which is no for any host.
 */
#include "netplay/host_race_standin.h"

#include <strings.h>

#include "host/game_client_info.h"
#include "host/web/web_text.h"
#include "netplay/game_server.h"

std::string host_player_list_text(GameServer& host, const char* separator, bool htmlEncode) {
    std::string out;
    auto add = [&](const char* label) {
        // The separator goes in front of all labels but the first, so none is left at the end.
        if (!out.empty()) out += separator;
        out += htmlEncode ? web_html(label) : std::string(label);
    };
    if (GameClientInfo* h = host.getHostPlayer()) add(h->displayName());
    // Two passes over the same slots put players in the game ahead of those waiting.
    for (const bool inGame : {true, false})
        for (int32_t slot = 1; slot < HOST_CLIENT_SLOTS; ++slot) {
            GameClientInfo* c = host.client(slot);
            if (!c || (c->inGame != 0) != inGame || c->spectator) continue;
            if (strncasecmp(c->name, "Spectator", 9) == 0) continue;
            add(c->listLabel());
        }
    return out;
}

bool host_may_hide_address(GameServer&) {
    return false;
}
