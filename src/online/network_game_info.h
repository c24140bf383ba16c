#pragma once
// One row of a host list: a hosted network game as it is listed or kept as a
// favourite. Stand-in with the fields and setters the settings' favourites
// use; the host-list code completes the row (lake, players, descriptions...).

#include <cstdint>

#include "core/sortable.h"

class NetworkGameInfo : public sortable {
public:
    NetworkGameInfo();
    ~NetworkGameInfo() override;
    NetworkGameInfo(const NetworkGameInfo&) = delete;
    NetworkGameInfo& operator=(const NetworkGameInfo&) = delete;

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
};
