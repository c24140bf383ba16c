// The depth bar: scale rows, the marker's place, the hit test's dead zone,
// the input code's order (drag, buttons, right hold, wheel, then the reel)
// on scripted pointer input, and a picture of the bar for review.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../ui/ui_test_util.h"
#include "icewin/depth_bar.h"
#include "icewin/external_controller.h"
#include "png_writer.h"
#include "render/sprite.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

using namespace ui_test;

class DepthBarTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        g_settings->screenWidth = 1024;
        bar = std::make_unique<DepthBar>();
        bar->x = 100;
        bar->y = 50;
    }
    void TearDown() override {
        bar.reset();
        delete g_externalController;
        g_externalController = nullptr;
        WidgetTest::TearDown();
    }
    int32_t up_h() { return bar->buttons->get_item(0)->height(); }
    // The frame's code with this frame's input.
    int32_t frame(const Frame& f) {
        apply(f);
        bar->draw();
        return bar->input();
    }
    std::unique_ptr<DepthBar> bar;
};

TEST_F(DepthBarTest, RangeChoosesTheScaleRow) {
    const struct {
        double range;
        int32_t frame;
        double stored;
    } cases[] = {{0.05, 1, 0.1}, {-3, 1, 0.1}, {1.3005, 1, 1.3005},   {1.302, 2, 1.302},
                 {2.6, 3, 2.6},  {7, 4, 7},    {15.0009, 6, 15.0009}, {999, 7, 999}};
    for (const auto& c : cases) {
        bar->setRange(c.range);
        EXPECT_EQ(bar->scaleFrame, c.frame) << c.range;
        EXPECT_DOUBLE_EQ(bar->range, c.stored);
        EXPECT_EQ(bar->scale->currentFrame, c.frame);
    }
    bar->setRange(5000); // beyond the last row: the frame stays
    EXPECT_EQ(bar->scaleFrame, 7);
    EXPECT_FALSE(depth_scale_row(1000.002, nullptr, nullptr, nullptr));
    // The bar's parts stack: up button, scale, down button.
    EXPECT_EQ(bar->buttons->get_item(1)->y, up_h() + bar->scale->height);
    EXPECT_EQ(bar->totalHeight(),
              up_h() + bar->scale->height + bar->buttons->get_item(1)->height());
}

TEST_F(DepthBarTest, MarkerStandsAtTheDepthAlongTheScale) {
    bar->setRange(10); // narrow screen: 268 pixels
    bar->depth = 10;
    int32_t mx = 0, my = 0;
    bar->markerPosition(&mx, &my);
    EXPECT_EQ(my + bar->marker->height, bar->y + up_h() + 268 - 3);
    EXPECT_EQ(mx, bar->x + bar->buttons->get_item(0)->width() / 2 - bar->marker->width / 2);
    bar->depth = 5;
    bar->markerPosition(nullptr, &my);
    EXPECT_EQ(my + bar->marker->height, bar->y + up_h() + 133);
    // A wide screen loads the wide scale and its lengths.
    g_settings->screenWidth = 1920;
    bar->loadScale();
    EXPECT_TRUE(bar->wideScale);
    bar->depth = 10;
    bar->markerPosition(nullptr, &my);
    EXPECT_EQ(my + bar->marker->height, bar->y + up_h() + 382 - 3);
}

TEST_F(DepthBarTest, PressOnTheScaleRaisesOrLowersOutsideTheDeadZone) {
    bar->setRange(10);
    bar->depth = 5;
    int32_t mx = 0, my = 0;
    bar->markerPosition(&mx, &my);
    const int32_t centre = my + bar->marker->height / 2;
    const int32_t px = bar->x + 5;
    hover(px, centre + 10);
    EXPECT_EQ(bar->hitTest(), 0);
    hover(px, centre + 16);
    EXPECT_EQ(bar->hitTest(), 1);
    hover(px, centre - 16);
    EXPECT_EQ(bar->hitTest(), 2);
    hover(bar->x - 1, centre + 40);
    EXPECT_EQ(bar->hitTest(), 0);

    // Pressed near the marker: nothing; dragged beyond 15 pixels while held:
    // lowering, then raising above it; let go: nothing more.
    EXPECT_EQ(frame({px, centre + 5}), DEPTH_NOTHING);
    EXPECT_EQ(frame({px, centre + 5, true, true}), DEPTH_NOTHING);
    EXPECT_EQ(frame({px, centre + 30, true}), DEPTH_LOWER);
    EXPECT_EQ(frame({px, centre - 30, true}), DEPTH_RAISE);
    EXPECT_EQ(frame({px, centre - 30, false, false, true}), DEPTH_NOTHING);
    // A drag that began off the scale does nothing on it.
    EXPECT_EQ(frame({px + 300, centre, true, true}), DEPTH_NOTHING);
    EXPECT_EQ(frame({px, centre + 30, true}), DEPTH_NOTHING);
}

TEST_F(DepthBarTest, ButtonsRightHoldWheelAndReelInThatOrder) {
    menuitem* up = bar->buttons->get_item(0);
    menuitem* down = bar->buttons->get_item(1);
    const int32_t ux = bar->x + up->x + up->width() / 2, uy = bar->y + up->y + up->height() / 2;
    const int32_t dx = bar->x + down->x + down->width() / 2,
                  dy = bar->y + down->y + down->height() / 2;
    frame({ux, uy});
    frame({ux, uy, true, true});
    EXPECT_EQ(frame({ux, uy, false, false, true}), DEPTH_UP_CLICKED);
    frame({dx, dy});
    frame({dx, dy, true, true});
    EXPECT_EQ(frame({dx, dy, false, false, true}), DEPTH_DOWN_CLICKED);
    // The right button held on a button repeats every frame.
    Frame right{dx, dy};
    right.rightDown = right.rightPressed = true;
    frame(right);
    right.rightPressed = false;
    EXPECT_EQ(frame(right), DEPTH_LOWER);
    EXPECT_EQ(frame(right), DEPTH_LOWER);

    // The wheel wins over the reel; the reel's count waits for the next frame.
    g_externalController = new ExternalController();
    g_externalController->active = 1;
    g_externalController->reel = 3;
    Frame wheel{600, 600};
    wheel.wheel = -1;
    EXPECT_EQ(frame(wheel), DEPTH_RAISE);
    EXPECT_EQ(g_externalController->reel, 3);
    EXPECT_EQ(frame({600, 600}), DEPTH_LOWER);
    EXPECT_EQ(g_externalController->reel, 0);
    g_externalController->reel = -2;
    EXPECT_EQ(frame({600, 600}), DEPTH_RAISE);
    EXPECT_EQ(frame({600, 600}), DEPTH_NOTHING);
    // An inactive controller is not read.
    g_externalController->active = 0;
    g_externalController->reel = 4;
    EXPECT_EQ(frame({600, 600}), DEPTH_NOTHING);
    EXPECT_EQ(g_externalController->reel, 4);
}

} // namespace
