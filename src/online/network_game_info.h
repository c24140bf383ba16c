#pragma once
// One row of a host list: a hosted network game as the host reports it to
// the public host list and as a joining player's program reads it back. Its
// base is what the settings' favourites keep. Every setter marks the row
// changed only when the value differs, which tells the host's reporter that
// an update is due. Texts are in the game character set.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/network_game_row.h"

constexpr int NETWORK_GAME_DESCRIPTION_LENGTH = 100;
constexpr int NETWORK_GAME_KEY_SIZE = 50;

enum NetworkGameSortColumn : int32_t {
    GAME_SORT_HOST_NAME = 0,
    GAME_SORT_LAKE = 1,
    GAME_SORT_PLAYERS = 2,
    GAME_SORT_FLAGS = 3,
    GAME_SORT_NATIONALITY = 4,
};

class NetworkGameInfo : public NetworkGameRow {
public:
    NetworkGameInfo();

    void setLake(const char* text);
    void setNationality(const char* text);
    void setTrusted(const char* text);
    void setKey(const char* text);
    // Language index 0..3 (Finnish, English, Russian, Ukrainian); compared
    // and stored on its first 100 characters. A negative index does nothing.
    void setDescription(int32_t language, const char* text);
    // Any index outside 0..3 reads the English one.
    const std::string& getDescription(int32_t language) const;
    // Index 0..2; others do nothing.
    void setLocalAddress(int32_t index, const char* text);

    void setTime(int32_t value);
    void setDuration(int32_t value);
    void setPlayers(int32_t value);
    void setMaxPlayers(int32_t value);
    void setWaiting(int32_t value);
    void setAutohost(uint8_t value);
    void setPasswordFlag(uint8_t value);
    void setHttpFlag(uint8_t value);
    void setLocalFlag(uint8_t value);
    void setPort(int32_t value);
    void setRecordsFlag(uint8_t value);
    void setAddressHidden(uint8_t value);

    void addPlayerText(const char* text);

    // The key of the sort column, at most 49 characters.
    const char* nameKey() override;

    std::vector<std::string> playerTexts;
    int32_t sortColumn = GAME_SORT_HOST_NAME;
    char keyBuffer[NETWORK_GAME_KEY_SIZE] = {};
    std::string descriptions[4];
    std::string lake;
    std::string nationality;
    int32_t time = 0;
    int32_t duration = 0;
    int32_t players = 0;
    int32_t maxPlayers = 0;
    int32_t waiting = 0;
    uint8_t autohost = 0;
    uint8_t password = 0;
    uint8_t http = 1;
    uint8_t records = 0;
    // The host's trusted-account digest and account key; empty: none.
    std::optional<std::string> trusted;
    std::optional<std::string> key;
    uint8_t local = 0;
    int32_t localId = 0;
    std::string localAddresses[3];
};
