#pragma once
// The web-request waiting screen (menu state 71): it runs the request in
// g_httpRequest (online/http_request.h) with the shared client, shows the
// wait text and a cancel item, keeps a running network game ticking, hands
// the reply to the request's reader and goes on to the success or failure
// state, itself (a reader asked for another request) or the question
// dialog (closing an abandoned connection, or the failure question).

#include <cstdint>

class State;

State* http_wait_screen_create(int32_t id);

// An abandoned connection still waiting to be closed (tests).
bool http_wait_teardown_pending();
