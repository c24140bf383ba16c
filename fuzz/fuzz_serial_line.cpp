// Feeds the input to the rod controller's serial line splitter and parser as
// the port would deliver it: once whole and once in chunks whose size the
// first byte picks. Both must end in the same state, with every value inside
// the protocol's bound and the buttons 0 or 1. The input is also parsed as
// one line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "icewin/external_controller.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool in_bound(int32_t v) {
    return v >= -CONTROLLER_VALUE_LIMIT && v <= CONTROLLER_VALUE_LIMIT;
}

void check_state(const ExternalController& c) {
    check(in_bound(c.x) && in_bound(c.y) && in_bound(c.z) && in_bound(c.reel));
    check(c.b1 <= 1 && c.b2 <= 1 && c.b3 <= 1 && c.active <= 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Bounded work per input: a port delivers lines, not megabytes at once.
    if (!data || size > (1 << 16)) return 0;

    ExternalController whole;
    whole.receiveSerialBytes(data, size);
    check_state(whole);

    ExternalController chunked;
    const size_t chunk = size > 0 ? data[0] % 17 + 1 : 1;
    for (size_t at = 0; at < size; at += chunk)
        chunked.receiveSerialBytes(data + at, size - at < chunk ? size - at : chunk);
    check_state(chunked);
    check(whole.x == chunked.x && whole.y == chunked.y && whole.z == chunked.z);
    check(whole.reel == chunked.reel && whole.active == chunked.active);
    check(whole.b1 == chunked.b1 && whole.b2 == chunked.b2 && whole.b3 == chunked.b3);

    ExternalController line;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool applied = line.applySerialLine(text.c_str());
    check(applied == (line.active == 1));
    check_state(line);
    return 0;
}
