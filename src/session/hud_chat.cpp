// The HUD chat: the chat pane that shows what the game client or host
// received and what the computer participants of a chatting cup say, the
// input line the player types into, the four chat modes, the history of
// sent lines and the pane that slides away 10 s after the last news.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "host/web/play_log_file.h"
#include "people/human.h"
#include "people/network_relay.h"
#include "platform/window.h"
#include "render/sprite.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/hud_chat_link.h"
#include "ui/text/text_area.h"
#include "ui/widgets/scroll_menu.h"

// Both function pointers start as null, and hud_chat_client and hud_chat_host then answer null, so
// callers must test the link.
HudChatLinks g_hudChatLinks;

namespace {

constexpr int KEY_CTRL_C = 3;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_ESC = 27;
constexpr int KEY_SPACE = 32;
// Keys without a character of their own are the special base plus the Windows virtual-key code.
constexpr int KEY_UP = KEY_SPECIAL_BASE + 0x26;
constexpr int KEY_DOWN = KEY_SPECIAL_BASE + 0x28;
constexpr int KEY_F1 = KEY_SPECIAL_BASE + 0x70;
constexpr int KEY_F2 = KEY_SPECIAL_BASE + 0x71;
constexpr int KEY_F4 = KEY_SPECIAL_BASE + 0x73;
constexpr size_t CHAT_BUFFER_MAX = 500;
constexpr int32_t AUTO_HIDE_MS = 10000;
constexpr int32_t SLIDE_MS = 1000;
constexpr int32_t SWIPE_PX = 40;
constexpr uint32_t SWIPE_MS = 500;
constexpr uint32_t NOTICE_GREEN = 0x106F10;
constexpr uint32_t PRIVATE_SENDER = 0x30309F;
constexpr uint32_t PRIVATE_TEXT = 0x3030FF;
constexpr uint32_t COMMAND_GREEN = 0x106F10;

// Text ids by chat mode; they do not follow the order of the modes. Mode 1 runs no auto-hide
// timer, mode 2 drops received lines of kind 0, and mode 3 does not open the pane when it is
// chosen.
const int kModeTexts[4] = {1362, 1365, 1363, 1364};

bool chat_cup() {
    return g_currentCup && g_currentCup->cupType == CUP_TYPE_PERAJARVI;
}

Timer* timer() {
    return g_gameTimer;
}

// The handle is zeroed even when the game timer is gone, so 0 can stand for no timer throughout
// the chat.
void remove_timer(TimerHandle* h) {
    if (*h && timer()) timer()->remove(*h);
    *h = 0;
}

// A timer that is gone, stale or run out.
bool finished(TimerHandle h) {
    return !timer() || timer()->isFinished(h);
}

// Splits 0xRRGGBB into bytes: 0x106F10 becomes 16, 111, 16.
void set_input_colour(TextArea* field, uint32_t rgb) {
    field->textColour[0] = static_cast<uint8_t>(rgb >> 16);
    field->textColour[1] = static_cast<uint8_t>(rgb >> 8);
    field->textColour[2] = static_cast<uint8_t>(rgb);
}

// The player's own name in the running cup (the own human's otherwise).
std::string own_chat_name() {
    const ClientRelay* client = relay_client();
    if (client && client->cup)
        if (const CupPlayer* p = client->cup->findHumanPlayer()) return p->name;
    return g_ownHuman ? g_ownHuman->name : "";
}

} // namespace

// The running results timer also counts as a reason for the chat, even without a network game.
bool GameHud::chatPresent() const {
    return relay_client() || relay_host() || resultsTimer;
}

// Adds the sender, the text and a spacer as separate entries, with null taken as empty. It
// restarts the auto-hide time but does not open the pane; updateChat calls showChatPane for that.
void GameHud::addChatLine(const char* sender, const char* text, uint32_t senderColour,
                          uint32_t textColour) {
    chatPaneView->addText(sender ? sender : "", senderColour);
    chatPaneView->addText(text ? text : "", textColour);
    chatPaneView->addText(" ", textColour);
    restartChatAutoHide();
}

void GameHud::showChatPane() {
    chatSlideOffset = 0;
    chatShown = 1;
    // A slide still running would go on writing chatSlideOffset and carry the pane away again, so
    // its timer has to go.
    remove_timer(&slideTimer);
    restartChatAutoHide();
}

// Only starts the slide. chatShown stays 1 until updateChatVisibility sees the slide finished, so
// the pane is still drawn on its way out. A call during a slide does not start a second one.
void GameHud::hideChatPane() {
    remove_timer(&autoHideTimer);
    if (slideTimer || !timer()) return;
    const int32_t w = settings_screen_width() ? settings_screen_width() : 640;
    // The timer writes the offset itself, from 0 to minus the screen width at an even speed: on a
    // screen 1280 wide it stands at -640 after half a second.
    slideTimer = timer()->add(0, -w, SLIDE_MS, &chatSlideOffset, TIMER_CURVE_LINEAR | TIMER_KEEP);
}

void GameHud::toggleChatPane() {
    // A pane already sliding away counts as hidden, so the toggle brings it back.
    if (chatShown && !slideTimer) {
        hideChatPane();
        return;
    }
    chatSlideOffset = 0;
    chatShown = 1;
    remove_timer(&slideTimer);
    restartChatAutoHide();
}

void GameHud::restartChatAutoHide() {
    // Mode 1 keeps the pane open, so a timer left from another mode is removed here.
    if (chatMode == 1) {
        remove_timer(&autoHideTimer);
        return;
    }
    if (!timer()) return;
    // The handle may be stale; it is restarted only if the timer still has its entry, otherwise a
    // new one is added.
    if (autoHideTimer && timer()->entry(autoHideTimer)) {
        timer()->restart(autoHideTimer);
        return;
    }
    // No value is driven, as the target is null; only the running time matters.
    autoHideTimer = timer()->add(0, 1000, AUTO_HIDE_MS, nullptr, TIMER_KEEP);
}

void GameHud::cycleChatMode() {
    chatMode = (chatMode + 1) % 4;
    showText(get_text(kModeTexts[chatMode]), HUD_RULE_TEAL);
    // The new mode is already set here, so the auto-hide restart inside showChatPane goes by it.
    if (chatMode != 3) showChatPane();
}

void GameHud::toggleChatAddresses() {
    if (!g_settings) return;
    g_settings->HostChatAddressesVisible = g_settings->HostChatAddressesVisible ? 0 : 1;
    g_settings->settingsChanged = 1;
    const char* text = get_text(g_settings->HostChatAddressesVisible ? 1366 : 1367);
    HudChatLink* host = hud_chat_host();
    // A host that can post the notice tells its clients and writes nothing to the main pane.
    // Otherwise the player sees the text there for five seconds.
    if (host && host->postNotice(text)) return;
    mainPane->fnt = hud_large_font();
    mainPane->addText(text, HUD_RULE_TEAL);
    showMessages(5000);
}

bool GameHud::isCursorOnChatPane() {
    return (relay_client() || relay_host()) && chatPaneView->isMouseOver();
}

void GameHud::setChatPaneRect(int32_t width, int32_t height, int32_t x, int32_t y, int32_t barX,
                              int32_t barThickness, int32_t wheelMode, double barFraction) {
    MessagePane* p = chatPaneView.get();
    p->setWidth(width);
    p->height = height;
    p->placeScrollButton();
    p->homeX = p->lastX = x;
    p->homeY = p->lastY = y;
    p->scrollRate = 20.0 / 3.0;
    p->lineSpacing = 5;
    p->setScrollBarGeometry(barFraction, barX, barThickness);
    p->wheelMode = wheelMode;
}

// The field is set in 5 px from the left and 6 px from the top, and is 10 px narrower than the
// area: a width of 305 gives a field of 295. chatArea keeps the full width.
void GameHud::setChatInputRect(int32_t x, int32_t y, int32_t width, int32_t lines, bool growUp,
                               uint32_t inputColour, uint32_t background, int32_t resultsValue) {
    TextArea* f = chatInputField.get();
    f->x = x + 5;
    f->y = y + 6;
    f->height = 20;
    f->width = width - 10;
    // The first line needs no break, so three lines allow two inserted breaks; zero lines also
    // give 0.
    f->maxInsertedBreaks = std::max(lines - 1, 0);
    f->bottomAnchored = growUp;
    f->backgroundColour = background;
    chatArea[0] = x + 5;
    chatArea[1] = y + 6;
    chatArea[2] = width;
    chatArea[3] = 20;
    // Entries 0 and 1 colour the sender and text of received lines of the ordinary kind, entry 2
    // the line being typed.
    chatColours[0] = 0x9F3030;
    chatColours[1] = 0xFF3030;
    chatColours[2] = inputColour;
    // The value is frozen while resultsDisplay is anything but 0 or 1.
    if (resultsDisplay == 0 || resultsDisplay == 1) chatResultsValue = resultsValue;
}

void GameHud::setChatBarColours(uint32_t thumb, uint32_t trackLines) {
    MessagePane* p = chatPaneView.get();
    if (!p || !p->bar) return;
    p->bar->thumbColour = thumb;
    p->bar->trackLineColourH = p->bar->trackLineColourV = trackLines;
}

namespace {

// The colours of a received line by its kind.
void line_colours(const GameHud* hud, const ChatLine& line, uint32_t* sender, uint32_t* text) {
    if (line.kind == 1) {
        *sender = *text = NOTICE_GREEN;
    } else if (line.kind == 2) {
        *sender = PRIVATE_SENDER;
        *text = PRIVATE_TEXT;
    } else {
        *sender = hud->chatColours[0];
        *text = hud->chatColours[1];
    }
}

} // namespace

// One step of the chat. The order matters: the chat looks at the next key before the input field
// takes its keys, and the buffer is brought up to date before Enter and Esc are judged.
int GameHud::updateChat() {
    // 1 and 2: one received line of the client and one of the host.
    for (HudChatLink* link : {hud_chat_client(), hud_chat_host()}) {
        if (!link) continue;
        const bool isHost = link == hud_chat_host();
        // The clear request is handled before a line is taken, so a line that arrives in the same
        // step survives it.
        if (isHost && link->takeClearRequest()) {
            chatPaneView->clear();
            chatPaneView->relayoutPending = true;
        }
        ChatLine line;
        if (!link->takeLine(&line)) continue;
        uint32_t sender = 0, text = 0;
        line_colours(this, line, &sender, &text);
        // In mode 2 an ordinary line is taken from the link and dropped, without opening the pane.
        // Lines of kinds 1 and 2 still come through.
        if (!(chatMode == 2 && line.kind == 0)) {
            addChatLine(line.sender.c_str(), line.text.c_str(), sender, text);
            showChatPane();
        }
        // A private line that comes back to the client under the player's own name with this
        // suffix ends mode 3 and returns the chat to mode 0.
        if (!isHost && chatMode == 3 && line.kind == 2 &&
            line.sender == own_chat_name() + " (private 0)") {
            chatMode = 0;
            showText(get_text(1362), HUD_RULE_TEAL);
        }
    }
    // 3: the chat's own keys.
    TextArea* field = chatInputField.get();
    bool historyPut = false;
    int key = 0;
    if (g_keyQueue.count > 0) {
        key = key_queue_pop();
        const bool modifier = g_shiftDown || g_ctrlDown || g_altDown;
        // Plain Up and Down browse the history when the field is empty or a history line is being
        // shown, which a cursor below the history's size tells. In a newly typed line they are
        // left for the field.
        const bool browsing =
            (key == KEY_UP || key == KEY_DOWN) && !modifier &&
            (field->text.empty() || historyCursor < static_cast<int32_t>(chatHistory.size()));
        // Ctrl+C on an empty field copies the pane's last line and uses up the key. With text in
        // the field the key goes back to the queue.
        if (g_ctrlDown && key == KEY_CTRL_C && field->text.empty()) {
            clipboard_put_text(chatPaneView->lastLineText());
        } else if (!browsing) {
            // Keys the chat does not use up return to the front, keeping their order for the input
            // field and the game. The function keys and Tab below act as well as going back.
            key_queue_push_front(key);
        }
        // Set even if the key leaves no text; the last step clears it again when the field is
        // empty.
        if (key != KEY_ENTER && key != KEY_TAB && key != KEY_ESC && key != KEY_SPACE) typing = 1;
        if (key == KEY_F1) cycleChatMode();
        if (key == KEY_F2 && (relay_host() || hud_chat_host())) toggleChatAddresses();
        if (key == KEY_F4 && (relay_client() || relay_host())) open_log_file_with_system(0);
        // With an empty history the arrow key has been taken from the queue but changes nothing.
        if (browsing && !chatHistory.empty()) {
            field->setText(key == KEY_UP ? chatHistoryPrevious() : chatHistoryNext(), false);
            historyPut = true;
        }
        if (key == KEY_TAB) toggleChatPane();
    }
    // 4: a command line shows green.
    set_input_colour(field, chatBuffer.rfind('/', 0) == 0 ? COMMAND_GREEN : chatColours[2]);
    // 5: the input field's own step.
    int result = 0;
    if (field->active) {
        result = field->takeKeys();
        field->pointerStep();
        // A history line put in above arrives without a key from takeKeys, so historyPut makes
        // sure it also reaches the buffer that Enter sends.
        if (result || historyPut) {
            chatBuffer = field->text;
            if (chatBuffer.size() > CHAT_BUFFER_MAX) chatBuffer.resize(CHAT_BUFFER_MAX);
        }
        if (!chatBuffer.empty()) typing = 1;
    }
    // 6: Enter sends the line.
    if (result == KEY_ENTER && !chatBuffer.empty()) {
        if (chatMode == 3) showText(get_text(1368), HUD_RULE_TEAL);
        // Mode 2 reminds the player at each sent line, except for commands, which start with a
        // slash.
        if (chatMode == 2 && chatBuffer[0] != '/') showText(get_text(1369), HUD_RULE_TEAL);
        // The host's link goes before the client's. Without either, the line still enters the
        // history and the field is emptied.
        if (HudChatLink* host = hud_chat_host())
            host->sendLine(chatBuffer);
        else if (HudChatLink* client = hud_chat_client())
            client->sendLine(chatBuffer);
        addChatHistory(chatBuffer.c_str());
        field->setText("", true);
        chatBuffer.clear();
        // A cursor past the last entry means that no history line is being shown.
        historyCursor = static_cast<int32_t>(chatHistory.size());
    }
    // 7: Esc empties a line being typed and keeps the key from the game.
    if (result == KEY_ESC && !chatBuffer.empty()) {
        field->setText("", true);
        chatBuffer.clear();
        historyCursor = static_cast<int32_t>(chatHistory.size());
        key_queue_pop();
    }
    // 8.
    if (field->text.empty()) typing = 0;
    return 0;
}

void GameHud::updateChatVisibility() {
    MessagePane* p = chatPaneView.get();
    const bool dragging = p->bar && p->bar->dragState == SCROLLBAR_THUMB_DRAG;
    // Dragging the scroll bar or holding the pane counts as use, so the time to hide starts
    // afresh.
    if (dragging || p->held) restartChatAutoHide();
    // A quick swipe to the left closes the pane. With the press at x 300 the pointer has to be at
    // 259 or less within half a second.
    if (p->held && g_leftButton.previousHeld && g_pointerX < g_leftButton.pressX - SWIPE_PX &&
        g_gameTime.load() - g_leftPressTime < SWIPE_MS) {
        remove_timer(&autoHideTimer);
        hideChatPane();
    }
    if (autoHideTimer && finished(autoHideTimer)) {
        remove_timer(&autoHideTimer);
        hideChatPane();
    }
    // The slide has ended, so the pane now counts as hidden. Its held state is reset too, or it
    // would keep restarting the auto-hide time. The offset stays off screen until the pane is
    // shown again and sets it to 0.
    if (slideTimer && finished(slideTimer)) {
        remove_timer(&slideTimer);
        chatShown = 0;
        p->held = false;
        p->clickable = true;
    }
}

void GameHud::showCatchList(pussi* bag) {
    // Has to come first, as it sets the hold time and resets the page that the lines below build
    // on.
    showMessages(6000);
    infoChangeTime = 0;
    catchRefreshTime = 0;
    catchPage = 0;
    catchRefreshInterval = 10000;
    infoContent = hud_is_wide() ? 4 : 0;
    periodStart[0] = periodStart[1] = g_gameTime.load();
    followedBag = bag;
}

bool GameHud::isOverTopBar(int x, int y) {
    if (!topBar || topBar->frames <= 0) return false;
    const bool wide = hud_is_wide();
    // The bar starts 26 px right of hud_top_bar_x on wide screens and 50 px right on others. The
    // comparisons are strict, so a point exactly on an edge is outside.
    const int32_t x0 = originX + hud_top_bar_x() - 24 * (wide ? 1 : 0) + 50;
    const int32_t y0 = originY + (wide ? 19 : 6);
    return x0 < x && x < x0 + topBar->frame_screen_width() && y0 < y &&
           y < y0 + topBar->frame_screen_height();
}

void hud_show_game_heading() {
    GameHud* hud = g_hud;
    if (!hud) return;
    hud->mainPane->clear();
    // The challenge heading needs both a current level and a game of type 0. Any other game gets
    // its type page, and on wide screens only the cleared pane.
    const bool challenge = g_currentChallengeLevel && hud->game && hud->game->gameType == 0;
    if (!challenge) {
        if (!hud_is_wide()) hud->showGameTypePage(true);
        return;
    }
    hud->mainPane->fnt = hud_large_font();
    hud->mainPane->addText(get_text(655), HUD_RULE_TEAL);
    hud->periodLength = 2000;
    for (int i = 0; i < 3; ++i)
        hud->mainPane->addText(" ", HUD_RULE_TEAL);
}

namespace {} // namespace

void hud_layout_chat() {
    GameHud* hud = g_hud;
    if (!hud) return;
    const int32_t W = settings_screen_width() ? settings_screen_width() : 640;
    const int32_t H = settings_screen_height() ? settings_screen_height() : 480;
    // Passed on to setChatInputRect as the results value: 1 in the chatting cup, else 0.
    const int32_t results = chat_cup() ? 1 : 0;
    if (W < 1280) {
        // At 640 by 480, x is 19 + 15 = 34. The pane is 336 high and starts at y 104, so it ends
        // at 440, where the input line begins. The 15 px leave room for the scroll bar on the
        // left.
        const int32_t x = static_cast<int32_t>(W * 0.03) + 15;
        const int32_t w = static_cast<int32_t>(W * 0.7) - 15;
        const int32_t ph = static_cast<int32_t>(H * 0.7);
        hud->setChatPaneRect(w, ph, x, H - ph - 40, x - 15, 8, 0, 0.92);
        hud->setChatInputRect(x, H - 40, w, 3, true, 0x9F3030, 0x4D4D4D, results);
    } else {
        // From 1280 up the places are fixed pixels. The input line starts 11 px below the pane in
        // both cases: 125 + 494 = 619 against 630, and 276 + 494 = 770 against 781.
        const bool veryWide = W >= 1920;
        const int32_t x = veryWide ? 146 : 39;
        hud->setChatPaneRect(305, 494, x, veryWide ? 276 : 125, x - 15, 8, 3, 0.92);
        hud->setChatInputRect(x, veryWide ? 781 : 630, 305, 4, false, 0x9F3030, 0x4D4D4D, results);
    }
    hud->setChatBarColours(0xAAAAAA, 0x323232);
}

// Uses the sizes of hud_layout_chat with another input colour and, below 1280, a left margin of 9
// percent instead of 3. The scroll bar's colours are not touched.
void hud_layout_chat_icewin() {
    GameHud* hud = g_hud;
    if (!hud) return;
    const int32_t W = settings_screen_width() ? settings_screen_width() : 640;
    const int32_t H = settings_screen_height() ? settings_screen_height() : 480;
    // Handing the stored value back leaves it unchanged, so the choice made by hud_layout_chat
    // lasts through the ice-hole view.
    const int32_t results = hud->chatResultsValue;
    if (W >= 1280) {
        const bool veryWide = W >= 1920;
        const int32_t x = veryWide ? 146 : 39;
        hud->setChatPaneRect(305, 494, x, veryWide ? 276 : 125, x - 15, 8, 3, 0.92);
        hud->setChatInputRect(x, veryWide ? 781 : 630, 305, 4, false, 0x5B5B5B, 0x4D4D4D, results);
        return;
    }
    const int32_t x = static_cast<int32_t>(W * 0.09) + 15;
    const int32_t w = static_cast<int32_t>(W * 0.7) - 15;
    const int32_t ph = static_cast<int32_t>(H * 0.7);
    hud->setChatPaneRect(w, ph, x, H - ph - 40, x - 15, 8, 0, 0.92);
    hud->setChatInputRect(x, H - 40, w, 3, true, 0xFFFFFF, 0x4D4D4D, results);
}
