#pragma once
// Canonical RIFF/WAVE writer: the 44-byte header the game's WAV reader takes,
// then 16-bit signed little-endian PCM.

#include <cstdint>
#include <filesystem>
#include <vector>

// Writes interleaved 16-bit samples of 1 or 2 channels; 0 on success, -1 on
// failure.
int wav_write_pcm16(const std::filesystem::path& path, const std::vector<int16_t>& samples,
                    int channels, int sampleRate);
