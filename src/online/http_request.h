#pragma once
// The one web request the menus run through the waiting screen (menu state
// 71): the requesting code fills g_httpRequest and the parameter lists of
// the shared g_httpClient, names a reply reader and the states to go to,
// and goes to state 71. The screen connects, sends, waits, hands the reply
// to the reader and moves on.

#include <cstdint>
#include <string>

#include "online/http_client.h"

// Called once with the whole reply (null and 0 when none came); non-zero
// means success.
using HttpReplyReader = int (*)(void* argument, const char* reply, int32_t length);

struct HttpRequest {
    std::string host;
    int32_t port = 80;
    std::string path;   // usually an absolute "http://" address
    int32_t method = 0; // 0 GET, 1 POST
    std::string waitText;
    // The countdown, and the client's limit on silence: the request fails
    // when nothing has come for this long.
    int32_t timeoutSeconds = 60;
    // Set: the cancel item stays hidden and Esc is ignored until the
    // countdown has run out.
    bool cancelAfterCountdown = false;
    HttpReplyReader reader = nullptr;
    void* readerArgument = nullptr;
    int32_t successState = 0;
    int32_t failureState = 0;
    // Set: a failure asks these two texts as a yes/no question whose yes
    // runs the request again.
    bool failureNotice = false;
    std::string failureTitle;
    std::string failureText;
    // A reader sets it to have the screen run the (new) request in the
    // block at once; cleared at the start of every frame of the screen.
    bool requestAgain = false;
    // A reader sets it to be called again next frame with the same reply,
    // so that a long reply is read in steps without holding up a frame;
    // cleared before every call.
    bool readAgain = false;
    // The longest reply taken (downloads take more than the services).
    int64_t replyLimit = HTTP_REPLY_LIMIT;
};

extern HttpRequest g_httpRequest;
// The shared client; made and freed with the menu states.
extern HttpClient* g_httpClient;

void http_request_client_create();
void http_request_client_free();

// The failure notice (a null text counts as empty).
void http_wait_set_result_texts(bool flag, const char* title, const char* text);
