// The graphics start-up and teardown: the fonts and their sprites, the
// current fonts by screen width, the font folder, missing font files, the
// game session's release and the exit of a network client.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/graphics_startup.h"
#include "app/program_entry.h"
#include "app/startup_loader.h"
#include "core/debug_log.h"
#include "core/timer.h"
#include "fake_services.h"
#include "netplay/game_client.h"
#include "people/human.h"
#include "records/records.h"
#include "records/viewer/record_scene.h"
#include "render/camera.h"
#include "render/font.h"
#include "render/sprite.h"
#include "session/game_hud.h"
#include "session/in_game_camera.h"
#include "session/in_game_view.h"
#include "startup_test_env.h"

namespace {

namespace fs = std::filesystem;

// Runs the graphics start-up and its teardown against the global pointers they fill and clear. The
// tests choose fonts by screen width, load real font sprites through init_graph(), break or move
// font files in a copied installation, and take down a game session and a network client built
// from fakes. Nearly everything passes through globals, so a test that points them at its own
// locals must clear them before it ends. A second fixture further down boots the whole program and
// checks the same steps in their real order.
class GraphicsStartup : public StartupTest {};

TEST_F(GraphicsStartup, CurrentFontsFollowTheScreenWidth) {
    // These fonts live on the stack and are only compared by address; nothing is loaded into them.
    font large[3], small[3];
    for (int i = 0; i < 3; ++i) {
        g_largeFonts[i] = &large[i];
        g_smallFonts[i] = &small[i];
    }
    struct Case {
        int width, details3D;
        font* expectedSmall;
    };
    // Only the small font varies. At 1920 it is small[2] and at 1280 large[2], whatever Details3D
    // says; at 640 the detail level decides, 1 giving small[2] and 3 giving large[2].
    const Case cases[] = {
        {1920, 3, &small[2]}, {1920, 1, &small[2]}, {1280, 1, &large[2]},
        {1280, 3, &large[2]}, {640, 1, &small[2]},  {640, 3, &large[2]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " Details3D " << c.details3D);
        g_settings->screenWidth = c.width;
        g_settings->Details3D = c.details3D;
        select_fonts_for_resolution();
        EXPECT_EQ(g_largeFont, &large[0]);
        EXPECT_EQ(g_mediumFont, &large[1]);
        EXPECT_EQ(g_smallFont, c.expectedSmall);
    }

    // Without the large fonts the small sizes stand in.
    for (font*& f : g_largeFonts)
        f = nullptr;
    // At 1280 the small font was large[2] in the table above, so small[2] here can only come from
    // the fallback.
    g_settings->screenWidth = 1280;
    select_fonts_for_resolution();
    EXPECT_EQ(g_largeFont, &small[0]);
    EXPECT_EQ(g_mediumFont, &small[1]);
    EXPECT_EQ(g_smallFont, &small[2]);
    for (font*& f : g_smallFonts)
        f = nullptr;
    // The globals still point at the local fonts, which die with this test.
    g_largeFont = g_mediumFont = g_smallFont = nullptr;
}

TEST_F(GraphicsStartup, InitGraphMakesSeventeenFontsOnElevenSpritesAndReleaseFreesAll) {
    use_installation(PV2_GAME_DIR);
    g_settings->screenWidth = 1920;
    ASSERT_EQ(init_graph(), 0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(g_quitNow.load(), 0);

    font* named[] = {g_mainFont, g_isoFont,   g_fontW1,  g_fontW2,
                     g_fontW5b,  g_digitFont, g_fontLg1, g_fontLg1b};
    for (font* f : named) {
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->ready, 1);
        EXPECT_EQ(f->shadowOn, 1);
    }
    for (int i = 0; i < FONT_SPRITES_USED; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(g_fontSprites[i], nullptr);
        EXPECT_GT(g_fontSprites[i]->frames, 0);
        EXPECT_EQ(std::string(g_fontSprites[i]->fileName).rfind("gfx\\spr/fonts/", 0), 0u);
    }
    // The slot after the last used one stays empty, which pins the number of sprites loaded.
    EXPECT_EQ(g_fontSprites[FONT_SPRITES_USED], nullptr);

    // The sized fonts share one sprite per family; iso sizes have a copy of
    // their own.
    for (int i = 0; i < FONT_SIZES; ++i) {
        EXPECT_EQ(g_largeFonts[i]->glyphSprite, g_fontSprites[4]);
        EXPECT_EQ(g_isoFonts[i]->glyphSprite, g_fontSprites[5]);
        EXPECT_EQ(g_smallFonts[i]->glyphSprite, g_fontSprites[6]);
    }
    EXPECT_EQ(g_isoFont->glyphSprite, g_fontSprites[1]);
    // Both iso sprites could come from the same file, so the pointers are compared to show that
    // the sized fonts do not share the one of g_isoFont.
    EXPECT_NE(g_fontSprites[1], g_fontSprites[5]);
    EXPECT_STREQ(g_fontSprites[5]->fileName, "gfx\\spr/fonts/fnt_iso.spr");
    g_digitFont->mapSelector = 0; // the digits map has no letters
    EXPECT_EQ(g_digitFont->glyph_of('A'), FONT_NO_GLYPH);
    // Glyph numbers count from the space, character 32: '7' is 55, so its glyph is 23.
    EXPECT_EQ(g_digitFont->glyph_of('7'), '7' - 32);

    // Layout values of a few rows of the table.
    struct Row {
        font* f;
        float scale;
        int spacing, top, extra, shadowX, shadowY, layout2, layout3;
    };
    // Columns follow Row: scale, letter spacing, top offset, extra height, shadow x and y, then
    // layout[2] and layout[3]. A change to the font table in the program has to be repeated here.
    const Row rows[] = {
        {g_mainFont, 1.0f, 1, 0, 0, -1, 1, 0, 0},
        {g_isoFont, 1.0f, 0, 0, 0, -2, 2, 0, 0},
        {g_largeFonts[1], 0.43f, 2, 32, 0, -1, 1, 8, 4},
        {g_largeFonts[2], 0.3f, 3, 10, 0, -2, 2, 1, 3},
        {g_smallFonts[0], 1.62f, 1, 3, 1, -1, 1, 0, 0},
        {g_smallFonts[1], 1.45f, 0, 5, 2, -1, 1, 8, 4},
        {g_fontW5b, 1.0f, 0, 0, 0, -1, 1, 0, 0},
        {g_fontLg1, 1.0f, 1, 0, 0, -1, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scale);
        EXPECT_FLOAT_EQ(r.f->scale, r.scale);
        EXPECT_EQ(r.f->letterSpacing, r.spacing);
        EXPECT_EQ(r.f->topOffset, r.top);
        EXPECT_EQ(r.f->extraHeight, r.extra);
        EXPECT_EQ(r.f->shadowOffsetX, r.shadowX);
        EXPECT_EQ(r.f->shadowOffsetY, r.shadowY);
        EXPECT_EQ(r.f->layout[2], r.layout2);
        EXPECT_EQ(r.f->layout[3], r.layout3);
    }
    // The width was set to 1920 before init_graph(), so the real fonts follow the same rule as the
    // first test's table.
    EXPECT_EQ(g_smallFont, g_smallFonts[2]);

    ASSERT_NE(g_pointerSprite, nullptr);
    EXPECT_EQ(g_pointerSprite->frames, 1);
    EXPECT_EQ(g_pointerSprite->sheetsReady, 1);
    ASSERT_NE(g_gogSprite, nullptr);
    EXPECT_EQ(g_gogSprite->sheetsReady, 1);
    EXPECT_NE(g_camera, nullptr);
    EXPECT_NE(records_db, nullptr);
    EXPECT_EQ(g_inGameViewConstant, IN_GAME_VIEW_CONSTANT);

    release_graph();
    // The current fonts are aliases of sized fonts, as g_smallFont is of g_smallFonts[2] above.
    // They must be cleared along with their owners, or they would point at freed memory.
    for (font* f : {g_mainFont, g_isoFont, g_fontW1, g_fontW2, g_fontW5b, g_digitFont, g_fontLg1,
                    g_fontLg1b, g_largeFont, g_mediumFont, g_smallFont})
        EXPECT_EQ(f, nullptr);
    for (sprite* s : g_fontSprites)
        EXPECT_EQ(s, nullptr);
    EXPECT_EQ(g_pointerSprite, nullptr);
    EXPECT_EQ(g_gogSprite, nullptr);
    EXPECT_EQ(g_camera, nullptr);
    EXPECT_EQ(records_db, nullptr);
    EXPECT_EQ(g_menuMachine, nullptr);
    std::string log = read_file_bytes(g_logPath);
    // Both lines are searched as one string, so anything logged between them, such as a loading
    // error, fails the test.
    EXPECT_NE(log.find("at init_graph\r\nInit graph done.\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Surface Handler remaining items:\r\n"), std::string::npos);
}

TEST_F(GraphicsStartup, FontsComeFromFonts2OnlyWhenItsMainFontOpens) {
    std::string root = copy_installation({"gfx"});
    EXPECT_STREQ(font_folder(), "gfx\\spr/fonts/");

    // Another file alone in fonts2 does not choose it.
    fs::create_directories(root + "/gfx/spr/fonts2");
    fs::copy_file(root + "/gfx/spr/fonts/fnt_w1.spr", root + "/gfx/spr/fonts2/fnt_w1.spr");
    // Path lookups are cached, so each change on disk is followed by a clear; otherwise
    // font_folder() could answer from the earlier state.
    content_path_cache_clear();
    EXPECT_STREQ(font_folder(), "gfx\\spr/fonts/");

    // The folder goes first because fs::copy without an overwrite option throws on a file that
    // already exists, and fnt_w1.spr does.
    fs::remove_all(root + "/gfx/spr/fonts2");
    fs::copy(root + "/gfx/spr/fonts", root + "/gfx/spr/fonts2", fs::copy_options::recursive);
    content_path_cache_clear();
    EXPECT_STREQ(font_folder(), "gfx\\spr/fonts2/");
    init_graph();
    EXPECT_TRUE(boxes().empty());
    for (int i = 0; i < FONT_SPRITES_USED; ++i)
        EXPECT_EQ(std::string(g_fontSprites[i]->fileName).rfind("gfx\\spr/fonts2/", 0), 0u)
            << g_fontSprites[i]->fileName;
}

TEST_F(GraphicsStartup, AMissingFontFileShowsOneMissingFileBox) {
    const char* files[] = {"fnt.spr", "fnt_w1.spr", "fnt_small.spr", "fnt_lg1b.spr"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        std::error_code ec;
        // The last round's installation lacks a different file. Starting afresh leaves exactly one
        // missing each time.
        fs::remove_all(home.path + "/install", ec);
        std::string root = copy_installation({"gfx"});
        fs::remove(root + "/gfx/spr/fonts/" + name);
        content_path_cache_clear();
        // The round before left this at 1, which would hide a start-up that fails to set it.
        g_quitNow = 0;

        // The return value stays 0 even with a font missing; the failure shows only in the message
        // box and in g_quitNow.
        EXPECT_EQ(init_graph(), 0);
        auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Critical fault");
        EXPECT_EQ(shown[0].text, MISSING_FILE_TEXT);
        EXPECT_EQ(g_quitNow.load(), 1);
        // Teardown has to cope with a start-up that met a missing file, and it clears the globals
        // for the next round.
        release_graph();
    }
}

TEST_F(GraphicsStartup, FreeGameSessionUnlinksAndFreesTheGame) {
    ASSERT_NE(g_gameTimer = new Timer(), nullptr);
    g_game = new FakeGame();
    g_gameClient = new FakeGameClient();
    // The fake's constructor makes it connected; zero turns it into a client that is not
    // registered.
    g_gameClient->connectionState = 0;
    g_gameClient->linkedGame = g_game;
    g_iceWin = new IceWin();
    // This human is on the stack, so free_game_session() may drop the links to it but must not
    // delete it.
    human own;
    g_ownHuman = &own;
    g_iceWin->attachHuman(&own);
    g_iceWin->gameLink = g_game;
    int32_t out[3];
    // Each timer is given an address in the local array out, so none may outlive this test.
    for (int i = 0; i < 3; ++i)
        g_viewTimerHandles[i] = g_gameTimer->add(0, 10, 100000, &out[i], TIMER_KEEP);

    free_game_session();
    EXPECT_EQ(g_game, nullptr);
    EXPECT_EQ(g_ownHuman, nullptr);
    EXPECT_EQ(g_gameClient->linkedGame, nullptr);
    EXPECT_EQ(g_iceWin->attachedHuman, nullptr);
    EXPECT_EQ(g_iceWin->gameLink, nullptr);
    for (TimerHandle handle : g_viewTimerHandles)
        EXPECT_EQ(handle, 0u);
    // Zeroed handles alone would not prove that the timers are gone; the empty count does.
    EXPECT_EQ(g_gameTimer->usedCount(), 0);
    delete g_gameTimer;
    g_gameTimer = nullptr;
}

// A client whose host answers the unregistration after a few steps, or
// never; what it went through is reported when it is deleted.
struct ClientReport {
    // The -1 stands until the client's destructor writes here, so a client that is never deleted
    // fails even the case that expects 0 updates.
    int updates = -1;
    int unregisters = -1;
};

// Counts its steps through the base class and drops its connection once it has been asked to
// unregister and has taken stepsToLeave steps. Zero steps means it never leaves. The report is
// borrowed and must outlive the client.
class ExitingClient : public FakeGameClient {
public:
    ExitingClient(int stepsToLeave, ClientReport* report)
        : stepsToLeave_(stepsToLeave), report_(report) {}
    // release_graph() deletes the client before the test can look at it, so the counts are copied
    // out here.
    ~ExitingClient() override {
        report_->updates = updateCount;
        report_->unregisters = unregisterRequests;
    }
    int update() override {
        // The base step counts first, so this step is included: with stepsToLeave 3 the third call
        // sees 3 >= 3 and leaves.
        FakeGameClient::update();
        if (unregisterRequests > 0 && stepsToLeave_ > 0 && updateCount >= stepsToLeave_)
            connectionState = 0;
        return 0;
    }

private:
    int stepsToLeave_;
    ClientReport* report_;
};

TEST_F(GraphicsStartup, ARegisteredClientIsUnregisteredAndWaitedForAtMostASecond) {
    struct Case {
        int stepsToLeave;
        int32_t state;
        int minUpdates, maxUpdates;
        int unregisters;
    };
    // A second of 10 ms steps is 100, with one more allowed at the edge. The lower bound is only 1
    // because a loaded machine sleeps longer and fits fewer steps in.
    const Case cases[] = {
        {3, 2, 3, 3, 1},   // leaves the list on its third step
        {0, 2, 1, 101, 1}, // never answers: the wait ends after a second of 10 ms steps
        {3, 0, 0, 0, 0},   // not registered: nothing to leave
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stepsToLeave << " state " << c.state);
        ClientReport report;
        g_gameClient = new ExitingClient(c.stepsToLeave, &report);
        g_gameClient->connectionState = c.state;
        release_graph();
        EXPECT_EQ(g_gameClient, nullptr);
        EXPECT_EQ(report.unregisters, c.unregisters);
        EXPECT_GE(report.updates, c.minUpdates);
        EXPECT_LE(report.updates, c.maxUpdates);
    }
}

} // namespace

namespace {

// Drives the program through app_init() and app_frame() instead of calling the graphics functions
// directly.
class StartupBoot : public ProgramTest<AppTestHome> {};

TEST_F(StartupBoot, BootsToTheMenusRunsTheLoaderAndReleasesInOrder) {
    ASSERT_TRUE(app_init());
    ASSERT_EQ(app_frame(), APP_FRAME_GO_ON);
    EXPECT_EQ(g_appMode, APP_MODE_MENUS);
    ASSERT_NE(g_mainFont, nullptr);
    EXPECT_EQ(g_mainFont->ready, 1);
    EXPECT_NE(g_smallFont, nullptr);
    EXPECT_NE(g_pointerSprite, nullptr);
    EXPECT_NE(g_camera, nullptr);
    EXPECT_NE(records_db, nullptr);

    // The first menu state polls the loading until it is done.
    for (int frame = 0; frame < 2000 && g_startupLoadingState != STARTUP_LOADING_DONE; ++frame)
        ASSERT_EQ(app_frame(), APP_FRAME_GO_ON) << read_file_bytes(home.logPath());
    // The loop also ends after 2000 frames, so this tells a finished load from one that got stuck.
    ASSERT_EQ(g_startupLoadingState, STARTUP_LOADING_DONE);
    EXPECT_TRUE(platform::message_box_take_shown().empty());
    EXPECT_NE(g_hud, nullptr);
    EXPECT_NE(g_iceWin, nullptr);

    // The state change is only requested here; the next frame carries it out, shuts down and
    // reports the quit.
    g_menuMachine->currentState->goToState(MENU_QUIT);
    EXPECT_EQ(app_frame(), APP_FRAME_QUIT);
    EXPECT_EQ(g_appMode, APP_MODE_SHUTDOWN);
    for (const void* p :
         {static_cast<const void*>(g_mainFont), static_cast<const void*>(g_smallFont),
          static_cast<const void*>(g_pointerSprite), static_cast<const void*>(g_camera),
          static_cast<const void*>(records_db), static_cast<const void*>(g_hud),
          static_cast<const void*>(g_iceWin), static_cast<const void*>(g_menuMachine)})
        EXPECT_EQ(p, nullptr);
    std::string log = read_file_bytes(home.logPath());
    size_t done = log.find("Init graph done.\r\n");
    size_t released = log.find("Surface Handler remaining items:\r\n");
    size_t closed = log.find("Application closed succesfully.\r\n");
    // These checks come before the order is compared: npos is the largest size_t, so a missing
    // later line would otherwise pass as coming last.
    ASSERT_NE(done, std::string::npos);
    ASSERT_NE(released, std::string::npos);
    ASSERT_NE(closed, std::string::npos);
    EXPECT_LT(done, released);
    EXPECT_LT(released, closed);
}

} // namespace
