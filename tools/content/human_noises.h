#pragma once
// The sounds people make that are not words: coughs, burps and a hummed
// tune, made as the sounds themselves rather than read out as syllables.

#include <string_view>

#include "sound_synth.h"

// A run of coughs: bursts of breath noise through the throat's resonances
// with a little voice at the speaker's pitch.
Samples human_cough(int coughs, double voicePitch, uint32_t seed);

// A creaky low voice: irregular glottal pulses through the formants of 'o'.
Samples human_burp(double seconds, double pitch, uint32_t seed);

// A short tune hummed with the mouth closed, at the speaker's pitch.
Samples human_hum(double voicePitch, uint32_t seed);

// The non-verbal remark of a speech clip by its base name ("Yska", "royh"
// …) in the voice of speech set 0..6; empty when the clip is words.
Samples human_remark_noise(std::string_view baseName, int set, uint32_t seed);
