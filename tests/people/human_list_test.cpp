// The registry: slots that keep their indices and the stepping of long
// elapsed times.
#include <gtest/gtest.h>

#include <vector>

#include "people/animal.h"
#include "people/human_appearance.h"
#include "people/human_list.h"
#include "people_env.h"
#include "render/hier_obj.h"

namespace {

// A bird that keeps the steps it was advanced by.
class RecordingBird : public Animal {
public:
    // Only logs the step, so a test can see how the list cut up the elapsed time.
    int update(int32_t ms) override {
        steps.push_back(ms);
        return 0;
    }
    std::vector<int32_t> steps;
};

std::vector<int32_t> steps_of(uint32_t elapsed) {
    HumanList list;
    RecordingBird bird;
    list.addBird(&bird);
    list.updateAll(5000);
    // The first update only sets the list's clock and gives the bird a step of 0; without this
    // clear, every result would start with that 0.
    bird.steps.clear();
    list.updateAll(5000 + elapsed);
    return bird.steps;
}

// Five-second steps are taken while more than 60 s remain, then one-second steps and a last
// remainder. For 125000 ms, 13 steps of 5000 leave exactly 60000, which go as 60 steps of 1000.
// For 61000, a single long step leaves 56000.
TEST(HumanList, LongElapsedTimesAreSteppedInFiveAndOneSecondSteps) {
    std::vector<int32_t> expected(13, 5000);
    expected.insert(expected.end(), 60, 1000);
    EXPECT_EQ(steps_of(125000), expected);
    EXPECT_EQ(steps_of(1500), (std::vector<int32_t>{1000, 500}));
    EXPECT_EQ(steps_of(999), (std::vector<int32_t>{999}));
    std::vector<int32_t> justOver(1, 5000);
    justOver.insert(justOver.end(), 56, 1000);
    EXPECT_EQ(steps_of(61000), justOver);
}

TEST(HumanList, FirstUpdateTakesTheCurrentTimeAndADisabledListDoesNothing) {
    HumanList list;
    RecordingBird bird;
    list.addBird(&bird);
    list.updateAll(90000);
    // The step is 0 and not 90000: with no earlier time to compare, nothing has elapsed yet.
    EXPECT_EQ(bird.steps, (std::vector<int32_t>{0}));
    list.enabled = 0;
    list.updateAll(95000);
    EXPECT_EQ(bird.steps.size(), 1u);
}

class HumanListTest : public PeopleTest {};

TEST_F(HumanListTest, SlotsKeepTheirIndices) {
    human* a = new human();
    human* b = new human();
    human* c = new human();
    made = {a, b, c};
    EXPECT_EQ(g_humanList->add(a), 0);
    EXPECT_EQ(g_humanList->add(b), 1);
    EXPECT_EQ(g_humanList->add(b), 1); // already there
    // Emptying leaves a null slot instead of closing the gap, because b's index must stay 1.
    g_humanList->emptyEntry(a);
    EXPECT_EQ(g_humanList->get(0), nullptr);
    EXPECT_EQ(b->index(), 1);          // the others keep their indices
    EXPECT_EQ(g_humanList->add(a), 0); // back into its own empty slot
    // An index set by hand asks for that very slot. add refuses with -1 instead of replacing b or
    // moving c to a free place.
    c->registryIndex = 1;
    EXPECT_EQ(g_humanList->add(c), -1); // that slot holds another human
    c->registryIndex = 7;
    EXPECT_EQ(g_humanList->add(c), -1); // no such slot
    std::snprintf(b->name, sizeof b->name, "%s", "Pekka");
    EXPECT_EQ(g_humanList->findByName("Pekka"), b);
    // Names are compared with regard to case.
    EXPECT_EQ(g_humanList->findByName("pekka"), nullptr);
    g_humanList->clear();
    EXPECT_EQ(g_humanList->count(), 0);
}

TEST_F(HumanListTest, ANewHumanHasItsDefaults) {
    human* h = new human();
    made.push_back(h);
    EXPECT_STREQ(h->name, "Anonymous");
    EXPECT_EQ(h->x, 14000);
    EXPECT_EQ(h->y, 14000);
    EXPECT_EQ(h->skill, 1);
    EXPECT_EQ(h->controlKind, HUMAN_CONTROL_LOCAL);
    EXPECT_EQ(h->followCaptain, 1);
    EXPECT_EQ(h->registryIndex, -1);
    EXPECT_GE(h->heading, 0.0);
    EXPECT_LT(h->heading, 360.0);
    EXPECT_GE(h->voice, 0);
    EXPECT_LT(h->voice, 6);
    EXPECT_EQ(h->walker.currentIndex, HUM_STATE_ID_IDLE);
    EXPECT_EQ(h->walker.states.count, 3);
    EXPECT_EQ(h->ai.states.count, 16);
    // The upper 16 bits mark the id as a human's, the lower 16 are a running number.
    EXPECT_EQ(h->routerId & 0xffff0000, ROUTER_ID_HUMAN_BASE);
    ASSERT_NE(h->model, nullptr);
    EXPECT_GT(h->move_count(), 55); // the figure script's moves 0..55
    human* next = new human();
    made.push_back(next);
    // The mask keeps the running number from carrying into the upper half: after 0xffff comes 0
    // with the same base. This holds only if no other human is made between the two.
    EXPECT_EQ(next->routerId, ((h->routerId + 1) & 0xffff) | ROUTER_ID_HUMAN_BASE);
}

TEST_F(HumanListTest, TypesWithoutAHeadAccessoryHideTheHeadPart) {
    human* h66 = person(3000, 3000, 66);
    human* h20 = person(3200, 3000, 20);
    // Stops the test before the part is indexed if the figure has too few parts.
    ASSERT_GT(h66->model->partCount, HUMAN_ACCESSORY_PART);
    EXPECT_EQ(h66->model->parts[HUMAN_ACCESSORY_PART]->hidden, 1);
    ASSERT_GT(h20->model->partCount, HUMAN_ACCESSORY_PART);
    EXPECT_EQ(h20->model->parts[HUMAN_ACCESSORY_PART]->hidden, 0);
}

TEST_F(HumanListTest, LabelLines) {
    human* h = person(3000, 3000);
    std::snprintf(h->name, sizeof h->name, "%s", "Matti");
    std::snprintf(h->teamName, sizeof h->teamName, "%s", "Ahvenet");
    std::snprintf(h->extraLabel, sizeof h->extraLabel, "%s", "PV");
    int32_t lines = 0;
    EXPECT_STREQ(h->label_text(&lines, true, true), "Matti\nAhvenet\n[PV]");
    EXPECT_EQ(lines, 3);
    // Turning the first flag off drops the bracketed extra label as well as the name, and the line
    // count falls to 1.
    EXPECT_STREQ(h->label_text(&lines, false, true), "Ahvenet");
    EXPECT_EQ(lines, 1);
}

TEST_F(HumanListTest, WalkHomeSeconds) {
    human* h = person(3000, 3000);
    // With the start place at the origin, the first argument is the whole distance: 30000 / 600 =
    // 50, plus 25, gives 75. At distance 0 the result is 15, so one of the tens is not counted
    // there.
    h->startX = 0;
    h->startY = 0;
    EXPECT_EQ(h->walk_home_seconds(30000, 0), 75); // 30000 / 600 + 10 + 5 + 10
    EXPECT_EQ(h->walk_home_seconds(0, 0), 15);
}

} // namespace
