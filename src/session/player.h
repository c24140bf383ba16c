#pragma once
// The participants of a game. A Player is one person's entry (bound to a
// human on the ice, or to a cup player without one); a PlayerTeam is one
// team of the standings with a catch bag of its own that collects its
// members' catches. Both sort by cup-player index (int key) and by score +
// tie-break (real key).

#include <cstdint>

#include "core/sortable.h"

class Cup;
class human;
class pussi;

class Player : public sortable {
public:
    Player(human* person, pussi* bag, int32_t cupPlayerIndex, Cup* cup);
    ~Player() override = default;

    int32_t intKey() override { return cupPlayerIndex; }
    double realKey() override { return score + tieBreak; }

    // The human's bag, else the bag given at creation.
    virtual pussi* catchBag();
    // The human's names, else those of the cup player; empty when neither.
    virtual const char* name();
    virtual const char* teamName();
    virtual const char* extraLabel();
    virtual bool isTeam() { return false; }
    // Under this machine's control.
    virtual bool isLocal();

    // Only counting participants get scores, places and records.
    bool counts() const { return countAll || qualified; }

    int32_t score = 0; // grams, fish or species by game type
    double tieBreak = 0.0;
    int32_t mostSpecies = 0;
    int32_t biggestFish = 0;
    int32_t biggestFishSpecies = 0;
    int32_t biggestFishWeight = 0;
    uint8_t qualified = 0;
    human* person = nullptr;
    pussi* bag = nullptr;
    int32_t cupPlayerIndex = -1;
    int32_t points = 0;
    int32_t bonusPoints = 0;
    int32_t place = 0;
    uint8_t countAll = 0;
    uint8_t gone = 0;
    Cup* cup = nullptr;
};

class PlayerTeam : public Player {
public:
    explicit PlayerTeam(const char* name);
    ~PlayerTeam() override;

    pussi* catchBag() override { return ownBag; }
    const char* name() override { return teamNameText; }
    const char* teamName() override { return ""; }
    const char* extraLabel() override { return ""; }
    bool isTeam() override { return true; }
    bool isLocal() override { return hasLocalMember != 0; }

    char* teamNameText = nullptr; // a heap copy
    pussi* ownBag = nullptr;
    int32_t memberCount = 0;
    uint8_t hasLocalMember = 0;
};
