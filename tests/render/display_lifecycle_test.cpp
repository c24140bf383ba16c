// The display device's creation, re-creation, retries, the fatal stop, the
// lost-surface recovery and its log lines, on the recording backend.

#include <cstring>

#include "display_test_util.h"
#include "platform/window.h"

namespace {

using namespace platform;
using namespace display_test;

// Attempts create_directdraw made so far, and how many of the first ones
// get a device that cannot be created.
int g_attempts = 0;
int g_failingAttempts = 0;

// Runs as g_directDrawCreatedHook, once per creation attempt. With g_failingAttempts at 3, calls 1
// to 3 arm failures and call 4 leaves the object alone, so the set-up succeeds on the fourth
// attempt.
void fail_device_creation(DirectDraw* directDraw) {
    ++g_attempts;
    if (g_attempts <= g_failingAttempts) {
        // Both device kinds have to fail, since a single armed failure would leave the other kind
        // free to succeed within the same attempt.
        directDraw->InjectFailure(D3DFailPoint::CreateTnLHalDevice, 1);
        directDraw->InjectFailure(D3DFailPoint::CreateHalDevice, 1);
    }
}

// Runs the cases without a window. The counters, the shown boxes and the box answer live outside
// the fixture, so they are reset around each test.
class DisplayLifecycle : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        use_recording();
        g_attempts = 0;
        g_failingAttempts = 0;
        // Taking the boxes empties the list, so the box counts in a test start from none.
        message_box_take_shown();
        message_box_set_answer(IDOK);
    }
    void TearDown() override {
        message_box_set_answer(0);
        DisplayTest::TearDown();
    }
};

TEST_F(DisplayLifecycle, LogsTheSetUpAndLeavesTheDeviceInItsDefaultStates) {
    reinit_directx();
    ASSERT_NE(g_d3dDevice, nullptr);
    std::string missing;
    // Each search starts where the last match ended, so other log lines may lie in between, and
    // the dashed line listed twice has to occur twice.
    EXPECT_TRUE(lines_in_order(
        log(),
        {"Waiting directX to become free again..", "---------------------", "Enumerating displays:",
         "---------------------", "Window size selected: 1280x720.", "ZBuffer bitdepth:  16",
         "3D Device caps:", "HWTRANSFORMANDLIGHT:  YES", "BACK_CULLING:         YES",
         "USER_CLIPPLANES:      6", "LIGHTS:               8", "W_BUFFER:             NO",
         "Z_BUFFER:             YES", "DirectX renitialized succesfully!"},
        &missing))
        << missing << "\n"
        << log();
    EXPECT_EQ(count_of(log(), "No HW z-buffer support"), 0);
    EXPECT_TRUE(g_deviceCaps.zBuffer && g_deviceCaps.zTestOn && g_deviceCaps.hwTransformAndLight);
    EXPECT_EQ(g_backBufferWidth, 1280.0f);
    EXPECT_EQ(g_backBufferHeight, 720.0f);
    EXPECT_TRUE(g_deviceGuid == IID_IDirect3DTnLHalDevice);

    // The states the new device gets, in order, and the one clear at the end.
    std::vector<std::string> expected = {
        "SetRenderState(7, 1)",  // z test (through the cache)
        "SetRenderState(23, 4)", // z compare less-or-equal
        "SetMaterial",
        "SetRenderState(22, 1)", // no culling
        "SetRenderState(137, 0)",
        "SetRenderState(9, 2)",
        "SetRenderState(41, 0)",
        "SetRenderState(27, 0)",
        "SetRenderState(19, 5)",
        "SetRenderState(20, 6)",
        "SetTextureStageState(0, 18, 2)",
        "SetTextureStageState(0, 16, 2)",
        "SetTextureStageState(0, 17, 2)",
        "SetTextureStageState(0, 16, 2)",
        "SetTextureStageState(0, 17, 1)",
        "SetTextureStageState(0, 12, 3)",
        "Clear(0x1, 0x00c0c0c0, 1)",
    };
    // The whole list is compared, so an added, missing or reordered call fails here, even a
    // repeated one such as the two writes of stage state 16.
    EXPECT_EQ(calls(), expected);
    uint32_t value = 0;
    g_d3dDevice->GetTextureStageState(0, D3DTSS_MINFILTER, &value);
    EXPECT_EQ(value, D3DTFN_POINT); // the last filter value wins
}

TEST_F(DisplayLifecycle, ClearsTheNewDeviceToTheDaylightColourAtDusk) {
    struct Case {
        double level, r, g, b;
        const char* clear;
    };
    // At level 1.0 the light colour is ignored. Below that, each channel is 192 times its share,
    // truncated: 0.5 gives 96 (0x60), and 0.3 gives 57.6, so 57 (0x39). The level itself does not
    // scale the result, as the 0.0 row shows.
    const Case cases[] = {
        {1.0, 0.2, 0.2, 0.2, "Clear(0x1, 0x00c0c0c0, 1)"}, // full day: grey
        {0.5, 1.0, 0.5, 0.25, "Clear(0x1, 0x00c06030, 1)"},
        {0.0, 0.1, 0.2, 0.3, "Clear(0x1, 0x00132639, 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clear);
        g_lightLevel = c.level;
        g_lightColour = LightColour{c.r, c.g, c.b};
        reinit_directx();
        ASSERT_FALSE(calls().empty());
        EXPECT_EQ(calls().back(), c.clear);
    }
}

TEST_F(DisplayLifecycle, RetriesAFailingDeviceAndGivesUpWithTheErrorBox) {
    struct Case {
        int failing;
        int stillWaiting;
        bool works;
    };
    // The second row fails one whole series, waits once and succeeds on the sixth attempt of the
    // next, which needs more than five attempts per series. The 1000 must not be less than
    // attempts times series, or the last row would find a working device. Its final series ends in
    // the box instead of another wait, hence the minus one.
    const Case cases[] = {
        {3, 0, true},
        {DISPLAY_ATTEMPTS_PER_SERIES + 5, 1, true},
        {1000, DISPLAY_SERIES_BEFORE_FATAL - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        // An earlier pass may have left no settings object. TearDown deletes whichever one is
        // current, and deleting null does nothing.
        if (!g_settings) g_settings = new Settings();
        // The counts below are per case, so the success line logged by the previous case must not
        // be in the log any more.
        debug_log_write_header();
        g_attempts = 0;
        g_failingAttempts = c.failing;
        g_directDrawCreatedHook = fail_device_creation;
        // DisplayTest::SetUp put the retry sleep at 0 ms, which keeps the many failing attempts
        // quick.
        reinit_directx();

        std::string text = log();
        EXPECT_EQ(count_of(text, "Still waiting..\r\n"), c.stillWaiting);
        std::vector<ShownMessageBox> boxes = message_box_take_shown();
        if (c.works) {
            EXPECT_EQ(g_attempts, c.failing + 1);
            EXPECT_NE(g_d3dDevice, nullptr);
            EXPECT_EQ(count_of(text, "DirectX renitialized succesfully!"), 1);
            EXPECT_TRUE(boxes.empty());
        } else {
            // A bounded number of series, then the box, and nothing is left.
            EXPECT_EQ(g_attempts, DISPLAY_ATTEMPTS_PER_SERIES * DISPLAY_SERIES_BEFORE_FATAL);
            EXPECT_EQ(g_d3dDevice, nullptr);
            EXPECT_EQ(g_directDraw, nullptr);
            EXPECT_EQ(g_backBuffer, nullptr);
            EXPECT_EQ(count_of(text, "DirectX renitialized succesfully!"), 0);
            EXPECT_NE(text.find("DirectX initialization failed at: CreateDevice\r\n"),
                      std::string::npos);
            // Stops the test on a wrong count, because boxes[0] is read next.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].title, "ERROR");
            // The bytes c3 a4 are the UTF-8 form of "ä". The "o" after them is not a hex digit, so
            // the escape ends there.
            EXPECT_EQ(boxes[0].text, "Grafiikkaohjaimen alustus ep\xc3\xa4onnistui, ohjelma "
                                     "suljetaan. (CreateDevice FAILED)");
        }
    }
}

TEST_F(DisplayLifecycle, AnUnavailableResolutionFallsBackToTheLowestAvailableOne) {
    struct Case {
        int resolution;
        uint8_t available[RESOLUTION_COUNT];
        int chosen;
        float width, height;
    };
    // Lowest means the lowest index, not the smallest picture: with 5 and 6 available the choice
    // is 5 at 1920 x 1080, although 6 is 640 x 480. An available choice stays even when a lower
    // index is free, and -1 is handled like an unavailable one.
    const Case cases[] = {
        {3, {1, 0, 0, 0, 0, 1, 1}, 0, 1280, 720}, // 3 is written first, 0 is saved
        {6, {1, 0, 0, 0, 0, 1, 1}, 6, 640, 480},
        {0, {0, 0, 0, 0, 0, 1, 1}, 5, 1920, 1080},
        {-1, {0, 0, 1, 0, 0, 0, 0}, 2, 1280, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resolution);
        g_settings->Resolution = c.resolution;
        std::memcpy(g_settings->resolutionAvailable, c.available, sizeof c.available);
        ASSERT_TRUE(g_settings->writeSettingsFile());
        // Cleared so that a flag still set after the set-up can come from nothing but an unsaved
        // change of index.
        g_settings->settingsChanged = 0;
        reinit_directx();
        ASSERT_NE(g_d3dDevice, nullptr);
        EXPECT_EQ(g_settings->Resolution, c.chosen);
        EXPECT_EQ(g_backBufferWidth, c.width);
        EXPECT_EQ(g_backBufferHeight, c.height);
        EXPECT_EQ(g_settings->screenWidth, static_cast<int>(c.width));
        // A changed index is saved at once.
        EXPECT_EQ(g_settings->settingsChanged, 0);
        // The flag would also be 0 if nothing had ever set it, so the file itself has to show the
        // chosen name.
        std::string saved = read_file_bytes(g_settings->settingsPath);
        EXPECT_NE(saved.find(std::string("Resolution = ") + RESOLUTION_NAMES[c.chosen] + "\r\n"),
                  std::string::npos)
            << saved;
    }
}

TEST_F(DisplayLifecycle, NoAvailableResolutionEndsWithTheErrorBox) {
    std::memset(g_settings->resolutionAvailable, 0, sizeof g_settings->resolutionAvailable);
    reinit_directx();
    EXPECT_EQ(g_d3dDevice, nullptr);
    // The set-up stops before a size is picked, so its log line must be absent.
    EXPECT_EQ(count_of(log(), "Window size selected"), 0);
    std::vector<ShownMessageBox> boxes = message_box_take_shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("(Window size FAILED)"), std::string::npos) << boxes[0].text;
}

TEST_F(DisplayLifecycle, TheDisplayListSkipsTheDefaultDisplayAndHoldsTen) {
    g_displayCount = 0;
    char description[300];
    // 299 letters and a terminator, longer than a list entry keeps.
    std::memset(description, 'd', sizeof description - 1);
    description[sizeof description - 1] = 0;
    // DirectDraw passes a null GUID for the default display. The enumeration goes on, but nothing
    // is stored.
    EXPECT_EQ(display_enum_callback(nullptr, description, nullptr, nullptr, nullptr), DDENUMRET_OK);
    EXPECT_EQ(g_displayCount, 0);
    for (int i = 0; i < DISPLAY_LIST_SIZE; ++i) {
        GUID guid{static_cast<uint32_t>(i), 0, 0, {}};
        char name[16];
        std::snprintf(name, sizeof name, "Screen %d", i);
        int answer =
            display_enum_callback(&guid, i == 3 ? description : name, nullptr, nullptr, nullptr);
        // The entry that fills the list is stored and also ends the enumeration: for i = 9, 10 <
        // 10 is false, so the answer is cancel.
        EXPECT_EQ(answer, i + 1 < DISPLAY_LIST_SIZE ? DDENUMRET_OK : DDENUMRET_CANCEL);
    }
    EXPECT_EQ(g_displayCount, DISPLAY_LIST_SIZE);
    // The 299 letters are cut to 199.
    EXPECT_EQ(std::strlen(g_displayList[3].description), 199u);
    EXPECT_EQ(g_displayList[9].guid.Data1, 9u);
    GUID extra{99, 0, 0, {}};
    // A call after the list is full changes nothing and answers cancel again.
    EXPECT_EQ(display_enum_callback(&extra, description, nullptr, nullptr, nullptr),
              DDENUMRET_CANCEL);
    EXPECT_EQ(g_displayCount, DISPLAY_LIST_SIZE);
    std::string text = log();
    EXPECT_NE(text.find("1. Screen 0\r\n"), std::string::npos);
    EXPECT_NE(text.find("10. Screen 9\r\n"), std::string::npos);
    // Entry 3 was logged under its long description, so one name fewer contains "Screen".
    EXPECT_EQ(count_of(text, "Screen"), DISPLAY_LIST_SIZE - 1);
}

TEST_F(DisplayLifecycle, TheSixteenBitZBufferFormatIsKeptOnceOffered) {
    struct Case {
        std::vector<uint32_t> offered;
        uint32_t chosen;
    };
    // Once 16 is seen, a later 32 does not replace it. Without 16, 32 wins over 24 in either
    // order.
    const Case cases[] = {
        {{24, 16, 32}, 16},
        {{16, 32}, 16},
        {{24, 32}, 32},
        {{32, 24}, 32},
    };
    for (const Case& c : cases) {
        ZBufferChoice choice;
        for (uint32_t depth : c.offered) {
            DDPIXELFORMAT format;
            format.dwFlags = DDPF_ZBUFFER;
            format.dwZBufferBitDepth = depth;
            zbuffer_format_callback(&format, &choice);
        }
        DDPIXELFORMAT colour; // not a z-buffer format: ignored
        colour.dwFlags = DDPF_RGB;
        colour.dwRGBBitCount = 8;
        // Offered last, so that a colour format taken by mistake would overwrite the choice and
        // show up below.
        zbuffer_format_callback(&colour, &choice);
        EXPECT_EQ(choice.depth, c.chosen);
    }
}

TEST_F(DisplayLifecycle, LostSurfacesAreRetriedEachFrameAndTheDeviceIsMadeAgain) {
    reinit_directx();
    ASSERT_NE(g_directDraw, nullptr);
    uint32_t frames = g_presentedFrames;
    g_directDraw->SimulateSurfacesLost();
    // Two failures make the first two presents fail to restore and the third succeed.
    g_directDraw->InjectFailure(D3DFailPoint::RestoreAllSurfaces, 2);

    EXPECT_TRUE(present_frame());
    EXPECT_TRUE(present_frame());
    EXPECT_EQ(g_restoringSurfaces, 1);
    std::string text = log();
    // Two restores failed but one line was logged: the message marks the start of the retrying,
    // not each try.
    EXPECT_EQ(count_of(text, "Restore all surfaces failed. Retrying..\r\n"), 1);
    EXPECT_EQ(count_of(text, "Surfaces Restored."), 0);

    EXPECT_TRUE(present_frame());
    text = log();
    EXPECT_EQ(g_restoringSurfaces, 0);
    EXPECT_EQ(count_of(text, "Surfaces Restored.\r\n"), 1);
    // One line comes from the set-up at the top of the test, the other from the device made again
    // after the restore.
    EXPECT_EQ(count_of(text, "DirectX renitialized succesfully!"), 2);
    EXPECT_NE(g_d3dDevice, nullptr);
    // Frames are counted even while the surfaces are lost.
    EXPECT_EQ(g_presentedFrames, frames + 3);

    // The new device presents again, without further restores.
    clear_calls();
    EXPECT_TRUE(present_frame());
    std::vector<D3DCall> made = g_directDraw->CallLog()->calls();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].kind, D3DCallKind::PrimaryBlt);
    // The source must be the back buffer made with the new device, as g_backBuffer was replaced
    // during the recovery.
    EXPECT_EQ(made[0].source, g_backBuffer->Id());
    EXPECT_EQ(count_of(log(), "Restore all surfaces failed"), 1);
}

TEST_F(DisplayLifecycle, ReleaseClearsEveryObjectAndLeavesTheDisplayChangeCountAlone) {
    reinit_directx();
    // Set to a known value so that any change made by the release shows.
    g_displayChangesExpected = 0;
    EXPECT_TRUE(release_directx());
    EXPECT_EQ(g_directDraw, nullptr);
    EXPECT_EQ(g_direct3D, nullptr);
    EXPECT_EQ(g_d3dDevice, nullptr);
    EXPECT_EQ(g_primarySurface, nullptr);
    EXPECT_EQ(g_backBuffer, nullptr);
    EXPECT_EQ(g_zBuffer, nullptr);
    EXPECT_EQ(g_displayChangesExpected, 0);
    EXPECT_TRUE(release_directx()); // twice is harmless
    EXPECT_EQ(device_begin_scene(), -1);
    uint32_t frames = g_presentedFrames;
    // Without a device, presenting still reports success and counts the frame.
    EXPECT_TRUE(present_frame());
    EXPECT_EQ(g_presentedFrames, frames + 1);
}

TEST_F(DisplayLifecycle, ScreenScaleIsTheBackBufferOverTheLogicalSize) {
    reinit_directx();
    float x = 0, y = 0;
    get_screen_scale(&x, &y);
    EXPECT_FLOAT_EQ(x, 1.0f);
    EXPECT_FLOAT_EQ(y, 1.0f);
    // The back buffer stays 1280 wide, so halving the logical width gives 1280 / 640 = 2.
    g_settings->screenWidth = 640;
    // Either output may be null, and so may both.
    get_screen_scale(&x, nullptr);
    EXPECT_FLOAT_EQ(x, 2.0f);
    get_screen_scale(nullptr, nullptr);
}

TEST(DisplayLetterbox, BarsAreTheShareOfTheDisplayHeightTheLogicalScreenLeavesFree) {
    struct Case {
        int index, client, bar;
    };
    // The bar is a fixed share of the client height, not a fixed number of pixels. Index 2 leaves
    // 304 of 1024 rows free, half of that is 0.1484 of the height, and a client of 512 gets 76.
    const Case cases[] = {
        {0, 720, 0},                    // 1280 x 720 shows the whole height
        {2, 1024, 152},                 // (1024 - 720) / 1024 x 0.5 x 1024
        {2, 512, 76},   {2, 1000, 148}, // 148.4 truncated
        {4, 1080, 135}, {6, 480, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        int height = 0, logicalHeight = 0;
        // Just the two heights matter for the bars, so the widths are passed as null.
        resolution_sizes(c.index, nullptr, &height, nullptr, &logicalHeight);
        EXPECT_EQ(letterbox_bar_height(height, logicalHeight, c.client), c.bar);
    }
}

} // namespace
