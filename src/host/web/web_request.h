#pragma once
// A browser's request as the host's web server reads it, and the replies
// it sends back. Every reply closes the connection and carries the headers
// that keep a page from being sniffed into another type or framed by
// another site.

#include <cstdint>
#include <string>

#include "net/http_method.h"

class NetMessage;

// (The web services' outgoing request block is online/http_request.h.)
struct WebRequest {
    int32_t method = HTTP_OTHER;
    std::string target; // path and query as sent
    std::string host;
    std::string credentials; // the "Authorization: Basic" value
    std::string origin, referer;
    int32_t headerLength = 0;
    uint8_t keepAlive = 0;
    int64_t contentLength = 0; // -1: a value that is no plain number
    std::string body;
    uint8_t parsed = 0;

    // Reads a received raw message (its HTTP header length set by the
    // transport). A message that is not raw, or has no header, stays
    // unparsed with method HTTP_OTHER.
    void parse(const NetMessage* message);
    void parse(const uint8_t* bytes, int32_t length, int32_t headerLength);
};

// The value of a query parameter of the target: the characters after
// "name=" up to the first '&' or blank, at most maxLength of them; empty
// when the parameter is absent. Case-sensitive.
std::string http_query_value(const std::string& target, const char* name, size_t maxLength);

// A form body's field (application/x-www-form-urlencoded), decoded; false
// when the field is absent or its value does not decode.
bool http_form_field(const std::string& body, const char* name, std::string* value);

constexpr char HTTP_TYPE_HTML[] = "text/html; charset=iso-8859-1";
constexpr char HTTP_TYPE_JSON[] = "application/json; charset=utf-8";
constexpr char HTTP_TYPE_TEXT[] = "text/plain; charset=utf-8";

// "200 OK" with the body.
NetMessage* http_ok_reply(const char* contentType, const std::string& body);
// "302 Found" to a relative location.
NetMessage* http_redirect_reply(const char* location);
// "401 Not authorized" asking for Basic credentials of the game's realm.
NetMessage* http_unauthorized_reply();
// Any other status with a short plain-text body (400, 403, 405, 429).
NetMessage* http_status_reply(int32_t status, const char* reason);
// The bytes of a status reply, for the transport's own refusals.
std::string http_status_bytes(int32_t status, const char* reason);
