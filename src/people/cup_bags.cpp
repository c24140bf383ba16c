/*
 * Supplies the cups with functions to create, delete, write and read catch bags.
 */
#include "people/cup_bags.h"

#include "career/cups/cup_links.h"
#include "people/pussi.h"

namespace {

// Takes over a block made with new[].
std::vector<uint8_t> take_block(uint8_t* block, const int32_t& size) {
    // A null block or a size of 0 or less gives an empty vector.
    std::vector<uint8_t> out(block, block + (block && size > 0 ? size : 0));
    delete[] block;
    return out;
}

// Format 0 ignores the given bag and writes an empty one; any value other than 0, 1 or 2 uses
// serialize.
std::vector<uint8_t> write_bag(pussi* bag, int format) {
    int32_t size = 0;
    uint8_t* block = nullptr;
    pussi empty;
    if (format == 0)
        block = empty.serialize_v10(&size);
    else if (format == 1)
        block = bag->serialize_v10(&size);
    else if (format == 2)
        block = bag->serialize_v0(&size);
    else
        block = bag->serialize(&size);
    return take_block(block, size);
}

int32_t read_bag(pussi* bag, const void* block, size_t available) {
    int32_t size = 0;
    if (bag->deserialize(block, available, &size, true) != 0) return -1;
    // Reading no bytes also counts as failure, so a result other than -1 is above 0.
    return size > 0 ? size : -1;
}

const CupBagOps kOps = {
    [] { return new pussi(); },
    [](pussi* bag) { delete bag; },
    write_bag,
    read_bag,
};

} // namespace

const CupBagOps* people_cup_bag_ops() {
    return &kOps;
}
