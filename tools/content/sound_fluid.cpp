/*
 * Renders a list of timed notes into interleaved stereo float samples through a FluidSynth
 * synthesiser built afresh for each call. Notes become on and off events sorted by frame, and the
 * render loop alternates between sending the events that are due and synthesising up to the next
 * one, so notes start and stop on exact frames. Calls run one at a time under a shared lock.
 */
#include "sound_fluid.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

namespace {

struct Event {
    size_t frame;
    bool on;
    int channel, key, velocity;
};

// FluidSynth's own messages stay off the build log; failures are told by
// the caller.
void quiet_log(int, const char*, void*) {}

void silence_fluid_log() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, quiet_log, nullptr);
    });
}

struct SettingsDeleter {
    void operator()(fluid_settings_t* s) const { delete_fluid_settings(s); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* s) const { delete_fluid_synth(s); }
};

} // namespace

// On false, error holds the reason. The stereo buffer is touched only once the soundfont has
// loaded, so a failure during rendering leaves it partly filled.
bool fluid_render(const std::vector<MidiNote>& notes, const MidiChannel (&channels)[16],
                  double seconds, Samples* stereo, std::string* error) {
    // The sound writers run on several threads, and FluidSynth shares its
    // loaded sound fonts and samples between synthesisers without guarding
    // them: one piece renders at a time.
    static std::mutex renderLock;
    // Declared before the settings and the synthesiser, so both are destroyed while the lock is
    // still held.
    std::lock_guard<std::mutex> hold(renderLock);
    silence_fluid_log();
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    if (!settings) {
        *error = "FluidSynth cannot start";
        return false;
    }
    fluid_settings_setnum(settings.get(), "synth.sample-rate", SYNTH_RATE);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(settings.get(), "synth.polyphony", 256);
    fluid_settings_setnum(settings.get(), "synth.gain", 0.4);
    // Only the samples of the programs in use are read from the soundfont.
    fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
    // The synthesiser uses the settings object, so it is declared second and thus deleted first.
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth) {
        *error = "FluidSynth cannot start";
        return false;
    }
    if (fluid_synth_sfload(synth.get(), GM_SOUNDFONT, 1) == FLUID_FAILED) {
        *error = std::string("cannot load ") + GM_SOUNDFONT +
                 " (scripts/setup installs fluid-soundfont-gm)";
        return false;
    }
    fluid_synth_set_reverb_group_roomsize(synth.get(), -1, 0.6);
    fluid_synth_set_reverb_group_damp(synth.get(), -1, 0.4);
    fluid_synth_set_reverb_group_width(synth.get(), -1, 0.9);
    fluid_synth_set_reverb_group_level(synth.get(), -1, 0.7);
    for (int c = 0; c < 16; ++c) {
        // Channel 9, counted from 0, is the General MIDI drum channel and keeps its default kit.
        if (c != 9) fluid_synth_program_change(synth.get(), c, channels[c].program);
        fluid_synth_cc(synth.get(), c, 10, channels[c].pan);
        fluid_synth_cc(synth.get(), c, 91, channels[c].reverb);
        fluid_synth_cc(synth.get(), c, 93, 0);
    }
    std::vector<Event> events;
    for (const MidiNote& n : notes) {
        const size_t on = synth_frames(n.start);
        // At least one frame long: a zero-length note would otherwise have its off sorted ahead of
        // its on and never be released.
        const size_t off = std::max(on + 1, synth_frames(n.start + n.dur));
        // A note-on with velocity 0 means note-off in MIDI, hence the lower bound of 1.
        events.push_back({on, true, n.channel, n.key, std::clamp(n.velocity, 1, 127)});
        events.push_back({off, false, n.channel, n.key, 0});
    }
    // In time order; at one frame the note ends before the next begins.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
    });
    // The ringing of the last notes: reverb and release.
    const size_t total = synth_frames(seconds + 5.0);
    stereo->assign(total * 2, 0.0f);
    size_t at = 0, next = 0;
    while (at < total) {
        while (next < events.size() && events[next].frame <= at) {
            const Event& e = events[next++];
            if (e.on)
                fluid_synth_noteon(synth.get(), e.channel, e.key, e.velocity);
            else
                fluid_synth_noteoff(synth.get(), e.channel, e.key);
        }
        size_t until = next < events.size() ? std::min(events[next].frame, total) : total;
        // Blocks are capped at 4096 frames: with the next event 10000 frames away, the passes
        // render 4096, 4096 and 1808.
        until = std::min(until, at + 4096);
        if (until == at) continue;
        const int n = static_cast<int>(until - at);
        // Both channels share one buffer: left starts at offset 0, right at 1, each stepping by 2.
        if (fluid_synth_write_float(synth.get(), n, stereo->data() + at * 2, 0, 2,
                                    stereo->data() + at * 2, 1, 2) != FLUID_OK) {
            *error = "FluidSynth failed to render";
            return false;
        }
        at = until;
    }
    return true;
}
