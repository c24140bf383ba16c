#pragma once
// A moving window over the last few integer samples with their running
// total. The storage is a plain heap block (calloc/free).

#include <cstdint>

class IntArray {
public:
    IntArray();
    ~IntArray();
    IntArray(const IntArray&) = delete;
    IntArray& operator=(const IntArray&) = delete;

    // Frees the storage and nulls the pointer; safe to call twice.
    void release();
    // Frees the storage and starts over with a zeroed window of the given
    // capacity (at least 1).
    void recreate(int32_t newCapacity);
    // Puts a sample in place of the oldest one.
    void addSample(int32_t sample);
    // Mean of the samples held (integer division); 0 when none.
    int32_t mean() const;

    int32_t* storage = nullptr;
    int32_t spare = 0;
    int32_t nextPosition = 0;
    int32_t capacity = 0;
    int32_t held = 0;
    int32_t total = 0;
};
