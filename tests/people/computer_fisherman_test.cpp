// Computer fishermen through a whole game: they wait for the start, find a
// spot, walk there, drill, fish, move on and go home before the end.
#include <gtest/gtest.h>

#include <set>

#include "people/ai_states.h"
#include "people_env.h"
#include "session/game.h"

namespace {

class ComputerFishermanTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        StartArea area;
        area.x0 = 500;
        area.y0 = 500;
        area.x1 = 2500;
        area.y1 = 2500;
        area.onIce = 1;
        StartArea zone = area;
        zone.kind = START_AREA_CLEARING;
        lk->startAreas = {area, zone};
        game = new Game();
        game->gameType = 1;
        game->startAreaIndex = 0;
        game->boundLake = lk.get();
        lk->game = game;
        game->clock = kLengthSeconds * 100;
    }
    void TearDown() override {
        for (human* h : made)
            h->leave_lake();
        lk->game = nullptr;
        delete game;
        game = nullptr;
        PeopleTest::TearDown();
    }
    static constexpr int32_t kLengthSeconds = 600;
    Game* game = nullptr;
};

TEST_F(ComputerFishermanTest, FiveFishermenThroughAWholeGame) {
    std::vector<human*> crew;
    for (int32_t i = 0; i < 5; ++i) {
        human* h = person(1000 + i * 300, 1500);
        std::snprintf(h->name, sizeof h->name, "Kalastaja %d", i + 1);
        h->skill = 2 * i;
        h->game = game;
        h->startX = h->x;
        h->startY = h->y;
        h->create_tackle_box(kLengthSeconds);
        ASSERT_EQ(h->set_control(HUMAN_CONTROL_COMPUTER), 0);
        h->choose_fishing_spot();
        crew.push_back(h);
    }
    std::vector<std::set<int32_t>> visited(crew.size());
    uint32_t played = 0;
    lk->playStarted = 1;
    while (game->clock > 0) {
        step(50);
        played += 50;
        game->clock =
            std::max<int32_t>(0, kLengthSeconds * 100 - static_cast<int32_t>(played / 10));
        for (size_t i = 0; i < crew.size(); ++i)
            visited[i].insert(crew[i]->ai.currentIndex);
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    for (size_t i = 0; i < crew.size(); ++i) {
        SCOPED_TRACE(crew[i]->name);
        const std::set<int32_t>& v = visited[i];
        EXPECT_TRUE(v.count(AI_ID_FINDING_TARGET));
        EXPECT_TRUE(v.count(AI_ID_WALKING));
        EXPECT_TRUE(v.count(AI_ID_DRILLING));
        EXPECT_TRUE(v.count(AI_ID_FISHING));
        EXPECT_TRUE(v.count(AI_ID_GOING_HOME));
        EXPECT_TRUE(crew[i]->timeWarning);
    }
}

} // namespace
