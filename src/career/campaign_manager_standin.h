#pragma once
// Stand-in for the list of player profiles until the profiles are built: it
// keeps the "GAMEDATA_CAMP" block of game.dat exactly as it was read and
// hands the same bytes back, so the profiles survive a save unchanged. The
// profile code replaces this file; the members below are the ones the
// game-data container (core/game_data.h) and Settings use.
//
// Block layout (little-endian): total size, version 1, 0, 0, saved current
// profile id, profile count n, then n profile blobs.

#include <cstdint>
#include <vector>

#include "core/list.h"

class CampaignPlayer;

class CampaignManager {
public:
    CampaignManager();
    ~CampaignManager();

    CampaignPlayer* findPlayerById(int32_t id);
    // The whole block; clears the dirty mark.
    std::vector<uint8_t> serialize();
    // Reads a block. *availableLength: the bytes given (-1 unknown), set to
    // the block's stored size. False for a block below 4 bytes, larger than
    // what was given, shorter than its header or of a newer version (logged
    // "ERROR: Campaign manager saved with newer version").
    bool deserialize(const void* block, int32_t* availableLength);
    // The manager or a profile changed since the last serialize or read.
    bool needsSave() const;
    // How many profiles there are.
    int32_t profileCount() const;
    // Brings every profile's entries in the active records database up to
    // date, then saves that database. The stand-in's profiles are bytes only,
    // so only the save is done.
    void syncRecords();

    List players; // CampaignPlayer*, owned (empty in the stand-in)
    uint8_t dirty = 0;
    int32_t savedCurrentId = -1; // stored in game.dat
    int32_t activeId = -1;       // runtime only

private:
    std::vector<uint8_t> block_;
};
