/*
 * Keeps recent samples in a ring with a running total, so the mean needs no loop.
 */
#include "core/int_array.h"

#include <cstdlib>

IntArray::IntArray() {
    recreate(10);
}

IntArray::~IntArray() {
    release();
}

void IntArray::release() {
    std::free(storage);
    storage = nullptr;
}

void IntArray::recreate(int32_t newCapacity) {
    release();
    capacity = newCapacity < 1 ? 1 : newCapacity;
    storage = static_cast<int32_t*>(std::calloc(static_cast<size_t>(capacity), sizeof(int32_t)));
    nextPosition = 0;
    held = 0;
    total = 0;
}

void IntArray::addSample(int32_t sample) {
    if (!storage) return;
    // Unfilled slots are zero, so this also holds early on. With 4, 5, 6 in a window of three,
    // adding 9 gives 15 + 9 - 4 = 20.
    total += sample - storage[nextPosition];
    storage[nextPosition] = sample;
    nextPosition = (nextPosition + 1) % capacity;
    if (held < capacity) ++held;
}

int32_t IntArray::mean() const {
    return held > 0 ? total / held : 0;
}
