// Fuzzes the cup blob readers. The first input byte picks the reader of the
// rest: even a Cup (versions 0, 1 and 10), odd a CupPlayer (0, 1 and 10).
// Besides crashes it traps on broken promises: a read cup or player whose
// counts, texts, table or ids are out of their limits, a reported size
// outside the bytes given, or a read blob that does not write back to bytes
// that read again to the same bytes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "career/cups/cup.h"

namespace {

using Bytes = std::vector<uint8_t>;

void check_player(const CupPlayer* p) {
    if (!std::memchr(p->name, 0, sizeof p->name) ||
        !std::memchr(p->teamName, 0, sizeof p->teamName) ||
        !std::memchr(p->nationality, 0, sizeof p->nationality))
        __builtin_trap();
    if (p->raceCount() < 0) __builtin_trap();
    for (const CupRaceResult* r : p->results)
        if (r->bagCount < 0 || r->bagCount > CUP_MAX_BAGS || r->flags != 0) __builtin_trap();
}

void check_cup(const Cup& cup) {
    if (!std::memchr(cup.name, 0, sizeof cup.name)) __builtin_trap();
    for (uint8_t v : cup.randomTable)
        if (v > CUP_RANDOM_TABLE_MAX) __builtin_trap();
    if (cup.cupType < 0 || cup.cupType >= CUP_TYPE_COUNT) __builtin_trap();
    for (const CupRace* r : cup.races) {
        if (r->prizeCount < 0 || r->prizeCount > CUP_PRIZE_SLOTS) __builtin_trap();
        if (!std::memchr(r->lakeFileName, 0, sizeof r->lakeFileName) ||
            !std::memchr(r->lakeDisplayName, 0, sizeof r->lakeDisplayName))
            __builtin_trap();
        if (std::strstr(r->lakeFileName, "..") || std::strchr(r->lakeFileName, '/') ||
            std::strchr(r->lakeFileName, '\\'))
            __builtin_trap();
    }
    for (const CupPlayer* p : cup.players) {
        if (p->id >= cup.nextId) __builtin_trap();
        check_player(p);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!data || size < 1 || size > (1 << 20)) return 0;
    const uint8_t* body = data + 1;
    const int32_t n = static_cast<int32_t>(size - 1);
    if (data[0] % 2 == 0) {
        Cup cup;
        int32_t used = n;
        const int read = cup.deserialize(body, &used);
        if (used < 0 || used > n) __builtin_trap();
        if (read != 0) return 0;
        check_cup(cup);
        for (bool compact : {false, true}) {
            const Bytes once = cup.serialize(compact, 1, 1);
            Cup again;
            int32_t againSize = static_cast<int32_t>(once.size());
            if (again.deserialize(once.data(), &againSize) != 0) __builtin_trap();
            if (again.serialize(compact, 1, 1) != once) __builtin_trap();
        }
        return 0;
    }
    CupPlayer player(0);
    int32_t used = n;
    const int read = player.deserialize(body, &used);
    if (used < 0 || used > n) __builtin_trap();
    if (read != 0) return 0;
    check_player(&player);
    for (bool compact : {false, true}) {
        const Bytes once = player.serializeAs(compact, 1);
        CupPlayer again(0);
        int32_t againSize = static_cast<int32_t>(once.size());
        if (again.deserialize(once.data(), &againSize) != 0) __builtin_trap();
        if (again.serializeAs(compact, 1) != once) __builtin_trap();
    }
    return 0;
}
