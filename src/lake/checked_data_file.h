#pragma once
// Reading a whole tagged data file the game wrote itself (the bite curves,
// the per-lake fish cache): read with a size cap, header kind known,
// whole-file checksum right, then every entry in file order.

#include <cstdint>
#include <string>
#include <vector>

struct CheckedDataEntry {
    std::string name;
    std::vector<uint8_t> data;
    int status = 0; // DATAFILE_OK or DATAFILE_BAD_CHECKSUM
};

// False when the file does not open, holds more than maxBytes, has an
// unknown header or its whole-file checksum differs; out is then empty.
// Entries come until the first that cannot be read.
bool read_checked_data_file(const char* path, int64_t maxBytes, std::vector<CheckedDataEntry>* out);

// The same over bytes in memory.
bool read_checked_data_memory(const std::vector<uint8_t>& bytes,
                              std::vector<CheckedDataEntry>* out);

// The entry of that exact name, or null.
const CheckedDataEntry* find_checked_entry(const std::vector<CheckedDataEntry>& entries,
                                           const char* name);
