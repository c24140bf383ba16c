#pragma once
// The interim standings of a running game, as the client keeps them and as
// INTERMEDIATE_RESULTS_MSG carries them from offset 12:
//   0 block size 16 + 8 k  4 format version 0  8 seconds left  12 game type (u16)
//   14 k (u16)  16 + 8 i key of pair i (cup player id or team index, -1 none)
//   20 + 8 i value of pair i (score, -1 none)

#include <cstdint>
#include <vector>

#include "core/pair_map.h"

constexpr uint32_t INTERMEDIATE_RESULTS_HEADER = 16;
// More pairs than any standings hold: refused (the pairs are kept in a map
// whose inserts look at every pair before).
constexpr uint32_t INTERMEDIATE_RESULTS_MAX_PAIRS = 1024;

struct ResultEntry {
    int32_t key = -1;
    int32_t value = -1;
};

class IntermediateResults {
public:
    IntermediateResults() = default;
    ~IntermediateResults() { clear(); }
    IntermediateResults(const IntermediateResults&) = delete;
    IntermediateResults& operator=(const IntermediateResults&) = delete;

    // The block of the entries in their order.
    static std::vector<uint8_t> buildMessage(int32_t seconds, uint16_t gameType,
                                             const std::vector<ResultEntry>& entries);
    // Reads a block; available (-1: not given) is in/out as the block's size.
    // The pairs are emptied first and stay empty on failure.
    bool readMessage(const uint8_t* block, int64_t* available);
    void clear();

    // The pairs in the order read, as (key, value).
    std::vector<ResultEntry> entries() const;

    PairMap pairs; // key number used as the key pointer
    int32_t seconds = 0;
    uint16_t gameType = 0;
};
