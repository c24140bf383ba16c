#pragma once
// The fishermen's spoken remarks: the words of each clip and their
// rendering with espeak-ng in one of six voices, level-matched.

#include <string>
#include <string_view>

#include "sound_synth.h"

// The remark a speech clip says, by the clip's base name; empty when the
// name is no remark.
std::string_view speech_remark_text(std::string_view baseName);

// How one speech set's fisherman speaks: the Finnish voice's variant, its
// pitch (espeak-ng's 0..99) and words per minute.
struct SpeechVoice {
    const char* variant;
    int pitch;
    int speed;
};
// The voice of speech set 0..6 (0: the remarks outside the sets).
const SpeechVoice& speech_voice_of_set(int set);

// The text spoken by espeak-ng in the voice, at SYNTH_RATE, the silence
// round it trimmed and its voice brought to the speech level. False with
// the reason in *error when espeak-ng cannot render it.
bool speak_with_espeak(std::string_view text, const SpeechVoice& voice, Samples* out,
                       std::string* error);

// Trims the silence round a clip to a short lead and tail, brings its
// voiced frames to SPEECH_VOICED_RMS and rounds off the rare peak.
void speech_match_level(Samples& s);

// The level every clip's voice is matched to: the RMS of its voiced part.
constexpr double SPEECH_VOICED_RMS = 0.11;
