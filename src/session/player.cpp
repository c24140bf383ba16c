/*
 * Answers who a participant is, where its catch goes and whether this machine controls it, asking
 * the bound human first and the cup's record second. That record is looked up again on each call,
 * so only its index is stored.
 */
#include "session/player.h"

#include <cstdlib>
#include <cstring>

#include "career/cups/cup.h"
#include "people/human.h"
#include "people/pussi.h"

namespace {

CupPlayer* cup_player_of(Player* p) {
    return p->cup ? p->cup->findPlayerById(p->cupPlayerIndex) : nullptr;
}

} // namespace

Player::Player(human* person, pussi* bag, int32_t cupPlayerIndex, Cup* cup)
    : person(person), bag(bag), cupPlayerIndex(cupPlayerIndex), cup(cup) {}

// With a human, the result points inside that object, so callers must neither delete it nor keep
// it longer than the human.
pussi* Player::catchBag() {
    return person ? &person->bag : bag;
}

const char* Player::name() {
    if (person) return person->name;
    CupPlayer* c = cup_player_of(this);
    return c ? c->name : "";
}

const char* Player::teamName() {
    if (person) return person->teamName;
    CupPlayer* c = cup_player_of(this);
    return c ? c->teamName : "";
}

const char* Player::extraLabel() {
    if (person) return person->extraLabel;
    CupPlayer* c = cup_player_of(this);
    return c ? c->nationality : "";
}

bool Player::isLocal() {
    if (person)
        return person->controlKind != HUMAN_CONTROL_COMPUTER &&
               person->controlKind != HUMAN_CONTROL_REMOTE;
    CupPlayer* c = cup_player_of(this);
    return c && c->humanPlayer;
}

PlayerTeam::PlayerTeam(const char* name) : Player(nullptr, nullptr, -1, nullptr) {
    teamNameText = strdup(name ? name : "");
    ownBag = new pussi();
}

PlayerTeam::~PlayerTeam() {
    // The name came from strdup, so it needs free, while the bag came from new and needs delete.
    std::free(teamNameText);
    teamNameText = nullptr;
    delete ownBag;
    ownBag = nullptr;
}
