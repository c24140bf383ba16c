/*
 * Holds the single shared request and its client; a repeated create keeps the existing client, and
 * freeing nulls the pointer so that a later create works.
 */
#include "online/http_request.h"

#include "online/http_client.h"

HttpRequest g_httpRequest;
HttpClient* g_httpClient = nullptr;

void http_request_client_create() {
    if (!g_httpClient) g_httpClient = new HttpClient();
}

void http_request_client_free() {
    delete g_httpClient;
    g_httpClient = nullptr;
}

void http_wait_set_result_texts(bool flag, const char* title, const char* text) {
    g_httpRequest.failureNotice = flag;
    g_httpRequest.failureTitle = title ? title : "";
    g_httpRequest.failureText = text ? text : "";
}
