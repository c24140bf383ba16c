#pragma once
// Base of every item that the list sorts order: three keys, one per kind of
// sort. The base has no data; derived classes override the keys they sort by.

#include <cstdint>
#include <cstdlib>

class sortable {
public:
    virtual ~sortable() = default;

    virtual int32_t intKey() { return 0; }
    virtual double realKey() { return 0.0; }
    virtual const char* nameKey() { return ""; }
};

// One key/value pair of a PairMap. The key is either an arbitrary pointer
// (compared by identity) or, when ownsKey is 1, a heap copy of a text made
// with strdup and released with free() together with the pair.
class Pair : public sortable {
public:
    Pair() = default;
    Pair(void* key, int32_t value, uint8_t ownsKey) : key(key), value(value), ownsKey(ownsKey) {}
    ~Pair() override {
        if (ownsKey) std::free(key);
        key = nullptr;
    }
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;

    // The key pointer's value, cut to 32 bits: maps keyed by small integers
    // sort by them.
    int32_t intKey() override { return static_cast<int32_t>(reinterpret_cast<intptr_t>(key)); }

    void* key = nullptr;
    int32_t value = 0;
    uint8_t ownsKey = 0;
};
