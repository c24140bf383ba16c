#pragma once
// Play statistics: how many games of each kind a player starts and how
// long they last, kept per day in stats.txt in the data folder (at most 200
// records) and sent to the statistics service. All of it runs only while
// g_statsEnabled is set (off by default) and only sends when a statistics
// host is set. A record leaves the file only after the service answered
// "HTTP/1.1 200".

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t STATS_KINDS = 5;
constexpr size_t STATS_RECORD_LIMIT = 200;
constexpr size_t STATS_LINE_LIMIT = 255;
constexpr int64_t STATS_FILE_LIMIT = 1024 * 1024;
extern const char STATS_KIND_NAMES[STATS_KINDS + 1]; // "IPGCM"

extern uint8_t g_statsEnabled;

struct StatsRecord {
    int32_t number = 0;
    char date[9] = {}; // DDMMYYYY
    std::string version;
    // Milliseconds on the monotonic clock when counting last advanced; 64
    // bits, so a game longer than the 32-bit tick's 49 days still counts
    // its seconds.
    int64_t stamp = 0;
    int32_t kind = 0;
    // Never negative: sums and read values stop at INT32_MAX.
    int32_t counts[STATS_KINDS] = {};
    int32_t seconds[STATS_KINDS] = {};

    // Reads one line of stats.txt; false when it lacks N, D or V.
    bool parse(const std::string& line);
    // "N=%d&D=%s&V=%s" and "&K=count/seconds" for every kind counted.
    std::string line() const;
};

// Events of the play log.
enum StatsEvent : int32_t {
    STATS_START = 0,
    STATS_EXIT = 1,
    STATS_COUNT = 2,
    STATS_STAMP = 4,
    STATS_KIND_FIRST = 6, // 6..9: a game of kind 1..4 begins
    STATS_BACK_TO_MENUS = 10,
};

// The data folder stats.txt lives in; nothing is read or written before it
// is set.
void stats_set_folder(const std::string& folder);
void stats_event(int32_t event);
// Waits for a running upload to end (bounded by the exchange limit).
void stats_wait_upload();
// Forgets every record and the folder (for a fresh start).
void stats_reset();

// The records in memory, oldest first (a copy, under the lock).
std::vector<StatsRecord> stats_records();
// Sums same-day, same-version neighbours; keepNumber is not merged into.
void stats_merge(std::vector<StatsRecord>& records, int32_t keepNumber);
