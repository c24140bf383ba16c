#pragma once
// The host's record of one participant's place in the game set-up, which lets
// a player who left come back to the same human and catch bag.

#include <cstdint>

class CupPlayer; // the set-up's participant; not owned

class PlayerSeat {
public:
    // Flag 0, zero position, heading, tackle item and save time, every rod byte 255.
    PlayerSeat(int32_t seatId, int32_t addressKey, int32_t clientKey, CupPlayer* cupPlayer);

    // The four attribute bytes of rod 0..3 from the four groups, 255 = not
    // set; a rod outside 0..3 gives -1 in all four.
    void getRodSetup(int32_t rod, int32_t* a, int32_t* b, int32_t* c, int32_t* d) const;

    uint8_t flag = 0; // 1 while it holds the saved state of a player who left
    int32_t seatId = 0;
    int32_t addressKey = 0;
    int32_t clientKey = 0;
    int32_t x = 0, y = 0, heading = 0;
    int32_t tackleItem = 0;
    CupPlayer* cupPlayer = nullptr;
    int32_t saveTime = 0;
    uint8_t selectedRod = 255;
    uint8_t rods[4][4]; // [attribute group][rod]
};
