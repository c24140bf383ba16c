// Rod and reel models: the bend numbers of the tip, the segment chain, the
// reel rotation and weight factor, the three line points in the assembled
// mesh, missing model files, and a picture of the eight rods drawn on the
// OpenGL device in both detail modes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "../render/surface_test_util.h"
#include "icewin/rod_model.h"
#include "picture_test.h"
#include "render/camera.h"
#include "render/obj_3d.h"
#include "render/primitives_2d.h"

namespace {

class RodModelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { set_installation_folder(PV2_GAME_DIR); }
    static void TearDownTestSuite() { set_installation_folder(nullptr); }
};

TEST_F(RodModelTest, BendRatioCapAndGainForEachTipKind) {
    struct Case {
        int32_t type, tension;
        double load, ratio, gain;
    };
    const double film50 = 0.0075; // stiffness at tension 50
    const Case cases[] = {
        {0, 50, 0.0, 0.0, 0.0},
        {0, 50, 8.0, 8.0 / 16.1, (8.0 / 15) * (8.0 / 15) * film50},
        {0, 50, 16.1, 1.0, film50},
        {0, 50, 40.0, 1.0, film50},
        {7, 100, 4.0, 4.0 / 16.1, 0.0045}, // cap 4: the load fills it
        {1, 0, 12.0, 12.0 / 26.9, (12.0 / 44) * (12.0 / 44) * 0.0105},
        {2, 20, 100.0, 0.5, 0.25 * 0.0045}, // stiff: tension stays 100
        {2, 20, 250.0, 1.0, 0.0045},
        {3, 100, 0.0, 0.0, 0.0225 * 0.0045}, // preload 0.15 of cap 60
        {6, 100, 51.0, 51.0 / 60, 0.0045},   // 9 + 51 reaches the cap
        {5, 100, -5.0, 0.0, 0.0},            // a negative load bends nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " load " + std::to_string(c.load));
        RodModel rod(c.type);
        rod.setTipTension(c.tension);
        EXPECT_NEAR(rod.bend(c.load), c.ratio, 1e-9);
        EXPECT_NEAR(rod.tip->gain, c.gain, 1e-12);
    }
    RodModel stiff(2);
    stiff.setTipTension(20);
    EXPECT_EQ(stiff.tip->tension, 100);
    RodModel film(0);
    EXPECT_EQ(film.tip->tension, 50);
    film.setTipTension(-40);
    EXPECT_EQ(film.tip->tension, 0);
    film.setTipTension(400);
    EXPECT_EQ(film.tip->tension, 100);
    EXPECT_EQ(film.tip->jerkPeriod, 520);
    EXPECT_EQ(RodModel(3).tip->jerkPeriod, 320);
}

TEST_F(RodModelTest, TensionChoosesTheFirstBendingSegmentAndLoadCurlsTheTip) {
    RodModel rod(0);
    const struct {
        int32_t tension, first;
    } firsts[] = {{100, 1}, {50, 5}, {0, 9}, {99, 1}, {13, 7}};
    for (auto f : firsts) {
        rod.setTipTension(f.tension);
        rod.bend(0.0);
        EXPECT_EQ(rod.tip->firstBendingSegment, f.first) << f.tension;
    }
    // Unloaded the bending part is straight, each joint one length on.
    rod.setTipTension(100);
    rod.bend(0.0);
    for (int32_t i = 1; i < ROD_TIP_SEGMENTS; ++i) {
        EXPECT_EQ(rod.tip->jointAngles[i], 0) << i;
        EXPECT_EQ(rod.tip->joints[i].x, (i - 1) * 88) << i;
        EXPECT_EQ(rod.tip->joints[i].y, 0) << i;
    }
    EXPECT_EQ(rod.tip->jointAngles[0], -180);

    // A light load curls only the end; a full one bends the whole free
    // part, more at each joint, and every segment's end reaches the curve.
    rod.bend(0.5);
    const int32_t lightFirst = rod.tip->jointAngles[1], lightLast = rod.tip->jointAngles[9];
    rod.bend(4.0);
    const double g = rod.tip->gain;
    int32_t previous = -1;
    for (int32_t i = 1; i < ROD_TIP_SEGMENTS; ++i) {
        const int32_t a = rod.tip->jointAngles[i];
        EXPECT_GE(a, previous) << i;
        EXPECT_LE(a, 90) << i;
        previous = a;
        if (i < ROD_TIP_SEGMENTS - 1) {
            // The next joint lies on or just below the curve y = -g x^2.
            const RodPoint& next = rod.tip->joints[i + 1];
            EXPECT_LE(next.y - 1, -g * next.x * next.x + 1e-9) << i;
            EXPECT_GT(next.y, -g * next.x * next.x - 10) << i;
        }
    }
    EXPECT_LT(lightFirst, lightLast);
    EXPECT_GT(rod.tip->jointAngles[9], lightLast);
    EXPECT_GT(rod.tip->jointAngles[1], 0);
}

TEST_F(RodModelTest, ReelRotationWeightFactorAndJigPoint) {
    RodModel r3(3), r7(7), r1(1);
    r3.setReelAngle(30);
    r7.setReelAngle(30);
    r1.setReelAngle(30);
    EXPECT_EQ(r3.reelAngles[0], 180);
    EXPECT_EQ(r3.reelAngles[1], -30);
    EXPECT_EQ(r7.reelAngles[0], -30);
    EXPECT_EQ(r7.reelAngles[1], 0);
    EXPECT_EQ(r1.reelAngles[0], 180);
    EXPECT_EQ(r1.reelAngles[1], 30);
    EXPECT_EQ(r3.reelHandleAngle, 30);

    const double stiff[ROD_TYPE_COUNT] = {1.0, 1.0, 5.0, 5.0, 1.0, 5.0, 5.0, 1.0};
    for (int32_t t = 0; t < ROD_TYPE_COUNT; ++t) {
        RodModel rod(t);
        EXPECT_DOUBLE_EQ(rod.weightFactor(1500), stiff[t]) << t;
        EXPECT_DOUBLE_EQ(rod.weightFactor(200), 1.0) << t; // 200 g pulls as 1.0 on all
    }
    EXPECT_DOUBLE_EQ(RodModel(2).weightFactor(400), 2.0);
    EXPECT_EQ(r3.lineColour[0], 60);
    EXPECT_EQ(r7.lineColour[1], 255);
}

TEST_F(RodModelTest, LinePointsAreTheTipEndTipGuideAndBasePointVertices) {
    for (int32_t t = 0; t < ROD_TYPE_COUNT; ++t) {
        SCOPED_TRACE(t);
        RodModel rod(t);
        rod.setTipTension(100);
        rod.bend(0.0);
        const obj_3d* m = rod.assembled;
        const int32_t base = rod.baseModel->vertexCount, reel = rod.reelModel->vertexCount;
        ASSERT_GT(base, 0);
        ASSERT_GT(reel, 0);
        ASSERT_EQ(m->vertexCount, base + reel + rod.tip->mesh->vertexCount);
        EXPECT_EQ(rod.basePointIndex, base - 1);
        EXPECT_EQ(rod.tipEndIndex, m->vertexCount - 1);
        const int32_t guide = rod.tip->kind == ROD_TIP_STIFF
                                  ? rod.tipEndIndex
                                  : base + reel + rod.tip->baseModel->vertexCount - 1;
        EXPECT_EQ(rod.tipGuideIndex, guide);

        // Straight, the tip end lies one free tip length in front of the
        // forward anchor; the guide of a flexible tip sits on that anchor.
        // The preload of types 3 and 6 bends their tips a little even then.
        const obj_vertex end = m->vertices[rod.tipEndIndex];
        const int32_t freeLength = (ROD_TIP_SEGMENTS - 1) * rod.tip->segmentLength[1];
        const int32_t anchorY = rod.tipPosition.y + rod.tip->forwardAnchor.y;
        if (rod.tip->preload == 0.0) {
            EXPECT_NEAR(end.z, rod.tipPosition.z + rod.tip->forwardAnchor.z - freeLength, 4);
            EXPECT_NEAR(end.y, anchorY, 4);
        } else {
            EXPECT_GT(end.y, anchorY + 20);
            EXPECT_LT(end.y, anchorY + 200);
        }
        if (rod.tip->kind == ROD_TIP_FLEXIBLE) {
            const obj_vertex g = m->vertices[rod.tipGuideIndex];
            EXPECT_NEAR(g.z, rod.tipPosition.z + rod.tip->forwardAnchor.z, 2);
            EXPECT_NEAR(g.y, rod.tipPosition.y + rod.tip->forwardAnchor.y, 2);
        }
        // Loaded, the end comes down (y grows) and back.
        rod.bend(rod.tip->capMax);
        const obj_vertex bent = rod.assembled->vertices[rod.tipEndIndex];
        EXPECT_GT(bent.y, end.y + 100);
        EXPECT_GT(bent.z, end.z);
        // The assembled mesh keeps its room: no growth from frame to frame.
        const int32_t capacity = rod.assembled->vertexCapacity;
        for (int i = 0; i < 5; ++i)
            rod.bend(i * 3.0);
        EXPECT_EQ(rod.assembled->vertexCapacity, capacity);
        EXPECT_LE(rod.assembled->vertexCount, capacity);
    }
}

TEST(RodModelMissing, MissingModelsGiveEmptyPiecesAndZeroPoints) {
    const std::string empty = std::filesystem::temp_directory_path() / "pv2_no_rods";
    std::filesystem::create_directories(empty);
    set_installation_folder(empty.c_str());
    content_path_cache_clear();
    RodModel rod(4);
    EXPECT_EQ(rod.assembled->vertexCount, 0);
    EXPECT_EQ(rod.tipEndIndex, -1);
    EXPECT_EQ(rod.tipGuideIndex, -1);
    EXPECT_EQ(rod.basePointIndex, -1);
    EXPECT_NEAR(rod.bend(30.0), 1.0, 1e-9);
    RodPoint a{7, 7, 7}, b{7, 7, 7}, c{7, 7, 7};
    rod.screenPoints(&a, &b, &c);
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(b.y, 0);
    EXPECT_EQ(c.x, 0);
    rod.screenPoints(nullptr, nullptr, nullptr);
    set_installation_folder(nullptr);
    content_path_cache_clear();
}

// The eight rods on the OpenGL device, one above the other, half bent.
class RodPicture : public picture_test::PictureTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        open_gl();
        set_viewport(0, 0, 1280, 720);
        cam.set_projection(1280, 720, 800);
        cam.set_view(0, 0, 0, 0, 0, 0);
    }
    // Draws the rods in a column and keeps the picture under the name; the
    // screen points of each rod in order.
    std::vector<std::array<RodPoint, 3>> draw_rods(bool separate, bool mark,
                                                   const std::string& name) {
        std::vector<std::array<RodPoint, 3>> points;
        begin_picture(0x203040);
        for (int32_t t = 0; t < ROD_TYPE_COUNT; ++t) {
            RodModel rod(t);
            rod.setCamera(&cam);
            rod.setSeparatePieces(separate ? 1 : 0);
            const double limit = (rod.tip->capMax - rod.tip->capMin) * 1.1 + rod.tip->capMin;
            rod.bend(limit * 0.6);
            rod.setReelAngle(40 * t);
            const int32_t light[3] = {0, 50, -100};
            const int32_t y = -1950 + t * 560;
            // Butt on the left, the tip pointing right.
            rod.draw(-1900, y, 5000, light, 1, -90, 0, 0);
            std::array<RodPoint, 3> p;
            rod.screenPoints(&p[0], &p[1], &p[2]);
            points.push_back(p);
            rod.draw(-1900, y, 5000, light, 0, -90, 0, 0);
            if (mark) {
                // The line from the base point to the tip guide and the
                // tip end, as the view draws it.
                draw_line_rgb565(p[2].x, p[2].y, p[1].x, p[1].y, 0xFFE0);
                draw_line_rgb565(p[1].x, p[1].y, p[0].x, p[0].y, 0xFFE0);
            }
        }
        screen = end_picture(name);
        return points;
    }
    camera cam;
    surface_test::Pixels16 screen;
};

TEST_F(RodPicture, EightRodsInBothDetailModesShowTheirLinePoints) {
    const auto merged = draw_rods(false, true, "rods_eight.png");
    ASSERT_EQ(screen.size(), 1280u * 720u);
    const auto screenMerged = screen;
    const auto separate = draw_rods(true, false, "rods_eight_high.png");
    int rodPixels = 0;
    for (uint16_t p : screenMerged)
        rodPixels += !surface_test::near_colour(p, 0x20, 0x30, 0x40, 10);
    EXPECT_GT(rodPixels, 20000);

    for (int32_t t = 0; t < ROD_TYPE_COUNT; ++t) {
        SCOPED_TRACE(t);
        const RodPoint& end = merged[t][0];
        const RodPoint& guide = merged[t][1];
        const RodPoint& base = merged[t][2];
        // Each rod in its own band, butt on the left, tip on the right and
        // bent down under the load.
        EXPECT_GT(end.x, 640);
        EXPECT_LT(base.x, 640);
        EXPECT_GT(base.x, 0);
        EXPECT_GE(end.x, guide.x);
        EXPECT_GT(end.y, base.y);
        if (t > 0) {
            EXPECT_GT(std::abs(base.y - merged[t - 1][2].y), 40);
        }
        // The pieces drawn one by one land on the same points.
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(separate[t][k].x, merged[t][k].x, 2) << k;
            EXPECT_NEAR(separate[t][k].y, merged[t][k].y, 2) << k;
        }
    }
}

} // namespace
