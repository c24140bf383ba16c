#pragma once
// The network menus' requests of the public host list, run through the
// waiting screen: host_list_request prepares the block and the shared
// client, and the caller then goes to state 71. Without a host-list address
// (the default) nothing is prepared and false is returned.

#include <cstdint>

class NetworkGameInfo;

constexpr int32_t HOST_LIST_KIND_PUBLIC = 0; // the host's public listing
constexpr int32_t HOST_LIST_KIND_LAN = 1;    // the host's local-network listing
constexpr int32_t HOST_LIST_KIND_CLIENT = 2; // a player's fetch of the list

// Which list the player asked for on the join screens.
extern bool g_joinInternetGame;
extern bool g_joinLocalGame;

// The network menu states these requests go to.
constexpr int32_t MENU_LAN_CLIENT_SELECT_TYPE = 46;
constexpr int32_t MENU_LAN_CLIENT_PUBLIC_HOST_LIST = 51;

bool host_list_request(int32_t kind);
// Reply readers of the waiting screen.
int locator_reply(void* kind, const char* reply, int32_t length);
int host_list_reply(void* kind, const char* reply, int32_t length);
int host_player_page_reply(void* row, const char* reply, int32_t length);

// The host's listing questions: the minimum client version by the check
// box (question_checkbox_value), saved at once for the public one.
void public_listing_answer(int answer);
void lan_listing_answer(int answer);
// The question dialog's poll while the host's listing starts: 1 once the
// reporter is listed or has failed (a failure is told), else 0.
int host_listing_poll(int answer, void* argument);
