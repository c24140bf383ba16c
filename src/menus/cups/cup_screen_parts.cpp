/*
 * Builds, draws and frees the widgets that the cup screens share, and makes their texts. The
 * widgets live in globals where null means not built: the bottom menu and table builders leave an
 * existing one alone, while the panel builders replace theirs. A table is made by new_table, given
 * headers and rows, and published in g_cupTable by finish_table; the dark panel behind it is
 * measured from that. A row carries its cup, player, team or race index as data, which the screens
 * cast back when it is clicked, so builder and screen must agree on the type.
 */
#include "menus/cups/cup_screen_parts.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "career/cups/cup.h"
#include "career/cups/cup_generation.h"
#include "career/profiles/campaign_player.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "lake/weather.h"
#include "render/font.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/table_view.h"

menu* g_cupBottomMenu = nullptr;
TableView* g_cupTable = nullptr;
// The row at which the table of existing cups opens. Freeing the table does not reset it, so the
// position can outlast the table.
int32_t g_cupTableFirstRow = 0;
menu* g_cupInfoMenu = nullptr;
menu* g_cupRaceInfoMenu = nullptr;
// Borrowed, as is the entry below: nothing here deletes them, and they are valid only as long as
// the cup they came from.
CupRace* g_selectedCupRace = nullptr;
CupPlayer* g_selectedCupEntry = nullptr;

namespace {

constexpr uint32_t PALE = 0xCEE8FF;
constexpr uint32_t GREY = 0x969696;
constexpr uint32_t CHOSEN = 0xFFFF9C;
constexpr uint32_t PANEL_YELLOW = 0xFFFF64;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t RED_ROW = 0xFF6464;
constexpr uint32_t RED_HOVER = 0xFFA0A0;
constexpr uint32_t MARKED = 0xFF7878;
constexpr uint32_t FINISHED_ROW = 0xA0A0A0;

const char* text(int32_t id) {
    const char* t = get_text(id);
    return t ? t : "";
}

int32_t screen_w() {
    return settings_screen_width();
}
int32_t screen_h() {
    return settings_screen_height();
}

// The attribute lets the compiler check the arguments against the pattern; a std::string must be
// passed through c_str().
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...) {
    // Longer results are cut to 511 characters.
    char out[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(out, sizeof out, pattern, args);
    va_end(args);
    return out;
}

const char* game_type_name(int32_t type) {
    // The names are consecutive texts from 389, so type 2 reads text 391; the order of types and
    // texts must stay in step.
    return text(389 + type);
}

fontitem* panel_label(font* f, const std::string& line) {
    return new fontitem(f, PANEL_YELLOW, PALE, WHITE, MENUITEM_LABEL, line.c_str());
}

// Looks at items first up to but not including last, stopping at the end of the menu; an empty
// range gives 0.
int32_t widest_item(menu* m, int first, int last) {
    int32_t widest = 0;
    for (int i = first; i < last && i < m->item_count(); ++i)
        if (m->get_item(i)->width() > widest) widest = m->get_item(i)->width();
    return widest;
}

// A table of the given column widths, in the cup screens' colours.
TableView* new_table(int columns, const int32_t* widths, int32_t firstRow, bool marking) {
    auto* t = new TableView(columns, false, 0, firstRow, true);
    for (int c = 0; c < columns; ++c) {
        t->columnWidths[c] = widths[c];
        t->textColour[c] = PALE;
        t->hoverColour[c] = CHOSEN;
        t->markedColour[c] = MARKED;
        // The large list font of wide screens does not fit these columns.
        if (g_smallFont) t->columnFonts[c] = g_smallFont;
        t->shortenWithDot[c] = true;
    }
    t->headerColour = PALE;
    t->radioRows = marking;
    // Positions follow from the widths, so this waits until the loop has set them.
    t->updateColumnPositions();
    return t;
}

// The last step of building a table, after its rows. Centres it, so a tableWidth of 580 on an 800
// wide screen gives x 110, and places it before the controls are created.
void finish_table(TableView* t, int32_t top) {
    t->x = (screen_w() - t->tableWidth) / 2;
    t->y = top;
    t->createControls(false);
    g_cupTable = t;
}

// Gives the cells of a row their own normal and hover colours.
void colour_row(TableView* t, int32_t row, uint32_t normal, uint32_t hover) {
    for (int c = 0; c < t->columnCount; ++c) {
        // Works on cells that exist already, so the row must be added first; missing columns and
        // cells are passed over.
        if (!t->columns[c]) continue;
        auto* cell = static_cast<fontitem*>(t->columns[c]->get_item(row));
        if (!cell) continue;
        cell->normalColour = normal;
        cell->highlightColour = hover;
    }
}

void add_row(TableView* t, void* data, const std::string* cells, int count) {
    // Columns past count stay null, and cells past TABLE_COLUMNS are dropped.
    const char* texts[TABLE_COLUMNS] = {};
    for (int c = 0; c < count && c < TABLE_COLUMNS; ++c)
        texts[c] = cells[c].c_str();
    t->addRow(data, texts, true);
}

void set_headers(TableView* t, const int32_t* ids, int count) {
    for (int c = 0; c < count; ++c)
        t->setHeaderText(c, text(ids[c]));
}

std::string cut_to(font* f, const std::string& s, int32_t width, bool dots) {
    if (!f) return s;
    // The shortening works in place, so it gets a copy, itself limited to what a font item holds.
    // Without a font the text comes back whole.
    char buffer[FONTITEM_TEXT_MAX + 1];
    std::snprintf(buffer, sizeof buffer, "%s", s.c_str());
    f->shorten_to_width(buffer, width, dots);
    return buffer;
}

int32_t current_profile_id() {
    // 0 stands for playing without a profile.
    return g_currentCampaignPlayer ? g_currentCampaignPlayer->id : 0;
}

// The rule is looked at first and the placings count only if it is neither 1 nor 2. First place
// alone has its own text; 3 to 3 ends in "3", and 1 to 3 ends in "1-3".
std::string placing_text(const CupRacePrize& p) {
    if (p.rule == 1) return text(540);
    if (p.rule == 2) return text(541);
    if (p.firstPlacing == 1 && p.lastPlacing == 1) return text(539);
    if (p.firstPlacing == p.lastPlacing) return format("%s %d", text(538), p.firstPlacing);
    return format("%s %d-%d", text(537), p.firstPlacing, p.lastPlacing);
}

// The race results rows of one record list (a player's or a team's).
template <class Results> void results_rows(TableView* t, Cup* cup, const Results& results) {
    // Rows stop at the finished count, so races still to come are not listed.
    const int32_t finished = cup->countFinishedRaces();
    for (int32_t i = 0; i < finished && i < cup->raceCount(); ++i) {
        const CupRace* race = cup->race(i);
        // The record list may be shorter than the races or hold null; such a race still gets its
        // row, with "-" for the placing and 0 points, so row numbers match race indexes.
        const CupRaceResult* r =
            i < static_cast<int32_t>(results.size()) ? results[static_cast<size_t>(i)] : nullptr;
        std::string cells[5];
        cells[0] = cup_race_date_text(race);
        cells[1] = cut_to(t->columnFonts[1], race->lakeDisplayName, 165, true);
        cells[2] = game_type_name(race->gameType);
        const int32_t placing = r ? r->placing : 0;
        cells[3] = placing > 0 ? format("%d.", placing) : "-";
        const int32_t points = r ? r->points : 0, bonus = r ? r->bonus : 0;
        // 20 points with a bonus of 5 show as "20 + 5", without a bonus as "20".
        cells[4] = bonus != 0 ? format("%d + %d", points, bonus) : format("%d", points);
        // The race index is the row data; the results screen hands it to review_race.
        add_row(t, reinterpret_cast<void*>(static_cast<intptr_t>(i)), cells, 5);
    }
}

TableView* results_table() {
    const int32_t widths[5] = {70, 175, 195, 60, 85};
    TableView* t = new_table(5, widths, 0, false);
    // The screens that place this table, and the heading above it, compute with the same 240.
    t->listHeight = 240;
    const int32_t headers[5] = {517, 518, 519, 527, 529};
    set_headers(t, headers, 5);
    return t;
}

TableView* score_table(const int32_t* widths, const int32_t* headers) {
    TableView* t = new_table(3, widths, 0, true);
    // Half the screen, unlike the fixed results table, so its builders centre by listHeight.
    t->listHeight = screen_h() / 2;
    set_headers(t, headers, 3);
    return t;
}

} // namespace

// ---- bottom menu ----

void cup_bottom_menu_create(uint32_t colour) {
    // An existing menu is kept, with the colour it was made in.
    if (g_cupBottomMenu) return;
    auto* m = new menu();
    // Items run to the right by their own width and no step is added, so the gaps come from the dx
    // given by callers.
    m->advanceByWidth = true;
    m->advanceByHeight = false;
    m->stepX = 0;
    m->stepY = 0;
    g_cupBottomMenu = m;
    // The way back is item 0 on each screen that uses this menu.
    m->add_item(new fontitem(g_largeFont, colour, GREY, CHOSEN, MENUITEM_NORMAL, text(1088)));
}

void cup_bottom_menu_add(int32_t dx, const char* itemText, uint32_t colour) {
    if (!g_cupBottomMenu) return;
    // Moved before the item is added, so dx is the gap to the left of this item.
    g_cupBottomMenu->runX += dx;
    g_cupBottomMenu->add_item(
        new fontitem(g_largeFont, colour, GREY, CHOSEN, MENUITEM_NORMAL, itemText));
}

void cup_bottom_menu_add_at(int32_t dx, int32_t dy, const char* itemText) {
    if (!g_cupBottomMenu) return;
    // The change to runY stays, so later items follow on the new line.
    g_cupBottomMenu->runY += dy;
    cup_bottom_menu_add(dx, itemText, PALE);
}

void cup_bottom_menu_add_label(const char* itemText) {
    if (!g_cupBottomMenu) return;
    // The same 60 that the race list uses for its buttons, so a label takes the place of a button
    // without shifting the row.
    g_cupBottomMenu->runX += 60;
    g_cupBottomMenu->add_item(
        new fontitem(g_largeFont, PALE, GREY, CHOSEN, MENUITEM_LABEL, itemText));
}

void cup_bottom_menu_fit() {
    menu* m = g_cupBottomMenu;
    if (!m || m->item_count() < 2) return;
    const int32_t origin = static_cast<int32_t>(0.05 * screen_w());
    const int32_t rowY = m->get_item(0)->y;
    std::vector<menuitem*> row;
    // The row is whatever shares the first item's y; items on other lines are moved with the row
    // item they stand over.
    for (menuitem* item : m->items)
        if (item->y == rowY) row.push_back(item);
    if (row.size() < 2) return;
    menuitem* last = row.back();
    // How far the last item passes a right margin of 5. On an 800 wide screen the origin is 40, so
    // an item at 700 and 120 wide gives 860 - 795 = 65.
    const int32_t over = origin + last->x + last->width() - (screen_w() - 5);
    if (over <= 0) return;
    const auto n = static_cast<int32_t>(row.size());
    for (int32_t j = n - 1; j >= 1; --j) {
        // The shift is shared out so that gaps shrink evenly: with three items and 65 over, the
        // last moves 65, the middle one 32 and the first stays.
        const int32_t dx = over * j / (n - 1), from = row[static_cast<size_t>(j)]->x;
        // An item on another line with the same x moves along, which keeps it above its partner.
        // Its x is compared with the value read before the move.
        for (menuitem* item : m->items)
            if (item == row[static_cast<size_t>(j)] || (item->y != rowY && item->x == from))
                item->x -= dx;
    }
}

int cup_bottom_menu_draw(bool shadow) {
    menu* m = g_cupBottomMenu;
    if (!m) return -1;
    m->update();
    font* f = g_largeFont;
    const uint8_t saved = f ? f->shadowOn : 0;
    if (f) f->shadowOn = shadow ? 1 : 0;
    // The same origin is assumed by cup_bottom_menu_fit and by the race list's check of the lower
    // edge; change them together.
    m->draw(static_cast<int32_t>(0.05 * screen_w()), static_cast<int32_t>(0.87 * screen_h()));
    if (f) f->shadowOn = saved;
    // Gives the item index in a frame with a click and -1 otherwise. A click beside the items
    // gives whatever hovered holds.
    return m->clicked() == 1 ? m->hovered : -1;
}

void cup_bottom_menu_free() {
    delete g_cupBottomMenu;
    // Must be null again, or the next create would return without building.
    g_cupBottomMenu = nullptr;
}

// ---- texts ----

std::string cup_title_text(const Cup* cup) {
    if (!cup) return "";
    const char* type = cup_type_name(cup->cupType);
    // The narrow form, with the team word on a line of its own above the type.
    return cup->isTeamCup() ? format("%s\n%s", text(496), type) : type;
}

std::string cup_title_text_wide(const Cup* cup) {
    if (!cup) return "";
    const char* type = cup_type_name(cup->cupType);
    return cup->isTeamCup() ? format("%s - %s", text(496), type) : type;
}

std::string cup_temperature_text(int32_t degrees) {
    // The sign is written by the pattern, hence the absolute value: 5 gives "+5" and -3 gives
    // "-3".
    return degrees > 0 ? format("+%d", degrees) : format("-%d", std::abs(degrees));
}

std::string cup_length_text(int32_t minutes) {
    switch (minutes) {
    case 10:
        return text(370);
    case 15:
        return text(371);
    case 30:
        return text(372);
    case 60:
        return text(373);
    case 120:
        return text(375);
    default:
        // Lengths without a text of their own show the bare number, so 45 reads "45" and the unit.
        return format("%d %s", minutes, text(1445));
    }
}

std::string cup_prize_line(const Cup* cup, const CupRace* race) {
    if (!race) return "-";
    if (race->prizeCount <= 0) {
        int32_t factor = 1;
        if (cup) cup->scoringKind(&factor);
        // Compared by address, so the race must be the cup's own object and not a copy. A last
        // race without prizes shows its points factor instead, such as "x2".
        const bool last = cup && !cup->races.empty() && cup->races.back() == race;
        if (last && factor > 1) return format("%s x%d", text(534), factor);
        return "-";
    }
    // Only the first prize is described, and a kind other than 0 shows as "?".
    const CupRacePrize& p = race->prizes[0];
    if (p.kind != 0) return "?";
    return format("%s (%s)", text(536), placing_text(p).c_str());
}

std::string cup_race_date_text(const CupRace* race) {
    return race ? format("%d.%d.", race->day, race->month) : "";
}

const char* cup_difficulty_text(int32_t difficulty) {
    // Values other than 1 and 2 fall to text 490.
    return text(difficulty == 2 ? 494 : difficulty == 1 ? 492 : 490);
}

// ---- panels ----

int32_t cup_info_panel_build() {
    Cup* cup = g_currentCup;
    if (!cup) return 0;
    delete g_cupInfoMenu;
    auto* m = new menu();
    m->advanceByHeight = true;
    m->stepY = 4;
    font* f = screen_w() < 1280 ? g_mainFont : g_isoFont;
    m->add_item(panel_label(f, cup_type_name(cup->cupType)));
    // The cup's name is listed only without a profile, and the difficulty only for standard cups,
    // so the item numbers below vary.
    if (!g_currentCampaignPlayer)
        m->add_item(panel_label(f, format("%s: %s", text(522), cup->name)));
    m->add_item(panel_label(f, format("%s:  %d %s", text(524), cup->raceLength, text(1445))));
    if (cup->cupType == CUP_TYPE_STANDARD)
        m->add_item(
            panel_label(f, format("%s:  %s", text(525), cup_difficulty_text(cup->difficulty))));
    m->add_item(panel_label(
        f, format("%s:  %d/%d", text(526), cup->countFinishedRaces(), cup->raceCount())));
    m->add_item(panel_label(f, " "));
    // The one item here that is not a label; the race list takes a click on it as a wish to see
    // the rules.
    m->add_item(new fontitem(f, PANEL_YELLOW, PALE, WHITE, MENUITEM_NORMAL, text(572)));
    g_cupInfoMenu = m;
    // The race list needs this width to set the panel against the right edge.
    return widest_item(m, 0, m->item_count());
}

int32_t cup_race_info_panel_build() {
    delete g_cupRaceInfoMenu;
    // Cleared at once, because the function can return below without making a new panel.
    g_cupRaceInfoMenu = nullptr;
    const CupRace* race = g_selectedCupRace;
    if (!race) return 0;
    // Fills in the sky and wind words for the language in use, so it comes before they are read.
    weather_words_for_current_language();
    auto* m = new menu();
    m->advanceByHeight = true;
    m->stepY = 4;
    font* f = g_largeFont;
    auto label = [&](const std::string& s) {
        return new fontitem(f, PANEL_YELLOW, PALE, WHITE, MENUITEM_LABEL, s.c_str());
    };
    // Three captions come first, then the weather lines, and the captions' values last, in a
    // second column.
    m->add_item(label(format("%s:", text(519))));
    m->add_item(label(format("%s:", text(516))));
    m->add_item(label(format("%s:", text(race->prizeCount > 0 ? 535 : 533))));
    const int firstColumnEnd = m->item_count();
    m->runY += 30;
    m->add_item(label(format("%s:", text(542))));
    const WeatherState& w = race->weather;
    // A value outside the word list, or a missing word, leaves the text empty.
    const char* sky = w.cloudiness >= 0 && w.cloudiness < 3 && g_cloudinessWords[w.cloudiness]
                          ? g_cloudinessWords[w.cloudiness]
                          : "";
    const char* wind = w.windDirection >= 0 && w.windDirection < 9 && g_windWords[w.windDirection]
                           ? g_windWords[w.windDirection]
                           : "";
    m->add_item(label(format("%s, %s `C", sky, cup_temperature_text(w.temperature).c_str())));
    m->add_item(label(format("%s: %s, %d m/s", text(543), wind, w.windStrength)));
    // Measured over the captions alone, as the weather lines below may run under the second
    // column. Captions 90 wide put it at 100.
    const int32_t secondX = widest_item(m, 0, firstColumnEnd) + 10;
    const int32_t rowStep = m->get_item(1)->y - m->get_item(0)->y;
    // Must keep the order of the captions: game type, date and time, prize.
    const std::string values[3] = {
        game_type_name(race->gameType),
        format("%d.%d. %d:%02d", race->day, race->month, race->hour, race->minute),
        cup_prize_line(g_currentCup, race)};
    for (int i = 0; i < 3; ++i)
        m->add_item_at(secondX, m->get_item(0)->y + i * rowStep, label(values[i]));
    g_cupRaceInfoMenu = m;
    // The values were added last, so the final three items are the second column; the result is
    // the right edge of that column.
    return secondX + widest_item(m, m->item_count() - 3, m->item_count());
}

void cup_sync_saved_cups() {
    if (!g_settings) return;
    for (int32_t i = 0; i < g_settings->cups.count; ++i) {
        auto* cup = static_cast<Cup*>(g_settings->cups.itemAt(i));
        // A cup that is kept as unread bytes has no player to bring up to date.
        if (cup && !cup->keepsRefusedBlob()) cup->syncProfilePlayer();
    }
    // Saved once after the loop, not per cup.
    g_settings->commit();
}

// ---- tables ----

void cup_existing_table_build() {
    if (g_cupTable || !g_settings) return;
    const int32_t widths[4] = {240, 80, 150, 110};
    TableView* t = new_table(4, widths, g_cupTableFirstRow, true);
    t->listHeight = 240;
    const bool profile = g_currentCampaignPlayer != nullptr;
    const int32_t headers[4] = {profile ? 506 : 505, 507, 508, 509};
    set_headers(t, headers, 4);
    const int32_t owner = current_profile_id();
    for (int32_t i = 0; i < g_settings->cups.count; ++i) {
        auto* cup = static_cast<Cup*>(g_settings->cups.itemAt(i));
        // A cup kept as unread bytes has nothing to show or play.
        if (!cup || cup->keepsRefusedBlob() || cup->cupType > CUP_TYPE_PERAJARVI) continue;
        // A profile sees its own cups; without one, those with owner 0 are listed.
        if (cup->ownerProfileId() != (profile ? owner : 0)) continue;
        std::string cells[4];
        cells[0] = profile ? cup_type_name(cup->cupType)
                           : cut_to(t->columnFonts[0], format("- %s: %s", text(483), cup->name),
                                    216, false);
        cells[1] = format("%d/%d", cup->countFinishedRaces(), cup->raceCount());
        // Team cups are named first, whatever their type; a type not covered here leaves the cell
        // empty.
        if (cup->isTeamCup())
            cells[2] = text(497);
        else if (cup->cupType == CUP_TYPE_STANDARD)
            cells[2] = cup_difficulty_text(cup->difficulty);
        else if (cup->cupType == CUP_TYPE_PERAJARVI)
            cells[2] = text(570);
        cells[3] = format("%d %s", cup->raceLength, text(1445));
        add_row(t, cup, cells, 4);
    }
    finish_table(t, (screen_h() - 240) / 2);
}

void cup_race_table_build() {
    Cup* cup = g_currentCup;
    if (g_cupTable || !cup) return;
    const int32_t finished = cup->countFinishedRaces();
    const int32_t widths[3] = {82, 200, 240};
    // Opens near the next race with up to three finished ones above it: 5 finished starts at row
    // 2, fewer than 4 at the top.
    TableView* t = new_table(3, widths, finished >= 4 ? finished - 3 : 0, false);
    t->listHeight = 240;
    const int32_t headers[3] = {516, 518, 519};
    set_headers(t, headers, 3);
    for (int32_t i = 0; i < cup->raceCount(); ++i) {
        const CupRace* race = cup->race(i);
        const std::string cells[3] = {cup_race_date_text(race), race->lakeDisplayName,
                                      game_type_name(race->gameType)};
        add_row(t, reinterpret_cast<void*>(static_cast<intptr_t>(i)), cells, 3);
        // Finished races are grey, the next one red and later ones keep the table's pale colour.
        // The loop index serves as the row number because no race is skipped.
        if (race->finished)
            colour_row(t, i, FINISHED_ROW, CHOSEN);
        else if (i == finished)
            colour_row(t, i, RED_ROW, RED_HOVER);
    }
    finish_table(t, (screen_h() - 240) / 2);
}

void cup_team_score_table_build() {
    Cup* cup = g_currentCup;
    if (g_cupTable || !cup) return;
    const int32_t widths[3] = {80, 250, 80}, headers[3] = {527, 523, 528};
    TableView* t = score_table(widths, headers);
    for (size_t i = 0; i < cup->teams.size(); ++i) {
        CupTeam* team = cup->teams[i];
        const std::string cells[3] = {format("%d.", cup_team_rank(team)), team->name,
                                      format("%d", team->total)};
        add_row(t, team, cells, 3);
        // Here too no team is skipped, so i is the row just added.
        if (team->ownTeam) colour_row(t, static_cast<int32_t>(i), RED_ROW, RED_HOVER);
    }
    // The extra 35 makes room for the two heading lines drawn above the table.
    finish_table(t, (screen_h() - t->listHeight) / 2 + 35);
}

void cup_player_score_table_build() {
    Cup* cup = g_currentCup;
    if (g_cupTable || !cup) return;
    const int32_t widths[3] = {80, 250, 110}, headers[3] = {527, 522, 528};
    TableView* t = score_table(widths, headers);
    for (size_t i = 0; i < cup->players.size(); ++i) {
        CupPlayer* p = cup->players[i];
        const std::string cells[3] = {format("%d.", cup_player_rank(p)), p->name,
                                      format("%d", p->total)};
        add_row(t, p, cells, 3);
        if (p->humanPlayer) colour_row(t, static_cast<int32_t>(i), RED_ROW, RED_HOVER);
    }
    finish_table(t, (screen_h() - t->listHeight) / 2 + 35);
}

void cup_player_results_table_build() {
    Cup* cup = g_currentCup;
    // With no entry chosen no table is made, and the screen has to cope with a null g_cupTable.
    if (g_cupTable || !cup || !g_selectedCupEntry) return;
    TableView* t = results_table();
    results_rows(t, cup, g_selectedCupEntry->results);
    finish_table(t, (screen_h() - 240) / 2 + 35);
}

void cup_team_results_table_build(CupTeam* team) {
    Cup* cup = g_currentCup;
    if (g_cupTable || !cup || !team) return;
    TableView* t = results_table();
    results_rows(t, cup, team->results);
    finish_table(t, (screen_h() - 240) / 2 + 35);
}

std::string cup_table_cell(int32_t column, int32_t row) {
    // The column is checked before it is used as an index; a missing table, column or cell reads
    // as "".
    if (!g_cupTable || column < 0 || column >= TABLE_COLUMNS || !g_cupTable->columns[column])
        return "";
    auto* cell = static_cast<fontitem*>(g_cupTable->columns[column]->get_item(row));
    return cell ? cell->text : "";
}

void cup_table_panel() {
    if (!g_cupTable) return;
    // The rows are pale blue, red and grey (160): over the light grey panel
    // of the other tables, on the snow of the menu pictures, they could hardly
    // be read, so the cup tables lie on a dark, nearly solid panel.
    menu_panel_create(g_cupTable->x, g_cupTable->y, g_cupTable->tableWidth, g_cupTable->listHeight,
                      20, 20, 20, 0, 0.8);
}

void cup_table_free() {
    delete g_cupTable;
    g_cupTable = nullptr;
}

void cup_table_exit() {
    // Panel 0 is the one made by cup_table_panel, so this suits screens that have just a table and
    // a bottom menu.
    menu_panel_delete(0);
    menu_screen_exit();
    cup_table_free();
    cup_bottom_menu_free();
}

void cup_draw_title(const char* title, uint32_t colour, bool shadow) {
    font* f = g_smallFont;
    if (!f || !title) return;
    const uint8_t saved = f->shadowOn;
    f->shadowOn = shadow ? 1 : 0;
    // Takes the colour apart from the top byte down: 0xCEE8FF becomes 206, 232, 255.
    f->set_color(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                 static_cast<uint8_t>(colour));
    f->draw_text(45, 17, title);
    f->shadowOn = saved;
}

void cup_title_slot(State* state, const char* title) {
    // With a mixer in place only the background and the pointer are drawn; otherwise the title and
    // bottom menu come too. The click result of that menu is ignored, so nothing can be chosen
    // from here.
    if (g_menuBackgroundMixer) {
        menu_state_render_background(state);
        program_draw_pointer();
        return;
    }
    menu_state_render_background(state);
    cup_draw_title(title, PALE, false);
    cup_bottom_menu_draw(true);
}
