/*
 * Prepares the shared request block for finding the service, fetching a player's list and listing
 * a hosted game. If no service is located yet and a locator address is set, the locator is asked
 * first, with the wanted kind as its reader argument; its reader stores the answer, prepares the
 * real request and has the waiting screen run again. A reader returns 1 for the success state and
 * 0 for the failure state, and one with its own message turns the failure state into the question
 * dialog. On the host's side the game server's reporter does the listing while the dialog polls
 * it.
 */
#include "menus/online/host_list_menu_requests.h"

#include <cstdint>
#include <string>

#include "core/settings.h"
#include "core/start_options.h"
#include "core/text_table.h"
#include "menus/frontend/question_dialog.h"
#include "netplay/game_server.h"
#include "online/host_list.h"
#include "online/host_list_requests.h"
#include "online/http_client.h"
#include "online/http_request.h"
#include "online/network_game_info.h"
#include "online/service_locator.h"
#include "ui/states/menu_states.h"

bool g_joinInternetGame = true;
bool g_joinLocalGame = false;

namespace {

constexpr int32_t TEXT_LOCATING_SERVER = 257;
constexpr int32_t TEXT_LOADING_HOST_LIST = 258;
constexpr int32_t TEXT_HOST_LIST_FAILED = 278;
constexpr int32_t TEXT_TRY_AGAIN = 279;
constexpr int32_t TEXT_HOST_NOT_CONTACTED = 280;
constexpr int32_t TEXT_PLAYERS_HIDDEN = 281;
constexpr int32_t TEXT_LOCATING_SERVERS = 295;
constexpr int32_t TEXT_CONNECTING_TO_SERVER = 296;
constexpr int32_t TEXT_LISTING_FAILED = 297;

int language() {
    return g_textTable ? g_textTable->language : 0;
}

// An internet player returns to the host selection, any other to the choice of game type.
int32_t join_failure_state() {
    return g_joinInternetGame ? MENU_LAN_CLIENT_SELECT_HOST : MENU_LAN_CLIENT_SELECT_TYPE;
}

// Kinds travel to the readers as the argument's value.
void* kind_argument(int32_t kind) {
    // No memory is allocated for the argument, so nothing has to be freed or kept alive until the
    // reply; kind_of undoes the cast.
    return reinterpret_cast<void*>(static_cast<intptr_t>(kind));
}
int32_t kind_of(void* argument) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(argument));
}

void show_notice(int32_t title, const char* text, int32_t next) {
    menu_set_question_texts(get_text(title), text, nullptr, nullptr, nullptr);
    question_mode = QUESTION_OK;
    // OK and cancel lead to the same place, since a notice leaves nothing to choose.
    question_ok_state = question_cancel_state = next;
}

const char* host_min_version() {
    return g_startOptions.hostMinClientVersion;
}

void listing_answer_version(const char* floor, bool save) {
    if (!g_settings) return;
    const std::string next =
        listing_min_version(host_min_version(), question_checkbox_value, floor);
    g_settings->setHostMinAllowedClientVersion(next.c_str());
    if (save) g_settings->commit();
}

} // namespace

bool host_list_request(int32_t kind) {
    if (!g_settings || !g_httpClient) return false;
    ServiceAddresses& s = g_settings->services;
    HttpRequest& r = g_httpRequest;
    const bool client = kind == HOST_LIST_KIND_CLIENT;
    r.replyLimit = HTTP_REPLY_LIMIT;
    r.method = HTTP_POST;
    // Skipped once the service is located or when no locator address is set; the stored host
    // address is then used directly.
    if (!s.serviceLocated && s.netLocatorHost[0]) {
        locator_request_prepare(g_httpClient);
        r.host = s.netLocatorHost;
        r.port = s.netLocatorPort;
        // The whole URL goes into the path here, while the list request below sends only the page.
        r.path = std::string("http://") + s.netLocatorHost + SERVICE_LOCATOR_TARGET;
        r.reader = locator_reply;
        r.readerArgument = kind_argument(kind);
        r.waitText = get_text(client ? TEXT_LOCATING_SERVER : TEXT_LOCATING_SERVERS);
        r.successState = r.failureState =
            client ? join_failure_state() : MENU_LAN_SERVER_SELECT_PLAYERS;
        http_wait_set_result_texts(false, nullptr, nullptr);
        return true;
    }
    if (!s.netHost[0]) return false;
    r.host = s.netHost;
    r.port = s.netHostPort;
    // An empty page still needs a valid request target, so it becomes the root.
    r.path = s.netHostPage[0] ? s.netHostPage : "/";
    host_list_form(g_httpClient, s.serviceProtocol);
    if (!client) {
        // The host's own reporter registers the game; the question dialog
        // waits for its answer.
        if (!g_gameServer) return false;
        g_gameServer->setHostListing(kind == HOST_LIST_KIND_LAN);
        menu_set_question_texts(get_text(TEXT_CONNECTING_TO_SERVER), nullptr, nullptr, nullptr,
                                nullptr);
        question_mode = QUESTION_POLL;
        question_callback = host_listing_poll;
        question_callback_arg = nullptr;
        question_ok_state = MENU_LAN_SERVER_SELECT_PLAYERS;
        r.reader = nullptr;
        r.waitText = get_text(TEXT_CONNECTING_TO_SERVER);
        // Without a reader the waiting screen's result stays 0 and it takes the failure state.
        // Both states name the question dialog, so the poll is reached either way.
        r.successState = r.failureState = MENU_QUESTION;
        http_wait_set_result_texts(false, nullptr, nullptr);
        return true;
    }
    r.waitText = get_text(TEXT_LOADING_HOST_LIST);
    // A long list is read in slices over several frames, so a read left half done is dropped
    // before a new reply can arrive.
    host_list_reply_abandon();
    r.reader = host_list_reply;
    r.readerArgument = kind_argument(kind);
    r.successState = MENU_LAN_CLIENT_PUBLIC_HOST_LIST;
    r.failureState = join_failure_state();
    http_wait_set_result_texts(true, get_text(TEXT_HOST_LIST_FAILED), get_text(TEXT_TRY_AGAIN));
    return true;
}

int locator_reply(void* kind, const char* reply, int32_t length) {
    if (!g_settings) return 0;
    // The new address and protocol are stored before the real request is
    // prepared, so that it goes where and in the form the locator said.
    if (!locator_reply_store(reply, length, &g_settings->services)) return 0;
    g_settings->commit();
    if (!host_list_request(kind_of(kind))) return 0;
    // Together with the result 1 this makes the waiting screen enter itself again and send the
    // request just prepared, instead of going to the success state.
    g_httpRequest.requestAgain = true;
    return 1;
}

int host_list_reply(void* kind, const char* reply, int32_t length) {
    (void)kind;
    std::string error;
    const int32_t read = host_list_reply_step(reply, length, g_joinLocalGame, language(), &error,
                                              HOST_LIST_READ_SLICE_MS);
    if (read == HOST_LIST_READ_MORE) {
        g_httpRequest.readAgain = true; // a long list: read on next frame
        return 0;
    }
    // While this program hosts a game, the list it is on counts as fetched
    // even without the service's "ok" line.
    if (read == HOST_LIST_READ_OK || (reply && g_gameServer)) return 1;
    if (error.empty()) return 0; // the waiting screen asks its own question
    show_notice(TEXT_HOST_LIST_FAILED, error.c_str(), join_failure_state());
    // With the failure notice off, the waiting screen goes straight to the failure state and does
    // not write its own yes/no question over the texts set above.
    g_httpRequest.failureNotice = false;
    g_httpRequest.failureState = MENU_QUESTION;
    return 0;
}

int host_player_page_reply(void* row, const char* reply, int32_t length) {
    // The row is the reader's argument and is filled in by the read. An empty page and an
    // unreachable host differ only in the notice title; both return to the public list.
    const int32_t read = host_player_page_read(static_cast<NetworkGameInfo*>(row), reply, length);
    if (read == HOST_PAGE_READ) return 1;
    show_notice(read == HOST_PAGE_EMPTY ? TEXT_PLAYERS_HIDDEN : TEXT_HOST_NOT_CONTACTED, nullptr,
                MENU_LAN_CLIENT_PUBLIC_HOST_LIST);
    g_httpRequest.failureNotice = false;
    g_httpRequest.failureState = MENU_QUESTION;
    return 0;
}

void public_listing_answer(int answer) {
    // The version is stored and saved whatever the answer; only the answer 1 also prepares the
    // listing.
    listing_answer_version("1.7.2", true);
    if (answer == 1) host_list_request(HOST_LIST_KIND_PUBLIC);
}

void lan_listing_answer(int answer) {
    listing_answer_version("1.8.3", false);
    if (answer == 1) host_list_request(HOST_LIST_KIND_LAN);
}

int host_listing_poll(int, void*) {
    HostList* reporter = g_gameServer ? g_gameServer->hostList() : nullptr;
    // No reporter yet means keep waiting, the same as a reporter that is neither idle nor failed.
    if (!reporter) return 0;
    if (reporter->state == HOST_LIST_IDLE) return 1;
    if (reporter->state != HOST_LIST_FAILED) return 0;
    // A host running automatically gets the failure as game notices, and the poll ends without a
    // question that somebody would have to press away.
    if (g_settings && g_settings->AutomaticHost) {
        g_gameServer->postNotice(get_text(TEXT_LISTING_FAILED));
        g_gameServer->postNotice(g_gameServer->getHostListInfo());
        return 1;
    }
    menu_set_question_texts(get_text(TEXT_LISTING_FAILED), reporter->statusText.c_str(), nullptr,
                            nullptr, nullptr);
    question_mode = QUESTION_OK;
    // The polling dialog becomes an OK notice in place. The callback is cleared so that this poll
    // does not answer for the notice.
    question_callback = nullptr;
    question_callback_arg = nullptr;
    question_ok_state = MENU_LAN_SERVER_SELECT_PLAYERS;
    question_reask = true;
    return 1;
}
