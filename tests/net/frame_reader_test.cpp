// The framed receive loop over chunked streams: every stream is fed in
// several chunkings, which must all give the same messages or the same end.
#include "net/frame_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/http_request_end.h"
#include "net_test_support.h"

namespace {

// Copies exactly text.size() bytes: zeros inside the string survive and no terminator is added, so
// the HTTP cases that expect a closing 0 append it themselves.
std::vector<uint8_t> bytes_of(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Lays the word out low byte first whatever the byte order of the machine: 0x5A000008 becomes 08
// 00 00 5A. The size sits in the low three bytes and the mark is the last of the four to arrive.
std::vector<uint8_t> header_word(uint32_t word) {
    std::vector<uint8_t> out(4);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(word >> (8 * i));
    return out;
}

// Steps by 7, which is odd, so the values repeat only after 256 bytes and a lost, doubled or
// shifted byte shows up in the comparison. pattern(3, 4) is 4, 11, 18.
std::vector<uint8_t> pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<uint8_t>(seed + i * 7);
    return out;
}

std::vector<uint8_t> join(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The defaults describe a framed message, so {pattern(12, 1)} alone is enough for one. A raw HTTP
// message sets all three fields, and its payload holds one zero byte behind the request that
// headerLength does not count.
struct Expected {
    std::vector<uint8_t> payload;
    bool raw = false;
    int32_t headerLength = 0;
};

// Rows are filled by position, so the two bools must stay in this order: detection first, then
// whether the stream ends the connection.
struct StreamCase {
    const char* name;
    std::vector<uint8_t> stream;
    bool httpDetection;
    bool ends;                      // the connection must end
    std::vector<Expected> messages; // in order, before any end
    // The text is looked up only when this is set; null leaves the log unchecked.
    const char* logLine;            // expected in debug.log, or null
};

std::vector<StreamCase> stream_cases() {
    const std::string get = "GET /index.html HTTP/1.1\r\nHost: x\r\n\r\n";
    const std::string post10 = "POST /admin.html HTTP/1.1\r\nContent-Length: 10\r\n\r\n";
    // Two spaces before the 4 and one after it: the value has to be trimmed before it is read as a
    // number.
    const std::string postLower = "POST /a HTTP/1.1\r\ncontent-length:  4 \r\n\r\n";
    // The first request is 15 + 8 + 1 = 24 bytes with bare LF line ends. The 6 bytes of "GET /b"
    // behind it are an unfinished request that must stay buffered, neither handed up nor refused.
    const std::string lflf = "GET / HTTP/1.0\nHost: y\n\nGET /b";
    std::vector<uint8_t> body10 = bytes_of("0123456789");
    // Exactly the largest payload taken; the refused case further down announces one byte more.
    std::vector<uint8_t> twoMb = pattern(NET_MAX_PAYLOAD, 3);
    // The header is 17 + 22 + 2 = 41 bytes, so with its 5100 body bytes the request comes to 5141.
    // The body alone would fit in 5120, the sum does not.
    std::vector<uint8_t> bigPost = bytes_of("POST / HTTP/1.1\r\nContent-Length: 5100\r\n\r\n");
    std::vector<StreamCase> cases;
    cases.push_back(
        {"one frame", frame_bytes(pattern(12, 1)), false, false, {{pattern(12, 1)}}, nullptr});
    // Payloads of 8, 1 and 300 bytes with their 4-byte headers make 321 bytes, less than a chunk
    // of 700. One read then holds all three frames, and the loop must go on after the first
    // message instead of waiting for more input.
    cases.push_back({"three frames in one read",
                     join({frame_bytes(pattern(8, 1)), frame_bytes(pattern(1, 2)),
                           frame_bytes(pattern(300, 3))}),
                     false,
                     false,
                     {{pattern(8, 1)}, {pattern(1, 2)}, {pattern(300, 3)}},
                     nullptr});
    // 20004 bytes in chunks of 700 take 29 reads, so the payload has to be collected across reads.
    cases.push_back({"frame over many reads",
                     frame_bytes(pattern(20000, 9)),
                     false,
                     false,
                     {{pattern(20000, 9)}},
                     nullptr});
    // A 3-byte payload is shorter than the 4-byte header itself; a reader waiting for another
    // header's worth of bytes would hang here.
    cases.push_back({"payload under the header size",
                     frame_bytes(pattern(3, 4)),
                     false,
                     false,
                     {{pattern(3, 4)}},
                     nullptr});
    // The mark is right but the low 24 bits are 0. The frame before it must still be delivered,
    // and the 8 bytes behind it must not become a message.
    cases.push_back({"length 0 ends with the size line",
                     join({frame_bytes(pattern(8, 1)), header_word(0x5A000000u), pattern(8, 1)}),
                     false,
                     true,
                     {{pattern(8, 1)}},
                     "Socket receive error - message size:  0"});
    // The size of 8 is plausible and its bytes are there; only the mark differs from 0x5A.
    cases.push_back({"top byte 0x5B ends silently",
                     join({header_word(0x5B000008u), pattern(8, 1)}),
                     false,
                     true,
                     {},
                     nullptr});
    cases.push_back({"2 MB is accepted", frame_bytes(twoMb), false, false, {{twoMb}}, nullptr});
    // The low 24 bits are 0x200001, or 2097153. Only 64 bytes follow, so the refusal has to come
    // from the header without waiting for the body.
    cases.push_back({"2 MB + 1 is refused",
                     join({header_word(0x5A200001u), pattern(64, 1)}),
                     false,
                     true,
                     {},
                     "Socket error. Too big message"});
    // The request is 37 bytes long and the payload 38, the last being the added zero.
    cases.push_back(
        {"GET handed up whole",
         bytes_of(get),
         true,
         false,
         {{bytes_of(get + std::string(1, '\0')), true, static_cast<int32_t>(get.size())}},
         nullptr});
    // The header is 27 + 20 + 2 = 49 bytes, so the payload is 49 + 10 + 1 = 60. The message may
    // come only once the tenth body byte is in, even when the header was complete many reads
    // earlier.
    cases.push_back(
        {"POST waits for its 10 body bytes",
         join({bytes_of(post10), body10}),
         true,
         false,
         {{join({bytes_of(post10), body10, {0}}), true, static_cast<int32_t>(post10.size())}},
         nullptr});
    cases.push_back({"Content-Length read in any case",
                     join({bytes_of(postLower), bytes_of("abcd")}),
                     true,
                     false,
                     {{join({bytes_of(postLower), bytes_of("abcd"), {0}}), true,
                       static_cast<int32_t>(postLower.size())}},
                     nullptr});
    cases.push_back({"LFLF ends a header and the next request waits",
                     bytes_of(lflf),
                     true,
                     false,
                     {{bytes_of(std::string("GET / HTTP/1.0\nHost: y\n\n") + '\0'), true, 24}},
                     nullptr});
    cases.push_back({"negative Content-Length is refused",
                     bytes_of("POST / HTTP/1.1\r\nContent-Length: -5\r\n\r\nabc"),
                     true,
                     true,
                     {},
                     "HTTP request refused: bad Content-Length."});
    // The value begins with a digit, so a parser that stops at the first other character would
    // take it for 1.
    cases.push_back({"non-numeric Content-Length is refused",
                     bytes_of("POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n"),
                     true,
                     true,
                     {},
                     "HTTP request refused: bad Content-Length."});
    cases.push_back({"header and body over 5120 bytes",
                     join({bigPost, pattern(5100, 1)}),
                     true,
                     true,
                     {},
                     "HTTP request max length exceeded."});
    // 6005 bytes without a single line end: the limit holds for the header too, so a client cannot
    // keep the reader collecting.
    cases.push_back({"no header end within 5120 bytes",
                     join({bytes_of("GET /"), std::vector<uint8_t>(6000, 'a')}),
                     true,
                     true,
                     {},
                     nullptr});
    // The stream opens with the size word 05 00 00 5A, and "GET" appears only inside the payload.
    // The choice between HTTP and frames falls on the first bytes of the stream, and the frame
    // must then come out as an ordinary one.
    cases.push_back({"other first bytes switch detection off",
                     frame_bytes(bytes_of("GET x")),
                     true,
                     false,
                     {{bytes_of("GET x")}},
                     nullptr});
    return cases;
}

TEST(FrameReader, StreamsGiveTheSameMessagesInEveryChunking) {
    for (const StreamCase& c : stream_cases()) {
        // Chunks of 1 and 3 split the 4-byte header, 4 ends exactly behind it and 5 takes the
        // first payload byte along; the large ones put several messages in one read.
        for (int32_t chunk : {1, 3, 4, 5, 700, NET_RECEIVE_BUFFER_SIZE}) {
            // Byte-by-byte reads of 2 MB are slow and prove nothing more.
            if (c.stream.size() > 100000 && chunk < 700) continue;
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            TempLog log;
            FrameReader reader(7, c.httpDetection);
            // The reader hands over messages that the test must release one by one.
            std::vector<NetMessage*> out;
            bool ok =
                reader.feed(c.stream.data(), static_cast<int32_t>(c.stream.size()), chunk, &out);
            EXPECT_EQ(ok, !c.ends);
            // Stops the test on a wrong count, because the loop below indexes c.messages with the
            // same i.
            ASSERT_EQ(out.size(), c.messages.size());
            for (size_t i = 0; i < out.size(); ++i) {
                std::vector<uint8_t> got(out[i]->payload(),
                                         out[i]->payload() + out[i]->payloadLength);
                EXPECT_EQ(got, c.messages[i].payload) << "message " << i;
                EXPECT_EQ(out[i]->raw, c.messages[i].raw ? 1 : 0);
                EXPECT_EQ(out[i]->httpHeaderLength, c.messages[i].headerLength);
                EXPECT_EQ(out[i]->clientId, 7);
                NetMessage::release(out[i]);
            }
            if (c.logLine) {
                EXPECT_TRUE(log.has(c.logLine)) << log.text();
            }
            // A connection that ended keeps no partial input: the buffer count must be back at 0.
            if (c.ends) {
                EXPECT_EQ(reader.used, 0);
            }
        }
    }
}

// Sets the fields by hand instead of through the constructor and checks both sides of the limit on
// one reader.
TEST(FrameReader, UnregisteredLimitRefusesLargeFrames) {
    TempLog log;
    FrameReader reader;
    reader.httpDetection = 0;
    reader.maxPayload = NET_UNREGISTERED_BYTE_LIMIT;
    std::vector<NetMessage*> out;
    std::vector<uint8_t> ok = frame_bytes(pattern(NET_UNREGISTERED_BYTE_LIMIT, 1));
    EXPECT_TRUE(reader.feed(ok.data(), static_cast<int32_t>(ok.size()), 5120, &out));
    ASSERT_EQ(out.size(), 1u);
    NetMessage::release(out[0]);
    // The pointer in the list was just released, and the check at the end needs an empty list.
    out.clear();
    // OR works as the size stays within the low 24 bits and the mark fills the top byte. These 4
    // bytes are all that is fed, so the size word alone must cause the refusal.
    std::vector<uint8_t> big = header_word(NET_FRAME_MARK | (NET_UNREGISTERED_BYTE_LIMIT + 1));
    EXPECT_FALSE(reader.feed(big.data(), 4, 4, &out));
    EXPECT_TRUE(out.empty());
}

struct RefusalCase {
    const char* name;
    // A std::string with its own length, since one case carries a frame header and payload with
    // zeros inside.
    std::string stream;
    // Requests handed up before the refusal.
    size_t requests;
    // Compared with reader.httpRefused, which is 0 as long as nothing was refused.
    int32_t status;
};

// A web client's body without a length, in chunks or after a request that
// gave none, is answered 411; other bytes that cannot be a request, 400. The
// same in every chunking of the stream.
TEST(FrameReader, RefusedWebRequestsTellTheirStatus) {
    // In the first row the POST names no length, so it counts as complete with an empty body and
    // is handed up; "c=hello+all" then cannot start a request, which gives 411. The same kind of
    // leftover behind a request that did state its length gives 400. A chunked request is refused
    // at its header, so nothing is handed up.
    const RefusalCase cases[] = {
        {"body without Content-Length", "POST /admin.html HTTP/1.1\r\nHost: h\r\n\r\nc=hello+all",
         1, HTTP_STATUS_LENGTH_REQUIRED},
        {"chunked body",
         "POST /admin.html HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nc=abc\r\n0\r\n\r\n",
         0, HTTP_STATUS_LENGTH_REQUIRED},
        {"chunked in any case", "POST / HTTP/1.1\r\ntransfer-encoding: Chunked\r\n\r\n", 0,
         HTTP_STATUS_LENGTH_REQUIRED},
        {"bytes after a request with a length",
         "GET / HTTP/1.1\r\nContent-Length: 0\r\n\r\n\x01\x02\x03\x04", 1, HTTP_STATUS_BAD_REQUEST},
        {"frame after a request",
         "GET / HTTP/1.1\r\nContent-Length: 0\r\n\r\n" + std::string("\x08\0\0\x5A", 4) +
             std::string(8, '\0'),
         1, HTTP_STATUS_BAD_REQUEST},
        {"bad Content-Length", "POST / HTTP/1.1\r\nContent-Length: -5\r\n\r\n", 0,
         HTTP_STATUS_BAD_REQUEST},
    };
    for (const RefusalCase& c : cases) {
        for (int32_t chunk : {1, 4, 7, NET_RECEIVE_BUFFER_SIZE}) {
            SCOPED_TRACE(std::string(c.name) + ", chunk " + std::to_string(chunk));
            TempLog log;
            FrameReader reader(7, true);
            std::vector<NetMessage*> out;
            EXPECT_FALSE(reader.feed(reinterpret_cast<const uint8_t*>(c.stream.data()),
                                     static_cast<int32_t>(c.stream.size()), chunk, &out));
            EXPECT_EQ(reader.httpRefused, c.status);
            EXPECT_EQ(out.size(), c.requests);
            // Requests handed up before the refusal still belong to the test.
            for (NetMessage* m : out)
                NetMessage::release(m);
        }
    }
    // Two whole requests one after the other are no refusal.
    FrameReader reader(7, true);
    std::vector<NetMessage*> out;
    // The GET is 19 bytes, so with chunks of 5 the fourth read ends with the "P" of the next
    // request. That single letter must be kept as a possible method and not be refused as a body
    // without a length.
    const std::string two =
        "GET /a HTTP/1.1\r\n\r\nPOST /b HTTP/1.1\r\nContent-Length: 2\r\n\r\nok";
    EXPECT_TRUE(reader.feed(reinterpret_cast<const uint8_t*>(two.data()),
                            static_cast<int32_t>(two.size()), 5, &out));
    EXPECT_EQ(reader.httpRefused, 0);
    EXPECT_EQ(out.size(), 2u);
    for (NetMessage* m : out)
        NetMessage::release(m);
}

// end is the offset just behind the empty line, which is also the header's length; 0 means no
// empty line was found.
struct HeaderEndCase {
    const char* text;
    int32_t end;
};

TEST(HttpRequestEnd, HeaderEndsAtTheFirstEmptyLine) {
    // "GET / HTTP/1.1" with CRLF is 16 bytes, and the empty line makes 18. CRLF and bare LF may be
    // mixed: "GET /" CRLF LF ends at 5 + 2 + 1 = 8.
    const HeaderEndCase cases[] = {
        {"GET / HTTP/1.1\r\n\r\n", 18},
        {"GET / HTTP/1.1\r\nA: b\r\n\r\nX: y\r\n\r\n", 24}, // not the buffer's end
        {"GET /\n\nmore\r\n\r\n", 7},
        {"GET /\r\nA: b\r\n", 0},
        {"GET /\r\n\n", 8},
    };
    for (const HeaderEndCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto b = reinterpret_cast<const uint8_t*>(c.text);
        EXPECT_EQ(http_header_end(b, static_cast<int32_t>(std::strlen(c.text))), c.end);
    }
}

TEST(HttpRequestEnd, OneCaseInsensitiveFieldReader) {
    // Covers mixed case in the names, a tab instead of a space after the colon, and a field with
    // no value.
    const char* header = "POST /x HTTP/1.1\r\nHOST: a.b\r\ncontent-LENGTH:\t12\r\nX-Empty:\r\n\r\n";
    auto b = reinterpret_cast<const uint8_t*>(header);
    int32_t n = static_cast<int32_t>(std::strlen(header));
    std::string value;
    EXPECT_TRUE(http_header_value(b, n, "Host", &value));
    EXPECT_EQ(value, "a.b");
    // A field that is present but empty returns true with an empty value; an absent one returns
    // false.
    EXPECT_TRUE(http_header_value(b, n, "x-empty", &value));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(http_header_value(b, n, "Authorization", &value));
    EXPECT_EQ(http_content_length(b, n), 12);
    // The request line is not a field even when it holds a colon.
    const char* line = "GET /Content-Length: 5 HTTP/1.1\r\n\r\n";
    EXPECT_EQ(http_content_length(reinterpret_cast<const uint8_t*>(line),
                                  static_cast<int32_t>(std::strlen(line))),
              0);
    // Two lengths that disagree give -1, the result for a bad value, rather than the first or the
    // last of them.
    const char* twice = "POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n";
    EXPECT_EQ(http_content_length(reinterpret_cast<const uint8_t*>(twice),
                                  static_cast<int32_t>(std::strlen(twice))),
              -1);
    // 99999999999 is beyond the int32_t maximum of 2147483647 and must be reported as bad, not
    // wrapped to some smaller length.
    const char* huge = "POST / HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n";
    EXPECT_EQ(http_content_length(reinterpret_cast<const uint8_t*>(huge),
                                  static_cast<int32_t>(std::strlen(huge))),
              -1);
}

} // namespace
