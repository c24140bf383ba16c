/*
 * Draws a month's weather from tables, packs it into fixed-size blocks and back, and works out the
 * light for an hour of the day. WeatherState holds the weather in force; a WeatherChange copies
 * part of it, travels as a block and is written back with applyTo. Blocks are read field by field
 * in the order they are written, so a writer and its reader have to change together. The displayed
 * words are global copies of the text table's, refreshed on request.
 */
#include "lake/weather.h"

#include <cstring>
#include <string>

#include "core/byte_reader.h"
#include "core/list.h"
#include "core/random.h"
#include "core/text_table.h"

namespace {

// Per season month: temperature base and spread, the sky row drawn from,
// the fog chance in percent, and the temperature shift of a clear and of a
// half-cloudy sky.
struct MonthWeather {
    int32_t base;
    int32_t spread;
    // A sky type's chance is the number of its slots out of ten: {1, 1, 1, 2, 2, 2, 3, 3, 4, 4}
    // gives 30 percent clear and no heavy snow.
    int32_t skyRow[10];
    int32_t fogPercent;
    int32_t clearShift;
    int32_t halfCloudyShift;
};

constexpr MonthWeather MONTH_WEATHER[8] = {
    {-2, 8, {1, 2, 3, 3, 4, 4, 4, 4, 4, 5}, 30, -3, -2},
    {-4, 8, {1, 2, 3, 3, 4, 4, 4, 4, 4, 5}, 30, -3, -2},
    {-8, 10, {1, 2, 2, 3, 3, 3, 4, 4, 5, 5}, 15, -4, -3},
    {-12, 13, {1, 1, 1, 2, 2, 2, 3, 3, 4, 4}, 5, -4, -3},
    {-8, 12, {1, 1, 1, 2, 2, 2, 3, 3, 4, 4}, 5, -3, -2},
    {-2, 6, {1, 1, 1, 1, 2, 2, 2, 3, 4, 5}, 0, 0, 0},
    {0, 6, {1, 1, 1, 1, 2, 2, 2, 3, 4, 5}, 10, 2, 1},
    {2, 6, {1, 1, 1, 1, 2, 2, 2, 3, 4, 5}, 0, 2, 1},
};

// Start and end of daylight by season month, hours.
constexpr double DAYLIGHT_START[8] = {9.5, 10, 10, 9, 8, 7, 6, 6};
constexpr double DAYLIGHT_END[8] = {14.5, 14, 14, 15, 16, 17, 19, 20};

constexpr int32_t WIND_WORD_TEXT = 1125;
constexpr int32_t PRECIPITATION_WORD_TEXT = 1134;
constexpr int32_t CLOUDINESS_WORD_TEXT = 1139;

} // namespace

const char* g_windWords[9] = {};
const char* g_precipitationWords[5] = {};
const char* g_cloudinessWords[3] = {};
int32_t g_weatherWordsLanguage = -1;

namespace {

// The words are copies, so that a text table freed or replaced (a language
// reload, the next test's table) leaves none of them pointing into it.
std::string g_windText[9], g_precipitationText[5], g_cloudinessText[3];

// The pointers refer to the strings' own buffers, so a refill can invalidate a pointer taken from
// words earlier; fetch it again from the array.
void copy_words(const char** words, std::string* text, int count, int32_t firstId) {
    for (int i = 0; i < count; ++i) {
        text[i] = get_text(firstId + i);
        words[i] = text[i].c_str();
    }
}

bool words_match(const std::string* text, int count, int32_t firstId) {
    for (int i = 0; i < count; ++i)
        if (text[i] != get_text(firstId + i)) return false;
    return true;
}

} // namespace

void weather_load_texts() {
    copy_words(g_windWords, g_windText, 9, WIND_WORD_TEXT);
    copy_words(g_precipitationWords, g_precipitationText, 5, PRECIPITATION_WORD_TEXT);
    copy_words(g_cloudinessWords, g_cloudinessText, 3, CLOUDINESS_WORD_TEXT);
    g_weatherWordsLanguage = g_textTable ? g_textTable->language : -1;
}

void weather_words_for_current_language() {
    // Without a table this is -1, the same as the remembered language before the first fill, so
    // the null test on the first word is what triggers that fill.
    const int32_t language = g_textTable ? g_textTable->language : -1;
    // A table filled anew in the same language may hold other texts.
    if (!g_windWords[0] || g_weatherWordsLanguage != language ||
        !words_match(g_windText, 9, WIND_WORD_TEXT) ||
        !words_match(g_precipitationText, 5, PRECIPITATION_WORD_TEXT) ||
        !words_match(g_cloudinessText, 3, CLOUDINESS_WORD_TEXT))
        weather_load_texts();
}

// Inverse of apply_sky_type: sky 4 unpacks to cloudiness 0 and precipitation 1, and that pair
// gives 4 here. Snow counts only with cloudiness 0, so cloudiness 1 with snow falls through to
// clear.
int32_t sky_type_of(int32_t cloudiness, int32_t precipitation) {
    if (precipitation == 0) {
        if (cloudiness == 2) return SKY_CLEAR;
        if (cloudiness == 1) return SKY_HALF_CLOUDY;
        if (cloudiness == 0) return SKY_CLOUDY;
    } else if (cloudiness == 0) {
        if (precipitation == 1) return SKY_LIGHT_SNOW;
        if (precipitation == 2) return SKY_HEAVY_SNOW;
    }
    return SKY_CLEAR;
}

void apply_sky_type(int32_t sky, int32_t* cloudiness, int32_t* precipitation) {
    constexpr int32_t CLOUD[6] = {0, 2, 1, 0, 0, 0};
    constexpr int32_t PRECIPITATION[6] = {0, 0, 0, 0, 1, 2};
    if (sky < SKY_CLEAR || sky > SKY_HEAVY_SNOW) return;
    *cloudiness = CLOUD[sky];
    *precipitation = PRECIPITATION[sky];
}

void WeatherState::setDefaults() {
    *this = WeatherState();
}

int WeatherState::randomize(int32_t monthIndex) {
    if (monthIndex < 0 || monthIndex > 7) monthIndex = 3;
    const MonthWeather& m = MONTH_WEATHER[monthIndex];
    int32_t c1 = random_int(2 * m.spread);
    int32_t c2 = random_int(2 * m.spread);
    // The mean of two draws, moved down by the spread, favours values near the base. For month 3
    // (base -12, spread 13), draws of 10 and 20 give (30 - 50) / 2 = -10.
    temperature = (c1 + c2 + 2 * (m.base - m.spread)) / 2;
    int32_t sky = m.skyRow[pv_rand() % 10];
    windDirection = pv_rand() % 8;
    windStrength = pv_rand() % 9;
    apply_sky_type(sky, &cloudiness, &precipitation);
    if (sky == SKY_CLEAR) temperature += m.clearShift;
    if (sky == SKY_HALF_CLOUDY) temperature += m.halfCloudyShift;
    if (random_int(100) < m.fogPercent) {
        fog = 1;
        // Fog displaces falling snow, but the returned sky type is still the one drawn, so it can
        // be 4 or 5 with precipitation 0.
        precipitation = 0;
    }
    return sky;
}

uint8_t* WeatherState::serialize(int32_t* sizeOut) const {
    ByteWriter w;
    w.i32(WEATHER_BLOCK_SIZE);
    w.i32(spare);
    for (int32_t v : {temperature, windStrength, value50, windDirection, cloudiness, precipitation,
                      weatherFlag, fog})
        w.i32(v);
    // Four zero words pad the record: 4 bytes of size, 4 of version, 32 of values and 16 here make
    // the 56 that the copy below relies on.
    for (int i = 0; i < 4; ++i)
        w.i32(0);
    uint8_t* out = new uint8_t[WEATHER_BLOCK_SIZE];
    std::memcpy(out, w.data().data(), WEATHER_BLOCK_SIZE);
    if (sizeOut) *sizeOut = WEATHER_BLOCK_SIZE;
    return out;
}

int32_t WeatherState::deserialize(const void* block, size_t available) {
    ByteReader r(block, available);
    int32_t size = r.i32();
    int32_t version = r.i32();
    if (!r.ok() || size < WEATHER_BLOCK_SIZE || static_cast<uint64_t>(size) > available) return -1;
    // Another version leaves every field untouched, yet its size is returned so that the caller
    // can step over the block.
    if (version == 0) {
        temperature = r.i32();
        windStrength = r.i32();
        value50 = r.i32();
        windDirection = r.i32();
        cloudiness = r.i32();
        precipitation = r.i32();
        weatherFlag = r.i32();
        fog = r.i32();
        spare = version;
    }
    return size;
}

void WeatherChange::takeFrom(const WeatherState& weather) {
    temperature = weather.temperature;
    windStrength = weather.windStrength;
    windDirection = weather.windDirection;
    cloudiness = weather.cloudiness;
    precipitation = weather.precipitation;
    fog = weather.fog;
}

// value50, weatherFlag and spare keep what the weather already had, so the ice kind outlasts a
// change.
void WeatherChange::applyTo(WeatherState& weather) const {
    weather.temperature = temperature;
    weather.windStrength = windStrength;
    weather.windDirection = windDirection;
    weather.cloudiness = cloudiness;
    weather.precipitation = precipitation;
    weather.fog = fog;
}

int32_t WeatherChange::serialize(uint8_t* block) const {
    ByteWriter w;
    w.u16(WEATHER_CHANGE_BLOCK_SIZE);
    w.i32(0);
    for (int32_t v :
         {delayMs, temperature, windStrength, windDirection, cloudiness, precipitation, fog})
        w.i32(v);
    for (int i = 0; i < 4; ++i)
        w.i32(0);
    std::memcpy(block, w.data().data(), WEATHER_CHANGE_BLOCK_SIZE);
    return WEATHER_CHANGE_BLOCK_SIZE;
}

bool weather_changes_read(const void* data, size_t size, List* out) {
    // Changes gather in a local list first, so out stays untouched when a later block is refused.
    List read;
    ByteReader r(data, size);
    bool ok = true;
    while (r.remaining() > 0) {
        size_t start = r.position();
        uint16_t blockSize = r.u16();
        int32_t version = r.i32();
        // A size below the record would read past the block or never move on.
        if (!r.ok() || blockSize < WEATHER_CHANGE_BLOCK_SIZE || blockSize > size - start ||
            version != 0) {
            ok = false;
            break;
        }
        WeatherChange* c = new WeatherChange();
        c->delayMs = r.i32();
        c->temperature = r.i32();
        c->windStrength = r.i32();
        c->windDirection = r.i32();
        c->cloudiness = r.i32();
        c->precipitation = r.i32();
        c->fog = r.i32();
        read.append(c);
        // Moves by the stated size, so the padding and a longer block's extra bytes are passed
        // over.
        r.seek(start + blockSize);
    }
    if (!ok) {
        for (ListNode* n = read.head->next; n != read.tail; n = n->next)
            delete static_cast<WeatherChange*>(n->item);
        return false;
    }
    // Ownership of the changes passes to out; without a list the call just checks the data and
    // deletes them.
    if (out)
        for (ListNode* n = read.head->next; n != read.tail; n = n->next)
            out->append(n->item);
    else
        for (ListNode* n = read.head->next; n != read.tail; n = n->next)
            delete static_cast<WeatherChange*>(n->item);
    return true;
}

double daylight_level(int32_t m, int32_t day, double hour) {
    if (m < 0 || m > 7) return -1.0; // no light level for an unknown month
    int32_t next = m + 1 > 7 ? m : m + 1;
    double f = day / 30.0;
    // Day 15 of month 0 gives f = 0.5, a start of 9.75 and, below, an end of 14.25.
    double start = DAYLIGHT_START[m] + (DAYLIGHT_START[next] - DAYLIGHT_START[m]) * f;
    double end = DAYLIGHT_END[m] + (DAYLIGHT_END[next] - DAYLIGHT_END[m]) * f;
    if (m > 5) {
        start += 1.0;
        end += 1.0;
    }
    if (hour < start - 1.5) return 0.2;
    // The ramp takes 1.5 hours from 0.2 to 1.0: with a start of 9.75, hour 9.0 is 0.75 into it and
    // gives 0.2 + 0.5 * 0.8 = 0.6. Dusk mirrors it.
    if (hour < start) return 0.2 + (hour - (start - 1.5)) * 2.0 / 3.0 * 0.8;
    if (hour < end) return 1.0;
    if (hour < end + 1.5) return 1.0 - (hour - end) * 2.0 / 3.0 * 0.8;
    return 0.2;
}
