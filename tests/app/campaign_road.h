#pragma once
// The program on its main menu with one profile made and chosen, for the
// roads through the profile screens: the terms accepted, then any screen
// entered as its caller enters it.

#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/settings.h"
#include "program_road.h"

class CampaignRoad : public ProgramRoad {
protected:
    // The main menu with the profile "Aino" current.
    void to_main_menu_with_profile() {
        start_program();
        if (HasFatalFailure()) return;
        frame();
        key(27);
        run_until(74);
        click_item(g_currentMenu, 0);
        run_until(MENU_MAIN);
        profile = g_settings->campaignManager->createPlayer();
        profile->setName("Aino");
        g_settings->campaignManager->selectPlayer(profile);
        ASSERT_TRUE(g_settings->commit());
    }
    void go(int32_t state) {
        g_menuMachine->currentState->goToState(state);
        run_until(state);
    }
    void type(const char* text) {
        for (const char* c = text; *c; ++c)
            key_queue_push(static_cast<uint8_t>(*c), false);
        frame();
    }

    CampaignPlayer* profile = nullptr;
};
