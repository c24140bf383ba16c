#pragma once
// Stand-in for the cup object until the cup model is built: it keeps a cup
// blob exactly as it was read and hands the same bytes back, so the saved
// cups and team-info sets in game.dat pass through unchanged. The cup model
// replaces this file with the real cup; the members below are the ones the
// game-data container (core/game_data.h) uses.
//
// A cup blob starts with its own total size (int32) and a version (int32:
// 0 or 1 for the full form, 10 for the compact form).

#include <cstdint>
#include <vector>

constexpr int32_t CUP_RANDOM_TABLE_SIZE = 48 * 33;

// One player of a cup: what the game session reads of it.
struct CupPlayer {
    int32_t id = 0;
    char name[100] = {};
    char teamName[100] = {};
    char extraLabel[100] = {};
    uint8_t humanPlayer = 0; // played by a person at this machine
};

class Cup {
public:
    Cup();
    ~Cup();

    // The cup as a new blob. The stand-in returns the bytes it read (a new
    // cup gives an 8-byte blob of its size and the version asked for).
    std::vector<uint8_t> serialize(bool compact, int version, int bagFormat) const;
    // Rebuilds the cup from a blob of *size available bytes; 0, or -1 for a
    // blob that is too short, larger than the bytes given or of an unknown
    // version. *size becomes the blob's total size (0 when that is unreadable
    // or impossible), so that a caller can step to the next blob. Clears the
    // changed flag first; names-converted becomes 0.
    int deserialize(const void* blob, int32_t* size);

    void clearPlayers();
    // The player with that id, or null.
    CupPlayer* findPlayerById(int32_t id);
    void clearRaces();
    void clearTeams();
    // Converts the player names from Latin-1 to the game character set and
    // sets the names-converted flag (the stand-in keeps the bytes as they are).
    void convertNamesToGameCharset();

    int32_t cupType = 0;        // 0 standard
    int32_t teamFlag = 0;       // 1 team cup
    int32_t namesConverted = 1; // player names are in the game character set
    uint8_t changed = 1;        // a change that must reach game.dat
    std::vector<CupPlayer> players;
    // The 48 x 33 lure percentages (0..100) drawn when the cup is made; every
    // race's lake takes them, so that all races of the cup share them.
    uint8_t randomTable[CUP_RANDOM_TABLE_SIZE] = {};

private:
    std::vector<uint8_t> blob_;
};

// The team-information set of the team-captain screens.
extern Cup* g_teamInfo;
// The cup being played; null outside cups.
extern Cup* g_currentCup;
