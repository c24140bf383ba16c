#pragma once
// A participant of a test game: a human with one fish of the given weight
// (species 5), joined as the cup player of the next id and back at the start
// area in time.

#include <cstdio>

#include "people/human.h"
#include "people/pussi.h"
#include "session/game.h"
#include "session/player.h"

inline Player* join_with_catch(Game* game, const char* name, int32_t grams, bool local) {
    auto* h = new human();
    std::snprintf(h->name, sizeof h->name, "%s", name);
    h->controlKind = local ? HUMAN_CONTROL_LOCAL : HUMAN_CONTROL_COMPUTER;
    h->bag.add_catch(5, grams, true);
    Player* p = game->addHuman(h, static_cast<int32_t>(game->standings.count) + 1, nullptr);
    p->qualified = 1;
    return p;
}
