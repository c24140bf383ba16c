/*
 * Builds the widgets the record screens show: the lake table, the four-column record table and the
 * two-column detail view, plus the words, weights and shortened names that fill them. Each widget
 * sits in a file-level pointer that is null until built. A builder returns at once while its
 * pointer is set, so new data or a new selection appears only after the matching free function has
 * run. Records come from active_records(), and while merged records wait the tables add counts and
 * a colour for new entries. Layout switches at a screen width of 1280.
 */
#include "menus/records/records_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "career/profiles/campaign_manager.h"
#include "core/list.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "lake/fish_species.h"
#include "menus/records/records_screens.h"
#include "records/record_entry.h"
#include "records/records.h"
#include "records/records_lists.h"
#include "render/font.h"
#include "tackle/tackle_box.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"
#include "ui/widgets/table_view.h"

// Owned here: set by build_lake_table, deleted and nulled by records_tables_free_lake. Null means
// not built.
TableView* records_lake_table = nullptr;
TableView* records_view_table = nullptr;
// Labels and values are two separate menus that must hold the same number of items, since a row is
// read across both. The labels pointer also serves as the "already built" test for the whole
// detail view.
scroll_menu* record_detail_labels = nullptr;
scroll_menu* record_detail_values = nullptr;
menu* record_detail_buttons = nullptr;
// Read once, when the lake table is constructed, as its starting scroll position. Changing it
// later does not move a table that already exists.
int32_t records_view_lake_scroll = 0;

namespace {

constexpr uint32_t BLUE = 0x00309C;
constexpr uint32_t PALE = 0xCEE8FF;
constexpr uint32_t ORANGE = 0xDCA032;
constexpr uint32_t NEW_MARK = 0xFF6400;
constexpr uint32_t LOCAL_PLAYER = 0x963028;

int32_t screen_w() {
    return settings_screen_width();
}
int32_t screen_h() {
    return settings_screen_height();
}

// Turns a missing text into an empty string, because the results go straight into std::string and
// %s, where a null pointer is undefined behaviour.
const char* text(int id) {
    const char* t = get_text(id);
    return t ? t : "";
}

// Can still be null when neither font is loaded, so callers that measure with it need a fallback.
font* small_font() {
    return g_smallFont ? g_smallFont : g_isoFont;
}

// Without a font it counts 8 pixels per byte, so the fitting loops below still come to an end with
// a sensible length.
int32_t width_of(font* f, const std::string& s) {
    return f ? f->text_width(s.c_str()) : static_cast<int32_t>(s.size()) * 8;
}

// Sets up every column the widget can have, not just those in use, so it works alike for the
// one-column and the four-column table.
void table_colours(TableView* t, uint32_t normal, uint32_t disabled, uint32_t highlighted) {
    for (int c = 0; c < TABLE_COLUMNS; ++c) {
        t->textColour[c] = normal;
        t->markedColour[c] = disabled;
        t->hoverColour[c] = highlighted;
        t->columnFonts[c] = small_font();
    }
}

// The cell of a row in a column (a fontitem of the column's menu).
fontitem* cell(TableView* t, int column, int32_t row) {
    if (!t || !t->columns[column]) return nullptr;
    return dynamic_cast<fontitem*>(t->columns[column]->get_item(row));
}

// Compact form for the table column: day, month and hour are not padded, only the minutes are, as
// in "5.3.2004 7:05".
std::string format_date(const RecordDateTime& d) {
    char out[64];
    std::snprintf(out, sizeof out, "%d.%d.%d %d:%02d", d.day, d.month, d.year, d.hour, d.minute);
    return out;
}

std::string long_date(const RecordDateTime& d) {
    char out[96];
    std::snprintf(out, sizeof out, "%02d.%02d.%d %s %d:%02d", d.day, d.month, d.year, text(1113),
                  d.hour, d.minute);
    return out;
}

// Same layout as long_date but without the year, for times on the game's clock.
std::string game_date(const RecordDateTime& d) {
    char out[96];
    std::snprintf(out, sizeof out, "%02d.%02d. %s %d:%02d", d.day, d.month, text(1113), d.hour,
                  d.minute);
    return out;
}

// Whole minutes, rounded down: 5400 seconds gives 90 and 3599 gives 59.
std::string minutes_text(int32_t seconds) {
    char out[48];
    std::snprintf(out, sizeof out, "%d %s", seconds / 60, text(1445));
    return out;
}

// The fields the record table needs, whatever kind of entry they came from. A competition leaves
// species at 0 and a fish leaves gameLength at 0, so isFish decides which of the two may be read.
struct EntryView {
    int32_t lake = -1, name = -1, species = 0, gameLength = 0;
    RecordDateTime date;
    bool isFish = false;
};

// Picks the kind by dynamic_cast. An entry of no known kind keeps its lake and name but has
// default values for the rest. The entry must not be null.
EntryView view_of(Entry* e) {
    EntryView v;
    v.lake = e->lakeId();
    v.name = e->nameId();
    if (auto* f = dynamic_cast<FishEntry*>(e)) {
        v.isFish = true;
        v.species = f->species;
        v.date = f->realDate;
    } else if (auto* r = dynamic_cast<RaceEntry*>(e)) {
        v.gameLength = r->gameLength;
        v.date = r->realDate;
    } else if (auto* t = dynamic_cast<TeamRaceEntry*>(e)) {
        v.gameLength = t->gameLength;
        v.date = t->realDate;
    }
    return v;
}

// Adds exactly one item to each menu, which is what keeps label and value on the same row.
// make_detail_lists must have run first, as both menus are used without a test. The same colour
// goes into all three states, so rows do not change under the mouse.
void add_detail_row(const std::string& label, const std::string& value, uint32_t valueColour) {
    font* f = small_font();
    record_detail_labels->add_item(
        new fontitem(f, BLUE, BLUE, BLUE, MENUITEM_LABEL, label.c_str()));
    record_detail_values->add_item(
        new fontitem(f, valueColour, valueColour, valueColour, MENUITEM_LABEL, value.c_str()));
}

// Three outcomes: "?" when the name id is not found, the plain name in its own colour for a player
// with a profile here, and otherwise the name followed by text 1117 in brackets.
void player_row(int32_t nameId) {
    Records* r = active_records();
    NameEntry* n = r ? r->findName(nameId) : nullptr;
    if (!n) {
        add_detail_row(text(1103), "?", BLUE);
        return;
    }
    if (records_name_is_local(nameId)) {
        add_detail_row(text(1103), n->name, LOCAL_PLAYER);
        return;
    }
    char out[320];
    std::snprintf(out, sizeof out, "%s (%s)", n->name.c_str(), text(1117));
    add_detail_row(text(1103), out, BLUE);
}

void weather_rows(int32_t cloudiness, int32_t precipitation, int32_t temperature,
                  int32_t windDirection, int32_t windSpeed, int32_t networkRole) {
    add_detail_row(text(1104), records_sky_word(cloudiness, precipitation), BLUE);
    add_detail_row(text(1105), records_temperature_text(temperature), BLUE);
    // Holds the characters that records_wind_text returns a pointer to, so it has to live until
    // the row has been added.
    std::string wind;
    add_detail_row(text(1106), records_wind_text(windDirection, windSpeed, &wind), BLUE);
    add_detail_row(text(1114), text(networkRole != 0 ? 1116 : 1115), BLUE);
}

// Creates the two empty menus side by side, values 179 pixels right of labels. On a 1920 by 1080
// screen x is (960 - 400) / 2 = 280 and y is 270, so values start at 459. Rows are added next, and
// finish_detail_lists must come last.
void make_detail_lists() {
    const int32_t W = screen_w(), H = screen_h();
    record_detail_labels = new scroll_menu();
    record_detail_values = new scroll_menu();
    const int32_t x = W < 1280 ? 34 : (W / 2 - 400) / 2;
    const int32_t y = W < 1280 ? 76 : H / 4;
    record_detail_labels->runX = x;
    record_detail_labels->runY = y;
    record_detail_values->runX = x + 179;
    record_detail_values->runY = y;
    for (scroll_menu* m : {record_detail_labels, record_detail_values}) {
        m->stepY = 4;
        m->hoverMode = MENU_HOVER_ANY;
    }
}

void finish_detail_lists() {
    for (scroll_menu* m : {record_detail_labels, record_detail_values}) {
        // Needs the final item count, so it runs after the last row is added. Both menus get the
        // same window of at most 14 rows and the same start, or labels and values would drift
        // apart.
        m->set_visible_rows(std::min(14, m->item_count()), 0);
        m->scroll(0);
    }
    record_detail_buttons = new menu();
    record_detail_buttons->advanceByHeight = false;
    record_detail_buttons->runX = 600;
    record_detail_buttons->runY = 22;
    auto* up = new spritem("gfx\\spr/scroll/s_up_a.spr", nullptr, nullptr,
                           "gfx\\spr/scroll/s_up_d.spr", MENUITEM_NORMAL);
    auto* down = new spritem("gfx\\spr/scroll/s_down_a.spr", nullptr, nullptr,
                             "gfx\\spr/scroll/s_down_d.spr", MENUITEM_NORMAL);
    // Line height plus 4, the same gap the detail rows use; 20 when there is no font.
    const int32_t step = small_font() ? small_font()->line_height() + 4 : 20;
    record_detail_buttons->add_item_at(0, 0, up);
    record_detail_buttons->add_item_at(0, up->height() + step + 15, down);
    // Only narrow screens get this third button, so code that handles the buttons cannot count on
    // its being there.
    if (screen_w() < 1280) {
        auto* map = new fontitem(small_font(), BLUE, PALE, ORANGE, MENUITEM_NORMAL, text(1122));
        const int32_t right = std::max(up->width(), down->width()) + 10;
        // Aligned by its right edge, 10 pixels beyond the wider arrow. A text wider than that gets
        // a negative offset and grows to the left.
        record_detail_buttons->add_item_at(right - map->width(),
                                           up->height() + step + 15 + down->height() + 40, map);
    }
}

} // namespace

bool records_merged_waiting() {
    return merged_records != nullptr;
}

// ---- words ----

const char* records_wind_word(int32_t direction) {
    // Directions 0 to 7 map to texts 1125 to 1132. Anything else gives text 1164, the word this
    // code also uses for sky, rod and bait values out of range.
    if (direction < 0 || direction > 7) return text(1164);
    return text(1125 + direction);
}

// The result points into *out, so it is valid only while that string exists and is not changed. At
// speed 0 the direction is ignored and text 1133 stands alone.
const char* records_wind_text(int32_t direction, int32_t speed, std::string* out) {
    if (speed == 0) {
        *out = text(1133);
        return out->c_str();
    }
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s, %d %s", records_wind_word(direction), speed,
                  text(1444));
    *out = buffer;
    return out->c_str();
}

// Precipitation counts only when cloudiness is 0: values 1 to 4 then give texts 1135 to 1138. In
// every other case cloudiness 0 to 2 picks 1139 to 1141, so cloudiness 1 with precipitation 3
// gives 1140.
const char* records_sky_word(int32_t cloudiness, int32_t precipitation) {
    if (cloudiness == 0 && precipitation != 0) {
        if (precipitation < 0 || precipitation > 4) return text(1164);
        return text(1134 + precipitation);
    }
    if (cloudiness < 0 || cloudiness > 2) return text(1164);
    return text(1139 + cloudiness);
}

std::string records_temperature_text(int32_t degrees) {
    char out[24];
    // The plus sign starts at 1, so zero prints as "0" and negative values bring their own minus.
    std::snprintf(out, sizeof out, degrees >= 1 ? "+%d" : "%d", degrees);
    return out;
}

const char* records_species_name(int32_t species) {
    if (!fish_species_valid(species)) return "";
    return text(g_fishSpecies[species].textId);
}

// Drops the space before the unit when the text comes within 7 pixels of the column width. In a 75
// pixel column "12345 g" becomes "12345g" once it measures 68 or more. Digits are never cut, so a
// very long weight can still be too wide.
std::string records_weight_text(int32_t grams, int32_t columnWidth, font* f) {
    char out[32];
    std::snprintf(out, sizeof out, "%d g", grams);
    if (width_of(f, out) >= columnWidth - 7) std::snprintf(out, sizeof out, "%dg", grams);
    return out;
}

// Keeps 10 pixels free and marks a shortened name with a dot, whose width is counted while
// trimming. With no font and a 178 pixel column the limit is 168, or 21 characters: a name of 30
// ends as 20 characters and the dot. If nothing fits, only the dot is left.
std::string records_fit_place(const std::string& name, int32_t columnWidth, font* f) {
    std::string s = name.substr(0, 100);
    if (width_of(f, s) <= columnWidth - 10) return s;
    while (!s.empty()) {
        s.pop_back();
        if (width_of(f, s + ".") <= columnWidth - 10) break;
    }
    return s + ".";
}

// Trims without a mark, unlike records_fit_place, and keeps 9 pixels free. A null name gives "?",
// and a column too narrow for one character gives an empty string.
std::string records_fit_player(const char* name, int32_t columnWidth, font* f) {
    if (!name) return "?";
    std::string s = std::string(name).substr(0, 99);
    while (!s.empty() && width_of(f, s) > columnWidth - 9)
        s.pop_back();
    return s;
}

// Puts two species on a line. The result holds at least one line, empty when nothing was caught,
// so the caller always gets a row to label.
std::vector<std::string> records_species_lines(const RaceEntry* race) {
    std::vector<std::string> lines;
    std::string line;
    int32_t counter = 0;
    for (int32_t sp = 1; sp < RECORD_SPECIES_COUNT; ++sp) {
        const int32_t count = race->speciesCounts[sp];
        if (count <= 0) continue;
        // A line break uses up a count of its own, which makes every third step a break. With five
        // species A to E the counter is 2 at C and 5 at E, giving "A, B,", then "C, D,", then "E".
        if ((counter + 1) % 3 == 0) {
            lines.push_back(line + ",");
            line.clear();
            ++counter;
        }
        char part[200];
        // A species with no stored weight shows only its count, rather than a weight of 0 g.
        if (race->speciesWeight[sp] != 0)
            std::snprintf(part, sizeof part, "%s(%d%s %dg)", records_species_name(sp), count,
                          text(1111), race->speciesWeight[sp]);
        else
            std::snprintf(part, sizeof part, "%s(%d%s)", records_species_name(sp), count,
                          text(1111));
        line += line.empty() ? part : std::string(", ") + part;
        ++counter;
    }
    lines.push_back(line);
    return lines;
}

// Gives one weight for all kinds of entry: the fish's own, or the competition's total. Unknown
// kinds, and null, give 0.
int32_t records_entry_weight(Entry* e) {
    if (auto* f = dynamic_cast<FishEntry*>(e)) return f->weight();
    if (auto* r = dynamic_cast<RaceEntry*>(e)) return r->total();
    if (auto* t = dynamic_cast<TeamRaceEntry*>(e)) return t->total();
    return 0;
}

// True only if the name carries a non-zero profile id and the campaign manager still finds that
// player. Before settings or the campaign manager exist the answer is false.
bool records_name_is_local(int32_t nameId) {
    Records* r = active_records();
    NameEntry* n = r ? r->findName(nameId) : nullptr;
    if (!n || n->profileId == 0 || !g_settings || !g_settings->campaignManager) return false;
    return g_settings->campaignManager->findPlayerById(n->profileId) != nullptr;
}

// ---- the lake table ----

void build_lake_table() {
    if (records_lake_table) return;
    const int32_t W = screen_w(), H = screen_h();
    auto* t = new TableView(1, false, 2, records_view_lake_scroll, false);
    t->textShadow = false;
    t->columnWidths[0] = 400;
    table_colours(t, BLUE, PALE, ORANGE);
    t->updateColumnPositions();
    if (W < 1280) {
        t->x = 175;
        t->y = 76;
        t->listHeight = 340;
    } else {
        // On a 1920 by 1080 screen the list is 766 high, which puts y at (1080 - 766) / 2 = 157
        // and x at 280, the middle of the left half for a 400 wide column.
        t->listHeight = static_cast<int32_t>(0.71 * H);
        t->y = (H - t->listHeight) / 2;
        t->x = (W / 2 - 400) / 2;
    }
    Records* r = active_records();
    List lakes;
    if (r) records_append_entries(&r->lakes, &lakes);
    lakes.sortByName();
    const bool waiting = records_merged_waiting();
    if (lakes.count == 0) {
        const char* texts[TABLE_COLUMNS] = {text(1090)};
        // A row's data is a number stored in the pointer, not an address, and must never be
        // dereferenced. -1 stands for all lakes, -2 for the row shown when there are no lakes, and
        // other rows carry the lake id.
        t->addRow(reinterpret_cast<void*>(intptr_t{-2}), texts, false);
    } else {
        const char* texts[TABLE_COLUMNS] = {text(1089)};
        t->addRow(reinterpret_cast<void*>(intptr_t{-1}), texts, false);
    }
    for (int32_t i = 0; i < lakes.count; ++i) {
        auto* lake = static_cast<LakeEntry*>(lakes.itemAt(i));
        std::string row = lake->name;
        if (waiting) {
            // r needs no null test here: the loop has rows only when r supplied the lakes.
            const int32_t n = records_count_new_entries(&r->fish, lake->id, -1, -1) +
                              records_count_new_entries(&r->races, lake->id, -1, -1);
            if (n > 0) row += " (" + std::to_string(n) + ")";
        }
        const char* texts[TABLE_COLUMNS] = {row.c_str()};
        t->addRow(reinterpret_cast<void*>(static_cast<intptr_t>(lake->id)), texts, false);
    }
    lakes.clear();
    t->createControls(false);
    records_lake_table = t;
}

// ---- the record table ----

void build_record_table(List* entries, bool rankColumn, int32_t firstRow, int32_t thirdColumn,
                        bool markNew) {
    if (records_view_table) return;
    const int32_t W = screen_w(), H = screen_h();
    const bool wide = W >= 1280;
    auto* t = new TableView(4, rankColumn, 2, firstRow, true);
    t->textShadow = false;
    table_colours(t, BLUE, PALE, ORANGE);
    t->headerColour = BLUE;
    const int32_t rowHeight = wide ? 30 : 27;
    const int32_t widths[4] = {110, wide ? 90 : 75, wide ? 220 : 178, wide ? 220 : 225};
    for (int c = 0; c < 4; ++c) {
        t->columnWidths[c] = widths[c];
        t->headerOffsets[c][0] = 3;
        t->headerOffsets[c][1] = 3;
    }
    t->rowNumberWidth = rowHeight;
    // The rank numbers take their room from the player column, so the total width stays the same.
    // On a narrow screen 225 becomes 198 and the number column gets 27.
    if (rankColumn) t->columnWidths[3] -= rowHeight;
    t->updateColumnPositions();
    t->x = wide ? 45 : 12;
    t->y = 75;
    t->listHeight = static_cast<int32_t>((wide ? 0.75 : 0.71) * H);
    t->setHeaderText(0, text(1091));
    t->setHeaderText(1, text(1092));
    t->setHeaderText(2, text(thirdColumn == 0 ? 1093 : 1095));
    t->setHeaderText(3, text(1094));
    font* f = small_font();
    const int32_t lineHeight = f ? f->line_height() : 16;
    for (scroll_menu* column : t->columns)
        if (column) column->stepY = std::max(rowHeight - lineHeight, 0);
    Records* r = active_records();
    const bool waiting = records_merged_waiting();
    for (int32_t i = 0; entries && i < entries->count; ++i) {
        auto* e = static_cast<Entry*>(entries->itemAt(i));
        const EntryView v = view_of(e);
        std::string name = v.isFish ? records_species_name(v.species) : minutes_text(v.gameLength);
        if (waiting && markNew && r) {
            const int32_t n = v.isFish ? records_count_new_entries(&r->fish, v.lake, v.species, -1)
                                       : r->countNewEntries(v.lake, -1, v.gameLength);
            if (n > 0) name += " (" + std::to_string(n) + ")";
        }
        // Measured against the table's actual column widths, so this must stay after the widths
        // and the rank adjustment are set.
        const std::string weight =
            records_weight_text(records_entry_weight(e), t->columnWidths[1], f);
        std::string third;
        if (thirdColumn == 0) {
            LakeEntry* lake = r ? r->findLake(v.lake) : nullptr;
            third = lake ? records_fit_place(lake->name, t->columnWidths[2], f) : "";
        } else {
            third = format_date(v.date);
        }
        NameEntry* n = r ? r->findName(v.name) : nullptr;
        const std::string player =
            n ? records_fit_player(n->name.c_str(), t->columnWidths[3], f) : "?";
        const char* texts[TABLE_COLUMNS] = {name.c_str(), weight.c_str(), third.c_str(),
                                            player.c_str()};
        // The row keeps the Entry pointer itself as its data, so it is good only as long as the
        // records that own the entry.
        t->addRow(e, texts, false);
        const int32_t row = t->rowCount - 1;
        // The two colourings exclude each other: while merged records wait, only new entries are
        // marked, across all four cells. Otherwise just the player cell of a local player is
        // coloured. Only the normal colour changes, so hovering looks the same on every row.
        if (waiting && (e->flags & ENTRY_FLAG_NEW)) {
            for (int c = 0; c < 4; ++c)
                if (fontitem* it = cell(t, c, row)) it->normalColour = NEW_MARK;
        } else if (!waiting && n && records_name_is_local(v.name)) {
            if (fontitem* it = cell(t, 3, row)) it->normalColour = LOCAL_PLAYER;
        }
    }
    t->createControls(false);
    records_view_table = t;
}

// ---- the detail lists ----

void build_fish_detail(int32_t rank) {
    auto* fish = dynamic_cast<FishEntry*>(records_view_item_entry);
    if (record_detail_labels || !fish) return;
    make_detail_lists();
    Records* r = active_records();
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "#%d", rank);
    add_detail_row(buffer, "", BLUE);
    add_detail_row(text(1096), records_species_name(fish->species), BLUE);
    std::snprintf(buffer, sizeof buffer, "%d g", fish->weight());
    add_detail_row(text(1092), buffer, BLUE);
    LakeEntry* lake = r ? r->findLake(fish->lake) : nullptr;
    add_detail_row(text(1097), lake ? lake->name : "", BLUE);
    // Rod 0 to 3 gives texts 1213 to 1216, and bait below 0 to 9 gives 1154 to 1163. The range
    // tests keep a bad stored value from picking an unrelated text.
    add_detail_row(text(1098),
                   fish->rod >= 0 && fish->rod <= 3 ? text(1213 + fish->rod) : text(1164), BLUE);
    const char* lure = lure_display_name(fish->lureGroup, fish->lureIndex);
    add_detail_row(text(1099), lure ? lure : "", BLUE);
    add_detail_row(text(1100),
                   fish->bait >= 0 && fish->bait <= 9 ? text(1154 + fish->bait) : text(1164), BLUE);
    add_detail_row(text(1101), long_date(fish->realDate), BLUE);
    add_detail_row(text(1102), game_date(fish->gameTime), BLUE);
    player_row(fish->name);
    weather_rows(fish->cloudiness, fish->precipitation, fish->temperature, fish->windDirection,
                 fish->windSpeed, fish->networkRole);
    finish_detail_lists();
}

// The counterpart of build_fish_detail for a RaceEntry, with the same guard and the same order of
// calls. The number of rows varies with the species caught, which is why the visible rows are set
// only at the end.
void build_competition_detail(int32_t rank) {
    auto* race = dynamic_cast<RaceEntry*>(records_view_item_entry);
    if (record_detail_labels || !race) return;
    make_detail_lists();
    Records* r = active_records();
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "#%d", rank);
    add_detail_row(buffer, "", BLUE);
    add_detail_row(text(1107), minutes_text(race->gameLength), BLUE);
    std::snprintf(buffer, sizeof buffer, "%d g", race->total());
    add_detail_row(text(1108), buffer, BLUE);
    LakeEntry* lake = r ? r->findLake(race->lake) : nullptr;
    add_detail_row(text(1097), lake ? lake->name : "", BLUE);
    add_detail_row(text(1109), std::to_string(race->fishCount), BLUE);
    const std::vector<std::string> lines = records_species_lines(race);
    // Only the first species line carries the label. The others get a blank one, so that the rows
    // after them stay level with their labels.
    for (size_t i = 0; i < lines.size(); ++i)
        add_detail_row(i == 0 ? text(1110) : " ", lines[i], BLUE);
    add_detail_row(text(1112), long_date(race->realDate), BLUE);
    // The end is given as a time alone, after a start with day and month.
    std::snprintf(buffer, sizeof buffer, "%s - %d:%02d", game_date(race->gameStart).c_str(),
                  race->gameEnd.hour, race->gameEnd.minute);
    add_detail_row(text(1102), buffer, BLUE);
    player_row(race->name);
    weather_rows(race->cloudiness, race->precipitation, race->temperature, race->windDirection,
                 race->windSpeed, race->networkRole);
    finish_detail_lists();
}

// Deleting a null pointer does nothing, so this may be called when no table was built. Setting the
// pointer to null is what lets build_lake_table run again.
void records_tables_free_lake() {
    delete records_lake_table;
    records_lake_table = nullptr;
}

void records_tables_free_record() {
    delete records_view_table;
    records_view_table = nullptr;
}

// Frees all three parts together. The builders test only the labels pointer, so leaving one of the
// others behind would leak it at the next build.
void records_tables_free_detail() {
    delete record_detail_labels;
    record_detail_labels = nullptr;
    delete record_detail_values;
    record_detail_values = nullptr;
    delete record_detail_buttons;
    record_detail_buttons = nullptr;
}
