// The human's speech: its rule list for its voice, the chances to speak
// that a catch, a lost fish, a hooked fish, a chosen bait and the idle
// timer offer, and the ambient noises when nothing fits.
#include "core/random.h"
#include "core/timer.h"
#include "lake/lake.h"
#include "lake/tackle_setup.h"
#include "people/human.h"
#include "render/render_state.h"
#include "sound/sound_emitters.h"

namespace {

// The idle timer runs 20.0 to 94.999 s of game time.
constexpr int32_t kIdleSpeechMinMs = 20000;
constexpr int32_t kIdleSpeechSpreadMs = 75000;

// The highest draw of 0..999 that offers speech for a catch of w grams.
int32_t catch_speech_limit(int32_t w) {
    if (w < 500) return 125;
    if (w < 1000) return 250;
    if (w < 1700) return 500;
    return 1000;
}

bool previous_remark_playing(int32_t instance) {
    // Pseudo ids (a remark that never started) play nothing.
    return instance >= 0 && !sound_instance_finished(instance);
}

} // namespace

int human::build_speech_rules(int32_t newVoice) {
    if (newVoice == voice) return 0;
    speechRules = speech_rules_for_voice(newVoice);
    voice = newVoice;
    return 0;
}

SpeechSituation human::speech_situation(const BiteResult* record) {
    SpeechSituation s;
    s.cloudiness = game->weather.cloudiness;
    s.precipitation = game->weather.precipitation;
    s.peopleNear = onLake->count_people_near(x, y, &s.walkingNear);
    s.participants = game->joinOrder.count;
    s.remaining = game->clock / 100;
    s.temperature = game->weather.temperature;
    s.bagWeight = bag.counters[PUSSI_COUNTER_WEIGHT];
    s.fishCount = bag.counters[PUSSI_COUNTER_FISH];
    s.date = game->seasonMonth * 100 + game->seasonDay;
    s.daylight = g_lightLevel;
    s.depth = fishingDepth;
    s.computer = controlKind == HUMAN_CONTROL_COMPUTER;
    s.species = record ? record->species : 0;
    s.weight = record ? record->weight() : -1;
    return s;
}

bool human::speak(const BiteResult* record, int32_t gotAway, int32_t lureStolen, int32_t hooked,
                  int32_t baitKind) {
    if (!game || !onLake || !speechEnabled || previous_remark_playing(speechSound)) return false;
    speechSound = -1;
    const int32_t r = random_int(1000);
    if (r > (record ? catch_speech_limit(record->weight()) : 500)) return false;

    SpeechSituation s = speech_situation(record);
    s.gotAway = gotAway;
    s.lureStolen = lureStolen;
    s.hooked = hooked;
    s.baitKind = baitKind;
    std::vector<HumanSpeechRule*> fitting;
    for (HumanSpeechRule& rule : speechRules)
        if (rule.matches(s)) fitting.push_back(&rule);
    if (fitting.empty()) return false;

    HumanSpeechRule* chosen =
        fitting[static_cast<size_t>(random_int(static_cast<int>(fitting.size())))];
    if (chosen->settings.uses > 0) --chosen->settings.uses;
    speechSound = onLake->soundEmitters.playAt(chosen->soundKind, x, y, chosen->settings.quiet);
    if (speechTimer && g_gameTimer) g_gameTimer->remove(speechTimer);
    speechTimer = 0;
    return true;
}

void human::idle_speech_tick() {
    if (!g_gameTimer) return;
    if (!speechEnabled) {
        if (speechTimer) g_gameTimer->remove(speechTimer);
        speechTimer = 0;
        return;
    }
    if (!speechTimer) {
        speechTimer = g_gameTimer->add(0, 1000, kIdleSpeechMinMs + random_int(kIdleSpeechSpreadMs),
                                       nullptr, TIMER_KEEP);
        return;
    }
    if (!g_gameTimer->isFinished(speechTimer)) return;
    if (!speak(nullptr, 0, 0, 0, -1) && random_int(2) == 0 && onLake &&
        !previous_remark_playing(speechSound)) {
        onLake->soundEmitters.playAt(voice == 3 ? SPEECH_AMBIENT_KIND_VOICE3 : SPEECH_AMBIENT_KIND,
                                     x, y, 0);
    }
    if (speechTimer) g_gameTimer->remove(speechTimer);
    speechTimer = 0;
}
