#include "icewin/ice_win_standin.h"

IceWin* g_iceWin = nullptr;
ExternalController* g_externalController = nullptr;

void IceWin::update(int) {}

void IceWin::setDrillIcon(int32_t) {}

void IceWin::setRodLayout(int32_t) {}

bool ice_win_fish_on() {
    return g_iceWin && g_iceWin->fishOn;
}

bool ExternalController::connectWiimote() {
    return false;
}

void ExternalController::openComPort(int32_t portNumber) {
    port = portNumber;
}
