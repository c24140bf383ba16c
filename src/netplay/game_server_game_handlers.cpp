// The host's handlers of the running game: loading, start positions, walks,
// actions, bites and catches, the clock, leaving and joining the lake,
// tackle and the catch-bag reports. Each takes the sender's record (null
// when its connection has none; then nothing happens) and the message,
// which stays the dispatcher's. Layouts beside the readers in
// net/messages/.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "career/cups/cup.h"
#include "core/debug_log.h"
#include "core/random.h"
#include "core/system.h"
#include "core/version_number.h"
#include "host/game_client_info.h"
#include "lake/bite_curve.h"
#include "lake/lake.h"
#include "lake/tackle_setup.h"
#include "net/messages/connection_messages.h"
#include "net/messages/game_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "netplay/game_server.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/pussi.h"
#include "session/game.h"
#include "tackle/tackle_box.h"

namespace {

// Applies what clients report during a game to the host's own copies of their humans, tackle and
// seats. A handler first drops messages without a sender, then parses the body and, where it
// matters, checks the phase before it looks up the human. Identity comes from the sender's record,
// not from the index in the message. A bite request leaves a record on the human that the later
// catch report must match by its id. Position and time noted at the start or at a hole feed the
// speed check of later actions.
const uint8_t* payload_of(NetMessage* m) {
    return m->payload();
}
size_t size_of(NetMessage* m) {
    return static_cast<size_t>(m->payloadLength);
}

// snprintf cuts a long line to the 300 bytes, so any name length fits.
void log_wrong_human(const char* line, GameClientInfo* sender, int32_t given) {
    char text[300];
    std::snprintf(text, sizeof text, "%s %s Supposed: %d Got: %d", line, sender->displayName(),
                  sender->humanIndex, given);
    debug_log_line(text);
}

// The anim numbers during which a walk is neither relayed nor started.
bool walk_blocked(const human* h) {
    // Moves 32 to 34 block whether current or pending, but 21 to 23 only when current: a pending
    // 22 does not stop a walk, a pending 33 does.
    const int32_t now = h->current_move(), next = h->pending_move();
    return (now >= 21 && now <= 23) || (now >= 32 && now <= 34) || (next >= 32 && next <= 34);
}

} // namespace

// A wrong index is only logged, and only if a log line was passed; the lookup always uses the
// sender's own index. The sender must not be null, while the result may be.
human* GameServer::senderHuman(GameClientInfo* sender, int32_t given, const char* wrongLine) {
    if (wrongLine && given != sender->humanIndex) log_wrong_human(wrongLine, sender, given);
    return g_humanList ? g_humanList->get(sender->humanIndex) : nullptr;
}

// LOADING_PROGRESS_MSG (25): 12 percent.
void GameServer::handleLoadingProgress(GameClientInfo* sender, NetMessage* message) {
    uint32_t value = 0;
    if (!sender || value_message_read(payload_of(message), size_of(message), LOADING_PROGRESS_MSG,
                                      &value) != MESSAGE_OK)
        return;
    // The cast makes very large values negative, so 0xFFFFFFFF ends as 0 and 250 as 100.
    sender->loadingPercent = std::clamp(static_cast<int32_t>(value), 0, 100);
    // Each valid report restarts the watchdog, so a client that keeps reporting is not taken for
    // stuck.
    sender->startLoadingWatchdog();
    sender->changed = 1;
}

// SET_INIT_POSITIONS_RESP (27): header only.
void GameServer::handleInitPositionsResp(GameClientInfo* sender, NetMessage*) {
    if (!sender) return;
    // State 3 moves to 5 and state 4 to 6, the latter after the animal routes are sent. Any other
    // state stays, so a repeated answer does not advance the client twice.
    if (sender->gameState == 3) {
        sender->gameState = 5;
    } else if (sender->gameState == 4) {
        sendAnimalRoutesTo(sender);
        sender->gameState = 6;
    }
    if (sender->pingState == 1) sender->pingState = 2;
    human* h = g_humanList ? g_humanList->findByName(sender->name) : nullptr;
    if (!h) {
        debug_log_line("Error, human not found (SET_INIT_POSITIONS_RESP)");
        // With no human there is no position to measure from, so the speed check is switched off.
        sender->speedArmed = 0;
        return;
    }
    // This is the starting point for checkSpeed: place, time and no allowance. The armed flag is
    // set last, once the other values are in.
    sender->speedX = h->x;
    sender->speedY = h->y;
    sender->speedTime = millisecond_clock();
    sender->speedAllowance = 0;
    sender->speedArmed = 1;
}

// PLAYER_COMMAND_WALK_MSG (31): the walk of the sender's human, at most
// WALK_MAX_POINTS points.
void GameServer::handleWalk(GameClientInfo* sender, NetMessage* message) {
    if (!sender) return;
    if (gamePhase_ != 3) {
        debug_log_line("Message discarded, not in game (walk).");
        return;
    }
    WalkBody walk;
    if (walk_read(payload_of(message), size_of(message), &walk) != MESSAGE_OK) return;
    // A flood of walks counts against the client and goes nowhere.
    if (sender->checkWalkFlood()) return;
    human* h = senderHuman(sender, walk.human, "Client action with wrong human id");
    // The relayed walk carries the host's index for the sender, even if the message named another
    // human.
    walk.human = sender->humanIndex;
    if (!h) return;
    // While the human is busy at a hole, the walk is made to start where the host has him,
    // whatever the client sent. The speed measurement starts anew from that place.
    if (h->is_hole_action_anim()) {
        walk.points[0] = WalkPoint{h->x, h->y};
        sender->speedX = h->x;
        sender->speedY = h->y;
        sender->speedTime = millisecond_clock();
        // The allowance is the time since the last ping was sent, or 0 if none was: a ping sent
        // 120 ms ago gives 120.
        sender->speedAllowance =
            sender->lastPingSendTime
                ? static_cast<int32_t>(millisecond_clock() - sender->lastPingSendTime)
                : 0;
        sender->speedArmed = 1;
    }
    // A blocked walk is dropped here, before the relay, so the other clients do not see a walk
    // that the host's copy refuses.
    if (walk_blocked(h)) return;
    // Endurance comes from the host's copy and replaces whatever the client wrote.
    walk.enduranceState = h->fogOnIce;
    walk.endurance = h->endurance;
    relayWalkFrom(sender, walk_write(walk));
    // The relay goes out for any human, but only a remotely controlled one is moved by the
    // message.
    if (h->controlKind == HUMAN_CONTROL_REMOTE) {
        // The walk event owns the route from here on.
        auto* route = new List;
        // Point 0 is the start and is passed separately, so a walk of three points gives two
        // waypoints and a walk of one point an empty route.
        for (size_t i = 1; i < walk.points.size(); ++i) {
            auto* p = new RouteWaypoint;
            p->x = walk.points[i].x;
            p->y = walk.points[i].y;
            route->append(p);
        }
        h->post_walk_event(walk.points[0].x, walk.points[0].y, walk.heading, route);
    }
}

// PLAYER_COMMAND_ACTION_MSG (32).
void GameServer::handleAction(GameClientInfo* sender, NetMessage* message) {
    if (!sender) return;
    ActionBody a;
    // The body is read before the phase check because the discard line logs the action code.
    if (action_read(payload_of(message), size_of(message), &a) != MESSAGE_OK) return;
    if (gamePhase_ != 3) {
        debug_log_text_int("Message discarded (action), not in game. ", static_cast<int>(a.code));
        return;
    }
    if (a.human != sender->humanIndex) {
        char text[300];
        std::snprintf(text, sizeof text,
                      "Client action with wrong human id %s Supposed: %d Got: %d Action: %u",
                      sender->displayName(), sender->humanIndex, a.human, a.code);
        debug_log_line(text);
    }
    // The wrong index was already logged above with the action code, so no log line is passed
    // here.
    human* h = senderHuman(sender, a.human, nullptr);
    if (!h) {
        debug_log_line("Human not found (PLAYER_COMMAND_ACTION_MSG)");
        return;
    }
    if (h->controlKind != HUMAN_CONTROL_REMOTE) return;
    const int32_t index = sender->humanIndex;
    // Only a standing or walking human may take a new target or a place to fish; code 2 and code
    // 12 both depend on this.
    const bool free = h->is_standing_anim() || h->is_walking_anim();
    switch (a.code) {
    case 2:
        if (!free) return;
        h->walk_to(a.x, a.y, a.z);
        relayActionFrom(sender, index, 2, 0, -1, a.x, a.y, a.z, -1);
        return;
    case 11:
        // The player walks off during his drilling: the copy leaves after
        // it too, and its end tells him so. Only a drilling takes a posture:
        // on a copy that walks or sits it would ask for a drilling move.
        if (h->is_drilling_anim()) {
            h->set_posture(1);
            h->leaveAfterDrilling = 1;
        }
        return;
    case 12: {
        // During a drilling the player takes back his leave and stays at his
        // new hole (a repeated ask to fish here changes nothing); otherwise
        // he asks to fish where he stands.
        if (h->is_drilling_anim() && h->leaveAfterDrilling) {
            // Posture and leave flag are undone together, as code 11 set them together; this
            // happens even if the request is refused further down.
            h->set_posture(0);
            h->leaveAfterDrilling = 0;
        }
        // The claimed spot is tested against the measured speed before the lake is asked, and a
        // failure ends the action with nothing relayed.
        if (!sender->checkSpeed(a.x, a.y)) {
            handleSpeedCheat(sender, true);
            return;
        }
        if (sender->endedOwnGameSent || !linkedLake || !free) return;
        const int32_t nearest = linkedLake->find_hole(a.x, a.y);
        // The human's present hole is named to the spot check only if it is also the nearest. With
        // hole 7 nearest and h->hole 7, own is 7; with h->hole 3 it is -1.
        const int32_t own = nearest >= 0 && nearest == h->hole ? h->hole : -1;
        if (linkedLake->check_hole_spot(a.x, a.y, own) != 1) return;
        // The player's own human stood before this copy, which may still walk
        // the last steps of his route: the walk ends here, or its next
        // waypoint would take the copy on from the hole, the drilling would
        // never end on this machine and the player would wait for its end.
        if (h->is_walking_anim()) h->walk_to(a.x, a.y, a.z);
        // The human takes his place before the relay, whose last value is his drill pause read
        // afterwards. The relayed code is 14 if find_hole found a hole and 13 if it found none.
        h->take_place_at_hole(a.x, a.y, a.z);
        // The answer goes to the asking player as well: his own human starts
        // drilling (or takes the hole) only on it.
        relayActionFrom(nullptr, index, nearest >= 0 ? 14 : 13, a.value1, a.value2, a.x, a.y, a.z,
                        h->drill_pause_seconds());
        return;
    }
    case 20:
        h->leave_hole();
        return;
    case 21:
        h->begin_take_up();
        return;
    case 22:
        h->end_take_up();
        return;
    case 23:
        // A human at a hole has to be set up there before fishing resumes; elsewhere only the
        // second call applies.
        if (h->is_hole_anim()) h->set_up_at_hole();
        h->resume_fishing();
        return;
    case 40:
    case 41:
        // Code 41 selects drill 1 and code 40 drill 0. A client in state 4, still waiting for its
        // positions answer, is ignored.
        if (sender->gameState != 4) h->select_drill(a.code == 41 ? 1 : 0, true);
        return;
    default:
        return;
    }
}

// IS_BITING_REQ (33): the host's lake decides; no bite, no answer.
void GameServer::handleBiteReq(GameClientInfo* sender, NetMessage* message) {
    if (!sender) return;
    if (gamePhase_ != 3) {
        debug_log_line("Message discarded (b-req), not in game.");
        return;
    }
    BiteRequestBody q;
    if (bite_request_read(payload_of(message), size_of(message), &q) != MESSAGE_OK) return;
    human* h = senderHuman(sender, q.human, nullptr);
    if (!h) {
        debug_log_line("Game Server: Human not found (IS_BITING_REQ)");
        return;
    }
    if (!linkedLake) {
        debug_log_line("Game Server: lake == NULL");
        return;
    }
    TackleBox* box = h->tackle;
    if (!box) return;
    // Multiples of ten from 10 to 40 choose rods 0 to 3, so 30 picks rod 2. Others, such as 35 or
    // 50, leave the active rod as it is.
    const int32_t rod = q.lineClass / 10 - 1;
    if (q.lineClass % 10 == 0 && rod >= 0 && rod < 4) box->setActiveRod(rod);
    // Lure and bait are selected on the host's own box, and a nonzero result ends the request
    // without an answer. Both must come before activeLure is read.
    if (box->selectLure(q.lureGroup, q.lureIndex, LURE_CHOICE_MIRRORED) != 0) return;
    if (box->selectBait(q.baitKind) != 0) return;
    const Lure* lure = box->activeLure();
    if (!lure) return;
    // The setup keeps only a pointer to these traits, so they have to live until check_bite
    // returns.
    LureTraits traits;
    lure_traits_of(*lure, &traits);
    TackleSetup setup;
    setup.lure = &traits;
    // Same numbering as the lure availability table: group 2, index 5 is 37.
    setup.lureId = lure->group * 16 + lure->index;
    // The place is that of the host's copy, as the request's own tackle values are the only part
    // taken from the client.
    setup.x = h->x;
    setup.y = h->y;
    setup.depth = q.jig2;
    setup.lineClass = q.lineClass;
    setup.baitLiveliness = q.bait[0];
    setup.baitColourState = q.bait[1];
    setup.larvaWear = q.bait[2];
    setup.jigStrength = q.jig1;
    setup.resting = q.jig3;
    setup.bigHole = q.jig4;
    // The rate check follows the tackle checks, so a request refused for its tackle does not reach
    // it.
    if (sender->checkBiteRate()) return;
    BiteResult result;
    linkedLake->check_bite(setup, &result);
    if (!result.curve || result.species <= 0) return;
    // The record stays with the human, and its biteId goes out in the answer so that
    // handleBiteCatch can find it again.
    HumanBiteRecord* r = h->new_bite_record();
    r->bite = result;
    r->catchX = result.lureX;
    r->catchY = result.lureY;
    r->catchDepth = result.lureDepth;
    r->threshold = static_cast<int16_t>(r->threshold + line_class_bonus(q.lineClass));
    // All four numbers are drawn for each bite, whichever decides. The chances are fractions: a
    // snapChance of 0.05 hits on draws 0 to 499.
    const int32_t draws[4] = {random_int(10000), random_int(10000), random_int(10000),
                              random_int(10000)};
    int32_t outcome = 0;
    // The first hit wins, so a later chance counts only if the earlier ones missed. Outcomes 1 and
    // 2 mark both flags of their kind and hold whether or not the fish is landed; 3 and 4 mark
    // only the landed case.
    if (draws[0] < result.snapChance * 10000) {
        outcome = 1;
        r->stolen = r->stolenIfLanded = 1;
    } else if (draws[1] < result.escapeChance * 10000) {
        outcome = 2;
        r->gotAway = r->awayIfLanded = 1;
    } else if (draws[2] < result.laterSnapChance * 10000) {
        outcome = 3;
        r->stolenIfLanded = 1;
    } else if (draws[3] < result.laterEscapeChance * 10000) {
        outcome = 4;
        r->awayIfLanded = 1;
    }
    // Outcomes 1 and 2 are already settled, and mode 0 keeps the fight branches of handleBiteCatch
    // from overriding them.
    r->fightMode = outcome == 1 || outcome == 2 ? 0 : result.holeFit;
    BiteResponseBody answer;
    answer.biteId = r->biteId;
    answer.outcome = static_cast<uint32_t>(outcome);
    answer.species = static_cast<int16_t>(result.species);
    // The threshold is included in this sum and also sent by itself: weight 1200 with threshold
    // 300 goes out as 1500 and 300.
    answer.weightPlusThreshold = result.weight() + static_cast<uint16_t>(r->threshold);
    answer.fight1 = static_cast<int16_t>(result.holeFit);
    answer.fight2 = static_cast<float>(result.pull);
    answer.curve = static_cast<int16_t>(result.curveNumber);
    answer.percentage = static_cast<int16_t>(r->percentage);
    answer.threshold = r->threshold;
    answer.startOffset = static_cast<uint16_t>(r->startOffset);
    answer.divisor = static_cast<uint16_t>(r->timeDivisor);
    answer.fightMode = static_cast<int16_t>(r->fightMode);
    answer.x = result.lureX;
    answer.y = result.lureY;
    answer.echo = static_cast<int16_t>(q.jig2);
    sendPayload(sender, bite_response_write(answer), false, false);
}

// IS_BITING_CATCH_MSG (35): a bite's end as the client saw it; each bite
// is taken once.
void GameServer::handleBiteCatch(GameClientInfo* sender, NetMessage* message) {
    if (!sender) return;
    BiteCatchBody c;
    if (bite_catch_read(payload_of(message), size_of(message), &c) != MESSAGE_OK) return;
    debug_log_text_text("control: ", sender->displayName());
    debug_log_text_int("CLK: ", linkedGame ? linkedGame->clock : 0);
    // After the clock has run out, or without a game, the report is dropped and the bite stays
    // unreported.
    if (!linkedGame || linkedGame->clock <= 0) return;
    if (gamePhase_ != 3) {
        debug_log_line("Message discarded (got), not in game.");
        return;
    }
    human* h = senderHuman(sender, c.human,
                           "handle_IS_BITING_CATCH_MSG: Client action with wrong human id");
    if (!h) {
        debug_log_line("Human not found (handle_IS_BITING_CATCH_MSG)");
        return;
    }
    HumanBiteRecord* r = h->find_bite_record(c.biteId);
    if (!r) {
        debug_log_line("Bite not found from list!");
        return;
    }
    // A second report for the same bite stops here, so one bite cannot add two fish or take two
    // lures.
    if (r->reported) {
        debug_log_text_text("Catch reported again, refused: ", sender->displayName());
        return;
    }
    if (!human::bite_record_is_catch(*r, c.time)) {
        debug_log_line("Client reported catch, but it is not a catch!");
        return;
    }
    // Set only after the timing test has passed, so a report refused by that test does not use up
    // the bite.
    r->reported = 1;
    // The plain flags are the starting point. A landed fish uses the landed flags instead;
    // otherwise fight mode 1 means caught, 2 lure stolen and 3 got away. Outcome 3, for example,
    // is stolen if landed, but in mode 3 it got away if not landed.
    bool stolen = r->stolen, away = r->gotAway;
    if (c.landed == 1) {
        stolen = r->stolenIfLanded;
        away = r->awayIfLanded;
    } else if (r->fightMode == 1) {
        debug_log_line("A");
        stolen = away = false;
    } else if (r->fightMode == 2) {
        debug_log_line("B");
        stolen = true;
        away = false;
    } else if (r->fightMode == 3) {
        debug_log_line("C");
        stolen = false;
        away = true;
    }
    // Stolen is tested first, so it wins if both flags are set.
    if (stolen) {
        debug_log_line("3");
        TackleBox* box = h->tackle;
        // The lure is taken from the host's box too. A failure is only logged, and on_lure_stolen
        // still runs.
        if (!box || !box->activeLure() || box->removeLureRecord(box->activeLure()) != 0)
            debug_log_line("Lure not found!");
        h->on_lure_stolen(r);
    } else if (away) {
        debug_log_line("2");
        h->on_fish_got_away(r);
    } else {
        debug_log_line("1");
        h->add_catch(r, sender->version);
    }
}

// GAME_TIME_REQ (38): 12 the client's stamp, echoed with the clock.
void GameServer::handleGameTimeReq(GameClientInfo* sender, NetMessage* message) {
    uint32_t stamp = 0;
    if (!sender || value_message_read(payload_of(message), size_of(message), GAME_TIME_REQ,
                                      &stamp) != MESSAGE_OK)
        return;
    // Without a lake or game the answer still goes out, with clock 0.
    uint32_t clock = 0;
    if (linkedLake && linkedGame) {
        // The clock counts hundredths of a second and update supplies the whole seconds: with
        // 12345 and an update result of 123, the sum is 45 + 12300 = 12345.
        const int32_t hundredths = linkedGame->clock % 100;
        clock = static_cast<uint32_t>(hundredths + 100 * linkedGame->update());
    }
    sendPayload(sender, pair_message_write(GAME_TIME_RESP, stamp, clock), false, false);
}

// PLAYER_CLOSED_LAKE_MSG (40): 12 the human index, -1 a spectator leaving.
void GameServer::handleClosedLake(GameClientInfo* sender, NetMessage* message) {
    uint32_t value = 0;
    if (!sender || value_message_read(payload_of(message), size_of(message), PLAYER_CLOSED_LAKE_MSG,
                                      &value) != MESSAGE_OK)
        return;
    const int32_t given = static_cast<int32_t>(value);
    // Restarting the watchdog together with the state and percentage gives the client a fresh
    // loading period for the next game.
    auto backToLobby = [&] {
        sender->gameState = 0;
        sender->loadingPercent = 0;
        sender->startLoadingWatchdog();
    };
    if (given == -1) {
        // Only a spectator may use -1; from a player it changes nothing.
        if (sender->spectator) backToLobby();
        return;
    }
    human* h = senderHuman(sender, given,
                           "handle_PLAYER_CLOSED_LAKE_MSG: Client action with wrong human id");
    // The client returns to the lobby even if his human is gone. In that case the others just get
    // the closing message, since there is no human to take out.
    backToLobby();
    if (h)
        takeHumanOutOfGame(sender, h);
    else
        sendClosedLakeExcept(sender->humanIndex, sender);
    // Sent last, so the game info already shows the sender back in the lobby.
    sendGameInfoAll();
}

// JOIN_GAME_REQ (41): answered with JOIN_GAME_RESP 0 (joined) or a refusal.
void GameServer::handleJoinGame(GameClientInfo* sender, NetMessage*) {
    if (!sender) return;
    uint32_t answer = 0;
    // A spectator takes no participant's place, even from the machine of a
    // player who has just left.
    PlayerSeat* seat = protocolLevel >= 53 && !sender->spectator ? findSeat(sender) : nullptr;
    const int32_t now = static_cast<int32_t>(gameTimer ? gameTimer->currentTime : 0);
    // A flagged seat marks a returning player, who gets the shorter time limit below.
    const bool saved = seat && seat->flag;
    const int32_t secondsLeft = linkedGame ? linkedGame->clock / 100 : 0;
    // The first matching refusal is the one sent: 1 not in the game, 3 name already playing, 5
    // seat saved too recently, 2 no game or too little time, 4 too many joins. A seat saved at
    // 100000 refuses at 112000, as 12000 is below 15000.
    if (!sender->inGame) {
        answer = 1;
    } else if (linkedGame && linkedGame->findPlayerByName(sender->name)) {
        answer = 3;
    } else if (saved && now - seat->saveTime < 15000) {
        // A clock of 4500 is 45 seconds: too late for a newcomer, who needs more than 60, but
        // enough for a returning player, who needs more than 10.
        answer = 5;
    } else if (!linkedGame || secondsLeft <= (saved ? 10 : 60)) {
        answer = 2;
    } else if (protocolLevel == 52 && joinCount(sender->address, sender->machineId) >= 3) {
        answer = 4;
    }
    sendPayload(sender, value_message_write(JOIN_GAME_RESP, answer), false, true);
    if (answer != 0) return;
    // Only an accepted join changes the state and is counted, so refusals do not use up the three
    // joins of protocol 52.
    sender->gameState = 1;
    countJoin(sender->address, sender->machineId);
    // A seat exists only from protocol 53 on; its stored rods go back to the player after the
    // acceptance.
    if (seat) sendRodSetup(sender, seat);
}

// BAIT_USAGE_MSG (50): ten amounts; they only go down.
void GameServer::handleBaitUsage(GameClientInfo* sender, NetMessage* message) {
    if (!sender) return;
    if (gamePhase_ != 3) {
        debug_log_line("Message discarded (bait usage), not in game.");
        return;
    }
    int16_t amounts[10];
    if (bait_usage_read(payload_of(message), size_of(message), amounts) != MESSAGE_OK) return;
    human* h = g_humanList ? g_humanList->findByName(sender->name) : nullptr;
    if (!h || !h->tackle) return;
    for (int32_t i = 0; i < 10; ++i) {
        BaitItem* bait = h->tackle->bait(i);
        // With 12 on the host, a report of 9 sets 9, 15 is ignored and -3 sets 0.
        if (bait && amounts[i] < bait->amount()) bait->setAmount(std::max<int32_t>(amounts[i], 0));
    }
}

// LURE_LOST_MSG (51): 12 group, 16 index.
void GameServer::handleLureLost(GameClientInfo* sender, NetMessage* message) {
    if (!sender) return;
    if (gamePhase_ != 3) {
        debug_log_line("Message discarded (lure lost), not in game.");
        return;
    }
    uint32_t group = 0, index = 0;
    if (pair_message_read(payload_of(message), size_of(message), LURE_LOST_MSG, &group, &index) !=
        MESSAGE_OK)
        return;
    human* h = g_humanList ? g_humanList->findByName(sender->name) : nullptr;
    // Both numbers are unsigned, so a negative value from the wire turns huge and fails the same
    // upper bounds.
    if (!h || !h->tackle || group > 2 || index > 15) return;
    h->tackle->removeLure(static_cast<int32_t>(group), static_cast<int32_t>(index));
}

// FISH_BAG_ERROR_MSG (55): both bags into debug.log, once per client and game.
void GameServer::handleFishBagError(GameClientInfo* sender, NetMessage* message) {
    if (!sender) return;
    FishBagError report;
    if (fish_bag_error_read(payload_of(message), size_of(message), &report) != MESSAGE_OK) return;
    if (std::find(fishErrorReported_.begin(), fishErrorReported_.end(), sender->clientKey) !=
        fishErrorReported_.end())
        return;
    // The key is noted once the report has parsed, so a malformed message does not use up the
    // client's one report.
    fishErrorReported_.push_back(sender->clientKey);
    pussi own, held;
    int32_t size = static_cast<int32_t>(report.own.size);
    // size is passed by address and may come back changed, so it is set again before the second
    // bag.
    own.deserialize(report.own.data, report.own.size, &size, true);
    size = static_cast<int32_t>(report.reported.size);
    held.deserialize(report.reported.data, report.reported.size, &size, true);
    float version = 0.0f;
    // Version v0.93 counts as automatic and v0.92 does not; the bound just under 0.93 leaves room
    // for float rounding. A version text that does not parse counts as automatic.
    const bool automatic = std::sscanf(sender->version, "v%f", &version) != 1 || version >= 0.9299f;
    FILE* f = debug_log_open_locked();
    // If the log cannot be opened, the chat notice and the flag below are skipped too.
    if (!f) return;
    if (raceRecord_)
        std::fprintf(f, "FishError Lake: %s (%d min)\nStart time: %d.%d. %d:%02d\n",
                     raceRecord_->lakeDisplayName, raceRecord_->length, raceRecord_->day,
                     raceRecord_->month, raceRecord_->hour, raceRecord_->minute);
    std::fprintf(f, "Player %s (%s) reported fish bag mismatch:\n", sender->name, sender->version);
    std::fprintf(f, "Fish Bag content from client:\n");
    own.dump(f);
    std::fprintf(f, "Fish Bag content from host:\n");
    held.dump(f);
    std::fprintf(f, "Client catch debug count: %d\n", report.catchesReported);
    std::fprintf(f, "%s\n", std::string(77, '-').c_str());
    // The log was opened locked and has to be closed by its matching call; no return lies between
    // the two.
    debug_log_close_locked(f);
    // Reports from older versions end with the log entry and are not announced in the chat.
    if (!automatic) return;
    char text[300];
    std::snprintf(text, sizeof text,
                  "Client fish count mismatch reported automatically by %s. GAME HOST: When "
                  "restarting the game next time, answer YES to send automatic report.",
                  sender->name);
    sendPublicChat("Automatic report", text, true, nullptr);
    g_fishErrorsThisRun = 1;
}

// ROD_SETUP_MSG (62): the rods of the sender's seat.
void GameServer::handleRodSetup(GameClientInfo* sender, NetMessage* message) {
    if (!sender) return;
    RodSetupBody rods;
    if (rod_setup_read(payload_of(message), size_of(message), &rods) != MESSAGE_OK) return;
    // Rods are kept by seat, not by client record, so handleJoinGame can send them back on a later
    // join; without a seat the message is dropped.
    PlayerSeat* seat = findSeat(sender);
    if (!seat) return;
    seat->selectedRod = rods.selected;
    for (int32_t i = 0; i < 4; ++i) {
        // The seat stores one row per property and one column per rod: group 1, index 5 on rod 2
        // becomes rods[0][2] = 1 and rods[1][2] = 5.
        seat->rods[0][i] = rods.group[i];
        seat->rods[1][i] = rods.index[i];
        seat->rods[2][i] = rods.bait[i];
        seat->rods[3][i] = rods.settings[i];
    }
}
