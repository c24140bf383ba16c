// Feeds the input to the reader of the area records of the area message (the
// body from its count on). The reader must take no more records than the
// count and the bytes allow, every record read must write back to the bytes
// it came from, the point test must answer for any corners, and one input
// must be read within its time bound.
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/byte_reader.h"
#include "core/list.h"
#include "session/game_area.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto began = std::chrono::steady_clock::now();
    List areas;
    const int32_t n = plan_segments_read(data, size, &areas);
    if (n < 0) {
        if (areas.count != 0) __builtin_trap();
        if (size >= 4 && static_cast<int32_t>(load_le32(data)) >= 0) __builtin_trap();
        return 0;
    }
    const int32_t k = static_cast<int32_t>(load_le32(data));
    if (n != areas.count || n > k || static_cast<uint64_t>(n) * GAME_AREA_RECORD_SIZE > size - 4)
        __builtin_trap();
    int32_t i = 0;
    for (ListNode* node = areas.head->next; node != areas.tail; node = node->next, ++i) {
        const GameArea* a = static_cast<const GameArea*>(node->item);
        uint8_t record[GAME_AREA_RECORD_SIZE];
        a->write(record);
        if (std::memcmp(record, data + 4 + i * GAME_AREA_RECORD_SIZE, sizeof record) != 0)
            __builtin_trap();
        const int32_t cx = a->corners[0][0] / 2 + a->corners[2][0] / 2;
        const int32_t cz = a->corners[0][1] / 2 + a->corners[2][1] / 2;
        (void)a->contains(cx, cz);
        (void)a->contains(a->corners[1][0], a->corners[1][1]);
    }
    std::vector<uint8_t> again;
    plan_segments_write(areas, &again);
    if (again.size() != 4 + static_cast<size_t>(n) * GAME_AREA_RECORD_SIZE ||
        std::memcmp(again.data() + 4, data + 4, again.size() - 4) != 0)
        __builtin_trap();
    game_area_list_free(&areas);
    if (std::chrono::steady_clock::now() - began > std::chrono::seconds(2)) __builtin_trap();
    return 0;
}
