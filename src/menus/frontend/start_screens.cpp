/*
 * Shows the start picture, starts the menu music, waits for the start-up loader and then picks the
 * first real screen. The start screen polls the loader and remembers an early tap; once loading is
 * done, runStartSequence sets up the host's profile, gathers the facts, lets startup_decide choose
 * the road and copies its follow-up states into the globals. startup_decide works on the facts
 * alone and touches no global, so its choices can be traced case by case.
 */
#include "menus/frontend/start_screens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "career/profiles/campaign_manager.h"
#include "career/profiles/campaign_player.h"
#include "core/debug_log.h"
#include "core/input.h"
#include "core/program_hooks.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "menus/frontend/damaged_data_notice.h"
#include "menus/frontend/frontend_globals.h"
#include "menus/frontend/question_dialog.h"
#include "netplay/web/play_log.h"
#include "records/records.h"
#include "render/font.h"
#include "sound/sound_system.h"
#include "ui/states/menu_background.h"
#include "ui/states/menu_placeholder_state.h"
#include "ui/states/menu_screen.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu_input.h"

namespace {

constexpr int KEY_ESC = 27;
// The start picture under the first two states.
constexpr const char* START_PICTURE = "alku";
constexpr uint16_t START_BAR_COLOUR = 0x9598;

// The menu music, looped at 0.75, unless it is off or already playing.
void start_menu_music() {
    // Missing settings count as music on. Both start states call this, and the check of the
    // running instance keeps the second call from starting the loop anew; a failed play is stored
    // as 0, so the next call tries again.
    if (!g_soundSystem || (g_settings && !g_settings->MusicEnabled)) return;
    if (g_menuMusicInstance > 0 && !g_soundSystem->isFinished(g_menuMusicInstance)) return;
    const int32_t id = g_soundSystem->play(menu_music_choice(), true, 0, false, 0.75, 0.0);
    g_menuMusicInstance = id > 0 ? id : 0;
}

// State 0: the start picture and the music, then the start screen at once.
class AddonPackageState : public MenuScreen {
public:
    AddonPackageState() : MenuScreen(MENU_LOAD_ADDON_PACKAGE) {}

    void enter() override {
        menu_background_enter(START_PICTURE);
        start_menu_music();
        goToState(MENU_START_SCREEN);
    }
    // enter has already asked for the next state, so nothing is left to do here.
    void execute() override {}

protected:
    void drawOwnTransition() override {
        menu_state_render_background(this);
        drawPointerLast();
    }
};

class StartScreenState : public MenuScreen {
public:
    StartScreenState() : MenuScreen(MENU_START_SCREEN) {}
    ~StartScreenState() override { exit(); }

    void enter() override {
        menu_background_enter(START_PICTURE);
        start_menu_music();
        playlog_init();
        startTime_ = ui_game_time();
    }

    void execute() override {
        drawScreenBase();
        drawControllerStatus();

        // A lake check run does not ask the loader: progress stays at 100, so neither the bar nor
        // the tap text appears and the check is asked for in the first running frame.
        int progress = 100;
        if (!g_lakeCheckRun) progress = program_startup_loading_progress();
        if (g_startOptions.autoHost) skip_ = true;

        const int32_t w = settings_screen_width(), h = settings_screen_height();
        const uint32_t now = ui_game_time();
        if (progress < 100 && now - startTime_ > START_BAR_DELAY_MS) {
            // A tap during loading is only remembered in skip_; the start sequence runs in the
            // first frame that sees progress at 100.
            if (tapOrEsc()) skip_ = true;
            // At 800 by 600 the bar is 288 wide and 12 high, with its corner at 256, 570.
            const int32_t barW = static_cast<int32_t>(0.36 * w);
            const int32_t barH = static_cast<int32_t>(0.02 * h + 0.5);
            draw_progress_bar((w - barW) / 2, static_cast<int32_t>(0.95 * h), barW, barH,
                              progress / 100.0, START_BAR_COLOUR);
        }
        if (progress >= 100 && !g_lakeCheckRun) showTapText(now, w, h);

        if (g_fontLg1) {
            // Light letters on a black shadow read over the dark spruces and
            // the snow alike. 15 pixels from the bottom, higher when the
            // font's line and its shadow need more, so that the whole text
            // stays on the screen.
            g_fontLg1->set_color(VERSION_TEXT_RGB[0], VERSION_TEXT_RGB[1], VERSION_TEXT_RGB[2]);
            g_fontLg1->begin_shadow_default();
            g_fontLg1->draw_text(5, std::min(h - 15, h - g_fontLg1->line_height() - 4),
                                 "v1.9.3 XP");
            g_fontLg1->end_shadow();
        }
        program_draw_save_failure_warning();

        if (progress >= 100) {
            if (g_lakeCheckRun) {
                g_nextAfterLakeCheck = MENU_PRELOADING_LAKES;
                goToState(MENU_CHECK_LAKES);
            } else if (skip_ || tapOrEsc()) {
                runStartSequence();
            }
        }
        drawPointerLast();
    }

    void exit() override {
        // The timer was given the address of pulseValue_, so it must be removed before this object
        // goes; the destructor's call of exit sees to that. The resets below let a second visit
        // begin afresh.
        if (pulse_ && g_gameTimer) g_gameTimer->remove(pulse_);
        pulse_ = 0;
        pulseStarted_ = false;
        pulseShown_ = 220;
        pulseStepAt_ = 0;
        skip_ = false;
    }

protected:
    // While fading in: Esc or a click asks to skip; the start time is kept.
    void drawOwnTransition() override {
        // Only the first key of the queue is looked at. Esc is used up here; without a click,
        // another key goes back to the front, so the next reader finds the keys in their order.
        const int key = key_queue_pop();
        if (key == KEY_ESC || ui_left_click())
            skip_ = true;
        else if (key)
            key_queue_push_front(key);
        menu_state_render_background(this);
        drawPointerLast();
        // Set anew in each frame of the fade, so the 500 ms before the progress bar count from its
        // end and not from enter.
        startTime_ = ui_game_time();
    }

private:
    bool tapOrEsc() {
        if (ui_left_click()) return true;
        return menu_escape_pressed() != 0;
    }

    void showTapText(uint32_t now, int32_t w, int32_t h) {
        // The first call only starts the pulse and sets the start time anew, so the 20 seconds
        // until the screen goes on by itself run from the end of loading, not from the start of
        // the screen.
        if (!pulseStarted_) {
            pulseStarted_ = true;
            if (g_gameTimer)
                pulse_ = g_gameTimer->add(220, 100, START_PULSE_MS, &pulseValue_,
                                          TIMER_CURVE_PULSE | TIMER_RESTART | TIMER_KEEP);
            startTime_ = now;
            return;
        }
        font* f = g_largeFont;
        if (f) {
            const char* text = get_text(29);
            if (now - pulseStepAt_ >= START_PULSE_STEP_MS) {
                pulseStepAt_ = now;
                pulseShown_ = std::clamp<int32_t>(pulseValue_, 0, 255);
            }
            // pulseShown_ lies within 0 to 255, so the cast loses nothing. Two colour parts follow
            // the pulse and the third stays at 200: the text goes from (220, 220, 200) to (100,
            // 100, 200) and back.
            const uint8_t v = static_cast<uint8_t>(pulseShown_);
            f->set_color(v, v, 200);
            f->draw_text((w - f->text_width(text)) / 2, h * 95 / 100 - 5 - f->line_height(), text);
        }
        // execute looks at skip_ after this call, so the start sequence runs in the same frame.
        if (now - startTime_ >= START_AUTO_CONTINUE_MS) skip_ = true;
    }

    static void drawControllerStatus() {
        const int32_t text = program_controller_status_text();
        if (!text || !g_isoFont) return;
        const char* line = get_text(text);
        g_isoFont->set_color(255, 255, 255);
        g_isoFont->draw_text(settings_screen_width() - g_isoFont->text_width(line) - 20, 20, line);
    }

    void runStartSequence() {
        // The host profile comes first because startup_gather_facts counts the profiles: one made
        // here already leads startup_decide into its profile branch.
        startup_host_profile();
        const StartupFacts facts = startup_gather_facts();
        player_name_fill_default();
        const StartupRoad road = startup_decide(facts);
        g_nextAfterRecordsCleared = road.nextAfterRecordsCleared;
        g_nextAfterNetRecordsInfo = road.nextAfterNetRecordsInfo;
        g_nextAfterTerms = road.nextAfterTerms;
        g_nextAfterBugReport = road.nextAfterBugReport;
        g_nextAfterLakeCheck = road.nextAfterLakeCheck;
        // A data file found damaged is told of first; the crash question,
        // when there is one, follows it.
        const bool notice =
            !facts.host &&
            damaged_data_notice_start(road.askCrashQuestion ? g_nextAfterBugReport : road.next,
                                      road.askCrashQuestion);
        // This fills the dialog's request even when the terms come first: nextAfterTerms is then
        // MENU_QUESTION, and the dialog finds the request waiting. With a notice the one set of
        // request fields is the notice's, so the question must not be written over it.
        if (road.askCrashQuestion && !notice)
            menu_ask(183, 184, -1, QUESTION_YES_NO, MENU_SEND_BUG_REPORT, g_nextAfterBugReport);
        if (road.turnResetNoteOn && g_settings) {
            g_settings->RecordsResetedNoteOnStartup = 1;
            g_settings->settingsChanged = 1;
            g_settings->commit();
        }
        goToState(notice ? MENU_QUESTION : road.next);
    }

    uint32_t startTime_ = 0;
    bool skip_ = false;
    bool pulseStarted_ = false;
    TimerHandle pulse_ = 0;
    int32_t pulseValue_ = 220;
    // The value drawn, taken from the pulse once a step.
    int32_t pulseShown_ = 220;
    uint32_t pulseStepAt_ = 0;
};

} // namespace

void startup_host_profile() {
    const StartOptions& o = g_startOptions;
    if (!o.autoHost || !o.hostPlayerName[0] || !g_settings || !g_settings->campaignManager) return;
    CampaignManager* m = g_settings->campaignManager;
    CampaignPlayer* p = nullptr;
    for (CampaignPlayer* q : m->players)
        if (std::strcmp(q->name, o.hostPlayerName) == 0) {
            p = q;
            break;
        }
    if (!p) {
        p = m->createPlayer();
        p->setName(o.hostPlayerName);
    }
    if (o.profileExtraFlag) {
        char nationality[20];
        // Longer text is cut to 19 bytes and the closing zero.
        std::snprintf(nationality, sizeof nationality, "%s", o.profileExtraText);
        p->setNationality(nationality);
    }
    // Signing in needs both the login and its password; no option fills
    // them, so without both the profile keeps its account state.
    if (o.accountLogin[0] && o.accountPassword[0]) {
        p->setMail(o.accountLogin);
        p->setPassword(o.accountPassword);
        p->accountState = ACCOUNT_KNOWN;
    }
    p->dirty = 1;
    g_settings->commit();
}

// Starts from state 2 everywhere, and a later check puts its screen in front of the road found so
// far. With one profile, a waiting crash report, a report service and terms not accepted, next
// goes from MENU_CAMPAIGN_STARTUP_SELECT to MENU_QUESTION to MENU_LICENSE_AGREEMENT;
// nextAfterTerms ends as MENU_QUESTION and nextAfterBugReport as MENU_CAMPAIGN_STARTUP_SELECT.
StartupRoad startup_decide(const StartupFacts& f) {
    StartupRoad r;
    if (f.profileCount > 0) {
        r.nextAfterRecordsCleared = r.nextAfterNetRecordsInfo = r.nextAfterTerms =
            r.nextAfterBugReport = MENU_CAMPAIGN_STARTUP_SELECT;
        r.next = MENU_CAMPAIGN_STARTUP_SELECT;
    } else if (f.host) {
        r.next = MENU_CHECK_LAKES;
        r.nextAfterLakeCheck = MENU_LAN_SERVER_SELECT_PLAYERS;
        r.nextAfterBugReport = MENU_CHECK_LAKES;
    }
    // Nothing is offered for sending without a report service.
    if (f.crashText && f.reportHost && !f.host) {
        r.askCrashQuestion = true;
        r.next = MENU_QUESTION;
    }
    // A fresh reset counts in this run too, before the setting is saved. When the terms or the
    // crash question keep the note from showing, runStartSequence still saves the setting, so a
    // later start can show it.
    if (f.recordsResetMark) r.turnResetNoteOn = true;
    const bool noteOn = f.resetNoteSetting || r.turnResetNoteOn;
    if (!f.termsAccepted && !f.host) {
        // The terms come first; whatever was next follows them.
        r.nextAfterTerms = r.next;
        r.next = MENU_LICENSE_AGREEMENT;
    } else if (noteOn && f.resetNoteForLanguage && !r.askCrashQuestion) {
        r.next = MENU_RECORDS_CLEARED;
    }
    return r;
}

// Without settings the terms count as not accepted, no report service is set and the profile count
// stays 0.
StartupFacts startup_gather_facts() {
    StartupFacts f;
    f.host = g_startOptions.autoHost != 0;
    f.hostPlayerName = g_startOptions.hostPlayerName[0] != 0;
    f.crashText = !g_crashReportFile.empty();
    f.reportHost = g_settings && g_settings->services.netReportHost[0] != 0;
    if (g_settings) {
        if (g_settings->campaignManager && g_gameDataCareer &&
            g_gameDataCareer->campaignProfileCount)
            f.profileCount = g_gameDataCareer->campaignProfileCount(g_settings->campaignManager);
        f.resetNoteSetting = g_settings->RecordsResetedNoteOnStartup != 0;
        f.termsAccepted = g_settings->LicenseAccepted != 0;
    }
    Records* records = merged_records ? merged_records : records_db;
    if (records) {
        f.recordsResetMark = records->oldRecordsCleared != 0;
        // The note names the text export of the old records in the language
        // shown: the Finnish one in Finnish, else the English one.
        const bool finnish = !g_settings || g_settings->Language == 0;
        f.resetNoteForLanguage =
            !(finnish ? records->exportPathFinnish : records->exportPathEnglish).empty();
    }
    return f;
}

void start_picture_preload() {
    menu_background_preload(START_PICTURE);
}

State* start_screens_create(int32_t id) {
    if (id == MENU_LOAD_ADDON_PACKAGE) return new AddonPackageState();
    return new StartScreenState();
}
