// The framed receive loop as a pure function: the input's first two bytes
// pick the chunking and the mode (HTTP detection, the unregistered frame
// limit), the rest is the stream. Every chunking must give the messages and
// the verdict of one plain pass, and no message may exceed its limit.
#include "net/frame_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Outcome {
    bool ok = true;
    std::vector<std::vector<uint8_t>> payloads;
    std::vector<int32_t> headerLengths;
};

// Reads of varying sizes from a small generator seeded by the input.
Outcome run(const uint8_t* data, int32_t size, uint8_t seed, uint8_t flags, bool varied) {
    FrameReader reader(3, (flags & 1) != 0);
    if (flags & 2) reader.maxPayload = NET_UNREGISTERED_BYTE_LIMIT;
    Outcome out;
    std::vector<NetMessage*> messages;
    uint32_t state = seed * 2654435761u + 1;
    int32_t pos = 0;
    while (pos < size && out.ok) {
        int32_t n = reader.freeBytes();
        if (varied) {
            state = state * 1103515245u + 12345u;
            int32_t pick = static_cast<int32_t>((state >> 16) % 9);
            const int32_t sizes[9] = {1, 2, 3, 4, 5, 7, 64, 1000, NET_RECEIVE_BUFFER_SIZE};
            if (sizes[pick] < n) n = sizes[pick];
        }
        if (n > size - pos) n = size - pos;
        std::memcpy(reader.freeSpace(), data + pos, static_cast<size_t>(n));
        pos += n;
        out.ok = reader.received(n, &messages);
    }
    for (NetMessage* m : messages) {
        int32_t limit = m->raw ? NET_RECEIVE_BUFFER_SIZE + 1 : reader.maxPayload;
        if (m->payloadLength < 1 || m->payloadLength > limit) std::abort();
        if (m->clientId != 3) std::abort();
        NetMessage::verifyChecksum(m);
        out.payloads.emplace_back(m->payload(), m->payload() + m->payloadLength);
        out.headerLengths.push_back(m->httpHeaderLength);
        NetMessage::release(m);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 8 * 1024 * 1024) return 0;
    const uint8_t* stream = data + 2;
    int32_t n = static_cast<int32_t>(size - 2);
    Outcome whole = run(stream, n, data[0], data[1], false);
    Outcome chunked = run(stream, n, data[0], data[1], true);
    // A stream that ends the connection may do so at different reads, but
    // everything before the end must agree.
    size_t common = std::min(whole.payloads.size(), chunked.payloads.size());
    for (size_t i = 0; i < common; ++i)
        if (whole.payloads[i] != chunked.payloads[i] ||
            whole.headerLengths[i] != chunked.headerLengths[i])
            std::abort();
    if (whole.ok != chunked.ok) std::abort();
    if (whole.ok && whole.payloads.size() != chunked.payloads.size()) std::abort();
    int64_t total = 0;
    for (const auto& p : whole.payloads)
        total += static_cast<int64_t>(p.size());
    // Raw requests add one NUL each; nothing else is invented.
    if (total > n + static_cast<int64_t>(whole.payloads.size())) std::abort();
    return 0;
}
