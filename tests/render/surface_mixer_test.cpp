// The surface mixer: the cached surfaces it holds and gives back, and the
// cross-fade and colour layer as drawn by the OpenGL device.

#include <memory>

#include "render/surface_mixer.h"
#include "surface_test_util.h"
#include "ui/states/menu_background.h"

namespace {

using namespace surface_test;

// Checks two sides of the mixer: the users it holds on cached surfaces, and the pixels it blends.
// The first test runs on the recording device and follows user counts in g_surfaceList as mixers
// are made and destroyed. The second draws through OpenGL and reads the back buffer after each
// draw. Both build their pictures with solid(), and the base teardown then empties the cache they
// share.
class SurfaceMixerTest : public SurfaceTest {
protected:
    // Clears the global before the base teardown calls free_all, so it cannot keep pointing at a
    // test's surface, even when a failed assertion ends the test early.
    void TearDown() override {
        g_menuBackground = nullptr;
        SurfaceTest::TearDown();
    }
    // Only compares the pointer with the list entries and never reads through it, so it can be
    // asked about a surface that has already been released. A result of 0 means no entry holds it.
    int users_of(const TextureWrapper* surface) {
        for (int32_t i = 0; i < g_surfaceList.count; ++i) {
            auto* e = static_cast<SurfaceEntry*>(g_surfaceList.itemAt(i));
            if (e->surface == surface) return e->users;
        }
        return 0;
    }
    // A cached w x h picture of one RGB565 colour.
    TextureWrapper* solid(int32_t w, int32_t h, uint16_t colour) {
        pcx* image = make_picture16(w, h, PCX_FORMAT_RGB565, "solid",
                                    [=](int, int) { return uint32_t{colour}; });
        // Loading leaves the caller with one user of its own, so a picture shared with one mixer
        // counts 2 and drops back to 1 afterwards.
        TextureWrapper* s = SurfaceHandler::load("", image, 0, 0, 0, 0, 1, 1);
        s->ownsPicture = 1;
        return s;
    }
};

TEST_F(SurfaceMixerTest, MixersHoldUsersOfTheirSurfacesAndGiveThemBack) {
    open_recording();
    // One colour, one shared fade surface.
    std::unique_ptr<SurfaceMixer> red1(SurfaceMixer::fromColor(255, 0, 0, 100, 50, 0.25));
    std::unique_ptr<SurfaceMixer> red2(SurfaceMixer::fromColor(255, 0, 0, 10, 10, 0.5));
    ASSERT_NE(red1->fade, nullptr);
    EXPECT_EQ(red1->fade, red2->fade);
    EXPECT_EQ(users_of(red1->fade), 2);
    EXPECT_EQ(SurfaceHandler::find("fade255.0.0"), red1->fade);
    // The find above added a user. Without giving it back, the count would be 2 instead of 1 once
    // red1 is gone.
    SurfaceHandler::release(red1->fade);
    EXPECT_EQ(red1->fade->width(), MIXER_FADE_SIDE);
    // Red 255 becomes 31 in the top five bits, 31 << 11 = 0xF800. The fade's size is independent
    // of the 100 x 50 panel.
    EXPECT_EQ(surface_pixels(red1->fade->texture), Pixels16(256, 0xF800));
    EXPECT_EQ(red1->width, 100);
    EXPECT_EQ(red1->height, 50);
    EXPECT_EQ(red1->level, 0.25);
    EXPECT_EQ(red1->background, nullptr);
    EXPECT_TRUE(red1->isSingle());
    // Keeps the address past red1's destruction; red2 still holds the surface, so it remains
    // cached.
    TextureWrapper* fade = red1->fade;
    red1.reset();
    EXPECT_EQ(users_of(fade), 1);
    red2.reset();
    EXPECT_EQ(g_surfaceList.count, 0);

    // A cross-fade holds both pictures; the same picture twice is single.
    TextureWrapper* a = solid(64, 32, 0xF800);
    TextureWrapper* b = solid(32, 32, 0x001F);
    {
        SurfaceMixer mix(a, b);
        EXPECT_EQ(mix.background, a);
        EXPECT_EQ(mix.second, b);
        EXPECT_EQ(mix.fade, nullptr);
        EXPECT_EQ(mix.width, 64);
        EXPECT_EQ(mix.height, 32);
        EXPECT_FALSE(mix.isSingle());
        EXPECT_EQ(users_of(a), 2);
        EXPECT_EQ(users_of(b), 2);
        // The same picture on both sides adds one user, not two: a goes from 2 to 3.
        SurfaceMixer same(a, a);
        EXPECT_TRUE(same.isSingle());
        EXPECT_EQ(users_of(a), 3);
        static_cast<SurfaceMixer&>(mix).setLevel(0.75);
        EXPECT_EQ(mix.level, 0.75);
    }
    EXPECT_EQ(users_of(a), 1);
    EXPECT_EQ(users_of(b), 1);

    // The menu background with a black fade.
    g_menuBackground = a;
    std::unique_ptr<SurfaceMixer> menu(SurfaceMixer::fromBackground());
    EXPECT_EQ(menu->background, a);
    EXPECT_EQ(users_of(a), 2);
    EXPECT_EQ(menu->width, 64);
    EXPECT_EQ(menu->level, 0.0);
    ASSERT_NE(menu->fade, nullptr);
    EXPECT_EQ(surface_pixels(menu->fade->texture), Pixels16(256, 0x0000));
    menu.reset();
    EXPECT_EQ(users_of(a), 1);
    // With no menu background the mixer is still created, but with a null background and zero
    // width.
    g_menuBackground = nullptr;
    menu.reset(SurfaceMixer::fromBackground());
    EXPECT_EQ(menu->background, nullptr);
    EXPECT_EQ(menu->width, 0);
}

TEST_F(SurfaceMixerTest, CrossFadesAndColourLayersBlendByTheLevel) {
    open_gl();
    g_inScene = 1;
    TextureWrapper* red = solid(64, 32, 0xF800);
    TextureWrapper* blue = solid(64, 32, 0x001F);
    SurfaceMixer mix(red, blue);
    struct Case {
        double level;
        int32_t layers;
        bool stretched;
        int r, g, b; // inside the picture, over black
    };
    // Full red or blue reads back as 31 << 3 = 248, so level 0.5 gives 124. The background layer
    // alone ignores the level and stays 248; the layers over it, drawn alone on black, give 0.5 *
    // 248 = 124.
    const Case cases[] = {
        {0.5, MIXER_LAYERS_ALL, false, 124, 0, 124}, // midway
        {0.0, MIXER_LAYERS_ALL, false, 248, 0, 0},   // all background
        {1.0, MIXER_LAYERS_ALL, false, 0, 0, 248},   // all second picture
        {0.5, MIXER_LAYER_BACKGROUND, false, 248, 0, 0}, {0.5, MIXER_LAYERS_OVER, false, 0, 0, 124},
        {0.5, MIXER_LAYERS_ALL, true, 124, 0, 124},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " layers " + std::to_string(c.layers) +
                     (c.stretched ? " stretched" : ""));
        // Each case blends with what is already in the buffer, so the previous frame must be wiped
        // first.
        clear_to(0x000000);
        mix.setLevel(c.level);
        mix.draw(c.stretched ? 0 : 100, c.stretched ? 0 : 200, c.layers, c.stretched);
        int32_t width = 0;
        Pixels16 frame = back_buffer(&width);
        // Pixel (120, 210) lies inside the unstretched picture, which covers x 100 to 163 and y
        // 200 to 231. Row 232 is therefore the first one below it.
        const uint16_t inside = frame[210 * width + 120];
        EXPECT_TRUE(near_colour(inside, c.r, c.g, c.b)) << describe(inside);
        // Stretched the pictures cover the screen; else only their own size.
        const uint16_t far = frame[700 * width + 1200];
        if (c.stretched)
            EXPECT_TRUE(near_colour(far, c.r, c.g, c.b)) << describe(far);
        else
            EXPECT_EQ(far, 0) << describe(far);
        EXPECT_EQ(frame[232 * width + 120], c.stretched ? inside : 0); // below a 32-row picture
    }

    // A colour panel over white: half blue inside its rectangle, white out of it.
    std::unique_ptr<SurfaceMixer> panel(SurfaceMixer::fromColor(0, 0, 255, 100, 50, 0.5));
    for (bool stretched : {false, true}) {
        SCOPED_TRACE(stretched ? "stretched" : "own size");
        clear_to(0xFFFFFF);
        panel->draw(stretched ? 0 : 200, stretched ? 0 : 300, MIXER_LAYERS_ALL, stretched);
        int32_t width = 0;
        Pixels16 frame = back_buffer(&width);
        EXPECT_TRUE(near_colour(frame[320 * width + 250], 128, 128, 255))
            << describe(frame[320 * width + 250]);
        // The last covered pixel: 200 + 100 - 1 = 299 and 300 + 50 - 1 = 349. The next check, one
        // step further on both axes, must already be outside.
        EXPECT_TRUE(near_colour(frame[349 * width + 299], 128, 128, 255));
        const uint16_t outside = frame[350 * width + 300];
        if (stretched)
            EXPECT_TRUE(near_colour(outside, 128, 128, 255)) << describe(outside);
        else
            EXPECT_TRUE(near_colour(outside, 255, 255, 255, 8)) << describe(outside);
    }
}

} // namespace
