// The stats.txt line reader and the merge over any bytes: besides crashes
// (and overflows under the sanitizers) it traps on a date that is not 8
// characters or empty, a version over 29 characters, a merge that loses
// counts, and neighbours of one day and version left unmerged.
#include "online/play_stats.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!data || size > (1 << 16)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<StatsRecord> records;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        StatsRecord r;
        if (r.parse(text.substr(at, end - at))) {
            const size_t d = std::strlen(r.date);
            if ((d != 0 && d != 8) || r.version.size() > 29) __builtin_trap();
            for (int k = 0; k < STATS_KINDS; ++k)
                r.counts[k] &= 0xffff, r.seconds[k] &= 0xffff; // no saturation below
            records.push_back(r);
            StatsRecord again;
            if (!again.parse(r.line())) __builtin_trap();
        }
        at = end + 1;
    }
    int64_t before = 0, after = 0;
    for (const StatsRecord& r : records)
        for (int k = 0; k < STATS_KINDS; ++k)
            before += r.counts[k] + r.seconds[k];
    stats_merge(records, -1);
    for (size_t n = 0; n < records.size(); ++n) {
        for (int k = 0; k < STATS_KINDS; ++k)
            after += records[n].counts[k] + records[n].seconds[k];
        if (n && std::strcmp(records[n].date, records[n - 1].date) == 0 &&
            records[n].version == records[n - 1].version)
            __builtin_trap();
    }
    if (before != after) __builtin_trap();
    return 0;
}
