#pragma once
// An installed Ogg sound read whole through the game's reader, its
// channels mixed to one, for the content tests that measure sounds.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "sound/ogg_sound_read.h"

namespace decoded_sound {

struct Decoded {
    std::vector<float> mono;        // the channels mixed
    std::vector<float> interleaved; // every channel's own samples
    int rate = 0;
    uint64_t frames = 0;
};

inline bool decode(const std::string& path, Decoded* out) {
    COggSoundRead reader;
    uint32_t size = 0;
    if (reader.open(path.c_str(), &size) != 0) return false;
    const WAVEFORMATEX format = *reader.waveFormat();
    const int channels = std::max<int>(format.nChannels, 1);
    out->rate = static_cast<int>(format.nSamplesPerSec);
    out->frames = size / format.nBlockAlign;
    std::vector<int16_t> block(65536);
    for (;;) {
        uint32_t got = 0;
        reader.read(static_cast<uint32_t>(block.size() * 2), block.data(), &got);
        if (got == 0) break;
        const size_t samples = got / 2;
        for (size_t i = 0; i + channels <= samples; i += channels) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) {
                sum += block[i + c];
                out->interleaved.push_back(block[i + c] / 32768.0f);
            }
            out->mono.push_back(sum / (32768.0f * channels));
        }
    }
    reader.close();
    return true;
}

// The RMS of each whole block of `block` samples.
inline std::vector<double> block_levels(const std::vector<float>& s, size_t block) {
    std::vector<double> levels;
    for (size_t i = 0; i + block <= s.size(); i += block) {
        double e = 0;
        for (size_t k = 0; k < block; ++k)
            e += double(s[i + k]) * s[i + k];
        levels.push_back(std::sqrt(e / static_cast<double>(block)));
    }
    return levels;
}

} // namespace decoded_sound
