// The services that drive the sound system once a buffer plays: ring buffers
// refilled by halves, ends of sounds noticed and freed, fades and cross-fades
// moved along the real-time Timer, and the master volume and muted flag
// applied.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/debug_log.h"
#include "sound/sound_system.h"

using namespace platform;

namespace {

// 8-bit PCM is unsigned with its middle at 128, while 16-bit PCM is signed around 0.
uint8_t silence_byte(const SoundBuffer* buffer) {
    return buffer->bitsPerSample == 8 ? 128 : 0;
}

} // namespace

// ---- buffers ----

int32_t SoundSystem::pumpBuffers() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ready) return 0;
    for (int32_t i = 0; i < buffers.count;) {
        auto* buffer = static_cast<SoundBuffer*>(buffers.itemAt(i));
        // The counter tells whether the service freed something; the buffer pointer itself may be
        // dangling afterwards and must not be looked at.
        const uint64_t freedBefore = freedBuffers_;
        if (!buffer->streaming) {
            serviceBuffer(SOUND_CMD_END_CHECK, buffer);
        } else if (serviceBuffer(SOUND_CMD_REFILL_FIRST, buffer) == 1) {
            // Only a result of 1 leads here: it means the first half is not the one due. A result
            // of 0 can also mean that the buffer has just been freed, so it must not be passed on.
            serviceBuffer(SOUND_CMD_REFILL_SECOND, buffer);
        }
        // A buffer freed by its own command has left the list; the next one
        // now stands at i.
        if (freedBuffers_ == freedBefore) ++i;
    }
    return 0;
}

int32_t SoundSystem::serviceBuffer(int32_t command, SoundBuffer* buffer) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    DirectSoundBuffer* ds = buffer->dsBuffer;
    // Without a DirectSound buffer the refill commands answer 1 and the others 0, and nothing is
    // touched.
    if (!ds) return command == SOUND_CMD_REFILL_FIRST || command == SOUND_CMD_REFILL_SECOND;
    const uint32_t size = static_cast<uint32_t>(buffer->bufferSize);
    const uint32_t half = size / 2;
    uint32_t offset = 0;
    uint32_t bytes = 0;
    int32_t filledHalf = 0;
    bool countsPass = false;
    uint32_t cursor = 0;

    switch (command) {
    case SOUND_CMD_REFILL_FIRST:
        // The halves alternate, and one is written only while the play cursor is in the other.
        // With a bufferSize of 40000 the first half is refilled once the cursor stands at 20000 or
        // more, the second once it is below 20000 again.
        if (buffer->lastFilledHalf != 1) return 1;
        if (FAILED(ds->GetCurrentPosition(&cursor, nullptr))) return 0;
        buffer->lastPlayCursor = static_cast<int32_t>(cursor);
        if (cursor < half) return 0;
        offset = 0;
        bytes = half;
        filledHalf = 0;
        break;
    case SOUND_CMD_REFILL_SECOND:
        if (buffer->lastFilledHalf != 0) return 1;
        if (FAILED(ds->GetCurrentPosition(&cursor, nullptr))) return 0;
        buffer->lastPlayCursor = static_cast<int32_t>(cursor);
        if (cursor >= half) return 0;
        countsPass = true;
        offset = half;
        bytes = half;
        filledHalf = 1;
        break;
    case SOUND_CMD_FILL_FIRST:
        offset = 0;
        bytes = half;
        filledHalf = 0;
        break;
    case SOUND_CMD_FILL_WHOLE:
        countsPass = true;
        offset = 0;
        bytes = size;
        filledHalf = 0;
        break;
    case SOUND_CMD_END_CHECK: {
        // A paused buffer is not playing either; without this test it would be taken for one that
        // has ended and be freed.
        if (buffer->paused) return 0;
        uint32_t status = 0;
        if (FAILED(ds->GetStatus(&status))) return 0;
        if (status & DSBSTATUS_PLAYING) return 0;
        buffer->ended = 1;
        // No silent half is owed here, since the buffer has already stopped, so finishIfEnded
        // frees it at once.
        buffer->pendingSilentHalves = 0;
        finishIfEnded(buffer);
        return 0;
    }
    default:
        return 0;
    }

    // A sound that has ended and written its silent half is freed when the
    // next half comes due: nothing is written.
    if (finishIfEnded(buffer)) return 0;
    // A bufferSize of 0 or 1 gives a half of 0 bytes, and there is nothing to lock.
    if (bytes == 0) return 0;
    if (!lockAndFill(buffer, offset, bytes)) return 0;
    // The pass counts only once its half is written: a failed lock is tried
    // again and must not count twice.
    if (countsPass) ++buffer->passes;
    // Decides which half is due next. After SOUND_CMD_FILL_FIRST it is 0, so the next pump writes
    // the second half while the first is still playing. After a failed lock it keeps its value and
    // the same half is tried again.
    buffer->lastFilledHalf = filledHalf;
    return 0;
}

// Locks one range, fills it and unlocks it; false means nothing was written. The ranges asked for
// start at 0 or at the half and never run past the end of the ring, so the second region that Lock
// can return is not needed.
bool SoundSystem::lockAndFill(SoundBuffer* buffer, uint32_t offset, uint32_t bytes) {
    DirectSoundBuffer* ds = buffer->dsBuffer;
    restore_lost_buffer(ds);
    void* region = nullptr;
    uint32_t regionBytes = 0;
    const HRESULT hr = ds->Lock(offset, bytes, &region, &regionBytes, nullptr, nullptr, 0);
    if (FAILED(hr) || !region) {
        debug_log_text_int("Fill buffer - lock failed: ", FAILED(hr) ? hr : E_FAIL);
        return false;
    }
    auto* out = static_cast<uint8_t*>(region);
    // The data ended in an earlier fill: this half is pure silence, and once the count is back at
    // 0 the next due half frees the buffer.
    if (buffer->ended && buffer->pendingSilentHalves > 0) {
        --buffer->pendingSilentHalves;
        std::memset(out, silence_byte(buffer), regionBytes);
    } else {
        fillRegion(buffer, out, regionBytes);
    }
    ds->Unlock(region, regionBytes, nullptr, 0);
    return true;
}

// Fills the region completely, with data or with silence. A read that delivers at least as much as
// is then still missing is followed by another. For 1000 bytes, a read of 600 leaves 400 and
// reading goes on; a second read of 100 leaves 300 and counts as the end of the data.
void SoundSystem::fillRegion(SoundBuffer* buffer, uint8_t* region, uint32_t bytes) {
    uint32_t filled = 0;
    // Whether the stream gave anything since its last rewind: a looping
    // stream that is empty after a rewind would otherwise loop forever.
    bool dataSinceRewind = true;
    while (filled < bytes) {
        const uint32_t asked = bytes - filled;
        uint32_t delivered = 0;
        const int result = buffer->reader->read(asked, region + filled, &delivered);
        // A reader that reports more than was asked must not push filled past the region, or the
        // subtractions below would wrap around.
        delivered = std::min(delivered, asked);
        filled += delivered;
        if (delivered > 0) dataSinceRewind = true;
        if (result != 0) {
            // A read error ends the sound at once (no silent half); what the
            // reader did not deliver is silence, never stale data.
            std::memset(region + filled, silence_byte(buffer), bytes - filled);
            buffer->ended = 1;
            buffer->pendingSilentHalves = 0;
            return;
        }
        const uint32_t missing = bytes - filled;
        if (delivered >= missing) continue;
        // Less than half of the request: the data has ended.
        if (buffer->loop && dataSinceRewind && buffer->reader->rewind() == 0) {
            // A loop can resume behind an intro: playback goes on from restartFrame, or from the
            // start when it is 0. A failed rewind skips this and ends the sound like one that does
            // not loop.
            if (buffer->restartFrame > 0)
                buffer->reader->seek(static_cast<uint32_t>(buffer->restartFrame));
            dataSinceRewind = false;
            continue;
        }
        std::memset(region + filled, silence_byte(buffer), missing);
        buffer->ended = 1;
        // The last data must be heard before the buffer goes. If it ended in the first half, the
        // second half is written silent while the first plays, and the buffer is freed when the
        // first comes due again, with the cursor already in the silence.
        buffer->pendingSilentHalves = 1;
        return;
    }
}

// True means the buffer has been freed, and the caller must not use it again. An owning instance
// is deleted first, while the buffer still exists; a cross-fade copy has owner 0, so only the
// buffer goes.
bool SoundSystem::finishIfEnded(SoundBuffer* buffer) {
    if (!buffer->ended || buffer->pendingSilentHalves > 0) return false;
    if (buffer->ownerInstanceId != 0)
        if (SoundInstance* owner = findInstance(buffer->ownerInstanceId)) deleteInstance(owner);
    freeBuffer(buffer);
    return true;
}

// ---- instances ----

int32_t SoundSystem::updateInstances() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ready) return 0;
    for (int32_t i = 0; i < instances.count;) {
        auto* inst = static_cast<SoundInstance*>(instances.itemAt(i));
        // advanceInstance may free the instance, so the counter is compared afterwards and i stays
        // put when the list has closed up.
        const uint64_t freedBefore = freedInstances_;
        applyInstanceLevels(inst);
        advanceInstance(inst);
        if (freedInstances_ == freedBefore) ++i;
    }
    return 0;
}

void SoundSystem::applyInstanceLevels(SoundInstance* instance) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    int32_t fade, levelA, levelB;
    {
        // The Timer moves these levels through the pointers it was given, so all three are copied
        // together under the levels lock and the volumes are worked out from one consistent set.
        auto levels = lockLevels();
        fade = instance->fadeLevel;
        levelA = instance->levelA;
        levelB = instance->levelB;
    }
    bool changedA = false;
    bool changedB = false;
    if (instance->bufferA != 0) {
        const double v = levelVolume(fade, levelA, instance->volume);
        // An exact comparison is enough: unchanged levels and volume give the same double, and a
        // sound that is not fading costs no buffer call.
        if (v != instance->lastVolumeA) {
            instance->lastVolumeA = v;
            changedA = true;
        }
    }
    if (instance->bufferB != 0) {
        const double v = levelVolume(fade, levelB, instance->volume);
        if (v != instance->lastVolumeB) {
            instance->lastVolumeB = v;
            changedB = true;
        }
    }
    if (!changedA && !changedB) return;
    SoundBuffer* a = nullptr;
    SoundBuffer* b = nullptr;
    getInstanceBuffers(instance, &a, &b);
    if (changedA && a) {
        a->volume = instance->lastVolumeA;
        applyBufferVolume(a);
    }
    if (changedB && b) {
        b->volume = instance->lastVolumeB;
        applyBufferVolume(b);
    }
}

void SoundSystem::advanceInstance(SoundInstance* instance) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    int32_t fade;
    {
        auto levels = lockLevels();
        fade = instance->fadeLevel;
    }
    switch (instance->state) {
    case SOUND_STATE_FADING_IN:
        if (fade >= SOUND_LEVEL_FULL) {
            removeTimer(instance->fadeTimer);
            instance->state = SOUND_STATE_PLAYING;
        }
        break;
    case SOUND_STATE_FADING_OUT:
        if (fade <= 0) {
            freeInstanceAndBuffers(instance);
            // The instance no longer exists, so the cross-fade step below must not be reached.
            return;
        }
        break;
    case SOUND_STATE_FADING_TO:
        // A fade to a level above zero does not get here, and the sound plays on at that level.
        if (fade <= 0) {
            // Faded to nothing: paused, and can be resumed.
            removeTimer(instance->fadeTimer);
            instance->state = SOUND_STATE_PLAYING;
            instance->pauseTimers();
            stopBuffers(instance);
        }
        break;
    default:
        break;
    }
    if (!instance->paused && instance->crossFadeEnabled) crossFadeStep(instance);
}

// Repeats a sound by overlapping it with a copy of itself. Stage 0 waits until buffer A has
// reached crossFadeAt, then fades A out and a new buffer B in. Stage 1 waits for A to end, makes B
// the new A and returns to stage 0 for the next round.
void SoundSystem::crossFadeStep(SoundInstance* instance) {
    SoundBuffer* a = nullptr;
    getInstanceBuffers(instance, &a, nullptr);

    if (instance->crossFadeStage == 0) {
        // When A has already gone there is nothing to wait for, and only B is faded in.
        if (a && a->progress() < instance->crossFadeAt) return;
        // Set before anything can fail, so that a failed copy is not tried again on each pass
        // while A still plays.
        instance->crossFadeStage = 1;
        int32_t fade, levelB;
        {
            auto levels = lockLevels();
            // The old timers go before new ones are bound to the same levels, or two timers could
            // move one level. Without a Timer the levels jump to their end values.
            removeTimer(instance->fadeInTimerB);
            removeTimer(instance->fadeOutTimerA);
            if (a) {
                if (g_realTimer)
                    instance->fadeOutTimerA =
                        g_realTimer->addLocked(SOUND_LEVEL_FULL, 0, instance->crossFadeOutMs,
                                               &instance->levelA, TIMER_CURVE_LINEAR | TIMER_KEEP);
                else
                    instance->levelA = 0;
            }
            if (g_realTimer)
                instance->fadeInTimerB =
                    g_realTimer->addLocked(0, SOUND_LEVEL_FULL, instance->crossFadeInMs,
                                           &instance->levelB, TIMER_CURVE_LINEAR | TIMER_KEEP);
            else
                instance->levelB = SOUND_LEVEL_FULL;
            fade = instance->fadeLevel;
            levelB = instance->levelB;
        }

        const SoundSlot* slot = instance->slotIndex >= 0 && instance->slotIndex < SOUND_SLOT_COUNT
                                    ? slots[instance->slotIndex]
                                    : nullptr;
        const int32_t restart = slot ? slot->restartFrame : 0;
        auto* copy = new (std::nothrow)
            SoundBuffer(nextBufferId(), slot ? slot->fileKind : SOUND_FILE_WAV, restart);
        if (!copy) {
            debug_log_line("Error: Starting crossfade sound failed.");
            return;
        }
        copy->slotIndex = instance->slotIndex;
        // The copy does not loop by itself; the next cross-fade repeats it. Owner 0 keeps its end
        // from deleting the instance.
        copy->loop = 0;
        copy->ownerInstanceId = 0;
        copy->restartFrame = restart;
        copy->volume = levelVolume(fade, levelB, instance->volume);
        copy->pan = instance->pan;
        // Recorded as applied, so applyInstanceLevels touches B only once its level or the volume
        // has moved.
        instance->lastVolumeB = copy->volume;
        if (createBuffer(copy) == 0) {
            instance->bufferB = copy->id;
            buffers.append(copy);
        } else {
            debug_log_line("Error: Starting crossfade sound failed.");
            // The copy is not in the list yet, so nothing else would free it.
            releaseBuffer(copy);
            delete copy;
        }
        return;
    }

    // Stage 1: the old copy plays out; the new one takes its place once the
    // old one has gone and the new one is at full level.
    if (a) return;
    auto levels = lockLevels();
    if (instance->levelB < SOUND_LEVEL_FULL) return;
    instance->crossFadeStage = 0;
    // The timers are removed before the levels are exchanged, since they are bound to the fields
    // and not to the buffers and could overwrite the new values.
    removeTimer(instance->fadeInTimerB);
    removeTimer(instance->fadeOutTimerA);
    instance->bufferA = instance->bufferB;
    instance->bufferB = 0;
    instance->levelA = SOUND_LEVEL_FULL;
    instance->levelB = 0;
    // Carried over with the buffer: A is now at full level just as B was, so the exchange itself
    // causes no change of volume.
    instance->lastVolumeA = instance->lastVolumeB;
}

void SoundSystem::applyVolumes() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ready) return;
    // Going through the buffers rather than the instances reaches cross-fade copies as well.
    for (int32_t i = 0; i < buffers.count; ++i)
        applyBufferVolume(static_cast<SoundBuffer*>(buffers.itemAt(i)));
}

// ---- fades ----

void SoundSystem::startFadeTimer(SoundInstance* instance, int32_t target, int32_t ms) {
    // Every fade starts at the present level, so a fade in that interrupts a fade out at 40
    // percent rises from there without a jump, and still takes the full ms. Without a Timer the
    // target is set at once, and the next updateInstances acts on it.
    auto levels = lockLevels();
    if (!g_realTimer) {
        instance->fadeTimer = 0;
        instance->fadeLevel = target;
        return;
    }
    g_realTimer->remove(instance->fadeTimer);
    instance->fadeTimer = g_realTimer->addLocked(
        instance->fadeLevel, target, ms, &instance->fadeLevel, TIMER_CURVE_LINEAR | TIMER_KEEP);
}

int32_t SoundSystem::fadeIn(int32_t id, int32_t ms) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ready) return -1;
    SoundInstance* inst = findInstance(id);
    if (!inst) return 0;
    inst->state = SOUND_STATE_FADING_IN;
    startFadeTimer(inst, SOUND_LEVEL_FULL, ms);
    // The buffers get the fade's first level before they play, so a sound
    // started paused rises from silence instead of sounding at its old level.
    applyInstanceLevels(inst);
    playBuffers(inst);
    inst->resumeTimers();
    return 0;
}

int32_t SoundSystem::fadeOut(int32_t id, int32_t ms) {
    // Only begins the fade: advanceInstance frees the instance and its buffers once the level has
    // reached 0. An unknown id returns 0 like a success, and -1 means not ready.
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ready) return -1;
    SoundInstance* inst = findInstance(id);
    if (!inst) return 0;
    inst->state = SOUND_STATE_FADING_OUT;
    startFadeTimer(inst, 0, ms);
    return 0;
}

int32_t SoundSystem::fadeTo(int32_t id, int32_t ms, double fraction) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ready) return -1;
    SoundInstance* inst = findInstance(id);
    if (!inst) return 0;
    inst->state = SOUND_STATE_FADING_TO;
    // NaN passes through clamp unchanged and cannot be converted to an integer, so a value that is
    // not finite becomes 0, a fade to nothing that pauses the sound. A fraction of 1.7 becomes
    // 1.0.
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    startFadeTimer(inst, static_cast<int32_t>(std::trunc(f * SOUND_LEVEL_FULL)), ms);
    return 0;
}
