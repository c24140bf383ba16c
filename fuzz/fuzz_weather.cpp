// Feeds the input to the weather-change reader of the initial positions and,
// as consecutive stored weather blocks, to the cup race's weather reader.
// Every change read must write back a block that reads into the same change.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/list.h"
#include "lake/weather.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    List changes;
    if (weather_changes_read(data, size, &changes)) {
        if (changes.count > 0 && static_cast<size_t>(changes.count) * 50 > size) std::abort();
        for (ListNode* n = changes.head->next; n != changes.tail; n = n->next) {
            WeatherChange* c = static_cast<WeatherChange*>(n->item);
            uint8_t block[WEATHER_CHANGE_BLOCK_SIZE];
            c->serialize(block);
            List back;
            if (!weather_changes_read(block, sizeof block, &back) || back.count != 1) std::abort();
            WeatherChange* again = static_cast<WeatherChange*>(back.itemAt(0));
            if (std::memcmp(again, c, sizeof *c) != 0) std::abort();
            delete again;
        }
        for (ListNode* n = changes.head->next; n != changes.tail; n = n->next)
            delete static_cast<WeatherChange*>(n->item);
    } else if (changes.count != 0) {
        std::abort();
    }

    size_t pos = 0;
    while (pos < size) {
        WeatherState weather;
        int32_t step = weather.deserialize(data + pos, size - pos);
        if (step < 0) break;
        if (step < WEATHER_BLOCK_SIZE || static_cast<size_t>(step) > size - pos) std::abort();
        pos += static_cast<size_t>(step);
    }
    return 0;
}
