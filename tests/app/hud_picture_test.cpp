// The HUD and its icon bar on the OpenGL device over a plain background, as
// a player sees them in a game on a 1280 x 720 screen: the top bar with the
// clock text, the game type, the clock hands, message lines in the main
// pane, the catch list panes and the close button. Kept for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../icewin/picture_test.h"
#include "app/graphics_startup.h"
#include "career/cups/cup.h"
#include "core/game_clock.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "hud_graphics_env.h"
#include "lake/lake.h"
#include "net/messages/game_messages.h"
#include "net/net_message.h"
#include "netplay/game_client.h"
#include "online/net_records_improvements.h"
#include "people/human.h"
#include "render/font.h"
#include "render/obj_3d.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_bar.h"
#include "session/message_pane.h"
#include "text_rows.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

class HudPicture : public picture_test::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        hud_graphics_env::set_up();
        g_settings->screenWidth = 1280;
        g_settings->screenHeight = 720;
    }
    void TearDown() override {
        hud_graphics_env::tear_down();
        PictureTest::TearDown();
    }
};

TEST_F(HudPicture, TopBarClockMessagesAndIconBarOverTheIce) {
    open_gl();
    ASSERT_EQ(init_graph(), 0);
    ASSERT_NE(g_fontLg1, nullptr);
    ASSERT_EQ(load_hud_bar_sprites(nullptr), 0);
    GameHud* hud = g_hud;
    ASSERT_NE(hud, nullptr);
    g_game = new Game();
    g_game->gameType = 1;
    g_game->countdown = COUNTDOWN_STARTED;
    g_game->clock = 754 * 100; // 12:34 left
    g_game->hourOfDay = 10.25;
    hud_start_game();
    hud->qualifiedShown = 1;
    hud->showQualified();
    hud->showSpeech("Esa", true, nullptr, 0, 4, 0, 0);
    hud->paneSet->panes[0]->addText("Perch", 0x30309F);
    hud->paneSet->panes[1]->addText("3", 0x30309F);
    hud->paneSet->panes[2]->addText("Pike", 0x30309F);
    hud->paneSet->panes[3]->addText("12", 0x30309F);
    // Let every line scroll in.
    g_gameTime = 60000;
    g_gameTimer->update(60000);

    ASSERT_EQ(hud->hourHand->renderDataPresent, 1);
    begin_picture(0xB8C8D8);
    hud->draw(hud->originX, hud->originY);
    g_hudBar->draw(g_hudBarX, g_hudBarY);
    const surface_test::Pixels16 screen = end_picture("hud_1280.png");
    ASSERT_EQ(screen.size(), 1280u * 720u);
    // The top bar covers the background at its left end, the close button
    // the corner, and the bar's drill icon stands at the right edge.
    EXPECT_FALSE(surface_test::near_colour(screen[40 * 1280 + 40], 0xB8, 0xC8, 0xD8, 6));
    EXPECT_FALSE(surface_test::near_colour(screen[10 * 1280 + 10], 0xB8, 0xC8, 0xD8, 6));
    const int32_t iconX = g_hudBarX + g_hudBarPositions[0][0] + 30;
    const int32_t iconY = g_hudBarY + g_hudBarPositions[0][1] + 28;
    EXPECT_FALSE(surface_test::near_colour(screen[static_cast<size_t>(iconY) * 1280 + iconX], 0xB8,
                                           0xC8, 0xD8, 6));
}

// The same on a 640 x 480 screen (drawn into the corner of the window), with
// a timed action's face and pie in place of the hands.
TEST_F(HudPicture, NarrowTopBarWithAnActionRunning) {
    open_gl();
    ASSERT_EQ(init_graph(), 0);
    g_settings->screenWidth = 640; // after the device, which takes the window's size
    g_settings->screenHeight = 480;
    ASSERT_EQ(load_hud_bar_sprites(nullptr), 0);
    GameHud* hud = g_hud;
    g_game = new Game();
    g_game->gameType = 1;
    g_game->countdown = COUNTDOWN_STARTED;
    g_game->clock = 45 * 100 + 90; // the last minute, red half of the second
    g_game->hourOfDay = 15.5;
    hud_start_game();
    hud->showText("Don't drill to ground.", HUD_RULE_TEAL);
    g_gameTime = 60000;
    g_gameTimer->update(60000);
    begin_picture(0xB8C8D8);
    hud->draw(hud->originX, hud->originY);
    g_hudBar->draw(g_hudBarX, g_hudBarY);
    end_picture("hud_640_hands.png");

    hud->startOverlay(0, 2500);
    g_gameTime = 61000;
    g_gameTimer->update(61000);
    begin_picture(0xB8C8D8);
    hud->draw(hud->originX, hud->originY);
    const surface_test::Pixels16 screen = end_picture("hud_640_action.png");
    ASSERT_EQ(screen.size(), 1280u * 720u);
    EXPECT_FALSE(hud->overlayFinished());
    // The action face covers the dial's place.
    EXPECT_FALSE(surface_test::near_colour(screen[41 * 1280 + 196], 0xB8, 0xC8, 0xD8, 6));

    // Once the weather pane's lines have scrolled in, its label and value
    // both stand whole inside the pane.
    g_gameTime = 64000;
    g_gameTimer->update(64000);
    begin_picture(0xB8C8D8);
    hud->draw(hud->originX, hud->originY);
    const surface_test::Pixels16 settled = end_picture("hud_640_weather.png");
    const int32_t paneX = hud->originX + hud_info_pane_x(),
                  paneY = hud->originY + hud_info_pane_y();
    std::vector<int32_t> rows = text_rows::rows_with_colour(
        settled, 1280, paneX + 3, paneY, paneX + hud_info_pane_width() - 3,
        paneY + hud_info_pane_height(), 0x2A696B);
    ASSERT_FALSE(rows.empty()) << "the weather pane shows its lines";
    EXPECT_GT(rows.front(), paneY) << "the label is cut at the pane's top";
    EXPECT_LT(rows.back(), paneY + hud_info_pane_height() - 1)
        << "the value is cut at the pane's bottom";
    EXPECT_GE(text_rows::bands(rows), 2) << "label and value";
}

// The ink of one colour in a rectangle of a 1280-wide picture: its bounding
// box and the rows that hold it.
struct Ink {
    int32_t left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    std::vector<int32_t> rows;
};
Ink ink_of(const surface_test::Pixels16& screen, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    Ink ink;
    for (int32_t y = y0; y < y1; ++y) {
        bool inRow = false;
        for (int32_t x = x0; x < x1; ++x)
            if (surface_test::near_colour(screen[static_cast<size_t>(y) * 1280 + x], 0x2A, 0x69,
                                          0x6B, 8)) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                inRow = true;
            }
        if (inRow) ink.rows.push_back(y);
    }
    if (!ink.rows.empty()) ink.top = ink.rows.front(), ink.bottom = ink.rows.back();
    return ink;
}

// On a 640 x 480 screen the info pane is 90 pixels wide: a long date, a long
// wind and a long sky word, each in its turn, stand whole inside the pane
// under their label. The value's ink in the pane is as wide and as high as
// the same line drawn in the open beside it, so nothing of it is cut.
TEST_F(HudPicture, NarrowInfoPaneShowsLongValuesWhole) {
    open_gl();
    ASSERT_EQ(init_graph(), 0);
    g_settings->screenWidth = 640;
    g_settings->screenHeight = 480;
    ASSERT_EQ(load_hud_bar_sprites(nullptr), 0);
    GameHud* hud = g_hud;
    g_game = new Game();
    g_game->gameType = 1;
    g_game->countdown = COUNTDOWN_STARTED;
    g_game->clock = 754 * 100;
    g_game->hourOfDay = 12.0;
    g_game->seasonMonth = 1; // November: the longest month name
    g_game->seasonDay = 18;
    g_game->weather.windDirection = 1; // north-east, a whole word in Finnish
    g_game->weather.windStrength = 7;
    g_game->weather.cloudiness = 1; // half cloudy
    g_game->weather.precipitation = 0;
    hud_start_game();
    const int32_t paneX = hud->originX + hud_info_pane_x(),
                  paneY = hud->originY + hud_info_pane_y(), paneW = hud_info_pane_width(),
                  paneH = hud_info_pane_height();
    const char* const turns[] = {"date", "temperature", "wind", "sky"};
    uint32_t at = 60000;
    for (const char* turn : turns) {
        SCOPED_TRACE(turn);
        // The pane turns to its next content, then its lines scroll in.
        for (int step = 0; step < 2; ++step) {
            g_gameTime = at;
            g_gameTimer->update(at);
            begin_picture(0xB8C8D8);
            hud->draw(hud->originX, hud->originY);
            g_inScene = 0;
            g_d3dDevice->EndScene();
            at += step == 0 ? 5000 : 21000;
        }
        begin_picture(0xB8C8D8);
        hud->draw(hud->originX, hud->originY);
        const MessageLine& value = *hud->infoPane->lines.back();
        ASSERT_NE(value.fnt, nullptr);
        const float fontScale = value.fnt->scale;
        value.fnt->set_scale(fontScale * value.scale);
        value.fnt->set_color(0x2A, 0x69, 0x6B);
        value.fnt->draw_text(400, 300, value.text.c_str());
        value.fnt->set_scale(fontScale);
        const surface_test::Pixels16 screen =
            end_picture(std::string("hud_640_info_") + turn + ".png");
        const Ink pane = ink_of(screen, paneX, paneY, paneX + paneW, paneY + paneH);
        ASSERT_FALSE(pane.rows.empty());
        EXPECT_EQ(text_rows::bands(pane.rows), 2) << "label and value";
        EXPECT_GT(pane.top, paneY) << "the label is cut at the pane's top";
        EXPECT_GE(pane.left, paneX + 2);
        EXPECT_LT(pane.right, paneX + paneW - 2) << "the text runs to the pane's right edge";
        // The value's band: the rows below the gap after the label.
        size_t first = pane.rows.size() - 1;
        while (first > 0 && pane.rows[first - 1] == pane.rows[first] - 1)
            --first;
        const Ink inPane = ink_of(screen, paneX, pane.rows[first], paneX + paneW, paneY + paneH);
        const Ink open = ink_of(screen, 390, 280, 700, 340);
        EXPECT_NEAR(inPane.right - inPane.left, open.right - open.left, 1) << value.text;
        EXPECT_NEAR(inPane.bottom - inPane.top, open.bottom - open.top, 1) << value.text;
    }
}

// A team-captain race of the lake Peräjärvi cup on a 1280 x 720 screen: the
// info pane and the wide catch list, the chat pane with a bot's line and the
// intermediate standings, the captain's member buttons with the command
// menu of the chosen member, and a spectator's three buttons.
TEST_F(HudPicture, ChatStandingsTeamAndSpectatorButtons) {
    open_gl();
    ASSERT_EQ(init_graph(), 0);
    ASSERT_EQ(load_hud_bar_sprites(nullptr), 0);
    GameHud* hud = g_hud;
    Cup cup;
    cup.cupType = CUP_TYPE_PERAJARVI;
    cup.addRace(3, 1, 2026, 9, 0, "Haukilahti", "Haukilahti.ves", 1.0, 1, 0);
    const char* names[3] = {"Kapteeni", "Toivo Jaala", "Hilma Kivela"};
    for (const char* n : names)
        cup.addPlayer(n, 3, n == names[0], 5, 0, 0);
    cup.setRaceCountAll();
    g_currentCup = &cup;
    g_game = new Game();
    g_game->gameType = 1;
    g_game->teamCaptain = 1;
    g_game->setLength(600, 0, true);
    g_game->countdown = COUNTDOWN_STARTED;
    g_game->clock = 480 * 100;
    std::vector<human*> people;
    for (int i = 0; i < 3; ++i) {
        human* h = new human(3 + i);
        std::snprintf(h->name, sizeof h->name, "%s", names[i]);
        std::snprintf(h->teamName, sizeof h->teamName, "%s", "Koskelan Kalastajat");
        h->create_tackle_box(600);
        for (int s = 1; s <= 2 + 3 * i; ++s)
            h->bag.add_catch(s, 150 * (i + 1) + 10 * s, true);
        g_game->addHuman(h, cup.players[static_cast<size_t>(i)]->id, &cup);
        people.push_back(h);
    }
    g_ownHuman = people[0];
    hud_start_game();
    hud->showCatchList(&people[0]->bag);
    hud->addChatLine("Ukko Pekkarinen", "Huomenta! Onko kellaan viela tarpannyt?",
                     hud->chatColours[0], hud->chatColours[1]);
    hud->computeIntermediateResults();
    hud->showIntermediateResults();
    hud_layout_chat();
    hud->selectTeamMember(2);
    // Placed as the lake-view frame places them: the command menu where the
    // icon bar's flashlight is, the spectator's buttons in the bar's gap.
    hud_place_team_menu();
    GameClient client;
    client.clientMode = 1;
    g_gameClient = &client;
    hud->buildSpectatorMenu();
    hud->spectatorMenuShown = 1;
    const int32_t spectatorY = hud_place_spectator_menu();
    g_gameTime = 60000;
    g_gameTimer->update(60000);
    begin_picture(0xB8C8D8);
    hud->draw(hud->originX, hud->originY);
    g_gameTime = 70000;
    g_gameTimer->update(70000);
    begin_picture(0xB8C8D8);
    hud->draw(hud->originX, hud->originY);
    const surface_test::Pixels16 screen = end_picture("hud_company_1280.png");
    g_gameClient = nullptr;
    g_currentCup = nullptr;
    ASSERT_EQ(screen.size(), 1280u * 720u);
    ASSERT_EQ(hud->memberMenu->item_count(), 3);
    ASSERT_NE(hud->spectatorMenu, nullptr);
    // The chat pane's text, a member button's box and a spectator button
    // cover the background.
    auto covered = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        int n = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                if (!surface_test::near_colour(screen[static_cast<size_t>(y) * 1280 + x], 0xB8,
                                               0xC8, 0xD8, 6))
                    ++n;
        return n;
    };
    EXPECT_GT(covered(39, 125, 344, 619), 500);
    EXPECT_GT(covered(400, 640, 880, 720), 500);
    const int32_t spectatorX = hud->spectatorMenuPos[0];
    // The three buttons fit in the bar's column, inside the screen.
    menuitem* last = hud->spectatorMenu->items.back();
    EXPECT_LE(spectatorX + last->x + last->width(), 1280);
    EXPECT_GT(covered(spectatorX, spectatorY, 1280, spectatorY + 30), 300);
    EXPECT_GT(covered(hud->teamMenuPos[0], hud->teamMenuPos[1], 1280, hud->teamMenuPos[1] + 30),
              300);
    // The first row of a colour in the rectangle, or -1.
    auto first_row = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t rgb) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                if (surface_test::near_colour(screen[static_cast<size_t>(y) * 1280 + x],
                                              static_cast<int>(rgb >> 16 & 0xFF),
                                              static_cast<int>(rgb >> 8 & 0xFF),
                                              static_cast<int>(rgb & 0xFF), 8))
                    return y;
        return -1;
    };
    // The weather pane's date line stands whole below the pane's top edge.
    const int32_t paneX = hud->originX + hud_info_pane_x(),
                  paneY = hud->originY + hud_info_pane_y();
    const int32_t dateTop =
        first_row(paneX + 3, paneY, paneX + hud_info_pane_width() - 3, paneY + 30, 0x31696B);
    EXPECT_GT(dateTop, paneY + 1) << "the date line is cut at the pane's top";
    // The labels of the unchosen member buttons start inside their boxes,
    // not over the light background above them.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        menuitem* item = hud->memberMenu->items[static_cast<size_t>(i)];
        const int32_t x0 = item->absX, x1 = item->absX + item->width();
        const int32_t labelTop = first_row(x0, item->absY - 4, x1, 720, 0xCEE8FF);
        const int32_t boxTop =
            first_row(x0, item->absY - 4, x1, 720, 0x636563 /* 0x632C in RGB565 */);
        ASSERT_GE(labelTop, 0);
        ASSERT_GE(boxTop, 0);
        EXPECT_GE(labelTop, boxTop);
    }
    // The game owns its participants' humans and frees them.
}

// The host's answer from the network records reaches the client through its
// receive step, and the HUD lists the improvements in the chat pane, in
// orange, for the lake being fished.
TEST_F(HudPicture, TheNetworkRecordsImprovementsInTheChatPane) {
    open_gl();
    ASSERT_EQ(init_graph(), 0);
    ASSERT_EQ(load_hud_bar_sprites(nullptr), 0);
    GameHud* hud = g_hud;
    g_game = new Game();
    g_game->gameType = 1;
    g_game->setLength(600, 0, true);
    g_game->countdown = COUNTDOWN_STARTED;
    g_game->hud = hud;
    lake* savedLake = g_lake;
    lake lk("", nullptr, nullptr, nullptr, 0);
    std::snprintf(lk.stringsFi.name, sizeof lk.stringsFi.name, "Haukilahti");
    g_lake = &lk;
    hud_start_game();
    hud_layout_chat();

    NetRecordsImprovements mine;
    mine.fish.push_back({0, 1, 12, 0, 1530, 0, 4});
    mine.fish.push_back({1, 1, 5, 2100, 2460, 9, 2});
    mine.totals.push_back({0, 1, 10, 900, 2840, 7, 3});
    const std::vector<uint8_t> block = mine.buildMessage();
    const std::vector<uint8_t> payload =
        records_improvements_write(-1, -1, block.data(), block.size());
    GameClient client;
    client.connectionState = GAME_CLIENT_CONNECTED;
    auto* m = new NetMessage(static_cast<int32_t>(payload.size()));
    std::memcpy(m->payload(), payload.data(), payload.size());
    NetMessage::setChecksum(m);
    client.receive(m);
    ASSERT_EQ(client.recordsImprovements.fish.size(), 2u);

    g_gameClient = &client; // the HUD of a network game has its chat
    g_gameTime = 60000;
    g_gameTimer->update(60000);
    begin_picture(0xB8C8D8);
    hud->draw(hud->originX, hud->originY);
    const surface_test::Pixels16 screen = end_picture("hud_records_improvements_1280.png");
    g_gameClient = nullptr;
    ASSERT_EQ(screen.size(), 1280u * 720u);
    // The chat pane's orange lines over the background.
    int orange = 0;
    for (int32_t y = 125; y < 619; ++y)
        for (int32_t x = 39; x < 344; ++x)
            if (surface_test::near_colour(screen[static_cast<size_t>(y) * 1280 + x], 0xC0, 0x60,
                                          0x00, 40))
                ++orange;
    EXPECT_GT(orange, 300);
    g_game->hud = nullptr;
    g_lake = savedLake;
}

} // namespace
