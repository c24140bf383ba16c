/*
 * Sets up a seat with its rod bytes unset and reads one rod across the four groups.
 */
#include "host/player_seat.h"

#include <cstring>

PlayerSeat::PlayerSeat(int32_t seatId, int32_t addressKey, int32_t clientKey, CupPlayer* cupPlayer)
    : seatId(seatId), addressKey(addressKey), clientKey(clientKey), cupPlayer(cupPlayer) {
    std::memset(rods, 255, sizeof rods);
}

void PlayerSeat::getRodSetup(int32_t rod, int32_t* a, int32_t* b, int32_t* c, int32_t* d) const {
    int32_t* out[4] = {a, b, c, d};
    // A null output is skipped, so a caller can ask for only some groups.
    for (int group = 0; group < 4; ++group)
        if (out[group]) *out[group] = rod >= 0 && rod <= 3 ? rods[group][rod] : -1;
}
