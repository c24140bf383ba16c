// Menu services: the menu music, the progress bar, Esc from the key queue,
// the player-name default, the lake list, panels, font states and the
// advertisement picture.
#include "menus/frontend/lake_list_menu.h"
#include "ui/states/menu_services.h"

#include <gtest/gtest.h>

#include "platform/shell.h"

#include <cmath>
#include <cstring>
#include <map>

#include "core/list.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "lake/lake_file.h"
#include "ui/widgets/scroll_menu.h"
#include "ui_test_util.h"

namespace {

using namespace ui_test;

class MenuServicesTest : public WidgetTest {
protected:
    void TearDown() override {
        // The menu list, the advertisement picture and the panels are globals that outlive a test
        // body. They are released here, and the name field and start options reset, so that the
        // next test starts without them.
        menu_scroll_list_free();
        menu_free_advert_picture();
        menu_panels_free();
        g_playerNameField[0] = 0;
        g_startOptions = StartOptions();
        WidgetTest::TearDown();
    }
};

TEST_F(MenuServicesTest, MusicBySoundTrack) {
    struct Case {
        // Settings 1 to 3 each name a fixed track. Values outside the range, 7 and -1, give the
        // same track as setting 1.
        int32_t setting, track;
    } cases[] = {{1, 90}, {2, 93}, {3, 94}, {7, 90}, {-1, 90}};
    for (const Case& c : cases) {
        g_settings->SoundTrack = c.setting;
        EXPECT_EQ(menu_music_choice(), c.track) << c.setting;
    }
    g_settings->SoundTrack = 0;
    // Setting 0 draws one of the three tracks at random. The fixed seed makes the counts the same
    // on each run.
    pv_srand(1234);
    std::map<int32_t, int> seen;
    for (int i = 0; i < 3000; ++i)
        ++seen[menu_music_choice()];
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [track, n] : seen)
        EXPECT_NEAR(n, 1000, 120) << track;
}

TEST_F(MenuServicesTest, ProgressFractionStaysInsideTheBar) {
    struct Case {
        // Values outside 0 to 1 are clamped, and infinity becomes a full bar. NaN must become 0:
        // it compares false with everything, so a plain pair of limit checks could let it through.
        double fraction, shown;
    } cases[] = {{0.0, 0.0},  {1.0, 1.0},          {0.25, 0.25},   {7.0, 1.0},
                 {-3.0, 0.0}, {std::nan(""), 0.0}, {INFINITY, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(progress_bar_fraction(c.fraction), c.shown);
        // The unclamped fraction goes to the drawing call as well. Nothing is compared; the call
        // just has to get through each value.
        draw_progress_bar(10, 10, 100, 12, c.fraction, 0xF800);
    }
}

TEST_F(MenuServicesTest, EscapeIsTakenOtherKeysStay) {
    EXPECT_EQ(menu_escape_pressed(), 0);
    key_queue_push('a', false);
    EXPECT_EQ(menu_escape_pressed(), 0);
    // Asking for Esc must not use up another key: the 'a' is still queued and has to be cleared by
    // hand before the next step.
    EXPECT_EQ(g_keyQueue.count, 1);
    EXPECT_EQ(g_keyQueue.keys[0], 'a');
    key_queue_clear();
    // 27 is the character code of Esc. The call takes that one key out, and the 'b' pushed after
    // it remains.
    key_queue_push(27, false);
    key_queue_push('b', false);
    EXPECT_EQ(menu_escape_pressed(), 1);
    EXPECT_EQ(g_keyQueue.count, 1);
}

TEST_F(MenuServicesTest, PlayerNameDefault) {
    std::strcpy(g_playerNameField, "Kept");
    player_name_fill_default();
    EXPECT_STREQ(g_playerNameField, "Kept");
    g_playerNameField[0] = 0;
    // Blanks and tabs at both ends are dropped, leaving five letters. The terminator is then at
    // index 5 and the length byte at index 6.
    std::strcpy(g_startOptions.hostPlayerName, "  Matti \t");
    player_name_fill_default();
    EXPECT_STREQ(g_playerNameField, "Matti");
    EXPECT_EQ(g_playerNameField[6], 5); // the length after the terminator
    g_playerNameField[0] = 0;
    g_startOptions.hostPlayerName[0] = 0;
    // A guest name of blanks counts as no name. With the host name empty too, autoHost decides and
    // "Game Host" is used.
    std::strcpy(g_settings->GuestName, "   ");
    g_startOptions.autoHost = 1;
    player_name_fill_default();
    EXPECT_STREQ(g_playerNameField, "Game Host");
    // Cut to 305 pixels of the large font.
    g_playerNameField[0] = 0;
    std::string longName(100, 'w');
    std::strcpy(g_settings->GuestName, longName.c_str());
    player_name_fill_default();
    EXPECT_LE(testFont.text_width(g_playerNameField), 305);
    EXPECT_GT(std::strlen(g_playerNameField), 0u);
}

TEST_F(MenuServicesTest, LakeListShowsDisplayNamesAndPreselectsTheLastLake) {
    List lakes;
    LakeListEntry entries[30];
    for (int i = 0; i < 30; ++i) {
        std::snprintf(entries[i].displayName, sizeof entries[i].displayName, "Lake %d", i);
        std::snprintf(entries[i].fileName, sizeof entries[i].fileName, "lake%02d.lak", i);
        // Odd entries get type 11 and even ones type 0, so exactly 15 of the 30 belong in the
        // night list built further down.
        entries[i].gameTypes[i % 2 ? 11 : 0] = 1;
        lakes.append(&entries[i]);
    }
    // The second argument is the lake chosen last, and the result is its row. The rows keep
    // pointers to the entries, as the userData check shows, so the array has to outlive the menu.
    const int chosen = lake_list_menu_build(&lakes, &entries[25], false);
    ASSERT_NE(g_lakeListMenu, nullptr);
    EXPECT_EQ(chosen, 25);
    EXPECT_EQ(g_lakeListMenu->item_count(), 30);
    auto* item = static_cast<fontitem*>(g_lakeListMenu->get_item(3));
    EXPECT_STREQ(item->text, "Lake 3");
    EXPECT_EQ(item->userData, &entries[3]);
    // The chosen row is shown but can't be picked again.
    EXPECT_EQ(g_lakeListMenu->get_item(25)->selectable, 0);
    EXPECT_EQ(g_lakeListMenu->get_item(25)->visible, 1);
    // From a width of 1280 the list takes 83% of the screen height, below that a fixed 396 pixels.
    // In the fixed case (396 - 30) / 20 gives 18 visible rows.
    const int32_t listHeight = settings_screen_width() >= 1280
                                   ? static_cast<int32_t>(settings_screen_height() * 0.83)
                                   : 396;
    EXPECT_EQ(g_lakeListMenu->visibleRows, (listHeight - 30) / 20);
    // Night only: the lakes with type 11 or 12.
    EXPECT_EQ(lake_list_menu_build(&lakes, &entries[4], true), -1);
    EXPECT_EQ(g_lakeListMenu->item_count(), 15);
    // One lake: it is chosen whatever was chosen last.
    List one;
    one.append(&entries[7]);
    // The remembered name isn't in the one-lake list. The call must still return that lake, and it
    // also overwrites the remembered name and the selected path.
    std::strcpy(g_lastChosenLakeName, "Lake 2");
    EXPECT_EQ(lake_list_find_last_chosen(&one), &entries[7]);
    EXPECT_STREQ(g_lastChosenLakeName, "Lake 7");
    EXPECT_EQ(g_selectedLakePath, lakes_path("/lake07.lak"));
    // The full list is now searched with the name stored by the previous call, so it finds lake 7
    // and no longer lake 2.
    EXPECT_EQ(lake_list_find_last_chosen(&lakes), &entries[7]);
}

TEST_F(MenuServicesTest, ALongLakeNameIsCutBeforeTheScrollBar) {
    List lakes;
    LakeListEntry entry;
    std::snprintf(entry.displayName, sizeof entry.displayName, "%s",
                  "Koivusaaren matalikko ja sen pitka pohjoisranta");
    lakes.append(&entry);
    lake_list_menu_build(&lakes, nullptr, false);
    ASSERT_NE(g_lakeListMenu, nullptr);
    auto* item = static_cast<fontitem*>(g_lakeListMenu->get_item(0));
    ASSERT_NE(item, nullptr);
    // The scroll bar's arrows stand six pixels beyond the row's room; the
    // name is cut after a whole word.
    EXPECT_LE(testFont.text_width(item->text), lake_list_row_width());
    const std::string shown = item->text;
    EXPECT_EQ(shown.rfind("Koivusaaren", 0), 0u);
    // Guards the subtractions that follow: with fewer than three characters the unsigned size
    // would wrap around.
    ASSERT_GT(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    // The size without the three dots is the number of letters kept, and the full name must have a
    // space at that index. If just "Koivusaaren..." is shown, 14 - 3 = 11, and index 11 is the
    // space after the first word.
    EXPECT_EQ(std::string("Koivusaaren matalikko ja sen pitka pohjoisranta")[shown.size() - 3],
              ' ');
    EXPECT_EQ(item->userData, &entry);
}

TEST_F(MenuServicesTest, AdvertPicturesAlternate) {
    int32_t w = 0, h = 0;
    ASSERT_NE(menu_load_advert_picture(&w, &h), nullptr);
    // The path is copied into a string because the next load changes g_advertPicture.
    const std::string first = g_advertPicture.path;
    EXPECT_GT(w, 0);
    menu_load_advert_picture(&w, &h);
    const std::string second = g_advertPicture.path;
    EXPECT_NE(first, second);
    EXPECT_NE(first.find("sarvelo_net.pcx"), std::string::npos);
    EXPECT_NE(second.find("vt_mobile.pcx"), std::string::npos);
    // The third load comes back to the first path, so there are two pictures taken in turn.
    menu_load_advert_picture(&w, &h);
    EXPECT_EQ(g_advertPicture.path, first);
}

TEST_F(MenuServicesTest, ChatLayoutByState) {
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    // States 8 and 45 leave 700 pixels on the left and state 17 half the screen; the chat takes
    // 80% of the rest after a 10% margin. With a width of 1024, state 8 gives x = 732 and a pane
    // of 259. States 61 and 2 use the full width less a fifteenth on each side, here x = 68 and a
    // pane of 888.
    struct Case {
        int32_t state, x, paneWidth, inputWidth, paneY, inputY, mode;
    } cases[] = {
        {8, static_cast<int32_t>(0.1 * (W - 700) + 700), static_cast<int32_t>(0.8 * (W - 700)),
         static_cast<int32_t>(0.8 * (W - 700)), H / 7, H / 7 + 5 + static_cast<int32_t>(0.6 * H),
         4},
        {45, static_cast<int32_t>(0.1 * (W - 700) + 700), static_cast<int32_t>(0.8 * (W - 700)),
         static_cast<int32_t>(0.8 * (W - 700)), H / 7, H / 7 + 5 + static_cast<int32_t>(0.6 * H),
         4},
        {17, static_cast<int32_t>(0.1 * (W - W / 2) + W / 2),
         static_cast<int32_t>(0.8 * (W - W / 2)), static_cast<int32_t>(0.8 * (W - W / 2)), H / 7,
         H / 7 + 5 + static_cast<int32_t>(0.6 * H), 4},
        {61, W / 15, W - 2 * (W / 15), W - 2 * (W / 15), H / 7,
         H / 7 + 5 + static_cast<int32_t>(0.6 * H), 1},
        {2, W / 15, W - 2 * (W / 15), W - 2 * (W / 15), H / 7,
         H / 7 + 5 + static_cast<int32_t>(0.6 * H), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const MenuChatLayout l = menu_chat_layout_for_state(c.state);
        EXPECT_EQ(l.x, c.x);
        EXPECT_EQ(l.paneWidth, c.paneWidth);
        EXPECT_EQ(l.inputWidth, c.inputWidth);
        EXPECT_EQ(l.paneY, c.paneY);
        EXPECT_EQ(l.inputY, c.inputY);
        EXPECT_EQ(l.paneMode, c.mode);
    }
    const MenuChatLayout lobby = menu_chat_layout_for_state(57);
    EXPECT_EQ(lobby.inputHeight, 35);
    EXPECT_EQ(lobby.grey, 50);
    // In the lobby the input line follows from the pane's own height with a gap of 10, unlike the
    // states above, where it is a share of the screen height.
    EXPECT_EQ(lobby.inputY, lobby.paneY + lobby.paneHeight + 10);
    // The last two arguments are the panel slots to fill. The draw calls have no result to
    // compare, and freeing the extra panels must empty both slots again.
    menu_panels_layout_for_state(61, 3, 4);
    EXPECT_TRUE(menu_panel_exists(3));
    EXPECT_TRUE(menu_panel_exists(4));
    menu_chat_panels_draw();
    menu_draw_chat_panel(true);
    menu_panels_free_extra();
    EXPECT_FALSE(menu_panel_exists(3));
    EXPECT_FALSE(menu_panel_exists(4));
}

TEST_F(MenuServicesTest, DocumentsByLanguage) {
    const char* pages[4] = {"\\license_fi.html", "\\license_en.html", "\\license_ru.html",
                            "\\license_ua.html"};
    for (int language = 0; language < 4; ++language) {
        g_settings->Language = language;
        EXPECT_STREQ(terms_of_use_page_path(), pages[language]);
    }
    g_settings->Language = 1;
    // The installed notes of the language open in the shell.
    platform::shell_set_recording(true);
    EXPECT_EQ(open_release_notes(), "ReadMe_VT_releaseNotes.rtf");
    const auto opened = platform::shell_take_recorded();
    // Recording is switched off before the assertion, which could leave the test early and keep it
    // on for the tests that follow.
    platform::shell_set_recording(false);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].back().find("ReadMe_VT_releaseNotes.rtf"), std::string::npos);
    // The second argument comes back as the return state. The first selects the title text and the
    // link mode.
    info_link_screen_set_texts(2, 46);
    EXPECT_EQ(g_infoLinkTexts.titleText, 1495);
    EXPECT_EQ(g_infoLinkTexts.linkMode, 1);
    EXPECT_EQ(g_infoLinkTexts.returnState, 46);
}

TEST_F(MenuServicesTest, PanelsAndFontStates) {
    menu_panel_create(10, 20, 100, 50, 150, 150, 150, 2, 0.7);
    EXPECT_TRUE(menu_panel_exists(2));
    // A slot number out of range must be ignored, as must the drawing of an empty slot below.
    menu_panel_create(10, 20, 100, 50, 150, 150, 150, 9, 0.7); // no such slot
    menu_panel_draw(2, 0);
    menu_panel_draw(3, 0); // empty: nothing
    menu_panel_delete(2);
    EXPECT_FALSE(menu_panel_exists(2));
    testFont.shadowOffsetX = -2;
    testFont.shadowOn = 1;
    // The save keeps the font's shadow values of this moment. Both are then changed, and the
    // restore must bring back -2 and 1 and leave no saved state behind.
    font_state_save(&testFont);
    testFont.shadowOffsetX = 5;
    testFont.shadowOn = 0;
    EXPECT_EQ(font_state_saved_count(), 1);
    font_state_restore_all();
    EXPECT_EQ(testFont.shadowOffsetX, -2);
    EXPECT_EQ(testFont.shadowOn, 1);
    EXPECT_EQ(font_state_saved_count(), 0);
}

} // namespace
