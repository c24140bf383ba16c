#include "menus/online/http_wait_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_locks.h"
#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "core/update_ticks.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "online/http_client.h"
#include "online/http_request.h"
#include "render/font.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

constexpr uint32_t TEARDOWN_LIMIT_MS = 5000;
// Replies from this size on show how much has come.
constexpr int64_t PROGRESS_SHOWN_FROM = 64 * 1024;
constexpr int32_t PROGRESS_ROOM = 26;

// An abandoned client on its way out: closed without waiting, it stays in
// the closed-clients list until its connect thread has ended and the sweep
// deletes it. The closing question polls this until then, or 5 s at most.
struct Teardown {
    const TcpClient* client = nullptr;
    uint32_t start = 0;
};
Teardown g_teardown;

int teardown_poll(int, void*) {
    if (!g_teardown.client) return 1;
    tcp_client_sweep_closed();
    if (tcp_closed_client_pending(g_teardown.client) &&
        millisecond_clock() - g_teardown.start < TEARDOWN_LIMIT_MS)
        return 0;
    g_teardown.client = nullptr;
    return 1;
}

class HttpWaitScreen : public MenuScreen {
public:
    HttpWaitScreen() : MenuScreen(MENU_HTTP_CONNECT) {}
    ~HttpWaitScreen() override { exit(); }

    void enter() override {
        menu_background_enter("name");
        HttpRequest& r = g_httpRequest;
        font* f = g_largeFont ? g_largeFont : g_mainFont;
        std::vector<char> text(r.waitText.begin(), r.waitText.end());
        text.resize(text.size() + 64, '\0');
        if (f) f->word_wrap(text.data(), 64, settings_screen_width() - 100, 0, nullptr);
        menu* m = new menu();
        m->centre = true;
        m->advanceByHeight = true;
        m->stepY = 30;
        m->runX = settings_screen_width() / 2;
        m->runY = settings_screen_height() / 2;
        // The wait text in the light colour of the notices, not the grey of
        // a label.
        m->add_item(new fontitem(f, 0xCEE8FF, 0xCEE8FF, 0xCEE8FF, MENUITEM_LABEL, text.data()));
        cancelIndex_ = m->add_item(menu_text_item(f, 1456, MENUITEM_NORMAL));
        if (r.cancelAfterCountdown) m->get_item(cancelIndex_)->visible = 0;
        g_currentMenu = m;
        // A dark band keeps the text readable on the snowy picture.
        menuitem* label = m->get_item(0);
        menuitem* cancel = m->get_item(cancelIndex_);
        const int32_t textW = std::max(label->width(), 200);
        const int32_t top = label->y - 30;
        // Room under the cancel item for a long download's progress.
        menu_panel_create((settings_screen_width() - textW) / 2 - 30, top, textW + 60,
                          cancel->y + cancel->height() + 25 + PROGRESS_ROOM - top, 0, 0, 0, 0, 0.5);

        countdown_ = r.timeoutSeconds;
        {
            std::lock_guard<std::recursive_mutex> hold(g_updateLock);
            g_tickClient = 1;
        }
        sent_ = false;
        replyTaken_ = false;
        readingInSteps_ = false;
        reply_.clear();
        HttpClient* c = g_httpClient;
        if (!c) {
            http_request_client_create();
            c = g_httpClient;
        }
        c->mode = NET_MODE_RAW;
        c->host = r.host;
        c->port = r.port;
        c->path = r.path;
        c->method = r.method;
        c->connection.rawReplyLimit = r.replyLimit;
        // The client gives up after as long a silence as the countdown says.
        c->silenceLimitMs = static_cast<uint32_t>(std::max<int32_t>(1, r.timeoutSeconds)) * 1000u;
        c->connect();
        startTime_ = millisecond_clock();
    }

    void execute() override {
        HttpRequest& r = g_httpRequest;
        r.requestAgain = false;
        if (g_gameServer) g_gameServer->update();
        if (g_gameClient) g_gameClient->update();
        drawScreenBase();
        menu* m = g_currentMenu;
        HttpClient* c = g_httpClient;
        if (!m || !c) return;
        menu_panel_draw(0, 0);
        m->update();
        m->draw(0, 0);

        // The countdown is the client's own silence limit: it starts again
        // whenever data arrives, and the exchange fails when it runs out.
        countdown_ = static_cast<int32_t>((c->silenceLeftMs() + 999) / 1000);
        drawProgress(*c);
        if (r.cancelAfterCountdown && millisecond_clock() - startTime_ > 1000) {
            if (countdown_ > 0) {
                if (font* f = g_largeFont ? g_largeFont : g_mainFont) {
                    f->set_color(206, 232, 255);
                    f->draw_text(settings_screen_width() - 40, 10,
                                 std::to_string(countdown_).c_str());
                }
            } else {
                m->get_item(cancelIndex_)->visible = 1;
            }
        }
        drawPointerLast();
        if (phase != PHASE_RUNNING || nextState >= 0) return;

        bool cancel = m->clicked() == 1 && m->hovered == cancelIndex_;
        if (!cancel && (!r.cancelAfterCountdown || countdown_ == 0) && menu_escape_pressed())
            cancel = true;
        if (readingInSteps_) {
            // A long reply read over several frames: no cancel meanwhile.
            finish(readReply(), false);
            return;
        }
        if (c->state() == NET_STATE_CONNECTED && !sent_) {
            sent_ = true;
            c->send(true);
        }
        c->timedOut();
        if (c->state() == NET_STATE_NONE && !replyTaken_) {
            reply_ = c->takeReply();
            replyTaken_ = true;
        }
        if (c->state() != NET_STATE_NONE && !cancel) return;

        if (cancel || c->state() != NET_STATE_NONE) {
            finish(0, true);
            return;
        }
        finish(readReply(), false);
    }

    void exit() override {
        menu_panel_delete(0);
        menu_screen_exit();
        g_httpRequest.cancelAfterCountdown = false;
    }

private:
    // Calls the reader with the reply; it may ask to be called again next
    // frame (a long reply read in steps), and the result then waits.
    int readReply() {
        HttpRequest& r = g_httpRequest;
        r.readAgain = false;
        int result = 0;
        if (r.reader)
            result = r.reader(r.readerArgument, reply_.empty() ? nullptr : reply_.c_str(),
                              static_cast<int32_t>(reply_.size()));
        readingInSteps_ = r.readAgain;
        if (!readingInSteps_) reply_.clear();
        return result;
    }

    // The amount received once a reply passes a few kilobytes, out of the
    // whole when the server said how long it is.
    void drawProgress(const HttpClient& c) {
        const int64_t received = c.receivedBytes();
        font* f = g_mainFont ? g_mainFont : g_largeFont;
        if (!f || received < PROGRESS_SHOWN_FROM || c.state() == NET_STATE_NONE) return;
        const int64_t expected = c.expectedBytes();
        char text[64];
        if (expected > 0)
            std::snprintf(text, sizeof text, "%lld / %lld KB (%d%%)",
                          static_cast<long long>(received / 1024),
                          static_cast<long long>(expected / 1024),
                          static_cast<int>(received * 100 / expected));
        else
            std::snprintf(text, sizeof text, "%lld KB", static_cast<long long>(received / 1024));
        menuitem* cancel = g_currentMenu ? g_currentMenu->get_item(cancelIndex_) : nullptr;
        const int32_t y =
            cancel ? cancel->y + cancel->height() + 14 : settings_screen_height() - 60;
        f->set_color(206, 232, 255);
        f->draw_text((settings_screen_width() - f->text_width(text)) / 2, y, text);
    }

    // Moves on once the exchange has ended (or was given up) and the reader
    // has had its say.
    void finish(int result, bool giveUp) {
        HttpRequest& r = g_httpRequest;
        if (readingInSteps_) return;
        HttpClient* c = g_httpClient;
        if (giveUp) {
            // The connection is given up: closed in the background while the
            // question waits for it, with a fresh client for the next request.
            g_teardown.client = c;
            g_teardown.start = millisecond_clock();
            c->closeDeferred();
            g_httpClient = new HttpClient();
            menu_set_question_texts(get_text(223), get_text(224), nullptr, nullptr, nullptr);
            question_mode = QUESTION_POLL;
            question_callback = teardown_poll;
            question_ok_state = question_cancel_state = r.failureState;
            goToState(MENU_QUESTION);
        } else if (result) {
            goToState(r.requestAgain ? MENU_HTTP_CONNECT : r.successState);
        } else if (r.requestAgain) {
            goToState(MENU_HTTP_CONNECT);
        } else if (r.failureNotice) {
            menu_set_question_texts(r.failureTitle.c_str(), r.failureText.c_str(), nullptr, nullptr,
                                    nullptr);
            question_mode = QUESTION_YES_NO;
            question_ok_state = MENU_HTTP_CONNECT;
            question_cancel_state = r.failureState;
            goToState(MENU_QUESTION);
        } else {
            goToState(r.failureState);
        }
    }

    int32_t cancelIndex_ = 1;
    int32_t countdown_ = 0;
    bool readingInSteps_ = false;
    uint32_t startTime_ = 0;
    bool sent_ = false;
    bool replyTaken_ = false;
    std::string reply_;
};

} // namespace

State* http_wait_screen_create(int32_t id) {
    (void)id;
    return new HttpWaitScreen();
}

bool http_wait_teardown_pending() {
    return g_teardown.client && tcp_closed_client_pending(g_teardown.client);
}
