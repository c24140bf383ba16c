/*
 * Writes the play log: the start and exit of a run, competitions, players coming and going, and
 * the final results, with most of these steps also reported to the play statistics. playlog_init
 * has to come first, since it sets the paths and the session start; playlog_end_run clears the
 * state so that a new run can be logged. The competition start functions set the clock that the
 * later minute lines measure from. results_write_logs takes a snapshot through results_collect and
 * hands it to the text, JSON and play log writers.
 */
#include "netplay/web/play_log.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "career/cups/cup.h"
#include "core/charset.h"
#include "core/folders.h"
#include "core/game_clock.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "core/version.h"
#include "host/web/play_log_file.h"
#include "host/web/result_log.h"
#include "lake/lake_file.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "online/play_stats.h"
#include "people/human.h"
#include "people/pussi.h"
#include "session/game.h"
#include "session/player.h"
#include "ui/states/menu_services.h"

namespace {

// Game clock values in milliseconds, set by playlog_init and by competition_begins; minutes_since
// turns them into minutes.
uint32_t g_sessionStart = 0;
uint32_t g_competitionStart = 0;
int32_t g_competitions = 0;
// The start line of this run is written (the start screen comes back).
bool g_runLogged = false;

uint32_t game_clock_now() {
    return g_gameTime.load();
}

int32_t minutes_since(uint32_t start) {
    // Whole minutes, rounded down: 119999 ms gives 1. The subtraction is unsigned, so it stays
    // right when the clock wraps.
    return static_cast<int32_t>((game_clock_now() - start) / 60000u);
}

const char* english_game_type(int32_t type) {
    // The names of the game types stand in the text table one after another from entry 389, so
    // type 2 reads entry 391. English is used whatever language the player reads, to keep the log
    // uniform.
    return g_textTable ? g_textTable->getTextIn(LANG_ENGLISH, 389 + type) : "";
}

const char* ice_text(bool slippery) {
    return slippery ? "Slippery ice" : "Normal ice";
}

// A competition began: counted, timed and told to the play statistics.
void competition_begins(int32_t statsEvent) {
    ++g_competitions;
    g_competitionStart = game_clock_now();
    stats_event(statsEvent);
}

// The line with its minutes since the competition began.
void write_minutes_line(const char* form) {
    stats_event(STATS_BACK_TO_MENUS);
    char line[128];
    std::snprintf(line, sizeof line, form, minutes_since(g_competitionStart));
    playlog_write_line(line);
}

// A line of the chat log (UTF-8, as the chat log is kept since its conversion).
void append_chat_log(const char* text) {
    // The converted text is a heap block that this function owns and frees below, also when the
    // file cannot be opened. If the conversion gives null, an empty line is written.
    char* utf8 = charset_game_to_utf8(text);
    const std::string path = static_path("/chatlog.txt");
    if (FILE* f = file_open(path.c_str(), "at")) {
        std::fprintf(f, "%s\n", utf8 ? utf8 : "");
        file_close(f);
    }
    std::free(utf8);
}

} // namespace

void playlog_init() {
    // Further calls do nothing until playlog_end_run clears the flag, so the start line and the
    // session clock are set once per run.
    if (g_runLogged) return;
    g_runLogged = true;
    // The paths and the statistics folder are set before the first event and the first line, which
    // depend on them.
    play_log_set_paths();
    stats_set_folder(data_root_path());
    stats_event(STATS_START);
    const std::string line = "\n\n--------------- NEW GAME STARTS (" +
                             std::string(PV_VERSION_TEXT) + ") " + time_stamp_text() +
                             "-------------------";
    playlog_write_line(line.c_str());
    g_sessionStart = game_clock_now();
}

void playlog_end_run() {
    g_runLogged = false;
    g_sessionStart = g_competitionStart = 0;
    g_competitions = 0;
    g_playLogPath.clear();
}

// Uses the session start and the competition count, so it has to run before playlog_end_run sets
// both to zero.
void playlog_game_exit() {
    stats_event(STATS_EXIT);
    char line[160];
    std::snprintf(line, sizeof line, "GAME EXIT. Play time: %d min. Total competitions: %d %s\n",
                  minutes_since(g_sessionStart), g_competitions, time_stamp_text().c_str());
    playlog_write_line(line);
}

void playlog_competition_started(Cup* cup) {
    if (!cup) return;
    // The number of finished races serves as the index of the race about to start: after two
    // finished races it is race 2, the third. The result may be null; the line then has no date
    // and no game type, and names normal ice.
    CupRace* race = cup->race(cup->countFinishedRaces());
    // The client is tested first, so a process that has both a client and a server is logged as a
    // LAN client.
    const char* kind = g_gameClient ? "LAN CLIENT" : g_gameServer ? "LAN SERVER" : "CUP";
    static const char* const difficulties[] = {"Easy", "Medium", "Hard"};
    const char* difficulty =
        cup->difficulty >= 0 && cup->difficulty <= 2 ? difficulties[cup->difficulty] : "";
    char when[64] = "";
    if (race)
        std::snprintf(when, sizeof when, "%d.%d. %d:%02d", race->day, race->month, race->hour,
                      race->minute);
    char line[600];
    std::snprintf(line, sizeof line,
                  "New %s competition started: %s. (%s/ %d min/ %s / %s / %s) %s", kind,
                  g_lastChosenLakeName, when, cup->raceLength, difficulty,
                  race ? english_game_type(race->gameType) : "",
                  ice_text(race && race->weather.iceKind() == 1), time_stamp_text().c_str());
    playlog_write_line(line);
    // The same line goes to the chat log of the network game.
    if (g_settings && g_settings->ChatLogFile && (g_gameClient || g_gameServer))
        append_chat_log(line);
    // The four kinds of competition are consecutive events from STATS_KIND_FIRST: practice 0,
    // single player 1, cup 2 and network game 3. The first two are sent by
    // playlog_local_competition_started.
    competition_begins(g_gameClient || g_gameServer ? STATS_KIND_FIRST + 3 : STATS_KIND_FIRST + 2);
}

void playlog_local_competition_started(int32_t gameType, int32_t lengthIndex, int32_t seasonIndex,
                                       int32_t timeOfDayIndex, bool slipperyIce) {
    static const char* const lengths[] = {"10 min", "15 min", "30 min",
                                          "60 min", "90 min", "120 min"};
    static const char* const seasons[] = {"Autumn", "Winter", "Spring"};
    // The first two times of day share one name, so index 2 is "Day". The tables here must keep
    // the order of the indexes the caller passes; an index outside a table gives an empty text.
    static const char* const times[] = {"Morning", "Morning", "Day", "Evening", "Night"};
    // Game type 0 is practice, which is logged without a length whatever lengthIndex says. For
    // other types index 2 gives "30 min".
    const char* length = gameType == 0                         ? "- min"
                         : lengthIndex >= 0 && lengthIndex < 6 ? lengths[lengthIndex]
                                                               : "";
    const char* season = seasonIndex >= 0 && seasonIndex < 3 ? seasons[seasonIndex] : "";
    const char* time = timeOfDayIndex >= 0 && timeOfDayIndex < 5 ? times[timeOfDayIndex] : "";
    char line[600];
    std::snprintf(line, sizeof line, "New %s competition started: %s. (%s / %s / %s / %s/ %s) %s",
                  gameType != 0 ? "SINGLE PLAYER" : "PRACTICE", g_lastChosenLakeName, length,
                  season, time, english_game_type(gameType), ice_text(slipperyIce),
                  time_stamp_text().c_str());
    playlog_write_line(line);
    competition_begins(gameType == 0 ? STATS_KIND_FIRST : STATS_KIND_FIRST + 1);
}

void playlog_competition_aborted() {
    write_minutes_line("Competition aborted (%d min)");
}

void playlog_practice_ended() {
    write_minutes_line("Practice ended (%d min)");
}

void playlog_competition_accelerated() {
    write_minutes_line("Competition accelerated.. (%d min)");
}

void playlog_player_joined(const char* label, const char* address, uint32_t machineId,
                           const char* account, const char* version) {
    // This setting leaves out the join and leave lines; the competition lines are written
    // regardless of it.
    if (g_settings && g_settings->BuddyCompatiblePlaylog) return;
    std::string banName = play_log_clean(label, false);
    // The name is one argument of the command in the log line, and arguments are parted by spaces,
    // so "Old Bob" becomes "Old_Bob" there. The readable part of the line keeps the name with its
    // spaces.
    for (char& c : banName)
        if (c == ' ') c = '_';
    const std::string name = play_log_clean(label, false);
    const std::string where = play_log_clean(address, false);
    char line[900];
    // The texts come from the joining player, so each is cleaned before it enters the line; a line
    // feed in a name could otherwise begin a false log entry. The temporary strings live until
    // snprintf returns, so their pointers are valid here.
    std::snprintf(
        line, sizeof line, "--> %s joined the game (ip: %s). %s [/banaddress %s 60 %s %u %s] [%s]",
        name.c_str(), where.c_str(), time_stamp_text().c_str(), where.c_str(), banName.c_str(),
        machineId, play_log_clean(account, false).c_str(), play_log_clean(version, false).c_str());
    playlog_write_line(line);
}

void playlog_player_left(const char* label) {
    if (g_settings && g_settings->BuddyCompatiblePlaylog) return;
    char line[400];
    std::snprintf(line, sizeof line, "<-- %s left the game. %s",
                  play_log_clean(label, false).c_str(), time_stamp_text().c_str());
    playlog_write_line(line);
}

// Copies the running game's standings into plain data, so the writers need no access to the game's
// objects. Returns false and leaves *out alone when there is no game.
bool results_collect(ResultCompetition* out) {
    Game* game = g_game;
    if (!game) return false;
    *out = ResultCompetition();
    out->host = g_gameServer != nullptr;
    out->lake = game->lakeName;
    // "NoFile" stands for a lake without a file and is logged as an empty name.
    if (out->lake == "NoFile") out->lake.clear();
    out->gameDay = game->seasonDay;
    out->gameMonth = game->seasonMonth;
    out->startHour = game->startHour;
    out->lengthSeconds = game->defaultLength;
    out->gameType = game->gameType;
    out->gameTypeName = english_game_type(game->gameType);
    // One entry more than there are species, because species are numbered from 1; entry 0 stays
    // empty so that the number can be used as the index.
    out->speciesNames.assign(RESULT_LOG_SPECIES + 1, std::string());
    for (int32_t s = 1; s <= RESULT_LOG_SPECIES; ++s) {
        const char* name = species_name_finnish(s);
        out->speciesNames[static_cast<size_t>(s)] = name ? name : "";
    }
    List& list = game->standings;
    for (int32_t i = 0; i < list.count; ++i) {
        auto* p = static_cast<Player*>(list.itemAt(i));
        // Empty places in the standings are skipped, so a participant's index can be lower than
        // the place in the list. The order is kept.
        if (!p) continue;
        ResultParticipant r;
        // A std::string must not be built from a null pointer, so a missing name, team or nation
        // becomes an empty text.
        r.name = p->name() ? p->name() : "";
        r.team = p->teamName() ? p->teamName() : "";
        r.nation = p->extraLabel() ? p->extraLabel() : "";
        r.result = p->score;
        r.disqualified = !p->counts();
        r.holdsBiggest = p->biggestFish != 0;
        r.biggestSpecies = p->biggestFishSpecies;
        r.local = p->isLocal();
        r.computer = p->person && p->person->controlKind == HUMAN_CONTROL_COMPUTER;
        // A player without a bag keeps the default entries. Weights are asked for only where the
        // count is above zero.
        if (pussi* bag = p->catchBag()) {
            for (int32_t s = 1; s <= RESULT_LOG_SPECIES; ++s) {
                r.bag[s].count = bag->counters[s];
                if (r.bag[s].count <= 0) continue;
                r.bag[s].total = bag->species_weight(s);
                r.bag[s].heaviest = bag->species_biggest(s);
            }
        }
        out->participants.push_back(std::move(r));
    }
    return true;
}

void results_write_logs() {
    ResultCompetition c;
    // Without a game nothing is written, no event is sent and old result logs are not pruned.
    if (!results_collect(&c)) return;
    // The results text is in Finnish whatever the player reads.
    std::string text = results_text_build(c);
    stats_event(STATS_BACK_TO_MENUS);
    if (g_settings && g_settings->PlayLogFile) {
        playlog_write_line("Competition finished. Results:");
        playlog_write_line(text.c_str());
    }
    if (g_gameServer || g_gameClient) {
        // The time is read once, so the text and the JSON log carry the same end time even if the
        // minute changes between the two writes.
        const DateTime now = date_time_now();
        const ResultLogTime end{now.day, now.month, now.year, now.hour, now.minute};
        resultlog_write_txt(c, end);
        resultlog_write_json(c, end);
    }
    // Zero or fewer days means no pruning at all. It comes after the writing and also runs after
    // competitions that were not network games.
    if (g_settings && g_settings->ResultLogKeepDays > 0)
        resultlog_prune(g_settings->ResultLogKeepDays);
}
