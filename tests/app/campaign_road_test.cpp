// The profile screens as a player uses them. On the start equipment screen a
// lure that another rod holds swaps the two set-ups, and Esc closes an open
// panel before it leaves. On the player edit screen a speech sample lowers
// the menu music to 15 % while it plays and brings it back afterwards.

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "campaign_road.h"
#include "career/cups/cup.h"
#include "core/app_locks.h"
#include "icewin/tackle_panels.h"
#include "menus/campaign/campaign_shared.h"
#include "menus/campaign/start_equipment.h"
#include "netplay/game_server.h"
#include "sound/sound_system.h"
#include "ui/states/menu_placeholder_state.h"
#include "ui/widgets/table_view.h"

namespace {

class ProfileScreensRoad : public CampaignRoad {
protected:
    void SetUp() override {
        CampaignRoad::SetUp();
        to_main_menu_with_profile();
    }
    // The equipment screen with its loader done.
    void open_equipment() {
        go(MENU_CAMPAIGN_START_EQUIPMENT);
        for (int i = 0; i < 400 && equipment_loader; ++i)
            frame();
        frame();
        ASSERT_EQ(equipment_loader, nullptr);
        ASSERT_NE(equipment_menu, nullptr);
        ASSERT_NE(equipment_lure_panel, nullptr);
    }
    CampaignPlayer::RodLure slot(int k) const {
        CampaignPlayer::RodLure r;
        profile->getRodSlot(k, &r.group, &r.index, &r.bait);
        return r;
    }
    // The music's fade level (0..1000), -1 without music.
    int32_t music_level() {
        std::lock_guard<std::recursive_mutex> hold(g_soundLock);
        SoundInstance* music =
            g_soundSystem ? g_soundSystem->findInstance(g_menuMusicInstance) : nullptr;
        return music ? music->fadeLevel : -1;
    }
    // Frames until the music's level is the one wanted (at most limitMs).
    bool wait_music(int32_t level, int limitMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (std::chrono::steady_clock::now() < end && !HasFatalFailure()) {
            if (music_level() == level) return true;
            frame();
        }
        return music_level() == level;
    }
};

TEST_F(ProfileScreensRoad, ALureHeldByAnotherRodSwapsTheSetUps) {
    ASSERT_FALSE(HasFatalFailure());
    open_equipment();
    ASSERT_FALSE(HasFatalFailure());
    const CampaignPlayer::RodLure first = slot(0), second = slot(1);
    ASSERT_GE(first.group, 0);
    ASSERT_GE(second.group, 0);
    ASSERT_FALSE(first.group == second.group && first.index == second.index);
    click_item(equipment_menu, 4); // the lure of the first set-up
    frame();
    ASSERT_TRUE(equipment_panel_open(true));
    picture("profile_68_lure_panel.png");
    LurePanel* panel = equipment_lure_panel;
    if (panel->shownTab != second.group) {
        click_item(panel->tabBar, second.group);
        frame();
    }
    ASSERT_EQ(panel->shownTab, second.group);
    menu* lures = panel->lureMenus[second.group];
    int button = -1;
    for (int i = 0; i < lures->item_count(); ++i)
        if (lures->get_item(i)->visible && (lures->get_item(i)->freeWord & 0xFF) == second.index)
            button = i;
    ASSERT_GE(button, 0) << "the second rod's lure is in the box";
    click_item(lures, button);
    frame();
    EXPECT_FALSE(equipment_panel_open(true));
    const CampaignPlayer::RodLure a = slot(0), b = slot(1);
    EXPECT_EQ(a.group, second.group);
    EXPECT_EQ(a.index, second.index);
    EXPECT_EQ(b.group, first.group) << "the other rod takes the first rod's lure";
    EXPECT_EQ(b.index, first.index);
}

TEST_F(ProfileScreensRoad, EscClosesAnOpenPanelBeforeItLeaves) {
    ASSERT_FALSE(HasFatalFailure());
    open_equipment();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        int item;
        bool lure;
    } cases[] = {{4, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        if (!equipment_menu->get_item(c.item)->visible) continue; // a set-up without bait
        click_item(equipment_menu, c.item);
        frame();
        ASSERT_TRUE(equipment_panel_open(c.lure));
        key(27);
        frame();
        EXPECT_FALSE(equipment_panel_open(c.lure));
        EXPECT_TRUE(running(MENU_CAMPAIGN_START_EQUIPMENT)) << "the first Esc only closes";
    }
    key(27);
    run_until(MENU_SETTINGS);
}

// The profile's cup participant takes its tackle from the game being
// hosted: the hosted cup's participant of the same name (and nothing more),
// or, without one, nothing is copied and the standard lures are added; with
// no network game and no cup every lure is given.
TEST_F(ProfileScreensRoad, TheEquipmentFollowsTheHostedCupsParticipant) {
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(profile->cupPlayer, nullptr);
    // Two lures outside the standard set: the hosted participant's and the
    // one the profile's looks held before.
    std::vector<int> special;
    for (int i = 0; i < CUP_LURE_FLAGS; ++i)
        if (!g_standardLureAvailability[i]) special.push_back(i);
    ASSERT_GE(special.size(), 2u);
    const int hosted = special[0], before = special[1];
    struct Case {
        const char* what;
        bool host;
        const char* participant; // the hosted cup's participant
        bool hostedLure, beforeLure, standard, all;
    } cases[] = {
        {"hosted cup with the profile's participant", true, "Aino", true, false, false, false},
        {"hosted cup without it", true, "Bertta", false, true, true, false},
        {"no network game", false, nullptr, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cup cup;
        if (c.host) {
            cup.addPlayer(c.participant, 1, true, 5, 0, 0);
            CupPlayer* other = cup.findPlayerByName(c.participant);
            ASSERT_NE(other, nullptr);
            std::fill(std::begin(other->lures), std::end(other->lures), 0);
            other->lures[hosted] = 1;
            g_gameServer = new GameServer(false, false);
            g_gameServer->cup = &cup;
        }
        uint8_t* lures = profile->cupPlayer->lures;
        std::fill(lures, lures + CUP_LURE_FLAGS, 0);
        lures[before] = 1;
        open_equipment();
        EXPECT_EQ(lures[hosted] != 0, c.hostedLure);
        EXPECT_EQ(lures[before] != 0, c.beforeLure);
        int standard = 0, owned = 0;
        for (int i = 0; i < CUP_LURE_FLAGS; ++i) {
            owned += lures[i] ? 1 : 0;
            if (g_standardLureAvailability[i] && lures[i]) ++standard;
        }
        EXPECT_EQ(standard > 0, c.standard);
        EXPECT_EQ(owned == CUP_LURE_FLAGS, c.all);
        go(MENU_MAIN);
        if (g_gameServer) {
            g_gameServer->cup = nullptr;
            delete g_gameServer;
            g_gameServer = nullptr;
        }
        if (HasFatalFailure()) return;
    }
}

TEST_F(ProfileScreensRoad, ASpeechSampleLowersTheMusicWhileItPlays) {
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(music_level(), 0) << "the menu music plays";
    ASSERT_TRUE(wait_music(SOUND_LEVEL_FULL, 3000));
    go(MENU_CAMPAIGN_PLAYER_EDIT);
    frame();
    ASSERT_NE(campaign_table, nullptr);
    menuitem* listen = campaign_table->columns[1]->get_item(9);
    ASSERT_NE(listen, nullptr);
    click_at(listen->absX + listen->width() / 2, listen->absY + listen->height() / 2);
    EXPECT_TRUE(wait_music(150, 3000)) << "at " << music_level();
    // The sample ends; the music comes back to full.
    EXPECT_TRUE(wait_music(SOUND_LEVEL_FULL, 10000)) << "at " << music_level();
    key(27);
    run_until(MENU_CAMPAIGN_SELECT);
}

} // namespace
