#pragma once
// What the cups need of the layers above them, filled by those layers when
// the program starts (app/app_hooks.cpp): the catch bags of the results
// (people), the game of a race (session) and the voices of the computer
// opponents (people). Unfilled, results carry no bags, races build no game
// and voices are drawn from the five plain ones.

#include <cstdint>
#include <string>
#include <vector>

class Cup;
class Game;
class pussi;

struct CupBagOps {
    pussi* (*create)();
    void (*destroy)(pussi* bag);
    // The bag as a block of a bag format: 0 an empty version-10 block, 1
    // version 10, 2 version 0, any other version 20.
    std::vector<uint8_t> (*write)(pussi* bag, int format);
    // Clears the bag and reads a block of at most `available` bytes; the
    // block's size, or -1 when refused.
    int32_t (*read)(pussi* bag, const void* block, size_t available);
};
extern const CupBagOps* g_cupBagOps;

// One participant's result of a race's standings.
struct CupRaceStanding {
    int32_t cupPlayerId = -1;
    int32_t points = 0;
    int32_t bonus = 0;
    int32_t placing = 0;
};
struct CupTeamStanding {
    std::string name;
    int32_t points = 0;
    int32_t bonus = 0;
    int32_t placing = 0;
};

struct CupRaceGames {
    // A new game for race i of the cup (Cup::createRaceGame).
    Game* (*create)(Cup* cup, int32_t race, bool withPlayers) = nullptr;
    // Builds race i's game with players, computes its standings and hands
    // back every participant's and team's result; false when no game could
    // be built.
    bool (*standings)(Cup* cup, int32_t race, std::vector<CupRaceStanding>* players,
                      std::vector<CupTeamStanding>* teams) = nullptr;
};
extern CupRaceGames g_cupRaceGames;

// The voice of a computer opponent (the people's human_random_voice).
extern int32_t (*g_cupRandomVoice)();
