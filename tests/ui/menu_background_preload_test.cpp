// A menu picture decoded on a loader thread before its screen asks for it:
// the screen gets the surfaces a load of its own would have made, a picture
// already loaded is shared as before, and a preload nobody takes leaves
// nothing behind.
#include "ui/states/menu_background.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../render/surface_test_util.h"
#include "core/list.h"
#include "render/pcx.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace {

// What a screen draws from: the picture's size and the chain of tiles with
// what their textures hold (a background keeps its pixels only there).
struct BackgroundPrint {
    int32_t width = 0, height = 0, bits = 0, format = 0, tiles = 0;
    surface_test::Pixels16 pixels;
    bool operator==(const BackgroundPrint&) const = default;
};

BackgroundPrint print_of(const TextureWrapper* t) {
    BackgroundPrint p;
    if (!t || !t->picture) return p;
    p.width = t->picture->width;
    p.height = t->picture->height;
    p.bits = t->picture->bits;
    p.format = t->picture->format;
    for (const TextureWrapper* tile = t; tile; tile = tile->nextTile) {
        p.tiles += tile->texture ? 1 : 0;
        const surface_test::Pixels16 texels = surface_test::surface_pixels(tile->texture);
        p.pixels.insert(p.pixels.end(), texels.begin(), texels.end());
    }
    return p;
}

class MenuBackgroundPreload : public surface_test::SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        open_gl();
        surfacesBefore = g_surfaceList.count;
    }
    void TearDown() override {
        menu_screen_globals_free();
        EXPECT_EQ(g_surfaceList.count, surfacesBefore) << "a picture was left behind";
        SurfaceTest::TearDown();
    }
    // The start picture as a screen loads it with nothing preloaded.
    BackgroundPrint loaded_alone() {
        menu_background_enter("alku");
        const BackgroundPrint p = print_of(g_menuBackground);
        menu_screen_globals_free();
        return p;
    }
    int32_t surfacesBefore = 0;
};

TEST_F(MenuBackgroundPreload, ThePreloadedPictureIsTheOneALoadMakes) {
    const BackgroundPrint alone = loaded_alone();
    ASSERT_GT(alone.tiles, 1) << "the start picture is a chain of tiles";
    ASSERT_FALSE(alone.pixels.empty());
    EXPECT_EQ(g_surfaceList.count, surfacesBefore);

    menu_background_preload("alku");
    menu_background_enter("alku");
    EXPECT_EQ(print_of(g_menuBackground), alone);
    EXPECT_EQ(g_surfaceList.count, surfacesBefore + 1) << "one surface entry, as a load makes";
    // The next screen on the same picture shares it.
    menu_background_enter("alku");
    EXPECT_EQ(g_menuBackground, g_menuPrevBackground);
}

TEST_F(MenuBackgroundPreload, APictureAlreadyLoadedIsShared) {
    menu_background_enter("alku");
    TextureWrapper* shown = g_menuBackground;
    menu_background_preload("alku");
    menu_background_enter("alku");
    EXPECT_EQ(g_menuBackground, shown);
    EXPECT_EQ(g_menuPrevBackground, shown);
    EXPECT_EQ(g_surfaceList.count, surfacesBefore + 1);
}

// A preload of one picture, then a screen on another, or the menus going
// before anything took it: TearDown finds no surface left.
TEST_F(MenuBackgroundPreload, APreloadNobodyTakesLeavesNothing) {
    const BackgroundPrint alone = loaded_alone();
    menu_background_preload("alku");
    menu_background_enter("menu");
    EXPECT_NE(print_of(g_menuBackground), alone);
    menu_screen_globals_free();
    EXPECT_EQ(g_surfaceList.count, surfacesBefore);

    menu_background_preload("alku");
    menu_screen_globals_free();
    EXPECT_EQ(g_surfaceList.count, surfacesBefore);
    // Dropped, not kept for later: the next screen reads its own.
    menu_background_enter("alku");
    EXPECT_EQ(print_of(g_menuBackground), alone);
}

} // namespace
