// The first screens a new player meets, on an offscreen window through the
// frame loop and the input path: the start screen and its version line, the
// terms of use, and the question after a troubled run.

#include <gtest/gtest.h>

#include <cstdio>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/program_entry.h"
#include "core/text_table.h"
#include "menus/frontend/question_dialog.h"
#include "menus/frontend/start_screens.h"
#include "program_road.h"
#include "render/font.h"

namespace {

class FirstScreens : public ProgramRoad {
protected:
    // Pixels of a rectangle of the back buffer that the test takes.
    template <class Test> int pixels_in(int x0, int y0, int x1, int y1, Test test) {
        void* memory = nullptr;
        int32_t pitch = 0, width = 0, height = 0;
        EXPECT_TRUE(lock_back_buffer(&memory, &pitch, &width, &height));
        const auto* pixels = static_cast<const uint8_t*>(memory);
        int taken = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
                const uint16_t p = pcx_pixels::load16(pixels + int64_t{y} * pitch + x * 2);
                if (test((p >> 11) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3)) ++taken;
            }
        unlock_back_buffer();
        return taken;
    }
    // The version text's black shadow: the painted picture behind it has
    // dark trees but no black.
    int black_in(int x0, int y0, int x1, int y1) {
        return pixels_in(x0, y0, x1, y1, [](int r, int g, int b) { return r + g + b < 24; });
    }
    // The version text's own light letters, in their colour as the 16-bit
    // back buffer keeps it.
    int letters_in(int x0, int y0, int x1, int y1) {
        return pixels_in(x0, y0, x1, y1, [](int r, int g, int b) {
            return std::abs(r - VERSION_TEXT_RGB[0]) < 9 && std::abs(g - VERSION_TEXT_RGB[1]) < 5 &&
                   std::abs(b - VERSION_TEXT_RGB[2]) < 9;
        });
    }
};

// The version text at the bottom left reads over the dark spruces: light
// letters on a black shadow, both whole above the screen's bottom edge, at
// each screen class.
class VersionText : public FirstScreens, public ::testing::WithParamInterface<const char*> {};

TEST_P(VersionText, ReadsWholeAboveTheBottomEdge) {
    start_program(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    frames(2);
    picture(std::string("first_screens_start_") + GetParam() + ".png");
    const int32_t H = settings_screen_height();
    ASSERT_NE(g_fontLg1, nullptr);
    const int32_t line = g_fontLg1->line_height();
    EXPECT_GT(letters_in(0, H - line - 8, 140, H - 2), 30);
    EXPECT_GT(black_in(0, H - line - 8, 140, H - 2), 30);
    EXPECT_EQ(letters_in(0, H - 2, 140, H), 0);
    EXPECT_EQ(black_in(0, H - 2, 140, H), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, VersionText,
                         ::testing::Values("640x480", "1280x720", "1920x1080"));

// A press held on the start screen while it goes on by itself, released
// over the terms' Yes once they come up, accepts nothing; nor do taps beside
// the answers. Only a click on Yes while the terms are shown accepts them.
TEST_F(FirstScreens, TermsAreAnsweredOnlyWhileShown) {
    start_program();
    ASSERT_FALSE(HasFatalFailure());
    // Where the terms' Yes stands on this screen.
    const int32_t yesX = 800, yesY = 437;
    point_at(yesX, yesY);
    frame();
    g_leftHeld = 1;
    g_fixedStepMode = 1;
    g_fixedStepMs = 100;
    for (int i = 0; i < 1000 && !running(MENU_LICENSE_AGREEMENT); ++i)
        frame();
    g_fixedStepMode = 0;
    ASSERT_TRUE(running(MENU_LICENSE_AGREEMENT));
    frames(3);
    menu* terms = g_currentMenu;
    ASSERT_NE(terms, nullptr);
    EXPECT_EQ(terms->item_under_mouse(), 0) << "the held press lies on Yes";
    g_leftHeld = 0;
    frames(3);
    EXPECT_TRUE(running(MENU_LICENSE_AGREEMENT));
    EXPECT_EQ(g_settings->LicenseAccepted, 0);
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    for (const auto& at : {std::pair{W / 2, H / 2}, std::pair{10, H - 10}}) {
        click_at(at.first, at.second);
        frames(2);
    }
    EXPECT_TRUE(running(MENU_LICENSE_AGREEMENT));
    EXPECT_EQ(g_settings->LicenseAccepted, 0);
    picture("first_screens_terms.png");
    click_item(terms, 0);
    run_until(MENU_MAIN);
    EXPECT_EQ(g_settings->LicenseAccepted, 1);
}

// On a small screen the terms, and after a troubled run the question of a
// bug report, are broken into lines that stay inside it, no word lost.
TEST_F(FirstScreens, TermsAndCrashQuestionStayInsideASmallScreen) {
    start_program("640x480");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(settings_screen_width(), 640);
    g_crashReportFile = home.root() + "/logs/debug_crash1.log";
    // The question is asked only where a report service is set.
    std::snprintf(g_settings->services.netReportHost, sizeof g_settings->services.netReportHost,
                  "%s", "reports.invalid");
    key(27);
    run_until(MENU_LICENSE_AGREEMENT);
    frames(3);
    picture("first_screens_terms_640.png");
    // The terms' answers and link stand inside the small screen too.
    for (int i = 0; i < g_currentMenu->item_count(); ++i) {
        menuitem* item = g_currentMenu->get_item(i);
        SCOPED_TRACE(i);
        EXPECT_GE(item->absX, 0);
        EXPECT_LE(item->absX + item->width(), 640);
    }
    click_item(g_currentMenu, 0);
    run_until(MENU_QUESTION);
    frames(3);
    picture("first_screens_crash_question_640.png");
    menu* lines = g_currentMenu;
    ASSERT_NE(lines, nullptr);
    std::string shown;
    for (int i = 0; i < lines->item_count(); ++i) {
        auto* line = static_cast<fontitem*>(lines->get_item(i));
        if (!line->text[0]) continue;
        SCOPED_TRACE(line->text);
        EXPECT_GE(line->absX, 0);
        EXPECT_LE(line->absX + line->width(), 640);
        shown += std::string(shown.empty() ? "" : " ") + line->text;
    }
    for (int id : {183, 184}) {
        // Every word of both texts is on the screen.
        std::string text = get_text(id);
        for (size_t from = 0, end; from < text.size(); from = end + 1) {
            end = std::min(text.find(' ', from), text.size());
            EXPECT_NE(shown.find(text.substr(from, end - from)), std::string::npos)
                << text.substr(from, end - from);
        }
    }
    key(27);
    run_until(MENU_MAIN);
}

// The window closed while the question after a troubled run is open: the
// program shuts down in order through its modes and frees the open box.
TEST_F(FirstScreens, ClosingTheWindowWithAQuestionOpenShutsDownInOrder) {
    start_program();
    ASSERT_FALSE(HasFatalFailure());
    g_crashReportFile = home.root() + "/logs/debug_crash1.log";
    // The question is asked only where a report service is set.
    std::snprintf(g_settings->services.netReportHost, sizeof g_settings->services.netReportHost,
                  "%s", "reports.invalid");
    key(27);
    run_until(MENU_LICENSE_AGREEMENT);
    frames(3);
    click_item(g_currentMenu, 0);
    run_until(MENU_QUESTION);
    frames(3);
    EXPECT_EQ(close_window(), 0);
    EXPECT_EQ(g_menuMachine, nullptr);
    EXPECT_NE(read_file_bytes(home.logPath()).find("Application closed succesfully."),
              std::string::npos);
}

// Every text of a list screen is hit where it is drawn: its middle and the
// lines near its top and bottom edge pick it and no neighbour, on the main
// menu, the single-player menu and the lake screen with its lake list, at
// each screen class.
class ListScreens : public FirstScreens, public ::testing::WithParamInterface<const char*> {
protected:
    // Clicks the first (or last) member of every choice group of the menu,
    // so that it stands chosen.
    void choose_in_groups(menu* m, bool last) {
        std::vector<int32_t> groups;
        for (int i = 0; i < m->item_count(); ++i) {
            const int32_t id = m->get_item(i)->id;
            if (id != -1 && std::find(groups.begin(), groups.end(), id) == groups.end())
                groups.push_back(id);
        }
        for (int32_t group : groups) {
            int pick = -1;
            for (int i = 0; i < m->item_count(); ++i)
                if (m->get_item(i)->id == group && (pick < 0 || last)) pick = i;
            click_item(m, pick);
        }
    }
    void texts_hit_where_drawn(menu* m, const char* screen) {
        ASSERT_NE(m, nullptr);
        int checked = 0;
        for (int i = 0; i < m->item_count(); ++i) {
            auto* text = dynamic_cast<fontitem*>(m->get_item(i));
            if (!text || !text->visible || !text->drawn || !text->text[0]) continue;
            const int32_t x = text->absX + text->textWidth / 2;
            for (int32_t y : {text->absY + 2, text->absY + text->textHeight / 2,
                              text->absY + text->textHeight - 3}) {
                point_at(x, y);
                frame();
                EXPECT_EQ(m->item_under_mouse(), i)
                    << screen << " \"" << text->text << "\" at y " << y - text->absY;
            }
            ++checked;
        }
        EXPECT_GT(checked, 0) << screen;
    }
};

TEST_P(ListScreens, TextsAreHitWhereTheyAreDrawn) {
    start_program(GetParam());
    ASSERT_FALSE(HasFatalFailure());
    key(27);
    run_until(MENU_LICENSE_AGREEMENT);
    frames(3);
    click_item(g_currentMenu, 0);
    run_until(MENU_MAIN);
    frames(2);
    texts_hit_where_drawn(g_currentMenu, "main menu");
    click_item(g_currentMenu, 1);
    run_until(MENU_SINGLE_PLAYER);
    frames(2);
    texts_hit_where_drawn(g_currentMenu, "single player");
    click_item(g_currentMenu, 3);
    run_until(MENU_SELECT_PLAYER);
    for (const char* c = "Tester"; *c; ++c)
        key_queue_push(*c, false);
    frame();
    key(13);
    run_until(MENU_SELECT_LAKE);
    frames(3);
    picture(std::string("list_screens_lake_") + GetParam() + ".png");
    texts_hit_where_drawn(g_currentMenu, "lake screen");
    // With choices made: a chosen text is hit as itself, and no neighbour's
    // box reaches over it.
    click_item(g_lakeListMenu, 1);
    for (bool last : {false, true}) {
        choose_in_groups(g_currentMenu, last);
        texts_hit_where_drawn(g_currentMenu,
                              last ? "lake screen, last chosen" : "lake screen, first chosen");
    }
    texts_hit_where_drawn(g_lakeListMenu, "lake list");
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ListScreens, ::testing::Values("640x480", "1280x720", "1920x1080"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        return std::string("W") +
               std::string(info.param).substr(0, std::string(info.param).find('x'));
    });

} // namespace
