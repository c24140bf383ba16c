// The weather: seeded draws by month, the change queue and its schedule, the
// weather flag, the two blocks with malformed cases, the words and daylight.
#include <cstring>

#include "core/byte_reader.h"
#include "core/random.h"
#include "game_fixture.h"
#include "lake/lake_view.h"
#include "session_test_util.h"

namespace {

// The expected bounds for one month. Both temperature bounds are inclusive, and fogPercent is the
// share of draws expected to be foggy, not a limit for a single draw.
struct MonthRange {
    int32_t lowest, highest; // temperature with the sky shifts
    int32_t fogPercent;
};

TEST(Weather, SeededDrawsStayInTheMonthsRanges) {
    // The row index is the month number handed to randomize, so the order of the rows matters. Row
    // 3, for example, allows -29 to 0 degrees and expects fog in 5 of 100 draws.
    const MonthRange months[8] = {{-13, 5, 30}, {-15, 3, 30}, {-22, 1, 15}, {-29, 0, 5},
                                  {-23, 3, 5},  {-8, 3, 0},   {-6, 7, 10},  {-4, 9, 0}};
    // The fixed seed repeats the same draws on each run, so the share checks below cannot pass one
    // time and fail the next.
    pv_srand(12345);
    for (int32_t m = 0; m < 8; ++m) {
        SCOPED_TRACE(m);
        constexpr int DRAWS = 4000;
        int fog = 0, clear = 0;
        for (int i = 0; i < DRAWS; ++i) {
            WeatherState w;
            int sky = w.randomize(m);
            ASSERT_GE(sky, 1);
            ASSERT_LE(sky, 5);
            EXPECT_GE(w.temperature, months[m].lowest);
            EXPECT_LE(w.temperature, months[m].highest);
            EXPECT_GE(w.windDirection, 0);
            EXPECT_LE(w.windDirection, 7);
            EXPECT_GE(w.windStrength, 0);
            EXPECT_LE(w.windStrength, 8);
            EXPECT_EQ(w.value50, 50);
            // Fog and precipitation exclude each other: a foggy draw has to come out dry.
            if (w.fog) {
                ++fog;
                EXPECT_EQ(w.precipitation, 0);
            }
            if (sky == SKY_CLEAR) {
                ++clear;
                EXPECT_EQ(w.cloudiness, 2);
            }
        }
        // With 4000 draws one percent is 40 draws, so the tolerance of 2.5 lets the count stray by
        // 100. For a 30 percent month that means 1100 to 1300 foggy draws.
        EXPECT_NEAR(fog * 100.0 / DRAWS, months[m].fogPercent, 2.5);
        // January to May draw a clear sky three or four times in ten.
        if (m >= 3) EXPECT_NEAR(clear * 10.0 / DRAWS, m >= 5 ? 4.0 : 3.0, 0.3);
    }
}

TEST_F(GameTest, TheQueueHoldsTheWeatherThenOneChangeUnlessFoggy) {
    Game* game = newGame();
    pv_srand(99);
    int longDelays = 0;
    for (int i = 0; i < 300; ++i) {
        // Cleared on each pass, so that fog found after the call comes from this pass and not from
        // the one before.
        game->weather.fog = 0;
        game->scheduleWeather(nullptr, true, true);
        const WeatherChange* first = static_cast<WeatherChange*>(game->weatherQueue.itemAt(0));
        EXPECT_EQ(first->temperature, game->weather.temperature);
        EXPECT_EQ(first->cloudiness, game->weather.cloudiness);
        EXPECT_EQ(first->precipitation, game->weather.precipitation);
        // Delays are held in milliseconds but drawn in whole seconds, and stay below two hours.
        EXPECT_EQ(first->delayMs % 1000, 0);
        EXPECT_LT(first->delayMs, 7200 * 1000);
        // Counted before the fog branch leaves the pass, because the share below is taken over all
        // 300 passes. One third times three quarters is a quarter, or about 75 passes, give or
        // take 21.
        if (first->delayMs >= 1800 * 1000) ++longDelays;
        if (game->weather.fog) {
            // In fog no second change is queued, so the pass must end here before item 1 is read.
            EXPECT_EQ(game->weatherQueue.count, 1);
            continue;
        }
        ASSERT_EQ(game->weatherQueue.count, 2);
        const WeatherChange* second = static_cast<WeatherChange*>(game->weatherQueue.itemAt(1));
        EXPECT_EQ(second->delayMs, 1000);
        EXPECT_EQ(second->temperature, first->temperature);
    }
    // A third of the delays reach two hours; three quarters of those pass 30 min.
    EXPECT_NEAR(longDelays / 300.0, 0.25, 0.07);
}

TEST_F(GameTest, SteppingARecordNeverChangesAClearSkyOrHeavySnow) {
    Game* game = newGame();
    pv_srand(7);
    for (int32_t precipitation : {0, 2}) {
        WeatherState record;
        record.cloudiness = precipitation ? 0 : 2;
        record.precipitation = precipitation;
        // The result is not copied back into the record, so each pass steps from the same start.
        // The bound of 4 degrees is therefore for a single step, not for a drift that adds up over
        // 100 steps.
        for (int i = 0; i < 100; ++i) {
            game->scheduleWeather(&record, true, true);
            EXPECT_EQ(game->weather.cloudiness, record.cloudiness);
            EXPECT_EQ(game->weather.precipitation, precipitation);
            EXPECT_LE(std::abs(game->weather.temperature - record.temperature), 4);
            EXPECT_GE(game->weather.windStrength, 0);
        }
    }
}

TEST_F(GameTest, TheWeatherFlagFollowsSnowAndCold) {
    struct Case {
        const char* name;
        int32_t temperature, precipitation, flagBefore, flag;
    };
    // The rows work in contrast. Precipitation 1 sets the flag at -5 but the flag is cleared at 2
    // degrees, while precipitation 2 sets it even there. Dry weather sets it at -12, yet at -5
    // leaves it as it was.
    const Case cases[] = {
        {"snowing", -5, 1, 0, 1},
        {"bitter cold", -16, 0, 0, 1},
        {"cold, not stepped", -12, 0, 0, 1},
        {"mild keeps the flag", -5, 0, 1, 1},
        {"thaw clears it", 2, 1, 1, 0},
        {"heavy snow in a thaw", 2, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game* game = newGame();
        bindLake();
        WeatherState record;
        record.temperature = c.temperature;
        record.cloudiness = c.precipitation ? 0 : 2;
        record.precipitation = c.precipitation;
        record.weatherFlag = c.flagBefore;
        // With both switches off the record is taken as it stands, so the temperature in the table
        // is the one the flag is judged by, and just one change is queued.
        game->scheduleWeather(&record, false, false);
        EXPECT_EQ(game->weather.weatherFlag, c.flag);
        EXPECT_EQ(game->weatherQueue.count, 1);
        EXPECT_EQ(g_lake->game, game);
        // The lake goes before the next pass makes its own game and lake. Both pointers are nulled
        // with it, so neither still holds the address of a deleted lake.
        delete g_lake;
        g_lake = nullptr;
        game->boundLake = nullptr;
    }
}

TEST_F(GameTest, ChangesAreTakenOneAfterAnotherOnTheGameClock) {
    // The capture has to be in place before scheduling, since the line looked for below is logged
    // during that call.
    LogCapture log;
    Game* game = newGame();
    WeatherState record;
    record.cloudiness = 1; // half cloudy
    game->scheduleWeather(&record, false, true);
    EXPECT_NE(log.text().find("Weather change at (min) "), std::string::npos);
    WeatherChange* first = static_cast<WeatherChange*>(game->weatherQueue.itemAt(0));
    // The drawn delay is replaced by a known 60 s, so the clock steps below can be worked out
    // exactly.
    first->delayMs = 60000;
    WeatherChange* second = static_cast<WeatherChange*>(game->weatherQueue.itemAt(1));
    // Copied while the entry is still queued, because updateWeather takes entries out of the
    // queue. The assertion that follows matters too: if the coming clouds were also 1, the later
    // checks could not tell whether the change had happened.
    int32_t nextCloudiness = second->cloudiness;
    ASSERT_NE(nextCloudiness, 1);

    game->updateWeather(); // the first change: the same weather, for 60 s
    EXPECT_EQ(game->weatherQueue.count, 1);
    EXPECT_EQ(game->weather.cloudiness, 1);
    // Half of the 60000 ms passes, which leaves 30000 on the timer. The update that follows finds
    // the change not yet due and must leave the weather alone.
    advance(30000);
    EXPECT_EQ(game->weatherTimerOutput, 30000);
    game->updateWeather();
    EXPECT_EQ(game->weather.cloudiness, 1);
    advance(30000);
    game->updateWeather();
    EXPECT_EQ(game->weather.cloudiness, nextCloudiness);
    EXPECT_EQ(game->weatherQueue.count, 0);
    // The second change runs for its own 1000 ms. When that ends with the queue empty, there is
    // nothing left to time: the handle returns to 0 and the output to -1.
    advance(1000);
    game->updateWeather();
    EXPECT_EQ(game->weatherTimer, 0u);
    EXPECT_EQ(game->weatherTimerOutput, -1);

    // A stale handle is dropped and the next change timed afresh.
    game->scheduleWeather(&record, false, true);
    // Stands in for a handle that belongs to no running timer. The update must replace it and take
    // one of the two queued changes, which leaves one.
    game->weatherTimer = 12345;
    game->updateWeather();
    EXPECT_NE(game->weatherTimer, 12345u);
    EXPECT_EQ(game->weatherQueue.count, 1);
}

TEST_F(GameTest, AClientBringsTheHostsQueueIntoStep) {
    Game* game = newGame();
    WeatherState record;
    record.cloudiness = 0;
    record.precipitation = 1;
    game->scheduleWeather(&record, false, true);
    ASSERT_EQ(game->weatherQueue.count, 2);
    // Read before the sync, while the change is still item 1. Afterwards it moves up to item 0.
    int32_t secondPrecipitation =
        static_cast<WeatherChange*>(game->weatherQueue.itemAt(1))->precipitation;
    // The host's remaining time is given in seconds: 30 becomes 30000 on the timer. The first of
    // the two changes is dropped in the process.
    game->syncWeatherSchedule(1, 30);
    EXPECT_EQ(game->weatherQueue.count, 1);
    // The timer counts milliseconds, as the host's does, so the sky's
    // cross-fade toward the coming clouds stands where the host's stands:
    // 30 s before the change nine tenths of the way (1 - 30000 / 300000).
    EXPECT_EQ(game->weatherTimerOutput, 30000);
    const int32_t next = static_cast<WeatherChange*>(game->weatherQueue.itemAt(0))->cloudiness;
    const SkyBlend synced =
        sky_blend(game->weather.cloudiness, next, game->weatherTimerOutput, 1.0);
    EXPECT_NEAR(synced.weight[2], 0.9, 1e-6);
    advance(30000);
    game->updateWeather();
    EXPECT_EQ(game->weather.precipitation, secondPrecipitation);
    EXPECT_EQ(game->weatherQueue.count, 0);
}

// Writes one change as the 50-byte block used on the wire. Blocks carry their own size, so a
// message of several is simply one after another.
std::vector<uint8_t> change_block(const WeatherChange& c) {
    std::vector<uint8_t> b(WEATHER_CHANGE_BLOCK_SIZE);
    EXPECT_EQ(c.serialize(b.data()), 50);
    return b;
}

TEST_F(GameTest, ChangeBlocksReplaceTheQueueOnlyWhenAllAreGood) {
    WeatherChange a, b;
    a.delayMs = 5000;
    a.temperature = -7;
    a.windStrength = 3;
    a.windDirection = 5;
    a.cloudiness = 0;
    a.precipitation = 2;
    a.fog = 0;
    b.delayMs = 1000;
    b.fog = 1;
    std::vector<uint8_t> two = change_block(a);
    std::vector<uint8_t> tail = change_block(b);
    two.insert(two.end(), tail.begin(), tail.end());
    EXPECT_EQ(two[0], 50);
    EXPECT_EQ(std::vector<uint8_t>(two.begin() + 34, two.begin() + 50), std::vector<uint8_t>(16));

    Game* game = newGame();
    // Puts something in the queue to be replaced, so that a count of 2 below shows the old entries
    // went and the new ones were not just appended.
    game->scheduleWeather(nullptr, false, false);
    ASSERT_TRUE(game->receiveWeatherChanges(two.data(), two.size()));
    ASSERT_EQ(game->weatherQueue.count, 2);
    const WeatherChange* got = static_cast<WeatherChange*>(game->weatherQueue.itemAt(0));
    // The whole object is compared byte by byte, so fields left at their defaults have to arrive
    // intact as well.
    EXPECT_EQ(std::memcmp(got, &a, sizeof a), 0);
    EXPECT_EQ(static_cast<WeatherChange*>(game->weatherQueue.itemAt(1))->fog, 1);

    std::vector<uint8_t> one = change_block(a);
    // Only the size is altered, low byte first, and the 50 bytes of data stay. A size of 51 thus
    // claims one byte more than there is.
    auto with_size = [&](uint16_t size) {
        std::vector<uint8_t> v = one;
        v[0] = static_cast<uint8_t>(size);
        v[1] = static_cast<uint8_t>(size >> 8);
        return v;
    };
    std::vector<uint8_t> version1 = one;
    version1[2] = 1;
    // The first 50 bytes are a valid block here, yet the message must be refused as a whole.
    // Nothing may reach the queue until all of the data has been checked.
    std::vector<uint8_t> trailing = one;
    trailing.push_back(0);
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    const Case bad[] = {
        {"size 0 would never move on", with_size(0)},
        {"size below the record", with_size(49)},
        {"larger than what remains", with_size(51)},
        {"another version", version1},
        {"a stray byte after a good block", trailing},
        {"cut short", std::vector<uint8_t>(one.begin(), one.begin() + 30)},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(game->receiveWeatherChanges(c.data.data(), c.data.size()));
        EXPECT_EQ(game->weatherQueue.count, 2); // the queue stays as it was
    }
    EXPECT_TRUE(game->receiveWeatherChanges(nullptr, 0)); // nothing sent, nothing replaced
    EXPECT_EQ(game->weatherQueue.count, 2);
}

TEST(Weather, TheStoredBlockRoundTripsAndRefusesShortRecords) {
    WeatherState w;
    w.temperature = -14;
    w.windStrength = 7;
    w.windDirection = 2;
    w.cloudiness = 1;
    w.precipitation = 1;
    w.weatherFlag = 1;
    w.fog = 1;
    int32_t size = 0;
    // The caller owns the returned array, so the bytes are copied into a vector and the array is
    // freed with delete[].
    uint8_t* block = w.serialize(&size);
    ASSERT_EQ(size, 56);
    std::vector<uint8_t> bytes(block, block + size);
    delete[] block;
    EXPECT_EQ(load_le32(bytes.data()), 56u);
    EXPECT_EQ(load_le32(bytes.data() + 16), 50u);

    WeatherState back;
    EXPECT_EQ(back.deserialize(bytes.data(), bytes.size()), 56);
    EXPECT_EQ(std::memcmp(&back, &w, sizeof w), 0);

    std::vector<uint8_t> otherVersion = bytes;
    // The version follows the four size bytes. An unknown version still returns 56, so a reader
    // can step over the block, but the state keeps its default temperature of -2 and does not take
    // the stored -14.
    otherVersion[4] = 1;
    WeatherState kept;
    EXPECT_EQ(kept.deserialize(otherVersion.data(), otherVersion.size()), 56); // skipped
    EXPECT_EQ(kept.temperature, -2);
    // A size must cover the full 56-byte record and not exceed the data at hand: 0, 8 and 55 are
    // too small, 57 is one too many. Unlike another version, these return -1.
    for (uint32_t badSize : {0u, 8u, 55u, 57u}) {
        SCOPED_TRACE(badSize);
        std::vector<uint8_t> v = bytes;
        store_le32(v.data(), badSize);
        EXPECT_EQ(kept.deserialize(v.data(), v.size()), -1);
    }
}

TEST(Weather, WordsComeInTheCurrentLanguage) {
    TextTableFixture texts;
    weather_words_for_current_language();
    EXPECT_STREQ(g_windWords[8], "Calm");
    EXPECT_STREQ(g_precipitationWords[0], "No rain");
    EXPECT_STREQ(g_precipitationWords[4], "Heavy Rain");
    EXPECT_STREQ(g_cloudinessWords[2], "Clear sky");
    EXPECT_EQ(g_weatherWordsLanguage, LANG_ENGLISH);
    // Changing the table's language does not alter words already loaded; they change with the load
    // that follows.
    g_textTable->language = LANG_FINNISH;
    weather_load_texts();
    EXPECT_STREQ(g_cloudinessWords[2], get_text(1141));
    EXPECT_EQ(g_weatherWordsLanguage, LANG_FINNISH);

    // Making weather (as the cup generation worker does) leaves the words to
    // the thread that shows them; that one follows a change of language.
    g_textTable->language = LANG_ENGLISH;
    WeatherState w;
    w.setDefaults();
    EXPECT_EQ(w.temperature, WeatherState().temperature);
    EXPECT_EQ(g_weatherWordsLanguage, LANG_FINNISH);
    weather_words_for_current_language();
    EXPECT_STREQ(g_cloudinessWords[2], "Clear sky");
    EXPECT_EQ(g_weatherWordsLanguage, LANG_ENGLISH);
}

// Words taken from one text table outlive it and follow the next one, even
// in the same language: another game's table, another test's.
TEST(Weather, WordsOutliveTheTableTheyCameFromAndFollowTheNext) {
    std::string before;
    {
        TextTableFixture texts;
        weather_words_for_current_language();
        // Copied into a string of its own, so it can be checked after the table has gone.
        before = g_cloudinessWords[2];
    }
    EXPECT_EQ(before, "Clear sky");
    EXPECT_STREQ(g_cloudinessWords[2], "Clear sky") << "kept after its table went";
    TextTableFixture texts;
    // Same language, different text: comparing languages alone would not notice the new table, so
    // the words must be tied to the table as well.
    g_textTable->store(LANG_ENGLISH, new TextRecord(1141, "Cloudless"));
    weather_words_for_current_language();
    EXPECT_STREQ(g_cloudinessWords[2], "Cloudless") << "the words of the table now in use";
    EXPECT_STREQ(g_windWords[8], "Calm");
}

TEST(Daylight, FollowsTheMonthAndTheHour) {
    struct Case {
        int32_t month, day;
        double hour, level;
    };
    // Light climbs from 0.2 to 1.0 over an hour and a half and falls the same way. In month 3 the
    // climb starts at 7.0, so 7.75 is halfway: 0.2 + 0.75 / 1.5 * 0.8 = 0.6.
    const Case cases[] = {
        {3, 15, 8.5, 1.0},  {3, 15, 7.75, 0.6},
        {3, 15, 6.9, 0.2},  {3, 15, 7.0, 0.2},
        {3, 15, 15.5, 1.0}, {3, 15, 16.25, 0.6},
        {3, 15, 17.0, 0.2}, {3, 15, 3.0, 0.2},
        {7, 15, 7.0, 1.0},  {7, 15, 20.99, 1.0},
        {7, 15, 21.0, 1.0}, {7, 15, 6.25, 0.6},
        {0, 30, 10.0, 1.0}, {0, 30, 9.75, 0.2 + 1.25 * 2 / 3.0 * 0.8}, // day 30 is the next month's
        {2, 30, 9.0, 1.0},  {6, 1, 7.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << " " << c.hour);
        EXPECT_NEAR(daylight_level(c.month, c.day, c.hour), c.level, 1e-9);
    }
    // Months run from 0 to 7. Outside them the result is negative, which cannot be mistaken for a
    // light level, as the night's is 0.2.
    EXPECT_LT(daylight_level(8, 1, 12.0), 0.0);
    EXPECT_LT(daylight_level(-1, 1, 12.0), 0.0);
}

} // namespace
