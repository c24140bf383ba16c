#pragma once
// What the people on the ice say and when. Each of the six voices owns a
// block of sound event kinds of the lake's sound emitters, one recorded
// remark a kind; a HumanSpeechRule says in which situation its remark fits
// (weather, date and clock, people near, the catch just made, a fish lost or
// on the hook, the bait, the depth, the speaker's kind) and how many more
// times it may be said. The rule tables are data: one row per rule.

#include <cstdint>
#include <initializer_list>
#include <vector>

constexpr int32_t SPEECH_VOICE_COUNT = 6;
constexpr int32_t SPEECH_MAX_VALUES = 5;
// Everyone within this many lake units counts as near the speaker.
constexpr int32_t SPEECH_NEAR_RANGE = 4000;
// Ambient noises of the timer's fallback: voice 3 has its own.
constexpr int32_t SPEECH_AMBIENT_KIND = 11;
constexpr int32_t SPEECH_AMBIENT_KIND_VOICE3 = 12;

// Allowed values: a count (0 = any value) and up to five values.
struct SpeechValues {
    int32_t count = 0;
    int32_t values[SPEECH_MAX_VALUES] = {};
};

// A lowest and a highest bound; -1 is no bound.
struct SpeechBounds {
    int32_t low = -1;
    int32_t high = -1;
};

// The catch weight rule in grams: with the flag the remark needs a catch in
// the range (and above 0), without it the remark needs no catch.
struct SpeechCatch {
    int32_t on = 0;
    int32_t low = 0;
    int32_t high = 15000;
};

// A rule's settings; the member defaults are the values of a new rule.
struct SpeechSettings {
    SpeechValues cloudiness{0, {2, 2, 2, 2, 2}}; // 0 cloudy, 1 half clear, 2 clear
    SpeechValues precipitation{};                // 0 none, 1 light snow, 2 heavy snow
    int32_t minPeopleNear = 0;
    int32_t minParticipants = 0;
    int32_t minWalkingNear = 0;
    SpeechValues species{0, {1, 1, 1, 1, 1}};
    SpeechCatch catchWeight{};
    SpeechBounds date{}; // month index (0 October .. 7 May) x 100 + day
    uint8_t forComputer = 1;
    uint8_t forOthers = 1;
    int32_t uses = 1;           // 0: said up; a negative count never runs out
    SpeechBounds remaining{};   // game seconds left
    SpeechBounds bagWeight{};   // grams in the speaker's bag
    SpeechBounds temperature{}; // degrees
    SpeechBounds fishCount{};   // fish in the speaker's bag
    // 0 or 1: the situation's flag must be the same; any other value fits both.
    int32_t gotAway = 0;
    int32_t lureStolen = 0;
    int32_t hooked = 0;
    double maxDaylight = 1.1; // above every real daylight level
    int32_t baitKind = -1;    // -1 any; else only when that bait was chosen
    int32_t minDepth = 0;     // centimetres
    int32_t maxDepth = 10000;
    uint8_t quiet = 0; // heard only near the speaker
};

// Everything a rule is matched against at one chance to speak.
struct SpeechSituation {
    int32_t cloudiness = 2;
    int32_t precipitation = 0;
    int32_t peopleNear = 0;
    int32_t participants = 0;
    int32_t walkingNear = 0;
    int32_t species = 0; // 0 without a catch
    int32_t weight = -1; // grams; -1 without a catch
    bool computer = false;
    int32_t remaining = 0;
    int32_t temperature = 0;
    int32_t bagWeight = 0;
    int32_t fishCount = 0;
    int32_t date = 0;
    int32_t gotAway = 0;
    int32_t lureStolen = 0;
    int32_t hooked = 0;
    double daylight = 1.0;
    int32_t baitKind = -1;
    int32_t depth = 0;
};

// The steps of matching in their order; a rule is rejected by the first
// step that fails.
enum SpeechRejection : int32_t {
    SPEECH_FITS = 0,
    SPEECH_REJECT_USES_OR_DEPTH = 1,
    SPEECH_REJECT_BAIT_OR_DAYLIGHT = 2,
    SPEECH_REJECT_SPEAKER_KIND = 3,
    SPEECH_REJECT_WEATHER = 4,
    SPEECH_REJECT_PEOPLE = 5,
    SPEECH_REJECT_SPECIES = 6,
    SPEECH_REJECT_WEIGHT = 7,
    SPEECH_REJECT_BOUNDS = 8,
    SPEECH_REJECT_EVENT = 9,
};

class HumanSpeechRule {
public:
    HumanSpeechRule() = default;
    HumanSpeechRule(int32_t kind, const SpeechSettings& values, const char* recordingName = "")
        : settings(values), soundKind(kind), recording(recordingName) {}

    // The first matching step that fails, SPEECH_FITS when the rule fits.
    int32_t rejection(const SpeechSituation& s) const;
    bool matches(const SpeechSituation& s) const { return rejection(s) == SPEECH_FITS; }

    SpeechSettings settings;
    int32_t soundKind = 0;      // the remark: a sound event kind of the lake's emitters
    const char* recording = ""; // the base name of the remark's sound file
};

// The block of sound kinds a voice speaks; false for a voice outside 0..5.
bool speech_voice_kinds(int32_t voice, int32_t* firstKind, int32_t* lastKind);
// The rules of a voice in rising kind order (the two rules of a shared kind
// one after the other); none for a voice outside 0..5.
std::vector<HumanSpeechRule> speech_rules_for_voice(int32_t voice);
// Every value list of a rule table row: count and values.
constexpr SpeechValues speech_among(std::initializer_list<int32_t> list) {
    SpeechValues v;
    for (int32_t x : list)
        if (v.count < SPEECH_MAX_VALUES) v.values[v.count++] = x;
    return v;
}
