/*
 * Drives the set-up of a game in three steps: ask for the player, ask for the lake, then load.
 * setup_sequencer_step tells from g_playerChosen and g_setupComplete, cleared on the way to the
 * screen concerned, how that screen was left. The step counter has to last from one visit to the
 * next, so the state object keeps it.
 */
#include "menus/frontend/setup_sequencer.h"

#include "menus/frontend/frontend_globals.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"

int32_t setup_sequencer_step(int32_t ownId, int32_t* step, bool (*useProfileName)()) {
    switch (*step) {
    case 0:
        g_playerChosen = false;
        *step = 1;
        g_selectReturnState = g_selectBackState = ownId;
        return useProfileName() ? ownId : MENU_SELECT_PLAYER;
    case 1:
        if (!g_playerChosen) {
            *step = 0;
            return MENU_SINGLE_PLAYER;
        }
        *step = 2;
        g_setupComplete = 0;
        g_selectReturnState = g_selectBackState = ownId;
        return menu_via_lake_check(MENU_SELECT_LAKE);
    default:
        if (g_setupComplete) {
            *step = 0;
            return MENU_LOADING_LAKE;
        }
        *step = 1;
        // Back from the lake: step 1 is armed again, so leaving the player screen with Back as
        // well ends at the single player menu.
        g_playerChosen = false;
        g_selectReturnState = g_selectBackState = ownId;
        if (useProfileName()) {
            // The profile's name is the player: Back leads on to state 3.
            g_playerChosen = false;
            return ownId;
        }
        return MENU_SELECT_PLAYER;
    }
}

namespace {

class SetupSequencer : public MenuScreen {
public:
    explicit SetupSequencer(int32_t id) : MenuScreen(id) {}

    void execute() override {
        menu_background_draw();
        const int32_t next = setup_sequencer_step(stateId, &step_, use_campaign_player_name);
        if (next != stateId) goToState(next);
    }

private:
    int32_t step_ = 0;
};

} // namespace

State* setup_sequencer_create(int32_t id) {
    return new SetupSequencer(id);
}
