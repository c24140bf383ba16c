// The HUD's message lines: everything the game tells the player during play
// apart from chat, appended to the main pane, each with the time it holds
// the pane before the rotating pages come back.
#include <cstdio>
#include <cstring>
#include <string>

#include "career/challenge/challenge_game.h"
#include "core/game_clock.h"
#include "core/random.h"
#include "core/text_table.h"
#include "lake/lake_file.h"
#include "render/font.h"
#include "session/game_hud.h"

namespace {

constexpr int HOLD_MS = 6000;
constexpr int HOLD_TEXT_MS = 5000;
constexpr int HOLD_LONG_MS = 30000;
constexpr int HOLD_NOTICE_LINE_MS = 1500;
constexpr int HOLD_NOTICE_EXTRA_MS = 2000;
constexpr uint32_t CHALLENGE_CHECK_DELAY_MS = 3000;
constexpr int CHALLENGE_NOTICE_LINES = 4;
constexpr int WIDE_MAIN_PANE_PAGE = 7;

font* large() {
    return hud_large_font();
}

font* large_bold() {
    // Falls back to the ordinary large font when the bold one is not loaded.
    return g_fontLg1b ? g_fontLg1b : large();
}

} // namespace

// Turns the HUD to the page with the main pane and starts its hold time anew. It writes no text,
// so callers may add theirs before or after it.
void GameHud::showMessages(int ms) {
    if (hud_is_wide()) {
        pageIndex = WIDE_MAIN_PANE_PAGE;
    } else {
        pageIndex = 0;
        catchPage = 0;
    }
    // checkChallengeTasks measures from the second start, so each message also puts off the next
    // challenge notice.
    periodStart[0] = periodStart[1] = g_gameTime.load();
    periodLength = ms;
    pageScratch = 0;
    pageWritten = 999;
}

void GameHud::showLines(int holdMs, font* f, uint32_t colour,
                        std::initializer_list<const char*> texts) {
    showMessages(holdMs);
    for (const char* t : texts) {
        mainPane->fnt = f;
        mainPane->addText(t, colour);
    }
    // The large font is put back so that text added later does not inherit a bold one.
    mainPane->fnt = large();
}

void GameHud::pushMainPaneSpacers(int lines) {
    mainPane->fnt = large();
    for (int i = 0; i < lines; ++i)
        mainPane->addText(" ", HUD_RULE_TEAL);
    showMessages(0);
}

// Returns the count from addText; a null text is written as an empty one.
int GameHud::showText(const char* text, uint32_t colour) {
    showMessages(HOLD_TEXT_MS);
    mainPane->fnt = large();
    return mainPane->addText(text ? text : "", colour);
}

int GameHud::showNotice(const char* text) {
    mainPane->fnt = large();
    mainPane->addText(" ", HUD_RULE_TEAL);
    // Wrapping is forced on for this text alone and the pane's own setting put back afterwards.
    const bool wrap = mainPane->wordWrap;
    mainPane->wordWrap = true;
    const int n = mainPane->addText(text ? text : "", HUD_NOTICE_BLUE);
    // The hold depends on the wrapped line count, so the text must be added first: three lines
    // hold the pane for 3 * 1500 + 2000 = 6500 ms.
    showMessages(n * HOLD_NOTICE_LINE_MS + HOLD_NOTICE_EXTRA_MS);
    mainPane->wordWrap = wrap;
    mainPane->addText(" ", HUD_RULE_TEAL);
    return n;
}

void GameHud::showQualified() {
    showLines(HOLD_MS, large(), HUD_INFO_GREEN, {get_text(1335), get_text(1336)});
}

void GameHud::showReturnWarning() {
    showLines(HOLD_MS, large(), HUD_INFO_GREEN, {get_text(1337)});
}

void GameHud::showCatchMessage(const char* text) {
    showLines(HOLD_MS, large(), HUD_INFO_GREEN, {text ? text : ""});
    // These come after showLines because showMessages sets the page fields itself.
    catchRefreshTime = 0;
    catchRefreshInterval = 10000;
    catchPage = 0;
}

void GameHud::showNameLine(const char* name, int textId) {
    showMessages(HOLD_MS);
    font* f = large();
    const char* text = get_text(textId);
    std::string line = std::string(name ? name : "") + " " + text;
    // When name and text together would reach the pane's width, the break is put between them
    // instead of wherever wrapping would fall. A line exactly as wide as the pane is split too.
    if (f && f->text_width(line.c_str()) >= hud_main_pane_width())
        line = std::string(name ? name : "") + "\n" + text;
    mainPane->fnt = f;
    mainPane->addText(line.c_str(), HUD_INFO_GREEN);
}

void GameHud::showDeparture(const char* name) {
    showNameLine(name, 1359);
}

void GameHud::showArrival(const char* name) {
    showNameLine(name, 1361);
}

void GameHud::showRecordsUpdate(int percent) {
    char line[300];
    // The doubled sign prints one percent sign, so 45 ends the line with (45 %).
    std::snprintf(line, sizeof line, "%s (%d %%)", get_text(1418), percent);
    showLines(HOLD_LONG_MS, large(), HUD_INFO_GREEN, {line});
}

void GameHud::showDrillHitBottom() {
    showLines(HOLD_MS, large(), HUD_RULE_TEAL, {get_text(1378), get_text(1379)});
}

void GameHud::showRejoinRestored() {
    showLines(HOLD_MS, large(), HUD_RULE_TEAL, {get_text(1436)});
}

// Seconds are padded to two digits, so 1 and 5 show as 1:05. With last set, the two numbers are
// ignored and a fixed text takes the place of the time.
void GameHud::showAreaChangeTime(int minutes, int seconds, bool last) {
    char line[300];
    if (last)
        std::snprintf(line, sizeof line, "%s\n%s", get_text(1437), get_text(1441));
    else
        std::snprintf(line, sizeof line, "%s\n%d:%02d", get_text(1437), minutes, seconds);
    showLines(HOLD_MS, large(), HUD_RULE_TEAL, {" ", line, " ", " "});
}

void GameHud::showNewArea(int minutes) {
    char line[300];
    std::snprintf(line, sizeof line, "%s %d %s", get_text(1439), minutes, get_text(1440));
    showLines(HOLD_MS, large(), HUD_RULE_TEAL, {" ", get_text(1438), line, " "});
}

// Turns a kind from 0 to 20 into the line to say. An empty string means there is nothing to say,
// and showSpeech then leaves the pane alone.
std::string hud_speech_text(int kind, int32_t* greetingIndex, int a, int b, int32_t bagCount) {
    auto quoted = [](const std::string& s) { return "\"" + s + "\""; };
    auto joined = [&](const char* a, const char* b) { return quoted(std::string(a) + " " + b); };
    switch (kind) {
    case 0: {
        // A greeting is used once: the index is set to -1 after it, and a negative or missing
        // index gives no line. The index picks one of three texts, so 7 gives 7 % 3 = 1 and text
        // 110; the second half is drawn at random.
        if (!greetingIndex || *greetingIndex < 0) return "";
        const int greeting = *greetingIndex % 3;
        *greetingIndex = -1;
        return joined(get_text(109 + greeting), get_text(112 + random_int(3)));
    }
    case 1:
        return quoted(get_text(115 + random_int(4)));
    case 2:
        return quoted(get_text(119));
    case 3: {
        // Needs both a species and a weight above zero. The result is a plain catch line without
        // quotes: the name, the weight such as 350g, and the bag count in brackets.
        if (a <= 0 || b <= 0) return "";
        char line[400];
        std::snprintf(line, sizeof line, "%s %dg (%s %d %s)", species_name(a), b, get_text(1320),
                      bagCount, get_text(1350));
        return line;
    }
    case 4:
        return quoted(get_text(1310));
    case 5:
        return quoted(get_text(1312 + random_int(3)));
    case 6:
        // Draws from the same texts as kind 5 and adds a closing phrase; kinds 14 and 16 do the
        // same for 13 and 15.
        return joined(get_text(1312 + random_int(3)), get_text(1317));
    case 7:
        return quoted(get_text(1306));
    case 8:
        return quoted(get_text(1311));
    case 9:
        return quoted(get_text(1318));
    case 10:
        return quoted(get_text(1319));
    case 11: // the texts carry the inch mark themselves
        return quoted(get_text(1380));
    case 12:
        return quoted(get_text(1381));
    case 13:
        return quoted(get_text(1315));
    case 14:
        return joined(get_text(1315), get_text(1317));
    case 15:
        return quoted(get_text(1316));
    case 16:
        return joined(get_text(1316), get_text(1317));
    case 17:
        return quoted(get_text(121));
    case 18:
        return quoted(get_text(122));
    case 19:
        return quoted(get_text(123));
    case 20:
        return quoted(get_text(120));
    default:
        return "";
    }
}

void GameHud::showSpeech(const char* name, bool speaksInHud, int32_t* greetingIndex,
                         int32_t bagCount, int kind, int a, int b) {
    // The range must match the cases of hud_speech_text, so a new kind has to be added in both
    // places. Leaving before the text is built also keeps the greeting unused when the speaker is
    // not shown in the HUD.
    if (!speaksInHud || kind < 0 || kind > 20) return;
    std::string text = hud_speech_text(kind, greetingIndex, a, b, bagCount);
    if (text.empty()) return;
    showSpeakerLine(name, text);
}

void GameHud::showSpeakerLine(const char* name, std::string text) {
    showMessages(HOLD_LONG_MS);
    mainPane->fnt = g_mainFont ? g_mainFont : large();
    mainPane->addText(" ", HUD_NOTICE_BLUE);
    char speaker[260];
    std::snprintf(speaker, sizeof speaker, "%s:", name ? name : "");
    mainPane->fnt = large();
    mainPane->addText(speaker, HUD_NOTICE_BLUE);
    const bool wrap = mainPane->wordWrap;
    mainPane->wordWrap = true;
    const size_t n = text.size();
    // Moves a closing full stop outside the quotes: "Hello." becomes "Hello". with the stop last.
    // The size test comes first because the text may be shorter than two characters.
    if (n >= 2 && text[n - 2] == '.' && text[n - 1] == '"') {
        text[n - 2] = '"';
        text[n - 1] = '.';
    }
    mainPane->addText(text.c_str(), HUD_NOTICE_BLUE);
    mainPane->wordWrap = wrap;
}

// Compares each goal with the state last announced and writes a notice for those newly achieved.
void GameHud::checkChallengeTasks() {
    ChallengeLevel* level = g_currentChallengeLevel;
    // On a change of level the goals already achieved are taken as announced, so they bring no
    // notice. This comes before the delay test, so the starting state is recorded even while a
    // message holds the pane.
    if (level != announcedLevel) {
        announcedLevel = level;
        for (int i = 0; i < 3; ++i)
            announced[i] = level ? level->goalSets[i].achieved : 0;
    }
    if (!level || g_gameTime.load() - periodStart[1] < CHALLENGE_CHECK_DELAY_MS) return;
    int written = 0;
    for (int i = 0; i < 3; ++i) {
        const uint8_t now = level->goalSets[i].achieved;
        if (now == announced[i]) continue;
        // A goal that falls back to not achieved is recorded too, so achieving it again is
        // announced again.
        announced[i] = now;
        if (!now) continue;
        // One blank line goes before the first notice only, and it counts towards the total.
        if (written == 0) {
            mainPane->fnt = large();
            written += mainPane->addText(" ", HUD_RULE_TEAL);
        }
        const bool wrap = mainPane->wordWrap;
        mainPane->wordWrap = true;
        mainPane->fnt = large();
        written += mainPane->addText(get_text(1394 + i), HUD_NOTICE_BLUE);
        mainPane->wordWrap = wrap;
        // This restarts the delay, but the loop goes on, so goals achieved together are all
        // announced in one pass.
        showMessages(HOLD_MS);
    }
    // Fills the block up to four lines: one notice on a single line makes two with its blank, so
    // two more blanks follow. Longer blocks get none.
    if (written > 0)
        for (int lines = written; lines < CHALLENGE_NOTICE_LINES; ++lines)
            mainPane->addText(" ", HUD_RULE_TEAL);
}

void hud_show_time_to_go_home() {
    if (g_hud) g_hud->showBoldLines({get_text(1326)});
}

void hud_show_competition_over() {
    if (g_hud) g_hud->showBoldLines({get_text(1328), get_text(1329)});
}

namespace {

// Looks the text up only when there is a HUD, so the functions below can be called at any time.
void rule_line(int id) {
    if (g_hud) g_hud->showRuleLine(get_text(id));
}

} // namespace

void hud_show_no_drill_on_ground() {
    rule_line(1330);
}
void hud_show_no_drill_in_start_area() {
    rule_line(1331);
}
void hud_show_fisherman_too_close() {
    rule_line(1332);
}
void hud_show_wait_for_start() {
    rule_line(1333);
}
void hud_show_hole_reserved() {
    rule_line(1334);
}

void hud_show_flashlight(bool on) {
    rule_line(on ? 1422 : 1420);
}

void hud_show_too_late_for_records() {
    if (g_hud) g_hud->showWarningLine(get_text(1419));
}

void GameHud::showBoldLines(std::initializer_list<const char*> texts) {
    showLines(HOLD_MS, large_bold(), HUD_NOTICE_BLUE, texts);
}

void GameHud::showRuleLine(const char* text) {
    showLines(HOLD_MS, large(), HUD_RULE_TEAL, {text});
}

void GameHud::showWarningLine(const char* text) {
    showLines(HOLD_MS, large(), HUD_WARNING_RED, {text});
}
