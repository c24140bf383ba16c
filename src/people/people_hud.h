#pragma once
// The HUD messages the people show: a fisherman's speech, a speaker's line
// and the drill hitting the bottom. The game's HUD implements it; the
// session hands it over when the program starts.

#include <cstdint>
#include <string>

class PeopleHud {
public:
    virtual ~PeopleHud() = default;
    // What a person on the ice says (kinds 0..20), when it speaks in the HUD.
    virtual void showSpeech(const char* name, bool speaksInHud, int32_t* greetingIndex,
                            int32_t bagCount, int kind, int a, int b) = 0;
    virtual void showSpeakerLine(const char* name, std::string text) = 0;
    virtual void showDrillHitBottom() = 0;
};

// The HUD of the running game; null without one.
extern PeopleHud* (*g_peopleHudSource)();
inline PeopleHud* people_hud() {
    return g_peopleHudSource ? g_peopleHudSource() : nullptr;
}
