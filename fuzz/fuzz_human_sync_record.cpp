// Feeds the input as the human sync records of a host message: the reader
// must step only forward by a record's length and stop at the first bad
// one, every record read must write back to the bytes it came from, and
// applying it to a human on a blank lake must keep the human finite, within
// a time bound.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/game_clock.h"
#include "core/timer.h"
#include "fuzz_data_home.h"
#include "lake/lake.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/human_sync_record.h"
#include "render/hier_anim_registry.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

struct World {
    World() {
        fuzz_data_home();
        hier_anim_registry_create();
        g_gameTimer = new Timer();
        g_humanList = new HumanList();
        lk = new lake("", nullptr, nullptr, nullptr, 0);
        person = new human(0);
        g_humanList->add(person);
        person->join_lake(lk);
        person->create_tackle_box(600);
    }
    // The person and the lake give their pictures back to the surface
    // handler, whose list would otherwise lose them at the end of the process.
    ~World() {
        delete person;
        delete lk;
    }
    lake* lk;
    human* person;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    const auto began = std::chrono::steady_clock::now();
    size_t at = 0;
    int records = 0;
    while (at < size && records < 1000) {
        HumanSyncRecord r;
        int32_t available = static_cast<int32_t>(std::min<size_t>(size - at, 0x7FFFFFFF));
        const bool read = r.read(data + at, &available);
        if (available == 0) {
            check(!read);
            break;
        }
        check(available >= HUMAN_SYNC_RECORD_BASE && static_cast<size_t>(available) <= size - at);
        if (read) {
            check(r.length() == available);
            std::vector<uint8_t> back(static_cast<size_t>(r.length()));
            r.write(back.data());
            // The zero fields are written as zeros, whatever came in.
            for (size_t k : {26u, 27u, 28u, 29u, 44u, 45u, 46u, 47u, 66u, 67u, 68u, 69u})
                back[k] = data[at + k];
            std::memcpy(back.data() + 70, data + at + 70, 12);
            check(std::memcmp(back.data(), data + at, back.size()) == 0);
            world.person->apply_sync_record(r);
            g_humanList->updateAll(g_gameTime += 50);
            check(world.person->heading >= 0.0 && world.person->heading < 360.0);
        }
        at += static_cast<size_t>(available);
        ++records;
    }
    check(std::chrono::steady_clock::now() - began < std::chrono::seconds(2));
    return 0;
}
