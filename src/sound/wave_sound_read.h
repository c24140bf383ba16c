#pragma once
// RIFF/WAVE PCM files with the canonical 44-byte header (the installation's
// ".sfx" files and the WAV cache). Integers are little-endian:
//   0 "RIFF"  4 RIFF size (unused)  8 "WAVE"  12 chunk id (any)  16 chunk size
//   (unused: the format body is always 16 bytes)  20 format tag  22 channels
//   24 sample rate  28 bytes per second  32 block align  34 bits per sample
//   36 chunk id (any)  40 data size  44 PCM data
// Chunks are not walked: a longer "fmt " chunk or another chunk before "data"
// is misread from the fixed offsets. The data size is bounded by the bytes
// the file holds after the header.

#include <cstdint>
#include <cstdio>

#include "sound/snd_stream.h"

constexpr uint32_t WAVE_HEADER_SIZE = 44;

// Opens the file for byte-exact reading and reads the header; returns the file
// standing at offset 44 with the format and the (bounded) data size filled, or
// null when the file is missing, shorter than the header, not "RIFF"/"WAVE"
// or not a playable format (snd_format_playable).
FILE* wave_file_open(const char* path, WAVEFORMATEX* format, uint32_t* dataSize);

class CWaveSoundRead : public SndStream {
public:
    CWaveSoundRead() = default;
    ~CWaveSoundRead() override;
    CWaveSoundRead(const CWaveSoundRead&) = delete;
    CWaveSoundRead& operator=(const CWaveSoundRead&) = delete;

    // 0, or E_FAIL when wave_file_open refuses the file.
    int open(const char* path, uint32_t* size) override;
    int rewind() override;
    // One file read of min(wanted, data size - position) bytes; 0.
    int read(uint32_t wanted, void* buffer, uint32_t* delivered) override;
    int close() override;
    WAVEFORMATEX* waveFormat() override { return &format_; }
    // Frame x block align must not pass the data size (equal is allowed:
    // the next read delivers 0); otherwise E_FAIL and nothing moves.
    int seek(uint32_t frame) override;
    bool isOpen() override { return file_ != nullptr; }

    uint32_t dataStart() const { return dataStart_; } // 44 once open
    uint32_t dataSize() const { return dataSize_; }
    uint32_t position() const { return position_; } // data bytes consumed

private:
    WAVEFORMATEX format_{};
    FILE* file_ = nullptr;
    uint32_t dataStart_ = 0;
    uint32_t dataSize_ = 0;
    uint32_t position_ = 0;
};
