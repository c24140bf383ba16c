#pragma once
// A joining player's road on the real frame loop: the main menu's Multi
// player, the network entry, the host's address and port typed on the host
// selection, the connect message and the player's name. Shared by the roads
// against a host in the same process and a host in a process of its own.

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "menus/frontend/main_menus.h"
#include "menus/frontend/question_dialog.h"
#include "menus/lobby/host_select_screens.h"
#include "menus/lobby/network_entry.h"
#include "program_road.h"
#include "session/game_hud.h"
#include "session/message_pane.h"
#include "ui/text/text_area.h"

class JoinRoadBase : public ProgramRoad {
protected:
    static constexpr int SELECT_HOST_PORT_ITEM = 5;

    // The states the road passed through.
    void after_frame() override {
        const int32_t id = current();
        if (trace_.empty() || trace_.back() != id) trace_.push_back(id);
    }
    bool passed_through(int32_t id) const {
        return std::find(trace_.begin(), trace_.end(), id) != trace_.end();
    }
    void type(const std::string& text) {
        for (char c : text)
            key_queue_push(static_cast<uint8_t>(c), false);
        frame();
    }
    void erase(int count) {
        for (int i = 0; i < count; ++i)
            key_queue_push(8, false);
        frame();
    }
    void to_main_menu(const char* resolution = nullptr) {
        start_program(resolution);
        if (HasFatalFailure()) return;
        frame();
        key(27);
        run_until(74);
        click_item(g_currentMenu, 0);
        run_until(MENU_MAIN);
    }
    // From the main menu on to the host selection.
    void to_host_selection_from_main(const char* entryPicture = nullptr) {
        ASSERT_EQ(g_currentMenu->get_item(MAIN_ITEM_MULTI)->selectable, 1)
            << "Multi player is enabled";
        click_item(g_currentMenu, MAIN_ITEM_MULTI);
        run_until(MENU_MULTI_PLAYER);
        frames(3);
        if (entryPicture) picture(entryPicture);
        click_item(g_currentMenu, NETWORK_ITEM_JOIN);
        // No host-list service is set: the join goes to the address entry.
        run_until(MENU_LAN_CLIENT_SELECT_HOST);
        frames(3);
    }
    // Main menu to the host selection by the entry screen's join item.
    void to_host_selection(const char* entryPicture = nullptr) {
        to_main_menu();
        if (HasFatalFailure()) return;
        to_host_selection_from_main(entryPicture);
    }
    // The port typed in the port box, then the address in the field.
    void type_host(int32_t port, const char* address, const char* picturePort = nullptr) {
        click_item(g_currentMenu, SELECT_HOST_PORT_ITEM);
        ASSERT_NE(g_portEntryBox, nullptr);
        ASSERT_TRUE(g_portEntryBox->shown);
        erase(6);
        type(std::to_string(port));
        if (picturePort) picture(picturePort);
        key(13);
        ASSERT_FALSE(g_portEntryBox->shown);
        EXPECT_EQ(g_settings->ServerTargetPort, port);
        erase(40);
        type(address);
        EXPECT_EQ(g_joinAddress, address);
    }
    // The answer of a message of the question dialog; its lines first.
    std::string answer_message(int limit = 4000) {
        run_until(MENU_QUESTION, limit);
        frames(2);
        const std::string text = question_texts[0] + "|" + question_texts[1];
        key(13);
        return text;
    }
    // The name screen: the name typed and accepted.
    void give_name(const char* name) {
        run_until(MENU_SELECT_PLAYER);
        erase(60);
        type(name);
        key(13);
    }

    // A line typed into the chat input and sent with Enter.
    void say(const std::string& line) {
        type(line);
        key(13);
    }
    bool chat_shows(const std::string& part) const {
        if (!g_hud || !g_hud->chatPaneView) return false;
        for (const auto& line : g_hud->chatPaneView->lines)
            if (line->text.find(part) != std::string::npos) return true;
        return false;
    }
    // Frames until the test holds (bounded by wall clock: a host in another
    // process runs on its own clock).
    bool frames_until(const std::function<bool()>& done, int seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            frame();
            if (HasFatalFailure()) return false;
        }
        return done();
    }

    std::vector<int32_t> trace_;
};
