#pragma once
// human: every person of a game on the ice, the player's own figure, the
// computer fishermen, team members and remote players. A human owns its
// figure (a Hier_obj), its walker machine (which turns walk orders into
// routes the lake finds) and its computer-fisherman machine, its catch bag,
// its tackle box and the bookkeeping of walking, drilling and fishing.
//
// Positions are lake units: x, y on the ice and z the terrain height there.
// Headings are degrees, 0 toward growing y and 90 toward growing x.

#include <cstdint>
#include <vector>

#include "core/list.h"
#include "core/message_router.h"
#include "core/state_machine.h"
#include "core/timer.h"
#include "lake/bite_curve.h"
#include "lake/tackle_setup.h"
#include "people/people_game.h"
#include "people/pussi.h"
#include "people/speech_rules.h"

class PeopleGame;
class Hier_obj;
class lake;
class obj_3d;
class TackleBox;
class Cup;
class HumanSyncRecord;

// Control kinds.
constexpr int32_t HUMAN_CONTROL_LOCAL = 0;
constexpr int32_t HUMAN_CONTROL_COMPUTER = 1;
constexpr int32_t HUMAN_CONTROL_REMOTE = 2;

// Walker states and events.
constexpr int32_t HUM_STATE_ID_IDLE = 0;
constexpr int32_t HUM_STATE_ID_FINDING = 1;
constexpr int32_t HUM_STATE_ID_ROUTE = 2;
constexpr int32_t WALK_EVENT_ROUTE_FOUND = 0;
constexpr int32_t WALK_EVENT_NO_ROUTE = 1;
constexpr int32_t WALK_EVENT_WALK_TO = 2;
constexpr int32_t WALK_EVENT_STOP = 3;
constexpr int32_t WALK_EVENT_WAYPOINT = 4;
constexpr int32_t WALK_EVENT_GIVEN_ROUTE = 5;

// Computer-fisherman events.
constexpr int32_t AI_EVENT_START = 0;
constexpr int32_t AI_EVENT_END_OF_ROUTE = 1;
constexpr int32_t AI_EVENT_FISHING_MOVE = 2;
constexpr int32_t AI_EVENT_STANDING_MOVE = 3;
constexpr int32_t AI_EVENT_STEP_TIMER = 4;
constexpr int32_t AI_EVENT_WAIT_TIMER = 5;
constexpr int32_t AI_EVENT_JIG_TIMER = 6;
constexpr int32_t AI_EVENT_MOVE_ON_TIMER = 7;
constexpr int32_t AI_EVENT_BITE_MISSED = 8;
constexpr int32_t AI_EVENT_FISH_ON = 9;
constexpr int32_t AI_EVENT_ROUTE_FOUND = 10;
constexpr int32_t AI_EVENT_NO_ROUTE = 11;
constexpr int32_t AI_EVENT_HOLE_TAKEN = 12;
constexpr int32_t AI_EVENT_TIME_TO_GO_HOME = 13;
constexpr int32_t AI_EVENT_NEW_TARGET = 14;
constexpr int32_t AI_EVENT_MOVE_53 = 15;

// Router message types of the route protocol.
constexpr int32_t HUMAN_MSG_ROUTE_REQUEST = 1;
constexpr int32_t HUMAN_MSG_ROUTE_ANSWER = 2;

constexpr int32_t HUMAN_BITE_RING = 64;

// One bite that a game host granted to this human: the drawn check values
// of the lake's BiteRecord with what bit and where.
struct HumanBiteRecord : public BiteRecord {
    BiteResult bite;
    int32_t catchX = 0, catchY = 0, catchDepth = 0;
    int32_t baitLife = 0;
    uint8_t lureStolen = 0;
    int32_t outcome = 0; // 2 the lure was stolen, 3 the fish got away
    // The host's draw of what happens to a hooked fish, and whether its
    // catch was already reported (a bite is taken once).
    uint8_t stolen = 0, gotAway = 0, stolenIfLanded = 0, awayIfLanded = 0;
    int32_t fightMode = 0;
    uint8_t reported = 0;
};

class human : public MessageClient {
public:
    explicit human(int32_t appearanceType = 0);
    ~human() override;

    // ---- object, appearance, registry helpers (human.cpp) ----
    int processMessage() override;
    void set_type(int32_t appearanceType);
    int order_walk_to(int32_t tx, int32_t ty);
    void create_ground_ring();
    void show_marker(bool on);
    void set_posture(int32_t value);
    void stop_action_sound();
    bool find_free_spot_around(int32_t cx, int32_t cy, int32_t radius, int32_t* outX,
                               int32_t* outY);
    void remove_shown_fish();
    void drain_messages();
    void drain_walk_events();
    // Queues a walker event (the machine owns it from then on).
    void post_walk(StateEvent* event);
    // Queues a computer-fisherman event; nothing unless the control kind is 1.
    void post_ai_event(int32_t id);
    // A new route request to (tx, ty): the request id advances, the walk
    // target becomes the destination.
    void request_route(int32_t tx, int32_t ty);
    // Takes a given route (walker event 5).
    void take_given_route(StateEvent* event);

    // ---- movement (human_movement.cpp) ----
    int update(int32_t ms);
    int request_walk(int32_t tx, int32_t ty);
    int post_walk_event(int32_t px, int32_t py, int32_t heading, List* route);
    int walk_toward(int32_t wx, int32_t wy, bool last);
    int stop_walking();
    int end_walk(bool reserve);
    int walk_to(int32_t px, int32_t py, int32_t heading);
    void send_stop();
    void send_walk_segment(bool withPending);
    void relay_walk_segment(bool withPending);
    void on_target_hole_taken();
    int join_game(PeopleGame* g, int32_t cupPlayerIndex, Cup* cup);
    int join_lake(lake* lk);
    int leave_lake();
    int pick_start_position(int32_t* outX, int32_t* outY);
    int set_position(int32_t px, int32_t py);
    int set_position_and_heading(int32_t px, int32_t py, double h);
    bool is_in_start_area();
    int32_t index() const;
    const char* label_text(int32_t* lineCount, bool withName, bool withTeam);
    int32_t walk_home_seconds(int32_t fromX, int32_t fromY);
    void turn_toward(int32_t ms, double dx, double dy, bool hold);
    void step_walk(int32_t ms);
    void step_run(int32_t ms);
    void slide_toward(int32_t percent);
    void update_endurance(int32_t ms, int32_t moveAtStart);
    void set_endurance(double value, bool fogOnIce);
    void update_markers();
    // Move-class predicates.
    bool is_walking_anim() const;
    bool is_standing_anim() const;
    bool is_hole_anim() const;
    bool is_hole_action_anim() const;
    bool is_sitting_down() const;
    bool is_finishing_drill() const;
    // Preparing to drill or turning the auger (moves 6 to 17, or 6 set to
    // begin) with the end of the drilling still to come.
    bool is_drilling_anim() const;
    bool is_leaving_hole_anim() const;
    bool is_ending_take_up() const;
    // The figure's current and pending moves (-1 none).
    int32_t current_move() const;
    int32_t pending_move() const;
    int32_t move_count() const;
    // ms played in the current move, capped to its length minus 1.
    int32_t move_time() const;
    int32_t move_length() const;
    // Makes the move pending (played when the current one ends), when the
    // script has it.
    void request_move(int32_t move);
    // Switches to the move at once.
    void switch_move(int32_t move);
    void place_figure();

    // ---- drilling and hole actions (human_drilling.cpp) ----
    int fish_here();
    int begin_here();
    int check_spot_here();
    int take_place_at_hole(int32_t px, int32_t py, double h);
    void set_up_at_hole();
    void abandon_hole();
    void stand_up_from_hole();
    void leave_hole();
    void begin_take_up();
    void end_take_up();
    void resume_fishing();
    void set_next_anim(int32_t n);
    int play_idle_move();
    void select_drill(int32_t kind, bool announce);
    int32_t drill_kind() const;
    int32_t hole_kind() const;
    int32_t drill_mark_kind() const;
    int32_t bottom_hole_kind() const;
    void set_drill_pause(int32_t seconds);
    int32_t drill_pause_seconds() const;
    void refresh_drill_pause();
    void rebuild_gear_models();
    void set_drill_speeds(bool sixInch);
    bool spot_ahead_in_area();
    bool spot_ahead_is_shallow();
    void auger_spot(int32_t* outX, int32_t* outY, bool beside) const;
    void send_drill_choice(int32_t leave);
    void relay_spot_action(int32_t which);
    void send_drill_selection(int32_t kind);
    void relay_drill_selection(int32_t kind);
    void action_step();

    // ---- fishing behaviour, bites and catches (human_fishing.cpp) ----
    int set_control(int32_t kind);
    int create_tackle_box(int32_t gameLengthSeconds);
    int choose_fishing_spot();
    int choose_next_spot(int32_t* outX, int32_t* outY);
    bool sample_spots_around(int32_t cx, int32_t cy, int32_t inner, int32_t outer, int32_t count,
                             int32_t* outX, int32_t* outY, double* bestScore, double factor);
    bool spot_near_captain(int32_t* outX, int32_t* outY);
    void ai_tick();
    HumanBiteRecord* new_bite_record();
    HumanBiteRecord* find_bite_record(int32_t biteId);
    // The record's bite curve reaches its threshold at the reported time (ms
    // after the bite); false for an index outside the curve.
    static bool bite_record_is_catch(const HumanBiteRecord& record, int32_t reportedMs);
    int32_t add_catch(HumanBiteRecord* record, const char* reporterVersion);
    int on_fish_got_away(HumanBiteRecord* record);
    int on_lure_stolen(HumanBiteRecord* record);
    void show_caught_fish(int32_t species, int32_t weight);
    void update_shown_fish();
    void drop_fish_mark();
    void add_ice_mark(int32_t mx, int32_t my, int32_t angle);
    // Game seconds left; a large number without a game.
    int32_t seconds_left() const;

    // ---- network sync record (human_sync_record.cpp) ----
    // The host's record of where the human stands and what it does.
    void fill_sync_record(HumanSyncRecord* record);
    // A client puts the human where the record says; nothing off a lake.
    void apply_sync_record(const HumanSyncRecord& record);

    // ---- speech (human_speech.cpp) ----
    // The rule list of a voice; the same voice keeps the rules and their
    // spent uses. Returns 0.
    int build_speech_rules(int32_t newVoice);
    // A chance to speak about a catch or bite (null: none), a lost fish, a
    // stolen lure, a hooked fish or a chosen bait kind (-1 none); true when a
    // remark was played.
    bool speak(const BiteResult* record, int32_t gotAway, int32_t lureStolen, int32_t hooked,
               int32_t baitKind);
    // The idle speech timer; run first in every update.
    void idle_speech_tick();
    // What the rules are matched against now (the event flags left 0).
    SpeechSituation speech_situation(const BiteResult* record);

    // ---- appearance and identity ----
    int32_t appearanceType = 0;
    int32_t accessoryIndex = 1;
    int32_t voice = -1;
    int32_t controlKind = HUMAN_CONTROL_LOCAL;
    int32_t skill = 1;
    char name[200] = {};
    char teamName[200] = {};
    char extraLabel[100] = {}; // the tag shown in square brackets
    int32_t routerId = 0;
    int32_t registryIndex = -1;
    int32_t placeOrder = 0;
    uint8_t followCaptain = 1;
    int32_t specialCharacter = 0;
    int32_t teamIndex = 0;
    uint8_t inGame = 1;
    uint8_t announce = 0;
    int32_t greetingIndex = 0; // the HUD's greeting bookkeeping
    uint8_t showCatch = 0;

    // ---- placement ----
    lake* onLake = nullptr;
    PeopleGame* game = nullptr;
    int32_t x = 14000, y = 14000, z = 0;
    double px = 14000.0, py = 14000.0, pz = 0.0; // the stepping copy
    double heading = 0.0;
    double headingSin = 0.0, headingCos = 1.0;
    int32_t figureHandle = -1;
    int32_t markerHandle = -1;
    int32_t ringHandle = -1;
    int32_t shownFishHandle = -1;
    int32_t augerHandle = -1;
    int32_t backpackHandle = -1;
    int32_t startX = 0, startY = 0;

    // ---- walking ----
    StateMachine walker;
    List* route = nullptr; // RouteWaypoint*
    int32_t waypointX = 14000, waypointY = 14000;
    int32_t targetX = 14000, targetY = 14000;
    int32_t orderedX = 0, orderedY = 0;
    uint8_t ownTarget = 1;
    List* presetRoute = nullptr;
    double walkHeading = 0.0;
    int32_t movementMode = 0; // 0 walking, 1 arriving, 2 stopped
    uint8_t waypointReached = 0;
    uint8_t atFinalTarget = 0;
    uint8_t escape = 0;
    int32_t routeRequestId = 0;
    int32_t answeredId = 0;
    int32_t pendingCommand = 0; // 0 none, 1 walk when standing, 2 leave once the line is up
    int32_t pendingX = 0, pendingY = 0;
    uint8_t pendingLast = 0;
    int32_t holeTargetX = 0, holeTargetY = 0;
    uint8_t walkingToHole = 0;
    int32_t slideStartX = -1, slideStartY = -1;
    double lastStep = 0.0;
    double receivedHeading = 0.0;
    int32_t lastMove = -1;
    int32_t lastFootprintMove = -1;
    uint8_t noRun = 0;
    uint8_t running = 0;
    double endurance = 1000.0;
    double previousEndurance = 1000.0;
    double lastEnduranceSent = 1000.0;
    double predictedEndurance = 1000.0;
    int32_t enduranceEvent = 0;
    uint8_t fogOnIce = 0;
    uint8_t fogOnIceCopy = 0;
    double enduranceThreshold = 200.0;

    // ---- computer fisherman ----
    StateMachine ai;

    // ---- hole, fishing and gear ----
    int32_t hole = -1;
    uint8_t bigHole = 0;
    int32_t posture = 2;
    int32_t fishingMode = 0;
    int32_t drillStage = 0;
    uint32_t stageTime = 0;
    int32_t drillPause = 0;
    uint8_t leaveAfterDrilling = 0;
    uint8_t shallowSpot = 0;
    int32_t commandX = 0, commandY = 0;
    uint32_t commandTime = 0;
    int32_t fishingDepth = 0;
    int32_t spotAlternation = 0;
    uint8_t timeWarning = 0;
    // Catch statistics of the current spot and the run of fish not counted.
    int32_t spotCount = 0, spotTotal = 0, spotLargest = 0;
    int32_t notCountedRun = 0;
    int32_t shownSpecies = 0, shownWeight = 0;
    pussi bag;
    TackleBox* tackle = nullptr;
    HumanBiteRecord bites[HUMAN_BITE_RING];
    int32_t newestBite = HUMAN_BITE_RING - 1;
    int32_t biteCounter = 1;
    uint32_t lastBiteTime = 0;
    uint32_t lastCatchTime = 0;
    BiteResult biteResult;
    obj_3d* augerModel = nullptr;
    obj_3d* augerShadow = nullptr;
    int32_t augerX = 0, augerY = 0;
    int32_t augerAngle = 0;
    int32_t augerBias = 0;
    obj_3d* backpackModel = nullptr;
    obj_3d* backpackShadow = nullptr;
    int32_t backpackX = 0, backpackY = 0, backpackZ = 0;

    // ---- display and sound ----
    Hier_obj* model = nullptr;
    obj_3d* ringModel = nullptr;
    obj_3d* markerModel = nullptr;
    uint8_t ringShown = 0;
    uint8_t markerShown = 0;
    uint8_t markerBobs = 0;
    float markerScale = 0.6f;
    Hier_obj* shownFish = nullptr;
    int32_t actionSound = -1;
    int32_t actionSoundStage = -1;
    int32_t speechSound = -1;
    uint8_t speechEnabled = 0;
    std::vector<HumanSpeechRule> speechRules;
    TimerHandle fishTimer = 0;
    int32_t fishTimerValue = 0;
    TimerHandle speechTimer = 0;
    TimerHandle takeUpTimer = 0;
    TimerHandle moveOnTimer = 0;
    TimerHandle jigTimer = 0;
    TimerHandle waitTimer = 0;
    TimerHandle stepTimer = 0;
    TimerHandle biteTimer = 0;

    // ---- values the update keeps for the next AI tick ----
    uint8_t wasMove24 = 0, wasMove5 = 0, wasMove53 = 0;
    uint8_t wasPlayStarted = 0;
    uint32_t startSignalTime = 0;
    int32_t startSignalDelay = -1;

    // Kept for the hole view: the drill type in hand.
    int32_t currentDrill = 0;

private:
    void init();
    void load_model();
    void apply_appearance_files(char* texture, int32_t textureSize);
};

// Program-wide count of humans made; never reset.
extern int32_t g_humanCounter;
// The local player's own human; null outside a game.
extern human* g_ownHuman;
// The smallest weight (g) a fish of the species must have to count; the
// whitefish of clients of version 1.7.2 or older needs 90 g.
int32_t minimum_catch_weight(int32_t species, const char* reporterVersion);
// The move the human's figure plays (-1 none): what the lake asks of a
// person near a hole (0..5 and the running steps 30, 31 are quiet moves).
int32_t human_animation_state(const human* person);
// The fish models are made for the hole view's close-up, in millimetres at
// their weight's scale; on the lake a man 180 cm tall is 360 units, so a
// shown fish scaled by this keeps its real length beside the figure.
constexpr double SHOWN_FISH_LAKE_UNITS_PER_MM = 0.2;
// The draw scale (x, y, z) of a caught fish shown over its catcher: by the
// species' size classes at the weight, in lake units, fading out while the
// show's timer (0..1000) passes 900; zeros for an unknown species.
void shown_fish_scale(int32_t species, int32_t weight, int32_t timerValue, float out[3]);
// What the human says in the HUD (speech kind, species and grams or -1);
// nothing without a HUD.
void human_say(human* who, int32_t kind, int32_t species, int32_t weight);
