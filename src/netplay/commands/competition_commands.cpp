// Chat commands that set up and steer the host's competitions: lake, length,
// game type and start place, who plays, the waits and timers, starting and
// stopping, computer bots, lures, names on the ice, the automatic host and
// its scripts.

#include <cstring>
#include <strings.h>

#include "career/cups/cup.h"
#include "core/folders.h"
#include "core/list.h"
#include "core/settings.h"
#include "core/version_number.h"
#include "host/game_client_info.h"
#include "host/host_script.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "lake/lake_game.h"
#include "netplay/commands/chat_command.h"
#include "netplay/game_server.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/people_game.h"
#include "session/game.h"
#include "session/game_hud.h"

namespace {

const char NOT_IN_LOBBY[] = "Not allowed, game host must be in the lobby.";
const char HOST_NOT_IN_LOBBY[] = "Not allowed, host must be in the lobby.";
const char NO_RIGHTS[] = "You don't have admin rights.";
const char NO_RIGHTS_HOST_OR_ADMIN[] = "Command allowed only for the host or admin.";
const char NO_LAKE[] = "No lake selected. Type /lake ? to show lakes.";
const char NO_LAKE_GAME[] = "No lake selected. Select lake first (/lake).";
const char LENGTH_RANGE[] = "Game duration must be 1(10 min), 2(15 min), 3(30min), 4(1h), "
                            "5(1.5h) or 6(2h).";
const char UNKNOWN_ON_OFF[] = "Unknown parameter. Must be on or off.";
const char* const SEASONS[] = {"autumn", "winter", "spring"};
const char* const START_TIMES[] = {"morning", "afternoon", "evening", "night"};
// Texts for the lengths 1 to 6 as typed, so the index is the number less one; the same holds for
// the seasons and start times above.
const char* const LENGTH_TEXTS[] = {"10 min", "15 min", "30 min", "1 h", "1.5 h", "2 h"};
// Skill 1, 2 or 3 of /addbot becomes the level 2, 4 or 7 given to addLocalPlayer.
const int32_t BOT_LEVELS[] = {2, 4, 7};

// Sets the changed mark first and then commits at once; callers that can wait set the mark alone.
void save_settings() {
    if (!g_settings) return;
    g_settings->settingsChanged = 1;
    g_settings->commit();
}

// A missing piece fails in the same way as one without a number, so callers that treat it as
// optional test the size first. Text behind the digits is let through: "3x" reads as 3.
bool piece_number(const std::vector<std::string>& pieces, size_t i, int32_t* value) {
    return i < pieces.size() && command_number(pieces[i], value);
}

// The host's lakes that every remote player in the game has in the host's
// version.
std::vector<LakeListEntry*> common_lakes(GameServer& host) {
    std::vector<LakeListEntry*> out;
    host.listCommonLakes(host.hostLakes(), &out);
    return out;
}

// The common lake of that display name, null when none.
LakeListEntry* common_lake_named(GameServer& host, const char* name) {
    // The vector is a temporary, but it holds plain pointers, so the entry returned here does not
    // go away with it.
    for (LakeListEntry* e : common_lakes(host))
        if (strcasecmp(e->displayName, name) == 0) return e;
    return nullptr;
}

// The race record's lake when it is still common to the players in the game.
LakeListEntry* race_lake(GameServer& host) {
    // Null has two causes: no race is set up, or its lake is no longer common to the players.
    CupRace* race = host.raceRecord();
    return race ? common_lake_named(host, race->lakeDisplayName) : nullptr;
}

// The lake file's start place names in English.
void start_place_names(const CupRace& race, List* names) {
    // Fills names with StartPlaceName objects that the caller has to release with free_names.
    lake_file_start_area_names(lakes_path(race.lakeFileName).c_str(), names, 1);
}

int32_t players_in_game(GameServer& host) {
    return host.listPlayersInGame(nullptr);
}

// The list holds void pointers, so each item is cast back to its type before delete. The loop ends
// at the first null from popBack and leaves the list empty.
void free_names(List* names) {
    while (void* item = names->popBack())
        delete static_cast<StartPlaceName*>(item);
}

// Passes a changed selection on: in phase 3, a running game, as game info to the players,
// otherwise by a lobby refresh. Call it after inGame has been set.
void after_selection(GameServer& host) {
    if (host.gamePhase() == 3)
        host.sendGameInfoAll();
    else
        host.refreshLobby(1);
}

// "%s %d,%[^\n]": the number after the word, and the text after its comma.
bool number_and_text(const std::string& line, int32_t* number, std::string* text, bool* hasText) {
    // "addbot 2,Ann,Red" gives 2 and "Ann,Red". The comma must stand directly behind the digits
    // and have something after it; for "2," or "2 Ann" hasText is false and text is left as it
    // was.
    const std::string rest = command_rest(line);
    size_t end = 0;
    if (!command_number(rest, number, &end)) return false;
    *hasText = end < rest.size() && rest[end] == ',' && end + 1 < rest.size();
    if (*hasText) *text = rest.substr(end + 1);
    return true;
}

// Asking for the state is open to anybody, changing it takes an admin; that is why the table can
// list such words for everyone. A value that is already set falls through to the plain report,
// without a notice.
void on_off_setting(CommandCall& c, uint8_t* flag, const char* what, bool save) {
    const std::vector<std::string> words = command_words(c.line, 2);
    if (words.size() > 1) {
        if (!c.isAdmin()) {
            c.reply = NO_RIGHTS_HOST_OR_ADMIN;
            return;
        }
        const int32_t value = command_on_off(words[1]);
        if (value < 0) {
            c.reply = UNKNOWN_ON_OFF;
            return;
        }
        if (*flag != value) {
            *flag = static_cast<uint8_t>(value);
            // The mark is set in both cases; save decides whether the settings are also committed
            // right now.
            if (g_settings) g_settings->settingsChanged = 1;
            if (save) save_settings();
            c.reply = command_format("%s is %s (by %s).", what, value ? "ON" : "OFF",
                                     c.issuerLabel().c_str());
            c.announce(c.reply);
            return;
        }
    }
    c.reply = command_format("%s is %s.", what, *flag ? "ON" : "OFF");
}

void show_hide(CommandCall& c, bool showing) {
    const char* verb = showing ? "show" : "hide";
    // Taken before any change, because it describes the current state for the reply that lists the
    // possible values.
    const char* state = c.host.showNames && c.host.showTeams ? "\nCurrently showing ALL."
                        : c.host.showNames                   ? "\nCurrently showing NAMES."
                        : c.host.showTeams                   ? "\nCurrently showing TEAMS."
                                                             : "\nCurrently showing NONE.";
    // Five characters are the four letters of show or hide and the blank behind them, so a line no
    // longer than that has no argument.
    if (c.line.size() <= 5) {
        c.reply = command_format("Possible values to %s on ice are: NAMES, TEAMS or ALL. %s", verb,
                                 state);
        return;
    }
    // All that follows the first five characters has to equal one of the three words, ignoring
    // case.
    const std::string what = c.line.substr(5);
    const bool names = command_word_is(what, "names"), teams = command_word_is(what, "teams"),
               all = command_word_is(what, "all");
    if (!names && !teams && !all) {
        c.reply = command_format("Possible values to %s on ice are: NAMES, TEAMS or ALL.", verb);
        return;
    }
    const uint8_t value = showing ? 1 : 0;
    // The flag that was not named is handed back with its present value: "hide names" sends 0 for
    // names and leaves teams as they are.
    c.host.setShowFlags(names || all ? value : c.host.showNames,
                        teams || all ? value : c.host.showTeams);
    static const char* const REPLIES[2][3] = {
        {"Names are hidden on ice.", "Teams are hidden on ice.",
         "Teams and names are hidden on ice."},
        {"Names are shown on ice.", "Teams are shown on ice.",
         "Teams and names are visible on ice."},
    };
    // Used as format strings below, so each text needs exactly one %s for the issuer's name.
    static const char* const NOTICES[2][3] = {
        {"Names are hidden on ice (by %s).", "Teams are hidden on ice (by %s).",
         "Teams and names are hidden on ice (by %s)."},
        {"Names are shown on ice (by %s).", "Teams are shown on ice (by %s).",
         "Teams nad names are shown on ice (by %s)."},
    };
    // Column of both tables: 0 names, 1 teams, 2 both. The row is value, so hiding takes the first
    // row and showing the second.
    const int which = names ? 0 : teams ? 1 : 2;
    c.reply = REPLIES[value][which];
    c.announce(command_format(NOTICES[value][which], c.issuerName().c_str()));
}

// Reads the /lures masks: "0"/"1" the next lure, "," or "-" the next group.
// False with the reply set on a mistake.
bool read_lure_masks(CommandCall& c, const std::string& text, int32_t masks[3]) {
    // "101,01" gives the masks 5, 2 and 0: the first digit of a group is bit 0, and groups that
    // are not given stay zero. Characters other than digits 0 and 1 and the two separators are
    // skipped, blanks among them.
    int32_t group = 0, lure = 0;
    masks[0] = masks[1] = masks[2] = 0;
    for (char ch : text) {
        if (ch == ',' || ch == '-') {
            // A third separator is refused as soon as it is read, even with nothing behind it.
            if (++group > 2) {
                c.reply = "Parameter error - too many categories (max 3)";
                return false;
            }
            lure = 0;
        } else if (ch == '0' || ch == '1') {
            // Sixteen is the number of digits mask_text prints again, one for each bit of a
            // uint16_t.
            if (lure >= 16) {
                c.reply = "Parameter error - too many lures for category (max 16)";
                return false;
            }
            if (ch == '1') masks[group] |= 1 << lure;
            ++lure;
        }
    }
    // An all-zero choice is refused, which also catches text that holds no digit 1 at all.
    if (!masks[0] && !masks[1] && !masks[2]) {
        c.reply = "Parameter error - at least one lure must be active";
        return false;
    }
    return true;
}

// The reverse of read_lure_masks, lowest bit first: 5 becomes "1010000000000000".
std::string mask_text(uint16_t mask) {
    std::string out;
    for (int i = 0; i < 16; ++i)
        out += mask & (1 << i) ? '1' : '0';
    return out;
}

// The human of a player's entry: the one at his place in the human list,
// else the one that bears his name.
human* entry_human(GameClientInfo* e) {
    // An index that yields nothing still gets the search by name. Null when there is no human list
    // or the name is unknown, so callers have to test the result.
    if (!g_humanList) return nullptr;
    if (e->humanIndex >= 0)
        if (human* h = g_humanList->get(e->humanIndex)) return h;
    return g_humanList->findByName(e->name);
}

// An administrator's set-up command: false, with the reply given, for anyone
// else or while the host is out of the lobby.
bool admin_in_lobby(CommandCall& c) {
    // Rights are tested here because lake, gamelen and game stand in the table as open to anyone;
    // without this a plain player could change the competition.
    if (!c.isAdmin()) {
        c.reply = NO_RIGHTS;
        return false;
    }
    if (!c.host.isInLobby()) {
        c.reply = NOT_IN_LOBBY;
        return false;
    }
    return true;
}

} // namespace

namespace chat_commands {

// Reads lake, season, start time and length separated by commas. All values are checked before
// setupRaceForLake is called, so a mistake in the last one leaves the race untouched.
void lake(CommandCall& c) {
    if (!admin_in_lobby(c)) return;
    const std::vector<std::string> pieces = command_comma_pieces(c.line);
    if (pieces.empty()) {
        CupRace* race = c.host.raceRecord();
        c.reply =
            race ? command_format("Next lake: %s (%d min)", race->lakeDisplayName, race->length)
                 : NO_LAKE;
        return;
    }
    if (pieces[0] == "?") {
        c.reply = "Lakes: ";
        bool first = true;
        for (LakeListEntry* entry : common_lakes(c.host)) {
            // The separator goes in front of each lake but the first, so a list that is cut does
            // not end in a comma.
            if (!command_append_line(&c.reply, std::string(first ? "" : ", ") + entry->displayName))
                break;
            first = false;
        }
        return;
    }
    LakeListEntry* entry = c.host.findCommonLake(c.host.hostLakes(), pieces[0].c_str());
    if (!entry) {
        c.reply = command_format("No matching lake found (%s)", pieces[0].c_str());
        return;
    }
    // -1 marks a value that was not given. Since empty pieces are dropped, a value in the middle
    // cannot be left out: "lake A,,3" is read as season 3.
    int32_t season = -1, startTime = -1, length = -1;
    // The size test comes first, so the range is checked just when the piece exists. The checks
    // for start time and length work the same way.
    if (pieces.size() > 1 && (!piece_number(pieces, 1, &season) || season < 1 || season > 3)) {
        c.reply = "Season must be 1(autumn), 2(winter) or 3(spring).";
        return;
    }
    if (pieces.size() > 2 &&
        (!piece_number(pieces, 2, &startTime) || startTime < 1 || startTime > 4)) {
        c.reply = "Start time must be 1(morning), 2(afternoon), 3(evening) or 4(night).";
        return;
    }
    if (pieces.size() > 3 && (!piece_number(pieces, 3, &length) || length < 1 || length > 6)) {
        c.reply = LENGTH_RANGE;
        return;
    }
    if (pieces.size() > 4) {
        c.reply = "Too many parameters for command.";
        return;
    }
    // Start time 4 is night, which depends on the lake, so the range test above is not enough.
    if (startTime == 4 && !entry->allowsNight()) {
        c.reply = "Night is not available with the selected lake.";
        return;
    }
    // Season and length go in counted from zero, the start time as typed. "lake A,2,3,4" passes 1,
    // 3 and 3 and is announced as "Lake A selected - winter - evening - 1 h".
    c.host.setupRaceForLake(entry, season > 0 ? season - 1 : -1, startTime,
                            length > 0 ? length - 1 : -1);
    std::string text = command_format("Lake %s selected", entry->displayName);
    if (season > 0) text += command_format(" - %s", SEASONS[season - 1]);
    if (startTime > 0) text += command_format(" - %s", START_TIMES[startTime - 1]);
    if (length > 0) text += command_format(" - %s", LENGTH_TEXTS[length - 1]);
    c.announceByPlainReply(text);
}

void gameLength(CommandCall& c) {
    if (!admin_in_lobby(c)) return;
    const std::vector<std::string> pieces = command_comma_pieces(c.line);
    CupRace* race = c.host.raceRecord();
    if (pieces.empty()) {
        // race->length is in minutes, unlike the 1 to 6 that the command takes.
        c.reply = race ? command_format("Next game duration is %d min", race->length) : NO_LAKE;
        return;
    }
    int32_t length = 0;
    if (!piece_number(pieces, 0, &length) || length < 1 || length > 6) {
        c.reply = LENGTH_RANGE;
        return;
    }
    // Looked up again by name: the race may still exist while its lake is no longer common to the
    // players, and then the length cannot be changed.
    LakeListEntry* entry = race_lake(c.host);
    if (!entry) {
        c.reply = NO_LAKE;
        return;
    }
    // Season and start time are passed as -1, the same mark /lake uses for values not given.
    c.host.setupRaceForLake(entry, -1, -1, length - 1);
    c.reply = command_format("Game length set to %s. (by %s).", LENGTH_TEXTS[length - 1],
                             c.issuerLabel().c_str());
    c.announce(c.reply);
}

// Without an argument it shows the type and start place, with "?" it lists the choices, and with
// numbers it changes the race record itself. Showing them works for a lake that is no longer
// common; the other two need a common one.
void game(CommandCall& c) {
    if (!admin_in_lobby(c)) return;
    const std::vector<std::string> pieces = command_comma_pieces(c.line);
    CupRace* race = c.host.raceRecord();
    if (!race) {
        c.reply = NO_LAKE_GAME;
        return;
    }
    // The count of start places is the lake list's; their names come from
    // the lake file.
    const LakeListEntry* known = race_lake(c.host);
    // The full lake list serves as a fallback, so the start place count is still known when the
    // players no longer share the lake.
    if (!known) known = lake_list_find(race->lakeDisplayName);
    const int32_t places = known ? known->startPlaceCount : 0;
    List names;
    // From here on names owns heap objects, so each way out has to pass free_names first.
    start_place_names(*race, &names);
    // Holds names by reference, so it may be used just until free_names has run. An index without
    // an item gives an empty text.
    auto place_name = [&](int32_t index) {
        auto* p = static_cast<StartPlaceName*>(names.itemAt(index));
        return std::string(p ? p->name : "");
    };
    if (pieces.empty()) {
        // Start places are stored from zero and shown from one, hence the +1 in the reply and the
        // -1 when a new one is stored.
        if (race->startPlace < 0 || race->startPlace >= places)
            c.reply = "Start place error.";
        else
            c.reply = command_format("Next game type:   [%d] %s\nNext start place: [%d] %s",
                                     race->gameType, game_type_name(race->gameType, true),
                                     race->startPlace + 1, place_name(race->startPlace).c_str());
        free_names(&names);
        return;
    }
    LakeListEntry* entry = race_lake(c.host);
    if (!entry) {
        c.reply = "Error, no lake found.";
        free_names(&names);
        return;
    }
    // Reading the first character is fine because command_comma_pieces returns no empty pieces.
    if (pieces[0][0] == '?') {
        c.reply = "Game types:\n";
        bool fits = true;
        // The type number is itself the index into gameTypes. fits ends this loop and the next one
        // as soon as a line no longer goes in.
        for (int32_t type = 1; type <= 29 && fits; ++type)
            if (entry->gameTypes[type])
                fits = command_append_line(
                    &c.reply, command_format("[%d] %s\n", type, game_type_name(type, true)));
        if (fits) fits = command_append_line(&c.reply, "Start Places:\n");
        for (int32_t i = 0; i < places && fits; ++i)
            fits = command_append_line(&c.reply,
                                       command_format("[%d] %s\n", i + 1, place_name(i).c_str()));
        free_names(&names);
        return;
    }
    // The names are not needed for a change, so they go now and the refusals below can return
    // directly.
    free_names(&names);
    // place starts as the current start place counted from one, so "/game 5" changes the type and
    // keeps the place.
    int32_t type = 0, place = race->startPlace + 1;
    if (!piece_number(pieces, 0, &type) || type < 1 || type > 29) {
        c.reply = "Invalid game type.";
        return;
    }
    if (!entry->gameTypes[type]) {
        c.reply = "Game type is not available for the selected lake.";
        return;
    }
    const std::string minimum = c.host.getMinClientVersion();
    // Types 28 and 29 need a minimum client version of 1.7.2. An empty minimum counts as too low,
    // since older clients could then still join.
    if ((type == 28 || type == 29) &&
        (minimum.empty() || version_compare(minimum.c_str(), "1.7.2") < 0)) {
        c.reply = "Game type is available only if minimum client version is set to 1.7.2 or "
                  "newer (/minver 1.7.2).";
        return;
    }
    if (pieces.size() > 1) {
        if (!piece_number(pieces, 1, &place) || place < 1 || place > places) {
            c.reply = places == 1 ? "Invalid start place number. Available places: 1"
                                  : command_format("Invalid start place number. Available "
                                                   "places: %d-%d",
                                                   1, places);
            return;
        }
    }
    // "/game 5,2" stores type 5 and start place 1, and the notice speaks of start place 2. This is
    // done after the last check, so a refused command changes nothing.
    race->gameType = type;
    race->startPlace = place - 1;
    // 4 is the same number that /lake takes for night.
    const bool night = c.host.startTimeIndex == 4;
    // When the type does not suit the time of day, the race is set up again with the present
    // season and the start time left open. The two tests cover both directions: a day type at
    // night and a night type by day.
    if ((night && !game_type_allowed_at_night(type)) || (!night && game_type_is_night_game(type)))
        c.host.setupRaceForLake(entry, c.host.seasonIndex, -1, -1);
    c.announceByPlainReply(command_format("Game type %d and start place %d selected", type, place));
    // Comes after the race record has its new values, so that the setup is built from them.
    c.host.rebuildGameSetup();
    c.host.markLobbyChanged();
}

// The player number of /in and /out, while players may still be moved.
bool selection_number(CommandCall& c, int32_t* number) {
    // Shared by /in and /out. number is valid just when this returns true; otherwise the reply is
    // already set. Phases other than 0 and 3 are refused, as the game is starting then.
    const std::vector<std::string> words = command_words(c.line, 2);
    if (words.size() < 2 || !command_number(words[1], number)) {
        c.reply = "Please define player number.";
        return false;
    }
    if (c.host.gamePhase() != 0 && c.host.gamePhase() != 3) {
        c.reply = "Not allowed, game starting.";
        return false;
    }
    return true;
}

// Moves one player in or out of the game and announces it.
void select_player(CommandCall& c, GameClientInfo* target, bool in) {
    // Does no checks of its own: in and out have to settle rights, limits and the player's state
    // first.
    c.reply = command_format(in ? "Player %s selected (by %s)" : "Player %s deselected (by %s)",
                             target->displayName(), c.issuerLabel().c_str());
    c.announce(c.reply);
    // Has to change before the calls below, which pass the new selection on.
    target->inGame = in ? 1 : 0;
    c.host.markLobbyChanged();
    after_selection(c.host);
}

void in(CommandCall& c) {
    if (!c.isAdmin()) {
        c.reply = NO_RIGHTS;
        return;
    }
    // Compares the whole line, because "all" is no number and selection_number would turn it away.
    if (command_word_is(c.line, "in all")) {
        if (!c.host.moveWaitingPlayersIn(0, 0)) {
            c.reply = "All possible players are already selected.";
        } else {
            c.reply = command_format("All players selected (by %s)", c.issuerLabel().c_str());
            c.announce(c.reply);
        }
        // Runs even when nobody could be moved.
        after_selection(c.host);
        return;
    }
    int32_t number = 0;
    if (!selection_number(c, &number)) return;
    // Number 0 stands for the host, who is not looked up among the clients.
    GameClientInfo* target =
        number == 0 ? c.host.getHostPlayer() : c.host.findClientByNumber(number);
    if (!target) {
        c.reply = "Player not found.";
        return;
    }
    if (target->kind == CLIENT_KIND_WEB_ADMIN) {
        c.reply = "WEB-admin cannot be selected to game.";
        return;
    }
    if (target->inGame) {
        c.reply = "Player already in.";
        return;
    }
    // Tested before the player is added, so the count can reach host_max_players() but not pass
    // it.
    if (players_in_game(c.host) >= host_max_players()) {
        c.reply = "Maximum amount of players already in.";
        return;
    }
    CupRace* race = c.host.raceRecord();
    // Applies to remote players, and just when a race is set up. Both version and name of its lake
    // have to match what the player has.
    if (race && target->kind == CLIENT_KIND_REMOTE &&
        !target->hasLakeVersion(race->lakeVersion, race->lakeDisplayName)) {
        c.reply = "Not allowed, player does not have the current lake.";
        return;
    }
    select_player(c, target, true);
}

void out(CommandCall& c) {
    if (!c.isAdmin()) {
        c.reply = NO_RIGHTS;
        return;
    }
    int32_t number = 0;
    if (!selection_number(c, &number)) return;
    // With automatic selection on, a deselected player would be selected again, so the command is
    // refused.
    if (g_settings && g_settings->isAutomaticClientSelect()) {
        c.reply = "No effect, autoselect is on.";
        return;
    }
    if (number == 0) {
        c.reply = "Host cannot be deselected.";
        return;
    }
    GameClientInfo* target = c.host.findClientByNumber(number);
    // Bots and the web admin get the same answer as an unknown number; bots leave through
    // /removebot.
    if (!target || target->kind != CLIENT_KIND_REMOTE) {
        c.reply = "Player not found.";
        return;
    }
    if (!target->inGame) {
        c.reply = "Player already out.";
        return;
    }
    // Any state but 0 counts as on the ice, where a player may no longer simply be taken out.
    if (target->gameState != 0) {
        c.reply = "Cannot deselect player on ice. Use /kick instead.";
        return;
    }
    select_player(c, target, false);
}

// Needs no rights test, as the table admits admins alone. An argument that is no number is treated
// like a missing one and shows the current time.
void wait(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 2);
    int32_t seconds = 0;
    if (words.size() < 2 || !command_number(words[1], &seconds)) {
        c.reply = command_format("Current wait time between competitions is %d seconds.",
                                 g_settings ? g_settings->AutomaticHostWaitTime : 120);
        return;
    }
    // Both ends are allowed: 5 and 1000 pass, 4 and 1001 do not.
    if (seconds < 5 || seconds > 1000) {
        c.reply = "Invalid wait time. Wait time must be between 5 and 1000 seconds.";
        return;
    }
    if (g_settings) {
        g_settings->AutomaticHostWaitTime = seconds;
        save_settings();
    }
    c.announceBy(command_format("Wait time between competitions is now %d seconds", seconds));
    c.host.markLobbyChanged();
}

// "timer 10 Lunch" sets 600 seconds with the text "Lunch". Changing and asking share the end of
// the function, which builds the reply from the server's state after the change.
void timer(CommandCall& c) {
    const std::string rest = command_rest(c.line);
    int32_t minutes = 0;
    size_t end = 0;
    GameServer& s = c.host;
    if (command_number(rest, &minutes, &end)) {
        // 0 is let through as well and turns the timer off, as the notice below says.
        if (minutes > 120 || minutes < 0) {
            c.reply = "Invalid timer value. Value must be between 1 and 120 minutes.";
            return;
        }
        std::string text = rest.substr(end);
        const size_t first = text.find_first_not_of(" \t\r\n");
        // Starts at the first non-blank and keeps at most 99 characters; a text of blanks alone
        // becomes empty.
        text = first == std::string::npos ? "" : text.substr(first, 99);
        // The phase is read before setTimer runs, so the decision below rests on the state the
        // command met.
        const bool lobby = c.host.gamePhase() == 0;
        c.host.setTimer(minutes * 60, text.c_str());
        if (lobby) {
            c.host.runBreakTimer();
            c.host.sendHostStatusAll();
        }
        c.host.markLobbyChanged();
        c.announce(minutes > 0
                       ? command_format("Timer is set to %d minutes (by %s).", minutes,
                                        c.issuerLabel().c_str())
                       : command_format("Timer is set to OFF (by %s).", c.issuerLabel().c_str()));
    }
    // Minutes and seconds come from one count of seconds: 65 is shown as 1:05.
    if (s.breakSeconds <= 0)
        c.reply = "Timer is OFF. Timer is shown to all players and it runs after the game.";
    else if (s.breakText.empty())
        c.reply = command_format("Timer is %d:%02d (no text defined)", s.breakSeconds / 60,
                                 s.breakSeconds % 60);
    else
        c.reply = command_format("Timer is %d:%02d (%s)", s.breakSeconds / 60, s.breakSeconds % 60,
                                 s.breakText.c_str());
}

// Anybody may ask for the state; the rights are tested inside the change branch. "off" does the
// same as 0, and any other word just gets the report.
void results(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 2);
    GameServer& s = c.host;
    int32_t minutes = 0;
    bool change = words.size() > 1 && command_number(words[1], &minutes);
    if (!change && words.size() > 1 && command_word_is(words[1], "off")) {
        change = true;
        minutes = 0;
    }
    if (change) {
        if (!c.isAdmin()) {
            c.reply = NO_RIGHTS_HOST_OR_ADMIN;
            return;
        }
        if (minutes < 0 || minutes > 120) {
            c.reply = "Invalid time between results. Value must be between 1 and 120 minutes.";
            return;
        }
        // Kept in seconds, so 15 minutes are stored as 900 and divided by 60 again for the
        // replies.
        s.resultsPeriod = minutes * 60;
        // The first argument switches the countdown on or off, the second is the length it starts
        // from: a period of 0 switches it off.
        s.setResultsCountdown(s.resultsPeriod > 0 ? 1 : 0, s.resultsPeriod);
        c.announce(minutes > 0 ? command_format("Results is set to %d minutes (by %s).", minutes,
                                                c.issuerLabel().c_str())
                               : command_format("Results during competition are OFF (by %s).",
                                                c.issuerLabel().c_str()));
    }
    // The countdown of a running game is preferred, since it can tell the time left. Without a
    // game, or with its timer off, the reply names the period alone.
    GameHud* hud = s.linkedGame ? s.linkedGame->hud : nullptr;
    if (hud && hud->resultsTimer)
        c.reply = command_format("New results in %d:%02d (period is %d min)",
                                 hud->resultsSecondsLeft / 60, hud->resultsSecondsLeft % 60,
                                 s.resultsPeriod / 60);
    else if (s.resultsPeriod > 0)
        c.reply = command_format("Results during competition are ON. Period is %d minutes.",
                                 s.resultsPeriod / 60);
    else
        c.reply = "Results during competition are OFF.";
}

// Checks what a start needs and then just raises a request; the game is not started inside this
// call.
void start(CommandCall& c) {
    if (!c.host.isInLobby()) {
        c.reply = NOT_IN_LOBBY;
        return;
    }
    if (!c.host.raceRecord()) {
        c.reply = "Lake and players must be selected before the game can be started.";
        return;
    }
    // Having a host player is not enough: he has to be selected for the game himself, which "in 0"
    // can do.
    GameClientInfo* h = c.host.getHostPlayer();
    if (!h || !h->inGame) {
        c.reply = "Host must be selected before the game can be started.";
        return;
    }
    // A running break timer blocks the start until it ends or "timer 0" turns it off.
    if (c.host.breakSeconds > 0) {
        c.reply = "Timer is running. Timer must be stopped before the game can be started.";
        return;
    }
    c.announceBy("Game started");
    c.host.startRequested = 1;
}

void stop(CommandCall& c) {
    if (!c.host.linkedGame) {
        c.reply = "Game not started.";
        return;
    }
    if (!c.host.hostOnIce) {
        c.reply = "Game cannot be stopped while the host is browsing menus.";
        return;
    }
    // A clock below 6000 is the last minute, as the reply says, which makes 100 units a second.
    if (c.host.linkedGame->clock < 6000) {
        c.reply = "Game cannot be stopped during the last minute.";
        return;
    }
    c.announceBy("Game stopped");
    // As with start, this is a request flag; the game goes on until the server acts on it.
    c.host.stopRequested = 1;
}

// Lists the players whose human stands in the start area of the linked lake. The type is written
// ::lake because inside this namespace the plain name means the command function.
void atStart(CommandCall& c) {
    if (c.host.gamePhase() != 3) {
        c.reply = "Game not started.";
        return;
    }
    std::vector<GameClientInfo*> entries;
    // The host goes in first and without a test of his state; clients have to be in the game and
    // in state 6.
    if (GameClientInfo* h = c.host.getHostPlayer()) entries.push_back(h);
    for (GameClientInfo* e : c.host.clientsInOrder(2))
        if (e->inGame && e->gameState == 6) entries.push_back(e);
    ::lake* where = c.host.linkedLake;
    // Collected apart from the reply, so that an empty list can get a text of its own and the
    // heading is added just when there is something below it.
    std::string list;
    for (GameClientInfo* e : entries) {
        human* person = entry_human(e);
        // A player without a human has no position, and without a linked lake there is no area to
        // compare with; both are passed over.
        if (!person || !where) continue;
        // The start area of the human's own game; without one the start
        // place the lake's game started from.
        const int32_t place = person->game  ? person->game->startAreaIndex
                              : where->game ? where->game->lakeStartPlace()
                                            : 0;
        if (!where->in_start_area(place, person->x, person->y)) continue;
        // The same numbers that /in takes: 0 for the host, the connection id for the others.
        const int32_t number = e == c.host.getHostPlayer() ? 0 : e->connectionId;
        if (!command_append_line(&list, command_format("[%d] %s\n", number, e->displayName())))
            break;
    }
    c.reply =
        list.empty() ? "No players at start place." : "List of players at start place:\n" + list;
    command_trim_end(&c.reply);
}

void bots(CommandCall& c) {
    std::vector<GameClientInfo*> entries;
    // The bots in the game are listed first and counted, then the set-aside ones are added behind
    // them. command_client_list is given that count, so the order of the two steps has to stay.
    const size_t inGame = static_cast<size_t>(c.host.listBotsInGame(&entries));
    for (const auto& b : c.host.setAsideBots())
        entries.push_back(b.get());
    if (entries.empty()) {
        c.reply = "No computer bots.";
        return;
    }
    c.reply = "List of computer bots:\n";
    command_client_list(c.host, &c.reply, entries, inGame, true);
    command_trim_end(&c.reply);
}

void addBot(CommandCall& c) {
    if (!c.host.isInLobby()) {
        c.reply = HOST_NOT_IN_LOBBY;
        return;
    }
    int32_t level = 0;
    std::string text;
    bool hasText = false;
    if (!number_and_text(c.line, &level, &text, &hasText)) {
        c.reply = "Add bot: /addbot [skill 1-3],[name (optional)],[team (optional)]";
        return;
    }
    std::vector<std::string> pieces;
    // command_comma_pieces drops the first word, so "x " is put in front as one to lose: "x
    // Ann,Red" gives "Ann" and "Red". Without it the name would go instead.
    if (hasText) pieces = command_comma_pieces("x " + text);
    if (pieces.size() > 2) {
        c.reply = "Add bot: too many parameters.";
        return;
    }
    // Bounds name and team to 199 characters before they reach the server.
    for (std::string& p : pieces)
        if (p.size() > 199) p.resize(199);
    if (level < 1 || level > 3) {
        c.reply = "Bot level must be 1-3.";
        return;
    }
    if (players_in_game(c.host) >= host_max_players()) {
        c.reply = "Cannot add, maximum player count is achieved.";
        return;
    }
    const std::string name = pieces.empty() ? "" : pieces[0];
    const std::string team = pieces.size() > 1 ? pieces[1] : "";
    // The name is optional, so the test for duplicates is skipped when none was given.
    if (!name.empty() && c.host.isNameInUse(name.c_str(), nullptr)) {
        c.reply = "Name is already in use.";
        return;
    }
    // The typed level was checked to be 1 to 3, so the index stays inside the three entries: level
    // 2 gives 4.
    GameClientInfo* bot = c.host.addLocalPlayer(CLIENT_KIND_BOT, name.c_str(),
                                                BOT_LEVELS[level - 1], true, team.c_str());
    c.host.markLobbyChanged();
    c.host.refreshLobby(1);
    // Names the bot by its entry and not by the typed text, since the name may have been left out.
    c.reply = command_format("Bot %s added (by %s)", bot->displayName(), c.issuerLabel().c_str());
    c.announce(c.reply);
}

void removeBot(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 2);
    int32_t number = 0;
    if (words.size() < 2 || !command_number(words[1], &number)) {
        c.reply = "Please define the bot number to remove.";
        return;
    }
    if (!c.host.isInLobby()) {
        c.reply = HOST_NOT_IN_LOBBY;
        return;
    }
    GameClientInfo* bot = c.host.findBotInGame(number);
    // Bots set aside are searched just when none in the game has that number, so at most one of
    // the two pointers is set.
    GameClientInfo* aside = bot ? nullptr : c.host.findSetAsideBot(number);
    if (!bot && !aside) {
        c.reply = "Bot not found.";
        return;
    }
    GameClientInfo* which = bot ? bot : aside;
    // The text has to be built before the bot is removed, because it reads the display name from
    // the entry.
    c.reply =
        command_format("Bot %s removed (by %s)", which->displayName(), c.issuerLabel().c_str());
    c.announce(c.reply);
    if (bot) {
        // A bot in the game is retired and the lobby is brought up to date; one that was set aside
        // is simply deleted.
        c.host.retireLocalPlayer(bot);
        c.host.markLobbyChanged();
        c.host.refreshLobby(1);
    } else {
        c.host.deleteSetAsideBot(aside);
    }
}

void teamBot(CommandCall& c) {
    static const char USAGE[] = "Set or change bot team: /teambot [bot id],[team/off]";
    int32_t number = 0;
    std::string team;
    bool hasTeam = false;
    // The format is the one of /addbot: "teambot 3,Red" gives 3 and "Red". The text may contain
    // further commas, as it is not split.
    if (!number_and_text(c.line, &number, &team, &hasTeam)) {
        c.reply = USAGE;
        return;
    }
    GameClientInfo* bot = c.host.findBotInGame(number);
    if (!bot) {
        c.reply = "Bot not found.";
        return;
    }
    // Asking for the team comes before the lobby test, so it also works while the host is
    // elsewhere.
    if (!hasTeam) {
        c.reply = bot->team[0] ? command_format("Bot: %s. To change the team: /teambot [bot "
                                                "id],[team/off]",
                                                bot->displayName())
                               : command_format("Bot %s has no team. To set the team: /teambot "
                                                "[bot id],[team/off]",
                                                bot->name);
        return;
    }
    if (!c.host.isInLobby()) {
        c.reply = HOST_NOT_IN_LOBBY;
        return;
    }
    const size_t first = team.find_first_not_of(" \t\r\n");
    team = first == std::string::npos ? "" : team.substr(first);
    command_trim_end(&team);
    // Both words remove the team. They are compared exactly, so "OFF" in capitals becomes a team
    // name.
    if (team == "-" || team == "off") team.clear();
    // Ends here when nothing would change, which includes removing the team of a bot that has
    // none; no notice or refresh goes out then.
    if (team == bot->team) {
        c.reply = "Bot team is already the same.";
        return;
    }
    // Set before the reply is put together, so that the display name in it carries the new team.
    bot->setTeam(team.c_str());
    c.reply = team.empty() ? command_format("Bot team removed. Bot name: %s (by %s)",
                                            bot->displayName(), c.issuerLabel().c_str())
                           : command_format("Bot team set: %s (by %s)", bot->displayName(),
                                            c.issuerLabel().c_str());
    c.announce(c.reply);
    c.host.markLobbyChanged();
    c.host.refreshLobby(1);
}

void autoBots(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 2);
    if (words.size() > 1) {
        const int32_t value = command_on_off(words[1]);
        if (value < 0) {
            c.reply = UNKNOWN_ON_OFF;
            return;
        }
        // A value that is already set is not an error and falls through to the plain report at the
        // end.
        if (c.host.autoBotsEnabled != value) {
            c.host.autoBotsEnabled = static_cast<uint8_t>(value);
            // Turning the feature off also frees the bots that were set aside, so pointers to them
            // must not be kept across this call.
            if (!value) c.host.freeSetAsideBots();
            c.reply = command_format("Automatic bot join/leave is %s (by %s).",
                                     value ? "ON" : "OFF", c.issuerLabel().c_str());
            return;
        }
    }
    c.reply = c.host.autoBotsEnabled ? "Automatic bot join/leave is ON."
                                     : "Automatic bot join/leave is OFF.";
}

// "lures custom 101,01" stores the masks and mode 3, then the end of the function reports what is
// in force. Without an argument, or without settings, it just reports.
void lures(CommandCall& c) {
    static const char OPTIONS[] = "Options are ON, OFF, ALL or CUSTOM";
    if (!c.host.isInLobby()) {
        c.reply = NOT_IN_LOBBY;
        return;
    }
    const std::vector<std::string> words = command_words(c.line, 2);
    if (words.size() > 1 && g_settings) {
        const std::string& w = words[1];
        // command_on_off gives 0 for off and 1 for on; the next two lines add 2 for all and 3 for
        // custom. What is still -1 after them is unknown.
        int32_t mode = command_on_off(w);
        if (command_word_is(w, "all") || w == "2") mode = 2;
        if (command_word_is(w, "custom") || w == "3") mode = 3;
        if (mode < 0) {
            c.reply = std::string("Unknown parameter. ") + OPTIONS;
            return;
        }
        // The first call drops "lures", the second the mode word, so the masks remain with any
        // blanks between the groups.
        const std::string masks = command_rest(command_rest(c.line));
        // "custom" without masks switches to the masks stored earlier.
        if (mode == 3 && !masks.empty()) {
            int32_t m[3];
            // Returns before the mode is stored, so masks with a mistake leave the settings as
            // they were.
            if (!read_lure_masks(c, masks, m)) return;
            g_settings->setCustomLureMasks(m[0], m[1], m[2]);
        }
        g_settings->MultiPlayerRandomLures = mode;
        save_settings();
        // In phase 0 the prepared game is rebuilt so that it takes up the new choice.
        if (c.host.gamePhase() == 0) {
            c.host.rebuildGameSetup();
            c.host.markLobbyChanged();
        }
    }
    // Without settings the mode counts as 1. The last branch below, which reads the masks from
    // g_settings, is therefore reached just when settings exist.
    const int32_t mode = g_settings ? g_settings->MultiPlayerRandomLures : 1;
    if (mode == 1)
        c.reply = std::string("Random lures are ON. ") + OPTIONS + ".";
    else if (mode == 2)
        c.reply = std::string("All lures are available. ") + OPTIONS + ".";
    else if (mode == 0)
        c.reply = std::string("Random lures are OFF. ") + OPTIONS + ".";
    else
        c.reply =
            command_format("Custom lures selected:\n%s-%s-%s\n%s.",
                           mask_text(g_settings->MultiPlayerCustomLuresCategory1).c_str(),
                           mask_text(g_settings->MultiPlayerCustomLuresCategory2).c_str(),
                           mask_text(g_settings->MultiPlayerCustomLuresCategory3).c_str(), OPTIONS);
}

void show(CommandCall& c) {
    show_hide(c, true);
}

void hide(CommandCall& c) {
    show_hide(c, false);
}

// Open to anyone in the table; on_off_setting tests the rights when a value is given. Without
// settings the reply stays empty.
void autoHost(CommandCall& c) {
    if (!g_settings) return;
    on_off_setting(c, &g_settings->AutomaticHost, "Autohost", false);
}

void autoSelect(CommandCall& c) {
    if (!g_settings) return;
    const std::vector<std::string> words = command_words(c.line, 2);
    // Comes before the rights test in on_off_setting.
    if (words.size() > 1 && g_settings->AutomaticHost) {
        // Nothing can change: anybody who asks is told so.
        c.reply = "Player autoselect is always ON when autohost is on.";
        return;
    }
    // Answered here and not by on_off_setting, which would report the bare flag;
    // isAutomaticClientSelect gives the state that is in force.
    if (words.size() < 2) {
        c.reply = g_settings->isAutomaticClientSelect() ? "Player autoselect is ON."
                                                        : "Player autoselect is OFF.";
        return;
    }
    on_off_setting(c, &g_settings->AutomaticClientSelect, "Player autoselect", false);
}

void autoScript(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 2);
    GameServer& h = c.host;
    if (words.size() < 2) {
        c.reply = h.autoscriptEnabled
                      ? command_format("Autoscript is ON. Current line: %d", h.autoscriptLine + 1)
                      : "Autoscript is OFF.";
        return;
    }
    if (!c.isAdmin()) {
        c.reply = NO_RIGHTS_HOST_OR_ADMIN;
        return;
    }
    const int32_t on = command_on_off(words[1]);
    if (on < 0) {
        c.reply = UNKNOWN_ON_OFF;
        return;
    }
    // What follows the second word is kept whole, so a label may contain blanks.
    const std::string third = command_rest(command_rest(c.line));
    int32_t line = 0, number = 0;
    std::string label;
    if (!third.empty()) {
        // A number other than 0 is a line counted from one. "0" is not taken as a line and is
        // looked up as a label.
        if (command_number(third, &number) && number != 0) {
            line = number - 1;
        } else {
            label = third;
            line = h.findAutoscriptLabel(label.c_str());
            if (line < 0) {
                c.reply = command_format("Autoscript label not found: %s", label.c_str());
                return;
            }
        }
    }
    // Catches negative numbers: "-3" became -4 above. Nothing has been changed up to this point.
    if (line < 0) {
        c.reply = "Invalid line number for autoscript.";
        return;
    }
    h.autoscriptEnabled = static_cast<uint8_t>(on);
    h.autoscriptLine = line;
    std::string text;
    if (on) {
        std::vector<std::string> pieces;
        // The file is read just to learn whether it can be; the pieces are thrown away. A missing
        // file does not stop the command, it adds a note to the text.
        const std::string note =
            host_script_read_pieces(h.autoscriptPath, &pieces)
                ? ""
                : command_format(", but file static\\%s is not found", "autoscript.txt");
        text = label.empty()
                   ? command_format("Autoscript is ON%s. Current line: %d. (by %s).", note.c_str(),
                                    line + 1, c.issuerLabel().c_str())
                   : command_format("Autoscript is ON%s. Label: '%s', line: %d. (by %s).",
                                    note.c_str(), label.c_str(), line + 1, c.issuerLabel().c_str());
    } else {
        text = command_format("Autoscript is OFF (by %s).", c.issuerLabel().c_str());
    }
    // The notice takes the place of the reply: it is sent with no issuer named, and with deliver
    // false and an empty reply the caller has nothing more to send.
    h.notifyAdmins(text, true, nullptr);
    c.deliver = false;
    c.reply.clear();
    // In the lobby the script is run at once instead of waiting for the server's next turn. The
    // step has to be allowed before runAutoscript is called, and the notice is already out by
    // then.
    if (h.isInLobby()) {
        h.autoscriptStepAllowed = 1;
        h.runAutoscript();
    }
}

void script(CommandCall& c) {
    const std::vector<std::string> words = command_words(c.line, 2);
    if (words.size() < 2) {
        c.reply = "Sends a batch of chat-commands from file (located in directory \"static\").";
        return;
    }
    // A script's lines are chat commands themselves, so one of them could be /script; the flag
    // keeps scripts from calling each other without end.
    if (c.host.scriptRunning) {
        c.reply = "Nested script command skipped.";
        return;
    }
    // Just the first word behind the command is used, so a file name with blanks cannot be given.
    // The reply is whatever runScriptFile returns.
    c.reply = c.host.runScriptFile(words[1]);
}

} // namespace chat_commands
