/*
 * Lets the set-up screens share the host's work: enter lays out the chat, step runs the server
 * once a frame and then either draws the chat or blinks the item, and exit frees the panels.
 * Without a game server these steps do nothing. One blink state serves all the screens.
 */
#include "menus/hosting/host_setup_screens.h"

#include "core/game_clock.h"
#include "core/settings.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/hosting/host_lobby.h"
#include "netplay/game_server.h"
#include "render/font.h"
#include "ui/states/menu_services.h"
#include "ui/states/menu_states.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

// Chat panels 1 and 2: slot 0 is the screens' own.
constexpr int32_t CHAT_SLOT_PANE = 1, CHAT_SLOT_INPUT = 2;

bool wide_host() {
    return g_gameServer && settings_screen_width() >= 1280;
}

// One set-up screen runs at a time.
HostChatBlink g_setupChatBlink;

} // namespace

void HostChatBlink::step(menu* m, int item, bool unread) {
    auto* chat = m && item >= 0 ? dynamic_cast<fontitem*>(m->get_item(item)) : nullptr;
    if (!chat) return;
    const uint32_t now = g_gameTime;
    if (!unread) {
        lit_ = false;
    } else if (now - last_ >= PERIOD_MS) {
        // With a clock at 10000 and last_ at 0 the item lights on the first unread frame, turns
        // normal at 10500 and lights again at 11000.
        last_ = now;
        lit_ = !lit_;
    }
    chat->normalColour = lit_ ? LIT : NORMAL;
}

void host_setup_screen_enter(int32_t stateId) {
    // A fresh blink, so the item does not start lit from the previous screen.
    g_setupChatBlink = HostChatBlink();
    if (wide_host()) menu_panels_layout_for_state(stateId, CHAT_SLOT_PANE, CHAT_SLOT_INPUT);
}

int host_setup_chat_item(menu* m, int32_t x, int32_t y) {
    if (!m || !g_gameServer || settings_screen_width() >= 1280) return -1;
    return m->add_item_at(x, y, menu_text_item(g_largeFont, 319, MENUITEM_NORMAL));
}

void host_setup_screen_step(menu* m, int chatItem) {
    if (!g_gameServer) return;
    g_gameServer->update();
    if (!wide_host()) {
        g_setupChatBlink.step(m, chatItem, g_gameServer->chatQueueSize() > 0);
        return;
    }
    menu_chat_panels_draw();
    menu_draw_chat_panel(true);
}

int32_t host_setup_open_chat(int32_t stateId) {
    g_hostChatReturnState = stateId;
    return MENU_LAN_SERVER_CHAT;
}

void host_setup_screen_exit() {
    if (wide_host()) menu_panels_free_extra();
}
