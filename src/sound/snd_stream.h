#pragma once
// The PCM reader behind every sound buffer: a file opened by path delivers raw
// PCM bytes in the layout of its wave format record. Success is 0 everywhere;
// failure is non-zero (-1 or E_FAIL), and callers test only for non-zero.
//
// Units: sizes, counts and positions are bytes; the argument of seek is a
// sample frame (one sample of every channel, block-align bytes).

#include <cstdint>

#include "platform/dsound/dsound_types.h"

// The platform's wave format record, filled by each reader, and the failure
// code of open and seek.
using platform::E_FAIL;
using platform::WAVE_FORMAT_PCM;
using platform::WAVEFORMATEX;

// The highest sample rate a stream may have; higher rates are damage, and
// their byte rates would not fit the 32-bit fields of the buffers.
constexpr uint32_t SND_STREAM_MAX_RATE = 384000;

// True when the buffers can play the format: 1 or 2 channels of 8 or 16 bits,
// a non-zero block align and a rate of 1 to SND_STREAM_MAX_RATE. The format
// tag is not judged here (the sound system refuses what is not PCM).
bool snd_format_playable(const WAVEFORMATEX& format);

class SndStream {
public:
    virtual ~SndStream() = default;

    // Opens the file (closing one still open) and stores the number of PCM
    // bytes the stream will deliver through size.
    virtual int open(const char* path, uint32_t* size) = 0;
    // The next read delivers the first PCM byte again.
    virtual int rewind() = 0;
    // Fills buffer with up to wanted bytes and stores the count; a count of 0
    // with a result of 0 is the end of the stream. A non-zero result is a read
    // error (the count still says how many bytes are valid).
    virtual int read(uint32_t wanted, void* buffer, uint32_t* delivered) = 0;
    // Closes the file and frees what open made; 0.
    virtual int close() = 0;
    // The format of the delivered bytes; null when the reader has none.
    virtual WAVEFORMATEX* waveFormat() = 0;
    // The next read starts at that sample frame; 0 or E_FAIL.
    virtual int seek(uint32_t frame) = 0;
    virtual bool isOpen() = 0;
};
