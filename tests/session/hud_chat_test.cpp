// The HUD chat: the chat keys in each situation with the history rules,
// received lines by mode and kind, the pane sliding out 10 s after the last
// news and coming back, and the lines a network game sends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>

#include "core/input.h"
#include "core/system.h"
#include "core/text_table.h"
#include "hud_env.h"
#include "session/hud_chat_link.h"
#include "ui/text/text_area.h"

namespace {

using ui_test::set_time;

// A network game's chat that hands the HUD the queued lines and notes what
// the player sent.
class FakeLink : public HudChatLink {
public:
    bool takeLine(ChatLine* out) override {
        if (incoming.empty()) return false;
        *out = incoming.front();
        incoming.pop_front();
        return true;
    }
    void sendLine(const std::string& text) override { sent.push_back(text); }
    std::deque<ChatLine> incoming;
    std::vector<std::string> sent;
};

FakeLink* g_fakeClient = nullptr;

class HudChatTest : public HudEnvTest {
protected:
    void SetUp() override {
        HudEnvTest::SetUp();
        g_fakeClient = &link;
        g_hudChatLinks.client = []() -> HudChatLink* { return g_fakeClient; };
        hud = makeHud();
        key_queue_clear();
        set_time(1000);
    }
    void TearDown() override {
        g_hudChatLinks.client = nullptr;
        g_fakeClient = nullptr;
        key_queue_clear();
        HudEnvTest::TearDown();
    }
    void type(const char* text) {
        for (const char* c = text; *c; ++c)
            key_queue_push(*c, false);
        hud->updateChat();
        key_queue_clear();
    }
    // One key into the chat step; the keys left for the game afterwards.
    std::vector<int> press(int key, bool ctrl = false) {
        key_queue_clear();
        if (key >= KEY_SPECIAL_BASE)
            key_queue_push_special(key - KEY_SPECIAL_BASE);
        else
            key_queue_push(key, false);
        g_ctrlDown = ctrl ? 1 : 0;
        hud->updateChat();
        g_ctrlDown = 0;
        std::vector<int> left(g_keyQueue.keys, g_keyQueue.keys + g_keyQueue.count);
        key_queue_clear();
        return left;
    }
    std::string input() const { return hud->chatInputField->text; }
    FakeLink link;
    GameHud* hud = nullptr;
};

constexpr int UP = KEY_SPECIAL_BASE + 0x26, DOWN = KEY_SPECIAL_BASE + 0x28;
constexpr int F1 = KEY_SPECIAL_BASE + 0x70;

TEST_F(HudChatTest, EnterSendsTheLineAndKeepsItInTheHistory) {
    type("moi");
    EXPECT_EQ(input(), "moi");
    EXPECT_EQ(hud->typing, 1);
    press(13);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0], "moi");
    EXPECT_EQ(input(), "");
    EXPECT_EQ(hud->typing, 0);
    // The same line twice keeps one history entry.
    type("moi");
    press(13);
    type("terve");
    press(13);
    EXPECT_EQ(hud->chatHistory, (std::vector<std::string>{"moi", "terve"}));
    // Up with an empty input shows the last line sent, then the one before;
    // Down at the end of the history gives an empty input.
    press(UP);
    EXPECT_EQ(input(), "terve");
    press(UP);
    EXPECT_EQ(input(), "moi");
    press(DOWN);
    EXPECT_EQ(input(), "terve");
    press(DOWN);
    EXPECT_EQ(input(), "");
}

TEST_F(HudChatTest, KeysTheChatTakesAndKeysThatReachTheGame) {
    struct Case {
        const char* what;
        const char* typed;
        int key;
        bool ctrl;
        bool reachesGame; // the key is still queued after the chat step
        const char* inputAfter;
    } cases[] = {
        {"Esc in an empty input", "", 27, false, true, ""},
        {"Esc while typing", "abc", 27, false, false, ""},
        {"Up with an empty input", "", UP, false, false, "viimeinen"},
        {"Up while typing goes to the field", "abc", UP, false, false, "abc"},
        {"Tab, taken once it toggled the pane", "", 9, false, false, ""},
        {"Ctrl+C with an empty input", "", 3, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hud->chatInputField->setText("", true);
        hud->chatBuffer.clear();
        hud->chatHistory = {"viimeinen"};
        hud->historyCursor = 1;
        if (*c.typed) type(c.typed);
        const std::vector<int> left = press(c.key, c.ctrl);
        EXPECT_EQ(!left.empty(), c.reachesGame);
        EXPECT_EQ(input(), c.inputAfter);
    }
}

TEST_F(HudChatTest, CtrlCCopiesTheNewestLineOnlyWithAnEmptyInput) {
    hud->addChatLine("Ukko", "kalaa tulee", 0, 0);
    clipboard_put_text("");
    press(3, true);
    char* copied = clipboard_get_text();
    ASSERT_NE(copied, nullptr);
    EXPECT_STREQ(copied, "kalaa tulee");
    std::free(copied);
    clipboard_put_text("");
    type("x");
    press(3, true);
    // The key went to the input field: the chat's line was not copied.
    copied = clipboard_get_text();
    EXPECT_TRUE(!copied || std::string(copied) != "kalaa tulee");
    std::free(copied);
}

TEST_F(HudChatTest, FOneCyclesTheModesAndModeTwoDropsPublicLines) {
    const int texts[4] = {1365, 1363, 1364, 1362};
    for (int i = 0; i < 4; ++i) {
        press(F1);
        EXPECT_EQ(hud->chatMode, (i + 1) % 4);
        ASSERT_FALSE(hud->mainPane->lines.empty());
        const MessageLine* newest = nullptr;
        for (const auto& l : hud->mainPane->lines)
            if (l->hasFullText) newest = l.get();
        ASSERT_NE(newest, nullptr);
        EXPECT_EQ(newest->fullText, get_text(texts[i]));
    }
    hud->chatMode = 2;
    hud->chatShown = 0;
    const size_t before = hud->chatPaneView->lines.size();
    link.incoming.push_back({"Ukko", "julkinen", 0});
    hud->updateChat();
    EXPECT_EQ(hud->chatPaneView->lines.size(), before);
    EXPECT_EQ(hud->chatShown, 0);
    // A notice has an empty sender and shows in green, then a " " line.
    link.incoming.push_back({"", "ilmoitus", 1});
    hud->updateChat();
    const std::vector<std::string> shown = lines(*hud->chatPaneView);
    ASSERT_GE(shown.size(), before + 3);
    EXPECT_EQ(shown[before], "");
    EXPECT_EQ(shown[before + 1], "ilmoitus");
    EXPECT_EQ(hud->chatPaneView->lines[before + 1]->colour, 0x106F10u);
    EXPECT_EQ(hud->chatShown, 1);
    // In mode 2 a typed line that is no command gets a note.
    type("hei");
    press(13);
    bool noted = false;
    for (const auto& l : hud->mainPane->lines)
        noted = noted || (l->hasFullText && l->fullText == get_text(1369));
    EXPECT_TRUE(noted);
}

TEST_F(HudChatTest, ThePaneSlidesOutTenSecondsAfterTheLastNews) {
    hud->showChatPane();
    EXPECT_EQ(hud->chatShown, 1);
    set_time(1000 + 9000);
    hud->updateChatVisibility();
    EXPECT_EQ(hud->slideTimer, 0u);
    // News restarts the ten seconds.
    hud->addChatLine("Ukko", "taas", 0, 0);
    set_time(1000 + 15000);
    hud->updateChatVisibility();
    EXPECT_EQ(hud->slideTimer, 0u);
    set_time(1000 + 20500);
    hud->updateChatVisibility();
    ASSERT_NE(hud->slideTimer, 0u);
    set_time(1000 + 21000);
    hud->updateChatVisibility();
    EXPECT_LT(hud->chatSlideOffset, 0);
    EXPECT_EQ(hud->chatShown, 1);
    set_time(1000 + 21600);
    hud->updateChatVisibility();
    EXPECT_EQ(hud->chatShown, 0);
    EXPECT_EQ(hud->chatSlideOffset, -1280);
    // Tab brings it back at once; mode 1 keeps it in view.
    hud->toggleChatPane();
    EXPECT_EQ(hud->chatShown, 1);
    EXPECT_EQ(hud->chatSlideOffset, 0);
    hud->chatMode = 1;
    hud->restartChatAutoHide();
    set_time(1000 + 60000);
    hud->updateChatVisibility();
    EXPECT_EQ(hud->slideTimer, 0u);
    EXPECT_EQ(hud->chatShown, 1);
}

TEST_F(HudChatTest, TheLayoutFollowsTheScreenWidth) {
    struct Case {
        int32_t w, h;
        int32_t paneX, paneY, paneW, paneH, inputY, wheel;
    } cases[] = {
        {640, 480, 34, 104, 433, 336, 440 + 6, 0},
        {1280, 720, 39, 125, 305, 494, 636, 3},
        {1920, 1080, 146, 276, 305, 494, 787, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        setScreen(c.w, c.h);
        hud_layout_chat();
        const MessagePane& p = *hud->chatPaneView;
        EXPECT_EQ(p.homeX, c.paneX);
        EXPECT_EQ(p.homeY, c.paneY);
        EXPECT_EQ(p.width, c.paneW);
        EXPECT_EQ(p.height, c.paneH);
        EXPECT_EQ(p.wheelMode, c.wheel);
        EXPECT_EQ(hud->chatInputField->y, c.inputY);
        EXPECT_EQ(hud->chatInputField->x, c.paneX + 5);
    }
}

} // namespace
