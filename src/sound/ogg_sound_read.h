#pragma once
// Ogg Vorbis files (".sfo" and ".mus") decoded through vorbisfile into 16-bit
// signed little-endian PCM, channels interleaved.
//
// The stream is the file's leading links that share the first link's channels
// and rate (a chained file whose later link differs ends there); its size is
// their frames x channels x 2 bytes, and reads never deliver more.

#include <cstdint>
#include <memory>
#include <string>

#include "sound/snd_stream.h"

struct OggVorbis_File;

// Consecutive holes in the data that one read skips before it gives up.
constexpr int OGG_READ_HOLE_RETRIES = 32;

class COggSoundRead : public SndStream {
public:
    COggSoundRead();
    ~COggSoundRead() override;
    COggSoundRead(const COggSoundRead&) = delete;
    COggSoundRead& operator=(const COggSoundRead&) = delete;

    // -1 when the file is missing (nothing logged), is not Ogg Vorbis (logs
    // "File not an ogg-format:" and the path), has more than two channels, or
    // claims a length that its bytes cannot hold or whose size does not fit
    // 32 bits.
    int open(const char* path, uint32_t* size) override;
    // Reopens the file by its path; -1 (and closed) when that fails.
    int rewind() override;
    // Decodes until the request is filled or the stream ends; delivers whole
    // frames only, so a request smaller than one frame delivers 0. Holes are
    // skipped (up to OGG_READ_HOLE_RETRIES in a row); any other decoder error
    // ends the read with -1 and the bytes delivered before it.
    int read(uint32_t wanted, void* buffer, uint32_t* delivered) override;
    int close() override;
    WAVEFORMATEX* waveFormat() override { return format_.get(); }
    int seek(uint32_t frame) override;
    bool isOpen() override { return open_ != 0; }

private:
    bool startDecoder(const char* path);

    std::string path_;                     // kept for rewind
    std::unique_ptr<WAVEFORMATEX> format_; // made at open
    std::unique_ptr<OggVorbis_File> decoder_;
    uint8_t open_ = 0;
    uint64_t size_ = 0;     // bytes of the stream
    uint64_t position_ = 0; // bytes delivered since the start or the last seek target
};
