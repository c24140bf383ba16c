#pragma once
// A tiny key/value map on a List of Pair items, kept in the order of first
// insertion. Pointer keys are compared by identity; text keys are copied
// (strdup) and compared byte for byte. Both kinds can share one map: text
// lookups skip pairs that do not own their key.

#include "core/list.h"
#include "core/sortable.h"

#include <cstdint>

class PairMap {
public:
    PairMap() = default;
    ~PairMap();
    PairMap(const PairMap&) = delete;
    PairMap& operator=(const PairMap&) = delete;

    // Frees every pair (and its key when owned) and empties the list.
    void clear();
    void setByPointer(const void* key, int32_t value);
    int32_t getByPointer(const void* key); // 0 when absent
    void setByName(const char* text, int32_t value);
    int32_t getByName(const char* text); // 0 when absent

    List list; // items are Pair*
};
