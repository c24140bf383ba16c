#pragma once
// Stand-in for a player profile until the profiles are built: only the
// copy of the player's settings (core/profile_settings.h) that Settings
// hands over after a change. The profile code replaces this file.

#include <cstdint>
#include <vector>

class CampaignPlayer {
public:
    // Replaces the kept settings copy; marks the profile dirty only when the
    // length or a byte differs.
    void setSettingsCopy(const void* buffer, int32_t length);
    // The profile may report the results of the games it hosts.
    bool isTrustedRecordsHost() const { return recordsHost != 0 && trusted == 1; }

    int32_t id = 0;
    uint8_t dirty = 0;
    char name[200] = {};
    // The online account: state 11 signed in; the records-host flag and trust.
    int32_t accountState = 0;
    uint8_t recordsHost = 0;
    int32_t trusted = 0;
    std::vector<uint8_t> settingsCopy;

    // What the game's loader takes of the profile for the own human.
    int32_t look = 0; // appearance 1..22; 0 draws one
    int32_t voice = 0;
    char teamName[200] = {};
    char extraLabel[20] = {};
    int32_t drillSize = 0; // 0 the 4-inch, 1 the 6-inch auger
    // The lure (group, index; group -1 none) and bait (-1 none) on each rod.
    struct RodLure {
        int32_t group = -1, index = -1, bait = -1;
    };
    RodLure rods[4];
    int32_t activeRod = 1;
    // The server account block: valid once the server sent it, and the
    // server-granted right to watch the others' catches while spectating.
    uint8_t serverAccountValid = 0;
    uint8_t serverGrantsCatchView = 0;
};

// The current profile; null when none.
extern CampaignPlayer* g_currentCampaignPlayer;
