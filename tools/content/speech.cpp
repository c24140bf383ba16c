#include "speech.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

// Six fishermen and the odd passer-by: older and younger men, a woman, a
// slow old man; each at its own pitch and pace.
const SpeechVoice kVoices[7] = {
    {"m5", 50, 160},      // outside the sets
    {"m3", 40, 150},      // set 1: a calm man in his fifties
    {"m2", 60, 176},      // set 2: a chatty younger man
    {"m7", 78, 192},      // set 3: a lively, quick one with a high voice
    {"f2", 55, 165},      // set 4: a woman
    {"m1", 45, 158},      // set 5: a tackle buff with a trembling voice
    {"grandpa", 22, 134}, // set 6: a slow, low old man
};

// Runs espeak-ng with the argument vector (never through a shell) and
// collects what it writes on its standard output.
bool run_capture(std::vector<std::string> args, std::vector<uint8_t>* out, std::string* error) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        *error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        *error = "cannot start espeak-ng (is it installed? scripts/setup installs it): " +
                 std::string(std::strerror(spawned));
        return false;
    }
    uint8_t block[65536];
    for (;;) {
        const ssize_t got = read(pipeFds[0], block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        out->insert(out->end(), block, block + got);
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "espeak-ng failed";
        return false;
    }
    return true;
}

uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The mono 16-bit samples of espeak-ng's WAV stream (its header gives no
// true length when streamed: the data runs to the end).
bool parse_wav(const std::vector<uint8_t>& bytes, std::vector<float>* samples, int* rate) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    size_t at = 12;
    int channels = 0, bits = 0;
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t size = le32(chunk + 4);
        at += 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && at + 16 <= bytes.size()) {
            channels = bytes[at + 2] | (bytes[at + 3] << 8);
            *rate = static_cast<int>(le32(bytes.data() + at + 4));
            bits = bytes[at + 14] | (bytes[at + 15] << 8);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (channels != 1 || bits != 16 || *rate <= 0) return false;
            const size_t end = std::min(bytes.size(), at + size);
            for (size_t i = at; i + 1 < end; i += 2)
                samples->push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)) / 32768.0f);
            return true;
        }
        at += size + (size & 1);
    }
    return false;
}

// To SYNTH_RATE by cubic interpolation (espeak-ng speaks at 22 050 Hz).
Samples resample(const std::vector<float>& in, int rate) {
    if (in.empty()) return {};
    const double step = static_cast<double>(rate) / SYNTH_RATE;
    const auto n = static_cast<size_t>((in.size() - 1) / step);
    Samples out(n);
    auto at = [&](long i) {
        return in[static_cast<size_t>(std::clamp<long>(i, 0, static_cast<long>(in.size()) - 1))];
    };
    for (size_t k = 0; k < n; ++k) {
        const double x = k * step;
        const long i = static_cast<long>(x);
        const double t = x - i;
        const double a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
        out[k] = static_cast<float>(
            b + 0.5 * t * (c - a + t * (2 * a - 5 * b + 4 * c - d + t * (3 * (b - c) + d - a))));
    }
    return out;
}

// The RMS of each 20 ms frame.
std::vector<double> frame_levels(const Samples& s, size_t frame) {
    std::vector<double> levels;
    for (size_t i = 0; i + frame <= s.size(); i += frame) {
        double e = 0;
        for (size_t k = 0; k < frame; ++k)
            e += double(s[i + k]) * s[i + k];
        levels.push_back(std::sqrt(e / frame));
    }
    return levels;
}

} // namespace

void speech_match_level(Samples& s) {
    Biquad rumble = Biquad::highpass(70, 0.7);
    for (float& x : s)
        x = static_cast<float>(rumble.process(x));
    const size_t frame = SYNTH_RATE / 50;
    const std::vector<double> levels = frame_levels(s, frame);
    const double loudest = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    if (loudest <= 0) return;
    size_t first = levels.size(), last = 0;
    double sum = 0;
    size_t voiced = 0;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] > loudest * 0.1) {
            first = std::min(first, i);
            last = i;
            sum += levels[i] * levels[i];
            ++voiced;
        }
    const size_t from = first * frame > frame ? first * frame - frame : 0;
    const size_t to = std::min(s.size(), (last + 3) * frame);
    s = Samples(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(to));
    const double gain = SPEECH_VOICED_RMS / std::sqrt(sum / std::max<size_t>(voiced, 1));
    // Above the knee the peak bends softly toward the ceiling: the coded
    // file stays clear of clipping.
    constexpr double knee = 0.6, ceiling = 0.88;
    for (float& x : s) {
        double v = x * gain;
        const double a = std::abs(v);
        if (a > knee)
            v = std::copysign(knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee)),
                              v);
        x = static_cast<float>(v);
    }
    fade_edges(s, SYNTH_RATE / 200, SYNTH_RATE / 50);
}

const SpeechVoice& speech_voice_of_set(int set) {
    return kVoices[std::clamp(set, 0, 6)];
}

bool speak_with_espeak(std::string_view text, const SpeechVoice& voice, Samples* out,
                       std::string* error) {
    std::vector<uint8_t> wav;
    if (!run_capture({"espeak-ng", "-v", std::string("fi+") + voice.variant, "-p",
                      std::to_string(voice.pitch), "-s", std::to_string(voice.speed), "--stdout",
                      std::string(text)},
                     &wav, error))
        return false;
    std::vector<float> raw;
    int rate = 0;
    if (!parse_wav(wav, &raw, &rate) || raw.empty()) {
        *error = "espeak-ng wrote no speech";
        return false;
    }
    *out = resample(raw, rate);
    speech_match_level(*out);
    if (out->size() < SYNTH_RATE / 10) {
        *error = "espeak-ng spoke nothing audible";
        return false;
    }
    return true;
}
