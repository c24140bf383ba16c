// The line's water-entry point on a game Timer the test advances, and the
// strands drawn for each kind of state.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/random.h"
#include "core/timer.h"
#include "icewin/fishing_line.h"

namespace {

class Entry : public ::testing::Test {
protected:
    void SetUp() override {
        g_gameTimer = new Timer();
        g_gameTimer->update(0);
        pv_srand(8);
        box = line_entry_box(426, 114, 1.55);
    }
    void TearDown() override {
        entry.stop();
        delete g_gameTimer;
        g_gameTimer = nullptr;
    }
    void frames(int32_t state, int count, ScreenPoint tip, int32_t offset = 0) {
        for (int i = 0; i < count; ++i) {
            now += 20;
            g_gameTimer->update(now);
            entry.update(state, state, box, tip, {700, 500}, offset);
        }
    }
    LineEntryBox box;
    LineEntry entry;
    uint32_t now = 0;
};

TEST_F(Entry, BoxScalesWithTheScreen) {
    EXPECT_EQ(box.x0, 426 + 209);
    EXPECT_EQ(box.x1, 426 + 302);
    EXPECT_EQ(box.y0, 114 + 294);
    EXPECT_EQ(box.y1, 114 + 341);
}

TEST_F(Entry, FollowsTheTipInsideTheBox) {
    entry.x = (box.x0 + box.x1) / 2;
    entry.y = (box.y0 + box.y1) / 2;
    frames(2, 60, {2000, 10});
    EXPECT_EQ(entry.x, box.x1);
    EXPECT_EQ(entry.y, box.y0);
    EXPECT_EQ(entry.timerX, 0u); // finished moves are removed
}

TEST_F(Entry, DriftsNearTheCentreWhileWaitingAndJumpsWithAFishOn) {
    const int32_t cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    entry.x = cx;
    entry.y = cy;
    for (int i = 0; i < 300; ++i) {
        frames(6, 1, {});
        EXPECT_LE(std::abs(entry.x - cx), (box.x1 - box.x0) / 4 + 1);
        EXPECT_LE(std::abs(entry.y - cy), (box.y1 - box.y0) / 4 + 1);
    }
    for (int i = 0; i < 300; ++i) {
        frames(12, 1, {});
        EXPECT_GE(entry.x, box.x0);
        EXPECT_LE(entry.x, box.x1);
    }
}

TEST_F(Entry, ASlidingViewCarriesThePointAlong) {
    entry.x = 700;
    frames(20, 1, {}, 0);
    frames(20, 1, {}, 40);
    EXPECT_EQ(entry.x, 740);
}

TEST(Line, StrandsByState) {
    const ScreenPoint t{600, 200}, g{650, 260}, b{700, 330}, lure{610, 520};
    ScreenPoint e{620, 400};
    EXPECT_TRUE(line_segments(1, t, g, b, &e, lure, 450, 0).empty());
    EXPECT_EQ(e.y, 450); // kept above the ice edge
    EXPECT_EQ(line_segments(-2, t, g, b, &e, lure, 450, 0).size(), 1u);
    e = {620, 400};
    auto standard = line_segments(6, t, g, b, &e, lure, 450, 0);
    ASSERT_EQ(standard.size(), 3u);
    EXPECT_EQ(standard[0].b.x, 620);
    auto hooked = line_segments(14, t, g, b, &e, lure, 450, 0);
    EXPECT_EQ(hooked[0].b.y, 520);
    e = {620, 400};
    auto slack = line_segments(15, t, g, b, &e, lure, 450, 80);
    ASSERT_EQ(slack.size(), 102u);
    EXPECT_EQ(slack[99].b.x, 620);
    EXPECT_EQ(slack[99].b.y, 400);
    bool bent = false;
    for (int k = 0; k < 99; ++k) {
        const int32_t straight = 600 + (620 - 600) * (k + 1) / 100;
        bent |= std::abs(slack[k].b.x - straight) > 1;
    }
    EXPECT_TRUE(bent);
}

} // namespace

// The line under the water leaves the surface on the way it came from the
// tip and bends smoothly to the lure: no joint of it turns back sharply,
// even when the lure lies back toward the tip, and it ends at the lure.
TEST(UnderWaterLine, LeavesTheSurfaceWithoutASharpTurnAndEndsAtTheLure) {
    struct Case {
        ScreenPoint tip, entry, lure;
    };
    const Case cases[] = {
        {{623, 345}, {681, 431}, {630, 453}}, // lure back under the tip
        {{600, 300}, {600, 400}, {600, 480}}, // straight down
        {{700, 300}, {650, 420}, {720, 470}}, // lure off to the other side
        {{650, 420}, {650, 420}, {660, 470}}, // tip unknown at the entry
    };
    for (const Case& c : cases) {
        const std::vector<LineSegment> line = under_water_line(c.tip, c.entry, c.lure);
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.front().a.x, c.entry.x);
        EXPECT_EQ(line.front().a.y, c.entry.y);
        EXPECT_EQ(line.back().b.x, c.lure.x);
        EXPECT_EQ(line.back().b.y, c.lure.y);
        // Directions: above the water (tip to entry), then each piece.
        std::vector<std::pair<double, double>> dirs;
        if (c.tip.x != c.entry.x || c.tip.y != c.entry.y)
            dirs.push_back({static_cast<double>(c.entry.x - c.tip.x),
                            static_cast<double>(c.entry.y - c.tip.y)});
        for (const LineSegment& s : line)
            if (s.a.x != s.b.x || s.a.y != s.b.y)
                dirs.push_back(
                    {static_cast<double>(s.b.x - s.a.x), static_cast<double>(s.b.y - s.a.y)});
        for (size_t i = 1; i < dirs.size(); ++i) {
            const double dot =
                dirs[i - 1].first * dirs[i].first + dirs[i - 1].second * dirs[i].second;
            const double len = std::hypot(dirs[i - 1].first, dirs[i - 1].second) *
                               std::hypot(dirs[i].first, dirs[i].second);
            EXPECT_GT(dot / len, 0.2)
                << "joint " << i << " of the line from " << c.entry.x << "," << c.entry.y;
        }
    }
    EXPECT_TRUE(under_water_line({600, 300}, {650, 420}, {650, 420}).empty());
}
