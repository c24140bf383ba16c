/*
 * Lets the player arrange the teams of the set in g_teamInfo: drag members between tables, rename
 * teams and players, save and load whole sets. The team_setup functions change the set,
 * TeamCaptainState turns input into calls of them, and build_tables makes g_tables anew from the
 * result. The table rows carry pointers to the set's players, so the tables must be rebuilt or
 * freed when players go away. A popup, a name box and the tables share the screen, and just one of
 * them takes input in a frame. On Continue the set is checked and the menu globals name the next
 * screens.
 */
#include "menus/frontend/team_captain.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/debug_log.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "lake/lake_file.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "render/font.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/text/text_area.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/popup_box.h"
#include "ui/widgets/table_view.h"

namespace {

// Positions in the menu, in the order buildMenu adds the items; runScreen compares them with the
// hovered index, so both must change together.
constexpr int32_t ITEM_HEADING = 0, ITEM_BACK = 1, ITEM_CONTINUE = 2, ITEM_LOAD = 3, ITEM_SAVE = 4;
// BOX_NAMES is also the resting mode. It covers team and player names alike, and editedPlayer_
// tells the two apart.
constexpr int32_t BOX_NAMES = 0, BOX_LOAD = 1, BOX_SAVE = 2;
constexpr int32_t TABLE_HEIGHT = 145, TABLE_COLUMN = 200;
// A column widens for a long name up to this, so that its table keeps clear
// of the next one (270 pixels on); a name wider still ends in a dot.
constexpr int32_t TABLE_COLUMN_MOST = 230;
// What a cell keeps free of its column's width.
constexpr int32_t CELL_MARGIN = 15;
constexpr int32_t TABLE_STEP_X = 270, TABLE_STEP_Y = 175, TABLE_ROOM = 470;
// A human of a value above this has looks the team screens do not give.
constexpr int32_t TEAM_LOOKS_LIMIT = 44;

// Null means a guest is playing. Much of the code below branches on this: a profile brings its own
// name and looks, while a guest may edit his name here.
CampaignPlayer* profile() {
    return menu_profile_named() ? g_currentCampaignPlayer : nullptr;
}

const char* default_team_name(int32_t number, char* out, size_t size) {
    std::snprintf(out, size, "%s %d", get_text(101), number);
    return out;
}

// The looks teams of the set show now, one entry per team but the skipped.
std::vector<int32_t> team_looks_except(const char* skipped) {
    std::vector<int32_t> used;
    std::vector<std::string> names;
    if (g_teamInfo) g_teamInfo->collectTeamNames(&names, nullptr);
    for (const std::string& n : names)
        if (!skipped || n != skipped) used.push_back(team_info_get_team_value(n.c_str()));
    return used;
}

bool contains(const std::vector<int32_t>& values, int32_t v) {
    return std::find(values.begin(), values.end(), v) != values.end();
}

// The number of saved sets in the settings' slots.
int32_t stored_set_count() {
    int32_t n = 0;
    if (!g_settings) return 0;
    for (int32_t i = 0; i < g_settings->teamInfoSlots.count; ++i)
        if (g_settings->teamInfoSlots.itemAt(i)) ++n;
    return n;
}

// No settings, a slot out of range and an empty slot all give null, so callers need just one
// check.
Cup* stored_set(int32_t slot) {
    if (!g_settings || slot < 0 || slot >= g_settings->teamInfoSlots.count) return nullptr;
    return static_cast<Cup*>(g_settings->teamInfoSlots.itemAt(slot));
}

int32_t team_count(Cup* set) {
    std::vector<std::string> names;
    set->collectTeamNames(&names, nullptr);
    return static_cast<int32_t>(names.size());
}

// There is no lower limit here: a set without teams passes, and team_setup_prepare puts the
// default teams in its place when the screen is entered again.
bool loadable(Cup* set) {
    return set && team_count(set) <= TEAM_SETUP_MAX_TEAMS;
}

int32_t loadable_set_count() {
    int32_t n = 0;
    if (!g_settings) return 0;
    for (int32_t i = 0; i < g_settings->teamInfoSlots.count; ++i)
        if (loadable(stored_set(i))) ++n;
    return n;
}

// "%s (%d)" of the name with the first number from 2 no player holds.
std::string free_numbered_name(const char* name) {
    // The candidate is cut to the length a player's name can hold, so the comparison sees it as it
    // would be stored.
    char candidate[CUP_PLAYER_TEXT * 2];
    for (int32_t n = 2;; ++n) {
        std::snprintf(candidate, sizeof candidate, "%s (%d)", name, n);
        candidate[CUP_PLAYER_TEXT - 1] = 0;
        bool taken = false;
        for (CupPlayer* p : g_teamInfo->players)
            if (strcasecmp(p->name, candidate) == 0) taken = true;
        // With P players, the numbers 2 to P + 2 give one candidate more than there are names, so
        // a free one turns up by then. The limit ends the loop for a name so long that the number
        // is cut away and the candidates are all alike.
        if (!taken || n > static_cast<int32_t>(g_teamInfo->players.size()) + 2) return candidate;
    }
}

} // namespace

// ---- the set ----

CupPlayer* team_setup_own_player(Cup* set) {
    // The human player if the set has one, else the player with the lowest id; null for a missing
    // or empty set.
    if (!set) return nullptr;
    if (CupPlayer* human = set->findHumanPlayer()) return human;
    CupPlayer* lowest = nullptr;
    for (CupPlayer* p : set->players)
        if (!lowest || p->id < lowest->id) lowest = p;
    return lowest;
}

// Null gives false as well, since it has no own player. team_setup_prepare relies on a true result
// here to use the own player without a check.
bool team_setup_set_usable(Cup* set) {
    // The own player heads the first table: it must be in a team.
    const CupPlayer* own = team_setup_own_player(set);
    if (!own || !own->teamName[0]) return false;
    const int32_t teams = team_count(set);
    return teams >= 1 && teams <= TEAM_SETUP_MAX_TEAMS;
}

// Draws until the value is not in use. The pass over all looks beforehand guarantees an end: when
// none is free, the first draw is returned although it is taken.
int32_t team_setup_random_looks(const std::vector<int32_t>& used) {
    bool anyFree = false;
    for (int32_t v = 0; v < TEAM_LOOKS_COUNT; ++v)
        if (!contains(used, v)) anyFree = true;
    for (;;) {
        // Two draws of 15 bits are joined to a number below 2 to the power of 30, and dividing by
        // that power gives a fraction from 0 up to but not including 1. A draw of 536870912 gives
        // 0.5 and so the middle of the looks.
        const uint32_t r30 = (static_cast<uint32_t>(pv_rand()) << 15) | pv_rand();
        const int32_t v = std::min(static_cast<int32_t>(r30 / 1073741824.0 * TEAM_LOOKS_COUNT),
                                   TEAM_LOOKS_COUNT - 1);
        if (!anyFree || !contains(used, v)) return v;
    }
}

// Makes four teams of four: the own player with three opponents of levels 2, 1 and 1, then three
// teams with levels 2, 2, 1 and 1, 16 players in all. The old set is deleted first, so pointers to
// its players are dead after this call.
void team_setup_make_defaults() {
    delete g_teamInfo;
    g_teamInfo = new Cup();
    Cup* set = g_teamInfo;
    set->fillNamePools();
    const CampaignPlayer* p = profile();
    char ownTeam[CUP_PLAYER_TEXT], buffer[CUP_PLAYER_TEXT];
    default_team_name(1, ownTeam, sizeof ownTeam);
    int32_t ownLooks = TEAM_OWN_LOOKS;
    const char* ownName = g_settings ? g_settings->GuestName : "";
    if (p) {
        ownName = p->name;
        // A profile's team name of nothing but blanks counts as none, and the default name stays.
        if (team_setup_trimmed(p->teamName).size() > 0)
            std::snprintf(ownTeam, sizeof ownTeam, "%s", p->teamName);
        if (p->cupPlayer) ownLooks = p->cupPlayer->clothes;
    }
    // The looks may come from a profile, so they are brought into range before they serve as a
    // team value and as the first entry in use.
    ownLooks = std::clamp(ownLooks, 0, TEAM_LOOKS_COUNT - 1);
    std::vector<int32_t> used = {ownLooks};
    const int32_t ownId = set->addPlayer(ownName, ownLooks, true, 5, p ? p->id : 0, -1);
    // The add calls return ids, so the teams are noted beside the ids here and written into the
    // players in one pass at the end.
    std::vector<std::pair<int32_t, std::string>> members = {{ownId, ownTeam}};
    for (int32_t level : {2, 1, 1})
        members.push_back({set->addRandomOpponent(level), ownTeam});
    std::vector<std::pair<std::string, int32_t>> teams = {{ownTeam, ownLooks}};
    for (int32_t number = 2; number <= 4; ++number) {
        default_team_name(number, buffer, sizeof buffer);
        std::string team = buffer;
        // Teams are told apart by name alone. If the profile's team is called like the default
        // name of team 3, the two would become one team of eight, so the default gets a suffix.
        if (team == ownTeam) team += " (2)";
        const int32_t looks = team_setup_random_looks(used);
        used.push_back(looks);
        teams.push_back({team, looks});
        for (int32_t level : {2, 2, 1, 1})
            members.push_back({set->addRandomOpponent(level), team});
    }
    for (const auto& [id, team] : members) {
        CupPlayer* member = set->findPlayerById(id);
        if (!member) continue;
        std::snprintf(member->teamName, sizeof member->teamName, "%s", team.c_str());
        for (const auto& [name, looks] : teams)
            if (name == team) member->clothes = looks;
    }
}

// Makes g_teamInfo ready for the screen: a missing or unusable set becomes the default teams,
// which already fit the profile, and a usable one is brought into line with the current profile.
// Afterwards g_teamInfo is set and has an own player.
void team_setup_prepare() {
    if (g_teamInfo && !team_setup_set_usable(g_teamInfo)) {
        debug_log_text_int("Team set replaced by the default teams; teams: ",
                           team_count(g_teamInfo));
        delete g_teamInfo;
        g_teamInfo = nullptr;
    }
    if (!g_teamInfo) {
        team_setup_make_defaults();
        return;
    }
    CupPlayer* own = team_setup_own_player(g_teamInfo);
    if (const CampaignPlayer* p = profile()) {
        if (std::strcmp(own->name, p->name) != 0) {
            // Others holding the profile's name in any case are renamed before the own player
            // takes it, so the name stays unique. A profile "Ann" turns another player "ann" into
            // "Ann (2)", or the next free number.
            for (CupPlayer* other : g_teamInfo->players)
                if (other != own && strcasecmp(other->name, p->name) == 0) {
                    const std::string moved = free_numbered_name(p->name);
                    std::snprintf(other->name, sizeof other->name, "%s", moved.c_str());
                }
            std::snprintf(own->name, sizeof own->name, "%s", p->name);
        }
        if (p->cupPlayer)
            team_setup_set_team_value(own->teamName,
                                      std::clamp(p->cupPlayer->clothes, 0, TEAM_LOOKS_COUNT - 1));
    } else if (own->clothes > TEAM_LOOKS_LIMIT) {
        // -1 asks for random looks that no other team shows.
        team_setup_set_team_value(own->teamName, -1);
    }
}

// The first collected name stays in front and only the rest are sorted. The order fixes the table
// numbers, and openPlayerName takes row 0 of table 0 for the own player.
std::vector<std::string> team_setup_team_order() {
    std::vector<std::string> names;
    if (g_teamInfo) g_teamInfo->collectTeamNames(&names, nullptr);
    if (names.size() > 1) std::sort(names.begin() + 1, names.end());
    return names;
}

// Gives a team its looks and then moves other teams off them. A negative value picks looks no
// other team shows. The named team has priority, and after it the teams in collected order.
void team_setup_set_team_value(const char* teamName, int32_t value) {
    if (!g_teamInfo || !teamName) return;
    if (value < 0) value = team_setup_random_looks(team_looks_except(teamName));
    team_info_set_team_value(teamName, value);
    std::vector<int32_t> used = {value};
    std::vector<std::string> names;
    g_teamInfo->collectTeamNames(&names, nullptr);
    for (const std::string& n : names) {
        if (n == teamName) continue;
        int32_t v = team_info_get_team_value(n.c_str());
        if (v < 0 || contains(used, v)) {
            // Looks of teams not reached yet are avoided too, so a change does not start a chain.
            // If the named team gets 7 and the others show 3, 7 and 9, only the second draws anew,
            // and it avoids 3, 7 and 9.
            std::vector<int32_t> taken = team_looks_except(n.c_str());
            taken.insert(taken.end(), used.begin(), used.end());
            v = team_setup_random_looks(taken);
            team_info_set_team_value(n.c_str(), v);
        }
        used.push_back(v);
    }
}

// As a rule the member takes the target team's looks. The own player of a profile keeps his: the
// target team takes them over and his old team gets the target's former ones. With looks 5 moving
// to a team of 12, the target becomes 5 and the old team 12.
void team_setup_move_member(CupPlayer* member, const char* targetTeam) {
    if (!g_teamInfo || !member || !targetTeam) return;
    // Copied, since the member's team name is overwritten below while the old team is still
    // needed.
    const std::string from = member->teamName;
    if (from == targetTeam) return;
    // Read before the member joins, so that his own looks cannot be taken for the team's.
    const int32_t targetLooks = team_info_get_team_value(targetTeam);
    std::snprintf(member->teamName, sizeof member->teamName, "%s", targetTeam);
    if (member == team_setup_own_player(g_teamInfo) && profile()) {
        team_info_set_team_value(targetTeam, member->clothes);
        if (targetLooks >= 0) team_info_set_team_value(from.c_str(), targetLooks);
    } else if (targetLooks >= 0) {
        member->clothes = targetLooks;
    }
    // No two teams share looks afterwards.
    team_setup_set_team_value(targetTeam, team_info_get_team_value(targetTeam));
}

// A set without teams is not complete, and one team too small or too large is enough to fail.
bool team_setup_teams_complete() {
    if (!g_teamInfo) return false;
    std::vector<std::string> names;
    std::vector<int32_t> counts;
    g_teamInfo->collectTeamNames(&names, &counts);
    if (names.empty()) return false;
    for (int32_t c : counts)
        if (c < TEAM_SIZE_MIN || c > TEAM_SIZE_MAX) return false;
    return true;
}

// Sorts skill plus bonus, held within 1 to 10, into three bands: up to 3, up to 6, and above.
// Skill 4 with bonus 3 makes 7 and gives choice 2; a null bot counts as 5 and gives choice 1.
int32_t team_setup_skill_choice(const CupPlayer* bot) {
    const int32_t s = std::clamp(bot ? bot->skill + bot->skillBonus : 5, 1, 10);
    return s <= 3 ? 0 : s <= 6 ? 1 : 2;
}

// The way back from a choice: 3, 5 and 8 lie inside the bands of team_setup_skill_choice, so
// without a bonus a stored skill shows the same choice again.
int32_t team_setup_choice_skill(int32_t choice) {
    return choice <= 0 ? 3 : choice == 1 ? 5 : 8;
}

// Null and text of blanks alone give an empty string; that case must return early because substr
// would throw on npos. For two spaces, "Ann" and a tab, the first kept index is 2 and the last 4,
// so three characters remain.
std::string team_setup_trimmed(const char* text) {
    std::string s = text ? text : "";
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// A blank name is refused before the set is touched. On false the name box stays open.
bool team_setup_rename_team(const char* oldName, const char* newName) {
    const std::string name = team_setup_trimmed(newName);
    return !name.empty() && team_info_rename_team(oldName, name.c_str());
}

// The player is looked up by his present name, not by the pointer, which is one reason for
// team_setup_prepare to keep the profile's name unique.
bool team_setup_rename_player(CupPlayer* player, const char* newName) {
    const std::string name = team_setup_trimmed(newName);
    return player && !name.empty() && team_info_rename_player(player->name, name.c_str());
}

// ---- the screen ----

namespace {

// One team on screen. The slot is the number of its background panel and equals its index in
// g_tables.
struct TeamTable {
    TableView* view = nullptr;
    std::string team;
    int32_t slot = 0;
};
// Owns the views through plain pointers: copying an entry does not copy the view, and free_tables
// is the place that deletes views and panels.
std::vector<TeamTable> g_tables;
// This pointer and the next lend the state's name box and popup to the accessors at the end. The
// state owns both objects and clears the pointers in exit.
AdvancedTextBox* g_nameBox = nullptr;
PopupBox* g_setsPopup = nullptr;

void free_tables() {
    for (TeamTable& t : g_tables) {
        delete t.view;
        menu_panel_delete(t.slot);
    }
    g_tables.clear();
}

// The font of every team table: the iso font, or the main font when a name
// of the set would not fit the widest column in it.
font* team_table_font() {
    // One long name switches all tables to the main font, so they look alike. A width of 214 still
    // fits, as 214 + 15 + 1 is exactly 230; from 215 on the main font is used. Without a main font
    // the iso font stays.
    font* iso = g_isoFont ? g_isoFont : g_mainFont;
    if (!iso || !g_mainFont || !g_teamInfo) return iso;
    std::vector<std::string> teams;
    g_teamInfo->collectTeamNames(&teams, nullptr);
    for (const std::string& team : teams) {
        std::vector<CupPlayer*> members;
        g_teamInfo->collectTeamMembers(&members, team.c_str());
        for (const CupPlayer* m : members)
            if (iso->text_width(m->name) + CELL_MARGIN + 1 > TABLE_COLUMN_MOST) return g_mainFont;
    }
    return iso;
}

TableView* make_table(const std::string& team, int32_t x, int32_t y, const CupPlayer* scrollTo) {
    auto* t = new TableView(1, false, 0, 0, true);
    t->columnFonts[0] = team_table_font();
    for (int c = 0; c < TABLE_COLUMNS; ++c) {
        t->hoverColour[c] = 0xFFFF9C;
        t->textColour[c] = 0xCEE8FF;
        t->markedColour[c] = 0xFF7878;
    }
    t->listHeight = TABLE_HEIGHT;
    t->setHeaderText(0, team.c_str());
    std::vector<CupPlayer*> members;
    g_teamInfo->collectTeamMembers(&members, team.c_str());
    // The column holds the longest name whole: a name cut mid-word reads as
    // another name.
    int32_t column = TABLE_COLUMN;
    if (font* f = t->columnFonts[0])
        for (const CupPlayer* m : members)
            column = std::max(column, f->text_width(m->name) + CELL_MARGIN + 1);
    // The column is 200 wide at least and 230 at most: a longest name of 190 gives 206, one of 220
    // is held at 230 and shortened. The width must be set before updateColumnPositions.
    t->columnWidths[0] = members.empty() ? 0 : std::min(column, TABLE_COLUMN_MOST);
    t->shortenWithDot[0] = true;
    t->updateColumnPositions();
    t->x = x;
    t->y = y;
    const CupPlayer* own = team_setup_own_player(g_teamInfo);
    int32_t scrollRow = -1;
    for (size_t i = 0; i < members.size(); ++i) {
        const char* texts[TABLE_COLUMNS] = {members[i]->name};
        // The player's pointer goes along as the row's data; dragging and team_setup_table_players
        // read it back as a CupPlayer.
        t->addRow(members[i], texts, true);
        if (members[i] == scrollTo) scrollRow = static_cast<int32_t>(i);
        if (members[i] != own) continue;
        auto* cell = static_cast<fontitem*>(t->firstColumn()->get_item(static_cast<int>(i)));
        cell->normalColour = 0xFF7878;
        cell->disabledColour = 0x000000;
        // A profile's own name cannot be edited here, so its colour does not change under the
        // pointer; a guest's name lights up.
        cell->highlightColour = profile() ? 0xFF7878 : 0xFFB4B4;
    }
    t->createControls(false);
    // The last member of a team cannot be dragged away, so a drag never leaves a team empty.
    if (members.size() > 1) t->firstColumn()->set_drag_mode(true);
    if (scrollRow > 0) t->scrollBy(scrollRow);
    return t;
}

// Frees the old tables first, so pointers into g_tables and to the views are dead after this call.
// The given player, if any, is scrolled into view in his new table.
void build_tables(const CupPlayer* scrollTo) {
    free_tables();
    if (!g_teamInfo) return;
    const int32_t W = settings_screen_width();
    int32_t x = 50, y = 80;
    const std::vector<std::string> order = team_setup_team_order();
    for (size_t i = 0; i < order.size() && i < static_cast<size_t>(TEAM_SETUP_MAX_TEAMS); ++i) {
        if (i > 0) {
            // A table starts a new row when the next step would not leave room for it. At a width
            // of 800 the first three stand at x 50, 320 and 590; the fourth would need 590 + 470 =
            // 1060, so it goes to x 50, y 255.
            if (W < x + TABLE_ROOM) {
                x = 50;
                y += TABLE_STEP_Y;
            } else {
                x += TABLE_STEP_X;
            }
        }
        TeamTable t;
        t.team = order[i];
        t.slot = static_cast<int32_t>(i);
        t.view = make_table(order[i], x, y, scrollTo);
        menu_panel_create(x, y, t.view->tableWidth, t.view->listHeight, 150, 150, 150, t.slot, 0.7);
        g_tables.push_back(t);
    }
}

// The left and top edges belong to a table, the right and bottom ones do not. The pointer returned
// is good until g_tables is rebuilt.
TeamTable* table_under_pointer() {
    const int32_t px = ui_pointer_x(), py = ui_pointer_y();
    for (TeamTable& t : g_tables) {
        const TableView* v = t.view;
        if (px >= v->x && px < v->x + v->tableWidth && py >= v->y && py < v->y + v->listHeight)
            return &t;
    }
    return nullptr;
}

class TeamCaptainState : public MenuScreen {
public:
    TeamCaptainState() : MenuScreen(MENU_TEAM_CAPTAIN_GAME) {}
    ~TeamCaptainState() override { exit(); }

    // The menu must exist before refreshLoadItem switches its Load item, and the set must be
    // prepared before the tables are made from it.
    void enter() override {
        entered_ = true;
        const int32_t W = settings_screen_width(), H = settings_screen_height();
        g_currentCup = nullptr;
        // Stays 0 unless continueOn accepts the teams, so Back leaves it off.
        g_teamCaptainGame = 0;
        menu_background_enter("name");
        delete popup_;
        popup_ = new PopupBox();
        buildMenu(W, H);
        team_setup_prepare();
        build_tables(nullptr);
        delete box_;
        box_ = new AdvancedTextBox(W, H);
        box_->latinOnly = false; // the Ukrainian team name is Cyrillic
        // Leaves room for the closing zero in a player's name.
        box_->maxLength = CUP_PLAYER_TEXT - 1;
        box_->shown = false;
        box_->active = false;
        g_nameBox = box_;
        g_setsPopup = popup_;
        boxMode_ = BOX_NAMES;
        editedTable_ = editedRow_ = -1;
        editedPlayer_ = nullptr;
        chosenSlot_ = -1;
        refreshLoadItem();
    }

    // The popup comes before the name box, and the box before the tables. While either is open,
    // menu and tables are drawn but not updated, so they take no clicks.
    void execute() override {
        menu_background_draw();
        program_draw_save_failure_warning();
        menu* m = g_currentMenu;
        if (popup_ && popup_->shown)
            runPopup(m);
        else if (box_ && box_->shown)
            runBox(m);
        else
            runScreen(m);
        drawPointerLast();
    }

    // Only after an enter: the states are deleted with the machine while
    // another one may own the current menu.
    void exit() override {
        if (!entered_) return;
        entered_ = false;
        free_tables();
        // The focus has to be dropped before the box is deleted, or it would point to freed
        // memory.
        if (box_ && g_focusedTextArea == box_) g_focusedTextArea = nullptr;
        delete box_;
        box_ = nullptr;
        delete popup_;
        popup_ = nullptr;
        g_nameBox = nullptr;
        g_setsPopup = nullptr;
        menu_screen_exit();
    }

protected:
    void drawOwnTransition() override {
        menu_state_render_background(this);
        drawPointerLast();
    }

private:
    void buildMenu(int32_t W, int32_t H) {
        menu* m = new menu();
        m->advanceByHeight = false;
        const int32_t left = static_cast<int32_t>(0.05 * W);
        char heading[225];
        std::snprintf(heading, sizeof heading, "%s", get_text(g_teamSetupForCup ? 96 : 95));
        int32_t headingY = 20;
        // A heading too wide for one line is wrapped and starts at the very top instead of at 20,
        // to make room for the further lines.
        if (g_largeFont && g_largeFont->text_width(heading) > W - left - 10) {
            g_largeFont->word_wrap(heading, 4, W - left - 10, 0, nullptr);
            headingY = 0;
        }
        m->add_item_at(left, headingY,
                       new fontitem(g_largeFont, MENU_TEXT_NORMAL, MENU_TEXT_NORMAL,
                                    MENU_TEXT_CHOSEN, MENUITEM_LABEL, heading));
        const int32_t y = static_cast<int32_t>(0.87 * H);
        m->add_item_at(left, y, menu_text_item(g_largeFont, 99, MENUITEM_NORMAL));
        // The items follow one another by measured text widths, so translations of any length do
        // not overlap.
        m->add_item_at(left + 50 + textWidth(99), y,
                       menu_text_item(g_largeFont, 100, MENUITEM_NORMAL));
        const int32_t loadX = left + 50 + textWidth(99) + 130 + textWidth(100);
        m->add_item_at(loadX, y + 17, menu_text_item(g_isoFont, 125, MENUITEM_NORMAL));
        const int32_t loadW = g_isoFont ? g_isoFont->text_width(get_text(125)) : 0;
        m->add_item_at(loadX + loadW + 30, y + 17, menu_text_item(g_isoFont, 124, MENUITEM_NORMAL));
        g_currentMenu = m;
    }

    static int32_t textWidth(int32_t textId) {
        return g_largeFont ? g_largeFont->text_width(get_text(textId)) : 0;
    }

    // Load can be chosen only while at least one stored set is loadable. It is called on entering
    // and again after saving, which may have stored the first one.
    void refreshLoadItem() {
        if (!g_currentMenu) return;
        if (loadable_set_count() > 0)
            g_currentMenu->enable_item(ITEM_LOAD);
        else
            g_currentMenu->disable_item(ITEM_LOAD);
    }

    int32_t backTarget() const {
        return g_teamSetupForCup ? MENU_CUP_MAIN_AND_QUEST_NAME : MENU_SINGLE_PLAYER;
    }

    // Updates the tables first to learn whether a row is being dragged, then draws the panel under
    // the pointer stronger as the drop target. The dragged row is drawn after all tables, so that
    // no later table covers it.
    void runScreen(menu* m) {
        if (m) {
            m->update();
            m->draw(0, 0);
        }
        bool dragging = false;
        for (TeamTable& t : g_tables) {
            t.view->updateAll();
            if (t.view->draggedRowData()) dragging = true;
        }
        TeamTable* under = dragging ? table_under_pointer() : nullptr;
        for (TeamTable& t : g_tables) {
            menu_panel_set_level(t.slot, &t == under ? 0.9 : 0.7);
            menu_panel_draw(t.slot, 0);
            t.view->draw();
        }
        for (TeamTable& t : g_tables)
            t.view->redrawDraggedRow();
        // Input counts only while the screen runs and no next state is chosen yet.
        if (phase != PHASE_RUNNING || nextState >= 0) return;
        // Menu items are ignored during a drag, so a row let go over one does not press it.
        if (m && !dragging) {
            const int click = m->clicked();
            if (click != 0) {
                if (m->hovered == ITEM_BACK) return goToState(backTarget());
                if (m->hovered == ITEM_CONTINUE) return continueOn();
                if (m->hovered == ITEM_LOAD) return openPopup(BOX_LOAD);
                if (m->hovered == ITEM_SAVE) return openPopup(BOX_SAVE);
            }
        }
        if (key_queue_take(27)) return goToState(backTarget());
        if (dragging) {
            // under is null when the pointer is outside the tables; dropDragged then leaves the
            // set as it is.
            if (ui_left_click()) dropDragged(under);
            return;
        }
        for (size_t i = 0; i < g_tables.size(); ++i) {
            TableView* v = g_tables[i].view;
            if (v->headerUnderMouse() >= 0) return openTeamName(static_cast<int32_t>(i));
            scroll_menu* rows = v->firstColumn();
            if (rows && rows->clicked() == 1 && rows->hovered >= 0)
                return openPlayerName(static_cast<int32_t>(i), rows->hovered);
        }
    }

    // Finds the dragged player by asking each table, then moves him. A drop on his own table
    // changes nothing. build_tables frees the tables, so target and source must not be used after
    // it.
    void dropDragged(TeamTable* target) {
        CupPlayer* moved = nullptr;
        TeamTable* source = nullptr;
        for (TeamTable& t : g_tables)
            if (void* data = t.view->draggedRowData()) {
                moved = static_cast<CupPlayer*>(data);
                source = &t;
            }
        if (!moved || !target || target == source) return;
        team_setup_move_member(moved, target->team.c_str());
        build_tables(moved);
    }

    void continueOn() {
        // The dialog returns to this state with either answer. Entering again keeps the arranged
        // teams, because a usable set passes team_setup_prepare.
        if (!team_setup_teams_complete()) {
            char title[200];
            std::snprintf(title, sizeof title, "%s %d-%d %s", get_text(97), TEAM_SIZE_MIN,
                          TEAM_SIZE_MAX, get_text(98));
            question_font = menu_set_question_texts(title, "", nullptr, nullptr, nullptr);
            question_mode = QUESTION_OK;
            question_ok_state = MENU_TEAM_CAPTAIN_GAME;
            question_cancel_state = MENU_TEAM_CAPTAIN_GAME;
            return goToState(MENU_QUESTION);
        }
        g_teamCaptainGame = 1;
        // A guest's name as edited here becomes the guest name in the settings, from which
        // team_setup_make_defaults takes it for the next set.
        if (!profile()) {
            if (CupPlayer* own = team_setup_own_player(g_teamInfo)) {
                player_name_field_set(own->name);
                if (g_settings) g_settings->setGuestName(own->name);
            }
        }
        g_selectBackState = MENU_TEAM_CAPTAIN_GAME;
        // A cup goes to its summary. Otherwise the lake is chosen next, and the lake screen goes
        // on to loading or, with Back, returns here.
        const int32_t next = g_teamSetupForCup ? MENU_CUP_START_SUMMARY : MENU_SELECT_LAKE;
        g_selectReturnState = g_teamSetupForCup ? MENU_CUP_START_SUMMARY : MENU_LOADING_LAKE;
        goToState(menu_via_lake_check(next));
    }

    void openPopup(int32_t mode) {
        boxMode_ = mode;
        // Done before the slots are counted, so that the count includes the empty slot new sets
        // are saved into.
        if (mode == BOX_SAVE && g_settings) g_settings->ensureEmptyTeamInfoSlot();
        slotTexts_.clear();
        slotValues_.clear();
        const int32_t slots = g_settings ? g_settings->teamInfoSlots.count : 0;
        // Loading skips empty slots, so a row's number is not its slot, and slotValues_ keeps the
        // slot for each row. With slots 0 and 2 filled and 1 empty, Load lists two rows with
        // values 0 and 2; Save lists all three.
        for (int32_t i = 0; i < slots; ++i) {
            Cup* set = stored_set(i);
            if (set) {
                slotTexts_.push_back(set->name);
            } else if (mode == BOX_SAVE) {
                slotTexts_.push_back(get_text(132));
            } else {
                continue;
            }
            slotValues_.push_back(i);
        }
        // Collected in a second pass, because growing slotTexts_ could move its strings and leave
        // earlier pointers stale.
        std::vector<const char*> texts;
        for (const std::string& s : slotTexts_)
            texts.push_back(s.c_str());
        popup_->setText(get_text(mode == BOX_LOAD ? 127 : 126), texts.data(), slotValues_.data(),
                        static_cast<int32_t>(texts.size()), -1, true);
        popup_->shown = true;
        popup_->firstFrame = true;
    }

    void runPopup(menu* m) {
        if (m) m->draw(0, 0);
        drawTables();
        if (key_queue_take(27)) {
            popup_->shown = false;
            boxMode_ = BOX_NAMES;
            return;
        }
        int32_t index = -1, value = -1;
        const int answer = popup_->draw(&index, &value);
        if (answer == 27) {
            popup_->shown = false;
            boxMode_ = BOX_NAMES;
        }
        if (answer != 13 || value < 0) return;
        popup_->shown = false;
        chosenSlot_ = value;
        // Null means an empty slot. Saving over a stored set offers its name again; an empty slot
        // offers a numbered one, so with two sets stored the name ends in 3. boxMode_ stays
        // BOX_SAVE, by which runBox knows what the name is for.
        Cup* set = stored_set(value);
        if (boxMode_ == BOX_LOAD) return loadSet(set);
        if (set)
            openBox(set->name, get_text(128), get_text(131));
        else {
            char name[CUP_TEXT];
            std::snprintf(name, sizeof name, "%s %d", get_text(133), stored_set_count() + 1);
            openBox(name, get_text(128), get_text(130));
        }
    }

    void loadSet(Cup* set) {
        boxMode_ = BOX_NAMES;
        if (!set) return;
        if (!loadable(set)) {
            debug_log_text_int("Team set not loaded: teams ", team_count(set));
            return;
        }
        if (!g_teamInfo) g_teamInfo = new Cup();
        g_teamInfo->clearPlayers();
        g_teamInfo->clearRaces();
        // The set is copied through its serialized form, so later edits do not reach the stored
        // one. A failed copy is only logged: entering the state again checks the set and rebuilds
        // the tables.
        std::vector<uint8_t> blob = set->serialize(false, 1, 1);
        int32_t size = static_cast<int32_t>(blob.size());
        if (g_teamInfo->deserialize(blob.data(), &size) != 0)
            debug_log_line("Team set could not be copied");
        goToState(MENU_TEAM_CAPTAIN_GAME);
    }

    void openBox(const char* text, const char* caption, const char* okText) {
        box_->setCaption(caption);
        box_->createButtons(okText, nullptr);
        // Choices left from an earlier bot are cleared here, so a caller that wants some must set
        // them after openBox.
        advanced_text_box_set_choices(box_, nullptr, nullptr, -1);
        box_->setBoxText(text);
        box_->shown = true;
        box_->active = true;
        box_->firstFrame = true;
        g_focusedTextArea = box_;
    }

    void closeBox() {
        box_->shown = false;
        box_->active = false;
        // The focus is dropped only if it is still this box, so another field's focus is left
        // alone.
        if (g_focusedTextArea == box_) g_focusedTextArea = nullptr;
        boxMode_ = BOX_NAMES;
        editedPlayer_ = nullptr;
        editedTable_ = editedRow_ = -1;
    }

    void openTeamName(int32_t table) {
        boxMode_ = BOX_NAMES;
        editedTable_ = table;
        editedRow_ = -1;
        // With no player set, runBox takes the text as a team name.
        editedPlayer_ = nullptr;
        openBox(g_tables[static_cast<size_t>(table)].team.c_str(), get_text(108), nullptr);
    }

    // Opens the name box for a row. The profile's own player is left out, since his name comes
    // from the profile. Bots also get the three skill choices, which is how runBox tells them from
    // a guest.
    void openPlayerName(int32_t table, int32_t row) {
        const std::vector<CupPlayer*> rows = team_setup_table_players(table);
        if (row < 0 || row >= static_cast<int32_t>(rows.size())) return;
        CupPlayer* player = rows[static_cast<size_t>(row)];
        const CampaignPlayer* p = profile();
        if (p && std::strcmp(player->name, p->name) == 0) return;
        boxMode_ = BOX_NAMES;
        editedTable_ = table;
        editedRow_ = row;
        editedPlayer_ = player;
        const bool bot = !(table == 0 && row == 0);
        openBox(player->name, get_text(bot ? 102 : 107), nullptr);
        if (!bot) return;
        std::vector<AdvancedTextBox::Choice> choices;
        // The order counts: the position in this list is the choice number that
        // team_setup_skill_choice and team_setup_choice_skill use for 0, 1 and 2.
        for (int32_t id : {106, 105, 104})
            choices.push_back({get_text(id), get_text(id)});
        advanced_text_box_set_choices(box_, get_text(103), &choices,
                                      team_setup_skill_choice(player));
    }

    void drawTables() {
        for (TeamTable& t : g_tables) {
            menu_panel_draw(t.slot, 0);
            t.view->draw();
        }
    }

    void runBox(menu* m) {
        if (m) m->draw(0, 0);
        drawTables();
        const int key = box_->run();
        if (key == 27) {
            // The field leaves Esc in the queue for its owner.
            if (g_keyQueue.count > 0 && g_keyQueue.keys[0] == 27) key_queue_pop();
            return closeBox();
        }
        if (key != 13) return;
        const std::string text = team_setup_trimmed(box_->c_str());
        if (boxMode_ == BOX_SAVE) {
            // A blank text keeps the name the set already has.
            if (!text.empty() && g_teamInfo)
                std::snprintf(g_teamInfo->name, sizeof g_teamInfo->name, "%s", text.c_str());
            if (g_settings && !g_settings->storeTeamInfoSlot(chosenSlot_))
                debug_log_text_int("Team set not saved into slot ", chosenSlot_);
            closeBox();
            // The set just saved may be the first one that can be loaded.
            refreshLoadItem();
            return;
        }
        if (editedPlayer_) {
            CupPlayer* player = editedPlayer_;
            const bool bot = box_->hasChoices;
            // On a refused name the box stays open with its text, and the skill is left alone too.
            if (!team_setup_rename_player(player, text.c_str())) return;
            if (bot) player->skill = team_setup_choice_skill(box_->chosen);
            closeBox();
            // Rebuilt, since the new name can change the column width and even the font of all
            // tables.
            build_tables(player);
            return;
        }
        if (editedTable_ >= 0 && editedTable_ < static_cast<int32_t>(g_tables.size())) {
            // Copied, because build_tables destroys the entry it comes from.
            const std::string old = g_tables[static_cast<size_t>(editedTable_)].team;
            if (!team_setup_rename_team(old.c_str(), text.c_str())) return;
            closeBox();
            build_tables(nullptr);
        }
    }

    // Set from enter to exit, so that a destroyed state which was not on screen leaves the shared
    // menu and tables alone.
    bool entered_ = false;
    AdvancedTextBox* box_ = nullptr;
    PopupBox* popup_ = nullptr;
    int32_t boxMode_ = BOX_NAMES;
    // Table and row being renamed, -1 when none; for a team name just the table is set.
    int32_t editedTable_ = -1, editedRow_ = -1;
    CupPlayer* editedPlayer_ = nullptr;
    // The slot picked in the popup, kept until the name is confirmed in runBox.
    int32_t chosenSlot_ = -1;
    std::vector<std::string> slotTexts_;
    std::vector<int32_t> slotValues_;
};

} // namespace

// 0 while the screen is not up, since exit frees the tables.
int32_t team_setup_table_count() {
    return static_cast<int32_t>(g_tables.size());
}

// The players in the order shown, read from the rows' data; an unknown table gives an empty list.
// The pointers belong to g_teamInfo.
std::vector<CupPlayer*> team_setup_table_players(int32_t table) {
    std::vector<CupPlayer*> out;
    if (table < 0 || table >= static_cast<int32_t>(g_tables.size())) return out;
    scroll_menu* rows = g_tables[static_cast<size_t>(table)].view->firstColumn();
    for (int i = 0; rows && i < rows->item_count(); ++i)
        out.push_back(static_cast<CupPlayer*>(rows->get_item(i)->userData));
    return out;
}

std::vector<std::string> team_setup_table_texts(int32_t table) {
    std::vector<std::string> out;
    if (table < 0 || table >= static_cast<int32_t>(g_tables.size())) return out;
    scroll_menu* rows = g_tables[static_cast<size_t>(table)].view->firstColumn();
    for (int i = 0; rows && i < rows->item_count(); ++i)
        if (const auto* cell = dynamic_cast<const fontitem*>(rows->get_item(i)))
            out.emplace_back(cell->text);
    return out;
}

// Asks for the font anew, so it also answers before any table is built; 0 without a font.
int32_t team_setup_row_height() {
    const font* f = team_table_font();
    return f ? f->line_height() : 0;
}

// The outputs are left untouched when the table does not exist.
bool team_setup_table_rect(int32_t table, int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
    if (table < 0 || table >= static_cast<int32_t>(g_tables.size())) return false;
    const TableView* v = g_tables[static_cast<size_t>(table)].view;
    *x = v->x;
    *y = v->y;
    *w = v->tableWidth;
    *h = v->listHeight;
    return true;
}

// Null while the screen is not up; the state keeps ownership.
AdvancedTextBox* team_setup_name_box() {
    return g_nameBox;
}

PopupBox* team_setup_sets_popup() {
    return g_setsPopup;
}

State* team_captain_create(int32_t id) {
    (void)id;
    return new TeamCaptainState();
}
