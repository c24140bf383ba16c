// One lake frame drawn by the OpenGL device on the offscreen window: the
// sample lake under a winter sky, its shore and trees, holes and marks on
// the ice and falling snow. The frame is kept as lake_frame.png in the build
// folder for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lake/objinfo.h"
#include "lake/weather.h"
#include "lake_picture_env.h"
#include "render/obj_3d.h"
#include "render/texture_wrapper.h"
#include "session/game.h"

namespace {

using namespace surface_test;

class LakeFrameTest : public LakePictureTest {
protected:
    // The in-game view from above, in full light, by day under half clouds;
    // the place to look from: the first start area's centre and the unit
    // direction from it toward the lake's middle.
    void view_from_above(Game& game, LakePoint* at, double* tx, double* ty) {
        ASSERT_TRUE(lk->start_area_centre(1, at));
        game.weather.cloudiness = 2;
        lk->game = &game;
        lk->view.skyView = 0;
        lk->view.pickMode = PICK_ICE;
        lk->view.pointerX = 640;
        lk->view.pointerY = 500;
        g_lightLevel = 1.0;
        const double dx = lk->xExtent / 2.0 - at->x, dy = lk->yExtent / 2.0 - at->y;
        const double len = std::hypot(dx, dy);
        *tx = dx / len;
        *ty = dy / len;
    }
    // The pixels that differ between two frames, the first of them at `first`.
    static size_t differing_pixels(const Pixels16& a, const Pixels16& b, size_t* first) {
        size_t differing = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i] && differing++ == 0) *first = i;
        return differing;
    }
    // A saving switched on draws the frame it draws switched off, pixel for
    // pixel. The first frame of a view caches the shadows' places, which the
    // frames after it draw in batches.
    template <class Frame> static void expect_unseen(Frame&& frame) {
        frame(true);
        const Pixels16 off = frame(false);
        const Pixels16 on = frame(true);
        ASSERT_EQ(on.size(), off.size());
        size_t first = 0;
        EXPECT_EQ(differing_pixels(on, off, &first), 0u)
            << "first at " << first % 1280 << "," << first / 1280;
    }
};

TEST_F(LakeFrameTest, TheSampleLakeUnderAWinterSky) {
    ASSERT_GT(lk->area_count(), 1);
    // Stand at the first start place and look out over the ice.
    LakePoint at;
    ASSERT_TRUE(lk->start_area_centre(1, &at));
    const int32_t cx = lk->xExtent / 2, cy = lk->yExtent / 2;
    const double toCentre = std::atan2(cx - at.x, cy - at.y) * 180.0 / 3.14159265;
    const double dx = std::sin(toCentre * 3.14159265 / 180),
                 dy = std::cos(toCentre * 3.14159265 / 180);
    // A cloudy winter day with light snow.
    Game game;
    game.weather.cloudiness = 0;
    game.weather.precipitation = 1;
    lk->game = &game;
    lk->set_precipitation(1, false);
    lk->view.skyView = 1;
    lk->view.pickMode = PICK_TERRAIN;
    lk->view.pointerX = 640;
    lk->view.pointerY = 500;

    // Out on the ice, with the shore behind.
    LakePoint eyeAt = at;
    for (int step = 0; step < 200 && !lk->is_water(eyeAt.x, eyeAt.y); ++step) {
        eyeAt.x += static_cast<int32_t>(dx * 100);
        eyeAt.y += static_cast<int32_t>(dy * 100);
    }
    eyeAt.x += static_cast<int32_t>(dx * 5500);
    eyeAt.y += static_cast<int32_t>(dy * 5500);
    // Marks on the ice between the camera and the shore it looks at.
    for (int i = 0; i < 6; ++i) {
        const double along = 1100 + 450 * i, side = 350.0 * (i % 3 - 1);
        const int32_t hx = eyeAt.x - static_cast<int32_t>(dx * along - dy * side);
        const int32_t hy = eyeAt.y - static_cast<int32_t>(dy * along + dx * side);
        lk->add_ice_object(hx, hy, 0, 0, 0, i % 2 ? ICE_HOLE_BIG_CHIPS : ICE_HOLE_SMALL, true,
                           nullptr);
        lk->add_ice_object(hx + 150, hy + 100, 30 * i, 0, 0, ICE_FOOTPRINT, false, nullptr);
    }
    camera cam;
    cam.set_projection(1280, 720, 800);
    // Along (dx, dy), a little down toward the ice.
    aim(cam, eyeAt.x, eyeAt.y, 400, -dx * 0.985, -dy * 0.985, 0.04);
    int visible = 0;
    lk->set_view(&cam);
    for (const LakeArea& a : lk->areas)
        visible += a.visible ? 1 : 0;
    EXPECT_GT(visible, 0);

    int32_t width = 0;
    const Pixels16 screen = draw_and_keep(cam, "lake_frame.png", &width);
    // Drawn again, the placed objects and their shadows come from their
    // areas' batches (the shadows once their matrices are cached).
    lk->set_precipitation(0, false);
    const Pixels16 batched = draw_lake(cam, &width);
    int32_t models = 0, marks = 0, shadows = 0;
    for (LakeAreaLists& lists : lk->areaLists)
        for (int32_t i = 0; i < lists.renderBatches.count; ++i) {
            const auto* batch = static_cast<AreaBatch*>(lists.renderBatches.itemAt(i));
            (batch->kind >= SHADOW_BATCH_BASE ? shadows
             : batch->kind >= ICE_BATCH_BASE  ? marks
                                              : models) += batch->count;
        }
    EXPECT_GT(models, 20);
    EXPECT_GE(marks, 6); // the holes and footprints in front of the camera
    EXPECT_GT(shadows, 20);
    // Drawn one by one the frame looks the same (without the snow, which
    // falls on between frames): only edge pixels of blended textures may
    // differ, as the batches draw kind by kind (most where a distant tree
    // wall stands behind trees and a cabin, as by this start place).
    lk->batchDrawing = 0;
    const Pixels16 single = draw_lake(cam, &width);
    lk->batchDrawing = 1;
    ASSERT_EQ(single.size(), batched.size());
    size_t differing = 0;
    for (size_t i = 0; i < batched.size(); ++i) {
        const int d = std::abs(red_of(batched[i]) - red_of(single[i])) +
                      std::abs(green_of(batched[i]) - green_of(single[i])) +
                      std::abs(blue_of(batched[i]) - blue_of(single[i]));
        differing += d > 24 ? 1 : 0;
    }
    EXPECT_LT(differing, batched.size() / 400) << differing << " pixels differ";
    lk->game = nullptr;
    ASSERT_EQ(width, 1280);
    // The sky fills the top and the snow-covered ice the bottom.
    auto brightness = [&](int x, int y) {
        const uint16_t p = screen[static_cast<size_t>(y) * width + x];
        return red_of(p) + green_of(p) + blue_of(p);
    };
    EXPECT_GT(brightness(640, 40), 200) << describe(screen[640 + 40 * width]);
    EXPECT_GT(brightness(640, 700), 300) << describe(screen[640 + 700 * width]);
}

// A birch seen close from the ice side: a white trunk with black marks
// under its rounded crown. Kept as lake_birch_close.png.
TEST_F(LakeFrameTest, ABirchSeenCloseHasAWhiteTrunkWithBlackMarks) {
    const objinfo* birch = nullptr;
    for (LakeAreaLists& lists : lk->areaLists) {
        for (int32_t i = 0; i < lists.placedObjects.count && !birch; ++i) {
            const auto* o = static_cast<const objinfo*>(lists.placedObjects.itemAt(i));
            if (o->kind == 4) birch = o;
        }
        if (birch) break;
    }
    ASSERT_NE(birch, nullptr);
    // From the lake's middle toward the tree, 2500 units short of it.
    const double mx = lk->xExtent / 2.0 - birch->x, my = lk->yExtent / 2.0 - birch->y;
    const double len = std::hypot(mx, my);
    const double dx = -mx / len, dy = -my / len;
    Game game;
    game.weather.cloudiness = 0;
    lk->game = &game;
    lk->view.skyView = 1;
    camera cam;
    cam.set_projection(1280, 720, 800);
    aim(cam, birch->x - static_cast<int32_t>(dx * 2500), birch->y - static_cast<int32_t>(dy * 2500),
        1300, dx, dy, 0.0);
    lk->set_view(&cam);
    int32_t width = 0;
    const Pixels16 screen = draw_and_keep(cam, "lake_birch_close.png", &width);
    lk->game = nullptr;
    ASSERT_EQ(width, 1280);
    // Along the middle of the picture, where the trunk stands, both bark
    // white and black marks.
    int white = 0, black = 0;
    for (int y = 250; y < 600; ++y)
        for (int x = 600; x < 680; ++x) {
            const uint16_t p = screen[static_cast<size_t>(y) * width + x];
            const int sum = red_of(p) + green_of(p) + blue_of(p);
            const bool grey = std::abs(red_of(p) - blue_of(p)) < 30;
            white += grey && sum > 560;
            black += grey && sum < 150;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(black, 20);
}

// The shore's trees as the lake draws its objects, a pine, a birch and a
// spruce side by side seen from the ice at a standing man's height against
// a plain sky colour, so that what is tree and what shows through it can be
// told exactly. A birch's crown is open fine twigs with the sky between
// them, not a solid clump; a pine carries its crown well down its trunk,
// not a tuft on a pole. Kept as lake_trees_side_by_side.png.
TEST_F(LakeFrameTest, BirchCrownsAreOpenAndPinesCarryTheirCrownsLow) {
    Game game;
    game.weather.cloudiness = 0;
    lk->game = &game;
    g_lightLevel = 1.0;
    const int32_t x0 = lk->xExtent / 2, y0 = lk->yExtent / 2;
    const int32_t kinds[3] = {0, 4, 2}; // pine, birch, spruce
    objinfo trees[3];
    List list;
    for (int t = 0; t < 3; ++t) {
        ASSERT_NE(lk->slot_model(kinds[t]), nullptr) << kinds[t];
        trees[t].kind = kinds[t];
        trees[t].x = x0 - (t - 1) * 3600; // +x is to the left
        trees[t].y = y0;
        trees[t].z = 0;
        list.append(&trees[t]);
    }
    camera cam;
    cam.set_projection(1280, 720, 800);
    aim(cam, x0, y0 - 8000, 1600, 0.0, 1.0, 0.0);
    lk->set_view(&cam);
    constexpr uint32_t kSky = 0x88AACC;
    clear_to(kSky);
    g_d3dDevice->BeginScene();
    g_inScene = 1;
    const int32_t light[3] = {-30, -100, 20};
    lk->draw_area_objects(&list, light, nullptr, nullptr);
    g_inScene = 0;
    g_d3dDevice->EndScene();
    int32_t width = 0;
    const Pixels16 screen = back_buffer(&width);
    keep("lake_trees_side_by_side.png", screen, width);
    lk->game = nullptr;
    ASSERT_EQ(width, 1280);
    const int32_t height = static_cast<int32_t>(screen.size()) / width;
    const uint16_t sky = screen[5]; // a corner no tree reaches
    // Per third of the view: the rows the tree covers, the lowest row with
    // green needles, and in the upper half of the tree (where every crown
    // is), within each row's span from its leftmost to its rightmost tree
    // pixel, the share of sky.
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(kinds[t]);
        const int32_t xa = t * width / 3, xb = (t + 1) * width / 3;
        auto span = [&](int32_t y, int32_t* left, int32_t* right) {
            *left = *right = -1;
            for (int32_t x = xa; x < xb; ++x)
                if (screen[static_cast<size_t>(y) * width + x] != sky) {
                    if (*left < 0) *left = x;
                    *right = x;
                }
            return *left >= 0;
        };
        int32_t top = height, bottom = -1, greenBottom = -1, left = 0, right = 0;
        int32_t leftmost = xb, rightmost = xa;
        for (int32_t y = 0; y < height; ++y) {
            if (!span(y, &left, &right)) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            leftmost = std::min(leftmost, left);
            rightmost = std::max(rightmost, right);
            for (int32_t x = left; x <= right; ++x) {
                const uint16_t p = screen[static_cast<size_t>(y) * width + x];
                if (green_of(p) > red_of(p) + 10 && green_of(p) > blue_of(p)) greenBottom = y;
            }
        }
        ASSERT_GT(bottom - top, 150) << "the tree stands in view";
        ASSERT_TRUE(leftmost > xa && rightmost < xb - 1) << "the tree stands in its third";
        int64_t spanPixels = 0, skyInSpans = 0;
        for (int32_t y = top; y < (top + bottom) / 2; ++y) {
            if (!span(y, &left, &right)) continue;
            for (int32_t x = left; x <= right; ++x)
                skyInSpans += screen[static_cast<size_t>(y) * width + x] == sky;
            spanPixels += right - left + 1;
        }
        const double seeThrough = spanPixels ? double(skyInSpans) / spanPixels : 0.0;
        const double crownDown = bottom > top ? double(greenBottom - top) / (bottom - top) : 0.0;
        std::printf("kind %d: %d rows, sky in spans %.2f, needles down to %.2f of the height\n",
                    kinds[t], bottom - top, seeThrough, crownDown);
        if (kinds[t] == 4) {
            EXPECT_GT(seeThrough, 0.2) << "a solid crown"; // solid clumps: 0.03
        } else {
            EXPECT_LT(seeThrough, 0.25);
        }
        if (kinds[t] == 0) EXPECT_GT(crownDown, 0.6) << "a pole with a tuft"; // was 0.49
    }
}

// Two holes the player drilled on open ice, a 4-inch one on the left and a
// 6-inch one on the right, seen as he sees them zoomed in at his hole: each
// lies in its spoil, a grey patch of wet slush several times the hole's
// size with white chips heaped on it, not just a dark dot with a thin rim.
// Kept as lake_hole_spoil.png.
TEST_F(LakeFrameTest, ADrilledHoleLiesInItsSpoil) {
    LakePoint at;
    Game game;
    double tx = 0, ty = 0;
    view_from_above(game, &at, &tx, &ty);
    // Open ice well off the shore, deep enough for a hole of its own.
    LakePoint spot = at;
    for (int step = 0; step < 400 && !lk->is_water(spot.x, spot.y); ++step) {
        spot.x += static_cast<int32_t>(tx * 100);
        spot.y += static_cast<int32_t>(ty * 100);
    }
    spot.x += static_cast<int32_t>(tx * 2500);
    spot.y += static_cast<int32_t>(ty * 2500);
    ASSERT_TRUE(lk->is_water(spot.x, spot.y));
    camera cam;
    cam.set_projection(1280, 720, 800);
    aim(cam, spot.x - static_cast<int32_t>(tx * 3000), spot.y - static_cast<int32_t>(ty * 3000),
        3000, tx * 0.7, ty * 0.7, 0.7);
    int32_t width = 0;
    const Pixels16 bare = draw_and_keep(cam, "lake_hole_bare.png", &width);
    // Each hole alone against the bare ice: the pixels its mark made
    // clearly darker than the ice (water, rim and wet slush) and clearly
    // whiter (chips).
    const int32_t sideX = static_cast<int32_t>(ty * 350), sideY = static_cast<int32_t>(-tx * 350);
    const struct {
        const char* what;
        int32_t x, y, kind;
    } holes[] = {{"4-inch hole", spot.x - sideX, spot.y - sideY, ICE_HOLE_SMALL},
                 {"6-inch hole", spot.x + sideX, spot.y + sideY, ICE_HOLE_BIG}};
    for (const auto& h : holes) {
        SCOPED_TRACE(h.what);
        ASSERT_EQ(lk->add_ice_object(h.x, h.y, 0, 0, 180, h.kind, true, nullptr), 0);
        const Pixels16 shown = draw_and_keep(cam, "lake_hole_spoil.png", &width);
        ASSERT_EQ(width, 1280);
        ASSERT_EQ(shown.size(), bare.size());
        int32_t darker = 0, whiter = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            const int before = red_of(bare[i]) + green_of(bare[i]) + blue_of(bare[i]);
            const int after = red_of(shown[i]) + green_of(shown[i]) + blue_of(shown[i]);
            darker += after < before - 90;
            whiter += after > before + 40;
        }
        std::printf("%s: %d darker, %d whiter\n", h.what, darker, whiter);
        // A bare hole with a thin rim makes under a hundred of either.
        EXPECT_GT(darker, 700);
        EXPECT_GT(whiter, 100);
        lk->remove_ice_object(h.x, h.y, h.kind);
    }
    // Both on the ice for the picture kept.
    for (const auto& h : holes)
        lk->add_ice_object(h.x, h.y, 0, 0, 180, h.kind, true, nullptr);
    draw_and_keep(cam, "lake_hole_spoil.png", &width);
    lk->game = nullptr;
}

// The in-game view from above over a start area, drawn frame after frame
// with the scene's own clear: where a frame changes only in small places
// (marks added on the ice in view), the frame shown is exactly the one the
// same view gives drawn whole. Kept as lake_frame_again.png.
TEST_F(LakeFrameTest, AViewChangedInSmallPlacesLooksAsDrawnWhole) {
    LakePoint at;
    Game game;
    double tx = 0, ty = 0;
    view_from_above(game, &at, &tx, &ty);
    camera cam;
    cam.set_projection(1280, 720, 800);
    aim(cam, at.x - static_cast<int32_t>(tx * 3000), at.y - static_cast<int32_t>(ty * 3000), 4000,
        tx * 0.6, ty * 0.6, 0.8);
    lk->set_view(&cam);
    const int32_t light[3] = {-30, -100, 20};
    auto frame = [&](bool clearedInTheScene) {
        if (!clearedInTheScene) clear_to(0x000000);
        g_d3dDevice->BeginScene();
        g_inScene = 1;
        if (clearedInTheScene) clear_to(0x000000);
        lake_draw(&cam, nullptr, light, false, -1, -1, nullptr, nullptr);
        g_inScene = 0;
        g_d3dDevice->EndScene();
        int32_t width = 0;
        return back_buffer(&width);
    };
    // Marks put down one after another round the start, each between a
    // frame of the view as it was and one of the view with it.
    const struct {
        const char* what;
        int32_t dx, dy, kind;
    } marks[] = {
        {"a footprint", 800, 600, ICE_FOOTPRINT},
        {"a hole", -700, 900, ICE_HOLE_BIG_CHIPS},
        {"a second footprint", 300, 1500, ICE_FOOTPRINT},
    };
    for (const auto& m : marks) {
        SCOPED_TRACE(m.what);
        frame(true);
        lk->add_ice_object(at.x + m.dx, at.y + m.dy, 45, 0, 0, m.kind, m.kind != ICE_FOOTPRINT,
                           nullptr);
        const Pixels16 shown = frame(true);
        const Pixels16 whole = frame(false);
        ASSERT_EQ(shown.size(), whole.size());
        size_t first = 0;
        EXPECT_EQ(differing_pixels(shown, whole, &first), 0u)
            << "first at " << first % 1280 << "," << first / 1280;
    }
    keep("lake_frame_again.png", frame(true), 1280);
    lk->game = nullptr;
}

// The blocks two areas share are drawn only by the later one, whose copy
// covers the same pixels at the same depth: the view over the ice from
// above, with area borders across it, from several places and heights, is
// the same as when both areas draw them.
TEST_F(LakeFrameTest, SharedBlocksDrawnOnceLookAsDrawnTwice) {
    LakePoint at;
    Game game;
    double tx = 0, ty = 0;
    view_from_above(game, &at, &tx, &ty);
    camera cam;
    cam.set_projection(1280, 720, 800);
    // Each frame drawn whole: cleared before the scene, so that the scene
    // record draws none of it from the frame before.
    auto frame = [&](bool sharedOnce) {
        lk->terrainSharedOnce = sharedOnce ? 1 : 0;
        int32_t width = 0;
        return draw_lake(cam, &width);
    };
    const struct {
        int32_t out, height;
        double down;
    } views[] = {{1500, 4000, 0.8}, {4000, 6000, 0.7}, {7000, 9000, 0.9}, {2500, 3000, 0.6}};
    int32_t sharedViews = 0;
    for (const auto& v : views) {
        SCOPED_TRACE(v.out);
        aim(cam, at.x + static_cast<int32_t>(tx * v.out), at.y + static_cast<int32_t>(ty * v.out),
            v.height, tx * 0.6, ty * 0.6, v.down);
        lk->set_view(&cam);
        // Some area in view leaves faces out: a group of its terrain that
        // the next areas draw again holds indices.
        bool shared = false;
        for (int32_t a = 0; a < lk->area_count(); ++a) {
            const obj_3d* t = lk->areaLists[static_cast<size_t>(a)].terrain;
            const uint32_t later = lk->terrain_groups_drawn_later(a);
            if (!t || !lk->areas[static_cast<size_t>(a)].visible) continue;
            for (int32_t slot = 0; slot < OBJ_MAX_TEXTURES; ++slot)
                for (int g = 1; g < OBJ_FACE_GROUPS; ++g)
                    shared = shared || ((later >> g & 1u) && t->oneSidedGroupEnds[slot][g] >
                                                                 t->oneSidedGroupEnds[slot][g - 1]);
        }
        sharedViews += shared ? 1 : 0;
        expect_unseen(frame);
    }
    // The views do look over blocks drawn once.
    EXPECT_GT(sharedViews, 0);
    keep("lake_frame_shared_once.png", frame(true), 1280);
    lk->terrainSharedOnce = 1;
    lk->game = nullptr;
}

// Along the shore the blocks of an area's second-to-last column and row are
// often drawn alone, and then the next area's first column and row draw
// them again: they are left out too, and the shore seen from above, from
// several places, is the same as when both areas draw them.
TEST_F(LakeFrameTest, ShoreBlocksDrawnOnceLookAsDrawnTwice) {
    LakePoint at;
    Game game;
    double tx = 0, ty = 0;
    view_from_above(game, &at, &tx, &ty);
    camera cam;
    cam.set_projection(1280, 720, 800);
    auto frame = [&](bool sharedOnce) {
        lk->terrainSharedOnce = sharedOnce ? 1 : 0;
        int32_t width = 0;
        return draw_lake(cam, &width);
    };
    // Faces of the inner shared column or row left out in some area in view.
    auto inner_left_out = [&] {
        for (int32_t a = 0; a < lk->area_count(); ++a) {
            if (!lk->areas[static_cast<size_t>(a)].visible) continue;
            const uint32_t later = lk->terrain_groups_drawn_later(a);
            if (later == 0) continue;
            obj_3d mesh(1);
            LakeArea area;
            const int32_t sx = 10 * (a % lk->areasX), sy = 10 * (a / lk->areasX);
            lk->build_area_terrain(sx, sy, &mesh, &area, true);
            for (int32_t f = 0; f < mesh.faceCount; ++f) {
                const obj_face& face = mesh.faces[f];
                if (!(later >> face.group & 1u) || face.group == 0) continue;
                int32_t x = mesh.vertices[face.corner[0]].x, y = mesh.vertices[face.corner[0]].y;
                for (int k = 1; k < 3; ++k) {
                    x = std::min(x, mesh.vertices[face.corner[k]].x);
                    y = std::min(y, mesh.vertices[face.corner[k]].y);
                }
                if (x / LAKE_BLOCK_SIZE - sx == 10 || y / LAKE_BLOCK_SIZE - sy == 10) return true;
            }
        }
        return false;
    };
    const struct {
        int32_t out, side, height;
    } views[] = {{-1500, 0, 4000}, {0, 2500, 5000}, {-3000, -2500, 7000}, {500, -4000, 3000}};
    int32_t innerViews = 0;
    for (const auto& v : views) {
        SCOPED_TRACE(v.out);
        aim(cam, at.x + static_cast<int32_t>(tx * v.out - ty * v.side),
            at.y + static_cast<int32_t>(ty * v.out + tx * v.side), v.height, tx * 0.6, ty * 0.6,
            0.8);
        lk->set_view(&cam);
        innerViews += inner_left_out() ? 1 : 0;
        expect_unseen(frame);
    }
    EXPECT_GT(innerViews, 0);
    lk->terrainSharedOnce = 1;
    lk->game = nullptr;
}

// The cabins, stones and trees whose textures are opaque are drawn without
// blending and the alpha test: the start area and the shore by it, seen
// from several places, look the same as when every model is blended.
TEST_F(LakeFrameTest, OpaqueModelsDrawnUnblendedLookAsBlended) {
    LakePoint at;
    Game game;
    double tx = 0, ty = 0;
    view_from_above(game, &at, &tx, &ty);
    camera cam;
    cam.set_projection(1280, 720, 800);
    auto frame = [&](bool unblended) {
        obj_3d::opaqueSlotsUnblended = unblended;
        int32_t width = 0;
        return draw_lake(cam, &width);
    };
    // Slots in view drawn unblended: an opaque texture of a model whose mode
    // blends, placed in a visible area.
    auto unblended_slots = [&] {
        int32_t slots = 0;
        for (int32_t a = 0; a < lk->area_count(); ++a) {
            if (!lk->areas[static_cast<size_t>(a)].visible) continue;
            List& placed = lk->areaLists[static_cast<size_t>(a)].placedObjects;
            for (int32_t i = 0; i < placed.count; ++i) {
                const auto* o = static_cast<const objinfo*>(placed.itemAt(i));
                obj_3d* model = o->kind >= 0 && o->kind < LAKE_MODEL_SLOTS ? lk->slot_model(o->kind)
                                                                           : nullptr;
                if (!model || (model->renderMode != OBJ_RENDER_BLENDED &&
                               model->renderMode != OBJ_RENDER_ALPHA))
                    continue;
                for (int32_t s = 0; s < model->heldSurfaceCount; ++s)
                    slots += model->heldSurfaces[s] && model->heldSurfaces[s]->opaque() ? 1 : 0;
            }
        }
        return slots;
    };
    const struct {
        int32_t back, side, height;
        double down;
    } views[] = {{0, 0, 2500, 0.5}, {1500, 800, 1200, 0.25}, {-800, -1500, 3500, 0.7}};
    int32_t viewsUnblended = 0;
    for (const auto& v : views) {
        SCOPED_TRACE(v.height);
        aim(cam, at.x - static_cast<int32_t>(tx * v.back - ty * v.side),
            at.y - static_cast<int32_t>(ty * v.back + tx * v.side), v.height, tx * 0.6, ty * 0.6,
            v.down);
        lk->set_view(&cam);
        viewsUnblended += unblended_slots() > 0 ? 1 : 0;
        expect_unseen(frame);
    }
    EXPECT_EQ(viewsUnblended, 3);
    keep("lake_frame_unblended.png", frame(true), 1280);
    obj_3d::opaqueSlotsUnblended = true;
    lk->game = nullptr;
}

} // namespace
