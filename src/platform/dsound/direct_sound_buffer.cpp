/*
 * Turns the calls on a buffer into changes to one MixerVoice that the shared mixer plays.
 * initSecondary fills the voice and registers it, Play and Stop start and halt it, volume and pan
 * become its two gains, and Release takes it out again. Sample data travels from the caller into
 * the shadow copy and, at Unlock, into the voice, with the mixer's mutex held for the copy. A
 * primary buffer registers no voice, so what is set on it stays in this object.
 */
#include "platform/dsound/direct_sound_buffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

DirectSoundBuffer::DirectSoundBuffer(std::shared_ptr<SoundMixer> mixer, uint32_t flags)
    : mixer_(std::move(mixer)), flags_(flags), primary_((flags & DSBCAPS_PRIMARYBUFFER) != 0) {}

DirectSoundBuffer::~DirectSoundBuffer() = default;

// The format must already have passed dsound_check_format, because the frame count divides by its
// block align. 44100 bytes of 16-bit stereo, block align 4, give 11025 frames.
HRESULT DirectSoundBuffer::initSecondary(const WAVEFORMATEX& format, uint32_t bytes) {
    voice_.channels = format.nChannels;
    voice_.bits = format.wBitsPerSample;
    voice_.rate = format.nSamplesPerSec;
    voice_.blockAlign = format.nBlockAlign;
    voice_.frames = bytes / format.nBlockAlign;
    // 8-bit PCM is unsigned with its midpoint at 128; 16-bit PCM is signed around 0.
    const uint8_t silence = format.wBitsPerSample == 8 ? 128 : 0;
    try {
        voice_.pcm.assign(bytes, silence);
        shadow_.assign(bytes, silence);
    } catch (const std::bad_alloc&) {
        return DSERR_OUTOFMEMORY;
    }
    size_ = bytes;
    // Registering comes last, so the mixer sees only a complete voice, and running out of memory
    // above leaves nothing registered.
    std::lock_guard<std::mutex> guard(mixer_->mutex());
    mixer_->addVoice(&voice_);
    return DS_OK;
}

HRESULT DirectSoundBuffer::Play(uint32_t, uint32_t, uint32_t flags) {
    std::lock_guard<std::mutex> guard(mixer_->mutex());
    if (primary_) {
        primaryPlaying_ = true;
        return DS_OK;
    }
    if (voice_.lost) return DSERR_BUFFERLOST;
    voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
    mixer_->startVoice(&voice_);
    return DS_OK;
}

HRESULT DirectSoundBuffer::Stop() {
    std::lock_guard<std::mutex> guard(mixer_->mutex());
    if (primary_)
        primaryPlaying_ = false;
    else
        mixer_->stopVoice(&voice_);
    return DS_OK;
}

HRESULT DirectSoundBuffer::GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor) {
    uint32_t cursor = 0;
    if (!primary_) {
        std::lock_guard<std::mutex> guard(mixer_->mutex());
        // The voice counts in frames: position 100 with block align 4 is byte 400.
        cursor = voice_.position * voice_.blockAlign;
    }
    if (playCursor) *playCursor = cursor;
    if (writeCursor) *writeCursor = cursor;
    return DS_OK;
}

HRESULT DirectSoundBuffer::GetStatus(uint32_t* status) {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(mixer_->mutex());
    uint32_t s = 0;
    if (primary_) {
        if (primaryPlaying_) s |= DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
    } else {
        if (voice_.playing) s |= DSBSTATUS_PLAYING;
        if (voice_.playing && voice_.looping) s |= DSBSTATUS_LOOPING;
        if (voice_.lost) s |= DSBSTATUS_BUFFERLOST;
    }
    *status = s;
    return DS_OK;
}

HRESULT DirectSoundBuffer::SetVolume(int32_t volume) {
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(mixer_->mutex());
    volume_ = volume;
    // Both gains depend on volume and pan together, so SetVolume and SetPan each recompute the
    // pair from the two stored values.
    mixer_pan_gains(volume_, pan_, voice_.gainLeft, voice_.gainRight);
    return DS_OK;
}

HRESULT DirectSoundBuffer::GetVolume(int32_t* volume) {
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (!volume) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(mixer_->mutex());
    *volume = volume_;
    return DS_OK;
}

HRESULT DirectSoundBuffer::SetPan(int32_t pan) {
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(mixer_->mutex());
    pan_ = pan;
    mixer_pan_gains(volume_, pan_, voice_.gainLeft, voice_.gainRight);
    return DS_OK;
}

HRESULT DirectSoundBuffer::GetPan(int32_t* pan) {
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (!pan) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> guard(mixer_->mutex());
    *pan = pan_;
    return DS_OK;
}

HRESULT DirectSoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** audio1, uint32_t* bytes1,
                                void** audio2, uint32_t* bytes2, uint32_t flags) {
    if (!audio1 || !bytes1) return DSERR_INVALIDPARAM;
    *audio1 = nullptr;
    *bytes1 = 0;
    if (audio2) *audio2 = nullptr;
    if (bytes2) *bytes2 = 0;
    if (primary_) return DSERR_PRIOLEVELNEEDED; // writing the primary buffer is not offered

    std::lock_guard<std::mutex> guard(mixer_->mutex());
    if (voice_.lost) return DSERR_BUFFERLOST;
    // The whole-buffer flag wins when both flags are set; the write cursor flag replaces only the
    // offset.
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = size_;
    } else if (flags & DSBLOCK_FROMWRITECURSOR) {
        offset = voice_.position * voice_.blockAlign;
    }
    if (offset >= size_ || bytes == 0 || bytes > size_) return DSERR_INVALIDPARAM;

    // With size 1000, offset 900 and 300 bytes, the first part is 100 bytes and the second, from
    // the start, 200.
    const uint32_t first = std::min(bytes, size_ - offset);
    *audio1 = shadow_.data() + offset;
    *bytes1 = first;
    if (bytes > first && audio2 && bytes2) {
        *audio2 = shadow_.data();
        *bytes2 = bytes - first;
    }
    return DS_OK;
}

// Checks that a range lies inside the shadow copy, not that it matches the last Lock. An empty
// range at the very end passes.
bool DirectSoundBuffer::inLocked(const void* p, uint32_t bytes) const {
    const auto* q = static_cast<const uint8_t*>(p);
    const uint8_t* base = shadow_.data();
    if (q < base || q > base + shadow_.size()) return false;
    // Added in 64 bits, since a huge byte count could wrap a 32-bit sum and pass.
    return static_cast<uint64_t>(q - base) + bytes <= shadow_.size();
}

HRESULT DirectSoundBuffer::Unlock(void* audio1, uint32_t bytes1, void* audio2, uint32_t bytes2) {
    if (primary_) return DSERR_INVALIDCALL;
    if (!audio1 || !inLocked(audio1, bytes1)) return DSERR_INVALIDPARAM;
    // Both ranges are checked before any copying, so a refused call changes nothing. Without a
    // second pointer its count must be 0.
    if (audio2 ? !inLocked(audio2, bytes2) : bytes2 != 0) return DSERR_INVALIDPARAM;

    const uint8_t* base = shadow_.data();
    std::lock_guard<std::mutex> guard(mixer_->mutex());
    const size_t offset1 = static_cast<const uint8_t*>(audio1) - base;
    std::memcpy(voice_.pcm.data() + offset1, audio1, bytes1);
    if (audio2 && bytes2 > 0) {
        const size_t offset2 = static_cast<const uint8_t*>(audio2) - base;
        std::memcpy(voice_.pcm.data() + offset2, audio2, bytes2);
    }
    return DS_OK;
}

HRESULT DirectSoundBuffer::Restore() {
    std::lock_guard<std::mutex> guard(mixer_->mutex());
    // Clears only the flag; hearing the buffer again takes a new Play.
    voice_.lost = false;
    return DS_OK;
}

HRESULT DirectSoundBuffer::SetFormat(const WAVEFORMATEX* format) {
    if (!primary_) return DSERR_INVALIDCALL;
    if (!format) return DSERR_INVALIDPARAM;
    if (mixer_->cooperativeLevel.load() < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
    const HRESULT hr = dsound_check_format(*format);
    if (FAILED(hr)) return hr;
    std::lock_guard<std::mutex> guard(mixer_->mutex());
    primaryFormat_ = *format;
    return DS_OK;
}

uint32_t DirectSoundBuffer::Release() {
    if (!primary_) {
        // The inner scope frees the mutex before the delete, which may drop the last reference to
        // the mixer and destroy the mutex with it.
        std::lock_guard<std::mutex> guard(mixer_->mutex());
        mixer_->removeVoice(&voice_);
    }
    delete this;
    return 0;
}

} // namespace platform
