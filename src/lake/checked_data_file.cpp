/*
 * Reads a tagged data file as a whole and refuses it unless the checksum in its last four bytes is
 * right. The path variant only loads the bytes under the size cap and passes them to the memory
 * variant.
 */
#include "lake/checked_data_file.h"

#include <cstring>

#include "core/byte_reader.h"
#include "core/data_file.h"
#include "core/folders.h"

bool read_checked_data_memory(const std::vector<uint8_t>& bytes,
                              std::vector<CheckedDataEntry>* out) {
    out->clear();
    if (bytes.size() < DATAFILE_HEADER_SIZE + 4) return false;
    DataFile in;
    if (!in.openMemory(bytes.data(), bytes.size(), -1)) return false;
    const int kind = in.kind();
    const uint32_t stored = load_le32(bytes.data() + bytes.size() - 4);
    // The checksum covers all bytes but the last four, which hold it, and depends on the header
    // kind.
    if (datafile_checksum(bytes.data(), static_cast<int64_t>(bytes.size()) - 4, kind) != stored)
        return false;
    for (;;) {
        char name[DATAFILE_MAX_NAME + 1];
        CheckedDataEntry e;
        e.data = in.readNextEntry(name, sizeof name, &e.status);
        // An entry with a bad checksum of its own is kept, so callers must test its status; any
        // other failure status ends the loop.
        if (e.status != DATAFILE_OK && e.status != DATAFILE_BAD_CHECKSUM) break;
        e.name = name;
        out->push_back(std::move(e));
    }
    return true;
}

bool read_checked_data_file(const char* path, int64_t maxBytes,
                            std::vector<CheckedDataEntry>* out) {
    out->clear();
    std::vector<uint8_t> bytes;
    if (!file_read_all(path, maxBytes, &bytes)) return false;
    return read_checked_data_memory(bytes, out);
}

const CheckedDataEntry* find_checked_entry(const std::vector<CheckedDataEntry>& entries,
                                           const char* name) {
    for (const CheckedDataEntry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}
