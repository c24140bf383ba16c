#pragma once
// The player profiles of this machine, saved as the "GAMEDATA_CAMP" block of
// game.dat: total size, version 1, 0, 0, the saved current profile id, the
// profile count n, then n profile blobs back to back. A profile blob that
// cannot be read is kept as it was and written back in its place.

#include <cstddef>
#include <cstdint>
#include <vector>

class CampaignPlayer;

class CampaignManager {
public:
    CampaignManager();
    ~CampaignManager();
    CampaignManager(const CampaignManager&) = delete;
    CampaignManager& operator=(const CampaignManager&) = delete;

    CampaignPlayer* findPlayerById(int32_t id);
    CampaignPlayer* findPlayerByNameAndLogin(const char* name, const char* loginDigest);
    // A new profile with an id unique in the records, its (empty) name
    // registered there; the records are saved.
    CampaignPlayer* createPlayer();
    // Takes a profile made elsewhere (tests, imports).
    void addPlayer(CampaignPlayer* player);
    void deletePlayer(int32_t id);
    // Makes the profile current (null for none): the saved and active id,
    // and its settings copy applied.
    void selectPlayer(CampaignPlayer* player);

    // The whole block; clears the dirty marks.
    std::vector<uint8_t> serialize();
    // *availableLength: the bytes given (-1 unknown), set to the block's
    // stored size. False for a refused block (logged for a newer version).
    bool deserialize(const void* block, int32_t* availableLength);
    bool needsSave() const;
    int32_t profileCount() const;
    // Registers every profile's name with its id in the active records and
    // saves them when there is a profile.
    void syncNamesToRecords();

    std::vector<CampaignPlayer*> players; // owned, in creation order
    uint8_t dirty = 0;
    int32_t savedCurrentId = -1; // stored in game.dat
    int32_t activeId = -1;       // runtime only

private:
    // Kept bytes of a profile that could not be read, before players[at].
    struct KeptBlob {
        size_t at;
        std::vector<uint8_t> bytes;
    };
    std::vector<KeptBlob> kept_;
    // Bytes after the last blob that could be walked, and how many profiles
    // the block said they hold.
    std::vector<uint8_t> tail_;
    int32_t tailCount_ = 0;
};
