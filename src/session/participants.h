#pragma once
// The participants of a game, created on the participants task once the
// lake is built: one task body per kind of game, the opponent roster of the
// single competition, the set-up of the own human, the rings teams start
// on, the profile's tackle and the cars parked on the ice. Every body runs
// on its worker while the main thread only polls; it writes its progress
// 0..1 and returns 0, or -1 when it could not load its participants.

#include <cstdint>

class CupPlayer;
class Game;
class TackleBox;
class ThreadTask;
class human;
class lake;

// ---- the opponent roster of the single competition ----
constexpr int32_t ROSTER_SIZE = 19;
constexpr int32_t ROSTER_POOL = 17; // the first entries, three drawn per game
constexpr int32_t SINGLE_GAME_OPPONENTS = 5;
constexpr int32_t ROSTER_NAME_SIZE = 51;

struct RosterEntry {
    char name[ROSTER_NAME_SIZE]; // Latin-1
    char kind;                   // 'M' or 'F'
};

extern const RosterEntry g_opponentRoster[ROSTER_SIZE];
// The opponents of one single competition: the two fixed roster entries,
// then three different entries drawn from the pool, names in the game
// character set.
void draw_single_game_opponents(RosterEntry out[SINGLE_GAME_OPPONENTS]);
// The skill range [low, high) of single-game opponent j.
void single_game_opponent_skill_range(int32_t j, int32_t* low, int32_t* high);

// The special role 1..4 an opponent of a cup of type 13 takes when its name
// (game character set) is one of the four role names; 0 otherwise.
int32_t special_role_of_name(const char* name);
extern const char* const g_specialRoleNames[4]; // Latin-1

// ---- participants task bodies ----
int32_t load_single_game_participants(ThreadTask* task);
int32_t load_practice_participants(ThreadTask* task);
int32_t load_team_captain_participants(ThreadTask* task);
int32_t load_cup_participants(ThreadTask* task);
int32_t load_host_participants(ThreadTask* task);
int32_t load_client_participants(ThreadTask* task);
// The human of a cup player of the network client's cup: the existing one,
// else a prepared spare (usePrepared), else a new one; named, controlled
// and bound to the lake and the game as the player is. The player of this
// machine becomes the own human with the host's rod set-up, or the
// profile's tackle.
human* create_human_for_cup_player(CupPlayer* player, bool usePrepared, human* existing);

// ---- shared operations ----
// The host's human of a participant of its cup: its look, names, tackle
// and control (the own human, a remote player or a computer fisherman).
human* create_host_human_for_cup_player(CupPlayer* player);
// The participant's lures (a lure not owned comes off the rods), baits,
// rods, augers and the auger size on the human's tackle box.
void apply_cup_player_tackle(human* person, const CupPlayer* player);
// The own human of a single game or a practice, on the lake and in the game.
human* create_own_human(Game* game, lake* lk);
// Hands the own human to the ice-hole view and makes the view follow it;
// the task's progress reaches 1.
void finish_participants(ThreadTask* task);
// The cars on the ice: a row of eight on Peräjärvi in the lake check run,
// one on a road in a cup of type 13.
void add_lake_cars();
// The own human's tackle from the current profile (and the challenge
// level's forced rod).
void apply_profile_tackle(TackleBox* box);
// The old and fresh hole marks of a practice morning at temperature T and
// start hour H, drawn.
void practice_hole_mark_counts(int32_t temperature, double startHour, int32_t* oldMarks,
                               int32_t* freshMarks);

// Puts the human on the next place of its ring inside the game's start
// area. Call 0 of a series builds the rings, the last call frees them;
// nothing happens for ring >= rings.
void place_in_start_ring(human* person, int32_t call, int32_t calls, int32_t rings, int32_t ring,
                         int32_t perRing, int32_t baseRadius, bool markLeader);

// ---- the spare human of network games ----
void start_own_human_task();
// The prepared human with the appearance, or null while it is being built
// or when none is ready; a new preparation starts at once.
human* take_prepared_human(int32_t appearance);
void stop_own_human_task();
// Frees a prepared human nobody took (at shut-down, after the task stopped).
void free_prepared_human();
