// A player's first look at a start area: from the start screen through the
// single-game menus onto the ice of a lake, and a few seconds of play under
// the play camera over the start place. Two lakes of the list, kept as
// start_area_first.png and start_area_second.png for review: the shore and
// its trees, the snowy land against the ice, the buildings of the place,
// and the fishermen's name tags clear of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "menus/frontend/main_menus.h"
#include "program_road.h"
#include "session/game.h"
#include "session/in_game_view.h"

namespace {

class StartAreaPicture : public ProgramRoad {
protected:
    // From the start screen to the ice of the lake on the given row of the
    // lake list, then some seconds of play; the lake's display name.
    std::string to_the_ice(int32_t row) {
        start_to_main_menu();
        if (HasFatalFailure()) return {};
        click_item(g_currentMenu, MAIN_ITEM_SINGLE);
        run_until(MENU_SINGLE_PLAYER);
        click_item(g_currentMenu, 3); // single game
        run_until(MENU_SELECT_PLAYER);
        key(13);
        run_until(MENU_SELECT_LAKE);
        EXPECT_NE(g_lakeListMenu, nullptr);
        if (!g_lakeListMenu || g_lakeListMenu->item_count() <= row) return {};
        frames(2);
        click_item(g_lakeListMenu, row);
        frame();
        const std::string name = g_lastChosenLakeName;
        click_item(g_currentMenu, 15); // Start...
        run_until(MENU_SELECT_GAME_TYPE);
        frame();
        start_from_game_type();
        EXPECT_NE(g_game, nullptr);
        frames(60);
        return name;
    }

    // Shares of the play frame's middle (below the top bar, above the icon
    // bar): dark conifer green, bright land snow, and the greyer blue of the
    // snow on the ice.
    struct Tones {
        double conifer = 0, landSnow = 0, ice = 0;
    };
    Tones tones() {
        int32_t width = 0;
        const std::vector<uint16_t> screen = back_buffer_pixels(&width);
        const int32_t height = width ? static_cast<int32_t>(screen.size()) / width : 0;
        Tones t;
        int64_t all = 0;
        for (int32_t y = height / 6; y < height * 5 / 6; y += 2)
            for (int32_t x = 0; x < width; x += 2, ++all) {
                const uint16_t p = screen[static_cast<size_t>(y) * width + x];
                const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
                if (g > r + 6 && g >= b && r + g + b < 220) t.conifer += 1;
                if (std::abs(r - b) <= 12 && r >= 165) t.landSnow += 1;
                if (b >= r + 14 && r >= 70 && r < 200) t.ice += 1;
            }
        if (all) {
            t.conifer /= all;
            t.landSnow /= all;
            t.ice /= all;
        }
        return t;
    }

    // The lake of the list's row from the play camera, checked and kept.
    void look_at_start_area(int32_t row, const std::string& file) {
        const std::string name = to_the_ice(row);
        ASSERT_FALSE(HasFailure());
        ASSERT_FALSE(name.empty());
        SCOPED_TRACE(name);
        ASSERT_EQ(current(), MENU_PLAY);
        const Tones t = tones();
        // The ice in its own tone, the land's snow brighter, dark spruces on
        // the shore.
        EXPECT_GT(t.ice, 0.15) << "ice share " << t.ice;
        EXPECT_GT(t.landSnow, 0.05) << "land snow share " << t.landSnow;
        EXPECT_GT(t.conifer, 0.003) << "conifer share " << t.conifer;
        std::printf("%s: ice %.3f, land snow %.3f, conifer %.3f\n", file.c_str(), t.ice, t.landSnow,
                    t.conifer);
        picture(file);
        // As the fishermen walk off the start area their tags pass each
        // other: every frame of a few seconds more keeps them apart.
        EXPECT_GE(name_tags_drawn().size(), 3u) << "the fishermen's names are shown";
        std::string first;
        int touching = 0, frame_count = 0;
        for (int i = 0; i < 90 && !HasFatalFailure(); ++i, ++frame_count) {
            const std::string fault = name_tags_touching();
            if (!fault.empty() && touching++ == 0) {
                first = "frame " + std::to_string(i) + ": " + fault;
                picture("start_area_tags_touching.png");
            }
            frame();
        }
        EXPECT_EQ(touching, 0) << "in " << touching << " of " << frame_count << " frames; first "
                               << first;
    }

    // Whether two of the fishermen's name tags of the last frame touch in
    // the picture: the letters of two tags one over the other (sharing
    // columns) need at least three rows clear between them, of two side by
    // side (sharing rows) three columns, so each name reads on its own.
    // Empty when they stand apart, else the two tags.
    std::string name_tags_touching() {
        const std::vector<NameTagBox> tags = name_tags_drawn();
        int32_t width = 0;
        const std::vector<uint16_t> screen = back_buffer_pixels(&width);
        const int32_t height = width ? static_cast<int32_t>(screen.size()) / width : 0;
        // Where each tag's letters lie: the pixels of its box in the tags' grey.
        struct Ink {
            int32_t x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        };
        std::vector<Ink> inks;
        for (const NameTagBox& t : tags) {
            Ink ink;
            for (int32_t y = std::max(t.y, 0); y < std::min(t.y + t.h, height); ++y)
                for (int32_t x = std::max(t.x, 0); x < std::min(t.x + t.w, width); ++x) {
                    const uint16_t p = screen[static_cast<size_t>(y) * width + x];
                    const int r = (p >> 11) << 3, g = ((p >> 5) & 63) << 2, b = (p & 31) << 3;
                    if (std::abs(r - 100) > 8 || std::abs(g - 100) > 8 || std::abs(b - 100) > 8)
                        continue;
                    ink.x0 = std::min(ink.x0, x);
                    ink.x1 = std::max(ink.x1, x);
                    ink.y0 = std::min(ink.y0, y);
                    ink.y1 = std::max(ink.y1, y);
                }
            inks.push_back(ink);
        }
        for (size_t i = 0; i < inks.size(); ++i)
            for (size_t k = i + 1; k < inks.size(); ++k) {
                const Ink &a = inks[i], &b = inks[k];
                if (a.x1 < 0 || b.x1 < 0) continue;
                const int32_t rowsClear = std::max(b.y0 - a.y1, a.y0 - b.y1) - 1;
                const int32_t columnsClear = std::max(b.x0 - a.x1, a.x0 - b.x1) - 1;
                if (rowsClear >= 3 || columnsClear >= 3) continue;
                return "the tags at (" + std::to_string(tags[i].x) + ", " +
                       std::to_string(tags[i].y) + ") and (" + std::to_string(tags[k].x) + ", " +
                       std::to_string(tags[k].y) + "): " + std::to_string(rowsClear) +
                       " rows and " + std::to_string(columnsClear) +
                       " columns clear between their letters";
            }
        return {};
    }
};

TEST_F(StartAreaPicture, TheFirstLakesStartAreaFromThePlayCamera) {
    look_at_start_area(0, "start_area_first.png");
}

TEST_F(StartAreaPicture, ASecondLakesStartAreaFromThePlayCamera) {
    look_at_start_area(3, "start_area_second.png");
}

} // namespace
