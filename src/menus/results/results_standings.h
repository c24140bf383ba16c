#pragma once
// The bookkeeping of a game's results: the standings computed once and
// stored into the host's cup copy, the cup (its race result and prizes) and
// the challenge level; the network client's check of its own catches
// against the host's record; and the texts of one row of the standings
// table.

#include <cstdint>
#include <string>

class Game;
class Player;
class font;
class pussi;

// Shared by the results screens (and the screens that enter them).
extern uint8_t g_cupResultsReview; // an already played cup race is shown
extern Game* g_resultsOwnGame;     // a client's own game beside the rebuilt one
extern uint8_t g_resultsReady;     // the standings were computed and stored
extern uint8_t g_resultsTeamView;  // the table lists teams
extern int32_t g_resultsSelectedRow;

// The game's team flag: the standings list teams first.
bool results_game_team_flag();
// Computes the standings and stores them into the host's cup copy, the cup
// and the challenge level; once per results.
void results_compute_and_store();
// A challenge's placing value of a place: 1..3, else 256 (place 0 too).
int32_t results_challenge_placing(int32_t place);
// The two bags differ in the count or the weight of a species 1..32.
bool results_bags_differ(pussi* own, pussi* host);
// The client's check: the own participant in the host's game takes the
// host's qualification; when the host counts it as qualified (and the game
// is no area game) a bag that differs is reported to the host once. The
// number of reports sent (0 or 1).
int32_t results_client_bag_check(Game* hostGame, Game* ownGame, const char* ownName);

// The texts of one row of the standings table.
struct ResultsRowTexts {
    std::string place;  // "3." or "-"
    std::string score;  // "1234 g"
    std::string name;   // "[team] name, label", cut to fit with "."
    std::string fourth; // qualification, biggest fish or cup points
    int32_t fourthX = 490;
};
// nameFont measures the name (none: no cut); nameRoom is the room of the
// name and the score together.
ResultsRowTexts results_row_texts(Player* entry, int32_t gameType, int32_t resultKind, bool inCup,
                                  bool teamCup, bool teamView, font* nameFont, int32_t nameRoom);
// Cuts text one character at a time, ending in ".", until it fits.
std::string results_fit_text(const std::string& text, font* f, int32_t room);
