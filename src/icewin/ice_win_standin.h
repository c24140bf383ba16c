#pragma once
// Stand-in for the ice-hole view and the external rod controller, replaced by
// the real ones: no view runs and no controller is ever found.

#include <cstdint>

class IceWin {
public:
    // One frame of the hole view.
    void update(int flag);
    void setDrillIcon(int32_t drillType);
    void setRodLayout(int32_t rodType);

    void* currentRod = nullptr;
    uint8_t fishOn = 0;
};

extern IceWin* g_iceWin;
// A fish is on the line in the hole view.
bool ice_win_fish_on();

class ExternalController {
public:
    // True when a Wiimote was connected.
    bool connectWiimote();
    // Opens "COM<port>" and starts the reader.
    void openComPort(int32_t port);

    int32_t port = -1;
    uint8_t active = 1;
};

extern ExternalController* g_externalController;
