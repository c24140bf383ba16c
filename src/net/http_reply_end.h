#pragma once
// Where a web service's reply ends, found while it arrives: a reply with a
// Content-Length ends with its body, a chunked one with its last chunk and
// trailer, and any other one (or a stream that is not an HTTP reply) when
// the server closes. The scan resumes where the last call stopped, so a long
// reply is read in one pass.

#include <cstdint>
#include <string>

class HttpReplyScan {
public:
    // Looks at the bytes received so far (the same stream, growing); the
    // reply's whole length once it is in, else 0.
    int64_t feed(const uint8_t* bytes, int64_t count);
    // The reply's whole length when its header says it (Content-Length); -1
    // while unknown.
    int64_t expected() const { return expected_; }
    bool chunked() const { return chunked_; }

private:
    int64_t searched_ = 0;  // header bytes already searched for the blank line
    int64_t headerEnd_ = 0; // 0 until the header's end is seen
    int64_t expected_ = -1; // header + Content-Length
    bool chunked_ = false;
    bool framed_ = true;     // false: read until the server closes
    int64_t chunkAt_ = 0;    // where the next chunk's size line starts
    bool inTrailer_ = false; // the last chunk is seen; trailer lines follow
};

// The body of a chunked reply decoded: false when its framing is broken or
// it stops early.
bool http_chunked_decode(const std::string& body, std::string* decoded);

// The status code of a reply's first line ("HTTP/1.x NNN ..."); 0 when the
// reply does not start with one.
int32_t http_reply_status(const std::string& reply);
