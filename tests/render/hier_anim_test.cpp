// Playing the moves of a part tree: move switching and timing, key
// interpolation, posing by matrices and by merging (which must put every
// vertex in the same place), and point positions after a draw.

#include <cmath>

#include "hier_test_util.h"
#include "render/camera.h"
#include "render/matrix.h"

namespace {

using namespace hier_test;

// These tests write small scripts to disk, load them into a Hier_obj and step it with animate,
// then compare the current move, the elapsed time and the posed values with results worked out by
// hand. The first animate after loading or after set_move only starts a move, so the calls open
// with animate(0) before any time is meant to count. Asking for a pose and carrying it out are
// separate steps: mergedMesh is read only after finish_pose or a point query. The later tests
// share one four-part tree and compare merged posing with matrix posing on it.
class HierAnim : public HierTest {};

// One row of the timing table. Flags and scales are applied after loading and before the first
// call, because the pending scales are taken when move 0 starts. The last three fields describe
// the state after the final call only.
struct TimingCase {
    const char* what;
    std::vector<HierScriptMove> moves;
    std::vector<int32_t> noContinue; // moves whose continue flag is 0
    float timeScale0 = 1.0f;         // pending scales of move 0 taken at its start
    float valueScale0 = 1.0f;
    std::vector<int32_t> calls; // animate(ms) in order; the first starts move 0
    int32_t move;               // then: the current move,
    int32_t elapsed;            // the elapsed time kept,
    float angle;                // and part 0's first angle as posed
};

// A move with two keys in slot 0, so the first angle is a straight line over time and shows at
// which time the move was posed: a ramp from 0 to 100 over 1000 ms reads 25 at 250 ms. Key times
// are 16-bit, so a length must not exceed 32767.
HierScriptMove ramp(int32_t number, int32_t length, int32_t next, int16_t from, int16_t to) {
    HierScriptMove m = move(number, "M" + std::to_string(number), length, next);
    m.slots.push_back({0, {key(0, from), key(static_cast<int16_t>(length), to)}});
    return m;
}

std::vector<TimingCase> timing_cases() {
    std::vector<TimingCase> cases;
    // 1500 ms less the 1000 of move 0 leaves 500 for move 2, a quarter of its 2000, hence 200 / 4
    // = 50.
    cases.push_back({"the next move follows at the end of the length",
                     {ramp(0, 1000, 2, 0, 100), ramp(2, 2000, 2, 0, 200)},
                     {},
                     1.0f,
                     1.0f,
                     {0, 1500},
                     2,
                     500,
                     50.0f});
    // The length is taken off twice: 2500 - 1000 - 1000 = 500, half way up the ramp.
    cases.push_back({"a move that is its own next move loops",
                     {ramp(0, 1000, 0, 0, 100)},
                     {},
                     1.0f,
                     1.0f,
                     {0, 2500},
                     0,
                     500,
                     50.0f});
    // Eight moves, so that 700 ms could pass through more than five of them and the limit on
    // switches in one call shows.
    std::vector<HierScriptMove> chain;
    for (int32_t i = 0; i < 8; ++i)
        chain.push_back(ramp(i, 100, i < 7 ? i + 1 : 7, 0, 100));
    // Five switches use 500 of the 700 ms and leave 200 in move 5, which is only 100 long. The
    // surplus stays in elapsed, while the pose stops at the ramp's value for 99 ms, the last one
    // inside the move.
    cases.push_back({"a chain switches five times in one call and keeps the rest",
                     chain,
                     {},
                     1.0f,
                     1.0f,
                     {0, 700},
                     5,
                     200,
                     99.0f});
    HierScriptMove slow = move(0, "SLOW", 1000, 0);
    slow.slots.push_back({0, {key(0, 0), key(500, 50), key(1000, 100)}});
    // The elapsed time stays in real milliseconds and is divided by the scale only to look up
    // keys: 1000 / 2 = 500, whose key holds 50.
    cases.push_back({"time scale 2 reaches the key at 500 after 1000 ms",
                     {slow},
                     {},
                     2.0f,
                     1.0f,
                     {0, 1000},
                     0,
                     1000,
                     50.0f});
    // The calls add up to 2500 ms and the scaled length is 2000, so 500 remain. The scale still
    // holds in the second round: 500 / 2 = 250 on the key axis, giving 25.
    cases.push_back({"time scale 2 makes a 1000 ms move last 2000 ms",
                     {slow},
                     {},
                     2.0f,
                     1.0f,
                     {0, 1000, 1500},
                     0,
                     500,
                     25.0f});
    // The ramp reads 45 at 500 ms, and 45 * 0.5 = 22.5.
    cases.push_back({"value scale halves the values",
                     {ramp(0, 1000, 0, 0, 90)},
                     {},
                     1.0f,
                     0.5f,
                     {0, 500},
                     0,
                     500,
                     22.5f});
    // Move 0 hands over normally and leaves 250 ms. Move 1 has the flag 0, so the call ends there
    // with all 250 kept and the pose held at 99 ms.
    cases.push_back({"a continue flag of 0 stops the switching",
                     {ramp(0, 100, 1, 0, 100), ramp(1, 100, 2, 0, 100), ramp(2, 100, 2, 0, 100)},
                     {1},
                     1.0f,
                     1.0f,
                     {0, 350},
                     1,
                     250,
                     99.0f});
    // The added 0 ms are enough to resume: 250 - 100 enters move 2 with 150, and move 2 then loops
    // once and keeps 50.
    cases.push_back({"the stopped switching goes on at the next call",
                     {ramp(0, 100, 1, 0, 100), ramp(1, 100, 2, 0, 100), ramp(2, 100, 2, 0, 100)},
                     {1},
                     1.0f,
                     1.0f,
                     {0, 350, 0},
                     2,
                     50,
                     50.0f});
    HierScriptMove empty = move(0, "EMPTY", 0, 1);
    // Nothing is taken off for the empty move, so move 1 gets all 300 ms: 10 + 100 * 0.3 = 40.
    cases.push_back({"a move of length 0 passes at once",
                     {empty, ramp(1, 1000, 1, 10, 110)},
                     {},
                     1.0f,
                     1.0f,
                     {0, 300},
                     1,
                     300,
                     40.0f});
    HierScriptMove still = move(0, "STILL", 0, 0);
    still.slots.push_back({0, {key(0, 5)}});
    // A length of 0 that leads back to itself never uses up time, so this case also checks that
    // the switching ends. The 300 ms stay in elapsed.
    cases.push_back({"a looping move of length 0 holds its first key",
                     {still},
                     {},
                     1.0f,
                     1.0f,
                     {0, 300},
                     0,
                     300,
                     5.0f});
    HierScriptMove late = move(0, "LATE", 1000, 0);
    late.slots.push_back({0, {key(200, 20), key(400, 40)}});
    cases.push_back({"before a late first key its value holds",
                     {late},
                     {},
                     1.0f,
                     1.0f,
                     {0, 100},
                     0,
                     100,
                     20.0f});
    cases.push_back({"after an early last key its value holds",
                     {late},
                     {},
                     1.0f,
                     1.0f,
                     {0, 900},
                     0,
                     900,
                     40.0f});
    cases.push_back({"a move without keys poses zeros",
                     {move(0, "BARE", 1000, 0)},
                     {},
                     1.0f,
                     1.0f,
                     {0, 400},
                     0,
                     400,
                     0.0f});
    // Number 90 has no entry in the moves table, so move 0 follows itself: 1200 - 1000 = 200,
    // which the ramp poses as 20.
    cases.push_back({"a next move outside the table restarts the move",
                     {ramp(0, 1000, 90, 0, 100)},
                     {},
                     1.0f,
                     1.0f,
                     {0, 1200},
                     0,
                     200,
                     20.0f});
    return cases;
}

TEST_F(HierAnim, MovesSwitchAndTimeAsTheTableSays) {
    int index = 0;
    for (const TimingCase& c : timing_cases()) {
        SCOPED_TRACE(c.what);
        // The running index gives each case a script file of its own.
        const std::string path = one_part_script("t" + std::to_string(index++) + ".3ds", c.moves);
        Hier_obj h(path.c_str());
        ASSERT_NE(h.moves, nullptr);
        for (int32_t m : c.noContinue)
            h.moves->continueFlag[m] = 0;
        h.moves->set_pending_scales(0, c.timeScale0, c.valueScale0);
        for (int32_t ms : c.calls)
            ASSERT_EQ(h.animate(ms), 0);
        EXPECT_EQ(h.currentMove, c.move);
        EXPECT_EQ(h.elapsed, c.elapsed);
        EXPECT_NEAR(h.rootAngles[0], c.angle, 1e-3f);
    }
}

// set_move only records the request: currentMove is -1 until the next animate, which starts the
// move at 0 and drops the time passed to it, here 300 ms. Numbers outside the two loaded moves
// return -1, and a valid request still works after them.
TEST_F(HierAnim, SetMoveRestartsFromTheBeginning) {
    const std::string path =
        one_part_script("r.3ds", {ramp(0, 1000, 0, 0, 100), ramp(1, 1000, 1, 0, 100)});
    Hier_obj h(path.c_str());
    EXPECT_EQ(h.animate(0), 0);
    EXPECT_EQ(h.animate(600), 0);
    EXPECT_EQ(h.elapsed, 600);
    // The move already playing starts again from 0 at the next call.
    EXPECT_EQ(h.set_move(0), 0);
    EXPECT_EQ(h.currentMove, -1);
    EXPECT_EQ(h.animate(300), 0);
    EXPECT_EQ(h.currentMove, 0);
    EXPECT_EQ(h.elapsed, 0);
    EXPECT_EQ(h.set_move(2), -1);
    EXPECT_EQ(h.set_move(-1), -1);
    EXPECT_EQ(h.set_move(1), 0);
    EXPECT_EQ(h.animate(0), 0);
    EXPECT_EQ(h.currentMove, 1);
}

TEST_F(HierAnim, KeysInterpolateWithinTheSlotsKeys) {
    struct Case {
        const char* what;
        std::vector<HierKey> keys;
        float timeScale, valueScale;
        int32_t at;
        float expected;
    };
    // Only the first axis is set; the others keep the defaults of HierKey, which the check on
    // out[1] expects to read as 0.
    auto k = [](int16_t t, int16_t v) {
        HierKey key;
        key.time = t;
        key.v[0] = v;
        return key;
    };
    // Every key of a slot in use, at 0, 10, ... 140 with the values 0 to 14. A time past the end
    // must give 14 and not read beyond the array.
    std::vector<HierKey> full;
    for (int i = 0; i < HIER_MAX_KEYS; ++i)
        full.push_back(k(static_cast<int16_t>(i * 10), static_cast<int16_t>(i)));
    std::vector<HierKey> trailing = {k(0, 0), k(500, 50)};
    trailing.resize(HIER_MAX_KEYS); // a received record's unused keys are zeros
    // Worked rows: scaled values give (10 + 5) * 3 = 45 half way between the keys. With two keys
    // at time 0 the later one wins, and their zero span must not be divided by. The trailing zeros
    // are counted as keys, yet 700 must hold 50 and not slide back towards 0.
    const Case cases[] = {
        {"half way", {k(0, 0), k(1000, 90)}, 1, 1, 500, 45},
        {"on a key", {k(0, 0), k(1000, 90)}, 1, 1, 0, 0},
        {"scaled time", {k(0, 0), k(500, 50), k(1000, 100)}, 2, 1, 1000, 50},
        {"scaled values", {k(0, 10), k(100, 20)}, 1, 3, 50, 45},
        {"before the first key", {k(200, 20), k(400, 40)}, 1, 1, 100, 20},
        {"after the last key", {k(200, 20), k(400, 40)}, 1, 1, 900, 40},
        {"two keys at one time", {k(0, 0), k(0, 50), k(100, 100)}, 1, 1, 0, 50},
        {"past all fifteen keys", full, 1, 1, 5000, 14},
        {"zeros after the last key", trailing, 1, 1, 700, 50},
        {"no keys", {}, 1, 1, 10, 0},
        {"before time 0", {k(0, 7), k(10, 9)}, 1, 1, -1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hier_moves t;
        for (size_t i = 0; i < c.keys.size(); ++i)
            t.keys[3][1][i] = c.keys[i];
        t.keyCount[3][1] = static_cast<uint8_t>(c.keys.size());
        t.timeScale[3] = c.timeScale;
        t.valueScale[3] = c.valueScale;
        // Starting from -1 makes an output that was never written differ from a true 0.
        float out[3] = {-1, -1, -1};
        t.values_at(3, 1, c.at, out);
        EXPECT_NEAR(out[0], c.expected, 1e-4f);
        EXPECT_EQ(out[1], 0.0f);
    }
}

// Slot 1 carries the root's position, not angles. Each value gets 0.5 added and is then cut to a
// whole number, so 50.5 becomes 50 and -24.5 becomes -24. Without angle keys nothing turns, and a
// vertex differs from its model position by the track alone.
TEST_F(HierAnim, ThePositionTrackMovesTheRoot) {
    HierScriptMove m = move(0, "GO", 1000, 0);
    m.slots.push_back({1, {key(0, 0, 0, 0), key(1000, 100, -50, 20)}});
    const std::string path = one_part_script("track.3ds", {m});
    Hier_obj h(path.c_str());
    h.animate(0);
    h.animate(500);
    EXPECT_EQ(h.positionTrack[0], 50);
    EXPECT_EQ(h.positionTrack[1], -24) << "-25 + 0.5 truncates towards zero";
    EXPECT_EQ(h.positionTrack[2], 10);
    const obj_vertex& local = h.parts[0]->model->vertices[0];
    // Nothing was drawn: a point query carries out the pose the move asked for.
    double at[3];
    ASSERT_EQ(h.get_point_position(0, 0, at, 0), 0);
    EXPECT_NEAR(at[0], local.x + 50, 1e-6);
    EXPECT_NEAR(at[2], local.z + 10, 1e-6);
    // Read after the point query on purpose, since that query is what fills the merged mesh here.
    const obj_vertex& placed = h.mergedMesh->vertices[0];
    EXPECT_EQ(placed.x, local.x + 50);
    EXPECT_EQ(placed.z, local.z + 10);
}

// A tree of four parts moving on all three axes.
class HierPose : public HierTest {
protected:
    void SetUp() override {
        HierTest::SetUp();
        HierScript s;
        // The first argument is the depth in the tree: 0, 1, 2, 1 hangs the leg and the arm on the
        // body and the foot on the leg. The vertex counts 40, 20, 6 and 10 differ, so a merged
        // mesh's total tells which parts went into it.
        s.parts = {part(0, model("body.obj", 40, 0), 0, 0),
                   part(1, model("leg.obj", 20, 90), 30, 1),
                   part(2, model("foot.obj", 6, 200), 12, 2, 0, 90, 0),
                   part(1, model("arm.obj", 10, -80), 5, 3, 30, 0, 15)};
        HierScriptMove mv = move(0, "POSE", 1000, 0);
        // Slot 0 turns the root and slot 1 moves it, which leaves slots 2 to 4 for the other three
        // parts.
        mv.slots = {{0, {key(0, 0, 0, 0), key(1000, 40, 20, -30)}},
                    {1, {key(0, 10, 0, 0), key(1000, -50, 35, 25)}},
                    {2, {key(0, 0, 0, 0), key(1000, 70, -45, 10)}},
                    {3, {key(0, 5, 5, 5), key(1000, 95, 60, -80)}},
                    {4, {key(0, 0, 0, 0), key(1000, 300, -100, 40)}}};
        s.moves = {mv};
        path = write_script("pose.3ds", s);
    }
    // The part's vertices through its matrix (matrix posing), object space.
    static obj_vertex through_matrix(const Hier_part& p, int32_t i) {
        // The vertex is a row vector: x, y and z weigh m[0..2], m[4..6] and m[8..10], and
        // m[12..14] is the shift. Rounding gives whole coordinates like those of the merged mesh.
        const obj_vertex& v = p.model->vertices[i];
        const float* m = p.matrix;
        return obj_vertex{
            static_cast<int32_t>(std::lround(v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12])),
            static_cast<int32_t>(std::lround(v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13])),
            static_cast<int32_t>(std::lround(v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14]))};
    }
    std::string path;
};

TEST_F(HierPose, MatrixAndMergedPosingPutVerticesInTheSamePlace) {
    // The start, a time between the keys and the last millisecond before the 1000 ms move would
    // loop.
    for (int32_t at : {0, 370, 999}) {
        SCOPED_TRACE(at);
        Hier_obj h(path.c_str());
        h.animate(0);
        h.animate(at);
        h.finish_pose();
        ASSERT_EQ(h.mergedMesh->vertexCount, 40 + 20 + 6 + 10);
        // Merged order follows the tree walk: body, leg, foot, arm.
        std::vector<obj_vertex> merged(h.mergedMesh->vertices, h.mergedMesh->vertices + 76);
        // Once the parts are render ready the object poses by matrices, and animate(0) repeats the
        // pose at the same elapsed time. The merged vertices were copied beforehand so that they
        // stay fixed for the comparison. The walk skips empty entries of parts.
        for (Hier_part* p : h.parts)
            if (p) p->renderReady = 1;
        ASSERT_TRUE(h.matrix_posing());
        h.animate(0);
        const int order[4] = {0, 1, 2, 3};
        int offset = 0;
        for (int n : order) {
            const Hier_part& p = *h.parts[n];
            for (int32_t i = 0; i < p.model->vertexCount; ++i) {
                SCOPED_TRACE(testing::Message() << "part " << n << " vertex " << i);
                const obj_vertex a = through_matrix(p, i);
                const obj_vertex& b = merged[static_cast<size_t>(offset + i)];
                // Both sides are rounded to whole units, so a small difference is allowed.
                EXPECT_NEAR(a.x, b.x, 3);
                EXPECT_NEAR(a.y, b.y, 3);
                EXPECT_NEAR(a.z, b.z, 3);
            }
            // Each part's vertices lie in one block: the body starts at 0, the leg at 40, the foot
            // at 60 and the arm at 66.
            offset += p.model->vertexCount;
        }
    }
}

TEST_F(HierPose, HiddenPartsAreLeftOutOfThePose) {
    Hier_obj h(path.c_str());
    // Set before the first animate, because posing the move is what carries the flag over to the
    // part's hidden field. The foot has no flag of its own here, yet its 6 vertices are missing
    // from the total as well.
    h.moves->disabled[0][1] = 1; // the leg, and with it the foot
    h.animate(0);
    EXPECT_EQ(h.parts[1]->hidden, 1);
    h.finish_pose();
    EXPECT_EQ(h.mergedMesh->vertexCount, 40 + 10);
    double out[3];
    // -1: the last part that is shown; -2 the first.
    h.parts[3]->hidden = 1;
    // With the leg and the arm hidden, the last part found is the foot, even though its parent is
    // hidden. For the vertex, -2 likewise means the first, hence worldVertices[0].
    ASSERT_EQ(h.get_point_position(-1, -2, out, 0), 0);
    const obj_vertex& v = h.parts[2]->model->worldVertices[0];
    EXPECT_DOUBLE_EQ(out[0], v.x);
}

TEST_F(HierPose, PointPositionsFollowTheLastDraw) {
    open_recording();
    camera view;
    view.set_view(0, 0, 0, 0, 0, 0);
    set_viewport(0, 0, 640, 480);
    for (bool matrices : {false, true}) {
        SCOPED_TRACE(matrices ? "matrix posing" : "merged posing");
        Hier_obj h(path.c_str());
        h.set_camera(&view);
        // Both ways of posing must answer point queries alike, so the same checks run for each.
        if (matrices) h.set_render_ready(true);
        ASSERT_EQ(h.matrix_posing(), matrices);
        h.animate(0);
        h.animate(400);
        ASSERT_EQ(h.draw(100, -20, 300, 10, 20, 30, nullptr), 0);
        EXPECT_EQ(h.lastDrawn, static_cast<int32_t>(g_gameTime.load()));

        // The foot's last vertex: its pose, then the object's placement.
        double out[3];
        ASSERT_EQ(h.get_point_position(2, -1, out, 0), 0);
        const obj_3d& foot = *h.parts[2]->model;
        obj_vertex posed = foot.worldVertices[foot.vertexCount - 1];
        // With matrices the pose is in the part's matrix and not in worldVertices, so the expected
        // point has to be computed from it.
        if (matrices) posed = through_matrix(*h.parts[2], foot.vertexCount - 1);
        float place[16];
        // draw takes the angles in degrees while this function takes them as fractions of a half
        // turn, hence the division by 180.
        matrix_from_position_angles(place, nullptr, 100, -20, 300, 10 / 180.0f, 20 / 180.0f,
                                    30 / 180.0f, 2);
        const double ex = posed.x * place[0] + posed.y * place[4] + posed.z * place[8] + place[12];
        const double ey = posed.x * place[1] + posed.y * place[5] + posed.z * place[9] + place[13];
        const double ez = posed.x * place[2] + posed.y * place[6] + posed.z * place[10] + place[14];
        EXPECT_NEAR(out[0], ex, 2.0);
        EXPECT_NEAR(out[1], ey, 2.0);
        EXPECT_NEAR(out[2], ez, 2.0);

        double screen[3];
        // The last argument chooses the space: 0 gave the placed position above, and 2 depends on
        // the view. Only the sign of the third value is checked, for an object placed at z = 300
        // before a camera at the origin.
        ASSERT_EQ(h.get_point_position(2, -1, screen, 2), 0);
        EXPECT_GT(screen[2], 0.0);

        // The refused arguments in turn: a vertex one past the end, a part one past the last, a
        // negative number below the special values -1 and -2, and the space 1. The query after
        // them must still succeed.
        EXPECT_EQ(h.get_point_position(2, foot.vertexCount, out, 0), -1);
        EXPECT_EQ(h.get_point_position(4, 0, out, 0), -1);
        EXPECT_EQ(h.get_point_position(-3, 0, out, 0), -1);
        EXPECT_EQ(h.get_point_position(2, 0, out, 1), -1);
        ASSERT_EQ(h.get_point_position(-2, -2, out, 0), 0);
    }
}

} // namespace
