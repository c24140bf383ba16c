// What the host tells a game client while a game is loading and running:
// the start positions, the start, the other players' walks and actions,
// the sounds, the birds, the areas, the results and the restored bag of a
// re-joining player. Every handler checks that the game and the lake it
// touches are there; a message that does not read changes nothing.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/debug_log.h"
#include "core/text_table.h"
#include "lake/lake.h"
#include "lake/route_task.h"
#include "net/game_message_header.h"
#include "net/messages/connection_messages.h"
#include "net/messages/game_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "netplay/game_client.h"
#include "online/rec_updater.h"
#include "people/animal_net.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/human_sync_record.h"
#include "platform/clock.h"
#include "render/hier_moves.h"
#include "render/hier_obj.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "sound/sound_emitters.h"

namespace {

// Marks the host keeps to itself: the start place's signs.
bool private_mark(int32_t mark) {
    return mark == 13 || mark == 14 || mark == 15;
}

// How near x, y a hole must be for a remote player to sit at it.
constexpr int32_t HOLE_NEAR = 50;

// The body from offset 12 and its size.
const uint8_t* body_of(NetMessage* m, size_t* size) {
    // Offsets in the message layout count from the start of the frame; this turns 12 into the
    // matching place in the payload.
    const size_t at = frame_to_payload(12);
    // The negative test has to come first, since the cast would turn -1 into a huge length that
    // passes the second one.
    if (m->payloadLength < 0 || static_cast<size_t>(m->payloadLength) < at) {
        *size = 0;
        // Null means too short. A message that ends exactly at the offset gives a valid pointer
        // with size 0, so callers test the pointer and pass the size on.
        return nullptr;
    }
    *size = static_cast<size_t>(m->payloadLength) - at;
    return m->payload() + at;
}

// Indexes from the host are looked up through here. A negative index or a missing list gives null,
// which each caller has to check.
human* human_at(int32_t index) {
    return g_humanList && index >= 0 ? g_humanList->get(index) : nullptr;
}

// A NaN or infinite value drops the state as well, so the two never come from different messages.
// Both fog fields are set together to keep them equal.
void take_endurance(human* h, double value, uint8_t state) {
    if (!std::isfinite(value)) return;
    h->endurance = value;
    h->fogOnIce = h->fogOnIceCopy = state;
}

void log_number(const char* text, int64_t value) {
    char line[160];
    // The cast makes the argument match %lld on platforms where int64_t is a plain long.
    std::snprintf(line, sizeof line, "%s %lld", text, static_cast<long long>(value));
    debug_log_line(line);
}

// No game or weather lasts longer than a day (the practice's length): a
// time of the host's outside 0 to a day is held to it, so that the clock's
// hundredths and the timers' milliseconds stay in range.
constexpr int32_t LONGEST_GAME_SECONDS = 86400;

// Out-of-range values are logged and held to the nearer end: -5 becomes 0 and 90000 becomes 86400.
// At the upper end that is 8,640,000 hundredths or 86,400,000 milliseconds, both well within 32
// bits.
int32_t held_seconds(const char* what, int32_t seconds) {
    if (seconds >= 0 && seconds <= LONGEST_GAME_SECONDS) return seconds;
    char line[160];
    std::snprintf(line, sizeof line, "Client: %s of GAME_START_MSG out of range: %d", what,
                  seconds);
    debug_log_line(line);
    return seconds < 0 ? 0 : LONGEST_GAME_SECONDS;
}

} // namespace

// The answer is built first and queued at the end on every path, even when the message did not
// read or no game is there. Objects, humans and weather are then taken separately, each under its
// own conditions.
void GameClient::onInitPositions(NetMessage* m) {
    NetMessage* answer = message_of(header_message_write(SET_INIT_POSITIONS_RESP));
    game_message_request_ack(answer, &ackCounter);
    SetInitPositions s;
    SetInitPositionsParts parts;
    lake* lk = g_lake;
    Game* game = g_game;
    if (set_init_positions_read_parts(m->payload(), m->payloadLength, &s, &parts) != MESSAGE_OK) {
        debug_log_line("Object position exceeds message length");
    } else {
        if (!parts.objectsFit) {
            // Objects that do not fit leave the ice as it is, but the humans below are still
            // handled.
            debug_log_line("Object position exceeds message length");
        } else if (lk) {
            // The message carries the full set of objects, so the old ones go first; otherwise a
            // repeated message would double them.
            lk->clear_ice_objects();
            for (const LakeObjectEntry& e : s.objects)
                if (!private_mark(e.mark))
                    lk->add_ice_object(e.x, e.y, e.shape[0], e.shape[1], e.shape[2], e.mark, false,
                                       nullptr);
        }
        if (lk && game) {
            // Starts from what the parser found and turns false at the first record that does not
            // read. Records before that one are already applied and stay so; only the weather is
            // held back.
            bool whole = parts.humansWhole;
            for (const ByteSpan& span : s.humans) {
                HumanSyncRecord record;
                int32_t available = static_cast<int32_t>(span.size);
                if (!record.read(span.data, &available)) {
                    whole = false;
                    break;
                }
                if (human* h = human_at(record.index)) h->apply_sync_record(record);
            }
            // The weather goes over as one run from the first block's data with the summed size,
            // which relies on the blocks lying back to back in the payload.
            if (!whole)
                debug_log_line("Init objects message not complete!");
            else if (!s.weather.empty())
                game->receiveWeatherChanges(s.weather.front().data,
                                            s.weather.size() * INIT_WEATHER_BLOCK_SIZE);
        }
    }
    // During a reconnect the answer goes on the new connection.
    queue(answer, false, true);
}

void GameClient::onGameStart(NetMessage* m) {
    // A repeated start while playing is ignored; it would set the length again and put catchesSent
    // back to 0.
    if (joinState == 3) return;
    GameStartBody start;
    if (game_start_read(m->payload(), m->payloadLength, &start) != MESSAGE_OK) return;
    Game* game = g_game;
    if (game) {
        // These people left while the lake was loading, when onClosedLake could only note their
        // indexes. They are removed before the HUD starts the game.
        for (int32_t index : pendingRemovals)
            if (human* h = human_at(index)) game->removeHuman(h, true);
        if (start.hasClock) {
            const int32_t left = held_seconds("seconds left", start.secondsLeft);
            const int32_t countdown = held_seconds("countdown", start.countdown);
            game->setLength(left, countdown, false);
            game->syncWeatherSchedule(start.weatherChanges,
                                      held_seconds("weather seconds", start.weatherSeconds));
        }
        hud_start_game();
    }
    // Cleared even without a game, so old indexes cannot hit people of a later one. State 3 also
    // lets onHumanState through and makes onClosedLake remove people at once.
    pendingRemovals.clear();
    joinState = 3;
    catchesSent = 0;
}

void GameClient::onWalk(NetMessage* m) {
    if (!g_game) {
        debug_log_line("GameClient: Game is NULL (walk)");
        return;
    }
    WalkBody w;
    if (walk_read(m->payload(), m->payloadLength, &w) != MESSAGE_OK) return;
    human* h = human_at(w.human);
    // Only remote people are moved by the host; a walk for a human driven on this machine is
    // dropped.
    if (!h || h->controlKind != HUMAN_CONTROL_REMOTE) return;
    auto* route = new List();
    // Starts at 1 because point 0 is passed separately as the starting place: four points give a
    // route of three waypoints. The list and its waypoints are handed on with the event and not
    // touched here again.
    for (size_t i = 1; i < w.points.size(); ++i) {
        auto* p = new RouteWaypoint();
        p->x = w.points[i].x;
        p->y = w.points[i].y;
        route->append(p);
    }
    take_endurance(h, w.endurance, w.enduranceState);
    h->post_walk_event(w.points[0].x, w.points[0].y, w.heading, route);
}

// Two switches in a row: the codes in the first act on any human, including one driven here, and
// return. What is left reaches the second switch only for remote people, and unknown codes fall
// through both without effect.
void GameClient::onAction(NetMessage* m) {
    if (!g_game) {
        debug_log_line("GameClient: Game is NULL (action)");
        return;
    }
    ActionBody a;
    if (action_read(m->payload(), m->payloadLength, &a) != MESSAGE_OK) return;
    human* h = human_at(a.human);
    if (!h) {
        debug_log_line("Human not found (PLAYER_COMMAND_ACTION_MSG)");
        return;
    }
    const bool remote = h->controlKind == HUMAN_CONTROL_REMOTE;
    switch (a.code) {
    case 11:
    case 12:
        h->set_posture(a.code == 11 ? 1 : 0);
        return;
    case 13:
    case 14:
        // A negative wait means no new pause, and the current one stays.
        if (a.wait >= 0) h->set_drill_pause(a.wait);
        h->take_place_at_hole(a.x, a.y, a.z);
        // Code 14 differs from 13 only here: if no hole lies within HOLE_NEAR of the place, the
        // human is put into posture 0. The hole's coordinates are not used, only whether one was
        // found.
        if (a.code == 14 && h->onLake) {
            int32_t hx = 0, hy = 0;
            if (!h->onLake->nearest_hole(a.x, a.y, HOLE_NEAR, &hx, &hy)) h->set_posture(0);
        }
        return;
    case 31:
        h->add_ice_mark(a.x, a.y, a.z);
        return;
    default:
        break;
    }
    // The rest only moves the people this machine does not drive.
    if (!remote) return;
    switch (a.code) {
    case 2:
        h->stop_action_sound();
        h->walk_to(a.x, a.y, a.z);
        break;
    case 20:
        h->stop_action_sound();
        h->leave_hole();
        break;
    case 21:
        h->stop_action_sound();
        h->begin_take_up();
        break;
    case 22:
        // A human still in a hole animation is set up at the hole first, before the taking up
        // ends; code 23 does the same before fishing goes on.
        if (h->is_hole_anim()) h->set_up_at_hole();
        h->stop_action_sound();
        h->end_take_up();
        break;
    case 23:
        if (h->is_hole_anim()) h->set_up_at_hole();
        h->resume_fishing();
        break;
    case 40:
    case 41:
        h->select_drill(a.code == 40 ? 0 : 1, false);
        break;
    case 50:
        h->set_next_anim(a.value1);
        break;
    default:
        break;
    }
}

void GameClient::onSoundPlay(NetMessage* m) {
    SoundPlayBody s;
    lake* lk = g_lake;
    if (!lk || sound_play_read(m->payload(), m->payloadLength, &s) != MESSAGE_OK) return;
    // A volume that is NaN or infinite drops the whole sound before it reaches the emitters.
    if (!std::isfinite(s.volume)) return;
    // The instance number is the host's handle for this sound: onSoundStop later names the same
    // number to end it.
    lk->soundEmitters.playRemote(s.instance, s.sound, s.x, s.y, s.flag1, s.flag2,
                                 s.flag3 != 0 ? 1 : 0, s.emitter1, s.emitter2, s.flag4, s.emitter3,
                                 s.volume);
}

void GameClient::onSoundStop(NetMessage* m) {
    uint32_t instance = 0;
    lake* lk = g_lake;
    if (!lk ||
        value_message_read(m->payload(), m->payloadLength, SOUND_STOP_MSG, &instance) != MESSAGE_OK)
        return;
    lk->soundEmitters.stopRemote(static_cast<int32_t>(instance));
}

void GameClient::onGameTime(NetMessage* m) {
    uint32_t stamp = 0, clockValue = 0;
    if (pair_message_read(m->payload(), m->payloadLength, GAME_TIME_RESP, &stamp, &clockValue) !=
        MESSAGE_OK)
        return;
    // Kept even when the answer turns out too slow to set the clock, or when there is no game.
    hostClock = static_cast<int32_t>(clockValue);
    Game* game = g_game;
    if (!game) {
        debug_log_line("GameClient: Game is NULL (game time resp)");
        return;
    }
    // The clock runs down: the time the answer took is what it lost since.
    const int64_t trip = int64_t{static_cast<int32_t>(stamp)} - game->clock;
    if (trip < CLIENT_CLOCK_TRIP_LIMIT) {
        game->adjustClock(hostClock);
        game->update();
    } else {
        log_number("Too long ping time for game time req (ms):", trip * 10);
    }
}

// Index -1 stands for this client itself and ends its joining, dropping the kept rod set-up. Any
// other index is a human who left: noted while loading, removed at once while playing, ignored
// when not in a game.
void GameClient::onClosedLake(NetMessage* m) {
    uint32_t value = 0;
    if (value_message_read(m->payload(), m->payloadLength, PLAYER_CLOSED_LAKE_MSG, &value) !=
        MESSAGE_OK)
        return;
    const int32_t index = static_cast<int32_t>(value);
    if (index == -1) {
        joinState = 0;
        rodSetup_.reset();
        return;
    }
    if (joinState == 1 || joinState == 2) {
        pendingRemovals.push_back(index);
    } else if (joinState == 3 && g_game) {
        if (human* h = human_at(index)) g_game->removeHuman(h, true);
    }
}

// Zero lets the client in. Other values become a notice, and those without a case of their own
// share the general refusal set up before the switch.
void GameClient::onJoinGame(NetMessage* m) {
    uint32_t value = 0;
    if (value_message_read(m->payload(), m->payloadLength, JOIN_GAME_RESP, &value) != MESSAGE_OK)
        return;
    if (value == 0) {
        beginJoining();
        return;
    }
    int text = 234;
    const char* fallback = "This game cannot be joined afterwards.";
    switch (value) {
    case 2:
        text = 231, fallback = "Too late to join, game is about to end.";
        break;
    case 3:
        text = 232, fallback = "Joining is not possible. Name is already in use.";
        break;
    case 4:
        text = 233, fallback = "No access. Too many joining attempts in one game.";
        break;
    case 5:
        text = 235, fallback = "You can join in a few seconds. Please wait a moment and try again.";
        break;
    default:
        break;
    }
    // The text table comes first; the English line steps in when the entry is missing or empty.
    const char* shown = get_text(text);
    addNotice(shown && *shown ? shown : fallback);
}

void GameClient::onIntermediateResults(NetMessage* m) {
    // Equal counts as invalid too, since nothing would follow the header.
    if (m->payloadLength <= static_cast<int32_t>(frame_to_payload(12))) {
        debug_log_line("Invalid intermediate reults message!");
        return;
    }
    ByteSpan block;
    int64_t available = -1;
    // The order inside the condition matters: the comma expression sets available from the block
    // only after the message has read, and just before readMessage takes it by pointer.
    if (intermediate_results_message_read(m->payload(), m->payloadLength, &block) != MESSAGE_OK ||
        (available = static_cast<int64_t>(block.size),
         !intermediateResults.readMessage(block.data, &available))) {
        debug_log_line("Client: Error in deserialize of handle_INTERMEDIATE_RESULTS_MSG.");
        return;
    }
    GameHud* hud = g_game ? g_game->hud : nullptr;
    // Without a HUD the results are still kept in intermediateResults; only the display is
    // skipped.
    if (!hud) return;
    // Emptied first, so players missing from the new list do not linger from the last one.
    hud->results.clear();
    // The table is keyed by pointer, so the integer key is widened to pointer size and stored as
    // one. It is a number in disguise and must not be dereferenced.
    for (const ResultEntry& e : intermediateResults.entries())
        hud->results.setByPointer(reinterpret_cast<void*>(static_cast<intptr_t>(e.key)), e.value);
    hud->resultsSecondsLeft = intermediateResults.seconds;
    hud->showIntermediateResults();
}

void GameClient::onEndurance(NetMessage* m) {
    int32_t index = -1;
    float value = 0.0f;
    uint8_t state = 0;
    if (endurance_read(m->payload(), m->payloadLength, &index, &value, &state) != MESSAGE_OK)
        return;
    human* h = human_at(index);
    if (!h) {
        debug_log_line("Human not found (PLAYER_COMMAND_ENDURANCE_MSG)");
        return;
    }
    // Unlike onWalk there is no test for a remote human, so the host's value also reaches the own
    // one.
    take_endurance(h, value, state);
}

void GameClient::onEndOwnGame(NetMessage*) {
    GameHud* hud = g_game ? g_game->hud : nullptr;
    std::string member;
    // While another member is being viewed the message has no effect at all: ownGameEnded is set
    // only together with showing the HUD's screen.
    if (!hud || hud->viewedMemberName(&member)) return;
    hud->showQualified();
    ownGameEnded = 1;
}

void GameClient::onRecordsImprovements(NetMessage* m) {
    RecordsImprovements r;
    if (records_improvements_read(m->payload(), m->payloadLength, &r) != MESSAGE_OK) return;
    // One message id carries two things: progress reports, which end here, and the final result,
    // which is read below.
    if (!r.isResult()) {
        recordsProgress[0] = r.progress;
        recordsProgress[1] = r.hundred;
        if (g_game && g_game->hud) g_game->hud->showRecordsUpdate(r.progress);
        return;
    }
    // Read into a local first, so a block that fails leaves the last good improvements untouched.
    NetRecordsImprovements got;
    if (!got.readMessage(r.block.data, static_cast<int64_t>(r.block.size))) {
        debug_log_line("Client: Error in deserialize of handle_NET_RECORDS_IMPROVEMENTS_MSG.");
        return;
    }
    recordsImprovements = got;
    if (got.headerValue == REC_REPORT_SENT) {
        // The HUD gets the address of the member, not of got, which is gone when this handler
        // returns.
        if (g_game && g_game->hud) g_game->hud->showRecordImprovements(&recordsImprovements);
        return;
    }
    // Any other header value means the report did not go through; an empty notice means there is
    // nothing to tell the player.
    const std::string notice = record_report_failure_notice(got.headerValue);
    if (!notice.empty()) addNotice(notice.c_str());
}

void GameClient::onHumanState(NetMessage* m) {
    // While the lake is loading the message is dropped, not kept for later.
    if (joinState != 3) return;
    int32_t index = -1, species = 0, weight = 0;
    if (human_state_read(m->payload(), m->payloadLength, &index, &species, &weight) != MESSAGE_OK)
        return;
    human* h = human_at(index);
    if (!h) return;
    h->showCatch = 1;
    h->show_caught_fish(species, weight);
}

void GameClient::onCatchEntry(NetMessage* m) {
    human* own = g_ownHuman;
    if (!own || !g_game) return;
    CatchEntryBody e;
    if (catch_entry_read(m->payload(), m->payloadLength, &e) != MESSAGE_OK) return;
    int32_t size = 0;
    if (own->bag.deserialize(e.bag.data, e.bag.size, &size, true) != 0) return;
    // The catch times were the host's clock; this machine shows its own.
    platform::LocalTime now = platform::clock_local_time();
    // Host time first, local time second: with the host at 14:00 and this machine at 16:00, a fish
    // caught at 13:30 is shown as 15:30. This must follow deserialize, which brings in the times
    // to be shifted.
    own->bag.shift_catch_times(e.day, e.month, e.year, e.hour, e.minute, now.day, now.month,
                               now.year, now.hour, now.minute);
    // An empty bag is restored silently.
    if (own->bag.counters[PUSSI_COUNTER_FISH] > 0 && g_game->hud) g_game->hud->showRejoinRestored();
}

// This and the next two handlers only cut off the header; the bytes after it are read by the
// receiving function, which is given their size.
void GameClient::onBirdSpawn(NetMessage* m) {
    size_t size = 0;
    const uint8_t* body = body_of(m, &size);
    if (g_game && g_lake && body) bird_spawn_receive(g_game, g_lake, body, size);
}

void GameClient::onAnimalRoute(NetMessage* m) {
    size_t size = 0;
    const uint8_t* body = body_of(m, &size);
    // The lake is not passed on, but a route is still taken only when one is loaded.
    if (g_game && g_lake && body) animal_route_receive(g_game, body, size);
}

void GameClient::onAreas(NetMessage* m) {
    size_t size = 0;
    const uint8_t* body = body_of(m, &size);
    if (g_game && body) g_game->receiveAreas(body, size);
}

void GameClient::onHumanAnimation(NetMessage* m) {
    HumanAnimationBody a;
    if (human_animation_read(m->payload(), m->payloadLength, &a) != MESSAGE_OK) {
        debug_log_line("Client: refused HUMAN_ANIMATION_MSG.");
        return;
    }
    if (a.flag != 0 || !g_humanList) return;
    // The move record reaches to the end of the message: its length is what
    // came, not a length the record claims.
    auto apply = [&](human* h) {
        // A human without a model or moves is passed over silently; only a move that was offered
        // and refused is logged.
        if (h && h->model && h->model->moves &&
            !h->model->moves->set_move_from_message(a.move, a.record,
                                                    static_cast<int64_t>(a.recordSize)))
            debug_log_text_int("Client: move not taken from HUMAN_ANIMATION_MSG: ", a.move);
    };
    // Human -1 addresses everyone in the list. Other negative indexes come back as null from
    // human_at and do nothing.
    if (a.human != -1) {
        apply(human_at(a.human));
        return;
    }
    for (int32_t i = 0; i < g_humanList->count(); ++i)
        apply(g_humanList->get(i));
}
