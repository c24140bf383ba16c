/*
 * Plays sound-table slots through DirectSound. A play request builds a buffer record with its
 * reader and an instance record whose id goes back to the caller; the two refer to each other by
 * id, so each link is looked up again when it is needed. Later commands find the instance, then
 * its one or two buffers, and push volume, pan or play state down to the device. The recursive
 * system lock guards both lists and lets operations call one another. Fade levels are also written
 * by timer entries, so they are touched under the timer's lock, taken inside the system lock.
 */
#include "sound/sound_system.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/debug_log.h"
#include "sound/ogg_sound_read.h"
#include "sound/wave_sound_read.h"

using namespace platform;

SoundSystem* g_soundSystem = nullptr;

namespace {

// Buffer description size the system asks for (the Windows record's).
constexpr uint32_t kBufferDescSize = 36;
// DirectSound accepts SetVolume and SetPan only on buffers created with the matching control
// flags. Global focus keeps sounds audible when another window is active, and the last flag asks
// for a more exact play cursor.
constexpr uint32_t kSecondaryFlags =
    DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS | DSBCAPS_GETCURRENTPOSITION2;

// A factor taken as 0 when it is not a number, so no cast below meets a NaN.
double finite_or_zero(double x) {
    // Infinities become 0 as well, so an infinite volume counts as the lowest factor, not the
    // highest.
    return std::isfinite(x) ? x : 0.0;
}

// Attenuation of one factor: 0 at 1.0, 7000 at 0.0 (truncated toward zero).
double factor_attenuation(double f) {
    // A factor of 0.5 gives 1 - (0.35 + 0.3) = 0.35, so 3500. A factor above 1.0 gives a negative
    // attenuation, which raises the sum it is subtracted from.
    return std::trunc((1.0 - (finite_or_zero(f) * 0.7 + 0.3)) * 10000.0);
}

} // namespace

// Adds the three factors as attenuations. With master 1.0, slot 0.5 and buffer 1.0 the result is 0
// - 3500 - 0 = -3500. Slot and buffer both at 0.0 add up to -14000, which the clamp lifts to
// -10000.
int32_t sound_volume_centibels(double masterVolume, double slotVolume, double bufferVolume) {
    const double master =
        std::trunc((finite_or_zero(masterVolume) * 0.7 + 0.3) * 10000.0 - 10000.0);
    // A master of 0.0 comes out at exactly -7000, which alone would still be faintly audible, so
    // it is turned into the device's minimum.
    if (master <= -7000.0) return DSBVOLUME_MIN;
    const double v = master - factor_attenuation(slotVolume) - factor_attenuation(bufferVolume);
    return static_cast<int32_t>(std::clamp(v, double(DSBVOLUME_MIN), double(DSBVOLUME_MAX)));
}

// One unit of pan is 2000 hundredths of a decibel: 1.0 gives 2000, and the limit of 10000 is
// reached at 5.0. The sign picks the side, negative for left.
int32_t sound_pan_centibels(double pan) {
    const double p = std::trunc(std::clamp(finite_or_zero(pan), -10.0, 10.0) * 0.2 * 10000.0);
    return static_cast<int32_t>(std::clamp(p, double(DSBPAN_LEFT), double(DSBPAN_RIGHT)));
}

void restore_lost_buffer(DirectSoundBuffer* buffer) {
    if (!buffer) return;
    uint32_t status = 0;
    if (FAILED(buffer->GetStatus(&status))) return;
    // Restore gives the buffer its memory back but not its sound data, so the caller has to write
    // the contents again.
    if (status & DSBSTATUS_BUFFERLOST) {
        buffer->Restore();
        debug_log_line("Sound surface lost and restored.");
    }
}

// ---- SoundBuffer ----

SoundBuffer::SoundBuffer(int32_t id, int32_t fileKind, int32_t startOffset)
    : id(id), startOffset(startOffset > 0 ? startOffset : 0) {
    // The reader is only created here; createBuffer opens it once the slot's file name is known.
    createReader(fileKind);
}

SoundBuffer::~SoundBuffer() = default;

void SoundBuffer::createReader(int32_t fileKind) {
    reader.reset();
    if (fileKind == SOUND_FILE_OGG) {
        reader = std::make_unique<COggSoundRead>();
        readerKind = SOUND_FILE_OGG;
    } else {
        reader = std::make_unique<CWaveSoundRead>();
        readerKind = SOUND_FILE_WAV;
    }
}

HRESULT SoundBuffer::play() {
    paused = 0;
    if (!dsBuffer) return E_FAIL;
    // A streaming buffer loops even when the sound does not, because the ring has to wrap while
    // its halves are refilled. The end of such a sound comes from a Stop, not from the device
    // reaching the end of the buffer.
    return dsBuffer->Play(0, 0, streaming ? DSBPLAY_LOOPING : 0);
}

// Works from the recorded cursor and pass count without asking the device, so the value moves only
// when those fields are updated.
double SoundBuffer::progress() const {
    // The block align is 0 until createBuffer has read the format; such a buffer counts as done,
    // which also avoids a division by zero.
    if (blockAlign <= 0) return 1.0;
    const int64_t total = static_cast<int64_t>(dataSize) / blockAlign;
    if (total == 0) return 1.0;
    // The first fill of the second half belongs to the ring's first trip, so one pass is taken
    // off. For a 352800-byte ring with block align 4, 2 passes and the cursor at 88200, (352800 +
    // 88200) / 4 = 110250 frames, which is 0.25 of a 441000-frame sound.
    const int64_t fullRings = std::max<int64_t>(passes - 1, 0);
    int64_t played =
        (static_cast<int64_t>(bufferSize) * fullRings + lastPlayCursor) / blockAlign + startOffset;
    if (loop) played %= total;
    return std::min(1.0, static_cast<double>(played) / static_cast<double>(total));
}

// ---- SoundInstance ----

SoundInstance::SoundInstance(int32_t id, int32_t bufferId, double volume, double pan,
                             int32_t slotIndex)
    : id(id), bufferA(bufferId), volume(volume), pan(pan), slotIndex(slotIndex) {}

// Every deletion of an instance passes through here, so the code that frees instances needs no
// timer handling of its own.
SoundInstance::~SoundInstance() {
    if (!g_realTimer) return;
    g_realTimer->remove(fadeInTimerB);
    g_realTimer->remove(fadeOutTimerA);
    g_realTimer->remove(fadeTimer);
}

// A handle of 0 means no timer and is skipped. pauseInstance removes the fade timer first, so its
// call freezes just the cross-fade timers, which resumeTimers later lets run on.
void SoundInstance::pauseTimers() {
    paused = 1;
    if (!g_realTimer) return;
    for (TimerHandle h : {fadeInTimerB, fadeOutTimerA, fadeTimer})
        if (h) g_realTimer->pause(h);
}

void SoundInstance::resumeTimers() {
    paused = 0;
    if (!g_realTimer) return;
    for (TimerHandle h : {fadeInTimerB, fadeOutTimerA, fadeTimer})
        if (h) g_realTimer->resume(h);
}

// ---- SoundSystem: start-up and shut-down ----

SoundSystem::SoundSystem(const void* window) {
    initLists();
    HRESULT hr = DirectSoundCreate(&directSound);
    if (FAILED(hr) || !directSound) {
        directSound = nullptr;
        // A success code without a device is logged as E_FAIL, so the log does not show a success
        // value for a failed start.
        debug_log_text_int("Sound init fail. Error:", FAILED(hr) ? hr : E_FAIL);
        return;
    }
    // DirectSound lets a program set the primary buffer's format only at priority level or above,
    // so this has to come before setPrimaryFormat.
    hr = directSound->SetCooperativeLevel(window, DSSCL_PRIORITY);
    if (FAILED(hr)) {
        debug_log_text_int("DirectSound set cooperative level failed. Error: ", hr);
        ready = 0;
        directSound->Release();
        // Cleared so that the destructor does not release the device a second time.
        directSound = nullptr;
        return;
    }
    ready = 1;
    setPrimaryFormat();
    lastBufferId = 1;
    lastInstanceId = 1;
    fillSoundTable();
}

SoundSystem::~SoundSystem() {
    // The secondary buffers must be released before the device that created them.
    shutdown();
    if (directSound) {
        directSound->Release();
        directSound = nullptr;
    }
}

void SoundSystem::initLists() {
    ready = 0;
    buffers.clear();
    instances.clear();
    muted = 0;
    masterVolume = 1.0;
}

// A failure here is only logged: the device then mixes in whatever format it already has, and the
// system stays ready.
void SoundSystem::setPrimaryFormat() {
    DSBUFFERDESC desc;
    desc.dwSize = kBufferDescSize;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    DirectSoundBuffer* primary = nullptr;
    bool ok = SUCCEEDED(directSound->CreateSoundBuffer(&desc, &primary)) && primary;
    if (ok) {
        WAVEFORMATEX format;
        format.wFormatTag = WAVE_FORMAT_PCM;
        format.nChannels = 2;
        format.nSamplesPerSec = 44100;
        // 44100 frames per second times 4 bytes per frame (2 channels of 2 bytes).
        format.nAvgBytesPerSec = 176400;
        format.nBlockAlign = 4;
        format.wBitsPerSample = 16;
        ok = SUCCEEDED(primary->SetFormat(&format));
        primary->Release();
    }
    if (!ok) debug_log_line("Sound warning: Primary buffer parameter setting failed.");
}

void SoundSystem::fillSoundTable() {
    sound_table_fill(slots);
}

void SoundSystem::shutdown() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Instances go before buffers, so no fade or cross-fade timer is left running while the
    // buffers are taken down.
    for (int32_t i = 0; i < instances.count; ++i)
        delete static_cast<SoundInstance*>(instances.itemAt(i)); // its timers go first
    instances.clear();
    for (int32_t i = 0; i < buffers.count; ++i) {
        auto* b = static_cast<SoundBuffer*>(buffers.itemAt(i));
        // The record's destructor does not release the DirectSound buffer, so that has to happen
        // before the delete.
        releaseBuffer(b);
        delete b;
    }
    buffers.clear();
    sound_table_free(slots);
}

void SoundSystem::replaceSlot(int32_t id, SoundSlot* slot) {
    if (id < 0 || id >= SOUND_SLOT_COUNT) {
        delete slot;
        return;
    }
    SoundSlot* old = nullptr;
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        old = slots[id];
        slots[id] = slot;
    }
    // The old record can be deleted outside the lock: it has left the table, and play and
    // createBuffer use slot records only while holding that lock.
    delete old;
}

// ---- ids and lookups ----

std::unique_lock<std::recursive_mutex> SoundSystem::lockLevels() {
    // With no timer the caller gets a lock object that holds nothing, so callers keep it in scope
    // the same way in both cases.
    if (!g_realTimer) return {};
    return std::unique_lock<std::recursive_mutex>(g_realTimer->lock);
}

void SoundSystem::removeTimer(TimerHandle& handle) {
    if (g_realTimer) g_realTimer->remove(handle);
    // A cleared handle keeps pauseTimers and resumeTimers from touching an entry that is gone.
    handle = 0;
}

int32_t SoundSystem::nextBufferId() {
    // After 1073741823 the next id is 1, not 0, because 0 stands for no buffer or no owner. An id
    // is used up even when the play request that took it fails.
    if (++lastBufferId > SOUND_ID_MAX || lastBufferId < 1) lastBufferId = 1;
    return lastBufferId;
}

int32_t SoundSystem::nextInstanceId() {
    if (++lastInstanceId > SOUND_ID_MAX || lastInstanceId < 1) lastInstanceId = 1;
    return lastInstanceId;
}

// The pointer stays valid only while the caller goes on holding the lock, since another thread may
// free the instance after that.
SoundInstance* SoundSystem::findInstance(int32_t id) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (int32_t i = 0; i < instances.count; ++i) {
        auto* inst = static_cast<SoundInstance*>(instances.itemAt(i));
        if (inst->id == id) return inst;
    }
    return nullptr;
}

// Takes no lock itself and relies on its caller's. The id of a buffer already freed gives null, so
// callers must check the result.
SoundBuffer* SoundSystem::findBuffer(int32_t id) {
    if (id == 0) return nullptr;
    for (int32_t i = 0; i < buffers.count; ++i) {
        auto* b = static_cast<SoundBuffer*>(buffers.itemAt(i));
        if (b->id == id) return b;
    }
    return nullptr;
}

void SoundSystem::getInstanceBuffers(const SoundInstance* instance, SoundBuffer** a,
                                     SoundBuffer** b) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (a) *a = findBuffer(instance->bufferA);
    if (b) *b = findBuffer(instance->bufferB);
}

int32_t SoundSystem::bufferCount() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return buffers.count;
}

int32_t SoundSystem::instanceCount() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return instances.count;
}

// ---- buffers ----

int32_t SoundSystem::createBuffer(SoundBuffer* buffer) {
    // On failure the record is left to the caller, which must release and delete it. The caller
    // sets slot index, loop, volume, pan and paused flag beforehand, as they decide the kind of
    // buffer, its level and whether it starts.
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!directSound || buffer->slotIndex < 0 || buffer->slotIndex >= SOUND_SLOT_COUNT) return 1;
    const SoundSlot* slot = slots[buffer->slotIndex];
    if (!slot) return 1;

    uint32_t size = 0;
    if (!buffer->reader || buffer->reader->open(slot->fileName.c_str(), &size) != 0) return 1;
    if (buffer->startOffset > 0) buffer->reader->seek(static_cast<uint32_t>(buffer->startOffset));
    // This is the size reported by open, not what remains after the seek, which is why progress
    // adds the start offset to the frames played.
    buffer->dataSize = size;

    const WAVEFORMATEX* stream = buffer->reader->waveFormat();
    if (!stream || stream->wFormatTag != WAVE_FORMAT_PCM) {
        buffer->reader->close();
        return 1;
    }
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = stream->nChannels;
    format.nSamplesPerSec = stream->nSamplesPerSec;
    format.wBitsPerSample = stream->wBitsPerSample;
    // Worked out from the sample size and channel count, not taken from the stream: 16 bits and 2
    // channels give 16 / 8 * 2 = 4 bytes per frame.
    format.nBlockAlign = static_cast<uint16_t>(stream->wBitsPerSample / 8 * stream->nChannels);
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    format.cbSize = 0;
    buffer->blockAlign = format.nBlockAlign;
    buffer->bitsPerSample = format.wBitsPerSample;

    // Two seconds in 64 bits, so a damaged rate cannot wrap into a small ring.
    const uint64_t twoSeconds = 2ull * format.nAvgBytesPerSec;
    uint64_t bytes = 0;
    // A looped sound gets a ring however short it is. At 176400 bytes per second the limit is
    // 352800: a sound of exactly that size is still held whole, a longer one streams.
    if (buffer->loop || size > twoSeconds) {
        buffer->streaming = 1;
        bytes = twoSeconds;
    } else {
        buffer->streaming = 0;
        bytes = size;
    }

    // The device judges format and size: a format it cannot play, a zero rate
    // or an empty sound is refused here and logged.
    DSBUFFERDESC desc;
    desc.dwSize = kBufferDescSize;
    desc.dwFlags = kSecondaryFlags;
    // An oversized request is passed as 0 so that the device refuses it; a plain 32-bit cast could
    // cut it down to a small size that looks valid.
    desc.dwBufferBytes = bytes > DSBSIZE_MAX ? 0 : static_cast<uint32_t>(bytes);
    desc.lpwfxFormat = &format;
    DirectSoundBuffer* ds = nullptr;
    const HRESULT hr = directSound->CreateSoundBuffer(&desc, &ds);
    if (FAILED(hr) || !ds) {
        debug_log_text_int("DS sound buffer creation failed:", FAILED(hr) ? hr : E_FAIL);
        return 1;
    }
    buffer->dsBuffer = ds;
    buffer->bufferSize = static_cast<int32_t>(desc.dwBufferBytes);
    buffer->slotVolume = slot->volume;
    // The level is set before anything is written or played, so the first samples are not heard at
    // the device's default volume.
    applyBufferVolume(buffer);

    // A ring starts with only its first half filled; the second must be written while the first
    // plays.
    serviceBuffer(buffer->streaming ? SOUND_CMD_FILL_FIRST : SOUND_CMD_FILL_WHOLE, buffer);
    // A sound started paused is filled at its level but left stopped, so it
    // makes no noise before its fade-in.
    if (!buffer->paused && FAILED(buffer->play())) debug_log_line("Buffer->play() failed");
    // A failed start is logged but still counts as success, so the caller lists the buffer like
    // any other.
    return 0;
}

// Clearing the pointer makes a second call harmless, and the early return lets failure paths call
// this when no DirectSound buffer was made.
void SoundSystem::releaseBuffer(SoundBuffer* buffer) {
    if (!buffer->dsBuffer) return;
    buffer->dsBuffer->Stop();
    buffer->dsBuffer->Release();
    buffer->dsBuffer = nullptr;
}

// Muting changes only what the device is told. The stored volumes stay, so calling this again once
// the flag is cleared brings the old level back.
void SoundSystem::applyBufferVolume(SoundBuffer* buffer) {
    if (!buffer->dsBuffer) return;
    const int32_t volume =
        muted ? DSBVOLUME_MIN
              : sound_volume_centibels(masterVolume, buffer->slotVolume, buffer->volume);
    buffer->dsBuffer->SetVolume(volume);
    buffer->dsBuffer->SetPan(sound_pan_centibels(buffer->pan));
}

// The caller's pointer is dead afterwards. An instance that names this buffer is not touched; its
// id simply stops finding anything.
void SoundSystem::freeBuffer(SoundBuffer* buffer) {
    releaseBuffer(buffer);
    buffers.remove(buffer);
    delete buffer;
    ++freedBuffers_;
}

void SoundSystem::deleteInstance(SoundInstance* instance) {
    instances.remove(instance);
    delete instance;
    ++freedInstances_;
}

void SoundSystem::freeInstanceAndBuffers(SoundInstance* instance) {
    SoundBuffer* a = nullptr;
    SoundBuffer* b = nullptr;
    // The buffers are known only through the instance's ids, so they must be looked up before the
    // instance is deleted.
    getInstanceBuffers(instance, &a, &b);
    if (a) freeBuffer(a);
    if (b) freeBuffer(b);
    deleteInstance(instance);
}

void SoundSystem::stopBuffers(SoundInstance* instance) {
    SoundBuffer* a = nullptr;
    SoundBuffer* b = nullptr;
    getInstanceBuffers(instance, &a, &b);
    for (SoundBuffer* buf : {a, b}) {
        if (!buf) continue;
        buf->paused = 1;
        // Stop keeps the play position, so a later Play goes on from the same place.
        if (buf->dsBuffer) buf->dsBuffer->Stop();
    }
}

void SoundSystem::playBuffers(SoundInstance* instance) {
    SoundBuffer* a = nullptr;
    SoundBuffer* b = nullptr;
    getInstanceBuffers(instance, &a, &b);
    for (SoundBuffer* buf : {a, b})
        if (buf) buf->play();
}

// ---- play and the instance controls ----

int32_t SoundSystem::play(int32_t slot, bool loop, int32_t startFrame, bool startPaused,
                          double volume, double pan) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ready || slot < 0 || slot >= SOUND_SLOT_COUNT || !slots[slot] ||
        buffers.count >= SOUND_MAX_BUFFERS)
        return -1;
    const int32_t bufferId = nextBufferId();
    const int32_t instanceId = nextInstanceId();
    const SoundSlot& s = *slots[slot];

    auto* buffer = new (std::nothrow) SoundBuffer(bufferId, s.fileKind, startFrame);
    if (!buffer) return -1;
    buffer->slotIndex = slot;
    buffer->loop = loop ? 1 : 0;
    buffer->volume = volume;
    buffer->pan = pan;
    buffer->restartFrame = s.restartFrame;
    if (startPaused) {
        // Level and state before the buffer exists: it is made silent and stopped.
        buffer->paused = 1;
        // The instance below still receives the requested volume, so later fades scale up to that
        // and not to 0.
        buffer->volume = 0.0;
    }
    // The buffer is not listed yet, so a failure is cleaned up with release and delete, not with
    // freeBuffer, which would also unlist and count it.
    if (createBuffer(buffer) != 0) {
        releaseBuffer(buffer);
        delete buffer;
        return -1;
    }

    auto* instance = new (std::nothrow) SoundInstance(instanceId, bufferId, volume, pan, slot);
    if (!instance) {
        releaseBuffer(buffer);
        delete buffer;
        return -1;
    }
    if (loop && s.playType == SOUND_PLAY_CROSSFADE) {
        // The first copy was made as a ring buffer; it now plays its data once
        // and the instance outlives it, cross-fading into fresh copies.
        instance->crossFadeAt = s.crossFadeAt;
        instance->crossFadeOutMs = s.fadeOutMs;
        instance->crossFadeInMs = s.fadeInMs;
        instance->crossFadeEnabled = 1;
        // Cleared only after createBuffer, which chose the ring because the flag was set. With
        // owner id 0, the end of this copy does not free the instance.
        buffer->loop = 0;
        buffer->ownerInstanceId = 0;
    } else {
        buffer->ownerInstanceId = instanceId;
    }
    // Listing comes last, when nothing can fail any more, so no error path has to take a record
    // out again.
    buffers.append(buffer);
    instances.append(instance);

    if (startPaused) {
        // pauseInstance finds the instance by id, so it works only after the append above.
        pauseInstance(instanceId);
        instance->lastVolumeA = 0.0; // what the buffer was given
    }
    return instanceId;
}

int32_t SoundSystem::freeInstance(int32_t id) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ready) return -1;
    if (SoundInstance* inst = findInstance(id)) freeInstanceAndBuffers(inst);
    return 0;
}

int32_t SoundSystem::pauseInstance(int32_t id) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ready) return -1;
    SoundInstance* inst = findInstance(id);
    if (!inst) return 0;
    stopBuffers(inst);
    // The state tells which fade is running, not whether sound is heard: a paused instance is in
    // the playing state with its paused byte set.
    inst->state = SOUND_STATE_PLAYING;
    {
        auto levels = lockLevels();
        // The timer is removed before the level is written, with the timer's lock held across
        // both; otherwise a running entry could overwrite the 0.
        removeTimer(inst->fadeTimer);
        inst->fadeLevel = 0;
    }
    inst->pauseTimers();
    return 0;
}

int32_t SoundSystem::resumeInstance(int32_t id) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ready) return -1;
    SoundInstance* inst = findInstance(id);
    if (!inst) return 0;
    inst->state = SOUND_STATE_PLAYING;
    {
        auto levels = lockLevels();
        removeTimer(inst->fadeTimer);
        // An unfinished fade is dropped, not continued: the level jumps to 1000 wherever it stood.
        inst->fadeLevel = SOUND_LEVEL_FULL;
    }
    // Full level reaches the buffers before they play again.
    applyInstanceLevels(inst);
    playBuffers(inst);
    inst->resumeTimers();
    return 0;
}

int32_t SoundSystem::setVolume(int32_t id, double volume) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ready) return -1;
    SoundInstance* inst = findInstance(id);
    if (!inst) return 0;
    inst->volume = volume;
    int32_t fade, levelA, levelB;
    {
        // The levels are copied in one go and the timer's lock is dropped before the device calls,
        // so timer entries do not wait for DirectSound.
        auto levels = lockLevels();
        fade = inst->fadeLevel;
        levelA = inst->levelA;
        levelB = inst->levelB;
    }
    SoundBuffer* a = nullptr;
    SoundBuffer* b = nullptr;
    getInstanceBuffers(inst, &a, &b);
    // Fade 500, level 1000 and volume 0.8 give 0.5 * 1.0 * 0.8 = 0.4, so a change of volume during
    // a fade keeps the fade's proportion.
    inst->lastVolumeA = levelVolume(fade, levelA, volume);
    inst->lastVolumeB = levelVolume(fade, levelB, volume);
    if (a) {
        a->volume = inst->lastVolumeA;
        applyBufferVolume(a);
    }
    if (b) {
        b->volume = inst->lastVolumeB;
        applyBufferVolume(b);
    }
    return 0;
}

int32_t SoundSystem::setPan(int32_t id, double pan) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ready) return -1;
    SoundInstance* inst = findInstance(id);
    if (!inst) return 0;
    inst->pan = pan;
    SoundBuffer* a = nullptr;
    SoundBuffer* b = nullptr;
    getInstanceBuffers(inst, &a, &b);
    for (SoundBuffer* buf : {a, b}) {
        if (!buf) continue;
        buf->pan = pan;
        // This sends volume and pan together; the volume is unchanged, so only the pan differs.
        applyBufferVolume(buf);
    }
    return 0;
}

double SoundSystem::getProgress(int32_t id) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ready) return 0.0;
    SoundBuffer* a = nullptr;
    SoundBuffer* b = nullptr;
    if (SoundInstance* inst = findInstance(id)) getInstanceBuffers(inst, &a, &b);
    // During a cross-fade the copy that is less far along decides: 0.95 and 0.03 give 0.03, so the
    // value can drop back when a new copy starts.
    return std::min(a ? a->progress() : 1.0, b ? b->progress() : 1.0);
}

bool SoundSystem::isFinished(int32_t id) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ready) return false;
    SoundInstance* inst = findInstance(id);
    // An instance freed along with its ended sound can no longer be found, so an unknown id counts
    // as finished.
    if (!inst) return true;
    SoundBuffer* a = nullptr;
    SoundBuffer* b = nullptr;
    getInstanceBuffers(inst, &a, &b);
    return !a && !b;
}
