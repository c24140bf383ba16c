// Feeds the input to the readers of the animal and area messages (the first
// byte picks the id; the rest is the body from offset 12): bird spawns,
// animal routes and the game's areas, whose readers live with the animals and
// the game. None may read past the body or keep more records than it holds.
#include <cstdint>
#include <cstdlib>

#include "core/list.h"
#include "net/messages/message_catalogue.h"
#include "people/animal_net.h"
#include "people/animal_route_record.h"
#include "session/game_area.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t* body = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 3) {
    case 0: {
        BirdSpawn spawn;
        bird_spawn_read(body, n, &spawn);
        break;
    }
    case 1: {
        List records;
        int32_t index = -1;
        const int32_t got = animal_route_read(body, n, &index, &records);
        if (got >= 0 && static_cast<uint64_t>(got) * 72 > n) std::abort();
        animal_route_list_free(&records);
        break;
    }
    default: {
        List areas;
        const int32_t got = plan_segments_read(body, n, &areas);
        if (got >= 0 && static_cast<uint64_t>(got) * 104 > n) std::abort();
        game_area_list_free(&areas);
        break;
    }
    }
    // The catalogue lists the three ids as the animals' and areas'.
    for (int32_t id : {BIRD_SPAWN_MSG, ANIMAL_ROUTE_MSG, PLAN_SEGMENTS_MSG})
        if (game_message_info(id)->family != FAMILY_ANIMALS) std::abort();
    return 0;
}
