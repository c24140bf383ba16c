#pragma once
// Ogg Vorbis writer over libvorbisenc. The stream serial number is given by
// the caller so that the same samples always give the same bytes.

#include <cstdint>
#include <filesystem>
#include <vector>

// Encodes interleaved samples (-1..1) at the given VBR quality (-0.1..1.0).
// 0 on success, -1 on failure.
int ogg_vorbis_write(const std::filesystem::path& path, const std::vector<float>& samples,
                     int channels, int sampleRate, float quality, uint32_t serial);
