#pragma once
// A hosted network game as the settings keep it among the favourites: its
// address, port and host name. The host list's row (online's
// NetworkGameInfo) is one of these with the rest of what a listing shows.

#include <cstdint>

#include "core/sortable.h"

class NetworkGameRow : public sortable {
public:
    NetworkGameRow();
    ~NetworkGameRow() override;
    NetworkGameRow(const NetworkGameRow&) = delete;
    NetworkGameRow& operator=(const NetworkGameRow&) = delete;

    // Each replaces the text and sets changed when it differs (null counts as empty).
    void setAddress(const char* text);
    void setHostName(const char* text);

    // Rows sort by host name.
    const char* nameKey() override { return hostName; }

    uint8_t changed = 0;
    char* address = nullptr;  // heap text, never null
    char* hostName = nullptr; // heap text, never null; game character set
    int32_t port = 4500;
    uint8_t addressHidden = 0;
    // The public host list showed this host with network records on when it
    // was last joined from there, and the host said it reports them: a
    // signed-in player's account digests may go to it again.
    uint8_t recordsHost = 0;
};
