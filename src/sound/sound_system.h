#pragma once
// The sound system: every sound of the game plays through it. It owns the
// DirectSound device, the 1000 sound slots (the slot index is the sound id),
// the playing buffers (one DirectSound secondary buffer fed by one SndStream
// reader each) and the sound instances (the handle a caller keeps, backed by
// one buffer or, while a looped track cross-fades, by two). Sounds of up to
// two seconds are decoded whole into a static buffer; looped and longer ones
// stream through a two-second ring refilled by halves.
//
// Units: volumes and pans are reals (1.0 full); DirectSound volume and pan are
// hundredths of a decibel (volume -10000..0, pan -10000..10000); levels are
// thousandths (0..1000); positions are sample frames; sizes are bytes.
//
// Commands return 0, or -1 while the system has no device (not ready); a
// command on an unknown instance id does nothing and returns 0.
//
// Threads and locks: the main thread calls every operation without a lock;
// the update thread and the sound pump thread run the services holding
// g_soundLock. Every public operation takes the system's own lock, so a call
// from one thread never meets another thread's walk of the lists. Lock order:
// g_updateLock, g_soundLock, SoundSystem::lock, a Timer's lock, the mixer's
// lock, the log lock. Nothing holds SoundSystem::lock across a sleep or a wait
// for another thread.

#include <cstdint>
#include <memory>
#include <mutex>

#include "core/list.h"
#include "core/timer.h"
#include "platform/dsound/dsound.h"
#include "sound/snd_stream.h"
#include "sound/sound_pump.h"
#include "sound/sound_table.h"

class ThreadTask;

// At most this many buffers are started by play requests (cross-fade copies
// are not counted against it).
constexpr int SOUND_MAX_BUFFERS = 64;
// Buffer and instance ids run 2, 3, ... up to this, then start again at 1.
constexpr int32_t SOUND_ID_MAX = 1073741823;

// Instance states.
constexpr int32_t SOUND_STATE_PLAYING = 0;
constexpr int32_t SOUND_STATE_FADING_IN = 1;
constexpr int32_t SOUND_STATE_FADING_OUT = 2;
constexpr int32_t SOUND_STATE_FADING_TO = 3;

// Commands of SoundSystem::serviceBuffer.
constexpr int SOUND_CMD_REFILL_FIRST = 0;  // refill the first half when it is due
constexpr int SOUND_CMD_REFILL_SECOND = 1; // refill the second half when it is due
constexpr int SOUND_CMD_FILL_FIRST = 3;    // fill the first half now (new ring buffer)
constexpr int SOUND_CMD_FILL_WHOLE = 5;    // fill the whole buffer now (new static buffer)
constexpr int SOUND_CMD_END_CHECK = 7;     // has a static buffer stopped?

// Full level of the fade and cross-fade levels.
constexpr int32_t SOUND_LEVEL_FULL = 1000;

// One playing DirectSound buffer and the reader that feeds it.
struct SoundBuffer {
    SoundBuffer(int32_t id, int32_t fileKind, int32_t startOffset);
    // Deletes the reader. The DirectSound buffer must have been released.
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Replaces the reader with a closed one for the file kind: SOUND_FILE_OGG
    // gives a COggSoundRead, every other kind a CWaveSoundRead.
    void createReader(int32_t fileKind);
    // Clears the paused flag and plays from the current position, looping
    // when the buffer streams. The DirectSound result.
    platform::HRESULT play();
    // Share of the sound played, 0..1: (size x (passes - 1) + last cursor) /
    // block align + start offset, over the data's frames (modulo them when
    // looping). Computed in 64 bits, so hours of one looping stream stay right.
    double progress() const;

    int32_t readerKind = SOUND_FILE_WAV;
    int32_t id = 0;
    int32_t ownerInstanceId = 0; // freed together with this buffer; 0 for none
    int32_t loop = 0;            // at the end of the data the stream starts again
    int32_t restartFrame = 0;    // where a looping stream continues after its end
    int32_t startOffset = 0;     // frame where reading began
    int32_t slotIndex = 0;
    double volume = 1.0;     // instance fade level x cross-fade level x instance volume
    double slotVolume = 1.0; // the slot's own level
    double pan = 0.0;
    platform::DirectSoundBuffer* dsBuffer = nullptr;
    int32_t bufferSize = 0; // bytes
    std::unique_ptr<SndStream> reader;
    // Streaming state: the data has ended; silent halves still to write; the
    // half filled last (0 first, 1 second).
    int32_t ended = 0;
    int32_t pendingSilentHalves = 0;
    int32_t lastFilledHalf = 0;
    int32_t streaming = 0; // 1: two-second ring refilled by halves; 0: whole sound
    int32_t paused = 0;
    int32_t blockAlign = 0;     // bytes per sample frame
    uint16_t bitsPerSample = 0; // 8-bit silence is 128, 16-bit silence 0
    uint32_t dataSize = 0;      // PCM bytes the reader reported at open
    // Fills of the second half (or of the whole static buffer); with the last
    // play cursor it gives the play position.
    int64_t passes = 0;
    int32_t lastPlayCursor = 0; // bytes, recorded when a ring buffer is polled
};

// What a caller holds: one sound, backed by buffer A and, while a looped
// track cross-fades, buffer B. The level fields are written by entries of the
// real-time Timer under that Timer's lock; read or write them holding it.
struct SoundInstance {
    SoundInstance(int32_t id, int32_t bufferId, double volume, double pan, int32_t slotIndex);
    // Removes the three timers, so that none writes into a freed instance.
    ~SoundInstance();
    SoundInstance(const SoundInstance&) = delete;
    SoundInstance& operator=(const SoundInstance&) = delete;

    // Set or clear the paused byte and pause or run each existing timer.
    void pauseTimers();
    void resumeTimers();

    int32_t state = SOUND_STATE_PLAYING;
    int32_t crossFadeStage = 0; // 0 waiting for the cross-fade point, 1 cross-fading
    int32_t id = 0;
    int32_t bufferA = 0; // the current copy
    int32_t bufferB = 0; // the incoming cross-fade copy; 0 for none
    int32_t levelA = SOUND_LEVEL_FULL;
    int32_t levelB = 0;
    int32_t fadeLevel = SOUND_LEVEL_FULL;
    TimerHandle fadeInTimerB = 0;  // cross-fade: level B up
    TimerHandle fadeOutTimerA = 0; // cross-fade: level A down
    TimerHandle fadeTimer = 0;     // fade level
    double volume = 1.0;
    double pan = 0.0;
    double lastVolumeA = 1.0; // last volume given to buffer A, to skip unchanged ones
    double lastVolumeB = 1.0;
    int32_t slotIndex = 0;
    double crossFadeAt = 0.0; // share of the track where the next copy starts
    int32_t crossFadeOutMs = 2000;
    int32_t crossFadeInMs = 2000;
    uint8_t crossFadeEnabled = 0;
    uint8_t paused = 0;
};

class SoundSystem {
public:
    // Opens the default DirectSound device on the window and fills the sound
    // table. When no audio device opens the system stays not ready: every
    // command is a no-op and the game goes on silent.
    explicit SoundSystem(const void* window);
    // Frees whatever shutdown has not freed and releases the device if the
    // owner has not.
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Starts the sound of a slot (0..999); the new instance id, or -1 when
    // not ready, the slot is empty, 64 buffers play or the stream cannot be
    // made into a buffer. A sound started paused is stopped at fade level 0
    // before it makes any noise, ready for fadeIn.
    int32_t play(int32_t slot, bool loop, int32_t startFrame, bool startPaused, double volume,
                 double pan);
    // Stops the instance at once and frees it with its buffers.
    int32_t freeInstance(int32_t id);
    // A pause cancels a running fade (a fade-out then no longer frees the
    // instance) and leaves fade level 0; a resume is at full level at once.
    int32_t pauseInstance(int32_t id);
    int32_t resumeInstance(int32_t id);
    int32_t setVolume(int32_t id, double volume);
    int32_t setPan(int32_t id, double pan);
    // The smaller progress of the instance's buffers (a missing buffer counts
    // as 1.0, so an unknown id gives 1.0); 0.0 when not ready.
    double getProgress(int32_t id);
    // True when the instance is unknown or has no buffer left; false when not ready.
    bool isFinished(int32_t id);
    // Frees every instance, every buffer and the slots. The device itself
    // stays (the owner releases directSound).
    void shutdown();

    // Fades of the fade level on the real-time Timer. fadeIn plays the
    // instance from where it stands and fades it up to full; fadeOut fades to
    // silence and frees the instance; fadeTo fades to fraction (0..1), and a
    // target of 0 ends in a pause. -1 when not ready, else 0.
    int32_t fadeIn(int32_t id, int32_t ms);
    int32_t fadeOut(int32_t id, int32_t ms);
    int32_t fadeTo(int32_t id, int32_t ms, double fraction);

    // The services, once per frame on the main thread, or under g_soundLock
    // on the update thread and the sound pump thread. Both return 0.
    // pumpBuffers refills every ring buffer whose half is due and frees ended
    // sounds; updateInstances moves levels, ends fades and runs cross-fades.
    int32_t pumpBuffers();
    int32_t updateInstances();
    // Volume and pan of every buffer again, after a change of the master
    // volume or of the muted flag.
    void applyVolumes();

    // The start-up loading of the sound files (WAV cache); 0 always.
    int32_t loadAll(ThreadTask* task);
    // Puts a new record under a slot id (taking ownership) and frees the old
    // one, under the system's lock; the new record is stored before the old
    // one goes. Nothing happens (and the record is freed) for an id outside
    // 0..999.
    void replaceSlot(int32_t id, SoundSlot* slot);

    // Internal operations; the caller holds lock.
    SoundInstance* findInstance(int32_t id);
    void getInstanceBuffers(const SoundInstance* instance, SoundBuffer** a, SoundBuffer** b);
    // Opens the stream and creates, fills and starts the DirectSound buffer
    // (a buffer whose paused flag is set is filled but not started). 0 on
    // success, 1 on failure.
    int32_t createBuffer(SoundBuffer* buffer);
    // Stops and releases the DirectSound buffer.
    void releaseBuffer(SoundBuffer* buffer);
    void applyBufferVolume(SoundBuffer* buffer);
    // One buffer command (SOUND_CMD_*). The refill commands return 1 when
    // they did not apply, else 0. A buffer whose sound ended may be freed by
    // its own command (and its owner instance with it).
    int32_t serviceBuffer(int32_t command, SoundBuffer* buffer);
    void applyInstanceLevels(SoundInstance* instance);
    void advanceInstance(SoundInstance* instance);

    // Buffer and instance counts (under the lock).
    int32_t bufferCount();
    int32_t instanceCount();

    platform::DirectSoundDevice* directSound = nullptr; // owned; null when creation failed
    uint8_t ready = 0;
    SoundSlot* slots[SOUND_SLOT_COUNT] = {}; // owned; null marks an empty slot
    List buffers;                            // owned SoundBuffer records in start order
    int32_t lastBufferId = 1;
    List instances; // owned SoundInstance records in start order
    int32_t lastInstanceId = 1;
    uint8_t muted = 0;         // while set every buffer is silent
    double masterVolume = 1.0; // 0..1
    // Taken by every public operation; see the lock order above.
    std::recursive_mutex lock;

private:
    // The real-time Timer's lock (none when there is no such Timer): held
    // while the level fields are read or written outside a Timer entry.
    static std::unique_lock<std::recursive_mutex> lockLevels();
    // Removes a real-time Timer entry (when there is such a Timer) and clears
    // the handle.
    static void removeTimer(TimerHandle& handle);
    // The volume a buffer gets from the fade level, its cross-fade level and
    // the instance volume.
    static double levelVolume(int32_t fade, int32_t level, double volume) {
        return fade * 0.001 * level * 0.001 * volume;
    }
    void initLists();
    void setPrimaryFormat();
    void fillSoundTable();
    int32_t nextBufferId();
    int32_t nextInstanceId();
    // Fills the locked region of a buffer from its reader, or with silence.
    void fillRegion(SoundBuffer* buffer, uint8_t* region, uint32_t bytes);
    // Locks offset..offset + bytes (restoring a lost buffer first), fills and
    // unlocks; false when the lock failed (logged).
    bool lockAndFill(SoundBuffer* buffer, uint32_t offset, uint32_t bytes);
    // A buffer that ended with no silent half left: frees its owner instance,
    // releases it and deletes it. True when it was finished.
    bool finishIfEnded(SoundBuffer* buffer);
    // Releases, unlists and deletes one buffer record.
    void freeBuffer(SoundBuffer* buffer);
    // Unlists and deletes one instance record (its timers go first).
    void deleteInstance(SoundInstance* instance);
    // Frees the instance with both its buffers.
    void freeInstanceAndBuffers(SoundInstance* instance);
    SoundBuffer* findBuffer(int32_t id);
    // Stops or plays every buffer of the instance.
    void stopBuffers(SoundInstance* instance);
    void playBuffers(SoundInstance* instance);
    // Replaces the fade timer with one from the current fade level to target.
    void startFadeTimer(SoundInstance* instance, int32_t target, int32_t ms);
    void crossFadeStep(SoundInstance* instance);

    // Counts of records freed so far, so a walk can tell whether the record
    // it just serviced is gone.
    uint64_t freedBuffers_ = 0;
    uint64_t freedInstances_ = 0;
};

// The one sound system; null before start-up and after shut-down.
extern SoundSystem* g_soundSystem;

// Asks a lost DirectSound buffer to restore itself ("Sound surface lost and
// restored." in debug.log); nothing for a buffer that is not lost.
void restore_lost_buffer(platform::DirectSoundBuffer* buffer);

// Volume and pan in hundredths of a decibel for the master volume, the slot
// and buffer volumes and the pan (the muted flag aside): each factor takes
// away at most 70 dB; only a master volume of 0 gives full silence.
int32_t sound_volume_centibels(double masterVolume, double slotVolume, double bufferVolume);
int32_t sound_pan_centibels(double pan);
