/*
 * Opens an output and connects it to a mixer that the device shares with the buffers it makes. On
 * the SDL output, the audio thread pulls sound through the callback; on the manual output, render
 * pulls it on the caller's thread. Creation undoes its earlier steps when a later one fails, and
 * Release closes the output before the device lets go of the mixer.
 */
#include "platform/dsound/direct_sound_device.h"

#include <SDL.h>

#include <atomic>
#include <new>

namespace platform {
namespace {

// Read at each DirectSoundCreate; devices that already exist keep the output they were made with.
std::atomic<DirectSoundOutput> g_defaultOutput{DirectSoundOutput::Sdl};

constexpr int kSdlCallbackFrames = 1024; // about 23 ms per callback

// Runs on SDL's audio thread: only the mixer, under its own lock.
void SDLCALL sdl_audio_callback(void* userdata, Uint8* stream, int len) {
    auto* mixer = static_cast<SoundMixer*>(userdata);
    // SDL gives the length in bytes, and a frame is one 16-bit sample per channel: 4096 bytes of
    // stereo are 1024 frames.
    const uint32_t frames = static_cast<uint32_t>(len) / (SoundMixer::kChannels * 2);
    mixer->mix(reinterpret_cast<int16_t*>(stream), frames);
}

} // namespace

void dsound_set_default_output(DirectSoundOutput output) {
    g_defaultOutput.store(output);
}
DirectSoundOutput dsound_default_output() {
    return g_defaultOutput.load();
}

DirectSoundDevice::DirectSoundDevice(DirectSoundOutput output)
    : output_(output), mixer_(std::make_shared<SoundMixer>()) {}

DirectSoundDevice::~DirectSoundDevice() = default;

HRESULT DirectSoundCreate(DirectSoundDevice** device) {
    return DirectSoundCreateOn(dsound_default_output(), device);
}

HRESULT DirectSoundCreateOn(DirectSoundOutput output, DirectSoundDevice** device) {
    if (!device) return DSERR_INVALIDPARAM;
    *device = nullptr;
    if (output == DirectSoundOutput::None) return DSERR_NODRIVER;

    auto* created = new (std::nothrow) DirectSoundDevice(output);
    if (!created) return DSERR_OUTOFMEMORY;
    if (output == DirectSoundOutput::Sdl) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            delete created;
            return DSERR_NODRIVER;
        }
        SDL_AudioSpec want{};
        want.freq = static_cast<int>(SoundMixer::kRate);
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(SoundMixer::kChannels);
        want.samples = kSdlCallbackFrames;
        want.callback = sdl_audio_callback;
        // A raw pointer, which holds no reference; the device keeps the mixer alive until the
        // callback has ended.
        want.userdata = created->mixer_.get();
        SDL_AudioSpec have{};
        // No allowed changes: SDL converts our format to whatever the device takes.
        const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (id == 0) {
            // Balances the SDL_InitSubSystem above, as SDL counts these calls per subsystem.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            delete created;
            return DSERR_NODRIVER;
        }
        created->sdlDevice_ = id;
        // SDL opens devices paused, so the callback starts running only from here.
        SDL_PauseAudioDevice(id, 0);
    }
    *device = created;
    return DS_OK;
}

HRESULT DirectSoundDevice::SetCooperativeLevel(const void*, uint32_t level) {
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
    // Kept in the mixer, where the buffers can read it: SetFormat on a primary buffer needs at
    // least DSSCL_PRIORITY.
    mixer_->cooperativeLevel.store(level);
    return DS_OK;
}

HRESULT DirectSoundDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, DirectSoundBuffer** buffer) {
    if (!buffer) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (!desc) return DSERR_INVALIDPARAM;
    if (desc->dwSize != DSBUFFERDESC_SIZE && desc->dwSize != DSBUFFERDESC1_SIZE &&
        desc->dwSize != sizeof(DSBUFFERDESC))
        return DSERR_INVALIDPARAM;

    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
        if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
        auto* primary = new (std::nothrow) DirectSoundBuffer(mixer_, desc->dwFlags);
        if (!primary) return DSERR_OUTOFMEMORY;
        *buffer = primary;
        return DS_OK;
    }

    if (!desc->lpwfxFormat) return DSERR_INVALIDPARAM;
    const HRESULT hr = dsound_check_format(*desc->lpwfxFormat);
    if (FAILED(hr)) return hr;
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;

    auto* secondary = new (std::nothrow) DirectSoundBuffer(mixer_, desc->dwFlags);
    if (!secondary) return DSERR_OUTOFMEMORY;
    const HRESULT init = secondary->initSecondary(*desc->lpwfxFormat, desc->dwBufferBytes);
    if (FAILED(init)) {
        // The destructor is private, though open to this friend class; Release also calls
        // removeVoice, here possibly for a voice that was never added.
        secondary->Release();
        return init;
    }
    *buffer = secondary;
    return DS_OK;
}

uint32_t DirectSoundDevice::Release() {
    // Closing must come before the delete, because the callback uses the mixer through a raw
    // pointer. Buffers still alive hold their own references to it.
    if (sdlDevice_ != 0) {
        // Returns once the callback has finished; it is not called again.
        SDL_CloseAudioDevice(sdlDevice_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlDevice_ = 0;
    }
    delete this;
    return 0;
}

std::vector<int16_t> DirectSoundDevice::render(uint32_t frames) {
    std::vector<int16_t> out;
    if (output_ != DirectSoundOutput::Manual) return out;
    // Widened before multiplying, so a large frame count does not wrap in 32 bits.
    out.resize(static_cast<size_t>(frames) * SoundMixer::kChannels);
    mixer_->mix(out.data(), frames);
    return out;
}

void DirectSoundDevice::render(int16_t* out, uint32_t frames) {
    if (output_ == DirectSoundOutput::Manual) mixer_->mix(out, frames);
}

void DirectSoundDevice::loseBuffers() {
    // loseAll is called with the mutex held, whereas mix is called without it.
    std::lock_guard<std::mutex> guard(mixer_->mutex());
    mixer_->loseAll();
}

} // namespace platform
