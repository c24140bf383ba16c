// Fuzzes the tagged data-file readers with the input as a file and as memory:
// header kind, whole-file checksum, sequential listing and lookup by name.
// Besides crashes it traps on broken promises: a status out of range, data
// returned with an error status or none with an OK one, file and memory
// reading disagreeing, or the first entry not found again by its name.
#include "core/data_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "fuzz_scratch_file.h"

namespace {

struct Listed {
    std::string name;
    std::vector<uint8_t> data;
    int status;
};

std::vector<Listed> list_entries(DataFile& in) {
    std::vector<Listed> out;
    // Every entry consumes at least one byte, so this always ends; the bound
    // only guards against a reader that stops making progress.
    for (int guard = 0; guard < 1 << 20; ++guard) {
        char name[64];
        Listed e;
        e.data = in.readNextEntry(name, sizeof name, &e.status);
        e.name = name;
        if (e.status < DATAFILE_OK || e.status > DATAFILE_BAD_CHECKSUM) __builtin_trap();
        if (e.status != DATAFILE_OK && e.status != DATAFILE_BAD_CHECKSUM && !e.data.empty())
            __builtin_trap();
        if (e.status == DATAFILE_OK && e.data.empty()) __builtin_trap();
        if (e.status == DATAFILE_NOT_FOUND) return out;
        out.push_back(std::move(e));
        if (guard == (1 << 20) - 1) __builtin_trap();
    }
    return out;
}

bool same(const std::vector<Listed>& a, const std::vector<Listed>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].data != b[i].data || a[i].status != b[i].status)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    std::vector<Listed> fromMemory[2];
    for (int forced = 0; forced < 2; ++forced) {
        DataFile in;
        if (in.openMemory(data, size, forced ? 0 : -1)) fromMemory[forced] = list_entries(in);
    }
    if (!write_scratch(data, size)) return 0;
    const char* path = scratch_path().c_str();

    int kind = datafile_header_kind(path);
    if (kind != DATAFILE_KIND_UNKNOWN && kind != DATAFILE_KIND_LAKEFILE &&
        kind != DATAFILE_KIND_DATAFILE)
        __builtin_trap();
    int verified = datafile_verify_checksum(path);
    if (verified != 0 && verified != -1) __builtin_trap();
    if (verified == 0 && kind == DATAFILE_KIND_UNKNOWN) __builtin_trap();

    for (int forced = 0; forced < 2; ++forced) {
        DataFile in;
        std::vector<Listed> fromFile;
        if (in.openRead(path, forced ? 0 : -1)) fromFile = list_entries(in);
        if (!same(fromFile, fromMemory[forced])) __builtin_trap();
    }

    // Look up the listed names (and one that is surely absent) every way.
    std::vector<std::string> names = {"NO_SUCH_ENTRY"};
    for (const Listed& e : fromMemory[1])
        if (names.size() < 8 && !e.name.empty()) names.push_back(e.name);
    // The first entry of a file is found by name exactly as it was listed.
    if (!fromMemory[0].empty()) {
        const Listed& first = fromMemory[0].front();
        // The name of the first tag, from the raw bytes: the first ">" after
        // a "<", started at the last "<" before it.
        std::string rawName;
        const uint8_t* end = data + size;
        const uint8_t* open = std::find(data, end, '<');
        const uint8_t* shut = std::find(open, end, '>');
        if (shut != end) {
            while (std::find(open + 1, shut, '<') != shut)
                open = std::find(open + 1, shut, '<');
            rawName.assign(open + 1, shut);
        }
        if (!first.name.empty() && rawName == first.name) {
            int status = -1;
            std::vector<uint8_t> got = datafile_read_entry(path, first.name.c_str(), &status);
            if (status != first.status || got != first.data) __builtin_trap();
        }
    }

    int64_t offset = size > 0 ? data[0] : 0;
    for (const std::string& name : names) {
        for (int k : {-1, DATAFILE_KIND_LAKEFILE, DATAFILE_KIND_DATAFILE}) {
            for (int64_t start : {int64_t{0}, offset}) {
                int status = -1;
                std::vector<uint8_t> got =
                    datafile_read_entry(path, name.c_str(), &status, start, k);
                if (status < DATAFILE_OK || status > DATAFILE_BAD_CHECKSUM) __builtin_trap();
                if (status != DATAFILE_OK && status != DATAFILE_BAD_CHECKSUM && !got.empty())
                    __builtin_trap();
            }
        }
    }
    return 0;
}
