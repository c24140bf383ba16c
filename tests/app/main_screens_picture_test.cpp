// The main screens at 640x480 and at 1280x720, each reached through the
// program's own road (the main menu, the single game's set-up screens, the
// lake list and lake info, the ice and the hole view with the HUD, the
// results, the settings, the records, a profile's challenge screens and a
// cup's start), kept as review pictures, and read from their pixels: every
// text item stands whole on the screen, apart from the others, and no line
// of text draws below its own line, where the next line or a pane's edge
// would cut it.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "career/challenge/challenge_game.h"
#include "core/text_table.h"
#include "menus/campaign/campaign_shared.h"
#include "menus/campaign/challenge_screens.h"
#include "menus/campaign/profile_screens.h"
#include "menus/cups/cup_race_screens.h"
#include "menus/cups/cup_screen_parts.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/game_type_select.h"
#include "menus/frontend/main_menus.h"
#include "menus/frontend/team_captain.h"
#include "menus/records/records_screens.h"
#include "menus/settings/settings_screen.h"
#include "people/human.h"
#include "program_road.h"
#include "render/font.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/message_pane.h"
#include "task_lines.h"
#include "text_rows.h"
#include "ui/widgets/table_view.h"

namespace {

struct Box {
    int32_t x0, y0, x1, y1;
};

bool overlap(const Box& a, const Box& b) {
    // A pixel's touch is no overlap: rows of a list stand edge to edge.
    return a.x0 < b.x1 - 1 && b.x0 < a.x1 - 1 && a.y0 < b.y1 - 1 && b.y0 < a.y1 - 1;
}

// The relative luminance of an 8-bit colour.
double luminance(double r, double g, double b) {
    auto lin = [](double c) {
        c /= 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// The contrast ratio between a text's colour and the picture behind it: the
// mean of the box's pixels that are neither near the text's colour nor its
// black shadow.
double contrast_behind(const std::vector<uint16_t>& screen, int32_t width, const Box& b,
                       uint32_t colour) {
    const double tr = colour >> 16 & 0xFF, tg = colour >> 8 & 0xFF, tb = colour & 0xFF;
    double r = 0, g = 0, bl = 0;
    int n = 0;
    const int32_t height = static_cast<int32_t>(screen.size()) / width;
    for (int32_t y = std::max(b.y0, 0); y < std::min(b.y1, height); ++y)
        for (int32_t x = std::max(b.x0, 0); x < std::min(b.x1, width); ++x) {
            const uint16_t p = screen[static_cast<size_t>(y) * width + x];
            const double pr = (p >> 11) << 3, pg = ((p >> 5) & 63) << 2, pb = (p & 31) << 3;
            if (std::abs(pr - tr) + std::abs(pg - tg) + std::abs(pb - tb) < 90) continue;
            if (pr + pg + pb < 60) continue;
            r += pr;
            g += pg;
            bl += pb;
            ++n;
        }
    if (n == 0) return 0;
    const double text = luminance(tr, tg, tb), back = luminance(r / n, g / n, bl / n);
    return (std::max(text, back) + 0.05) / (std::min(text, back) + 0.05);
}

// How well a text reads where it lies: the contrast ratio between the
// text's own colour and each pixel around its glyphs, one and two pixels
// from the ink (where its outline, its shadow or the picture lies), taken
// at the tenth percentile. A word with part of its letters on snow as pale
// as they are reads badly however dark the rest of its ground: the mean of
// what lies behind would not tell.
struct RingContrast {
    double low = 0; // the tenth percentile of the ring's ratios
    int ink = 0, ring = 0;
};
RingContrast ring_contrast(const std::vector<uint16_t>& screen, int32_t width, const Box& b,
                           uint32_t colour) {
    const int32_t height = static_cast<int32_t>(screen.size()) / width;
    const int tr = static_cast<int>(colour >> 16 & 0xFF), tg = static_cast<int>(colour >> 8 & 0xFF),
              tb = static_cast<int>(colour & 0xFF);
    const int32_t x0 = std::max(b.x0 - 2, 0), x1 = std::min(b.x1 + 2, width);
    const int32_t y0 = std::max(b.y0 - 2, 0), y1 = std::min(b.y1 + 2, height);
    RingContrast out;
    if (x1 <= x0 || y1 <= y0) return out;
    const int32_t w = x1 - x0, h = y1 - y0;
    auto rgb = [&](int32_t x, int32_t y, int* r, int* g, int* bl) {
        const uint16_t p = screen[static_cast<size_t>(y) * width + x];
        *r = (p >> 11) << 3;
        *g = ((p >> 5) & 63) << 2;
        *bl = (p & 31) << 3;
    };
    std::vector<uint8_t> ink(static_cast<size_t>(w) * h, 0);
    for (int32_t y = std::max(b.y0, 0); y < std::min(b.y1, height); ++y)
        for (int32_t x = std::max(b.x0, 0); x < std::min(b.x1, width); ++x) {
            int r, g, bl;
            rgb(x, y, &r, &g, &bl);
            if (std::abs(r - tr) <= 8 && std::abs(g - tg) <= 8 && std::abs(bl - tb) <= 8) {
                ink[static_cast<size_t>(y - y0) * w + (x - x0)] = 1;
                ++out.ink;
            }
        }
    const double text = luminance(tr, tg, tb);
    std::vector<double> ratios;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (ink[static_cast<size_t>(y) * w + x]) continue;
            bool near = false;
            for (int32_t dy = -2; dy <= 2 && !near; ++dy)
                for (int32_t dx = -2; dx <= 2 && !near; ++dx) {
                    const int32_t nx = x + dx, ny = y + dy;
                    near = nx >= 0 && nx < w && ny >= 0 && ny < h &&
                           ink[static_cast<size_t>(ny) * w + nx];
                }
            if (!near) continue;
            int r, g, bl;
            rgb(x0 + x, y0 + y, &r, &g, &bl);
            const double back = luminance(r, g, bl);
            ratios.push_back((std::max(text, back) + 0.05) / (std::min(text, back) + 0.05));
        }
    out.ring = static_cast<int>(ratios.size());
    if (ratios.empty()) return out;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 10, ratios.end());
    out.low = ratios[ratios.size() / 10];
    return out;
}

class MainScreens : public ProgramRoad, public ::testing::WithParamInterface<const char*> {
protected:
    std::string size() const {
        return std::string(GetParam()).substr(0, GetParam()[3] == 'x' ? 3 : 4);
    }

    // The screen as drawn now, kept as a picture and read: the text items of
    // the menus given stand inside the screen and apart from each other,
    // and each one's ink of the colour it is drawn in ends within its line.
    void check(const std::string& name, std::initializer_list<menu*> menus) {
        frames(3);
        picture("main_screens_" + size() + "_" + name + ".png");
        int32_t width = 0;
        const std::vector<uint16_t> screen = back_buffer_pixels(&width);
        ASSERT_GT(width, 0);
        const int32_t height = static_cast<int32_t>(screen.size()) / width;
        std::vector<std::pair<Box, std::string>> boxes;
        for (menu* m : menus) {
            if (!m) continue;
            for (int i = 0; i < m->item_count(); ++i) {
                auto* item = dynamic_cast<fontitem*>(m->get_item(i));
                if (!item || !item->visible || !item->fnt || !item->text[0]) continue;
                const std::string text = item->text;
                SCOPED_TRACE(name + ": \"" + text + "\"");
                const Box b{item->absX, item->absY, item->absX + item->width(),
                            item->absY + item->height()};
                EXPECT_GE(b.x0, 0);
                EXPECT_GE(b.y0, 0);
                EXPECT_LE(b.x1, width) << "cut at the screen's right edge";
                EXPECT_LE(b.y1, height) << "cut at the screen's bottom";
                for (const auto& [other, otherText] : boxes)
                    EXPECT_FALSE(overlap(b, other)) << "over \"" << otherText << "\"";
                boxes.emplace_back(b, text);
                const uint32_t colour = item->highlighted  ? item->highlightColour
                                        : item->selectable ? item->normalColour
                                                           : item->disabledColour;
                const int32_t x0 = std::max(b.x0, 0), x1 = std::min(b.x1, width);
                if (x1 <= x0 || b.y1 + 4 > height || b.y0 < 0) continue;
                const std::vector<int32_t> inside =
                    text_rows::rows_with_colour(screen, width, x0, b.y0, x1, b.y1, colour);
                if (inside.empty()) continue; // drawn in a colour blended away
                // A colour the picture holds just above the line too is the
                // picture's, not the text's.
                if (b.y0 >= 3 &&
                    !text_rows::rows_with_colour(screen, width, x0, b.y0 - 3, x1, b.y0, colour)
                         .empty())
                    continue;
                // A glyph that runs on below its line: ink on the line's last
                // row and on the rows under it.
                const std::vector<int32_t> below =
                    text_rows::rows_with_colour(screen, width, x0, b.y1, x1, b.y1 + 3, colour);
                const bool lastRow = inside.back() == b.y1 - 1;
                EXPECT_FALSE(lastRow && below.size() >= 2)
                    << "the text runs below its line (rows " << inside.front() << ".."
                    << below.back() << ", line ends at " << b.y1 << ")";
            }
        }
    }

    // The texts of the menu items stand out from the picture behind them:
    // a contrast of at least 2.5 to 1 against the mean of what lies behind,
    // their black shadow aside.
    void check_contrast(const std::string& name, menu* m, std::initializer_list<int> items) {
        point_at(2, 2);
        frames(3);
        int32_t width = 0;
        const std::vector<uint16_t> screen = back_buffer_pixels(&width);
        ASSERT_NE(m, nullptr);
        int checked = 0;
        for (int i : items) {
            auto* item = dynamic_cast<fontitem*>(m->get_item(i));
            if (!item || !item->visible) continue;
            ++checked;
            const uint32_t colour = item->selectable ? item->normalColour : item->disabledColour;
            const Box b{item->absX, item->absY, item->absX + item->width(),
                        item->absY + item->height()};
            EXPECT_GE(contrast_behind(screen, width, b, colour), 2.5)
                << name << ": \"" << item->text << "\" hard to read";
        }
        EXPECT_GT(checked, 0) << name;
    }

    // The text items of the menu read on the picture they lie over: the
    // ring around their glyphs stands at least 3 to 1 from their own colour
    // (the ratio asked of large text). The pointer is parked aside, so each
    // item shows its normal colour, or the chosen one's.
    void check_reads(const std::string& name, menu* m, const std::vector<int>& items) {
        point_at(2, 2);
        frames(3);
        picture("main_screens_" + size() + "_" + name + ".png");
        int32_t width = 0;
        const std::vector<uint16_t> screen = back_buffer_pixels(&width);
        ASSERT_NE(m, nullptr);
        int checked = 0;
        for (int i : items) {
            auto* item = dynamic_cast<fontitem*>(m->get_item(i));
            if (!item || !item->visible || !item->text[0]) continue;
            ++checked;
            const uint32_t colour = item->selectable ? item->normalColour : item->disabledColour;
            const Box b{item->absX, item->absY, item->absX + item->width(),
                        item->absY + item->height()};
            const RingContrast c = ring_contrast(screen, width, b, colour);
            std::printf("%s %s \"%s\": %.2f (ink %d, ring %d)\n", size().c_str(), name.c_str(),
                        item->text, c.low, c.ink, c.ring);
            EXPECT_GT(c.ink, 10) << name << ": \"" << item->text << "\" not found in its colour";
            EXPECT_GE(c.low, 3.0) << name << ": \"" << item->text
                                  << "\" hard to read over the picture";
        }
        EXPECT_GT(checked, 0) << name;
    }

    // The HUD's main pane at rest: every line of text of the colour stands
    // whole inside the pane, none cut at its top or bottom edge.
    void check_main_pane(const std::string& name, uint32_t colour) {
        MessagePane& pane = *g_hud->mainPane;
        for (int i = 0; i < 600 && pane.isScrolling(); ++i)
            frame();
        frames(3);
        picture("main_screens_" + size() + "_" + name + ".png");
        int32_t width = 0;
        const std::vector<uint16_t> screen = back_buffer_pixels(&width);
        const int32_t x = g_hud->originX + hud_main_pane_x(),
                      y = g_hud->originY + hud_main_pane_y();
        const std::vector<int32_t> rows =
            text_rows::rows_with_colour(screen, width, x + 3, y, x + hud_main_pane_width() - 3,
                                        y + hud_main_pane_height(), colour);
        if (rows.empty()) return;
        EXPECT_GT(rows.front(), y) << name << ": a line cut at the pane's top";
        EXPECT_LT(rows.back(), y + hud_main_pane_height() - 1)
            << name << ": a line cut at the pane's bottom";
    }
};

TEST_P(MainScreens, NoTextIsCut) {
    start_to_main_menu(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    check("main", {g_currentMenu});

    click_item(g_currentMenu, MAIN_ITEM_SETTINGS);
    run_until(MENU_SETTINGS);
    check("settings", {settings_main_menu(), settings_options_menu()});
    click_item(settings_main_menu(), 12); // Back
    run_until(MENU_MAIN);

    click_item(g_currentMenu, MAIN_ITEM_RECORDS);
    run_until(MENU_RECORDS_INDEX);
    point_at(5, 5);
    frames(20);
    check("records", {records_index_menu});
    click_item(records_index_menu, 0); // Back
    run_until(MENU_MAIN);

    click_item(g_currentMenu, MAIN_ITEM_SINGLE);
    run_until(MENU_SINGLE_PLAYER);
    check("single_player", {g_currentMenu});

    click_item(g_currentMenu, SINGLE_ITEM_CUP);
    run_until(MENU_CUP_MAIN_AND_QUEST_NAME);
    check("cup_start", {g_currentMenu});
    click_item(g_currentMenu, 4); // Back
    run_until(MENU_SINGLE_PLAYER);

    click_item(g_currentMenu, SINGLE_ITEM_GAME);
    run_until(MENU_SELECT_PLAYER);
    for (const char* c = "Tester"; *c; ++c)
        key_queue_push(*c, false);
    frame();
    check("name", {g_currentMenu});
    key(13);
    run_until(MENU_SELECT_LAKE);
    ASSERT_NE(g_lakeListMenu, nullptr);
    click_item(g_lakeListMenu, 0);
    frame();
    check("lake_list", {g_currentMenu});
    click_item(g_currentMenu, 14); // Info
    run_until(MENU_LAKE_INFO);
    check("lake_info", {g_currentMenu});
    click_item(g_currentMenu, 0); // Back
    run_until(MENU_SELECT_LAKE);
    frame();
    click_item(g_currentMenu, 15); // Start
    run_until(MENU_SELECT_GAME_TYPE);
    check("game_type", {g_currentMenu});
    {
        // The chosen type's rule text under the table stands apart from the
        // bottom row: its lines and the row make separate bands of ink.
        point_at(2, 2);
        frames(3);
        picture("main_screens_" + size() + "_game_type_rule.png");
        ASSERT_NE(g_gameTypeTable, nullptr);
        int32_t width = 0;
        const std::vector<uint16_t> screen = back_buffer_pixels(&width);
        const int32_t H = static_cast<int32_t>(screen.size()) / width;
        const std::string rule = get_text(449 + g_gameType);
        const int lines = 1 + static_cast<int>(std::count_if(rule.begin(), rule.end(), [](char c) {
                              return c == '\\' || c == '\n';
                          }));
        const int32_t x0 = g_gameTypeTable->x, x1 = x0 + g_gameTypeTable->tableWidth;
        const std::vector<int32_t> rows = text_rows::rows_with_colour(
            screen, width, x0, g_gameTypeTable->y + g_gameTypeTable->listHeight + 4, x1, H,
            0xCEE8FF);
        auto* start = dynamic_cast<fontitem*>(g_currentMenu->get_item(2));
        ASSERT_NE(start, nullptr);
        // Start, in the same pale colour once it can be chosen, is a band of
        // its own.
        const int startBand = start->selectable && start->normalColour == 0xCEE8FF ? 1 : 0;
        EXPECT_EQ(text_rows::bands(rows), lines + startBand)
            << "rows " << (rows.empty() ? 0 : rows.front()) << ".."
            << (rows.empty() ? 0 : rows.back()) << ", rule bottom " << g_gameTypeRuleBottom
            << ", Start at " << start->absY << " + " << start->height();
    }
    click_item(g_currentMenu, 2);
    for (int i = 0; i < 200 && current() != MENU_SELECT_START_PLACE && current() != MENU_PLAY; ++i)
        frame();
    if (current() == MENU_SELECT_START_PLACE) {
        run_until(MENU_SELECT_START_PLACE);
        check("start_place", {g_currentMenu});
        click_item(g_currentMenu, 2);
    }
    run_until(MENU_PLAY);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(g_game, nullptr);
    ASSERT_NE(g_hud, nullptr);
    g_fixedStepMode = 1;
    g_fixedStepMs = 50;
    frames(40);
    check_main_pane("ice", HUD_RULE_TEAL);
    // The game played to its end: the results, then the whole table.
    g_game->adjustClock(300);
    g_fixedStepMs = 100;
    run_until(MENU_RESULTS_START, 4000);
    g_fixedStepMode = 0;
    check("results_start", {g_currentMenu});
    run_until(MENU_RESULTS_TOTAL);
    check("results", {g_currentMenu});
}

// The texts that lie over the menu pictures' bright snow and dark spruces
// read there: Back on the records screen and on the lake info, the lake
// screen's season, time and length options, chosen or not, its bottom row,
// and the game type's and start place's bottom rows and places.
TEST_P(MainScreens, TheTextsOverThePicturesRead) {
    start_to_main_menu(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    click_item(g_currentMenu, MAIN_ITEM_RECORDS);
    run_until(MENU_RECORDS_INDEX);
    frames(20);
    check_reads("records_back", records_index_menu, {0});
    click_item(records_index_menu, 0); // Back
    run_until(MENU_MAIN);

    click_item(g_currentMenu, MAIN_ITEM_SINGLE);
    run_until(MENU_SINGLE_PLAYER);
    click_item(g_currentMenu, SINGLE_ITEM_GAME);
    run_until(MENU_SELECT_PLAYER);
    key(13);
    run_until(MENU_SELECT_LAKE);
    ASSERT_NE(g_lakeListMenu, nullptr);
    click_item(g_lakeListMenu, 0);
    frame();
    const std::vector<int> lakeItems = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    check_reads("lake_options", g_currentMenu, lakeItems);
    // Others chosen: autumn, the evening, two hours.
    for (int item : {0, 5, 12}) {
        click_item(g_currentMenu, item);
        frame();
    }
    ASSERT_TRUE(running(MENU_SELECT_LAKE));
    check_reads("lake_options_other", g_currentMenu, lakeItems);
    click_item(g_currentMenu, 14); // Info
    run_until(MENU_LAKE_INFO);
    check_reads("lake_info_back", g_currentMenu, {0, 1});
    click_item(g_currentMenu, 0); // Back
    run_until(MENU_SELECT_LAKE);
    frame();
    click_item(g_currentMenu, 15); // Start
    run_until(MENU_SELECT_GAME_TYPE);
    check_reads("game_type_row", g_currentMenu, {0, 2});
    click_item(g_currentMenu, 2);
    for (int i = 0; i < 200 && current() != MENU_SELECT_START_PLACE && current() != MENU_PLAY; ++i)
        frame();
    if (current() != MENU_SELECT_START_PLACE) return;
    run_until(MENU_SELECT_START_PLACE);
    check_reads("start_place_row", g_currentMenu, {0, 2});
    ASSERT_NE(g_startPlaceRows, nullptr);
    std::vector<int> places;
    for (int i = 0; i < g_startPlaceRows->item_count(); ++i)
        places.push_back(i);
    check_reads("start_place_places", g_startPlaceRows, places);
}

// The four language names stand where they stood after a switch to English
// and back: the option column does not follow the labels' widths.
TEST_P(MainScreens, TheLanguageChoicesStayInPlaceAcrossASwitch) {
    start_to_main_menu(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    click_item(g_currentMenu, MAIN_ITEM_SETTINGS);
    run_until(MENU_SETTINGS);
    frames(3);
    auto places = [] {
        std::vector<std::pair<int32_t, int32_t>> out;
        menu* options = settings_options_menu();
        for (int c = 0; options && c < 5; ++c)
            out.emplace_back(options->get_item(c)->absX, options->get_item(c)->absY);
        return out;
    };
    const auto finnish = places();
    ASSERT_EQ(finnish.size(), 5u);
    picture("main_screens_" + size() + "_language_fi.png");
    for (int choice : {1, 0}) {
        SCOPED_TRACE(choice);
        click_item(settings_options_menu(), choice);
        for (int i = 0; i < 100 && !running(MENU_SETTINGS); ++i)
            frame();
        run_until(MENU_SETTINGS);
        frames(3);
        picture("main_screens_" + size() + "_language_" + (choice ? "en" : "fi_again") + ".png");
        EXPECT_EQ(places(), finnish) << "the names and the display entry keep their places";
        EXPECT_EQ(g_settings->Language, choice == 1 ? LANG_ENGLISH : LANG_FINNISH);
    }
}

// A guest's cup to its race list and its standings: the tables' rows read on
// their panel, the finished grey, the coming red and the later pale ones.
TEST_P(MainScreens, TheCupTablesReadOnTheirPanels) {
    start_to_main_menu(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    click_item(g_currentMenu, MAIN_ITEM_SINGLE);
    run_until(MENU_SINGLE_PLAYER);
    click_item(g_currentMenu, SINGLE_ITEM_CUP);
    run_until(MENU_CUP_MAIN_AND_QUEST_NAME);
    frame();
    click_item(g_currentMenu, 1); // New cup as guest: the name field
    frame();
    for (int i = 0; i < 30; ++i)
        key_queue_push(8, false);
    for (const char* c = "Cupper"; *c; ++c)
        key_queue_push(*c, false);
    frames(2);
    key(13);
    run_until(MENU_CUP_START_SUMMARY);
    check("cup_summary", {g_currentMenu});
    click_item(g_currentMenu, 12); // Start!
    run_until(MENU_CUP_RACE_LIST);
    auto rows_read = [&](const std::string& name) {
        ASSERT_NE(g_cupTable, nullptr);
        for (int c = 0; c < g_cupTable->columnCount; ++c) {
            if (!g_cupTable->columns[c]) continue;
            std::vector<int> rows;
            for (int r = 0; r < g_cupTable->columns[c]->item_count(); ++r)
                rows.push_back(r);
            SCOPED_TRACE(c);
            for (int r : rows) {
                menuitem* cell = g_cupTable->columns[c]->get_item(r);
                // Only the rows the list shows.
                if (cell->absY < g_cupTable->y ||
                    cell->absY + cell->height() > g_cupTable->y + g_cupTable->listHeight)
                    continue;
                check_contrast(name, g_cupTable->columns[c], {r});
            }
        }
    };
    check("cup_race_list", {g_cupBottomMenu, g_cupInfoMenu});
    rows_read("cup_race_list");
    click_item(g_cupBottomMenu, 2);
    run_until(MENU_CUP_SCORE_TABLE);
    check("cup_standings", {g_cupBottomMenu});
    rows_read("cup_standings");
}

// A new profile into the challenge: the profile choice, the level list,
// the level's page, and on the ice the first task's page in the top bar's
// message lines, every line of it whole in the pane once it rests (at 640
// the pane is 62 pixels: a blank line, the heading and the task).
TEST_P(MainScreens, TheChallengeScreensAndTheTaskLine) {
    start_to_main_menu(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    click_item(g_currentMenu, MAIN_ITEM_SINGLE);
    run_until(MENU_SINGLE_PLAYER);
    click_item(g_currentMenu, SINGLE_ITEM_CHALLENGE);
    run_until(MENU_CAMPAIGN_SELECT_OR_CREATE);
    check("profile_choice", {g_currentMenu});
    ASSERT_NE(campaign_table, nullptr);
    click_item(campaign_table->firstColumn(), 0); // Create new...
    frame();
    for (const char* c = "Ahti"; *c; ++c)
        key_queue_push(static_cast<uint8_t>(*c), false);
    frame();
    key(13);
    run_until(MENU_CHALLENGE_LEVELS);
    check("challenge_levels", {g_currentMenu});
    ASSERT_NE(challenge_screen_table(), nullptr);
    click_item(challenge_screen_table()->firstColumn(), 0);
    run_until(MENU_CHALLENGE_MAIN);
    menu* page = challenge_page_menu(0);
    ASSERT_NE(page, nullptr);
    check("challenge_page", {page});
    click_item(page, 1); // OK
    frame();
    click_item(page, 2); // Start
    run_until(MENU_PLAY);
    ChallengeLevel* level = g_currentChallengeLevel;
    ASSERT_NE(level, nullptr);
    const std::string task = level->goalSets[0].text();
    MessagePane& pane = *g_hud->mainPane;
    for (int i = 0; i < 600 && (task_lines::of(pane, task).empty() || pane.isScrolling()); ++i)
        frame();
    check_main_pane("task_line", HUD_NOTICE_BLUE);
    task_lines::expect_whole(pane, task);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MainScreens, ::testing::Values("640x480", "1280x720"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string("At") + (info.param[3] == 'x' ? "640" : "1280");
                         });

} // namespace
