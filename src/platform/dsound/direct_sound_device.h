#pragma once
// A DirectSound device: makes buffers and owns one output that runs the
// software mixer. The SDL output mixes inside the SDL audio callback; the
// manual output mixes only when a test calls render(), so mixed PCM can be
// checked exactly.

#include "platform/dsound/direct_sound_buffer.h"
#include "platform/dsound/dsound_types.h"
#include "platform/dsound/sound_mixer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

enum class DirectSoundOutput {
    Sdl,    // the default SDL audio device at 44.1 kHz, 16-bit stereo
    Manual, // mixed by render()
    None,   // no audio device: creation fails with DSERR_NODRIVER
};

class DirectSoundDevice {
public:
    DirectSoundDevice(const DirectSoundDevice&) = delete;
    DirectSoundDevice& operator=(const DirectSoundDevice&) = delete;

    // level is DSSCL_NORMAL .. DSSCL_WRITEPRIMARY; the window is not used
    // (there is no focus to follow) and may be null.
    HRESULT SetCooperativeLevel(const void* window, uint32_t level);

    // A primary buffer (DSBCAPS_PRIMARYBUFFER, no size, no format) or a
    // secondary buffer of dwBufferBytes in the given PCM format, silent at
    // first. Refused: DSERR_INVALIDPARAM for a bad description or size,
    // DSERR_BADFORMAT or DSERR_INVALIDPARAM for a format dsound_check_format
    // refuses, DSERR_OUTOFMEMORY.
    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, DirectSoundBuffer** buffer);

    // Closes the output and frees the device. Buffers not yet released stay
    // valid objects but are no longer heard. Returns 0.
    uint32_t Release();

    DirectSoundOutput output() const { return output_; }

    // Manual output: mixes the next frames and returns frames x 2 samples
    // (left, right). On the SDL output nothing is mixed and the result is empty.
    std::vector<int16_t> render(uint32_t frames);
    void render(int16_t* out, uint32_t frames);

    // Tests: every buffer made so far stops and reports itself lost; Lock and
    // Play fail with DSERR_BUFFERLOST until Restore.
    void loseBuffers();

private:
    friend HRESULT DirectSoundCreateOn(DirectSoundOutput output, DirectSoundDevice** device);
    explicit DirectSoundDevice(DirectSoundOutput output);
    ~DirectSoundDevice();

    const DirectSoundOutput output_;
    std::shared_ptr<SoundMixer> mixer_;
    uint32_t sdlDevice_ = 0; // SDL_AudioDeviceID, 0 when none is open
};

// Makes a device on the default output (the SDL device unless a test chose
// another with dsound_set_default_output). DSERR_NODRIVER when no audio device
// opens; *device is then null.
HRESULT DirectSoundCreate(DirectSoundDevice** device);
HRESULT DirectSoundCreateOn(DirectSoundOutput output, DirectSoundDevice** device);

// What DirectSoundCreate opens from now on, for the whole process.
void dsound_set_default_output(DirectSoundOutput output);
DirectSoundOutput dsound_default_output();

} // namespace platform
