#pragma once
// Recognising a web browser's request on the game port and finding where it
// ends. One reader of header fields, case-insensitive, serves both this
// layer and the host's web server, so that both split a request alike.

#include <cstdint>
#include <string>

// True when the first four bytes are "GET ", "POST" or "HEAD"; false for
// fewer than four bytes.
bool http_request_starts(const uint8_t* bytes, int32_t count);

// Length of the request line and header lines including the empty line: the
// first "\r\n\r\n" or "\n\n", whichever comes first; 0 when neither is there.
int32_t http_header_end(const uint8_t* bytes, int32_t count);

// The value of the first header field with the name (any case), blanks
// around it removed; false when there is none. The request line is skipped.
bool http_header_value(const uint8_t* header, int32_t headerLength, const char* name,
                       std::string* value);

// The request's body length: 0 without a Content-Length field, -1 when a
// value is not a plain decimal number (a sign, other characters, more than
// nine digits) or two fields disagree.
int64_t http_content_length(const uint8_t* header, int32_t headerLength);

enum HttpRequestEnd : int32_t {
    HTTP_REQUEST_INCOMPLETE = 0, // read on
    HTTP_REQUEST_COMPLETE = 1,   // *requestLength bytes hold the whole request
    HTTP_REQUEST_TOO_LONG = 2,   // header and body exceed the limit
    HTTP_REQUEST_BAD = 3,        // a Content-Length that cannot be used
    HTTP_REQUEST_NO_LENGTH = 4,  // a body in chunks (Transfer-Encoding), no length
};

constexpr int32_t HTTP_STATUS_BAD_REQUEST = 400;
constexpr int32_t HTTP_STATUS_LENGTH_REQUIRED = 411;

// Where the request at the start of the bytes ends. *headerLength is the
// header's length once its end has been seen (0 before).
HttpRequestEnd http_request_end(const uint8_t* bytes, int32_t count, int32_t limit,
                                int32_t* headerLength, int32_t* requestLength);

// The reply to a web request that cannot be served, closing the
// connection: "400 Bad Request", or "411 Length Required" for that status.
std::string http_status_bytes(int32_t status);
