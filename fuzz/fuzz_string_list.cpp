// Feeds the input to StringList::deserialize and, as a run of counted texts,
// to DynString::readFromBuffer. A form that reads must serialise back to the
// bytes it was read from.
#include "core/dyn_string.h"
#include "core/string_list.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int64_t available = static_cast<int64_t>(size);

    StringList list;
    if (list.deserialize(data, available)) {
        int64_t n = list.serializedSize();
        if (n > available) std::abort();
        std::vector<uint8_t> out(static_cast<size_t>(n));
        if (list.serialize(out.data()) != n) std::abort();
        if (n > 0 && std::memcmp(out.data(), data, static_cast<size_t>(n)) != 0) std::abort();
    } else if (list.items.count != 0) {
        std::abort();
    }

    DynString text;
    int64_t pos = 0;
    while (pos < available) {
        uint8_t ok = 0;
        int32_t used = text.readFromBuffer(data + pos, available - pos, &ok);
        if (!ok) {
            if (used != 0) std::abort();
            break;
        }
        if (used != text.length + 4 || used > available - pos) std::abort();
        pos += used;
    }
    return 0;
}
