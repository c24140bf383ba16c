// One demo screen drawn with every widget on the OpenGL device (offscreen),
// kept as build/ui_demo_screen.png for review, with a few region checks.
#include <gtest/gtest.h>

#include <memory>

#include "../render/surface_test_util.h"
#include "core/charset.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/timer.h"
#include "png_writer.h"
#include "render/font.h"
#include "render/sprite.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_services.h"
#include "ui/text/screen_keyboard.h"
#include "ui/text/text_area.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/pie_indicator.h"
#include "ui/widgets/popup_box.h"
#include "ui/widgets/slider.h"
#include "ui/widgets/table_view.h"

namespace {

using namespace surface_test;

class DemoScreen : public SurfaceTest {
protected:
    void TearDown() override {
        screen_keyboard_shutdown();
        menu_panels_free();
        menu_screen_globals_free();
        // The fonts are locals of the test body and are already destroyed when TearDown runs. The
        // globals would keep pointing at them, so they are cleared before a later test can use
        // them.
        for (font** f : {&g_isoFont, &g_largeFont, &g_mainFont, &g_smallFont, &g_fontW2})
            *f = nullptr;
        delete g_realTimer;
        g_realTimer = nullptr;
        delete g_gameTimer;
        g_gameTimer = nullptr;
        reset_input_state();
        SurfaceTest::TearDown();
    }
    // The font is handed a bare pointer to the sprite, and ownership goes back to the caller, who
    // has to hold the result for as long as the font is drawn with.
    std::unique_ptr<sprite> load_font(const char* name, font& f) {
        const std::string path = std::string(PV2_GAME_DIR) + "/gfx/spr/fonts/" + name;
        auto glyphs = std::make_unique<sprite>(path.c_str(), false);
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(f.set_up(glyphs.get(), FONT_KIND_CYRILLIC), 0);
        return glyphs;
    }
};

TEST_F(DemoScreen, EveryWidgetOnOneScreen) {
    g_realTimer = new Timer();
    g_gameTimer = new Timer();
    reset_input_state();
    g_pointerUnseen = 0;
    open_gl();
    font iso, large;
    auto isoGlyphs = load_font("fnt_iso.spr", iso);
    auto largeGlyphs = load_font("fnt_large.spr", large);
    g_isoFont = g_mainFont = g_smallFont = g_fontW2 = &iso;
    g_largeFont = &large;

    menu_background_enter("alku");
    menu_panel_create(40, 40, 420, 300, 150, 150, 150, 0, 0.7);

    menu buttons;
    buttons.add_item_at(60, 60, new fontitem(&large, 0xCEE8FF, 0x8C8C8C, 0xFFFF9C, 0, "Play"));
    buttons.add_item(new fontitem(&large, 0xCEE8FF, 0x8C8C8C, 0xFFFF9C, 0, "Settings"));
    buttons.add_item(new fontitem(&large, 0xCEE8FF, 0x8C8C8C, 0xFFFF9C, MENUITEM_LABEL, "Records"));
    buttons.add_item_at(300, 70, new checkitem(0, true));
    buttons.add_item_at(300, 110, new checkitem(1, false));
    buttons.add_item_at(340, 70,
                        new spritem("gfx\\spr/scroll/y_up_a.spr", nullptr,
                                    "gfx\\spr/scroll/y_up_d.spr", nullptr, 0));

    TableView table(3, true, 1, 0, true);
    for (int c = 0; c < 3; ++c)
        table.columnFonts[c] = &iso;
    table.x = 500;
    table.y = 40;
    table.setHeaderText(0, "Fish");
    table.setHeaderText(1, "Kg");
    table.setHeaderText(2, "Lake");
    const char* fish[] = {"Perch", "Pike", "Roach", "Bream", "Zander", "Burbot"};
    // Texts of the screens are in the game character set.
    char lake[32] = "Pitkäjärvi";
    // The conversion rewrites the buffer in place, so the name sits in a writable array instead of
    // being a pointer to a literal.
    charset_utf8_to_game(lake);
    char name[32] = "Matti Meikäläinen";
    charset_utf8_to_game(name);
    for (int i = 0; i < 14; ++i) {
        char weight[16];
        // The weights run from "150 g" for row 0 to "631 g" for row 13 (150 + 37 * 13), while the
        // fish names repeat after six rows.
        std::snprintf(weight, sizeof weight, "%d g", 150 + 37 * i);
        const char* texts[TABLE_COLUMNS] = {fish[i % 6], weight, lake, nullptr, nullptr};
        table.addRow(nullptr, texts, true);
    }
    table.createControls(true);

    TextArea field;
    field.fnt = &iso;
    field.x = 70;
    field.y = 250;
    field.width = 300;
    field.frameBox = true;
    field.setText(name, false);

    Slider slider;
    slider.originX = 80;
    slider.originY = 310;
    slider.xMax = 200;
    slider.knobX = 120;
    // slider_draw takes no argument and works on this global. It points at a local, so it is set
    // back to null once the frame is drawn.
    g_currentSlider = &slider;

    // The pie is made while the timer has had no update yet. Its span is 10000, so the later
    // update to 5000 leaves it half way.
    PieIndicator pie(64, 64, 10000, g_realTimer);
    PopupBox popup;
    const char* choices[] = {"Spring", "", "Winter"};
    popup.setText("Choose the season", choices, nullptr, 3, 2, true);
    popup.shown = true;

    g_settings->Language = 1;
    select_keyboard_font();
    g_screenKeyboard.anchorY = 420;
    screen_keyboard_show();
    // The keyboard isn't up at once after the show call. Both timers and g_gameTime are moved to
    // 3000 together, so a single update brings it to the shown state asserted below.
    g_realTimer->update(3000);
    g_gameTimer->update(3000);
    g_gameTime = 3000;
    screen_keyboard_update();
    ASSERT_EQ(g_screenKeyboardState, KEYBOARD_SHOWN);
    g_realTimer->update(5000); // the pie at half

    // This point lies inside the first item, placed at (60, 60), so the item is drawn as hovered.
    // The colour check near the end depends on it.
    g_pointerX = 70;
    g_pointerY = 65;
    // A first frame places the items; the second one is kept.
    buttons.update();
    buttons.draw(0, 0);
    // Wipes what the first pass drew, so that just the second one is in the kept picture.
    clear_to(0x000000);
    g_inScene = 1;
    // Later calls paint over earlier ones: the background and panel come first, the popup and the
    // keyboard last. Moving a call changes what is covered.
    menu_background_draw();
    menu_panel_draw(0, 0);
    buttons.update();
    buttons.draw(0, 0);
    table.updateAll();
    table.draw();
    field.draw();
    slider_draw();
    pie.draw(380, 250);
    // At 0.6 the filled part is 180 of the 300 pixels. 0x07E0 has only the green bits of a 5-6-5
    // pixel set.
    draw_progress_bar(70, 350, 300, 14, 0.6, 0x07E0);
    draw_hint_text(60, 200, "new");
    int32_t index = 0, value = 0;
    popup.draw(&index, &value);
    screen_keyboard_draw();
    g_inScene = 0;
    g_currentSlider = nullptr;

    int32_t width = 0;
    Pixels16 screen = back_buffer(&width);
    // The height is found by dividing by the width, so a zero width has to stop the test first.
    ASSERT_GT(width, 0);
    const int32_t height = static_cast<int32_t>(screen.size()) / width;
    std::vector<uint8_t> rgb;
    rgb.reserve(screen.size() * 3);
    for (uint16_t p : screen) {
        rgb.push_back(static_cast<uint8_t>(red_of(p)));
        rgb.push_back(static_cast<uint8_t>(green_of(p)));
        rgb.push_back(static_cast<uint8_t>(blue_of(p)));
    }
    // Written before the region checks, so the picture is there to look at even when one of them
    // fails.
    ASSERT_TRUE(
        ui_test::write_png(ui_test::review_picture_path("ui_demo_screen.png"), width, height, rgb));

    // Counts the pixels near a colour in a rectangle whose right and lower edges are excluded. It
    // does no clipping, so the rectangle must lie within the screen.
    auto count_near = [&](int x0, int y0, int x1, int y1, int r, int g, int b) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += near_colour(screen[static_cast<size_t>(y * width + x)], r, g, b, 40);
        return n;
    };
    // The hovered first item is drawn in the highlight colour.
    EXPECT_GT(count_near(60, 60, 200, 100, 0xFF, 0xFF, 0x9C), 20);
    // The keyboard panel and keys cover the lower part of the screen (the
    // background's dark trees may show beside it).
    const int32_t kx = g_screenKeyboard.x, ky = g_screenKeyboard.y;
    // With a width of zero the next check would count no pixels and pass without proving anything.
    ASSERT_GT(g_screenKeyboard.width, width / 2);
    // Looks at one row of pixels, five below the keyboard's top edge, where not a single
    // near-black pixel may show through.
    EXPECT_EQ(count_near(kx, ky + 5, kx + g_screenKeyboard.width, ky + 6, 0, 0, 0), 0);
}

} // namespace
