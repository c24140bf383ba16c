#pragma once
// Stand-in for the records database, replaced by the real records: only the
// flags that other code reads.

#include <cstdint>

class Records {
public:
    uint8_t changed = 0;
    uint8_t saveFailed = 0; // the last save could not be written
};

// The installation's database, and a merged one that takes precedence.
extern Records* records_db;
extern Records* merged_records;
