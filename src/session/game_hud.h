#pragma once
// GameHud: the in-game head-up display over the lake view and the ice-hole
// view. One exists for the whole run: made by the start-up loader with the
// HUD bar, rebound to every new game by hud_start_game, freed by the
// graphics release. It shows the top bar with the clock (two 3D hands, or
// an action face with a filling pie while a timed action runs), the clock
// text and, on wide screens, the game-type title; the main message pane,
// the info pane and on wide screens the four catch-list panes; the close
// button in the top-left corner. The screen classes: wide from 1280 px,
// very wide from 1920 px (the top group moves right by 330 px).

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/pair_map.h"
#include "core/timer.h"
#include "people/people_hud.h"
#include "session/bot_chat_script.h"
#include "session/message_pane.h"

class ChallengeLevel;
class camera;
class font;
class human;
class obj_3d;
class pussi;
class sprite;
class Game;
class PieIndicator;
class TextArea;
class menu;
class Cup;
class NetRecordsImprovements;

constexpr int32_t HUD_CLOCK_FACES = 5;
constexpr int32_t HUD_CHAT_HISTORY_MAX = 50;
constexpr int32_t HUD_VERY_WIDE_ORIGIN_X = 330;

// Colours of the message lines.
constexpr uint32_t HUD_NOTICE_BLUE = 0x30309F;
constexpr uint32_t HUD_RULE_TEAL = 0x31696B;
constexpr uint32_t HUD_INFO_GREEN = 0x106F10;
constexpr uint32_t HUD_WARNING_RED = 0x9F3030;

// Screen classes of the logical screen width (no settings: narrow).
bool hud_is_wide();
bool hud_is_very_wide();

// Layout by screen class, relative to the group origin.
int hud_main_pane_x();
int hud_main_pane_y();
int hud_main_pane_width();
int hud_main_pane_height();
// The game-type title drawn at x: its two lines (cut at the line break,
// trimmed, flowed anew when a line fits no font) and their font (the large
// HUD font, or a smaller one when a line is too wide to be centred), where a
// line starts, and how far right of x a line may reach.
font* hud_title_lines(const char* text, std::string* first, std::string* second);
int32_t hud_title_line_x(font* f, const char* line, int32_t x);
int32_t hud_title_room_right();
int hud_info_pane_x();
int hud_info_pane_y();
int hud_info_pane_width();
int hud_info_pane_height();
int hud_top_bar_x();
int hud_top_bar_y();
int hud_clock_row_y();
int hud_clock_face_x();
int hud_clock_face_y();

class GameHud : public PeopleHud {
public:
    GameHud();
    virtual ~GameHud();
    GameHud(const GameHud&) = delete;
    GameHud& operator=(const GameHud&) = delete;

    // (Re)loads the top bar, the hands and the clock faces for the screen
    // width and lays the panes out again.
    void loadTopBarGraphics();
    void layoutTopBar(int32_t originX);
    // Lays the chat and message panes out again for the screen size (after
    // a change of the display mode or the language).
    void resetPanes() { layoutPanes(); }

    // ---- team-captain and spectator menus (hud_team_menus.cpp) ----
    // The team-captain game's member row and command menu, built afresh.
    void buildTeamMenus();
    // Makes member index (0 the own human) the selected one; -1 none.
    void selectTeamMember(int32_t index);
    // The human of a member button: 0 the own human, k the k-th teammate.
    human* teamMember(int32_t index);
    // The selected member's human (null when none); the selected index.
    int32_t selectedTeamMember(human** out);
    // 0, 3 a click handled or the selection changed, 4 the pointer on an item.
    int updateTeamMenus();
    void updateCommandMenuStates(human* member);
    void buildSpectatorMenu();
    // 0, 5 a click, 6 the pointer on an item.
    int updateSpectatorMenu();
    void drawTeamMenus();

    // ---- chat (hud_chat.cpp) ----
    // The chat takes part: a network game or a cup that chats.
    bool chatPresent() const;
    // The per-frame chat step: received lines, the chat keys, the input; 0.
    int updateChat();
    void updateChatVisibility();
    void addChatLine(const char* sender, const char* text, uint32_t senderColour,
                     uint32_t textColour);
    void showChatPane();
    void hideChatPane();
    void toggleChatPane();
    void restartChatAutoHide();
    void cycleChatMode();
    void toggleChatAddresses();
    bool isCursorOnChatPane();
    void setChatPaneRect(int32_t width, int32_t height, int32_t x, int32_t y, int32_t barX,
                         int32_t barThickness, int32_t wheelMode, double barFraction);
    void setChatInputRect(int32_t x, int32_t y, int32_t width, int32_t lines, bool growUp,
                          uint32_t inputColour, uint32_t background, int32_t resultsValue);
    // The chat pane's scroll bar: its thumb and both track lines (0xRRGGBB).
    void setChatBarColours(uint32_t thumb, uint32_t trackLines);
    // The catch bag the panels list, from its first page.
    void showCatchList(pussi* bag);
    bool isOverTopBar(int x, int y);

    // ---- panels (hud_panels.cpp) ----
    void updatePageRotation(int32_t x, int32_t y);
    void updateInfoPane(int32_t x, int32_t y);
    void refreshWideCatchList(int32_t x, int32_t y);
    // Page writers: -1 nothing to show, else 0 (or 1 where said).
    int showTaskPage(int task, bool reminder);
    int showGameTypePage(bool force);
    int showCatchPage();
    int showBiggestFishPage();
    int showAreaPage();
    void addSpacers(int count);
    void restartCatchList();
    void writeWideCatchList();
    // False for the own bag; else true with the shown member's name.
    bool viewedMemberName(std::string* out);
    void updateBotChat();
    // The network-record improvements of the current lake, in orange in the
    // chat pane; the client or the host hands over its record.
    void showRecordImprovements(const NetRecordsImprovements* record);

    // ---- intermediate results (hud_results.cpp) ----
    void setResultsTimer(bool on, int32_t seconds);
    void resultsTimeLeft();
    void computeIntermediateResults();
    // True when results were shown this frame.
    bool updateResultsCountdown();
    void showIntermediateResults();

    // The frame step: 0 nothing, 2 the pointer is on the chat icon, 3..6
    // team and spectator menu results; 2 and 3 mean the HUD took the pointer.
    int update();
    // Draws the HUD with the group origin at (x, y); 0.
    int draw(int32_t x, int32_t y);
    bool isCursorOnCloseButton();
    // The pixel lies on the top bar, a pane or the close button.
    bool coversPoint(int x, int y);

    // Timed actions: the face (0..4) and a pie that fills over the duration.
    void startOverlay(int32_t face, int32_t durationMs);
    bool overlayFinished();

    // The sent chat lines, at most 50, with a cursor.
    void addChatHistory(const char* text);
    const char* chatHistoryPrevious();
    const char* chatHistoryNext();

    void drawChat(bool always);
    void chatIconRect(int32_t* x, int32_t* y, int32_t* w, int32_t* h);
    bool isCursorOnChatIcon();
    // A chatting cup's chat icon shows while the pane is out of view.
    bool chatIconShown();

    // Messages (the message period and the main pane's lines).
    virtual void showMessages(int ms);
    // Five " " spacers, then an immediate rotation step.
    virtual void pushMainPaneSpacers(int lines);
    virtual void showNewArea(int minutes);
    virtual void showQualified();
    virtual void showDeparture(const char* name);
    void showArrival(const char* name);
    void showReturnWarning();
    void showCatchMessage(const char* text);
    // What a person on the ice says (kinds 0..20), when it speaks in the HUD:
    // a blank, "name:", and the words in quotes (the greeting once only).
    void showSpeech(const char* name, bool speaksInHud, int32_t* greetingIndex, int32_t bagCount,
                    int kind, int a, int b) override;
    // A speaker line ("name:") and words already in quotes, shown as the
    // speech is; a full stop before the closing quote moves behind it.
    void showSpeakerLine(const char* name, std::string text) override;
    // The lines written.
    int showText(const char* text, uint32_t colour);
    int showNotice(const char* text);
    void showRecordsUpdate(int percent);
    void showDrillHitBottom() override;
    void showRejoinRestored();
    void showAreaChangeTime(int minutes, int seconds, bool last);
    void checkChallengeTasks();
    void showBoldLines(std::initializer_list<const char*> texts);
    void showRuleLine(const char* text);
    void showWarningLine(const char* text);

    // The clock text's second: plays the tick and shows the return warning.
    // The text and its colour for this frame.
    void clockText(char* out, size_t size, uint32_t* rgb);

    int32_t chatPaneState = 0;
    int32_t skyIndexShown = -1;
    int32_t originX = 0, originY = 0;
    int32_t lastClockSecond = 0;
    std::unique_ptr<sprite> closeSprite;
    std::unique_ptr<sprite> topBar;
    std::unique_ptr<sprite> weatherSprite;
    std::unique_ptr<sprite> windSprite;
    std::unique_ptr<MessagePane> mainPane;
    std::unique_ptr<MessagePaneSet> paneSet;
    std::unique_ptr<MessagePane> infoPane;
    std::unique_ptr<MessagePane> chatPaneView;
    std::unique_ptr<TextArea> chatInputField;
    uint32_t chatColours[3] = {0x30309F, 0x3030FF, 0xE6E664};
    int32_t teamMenuPos[2] = {0, 0};
    int32_t spectatorMenuPos[2] = {0, 0};
    // A spectating client shows its spectator menu (set with the bar's
    // items for spectators, cleared when the bar's sub-menu closes).
    uint8_t spectatorMenuShown = 0;
    Game* game = nullptr;
    std::unique_ptr<obj_3d> hourHand, minuteHand;
    std::unique_ptr<camera> handCamera;
    pussi* followedBag = nullptr; // the catch bag the HUD lists
    uint32_t catchRefreshTime = 0;
    uint32_t infoChangeTime = 0;
    uint32_t periodStart[2] = {0, 0};
    int32_t periodLength = 0;
    int32_t catchRefreshInterval = 0;
    int32_t pageIndex = 0;
    int32_t pageWritten = 0;
    int32_t catchPage = 0, catchPageCount = 0;
    int32_t pageScratch = 0;
    int32_t infoContent = 0;
    uint8_t qualifiedShown = 0;
    int32_t chatMode = 0;
    uint8_t chatShown = 0;
    int32_t chatSlideOffset = 0;
    int32_t chatArea[4] = {10, 470, 670, 20};
    int32_t chatIconFrame = 0;
    std::vector<std::string> chatHistory;
    int32_t historyCursor = -1;
    TimerHandle resultsTimer = 0;
    int32_t resultsCountdown = 0;
    std::unique_ptr<PieIndicator> overlay;
    std::unique_ptr<sprite> clockFaces[HUD_CLOCK_FACES];
    int32_t actionFace = 0;
    std::unique_ptr<sprite> chatIcons[2];
    int32_t selectedMember = -1;
    uint8_t holeView = 0; // the ice-hole view shows (set by the mode machine)
    // ---- chat ----
    std::string chatBuffer; // the input's text when last read, at most 500
    uint8_t typing = 0;     // the player is composing a line
    TimerHandle slideTimer = 0, autoHideTimer = 0;
    int32_t resultsDisplay = 0; // the results screens' word
    int32_t chatResultsValue = 0;
    // ---- panels ----
    BotChatScript botChat;
    TimerHandle botChatTimer = 0;
    int32_t botChatCountdown = 0;
    // ---- team and spectator menus ----
    std::unique_ptr<menu> memberMenu, commandMenu, spectatorMenu;
    uint8_t commandMenuShown = 0;
    int32_t teamMenuResult = 0, spectatorMenuResult = 0;
    // ---- intermediate results: at most ten (key, score) in standings order ----
    int32_t resultsScoreKind = 0;
    PairMap results;
    int32_t resultsSecondsLeft = 0;
    // Raised at every showing of the standings (a host sends each one on).
    int32_t resultsShownCount = 0;
    // The level whose task flags were last announced, and those flags.
    ChallengeLevel* announcedLevel = nullptr;
    uint8_t announced[3] = {0, 0, 0};

private:
    void layoutPanes();
    void drawClockHands(int32_t x, int32_t y);
    void drawOverlay(int32_t x, int32_t y);
    void drawTitle(int32_t x, int32_t y);
    void drawClockText(int32_t x, int32_t y);
    // Writes lines into the main pane with the period, in the large HUD font.
    void showLines(int holdMs, font* f, uint32_t colour, std::initializer_list<const char*> texts);
    void showNameLine(const char* name, int textId);
};

extern GameHud* g_hud;

// The words of a speech kind; "" when the kind says nothing (a greeting
// already given, a catch report without fish). a and b: species and grams.
std::string hud_speech_text(int kind, int32_t* greetingIndex, int a, int b, int32_t bagCount);

// Binds the HUD to g_game at the start of every game.
void hud_start_game();
void hud_reset_after_display_change();

void hud_show_time_to_go_home();
void hud_show_competition_over();
void hud_show_no_drill_on_ground();
void hud_show_no_drill_in_start_area();
void hud_show_fisherman_too_close();
void hud_show_wait_for_start();
void hud_show_hole_reserved();
void hud_show_too_late_for_records();
void hud_show_flashlight(bool on);

// The pointer lies on the info pane, the main pane or the wide pane set.
bool hud_is_cursor_on_panes();
// The press state of the team command menu and of the spectator menu, as
// menu::press_state: 0 when absent or nothing latched; outKind 1 a left and
// 2 a right release over one of their items, else 0.
int hud_command_menu_press_state(int* outKind);
int hud_spectator_menu_press_state(int* outKind);
// The chat layouts of the lake view and of the ice-hole view.
void hud_layout_chat();
void hud_layout_chat_icewin();
// The main pane's heading at the start of play.
void hud_show_game_heading();
// A member's button label and the label length and name budget of a row.
std::string team_member_label(const char* name, int32_t length);
int32_t team_label_length(const std::vector<std::string>& names, int32_t budget, bool veryWide);
int32_t team_name_budget(int32_t members, bool wide, bool veryWide);
