// Feeds the input to the catch bag as consecutive blocks of any version, each
// stepped past by its size field. Every block that reads must leave the bag
// consistent, and the bag's own version-20 block must read back into the same
// block.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "people/pussi.h"

namespace {

std::vector<uint8_t> v20(pussi& bag) {
    int32_t size = 0;
    uint8_t* block = bag.serialize(&size);
    std::vector<uint8_t> out(block, block + size);
    delete[] block;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pussi bag;
    size_t pos = 0;
    while (pos < size) {
        int32_t blockSize = 0;
        if (bag.deserialize(data + pos, size - pos, &blockSize, false) != 0) break;
        if (!bag.is_consistent()) std::abort();
        if (blockSize <= 0 || static_cast<size_t>(blockSize) > size - pos) std::abort();
        pos += static_cast<size_t>(blockSize);
    }
    if (!bag.is_consistent()) std::abort();

    std::vector<uint8_t> once = v20(bag);
    pussi copy;
    if (copy.deserialize(once.data(), once.size(), nullptr, true) != 0) std::abort();
    if (copy.counted.count != bag.counted.count || copy.undersized.count != bag.undersized.count)
        std::abort();
    std::vector<uint8_t> twice = v20(copy);
    if (twice != once) std::abort();

    // The older versions read back what they carry of the counted fish.
    int32_t size0 = 0;
    uint8_t* b0 = bag.serialize_v0(&size0);
    pussi from0;
    if (from0.deserialize(b0, static_cast<size_t>(size0), nullptr, true) != 0) std::abort();
    if (from0.counters[PUSSI_COUNTER_FISH] != bag.counters[PUSSI_COUNTER_FISH]) std::abort();
    delete[] b0;
    return 0;
}
