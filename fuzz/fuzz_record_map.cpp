// Fuzzes the records screens' lake map with a lake file made of the input:
// its first 32 bytes are the eight numbers of the VISUAL_MAP_INFO record
// (origin, size and world bounds), the rest the VISUAL_MAP picture entry.
// The map loads through the game's own readers; a map that loads must have
// its area inside its picture, and every world position must land inside
// that area. Inputs are capped at 1 MB so each run stays short.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/data_file.h"
#include "fuzz_scratch_file.h"
#include "records/viewer/record_scene.h"
#include "render/texture_wrapper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 32 || size > (1 << 20)) return 0;
    std::vector<uint8_t> info(36, 0);
    info[0] = 1; // the record's version
    std::memcpy(info.data() + 4, data, 32);
    DataFile out;
    if (out.create(scratch_path().c_str()) != 0) return 0;
    out.writeEntry("VISUAL_MAP_INFO", info.data(), static_cast<int32_t>(info.size()));
    out.writeEntry("VISUAL_MAP", data + 32, static_cast<int32_t>(size - 32));
    if (out.finish() != 0) return 0;
    if (record_map_load_file(scratch_path().c_str(), 7)) {
        if (!record_map_picture || record_map_lake_id != 7) __builtin_trap();
        const int32_t* m = record_map_info;
        if (!record_map_info_valid(m, record_map_picture->width(), record_map_picture->height()))
            __builtin_trap();
        const int32_t probes[4][2] = {
            {m[4], m[5]}, {m[6], m[7]}, {INT32_MIN, INT32_MAX}, {m[4] / 2 + m[6] / 2, 0}};
        for (const auto& p : probes) {
            int32_t px = 0, py = 0;
            if (!record_map_world_to_pixel(m, p[0], p[1], &px, &py)) __builtin_trap();
            if (px < m[0] || px > m[0] + m[2] || py < m[1] || py > m[1] + m[3]) __builtin_trap();
        }
    } else if (record_map_picture || record_map_lake_id != -1) {
        __builtin_trap();
    }
    // The arithmetic alone on the raw numbers never overflows.
    int32_t raw[8];
    std::memcpy(raw, data, 32);
    int32_t px = 0, py = 0;
    if (record_map_world_to_pixel(raw, raw[4], raw[7], &px, &py) && (raw[2] <= 0 || raw[3] <= 0))
        __builtin_trap();
    record_map_free();
    return 0;
}
