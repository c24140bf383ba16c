#pragma once
// A participant's improvements in the network records, as the records
// service answers a host's report: new places in the all-time, season and
// week lists, for the lake and for all lakes, of single fish and of the
// competition's total weight. The host forwards them in
// NET_RECORDS_IMPROVEMENTS_MSG as the block below; the HUD shows them as a
// panel of text lines.
//
// Block (little-endian), 24 + 19 F + 20 T + 9 R bytes:
//   0 size (u32)  4 version 0 (u32)  8 header value (u16)  10 F  12 T  14 R (u16)
//   16 eight zero bytes
//   24 F fish entries:  scope, area, subject (u8 each), old value, new value,
//                       old rank, new rank (i32 each)
//   .. T total entries: scope, area (u8), subject (u16), the four i32 values
//   .. R rank entries:  a byte, two i32

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Scope 0 all time, 1 this season, 2 this week; area 1 this lake, 0 all
// lakes; subject the species 1..32 (fish) or the length in minutes (total);
// values in grams (old 0: none), ranks (old 0: none).
struct RecordImprovement {
    int32_t scope = 0, area = 0, subject = 0;
    int32_t oldValue = 0, newValue = 0, oldRank = 0, newRank = 0;
};

// Kept and forwarded, never shown.
struct RecordRankTriple {
    uint8_t kind = 0;
    int32_t first = 0, second = 0;
};

constexpr size_t RECORD_IMPROVEMENTS_HEADER = 24;
constexpr size_t RECORD_IMPROVEMENT_FISH_SIZE = 19;
constexpr size_t RECORD_IMPROVEMENT_TOTAL_SIZE = 20;
constexpr size_t RECORD_IMPROVEMENT_RANK_SIZE = 9;
// The most entries a block carries: as many as the panel can show, one fish
// per species (1..32), scope and area, one total per scope and area; the
// rank triples are few. A longer answer of the service is cut to these, and
// a block that holds more is refused.
constexpr size_t RECORD_IMPROVEMENT_FISH_LIMIT = 3 * 2 * 32;
constexpr size_t RECORD_IMPROVEMENT_TOTAL_LIMIT = 3 * 2;
constexpr size_t RECORD_IMPROVEMENT_RANK_LIMIT = 8;
// Panel lines are cut to this many characters.
constexpr size_t RECORD_PANEL_LINE_LIMIT = 99;

class NetRecordsImprovements {
public:
    std::vector<uint8_t> buildMessage() const;
    // Reads a block of `available` bytes (-1: not given). True when taken;
    // *consumed is the block size (0 for a refused block).
    bool readMessage(const uint8_t* data, int64_t available, size_t* consumed = nullptr);
    // Appends the panel's lines for the lake; speciesName names species
    // 1..32 (null: their numbers).
    void formatPanel(std::vector<std::string>* out, const char* lakeName,
                     const char* (*speciesName)(int32_t) = nullptr) const;
    void clear();
    bool empty() const { return fish.empty() && totals.empty() && ranks.empty(); }

    std::vector<RecordImprovement> totals;
    std::vector<RecordImprovement> fish;
    std::vector<RecordRankTriple> ranks;
    uint16_t headerValue = 0;
};

// "update_fish" and "update_total" values ("a,b,c,d,e,f,g"): true with
// exactly seven numbers.
bool record_improvement_parse(const std::string& value, RecordImprovement* out);
// "update_rank" values: true with exactly three numbers.
bool record_rank_parse(const std::string& value, RecordRankTriple* out);
