#include "net/http_reply_end.h"

#include <cstring>

#include "net/http_request_end.h"

namespace {

// The hexadecimal chunk size at the start of a size line (extensions after
// ";" ignored); -1 when the line holds none or it is absurdly long.
int64_t chunk_size(const uint8_t* line, int64_t length) {
    int64_t size = 0;
    int digits = 0;
    for (int64_t i = 0; i < length; ++i) {
        const uint8_t c = line[i];
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            break;
        if (++digits > 12) return -1;
        size = size * 16 + v;
    }
    return digits ? size : -1;
}

// The end of the line starting at `at` (just past its line feed); 0 when
// it is not complete yet.
int64_t line_end(const uint8_t* bytes, int64_t count, int64_t at) {
    const void* lf =
        at < count ? std::memchr(bytes + at, '\n', static_cast<size_t>(count - at)) : nullptr;
    return lf ? static_cast<const uint8_t*>(lf) - bytes + 1 : 0;
}

// Steps over chunks from *at; the end of the chunked body (after its
// trailer) once complete, 0 while it is still coming, -1 when broken.
int64_t chunks_end(const uint8_t* bytes, int64_t count, int64_t* at, bool* inTrailer) {
    for (;;) {
        const int64_t end = line_end(bytes, count, *at);
        if (!end) return 0;
        if (*inTrailer) {
            // Trailer lines up to an empty one.
            const int64_t length = end - *at;
            *at = end;
            if (length <= 2 && (length == 1 || bytes[end - 2] == '\r')) return end;
            continue;
        }
        const int64_t size = chunk_size(bytes + *at, end - *at);
        if (size < 0) return -1;
        if (size == 0) {
            *at = end;
            *inTrailer = true;
            continue;
        }
        // The chunk's data and its closing line break.
        const int64_t next = end + size;
        if (next >= count) return 0;
        const int64_t after = line_end(bytes, count, next);
        if (!after) return 0;
        if (after - next > 2) return -1;
        *at = after;
    }
}

} // namespace

int64_t HttpReplyScan::feed(const uint8_t* bytes, int64_t count) {
    if (!framed_) return 0;
    if (!headerEnd_) {
        if (count >= 5 && std::memcmp(bytes, "HTTP/", 5) != 0) {
            framed_ = false;
            return 0;
        }
        const int64_t from = searched_ > 3 ? searched_ - 3 : 0;
        const int64_t part = count - from;
        const int32_t found = http_header_end(
            bytes + from, static_cast<int32_t>(part > INT32_MAX ? INT32_MAX : part));
        searched_ = count;
        if (!found) return 0;
        headerEnd_ = from + found;
        const int32_t headerLength = static_cast<int32_t>(headerEnd_);
        std::string coding;
        if (http_header_value(bytes, headerLength, "Transfer-Encoding", &coding)) {
            for (char& c : coding)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            chunked_ = coding.find("chunked") != std::string::npos;
        }
        if (chunked_) {
            chunkAt_ = headerEnd_;
        } else {
            std::string length;
            const int64_t content = http_content_length(bytes, headerLength);
            if (!http_header_value(bytes, headerLength, "Content-Length", &length) || content < 0) {
                framed_ = false; // read until the server closes
                return 0;
            }
            expected_ = headerEnd_ + content;
        }
    }
    if (chunked_) {
        const int64_t end = chunks_end(bytes, count, &chunkAt_, &inTrailer_);
        if (end < 0) framed_ = false; // broken: whatever came is judged at the close
        return end > 0 ? end : 0;
    }
    return count >= expected_ ? expected_ : 0;
}

bool http_chunked_decode(const std::string& body, std::string* decoded) {
    decoded->clear();
    const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
    const auto count = static_cast<int64_t>(body.size());
    int64_t at = 0;
    for (;;) {
        const int64_t end = line_end(bytes, count, at);
        if (!end) return false;
        const int64_t size = chunk_size(bytes + at, end - at);
        if (size < 0) return false;
        if (size == 0) return true; // trailer lines are not kept
        if (end + size > count) return false;
        decoded->append(body, static_cast<size_t>(end), static_cast<size_t>(size));
        const int64_t after = line_end(bytes, count, end + size);
        if (!after || after - (end + size) > 2) return false;
        at = after;
    }
}

int32_t http_reply_status(const std::string& reply) {
    // "HTTP/1.1 200"
    if (reply.size() < 12 || reply.compare(0, 5, "HTTP/") != 0) return 0;
    const size_t space = reply.find(' ');
    if (space == std::string::npos || space > 9 || space + 4 > reply.size()) return 0;
    int32_t code = 0;
    for (size_t i = space + 1; i < space + 4; ++i) {
        if (reply[i] < '0' || reply[i] > '9') return 0;
        code = code * 10 + (reply[i] - '0');
    }
    return code;
}
