#pragma once
// The weather of a game and the light of the day. A WeatherState is drawn
// for the season or taken from a cup race; queued WeatherChanges replace it
// during play. The weather travels to network clients as 50-byte change
// blocks and is stored with cup races as a 56-byte block. Daylight follows
// the time of day through a table by season month.
//
// Months are season months 0..7 (October..May); hours are times of day.

#include <cstddef>
#include <cstdint>

// Wind directions 0 north .. 7 north-west; cloudiness 0 cloudy, 1 half
// cloudy, 2 clear; precipitation 0 none, 1 light snow, 2 heavy snow.
struct WeatherState {
    int32_t temperature = -2; // degrees Celsius
    int32_t windStrength = 1; // metres per second, 0..8
    int32_t value50 = 50;     // stored and sent, never changed by the weather
    int32_t windDirection = 6;
    int32_t cloudiness = 2;
    int32_t precipitation = 0;
    int32_t weatherFlag = 0; // the ice kind: set from precipitation and cold
    int32_t fog = 0;
    int32_t spare = 0; // the stored block's version word

    // What the lake reads of the weather the game set: the snow on the
    // ground is the snowfall (1 light, 2 heavy: the snowy scenery), and the
    // ice kind is the weather flag (1 slippery ice).
    int32_t snowOnGround() const { return precipitation; }
    int32_t iceKind() const { return weatherFlag; }

    // The defaults above, then the weather words.
    void setDefaults();
    // Draws a weather for the month; returns the sky type 1..5.
    int randomize(int32_t monthIndex);
    // A new 56-byte block (free with delete[]) and its size.
    uint8_t* serialize(int32_t* sizeOut) const;
    // Reads a 56-byte block of a buffer of `available` bytes: the values when
    // the version is 0. Returns the size to skip (the block's size field), or
    // -1 for a block shorter than its record or than the buffer allows.
    int32_t deserialize(const void* block, size_t available);
};

// Sky types: 1 clear, 2 half cloudy, 3 cloudy, 4 light snow, 5 heavy snow.
constexpr int32_t SKY_CLEAR = 1;
constexpr int32_t SKY_HALF_CLOUDY = 2;
constexpr int32_t SKY_CLOUDY = 3;
constexpr int32_t SKY_LIGHT_SNOW = 4;
constexpr int32_t SKY_HEAVY_SNOW = 5;

// The sky type of a cloudiness and precipitation (1 for odd pairs).
int32_t sky_type_of(int32_t cloudiness, int32_t precipitation);
// The cloudiness and precipitation of a sky type 1..5; others change nothing.
void apply_sky_type(int32_t sky, int32_t* cloudiness, int32_t* precipitation);

constexpr int32_t WEATHER_CHANGE_BLOCK_SIZE = 50;
constexpr int32_t WEATHER_BLOCK_SIZE = 56;

// One queued change; its delay is how long its weather then lasts.
struct WeatherChange {
    int32_t delayMs = 0;
    int32_t temperature = 0;
    int32_t windStrength = 0;
    int32_t windDirection = 0;
    int32_t cloudiness = 2;
    int32_t precipitation = 0;
    int32_t fog = 0;

    // The change's six weather values from, or into, a weather.
    void takeFrom(const WeatherState& weather);
    void applyTo(WeatherState& weather) const;
    // Writes the 50-byte block; returns 50.
    int32_t serialize(uint8_t* block) const;
};

// Reads the 50-byte change blocks one after another from a buffer and
// appends them to out (a List of new WeatherChange). A block is taken when
// its size covers the whole record and lies in what remains and its version
// is 0; at the first block that cannot be taken every change read so far is
// deleted and false returned. True (possibly with none read) otherwise.
class List;
bool weather_changes_read(const void* data, size_t size, List* out);

// Localised weather words, copies of the texts; refreshed by
// weather_load_texts for the current language, which it remembers. Only the main thread fills and
// reads them (the screens and the HUD that show them): the workers that make weather (cup
// generation, its race games) never touch them.
extern const char* g_windWords[9]; // 0..7 directions, 8 calm
extern const char* g_precipitationWords[5];
extern const char* g_cloudinessWords[3];
extern int32_t g_weatherWordsLanguage; // -1 before the first fill
void weather_load_texts();
// Refreshes the words when they are missing, in another language than the
// text table's, or no longer the table's texts.
void weather_words_for_current_language();

// The light level of the scene: 0.2 at night, 1.0 by day, ramps at dawn and
// dusk.
double daylight_level(int32_t monthIndex, int32_t day, double hour);
