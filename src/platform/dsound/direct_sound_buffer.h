#pragma once
// A DirectSound buffer: a primary buffer (format only) or a secondary buffer of
// PCM that the software mixer plays once or looping. Made by
// DirectSoundDevice::CreateSoundBuffer, freed by Release. Every call is safe
// from any thread while the output mixes (all take the mixer lock).

#include "platform/dsound/dsound_types.h"
#include "platform/dsound/sound_mixer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class DirectSoundBuffer {
public:
    DirectSoundBuffer(const DirectSoundBuffer&) = delete;
    DirectSoundBuffer& operator=(const DirectSoundBuffer&) = delete;

    // Starts from the current position; DSBPLAY_LOOPING wraps at the end, else
    // the buffer stops there and its position returns to 0. Calling Play on a
    // playing buffer only changes the looping choice. reserved and priority are
    // ignored.
    HRESULT Play(uint32_t reserved, uint32_t priority, uint32_t flags);
    // Stops; the position stays, so Play continues there.
    HRESULT Stop();

    // Byte offsets of the play cursor and the write cursor (either pointer may
    // be null). The mixer reads a buffer only while it mixes, so the two are
    // equal. Offsets are whole sample frames.
    HRESULT GetCurrentPosition(uint32_t* playCursor, uint32_t* writeCursor);
    // DSBSTATUS_PLAYING, DSBSTATUS_LOOPING (only while playing), DSBSTATUS_BUFFERLOST.
    HRESULT GetStatus(uint32_t* status);

    // Volume -10000..0 and pan -10000..10000 in hundredths of a decibel;
    // needs DSBCAPS_CTRLVOLUME / DSBCAPS_CTRLPAN at creation.
    HRESULT SetVolume(int32_t volume);
    HRESULT GetVolume(int32_t* volume);
    HRESULT SetPan(int32_t pan);
    HRESULT GetPan(int32_t* pan);

    // Locks bytes from offset (or from the write cursor, or the whole buffer).
    // A region that runs past the end continues at 0 in the second pointer;
    // when audio2 is null the lock stops at the end. The pointers stay valid
    // until Unlock, which makes the written bytes audible; the mixer plays the
    // previous contents until then, so writing a region never races the mixer.
    HRESULT Lock(uint32_t offset, uint32_t bytes, void** audio1, uint32_t* bytes1, void** audio2,
                 uint32_t* bytes2, uint32_t flags);
    // Takes the pointers Lock gave and the counts of bytes written in each.
    HRESULT Unlock(void* audio1, uint32_t bytes1, void* audio2, uint32_t bytes2);

    // Restores a lost buffer (its contents stay as they were); DS_OK otherwise.
    HRESULT Restore();

    // Primary buffer only: the output format the device is asked to use. The
    // mixer keeps mixing at 44.1 kHz, 16-bit stereo whatever is set.
    HRESULT SetFormat(const WAVEFORMATEX* format);

    // Stops and frees the buffer; the object is gone afterwards. Returns 0,
    // the references left.
    uint32_t Release();

private:
    friend class DirectSoundDevice;
    DirectSoundBuffer(std::shared_ptr<SoundMixer> mixer, uint32_t flags);
    ~DirectSoundBuffer();
    HRESULT initSecondary(const WAVEFORMATEX& format, uint32_t bytes);
    bool inLocked(const void* p, uint32_t bytes) const;

    std::shared_ptr<SoundMixer> mixer_;
    const uint32_t flags_;
    const bool primary_;
    uint32_t size_ = 0;
    int32_t volume_ = 0;
    int32_t pan_ = 0;
    bool primaryPlaying_ = false;
    WAVEFORMATEX primaryFormat_{};
    MixerVoice voice_;
    // What Lock hands out; Unlock copies the written bytes into voice_.pcm.
    std::vector<uint8_t> shadow_;
};

} // namespace platform
