// A human on the sample lake drawn by the OpenGL device on the offscreen
// window: its figure with the ground ring round its feet, the marker over
// its head and the fish it just caught shown beside it. The frame is kept
// as human_on_ice.png in the build folder for review; the marker seen from
// the bird view turned six ways as human_marker_<turn>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../lake/lake_picture_env.h"
#include "core/timer.h"
#include "lake/fish_species.h"
#include "people/human.h"
#include "people/human_list.h"
#include "render/hier_anim_registry.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "session/game.h"

namespace {

using namespace surface_test;

class HumanPictureTest : public LakePictureTest {
protected:
    void SetUp() override {
        LakePictureTest::SetUp();
        g_gameTimer = new Timer();
        g_gameTimer->update(g_gameTime);
        hier_anim_registry_create();
        g_humanList = new HumanList();
    }
    void TearDown() override {
        if (person) person->leave_lake();
        delete person;
        person = nullptr;
        delete g_humanList;
        g_humanList = nullptr;
        delete g_gameTimer;
        g_gameTimer = nullptr;
        LakePictureTest::TearDown();
    }
    // Puts a human on open ice a good way out from the first start place;
    // the direction toward the lake's middle in dx, dy.
    void place_person_on_ice(double* dx, double* dy) {
        LakePoint at;
        ASSERT_TRUE(lk->start_area_centre(1, &at));
        const int32_t cx = lk->xExtent / 2, cy = lk->yExtent / 2;
        const double toCentre = std::atan2(cx - at.x, cy - at.y);
        *dx = std::sin(toCentre);
        *dy = std::cos(toCentre);
        LakePoint spot = at;
        for (int n = 0; n < 200 && !lk->is_water(spot.x, spot.y); ++n) {
            spot.x += static_cast<int32_t>(*dx * 100);
            spot.y += static_cast<int32_t>(*dy * 100);
        }
        spot.x += static_cast<int32_t>(*dx * 4000);
        spot.y += static_cast<int32_t>(*dy * 4000);
        ASSERT_TRUE(lk->is_water(spot.x, spot.y));
        person = new human(3);
        g_humanList->add(person);
        person->join_lake(lk.get());
        person->set_position_and_heading(
            spot.x, spot.y,
            std::fmod(toCentre * 180 / 3.14159265 + 180, 360.0)); // facing the camera
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            g_gameTime += 50;
            g_gameTimer->update(g_gameTime);
            person->update(50);
            hier_anim_tick();
        }
    }
    human* person = nullptr;
};

// Lowest and highest corner of where a part-tree model's shown vertices lie
// after its last draw (render space: y is minus the height).
void world_extent(const Hier_obj* model, double lo[3], double hi[3]) {
    for (int k = 0; k < 3; ++k)
        lo[k] = 1e9, hi[k] = -1e9;
    for (int32_t p = 0; p < model->partCount; ++p) {
        const Hier_part* part = model->parts[p];
        if (!part || part->hidden || !part->model) continue;
        for (int32_t v = 0; v < part->model->vertexCount; ++v) {
            double w[3];
            if (model->get_point_position(p, v, w, 0) != 0) continue;
            for (int k = 0; k < 3; ++k)
                lo[k] = std::min(lo[k], w[k]), hi[k] = std::max(hi[k], w[k]);
        }
    }
}

// A model vertex through the model's world matrix of its last draw.
void world_point(const obj_3d* model, int32_t v, double out[3]) {
    const obj_vertex& p = model->vertices[v];
    const float* m = model->worldMatrix;
    for (int k = 0; k < 3; ++k)
        out[k] = p.x * m[k] + p.y * m[4 + k] + p.z * m[8 + k] + m[12 + k];
}

TEST_F(HumanPictureTest, AFishermanWithItsRingMarkerAndCatch) {
    // Out on the ice, a good way from the first start place toward the middle.
    double dx = 0, dy = 0;
    place_person_on_ice(&dx, &dy);
    person->create_ground_ring();
    person->show_marker(true);
    person->showCatch = 1;
    person->show_caught_fish(SPECIES_PIKE, 4000);
    step(10);
    ASSERT_NE(person->shownFish, nullptr);

    // The camera stands back from the human, looking at it a little down.
    camera cam;
    cam.set_projection(1280, 720, 800);
    aim(cam, person->x, person->y, person->z + 300, dx * 0.95, dy * 0.95, 0.3);
    lk->set_view(&cam); // the camera's turn, which the marker and the fish follow
    person->update(0);
    // Under a clear winter sky.
    Game weatherOnly;
    lk->game = &weatherOnly;
    lk->view.skyView = 1;
    int32_t width = 0;
    const Pixels16 screen = draw_and_keep(cam, "human_on_ice.png", &width);
    lk->game = nullptr;
    ASSERT_EQ(width, 1280);
    // The figure stands in the middle of the picture: something darker than
    // the snow is drawn there.
    int dark = 0;
    for (int y = 200; y < 520; y += 4)
        for (int x = 540; x < 740; x += 4) {
            const uint16_t p = screen[static_cast<size_t>(y) * width + x];
            if (red_of(p) + green_of(p) + blue_of(p) < 300) ++dark;
        }
    EXPECT_GT(dark, 20);
}

} // namespace

namespace {

// The marker over the player's figure is a flat arrow: from the game's bird
// view (looking down at 45 degrees) and from the side views the camera turns
// to, a good part of its face is seen, not its edge.
TEST_F(HumanPictureTest, TheMarkerFacesTheBirdView) {
    double dx = 0, dy = 0;
    place_person_on_ice(&dx, &dy);
    person->show_marker(true);
    step(2);
    struct View {
        int yaw;
        double least; // seen share of the arrow's face-on area
    } const views[] = {{0, 0.95},    {450, 0.95},  {900, 0.95},
                       {1350, 0.95}, {1800, 0.95}, {2700, 0.95}};
    for (const View& v : views) {
        camera cam;
        cam.set_projection(1280, 720, 800);
        cam.set_view(person->x, -(person->z + 700), -person->y, static_cast<float>(v.yaw), -450.0f,
                     0.0f);
        // The lake takes the camera's turn; the human's update places the marker.
        lk->set_view(&cam);
        person->update(0);
        int32_t width = 0;
        const std::string name = "human_marker_" + std::to_string(v.yaw) + ".png";
        draw_and_keep(cam, name.c_str(), &width);
        const obj_3d* mark = person->markerModel;
        ASSERT_NE(mark, nullptr);
        ASSERT_GE(mark->vertexCount, 7);
        double a[3], b[3], c[3];
        world_point(mark, 0, a);
        world_point(mark, 2, b);
        world_point(mark, 6, c);
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                             u[0] * w[1] - u[1] * w[0]};
        const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        ASSERT_GT(len, 0.0);
        double e[3], d[3];
        camera_eye_and_direction(cam, e, d);
        const double seen = std::fabs(n[0] * d[0] + n[1] * d[1] + n[2] * d[2]) / len;
        EXPECT_GE(seen, v.least) << "camera turned " << v.yaw / 10 << " degrees";
        // The arrow's point (vertex 0) is its lowest point: it points down at
        // the figure.
        double tip[3], tail[3];
        world_point(mark, 0, tip);
        world_point(mark, 1, tail);
        EXPECT_GT(tip[1], tail[1]);
    }
}

// A caught fish shown beside its catcher has its real size: a man is about
// 180 cm tall; the fish's length for its weight follows the usual
// length-weight tables.
TEST_F(HumanPictureTest, AShownFishHasItsRealSizeBesideTheFigure) {
    double dx = 0, dy = 0;
    place_person_on_ice(&dx, &dy);
    person->showCatch = 1;
    step(2);
    ASSERT_NE(person->model, nullptr);
    camera cam;
    cam.set_projection(1280, 720, 800);
    aim(cam, person->x, person->y, person->z + 300, dx * 0.95, dy * 0.95, 0.3);
    const int32_t light[3] = {-30, -100, 20};
    person->model->draw(static_cast<float>(person->x), static_cast<float>(-(person->z + 170)),
                        static_cast<float>(-person->y), 0.0f, 180.0f, 0.0f, light);
    double lo[3], hi[3];
    world_extent(person->model, lo, hi);
    const double tall = hi[1] - lo[1];
    EXPECT_GT(tall, 250.0);
    struct Catch {
        int32_t species, weight;
        double cmLow, cmHigh; // real length range for the weight
    } const catches[] = {
        {SPECIES_PIKE, 4000, 70, 88},  {SPECIES_PIKE, 1000, 45, 58},   {SPECIES_PERCH, 150, 19, 27},
        {SPECIES_PERCH, 1000, 36, 46}, {SPECIES_ZANDER, 2000, 52, 66},
    };
    for (const Catch& c : catches) {
        person->show_caught_fish(c.species, c.weight);
        step(2);
        ASSERT_NE(person->shownFish, nullptr);
        person->shownFish->draw(0.0f, 0.0f, 0.0f, 223.0f, 90.0f, 0.0f, light);
        world_extent(person->shownFish, lo, hi);
        const double length = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
        const double cm = length / tall * 180.0;
        EXPECT_GE(cm, c.cmLow) << "species " << c.species << ", " << c.weight << " g";
        EXPECT_LE(cm, c.cmHigh) << "species " << c.species << ", " << c.weight << " g";
    }
}

} // namespace
