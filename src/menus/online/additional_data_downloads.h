#pragma once
// The downloads of the additional game data a host announces, one after the
// other through the waiting screen: each reply is checked against the
// entry's announced SHA-1 before it is stored, and when none is left the
// host is told that the downloads are over (DOWNLOAD_FAILED with 0).
//
// The announced entries and the message to the host are the game client's;
// it fills g_additionalDataSource when it reads the host's file list.

#include <cstdint>
#include <vector>

class AdditionalGameDataFile;

struct AdditionalDataSource {
    // The entries the host announced, in order (null: no game client).
    std::vector<AdditionalGameDataFile*>* entries = nullptr;
    // Sends DOWNLOAD_FAILED with the value: 0 every file is there, 2 a
    // download did not match its announcement.
    void (*sendDownloadFailed)(int32_t value) = nullptr;
};
extern AdditionalDataSource g_additionalDataSource;

constexpr int32_t MENU_LAN_CLIENT_REGISTERING = 55;
constexpr int32_t MENU_LAN_CLIENT_REGISTERING_OUT = 56;

// Entries still wanted, and of those the ones already fetched.
void additional_data_counts(int32_t* fetchedCount, int32_t* toFetch);
// The next entry neither present nor fetched (null when none).
AdditionalGameDataFile* additional_data_next();
// Prepares the entry's download (the caller goes to state 71); with no
// entry it only clears the wait text. False, preparing nothing, without a
// records service address.
bool additional_data_request(AdditionalGameDataFile* entry, int32_t fetched, int32_t toFetch);
int additional_data_reply(void* argument, const char* reply, int32_t length);
// Forgets which entries were fetched (a new host's list).
void additional_data_reset();
