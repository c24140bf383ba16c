/*
 * Builds, updates and draws the bar shown during a game, with its clock, title, message panes and
 * chat. The constructor makes the panes and sprites, hud_start_game ties the HUD to the current
 * game and clears what the last one left, and then update takes input and returns a code while
 * draw refreshes the panes and paints. Positions depend on two width classes, split at 1280
 * pixels, and on originX. Drawing has side effects: forming the clock text also plays the tick and
 * triggers the return warning, both through lastClockSecond.
 */
#include "session/game_hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "lake/lake.h"
#include "people/network_relay.h"
#include "render/camera.h"
#include "render/font.h"
#include "render/obj_3d.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "render/sprite_registry.h"
#include "session/game.h"
#include "session/hud_chat_link.h"
#include "ui/text/screen_keyboard.h"
#include "ui/text/text_area.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/pie_indicator.h"

GameHud* g_hud = nullptr;

namespace {

constexpr int32_t SOUND_CLOCK_TICK = 8;
constexpr int TEXT_GAME_TYPE_NAMES = 419;
constexpr int TEXT_CHALLENGE_GAME = 655;
constexpr double HAND_SCALE_WIDE = 3.1;
constexpr int32_t HAND_PROJECTION_DISTANCE = 800;

const char* const kFaceWide[HUD_CLOCK_FACES] = {
    "gfx\\spr/clock/Big_clk_1.spr", "gfx\\spr/clock/Big_clk_2.spr", "gfx\\spr/clock/Big_clk_3.spr",
    "gfx\\spr/clock/Big_clk_4.spr", "gfx\\spr/clock/Big_clk_5.spr"};
const char* const kFaceNarrow[HUD_CLOCK_FACES] = {
    "gfx\\spr/clock/clk_1.spr", "gfx\\spr/clock/clk_2.spr", "gfx\\spr/clock/clk_3.spr",
    "gfx\\spr/clock/clk_4.spr", "gfx\\spr/clock/clk_5.spr"};

struct PaneSetSlot {
    int32_t x, width, alignment;
};
// Two pairs of panes. In each pair the right-aligned pane ends where the left-aligned one does
// (940 + 142 = 1015 + 67 = 1082), so the two can share a row with text at opposite ends.
const PaneSetSlot kPaneSet[4] = {{940, 142, PANE_ALIGN_LEFT},
                                 {1015, 67, PANE_ALIGN_RIGHT},
                                 {1097, 142, PANE_ALIGN_LEFT},
                                 {1172, 67, PANE_ALIGN_RIGHT}};

int by_class(int narrow, int wide) {
    return hud_is_wide() ? wide : narrow;
}

std::unique_ptr<sprite> load_sprite(const char* path) {
    return std::make_unique<sprite>(path, true);
}

void reset_viewport() {
    const int32_t w = settings_screen_width(), h = settings_screen_height();
    set_viewport(0, 0, w ? w : 640, h ? h : 480);
}

void set_font_rgb(font* f, uint32_t rgb) {
    if (f) f->set_color((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

void trim(std::string* s) {
    const char* ws = " \r\n\t";
    const size_t a = s->find_first_not_of(ws);
    // A blank string has to leave here, because substr with npos as its start would throw.
    if (a == std::string::npos) {
        s->clear();
        return;
    }
    *s = s->substr(a, s->find_last_not_of(ws) - a + 1);
}

bool in_hole_view() {
    return g_hud && g_hud->holeView;
}

} // namespace

// The width is looked up on every call, so positions follow a display change at once. Sprites and
// clock hands are chosen when loaded and need loadTopBarGraphics to run again.
bool hud_is_wide() {
    return settings_screen_width() >= 1280;
}

bool hud_is_very_wide() {
    return settings_screen_width() >= 1920;
}

int hud_main_pane_x() {
    return by_class(249, 632);
}
int hud_main_pane_y() {
    return by_class(10, 25);
}
int hud_main_pane_width() {
    return by_class(240, 268);
}
int hud_main_pane_height() {
    return by_class(62, 64);
}
int hud_info_pane_x() {
    return by_class(58, 208);
}
int hud_info_pane_y() {
    return by_class(43, 25);
}
int hud_info_pane_width() {
    return by_class(90, 266);
}
int hud_info_pane_height() {
    return by_class(30, 64);
}
int hud_top_bar_x() {
    return by_class(50, 26);
}
int hud_top_bar_y() {
    return by_class(6, 19);
}
int hud_clock_row_y() {
    return by_class(12, 31);
}
int hud_clock_face_x() {
    return by_class(163, 514);
}
int hud_clock_face_y() {
    return by_class(8, 19);
}

GameHud::GameHud() {
    periodStart[0] = periodStart[1] = g_gameTime.load();
    infoContent = hud_is_wide() ? 4 : 0;

    closeSprite = load_sprite("gfx\\spr/x_big.spr");
    weatherSprite = load_sprite("gfx\\spr/bar24/weather.spr");
    windSprite = load_sprite("gfx\\spr/bar24/winds.spr");
    chatIcons[0] = load_sprite("gfx\\spr/chat2.spr");
    chatIcons[1] = load_sprite("gfx\\spr/chat1.spr");
    // The registry is handed raw pointers to sprites this object owns, so the destructor takes
    // them out before the sprites are freed.
    sprite_registry_add(weatherSprite.get(), 1000);
    sprite_registry_add(windSprite.get(), 1000);

    mainPane = std::make_unique<MessagePane>();
    mainPane->scrollRate = 20.0;
    // Messages wrap into the pane's lines: a long one-line message would
    // otherwise run past the pane's right edge and be cut off.
    mainPane->wordWrap = true;
    mainPane->readingMs = MESSAGE_PANE_READING_MS;
    paneSet = std::make_unique<MessagePaneSet>();
    for (auto& p : paneSet->panes)
        p->scrollRate = 20.0;
    infoPane = std::make_unique<MessagePane>();
    infoPane->scrollRate = 20.0;
    infoPane->lineSpacing = 5;
    // At 640 the pane is 90 pixels wide: a long date or wind is drawn
    // smaller rather than cut at the pane's edge.
    infoPane->shrinkToFit = true;
    chatPaneView = std::make_unique<MessagePane>();
    chatPaneView->scrollRate = 20.0 / 3.0;
    chatPaneView->lineSpacing = 5;
    chatPaneView->wordWrap = true;
    chatPaneView->copyOnDoubleClick = true;
    // layoutPanes skips panes that do not exist yet, so it has to come after they are made. The
    // chat pane is not laid out there; it copies the info pane's size and home just below and
    // therefore needs this call first.
    layoutPanes();
    chatPaneView->width = infoPane->width;
    chatPaneView->height = infoPane->height;
    chatPaneView->homeX = infoPane->homeX;
    chatPaneView->homeY = infoPane->homeY;
    chatPaneView->createScrollControls();

    chatInputField = std::make_unique<TextArea>();
    chatInputField->fnt = hud_large_font();
    chatInputField->width = 300;
    chatInputField->height = 200;
    chatInputField->x = 80;
    chatInputField->y = 90;
    chatInputField->textColour[0] = 255;
    chatInputField->textColour[1] = 255;
    chatInputField->textColour[2] = 156;
    chatInputField->enterInsertsBreak = false;
    chatInputField->wordWrap = true;
    chatInputField->maxInsertedBreaks = 2;
    chatInputField->bottomAnchored = true;
    chatInputField->latinOnly = false;

    handCamera = std::make_unique<camera>();
    loadTopBarGraphics();
}

GameHud::~GameHud() {
    // The bot chat timer was given the address of a member of this object, so it must not outlive
    // the HUD. g_gameTimer may already be gone by then, hence the test.
    if (g_gameTimer)
        for (TimerHandle h : {resultsTimer, botChatTimer, slideTimer, autoHideTimer})
            if (h) g_gameTimer->remove(h);
    if (weatherSprite) sprite_registry_remove(weatherSprite.get());
    if (windSprite) sprite_registry_remove(windSprite.get());
    // Only the HUD that is current clears the pointer, so deleting an older one leaves its
    // successor in place.
    if (g_hud == this) g_hud = nullptr;
}

// Sets size and home position of the main, info and set panes from the width class and the present
// originX. layoutTopBar moves the homes alone, so a change of width class needs this method as
// well.
void GameHud::layoutPanes() {
    const int32_t ox = originX;
    if (mainPane) {
        mainPane->setWidth(hud_main_pane_width());
        mainPane->height = hud_main_pane_height();
        mainPane->placeScrollButton();
        mainPane->homeX = mainPane->lastX = ox + hud_main_pane_x();
        mainPane->homeY = mainPane->lastY = hud_main_pane_y();
    }
    if (paneSet) {
        // kPaneSet has four entries; the second bound keeps a longer pane list from reading past
        // it.
        for (size_t i = 0; i < paneSet->panes.size() && i < 4; ++i) {
            MessagePane* p = paneSet->panes[i].get();
            p->alignment = kPaneSet[i].alignment;
            p->setWidth(kPaneSet[i].width);
            p->height = 64;
            p->homeX = ox + kPaneSet[i].x;
            p->homeY = 25;
        }
    }
    if (infoPane) {
        infoPane->setWidth(hud_info_pane_width());
        infoPane->height = hud_info_pane_height();
        infoPane->homeX = infoPane->lastX = ox + hud_info_pane_x();
        infoPane->homeY = infoPane->lastY = hud_info_pane_y();
    }
}

// Can run again after a display change. The hands are created anew each time, so the wide scale of
// 3.1 is applied once and does not build up over repeated calls.
void GameHud::loadTopBarGraphics() {
    const bool wide = hud_is_wide();
    topBar = load_sprite(wide ? "gfx\\spr/bar24/top2.spr" : "gfx\\spr/bar24/top.spr");
    hourHand = std::make_unique<obj_3d>("gfx\\obj/icewin/clk_h.obj");
    minuteHand = std::make_unique<obj_3d>("gfx\\obj/icewin/clk_m.obj");
    for (obj_3d* hand : {hourHand.get(), minuteHand.get()}) {
        if (wide) hand->scale(HAND_SCALE_WIDE, HAND_SCALE_WIDE, HAND_SCALE_WIDE);
        if (hand->build_render_data()) hand->renderDataPresent = 1;
    }
    for (int i = 0; i < HUD_CLOCK_FACES; ++i)
        clockFaces[i] = load_sprite(wide ? kFaceWide[i] : kFaceNarrow[i]);
    // Order matters: the sizes are set first with the old origin, then layoutTopBar stores the new
    // origin and moves the pane homes to it.
    layoutPanes();
    layoutTopBar(hud_is_very_wide() ? HUD_VERY_WIDE_ORIGIN_X : 0);
    buildTeamMenus();
}

void GameHud::layoutTopBar(int32_t x) {
    originX = x;
    originY = 0;
    if (mainPane) {
        mainPane->homeX = x + hud_main_pane_x();
        mainPane->homeY = hud_main_pane_y();
    }
    if (infoPane) {
        infoPane->homeX = x + hud_info_pane_x();
        infoPane->homeY = hud_info_pane_y();
    }
    if (paneSet)
        for (size_t i = 0; i < paneSet->panes.size() && i < 4; ++i) {
            paneSet->panes[i]->homeX = x + kPaneSet[i].x;
            paneSet->panes[i]->homeY = 25;
        }
}

// Puts the page and timing state back to its starting values for the width class now in force. It
// reloads no graphics and moves no panes.
void hud_reset_after_display_change() {
    if (!g_hud) return;
    g_hud->pushMainPaneSpacers(5);
    g_hud->infoChangeTime = 0;
    g_hud->catchRefreshTime = 0;
    g_hud->catchRefreshInterval = 10000;
    g_hud->catchPage = 0;
    g_hud->infoContent = hud_is_wide() ? 4 : 0;
}

void hud_start_game() {
    GameHud* hud = g_hud;
    if (!hud) return;
    hud->game = g_game;
    // The link goes both ways: the HUD reads the clock from the game, and the game reports through
    // its hud pointer, for instance when a new area opens.
    if (g_game) g_game->hud = hud;
    hud->mainPane->clear();
    hud->infoPane->clear();
    // The emptied info pane is written anew for the new game at once.
    hud->infoChangeTime = 0;
    hud->infoContent = hud_is_wide() ? 4 : 0;
    hud->paneSet->clearAll();
    hud->qualifiedShown = 0;
    // Starting from the countdown's own second keeps the first drawn frame silent: a countdown of
    // 500 gives 5, and the first tick comes when 4 appears. The value 0 used otherwise also keeps
    // the return warning from firing on the first frame, since that needs an earlier second of at
    // least 59.
    hud->lastClockSecond = g_game && g_game->countdown > 0 ? g_game->countdown / 100 : 0;
    hud->overlay.reset();
    // Timers of the previous game are dropped before the cup is looked at; the branch below starts
    // them again where they apply.
    hud->setResultsTimer(false, 0);
    if (hud->botChatTimer && g_gameTimer) g_gameTimer->remove(hud->botChatTimer);
    hud->botChatTimer = 0;
    const Cup* cup = g_currentCup;
    if (cup && cup->cupType == CUP_TYPE_PERAJARVI) {
        hud->setResultsTimer(true, 120);
        hud->chatMode = 0;
        // Bot chat is loaded for individual cups of this type alone. Its first delay comes back in
        // seconds: the countdown runs from delay to 0 over delay * 1000 ms.
        if (!cup->isTeamCup()) {
            int32_t delay = 0;
            hud->botChat.load("data\\botinfo.dat", &delay);
            if (g_gameTimer)
                hud->botChatTimer =
                    g_gameTimer->add(delay, 0, delay * 1000, &hud->botChatCountdown, TIMER_KEEP);
        }
    } else {
        hud->botChat.clear();
    }
    hud->buildTeamMenus();
    hud->buildSpectatorMenu();
}

// Returns one code for the frame, 0 when nothing happened. Later sources win: the chat icon's 2
// replaces a chat code, a non-zero team menu code replaces that, and a non-zero spectator code
// replaces them all.
int GameHud::update() {
    checkChallengeTasks();
    updateResultsCountdown();
    int code = 0;
    if (relay_client() || relay_host()) {
        code = updateChat();
        updateChatVisibility();
    } else if (resultsTimer) {
        updateChatVisibility();
        if (g_keyQueue.count > 0) {
            // Just key 9 is used up here. Any other key goes back to the front of the queue, so
            // later readers still get the keys in the order they were typed.
            const int key = key_queue_pop();
            if (key == 9)
                toggleChatPane();
            else
                key_queue_push_front(key);
        }
    }
    if (isCursorOnChatIcon()) {
        if (g_leftButton.clicked) showChatPane();
        code = 2;
    }
    const int team = updateTeamMenus();
    if (team) code = team;
    const int spectator = updateSpectatorMenu();
    if (spectator) code = spectator;
    updateBotChat();
    if (closeSprite) {
        const int frame = isCursorOnCloseButton() ? 2 : 1;
        // The frame is switched only if the sprite has it, so a sprite with a single frame stays
        // on frame 1.
        if (closeSprite->frames >= frame) closeSprite->currentFrame = frame;
    }
    return code;
}

// The button sits in the top left corner, so only its right and bottom edges are tested. A sprite
// without a second frame has no highlight and is treated as not clickable.
bool GameHud::isCursorOnCloseButton() {
    if (!closeSprite || closeSprite->frames < 2) return false;
    const int32_t w = static_cast<int32_t>(std::lround(closeSprite->width * closeSprite->scaleX));
    const int32_t h = static_cast<int32_t>(std::lround(closeSprite->height * closeSprite->scaleY));
    // In this mode the target is twice as wide and high: a 30 pixel button reacts up to x = 59. A
    // pointer at exactly 0, 0 is taken as no position, or it would count as being on the button.
    if (g_pointerUnseen) {
        if (g_pointerX == 0 && g_pointerY == 0) return false;
        return g_pointerX < 2 * w && g_pointerY < 2 * h;
    }
    return g_pointerX < w && g_pointerY < h;
}

bool GameHud::coversPoint(int x, int y) {
    // The right and bottom edges are excluded: a box at 50 of width 100 covers 50 to 149.
    auto inside = [x, y](int32_t left, int32_t top, int32_t w, int32_t h) {
        return x >= left && x < left + w && y >= top && y < top + h;
    };
    if (topBar && topBar->frames > 0 &&
        inside(originX + hud_top_bar_x(), originY + hud_top_bar_y(), topBar->frame_screen_width(),
               topBar->frame_screen_height()))
        return true;
    if (closeSprite && closeSprite->frames > 0 &&
        inside(0, 0, closeSprite->frame_screen_width(), closeSprite->frame_screen_height()))
        return true;
    return mainPane && mainPane->isMouseOver();
}

// Replaces any running indicator, which starts the progress from the beginning. The face stays set
// after the indicator ends, but draw then shows the hands again, as overlayFinished decides.
void GameHud::startOverlay(int32_t face, int32_t durationMs) {
    overlay.reset();
    actionFace = face;
    const bool wide = hud_is_wide();
    overlay =
        std::make_unique<PieIndicator>(wide ? 76 : 62, wide ? 70 : 62, durationMs, g_gameTimer);
}

bool GameHud::overlayFinished() {
    // No indicator counts as finished, so the clock hands are what is shown by default. With a
    // timer handle the timer decides, and without one the indicator's own value does, at 100.
    if (!overlay) return true;
    if (overlay->timerHandle) return !g_gameTimer || g_gameTimer->isFinished(overlay->timerHandle);
    return overlay->value >= 100.0;
}

void GameHud::addChatHistory(const char* text) {
    if (!text) return;
    // Sending the same line twice in a row stores it once; an equal line further back does not
    // matter.
    if (!chatHistory.empty() && chatHistory.back() == text) return;
    chatHistory.emplace_back(text);
    if (static_cast<int32_t>(chatHistory.size()) > HUD_CHAT_HISTORY_MAX)
        chatHistory.erase(chatHistory.begin());
    // The cursor rests one past the newest line, so the first step back returns that line.
    historyCursor = static_cast<int32_t>(chatHistory.size());
}

const char* GameHud::chatHistoryPrevious() {
    if (chatHistory.empty()) return "";
    if (historyCursor > 0) --historyCursor;
    historyCursor = std::min(historyCursor, static_cast<int32_t>(chatHistory.size()) - 1);
    return chatHistory[static_cast<size_t>(std::max(historyCursor, 0))].c_str();
}

const char* GameHud::chatHistoryNext() {
    if (chatHistory.empty()) return "";
    const int32_t end = static_cast<int32_t>(chatHistory.size());
    if (historyCursor < end) ++historyCursor;
    // Going past the newest line gives an empty text and leaves the cursor at the end, ready for
    // chatHistoryPrevious.
    if (historyCursor >= end) return "";
    return chatHistory[static_cast<size_t>(historyCursor)].c_str();
}

void GameHud::drawChat(bool always) {
    if (!chatPresent()) return;
    if (chatMode != 3 && (always || chatPaneState != 2)) {
        // Pane state 1 is drawn at its home position and state 2 is skipped; other states are
        // drawn displaced by the slide offset. Passing always as true overrides all of this except
        // chat mode 3.
        const int32_t shift = always || chatPaneState == 1 ? 0 : chatSlideOffset;
        chatPaneView->draw(chatPaneView->homeX + shift, chatPaneView->homeY);
    }
    if (relay_client() || relay_host()) chatInputField->draw();
}

// The icon is anchored to the bottom of the screen: on a 480 pixel screen an icon 32 high with a
// margin of 5 gets y = 443. A missing icon has size 0. Each output may be null, which draw relies
// on.
void GameHud::chatIconRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h) {
    const bool narrow = !hud_is_wide();
    sprite* icon = chatIcons[chatIconFrame == 1 ? 1 : 0].get();
    const int32_t iw = icon && icon->frames > 0 ? icon->frame_screen_width() : 0;
    const int32_t ih = icon && icon->frames > 0 ? icon->frame_screen_height() : 0;
    const int32_t margin = narrow && g_currentCup && g_currentCup->isTeamCup() ? 40 : 5;
    const int32_t sh = settings_screen_height() ? settings_screen_height() : 480;
    if (x) *x = narrow && in_hole_view() ? 46 : 5;
    if (y) *y = sh - ih - margin;
    if (w) *w = iw;
    if (h) *h = ih;
}

bool GameHud::chatIconShown() {
    const bool chatCup = g_currentCup && g_currentCup->cupType == CUP_TYPE_PERAJARVI;
    if (!chatCup || chatShown || chatPaneView->lines.empty()) return false;
    return !(holeView && hud_is_wide());
}

bool GameHud::isCursorOnChatIcon() {
    if (!chatIconShown()) return false;
    int32_t x = 0, y = 0, w = 0, h = 0;
    chatIconRect(&x, &y, &w, &h);
    return g_pointerX >= x && g_pointerX <= x + w && g_pointerY >= y && g_pointerY <= y + h;
}

// Also drives the sounds, so it must run while the game is drawn. Repeated calls within one second
// are harmless, because lastClockSecond already holds that second. Without a game the text is
// empty and rgb is left untouched.
void GameHud::clockText(char* out, size_t size, uint32_t* rgb) {
    out[0] = '\0';
    if (!game) return;
    const int32_t s = game->clock / 100;
    if (game->countdown > 0) {
        // Whole seconds, rounded down: 499 hundredths show as 4. Once the countdown is 0 or below,
        // including its negative state codes, the game clock is shown instead.
        const int32_t d = game->countdown / 100;
        if (d != lastClockSecond) {
            if (g_lake && g_lake->soundEmittersEnabled)
                g_lake->soundEmitters.play(SOUND_CLOCK_TICK, 1.0);
            lastClockSecond = d;
        }
        std::snprintf(out, size, "%d", d);
        *rgb = 0xFF6464;
        return;
    }
    if (s != lastClockSecond) {
        if (s < 60 && g_lake && g_lake->soundEmittersEnabled)
            g_lake->soundEmitters.play(SOUND_CLOCK_TICK, 1.0);
        // Fires when the display passes from 59 or more to below 59. Comparing with the last
        // second seen rather than testing for one value means that a clock jumping from 61 to 57
        // still gives the warning.
        if (lastClockSecond >= 59 && s < 59 && !qualifiedShown) showReturnWarning();
        lastClockSecond = s;
    }
    // In the last minute the text is red at the start of each second, as the clock counts down:
    // 4590 shows 0:45 in red, and from 4580 to 4500 the same text has the normal colour.
    std::snprintf(out, size, "%d:%02d", s / 60, s % 60);
    *rgb = s < 60 && game->clock % 100 > 80 ? 0xFF6464 : 0x376969;
}

void GameHud::drawClockText(int32_t x, int32_t y) {
    // Game type 0 leaves here, before clockText, so it has neither clock text nor ticks nor the
    // return warning.
    if (!game || game->gameType == 0 || !g_digitFont) return;
    char text[32];
    uint32_t rgb = 0;
    clockText(text, sizeof text, &rgb);
    set_font_rgb(g_digitFont, rgb);
    g_digitFont->draw_text(x - g_digitFont->text_width(text) / 2, y, text);
}

namespace {

// The title's lines are centred under the clock text, TITLE_CENTRE right of
// the title's x; the box around them reaches from 4 px left of x to about
// 163 px right of it, and the lines keep a margin inside it (TITLE_ROOM_LEFT
// to TITLE_ROOM_RIGHT). A line too wide to be centred there starts at the
// left margin, so that it never runs over the box's left edge (the Finnish
// names above all); a title too wide for the room takes a smaller font.
constexpr int32_t TITLE_CENTRE = 65;
constexpr int32_t TITLE_ROOM_LEFT = 8;
constexpr int32_t TITLE_ROOM_RIGHT = 160;

constexpr int32_t TITLE_FULL_ROOM = TITLE_ROOM_RIGHT - TITLE_ROOM_LEFT;

bool title_fits(font* f, const std::string& first, const std::string& second, int32_t room) {
    return f->text_width(first.c_str()) <= room && f->text_width(second.c_str()) <= room;
}

// The words of both lines flowed anew into two lines at the blank that
// keeps the wider one narrowest; false when no split fits.
bool reflow_title(font* f, std::string* first, std::string* second, int32_t room) {
    const std::string all = second->empty() ? *first : *first + " " + *second;
    int32_t best = -1;
    size_t at = std::string::npos;
    for (size_t k = all.find(' '); k != std::string::npos; k = all.find(' ', k + 1)) {
        // The wider of the two parts is what counts. If three blanks give widths of 40 and 120, 90
        // and 70, 130 and 30, the second split wins with 90. On a tie the earlier blank is kept.
        const int32_t w = std::max(f->text_width(all.substr(0, k).c_str()),
                                   f->text_width(all.substr(k + 1).c_str()));
        if (w <= room && (best < 0 || w < best)) {
            best = w;
            at = k;
        }
    }
    // Both lines are still unchanged at this point, so the caller can go on with the original
    // split.
    if (at == std::string::npos) return false;
    *first = all.substr(0, at);
    *second = all.substr(at + 1);
    return true;
}

} // namespace

int32_t hud_title_line_x(font* f, const char* line, int32_t x) {
    const int32_t w = f && line ? f->text_width(line) : 0;
    return std::max(x + TITLE_CENTRE - w / 2, x + TITLE_ROOM_LEFT);
}

int32_t hud_title_room_right() {
    return TITLE_ROOM_RIGHT;
}

font* hud_title_lines(const char* text, std::string* first, std::string* second) {
    std::string t = text ? text : "";
    // The cut is made before the split, so the limit holds for both lines together.
    if (t.size() > 100) t.resize(100);
    const size_t cut = t.find('\n');
    *first = t.substr(0, cut);
    *second = cut == std::string::npos ? "" : t.substr(cut + 1);
    trim(first);
    trim(second);
    // The large HUD font when the lines fit between the margins (centred
    // when they can be), else a smaller one; a title that fits no font is
    // flowed anew into two lines of the main font.
    font* chosen = hud_large_font();
    // Tried from the preferred font down. Missing fonts are skipped, and chosen ends as the last
    // one present, for a title that cannot be made to fit. With no font at all the result is null,
    // which drawTitle checks.
    for (font* f : {hud_large_font(), g_mainFont, g_smallFont}) {
        if (!f) continue;
        chosen = f;
        if (title_fits(f, *first, *second, TITLE_FULL_ROOM)) return f;
    }
    if (g_mainFont && reflow_title(g_mainFont, first, second, TITLE_FULL_ROOM)) return g_mainFont;
    return chosen;
}

void GameHud::drawTitle(int32_t x, int32_t y) {
    if (!hud_is_wide() || !game) return;
    const bool challenge = game->gameType == 0 && g_currentChallengeLevel;
    std::string first, second;
    font* f = hud_title_lines(
        get_text(challenge ? TEXT_CHALLENGE_GAME : TEXT_GAME_TYPE_NAMES + game->gameType), &first,
        &second);
    if (!f) return;
    // A single line is set 8 pixels lower to sit in the middle of the space for two. Type 0 has no
    // clock text, so its title moves up into that row: in the wide layout 57 - 24 = 33, next to
    // the clock row at 31.
    int32_t top = second.empty() ? y + 8 : y;
    if (game->gameType == 0) top = y - 24;
    set_font_rgb(f, 0x31696B);
    f->draw_text(hud_title_line_x(f, first.c_str(), x), top, first.c_str());
    if (!second.empty())
        f->draw_text(hud_title_line_x(f, second.c_str(), x), top + f->line_height() + 2,
                     second.c_str());
}

void GameHud::drawClockHands(int32_t x, int32_t y) {
    if (!game || !hourHand || !minuteHand) return;
    const double h = game->hourOfDay;
    // Hours past 12 need no reduction: 15.0 gives -630 degrees, the same direction as the -270 of
    // 3.0. Both angles are cut to whole degrees.
    const double hourAngle = -180 - static_cast<int>(h / 12.0 * 360.0);
    const double minuteAngle = -180 - static_cast<int>((h - std::floor(h)) * 360.0);
    const bool wide = hud_is_wide();
    int32_t hx = 0, hy = 0;
    if (wide) {
        set_viewport(x + 491, y + 17, 128, 96);
        // The focal length follows the viewport's width, as it does for
        // the full-screen narrow clock.
        handCamera->set_projection(128, 96, HAND_PROJECTION_DISTANCE * 128 / 640);
        handCamera->set_view(0, 0, -3000, 0.0f, 0.0f, 0.0f);
    } else {
        set_viewport(0, 0, 640, 480);
        handCamera->set_projection(640, 480, HAND_PROJECTION_DISTANCE);
        handCamera->set_view(0, 0, -6000, 0.0f, 0.0f, 0.0f);
        hx = -1060;
        hy = -1350;
    }
    static const int32_t kLight[3] = {0, 0, -90};
    const double angles[2] = {hourAngle, minuteAngle};
    obj_3d* hands[2] = {hourHand.get(), minuteHand.get()};
    for (int i = 0; i < 2; ++i) {
        hands[i]->viewCamera = handCamera.get();
        hands[i]->draw_lit(hx, hy, 0, kLight, angles[i], 90, 0);
    }
    // The hands were drawn through a viewport of their own; without this, whatever is drawn next
    // would be clipped and placed by it.
    reset_viewport();
}

void GameHud::drawOverlay(int32_t x, int32_t y) {
    if (actionFace >= 0 && actionFace < HUD_CLOCK_FACES && clockFaces[actionFace])
        clockFaces[actionFace]->draw(x + hud_clock_face_x(), y + hud_clock_face_y());
    if (!overlay) return;
    if (hud_is_wide()) {
        // Size and position are set on each draw, so an indicator started before a change of width
        // class still fits the face under it.
        overlay->width = 76;
        overlay->height = 70;
        overlay->draw(x + 514 + 3, y + 19 + 3);
    } else {
        overlay->width = 62;
        overlay->height = 62;
        overlay->draw(x + 163 + 2, y + 8 + 2);
    }
}

// The pane contents are brought up to date before anything is painted, and this happens even when
// the short form below is drawn.
int GameHud::draw(int32_t x, int32_t y) {
    updatePageRotation(x, y);
    updateInfoPane(x, y);
    refreshWideCatchList(x, y);
    const bool wide = hud_is_wide();
    int32_t rise = 0;
    const int32_t keyboardTop = screen_keyboard_top();
    const int32_t fieldBottom = (relay_client() || relay_host()) && chatInputField->active
                                    ? chatInputField->y + chatInputField->height
                                    : 0;
    // An active chat field reaches down to y = 90 + 200 = 290. If the screen keyboard starts at
    // 250, rise is 40, and the bar, clock text and title are drawn that much lower.
    if (fieldBottom > 0 && keyboardTop < fieldBottom) rise = fieldBottom - keyboardTop;
    if (rise > 0) {
        // The short form paints the chat, top bar, clock text and title, then returns; panes,
        // hands, menus and close button are left out. It still calls drawClockText, so the ticks
        // and the warning go on while someone types.
        drawChat(false);
        const int32_t dx = in_hole_view() && !wide ? rise / 10 : 0;
        const int32_t bx = x + dx + hud_top_bar_x(), by = y + rise + hud_top_bar_y();
        set_viewport(bx, by, wide ? 146 : 104, wide ? 76 : 33);
        if (topBar) topBar->draw(bx, by);
        reset_viewport();
        drawClockText(x + dx + (wide ? 95 : 100), y + rise + (wide ? 31 : 12));
        drawTitle(x + dx + hud_top_bar_x() + 8, y + rise + hud_clock_row_y() + 26);
        return 0;
    }
    if (topBar) topBar->draw(x + hud_top_bar_x(), y + hud_top_bar_y());
    mainPane->draw(mainPane->homeX, mainPane->homeY);
    infoPane->draw(infoPane->homeX, infoPane->homeY);
    if (wide) paneSet->drawAll();
    drawChat(false);
    drawClockText(x + (wide ? 95 : 100), y + (wide ? 31 : 12));
    drawTitle(x + hud_top_bar_x() + 8, y + hud_clock_row_y() + 26);
    // The hands and the progress indicator share one place on the bar, so one of them is drawn,
    // not both.
    if (overlayFinished())
        drawClockHands(x, y);
    else
        drawOverlay(x, y);
    if (closeSprite && closeSprite->visible) closeSprite->draw(0, 0);
    drawTeamMenus();
    if (chatIconShown()) {
        int32_t ix = 0, iy = 0;
        chatIconRect(&ix, &iy, nullptr, nullptr);
        sprite* icon = chatIcons[chatIconFrame == 1 ? 1 : 0].get();
        if (icon) icon->draw(ix, iy);
    }
    return 0;
}
