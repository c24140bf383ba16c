// The web-request reader: detection, the header end, the Content-Length
// rules and the field reader, over any bytes.
#include "net/http_request_end.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "net/net_constants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The cap also keeps size well within int32_t, so the narrowing below loses nothing.
    if (size > 64 * 1024) return 0;
    int32_t n = static_cast<int32_t>(size);
    http_request_starts(data, n);
    int32_t end = http_header_end(data, n);
    // Zero stands for no header end found; a positive end counts the bytes through the empty line,
    // so 5 passes for "GET\n\n".
    if (end < 0 || end > n) std::abort();
    if (end > 0) {
        // The length tests come first, so a short header never makes the look-back read before
        // data.
        bool lflf = end >= 2 && data[end - 1] == '\n' && data[end - 2] == '\n';
        bool crlf = end >= 4 && std::memcmp(data + end - 4, "\r\n\r\n", 4) == 0;
        if (!lflf && !crlf) std::abort();
        // It is the first empty line.
        if (http_header_end(data, end - 1) != 0) std::abort();
        int64_t length = http_content_length(data, end);
        // -1 is the one negative result let through; the upper bound is nine digits, which still
        // fits an int32_t.
        if (length < -1 || length > 999999999) std::abort();
        std::string value;
        for (const char* name : {"Host", "content-length", "Authorization", "Connection"})
            if (http_header_value(data, end, name, &value) &&
                value.size() > static_cast<size_t>(end))
                std::abort();
    }
    int32_t headerLength = 0, requestLength = 0;
    HttpRequestEnd r =
        http_request_end(data, n, NET_RECEIVE_BUFFER_SIZE, &headerLength, &requestLength);
    if (r == HTTP_REQUEST_COMPLETE &&
        (requestLength > n || requestLength < headerLength || headerLength <= 0 ||
         requestLength > NET_RECEIVE_BUFFER_SIZE))
        std::abort();
    // Any other outcome must leave the request length at 0, even when the header length is already
    // known.
    if (r != HTTP_REQUEST_COMPLETE && requestLength != 0) std::abort();
    return 0;
}
