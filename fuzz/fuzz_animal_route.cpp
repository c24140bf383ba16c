// Feeds the input to the reader of the animal route message (the body from
// the animal's index on). The reader must read no more records than the
// count and the bytes after the extra bytes allow, refuse the short bodies
// and the bad extra-byte fields, and every record read must write back to
// the bytes it came from. The records are then played by a bird of a
// network client, which must keep finite positions, within a time bound.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/byte_reader.h"
#include "core/list.h"
#include "core/timer.h"
#include "netplay/game_client.h"
#include "people/animal_net.h"
#include "people/animal_route_record.h"
#include "people/bird.h"
#include "render/hier_anim_registry.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

int32_t word(const uint8_t* data, size_t at) {
    return static_cast<int32_t>(load_le32(data + at));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto began = std::chrono::steady_clock::now();
    List records;
    int32_t index = -1;
    const int32_t n = animal_route_read(data, size, &index, &records);
    if (n < 0) {
        check(records.count == 0);
        const bool shortBody = size < ANIMAL_ROUTE_MIN_BODY || word(data, 4) < 0;
        const bool badExtra =
            !shortBody && (word(data, 12) < 0 || static_cast<uint64_t>(word(data, 12)) > size - 16);
        check(n == ANIMAL_ROUTE_SHORT ? shortBody : badExtra);
        return 0;
    }
    const int32_t count = word(data, 4), recordSize = word(data, 8), extra = word(data, 12);
    check(index == word(data, 0) && n == records.count && n <= count);
    check(n == 0 || static_cast<uint64_t>(n) * static_cast<uint64_t>(recordSize) <=
                        size - 16 - static_cast<uint64_t>(extra));
    int32_t i = 0;
    for (ListNode* node = records.head->next; node != records.tail; node = node->next, ++i) {
        uint8_t back[ANIMAL_ROUTE_RECORD_SIZE];
        check(static_cast<AnimalRouteRecord*>(node->item)->write(back, sizeof back));
        const size_t at = 16 + static_cast<size_t>(extra) + static_cast<size_t>(i) * recordSize;
        check(std::memcmp(back, data + at, sizeof back) == 0);
    }

    // Played as a client plays the host's routes, without a lake.
    static Timer* timer = [] {
        hier_anim_registry_create();
        return new Timer();
    }();
    static uint32_t now = 1000;
    Timer* savedTimer = g_gameTimer;
    GameClient* savedClient = g_gameClient;
    GameClient client;
    g_gameTimer = timer;
    g_gameClient = &client;
    {
        Bird bird;
        bird.applyRoute(&records);
        for (int frame = 0; frame < 200 && (bird.route.count > 0 || bird.segment); ++frame) {
            now += 50;
            timer->update(now);
            bird.update(50);
            check(std::isfinite(bird.x) && std::isfinite(bird.y) && std::isfinite(bird.z) &&
                  std::isfinite(bird.heading));
        }
    }
    g_gameClient = savedClient;
    g_gameTimer = savedTimer;
    animal_route_list_free(&records);
    check(std::chrono::steady_clock::now() - began < std::chrono::seconds(2));
    return 0;
}
