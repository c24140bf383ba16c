/*
 * Keeps a list of PlayingSound records and sets their volume and pan from the listener's position.
 * request picks a sound for a kind and starts it, or leaves it waiting until startDeferredKinds
 * starts the loudest of that kind. Instance ids from 0 up belong to the sound system, -1 means
 * nothing was started, and -2 and below are pseudo ids for sounds without an instance. A host
 * passes echoed kinds to its clients through g_soundEmitterNet, and clients play them with
 * playRemote and stopRemote. pruneFinished, run at the start of new requests, frees records whose
 * sounds have ended.
 */
#include "sound/sound_emitters.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/app_locks.h"
#include "core/random.h"
#include "sound/sound_system.h"
#include "sound/sound_table.h"

// The next pseudo id to hand out. It counts down from -2, which keeps it clear of -1 and of real
// instance ids.
int32_t g_soundPseudoId = -2;
// Counts calls of startDeferredKinds; being global, it is shared by all SoundEmitters objects.
int32_t g_deferredSoundCounter = 0;
SoundEmitterNet g_soundEmitterNet;

namespace {

// Slightly below pi / 2, so a sound straight to the side pans just under 0.5.
constexpr double kQuarterTurn = 1.57079632675;
// Below this a one-shot sound is not worth a buffer.
constexpr double kAudibleVolume = 0.000001;

bool sound_ready() {
    return g_soundSystem != nullptr && g_soundSystem->ready;
}

// A callback that is not set counts as "no", so without a network game a sound is neither echoed
// nor refused.
bool hosting() {
    return g_soundEmitterNet.isHost != nullptr && g_soundEmitterNet.isHost();
}

bool network_client() {
    return g_soundEmitterNet.isClient != nullptr && g_soundEmitterNet.isClient();
}

// The lists are walked by node between their two sentinels, so a walk leaves
// the list's cursor alone.
ListNode* first_node(List* list) {
    // In an empty list this is the tail sentinel, which ends the callers' loops at once.
    return list->head->next;
}

bool valid_kind(int32_t kind) {
    return kind >= 0 && kind < SOUND_KIND_COUNT;
}

// Starts a slot's sound; with a fade-in it starts paused and fades up. The
// instance id, or -1.
int32_t start_instance(int32_t slot, bool loop, int32_t startFrame, double volume, double pan,
                       int32_t fadeInMs) {
    if (g_soundSystem == nullptr) return -1;
    const int32_t id = g_soundSystem->play(slot, loop, startFrame, fadeInMs > 0, volume, pan);
    if (id != -1 && fadeInMs > 0) g_soundSystem->fadeIn(id, fadeInMs);
    return id;
}

// Ends an instance: a fade-out when the sound has a stop fade, else at once.
void end_instance(int32_t id, int32_t stopFadeMs) {
    if (g_soundSystem == nullptr) return;
    if (stopFadeMs > 0)
        g_soundSystem->fadeOut(id, stopFadeMs);
    else
        g_soundSystem->freeInstance(id);
}

// The speech clips: consecutive kinds that play consecutive sound ids.
struct SpeechRange {
    int32_t firstKind;
    int32_t lastKind;
    int32_t firstSound;
};
// Columns are first kind, last kind and first sound id. Kind 78 lies between two ranges and gets
// no sound from this table.
constexpr SpeechRange kSpeechRanges[] = {
    {19, 42, 130}, {43, 77, 160}, {79, 105, 210}, {106, 124, 250}, {125, 153, 280}, {154, 187, 320},
};

// One row of the built-in kinds other than speech.
struct KindRow {
    int32_t kind;
    std::vector<int32_t> sounds;
    // Volume and pan are worked out again whenever the listener moves.
    uint8_t follows;
    uint8_t looped;
    // A positional request is queued, and startDeferredKinds decides whether it is heard.
    uint8_t waits;
    // The host sends the sound to its clients, and a client's own request for the kind is refused.
    uint8_t echoed;
    // Bound for the random start frame, so a long loop does not begin at the same place each time.
    int32_t startRange;
    // Length of both the fade-in and the fade at stop; 0 starts and stops at once.
    int32_t fadeMs;
};

} // namespace

// Hands out -2, -3, -4 and so on. After INT32_MIN it begins again at -2, because counting further
// would overflow.
int32_t sound_take_pseudo_id() {
    if (g_soundPseudoId > -2) g_soundPseudoId = -2;
    int32_t id = g_soundPseudoId;
    g_soundPseudoId = id == INT32_MIN ? -2 : id - 1;
    return id;
}

// Without a sound system this is false, so "not finished" does not prove that something is
// playing.
bool sound_instance_finished(int32_t id) {
    return g_soundSystem != nullptr && g_soundSystem->isFinished(id);
}

// Works on the horizontal plane alone. The result depends on the listener's position and not on
// any facing, so left and right follow the x axis.
void sound_distance_volume_pan(int32_t listenerX, int32_t listenerZ, int32_t x, int32_t z,
                               int32_t nearRange, double* volume, double* pan) {
    const double range = nearRange ? SOUND_RANGE_NEAR : SOUND_RANGE_FAR;
    // Offsets of two int32 positions need 33 bits and their squares 66: doubles.
    const double dx = static_cast<double>(x) - listenerX;
    const double dz = static_cast<double>(z) - listenerZ;
    const double d = std::sqrt(dx * dx + dz * dz);
    // Beyond the range a sound is silent, but at its very edge the formula below still gives 0.5;
    // halfway there it gives 0.75. Volume therefore drops from 0.5 to 0 at the border instead of
    // fading out.
    if (d > range) {
        *volume = 0.0;
        *pan = 0.0;
        return;
    }
    if (d < SOUND_FULL_VOLUME_DISTANCE) {
        *volume = 1.0;
        *pan = 0.0;
        return;
    }
    *volume = ((range - d) / range + 1.0) * 0.5;
    // Angle between the offset and the direction of decreasing z.
    const double cosine = (dx * 0.0 + dz * -1000.0) / (d * 1000.0);
    // Rounding can push the cosine just past 1 or -1, where acos has no result; angle 0 then gives
    // a centred pan. A sound straight to the side has an angle near a quarter turn and pans almost
    // 0.5, one at 45 degrees towards decreasing z pans 0.25, and the sign of dx picks the side.
    const double angle = (cosine < -1.0 || cosine > 1.0) ? 0.0 : std::acos(cosine);
    double p = (1.0 - std::fabs(kQuarterTurn - angle) / kQuarterTurn) * 0.5;
    if (dx < 0) p = -p;
    *pan = p;
}

// Records with a negative id have no instance to pause, so waiting sounds and pseudo ids are
// passed over.
void sound_id_list_pause(List* playing) {
    if (playing == nullptr || g_soundSystem == nullptr) return;
    for (ListNode* n = first_node(playing); n != playing->tail; n = n->next) {
        auto* sound = static_cast<PlayingSound*>(n->item);
        if (sound != nullptr && sound->instanceId >= 0)
            g_soundSystem->pauseInstance(sound->instanceId);
    }
}

void sound_id_list_resume(List* playing) {
    if (playing == nullptr || g_soundSystem == nullptr) return;
    for (ListNode* n = first_node(playing); n != playing->tail; n = n->next) {
        auto* sound = static_cast<PlayingSound*>(n->item);
        if (sound != nullptr && sound->instanceId >= 0)
            g_soundSystem->resumeInstance(sound->instanceId);
    }
}

SoundEmitters::SoundEmitters() {
    zeroKinds();
}

// Frees the records without calling the sound system; ending the instances is the work of stopAll
// and destroyPlaying.
SoundEmitters::~SoundEmitters() {
    while (playing.count > 0) {
        playing.first();
        auto* sound = static_cast<PlayingSound*>(playing.current());
        playing.removeCurrent();
        delete sound;
    }
}

void SoundEmitters::zeroKinds() {
    std::memset(alternatives, 0, sizeof alternatives);
    std::memset(alternativeCount, 0, sizeof alternativeCount);
    std::memset(followsListener, 0, sizeof followsListener);
    std::memset(looped, 0, sizeof looped);
    std::memset(waits, 0, sizeof waits);
    std::memset(echoed, 0, sizeof echoed);
    std::memset(randomStartRange, 0, sizeof randomStartRange);
    std::memset(fadeMs, 0, sizeof fadeMs);
}

// Besides emptying the tables this sets ready, without which request refuses every sound. Call it
// before setDefaultKinds, which fills the tables but does not touch ready.
void SoundEmitters::clearKinds() {
    zeroKinds();
    ready = 1;
}

// An id listed twice is twice as likely to be drawn: in kind 12, sound 117 takes two of the four
// places. Fields a speech kind does not set here keep their earlier values, so the tables should
// be zeroed first.
void SoundEmitters::setDefaultKinds() {
    // Kind 11, a person's small noises: 100..119, then 100..106 and 112..119.
    static const std::vector<int32_t> kSmallNoises = {
        100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117,
        118, 119, 100, 101, 102, 103, 104, 105, 106, 112, 113, 114, 115, 116, 117, 118, 119};
    static const KindRow rows[] = {
        {0, {20}, 0, 0, 0, 0, 0, 0},                     // a shot
        {1, {22, 26}, 1, 0, 0, 1, 0, 0},                 // crows
        {2, {21}, 1, 0, 0, 1, 0, 0},                     // a dog
        {3, {70, 71, 72, 73}, 0, 0, 1, 0, 0, 0},         // footsteps
        {4, {50}, 1, 1, 0, 0, 0, 0},                     // drilling
        {5, {51}, 1, 0, 0, 0, 0, 0},                     // lifting the auger
        {6, {23}, 0, 1, 0, 0, 0, 0},                     // wind
        {7, {24}, 0, 1, 0, 0, 0, 0},                     // wind, second
        {8, {1}, 0, 0, 0, 0, 0, 0},                      // a click
        {9, {54, 55, 56, 57, 58, 59}, 1, 0, 0, 0, 0, 0}, // a lure entering the water
        {10, {25}, 1, 1, 0, 1, 9481500, 1500},           // the weighing scene
        {11, kSmallNoises, 1, 0, 0, 1, 0, 0},            // a person's small noises
        {12, {113, 117, 118, 117}, 1, 0, 0, 1, 0, 0},    // clothing noises
        {13, {52}, 1, 0, 0, 0, 0, 0},                    // the end of drilling
        {14, {120}, 1, 0, 0, 1, 0, 0},                   // a person's remark
        {15, {27}, 1, 0, 0, 1, 0, 0},                    // a loon
        {16, {28}, 1, 1, 0, 0, 0, 0},                    // a bass loop
    };
    for (const KindRow& row : rows) {
        int32_t n = 0;
        for (int32_t id : row.sounds)
            alternatives[row.kind][n++] = id;
        alternativeCount[row.kind] = n;
        followsListener[row.kind] = row.follows;
        looped[row.kind] = row.looped;
        waits[row.kind] = row.waits;
        echoed[row.kind] = row.echoed;
        randomStartRange[row.kind] = row.startRange;
        fadeMs[row.kind] = row.fadeMs;
    }
    for (const SpeechRange& r : kSpeechRanges) {
        for (int32_t kind = r.firstKind; kind <= r.lastKind; ++kind) {
            // Sound ids run in step with the kinds: kind 45 in the range that starts at kind 43
            // and sound 160 gets 160 + 45 - 43 = 162.
            alternatives[kind][0] = r.firstSound + kind - r.firstKind;
            alternativeCount[kind] = 1;
            followsListener[kind] = 1;
            echoed[kind] = 1;
        }
    }
}

// An unmoved listener returns early, which spares a walk through the list and two sound system
// calls for each sound that follows.
void SoundEmitters::setListener(int32_t x, int32_t z) {
    if (x == listenerX && z == listenerZ) return;
    listenerX = x;
    listenerZ = z;
    updatePositions();
}

// Ends instances at once, without their stop fade, and sends no stop to clients. Taking the first
// record each time avoids holding a node across its removal.
void SoundEmitters::stopAll() {
    while (playing.count > 0) {
        playing.first();
        auto* sound = static_cast<PlayingSound*>(playing.current());
        playing.removeCurrent();
        if (sound != nullptr && sound->instanceId >= 0 && g_soundSystem != nullptr)
            g_soundSystem->freeInstance(sound->instanceId);
        delete sound;
    }
}

// Holds the sound lock around stopAll, which takes no lock itself. The mutex is recursive, so a
// thread that already holds it may call this.
void SoundEmitters::destroyPlaying() {
    std::lock_guard<std::recursive_mutex> lock(g_soundLock);
    stopAll();
}

// Kinds that may take the buffer of a footstep when the sound system refuses to start them.
bool SoundEmitters::isPriorityKind(int32_t kind) {
    return kind == SOUND_KIND_SHOT || kind == SOUND_KIND_CLICK || kind == SOUND_KIND_WEIGHING;
}

// Several records can carry -1, and the first would be returned, so stop turns that id away before
// asking here.
PlayingSound* SoundEmitters::findByInstance(int32_t id) {
    for (ListNode* n = first_node(&playing); n != playing.tail; n = n->next) {
        auto* sound = static_cast<PlayingSound*>(n->item);
        if (sound != nullptr && sound->instanceId == id) return sound;
    }
    return nullptr;
}

// The record is gone afterwards; callers must first copy whatever they still need from it.
void SoundEmitters::removeRecord(PlayingSound* sound) {
    playing.remove(sound);
    delete sound;
}

void SoundEmitters::pruneFinished() {
    const bool soundReady = sound_ready();
    ListNode* n = first_node(&playing);
    while (n != playing.tail) {
        // Read before the record can be removed, since its node may not outlive the removal.
        ListNode* next = n->next;
        auto* sound = static_cast<PlayingSound*>(n->item);
        bool drop = false;
        // A waiting record also has id -1 but has yet to get its chance, so it must not be taken
        // for a failed one.
        if (sound != nullptr && !sound->waiting) {
            if (sound->instanceId == -1) {
                // Never started (a thinned footstep, a host sound that failed):
                // nothing plays, whether or not there is a device.
                drop = true;
            } else if (sound->instanceId >= 0) {
                drop = soundReady && sound_instance_finished(sound->instanceId);
            }
            // A pseudo id stays until it is stopped: only echoed loops keep
            // one, and their stop must still reach the clients.
        }
        if (drop) removeRecord(sound);
        n = next;
    }
}

// Gives up one footstep to free a buffer; false when no footstep is playing. Volumes are worked
// out for the listener's present position, and on a tie the earlier record goes.
bool SoundEmitters::stopQuietestStep() {
    PlayingSound* quietest = nullptr;
    double quietestVolume = 0.0;
    for (ListNode* n = first_node(&playing); n != playing.tail; n = n->next) {
        auto* sound = static_cast<PlayingSound*>(n->item);
        // Only a footstep that holds a buffer is worth stopping.
        if (sound == nullptr || sound->kind != SOUND_KIND_FOOTSTEP || sound->waiting ||
            sound->instanceId < 0 || sound_instance_finished(sound->instanceId))
            continue;
        double volume = 0.0;
        double pan = 0.0;
        sound_distance_volume_pan(listenerX, listenerZ, sound->x, sound->z, sound->nearRange,
                                  &volume, &pan);
        if (quietest == nullptr || volume < quietestVolume) {
            quietest = sound;
            quietestVolume = volume;
        }
    }
    if (quietest == nullptr) return false;
    // stop leaves the record in the list, where a later pruneFinished drops it once its instance
    // has finished.
    stop(quietest->instanceId);
    return true;
}

// Tries at most twice, the second time only for a priority kind after a footstep gave up its
// buffer. On return instanceId holds the new id, or -1 when the start failed or was not worth
// trying.
void SoundEmitters::startSound(PlayingSound* sound, int32_t startFrame, double pan, double volume) {
    const int32_t kind = sound->kind;
    for (int attempt = 0; attempt < 2; ++attempt) {
        int32_t id = -1;
        bool tried = false;
        // Kinds with a fade, and loops, are started even when silent: one that follows the
        // listener can become audible later, while a silent one-shot would be over by then.
        if (fadeMs[kind] > 0) {
            tried = true;
            id =
                start_instance(sound->soundId, looped[kind], startFrame, volume, pan, fadeMs[kind]);
            sound->stopFadeMs = fadeMs[kind];
        } else if (volume > kAudibleVolume || looped[kind]) {
            tried = true;
            id = start_instance(sound->soundId, looped[kind], startFrame, volume, pan, 0);
        }
        sound->instanceId = id;
        // Only a start the sound system refused can gain from a freed buffer.
        if (id != -1 || !tried || !isPriorityKind(kind) || !stopQuietestStep()) return;
    }
}

// Call this once instanceId is final, because that id is what clients later receive in the stop
// message.
void SoundEmitters::echoPlay(PlayingSound* sound, int32_t startFrame, double volume) {
    if (!echoed[sound->kind] || !hosting()) return;
    if (g_soundEmitterNet.sendSoundPlay != nullptr) {
        g_soundEmitterNet.sendSoundPlay(sound->instanceId, sound->soundId, sound->x, sound->z,
                                        static_cast<uint8_t>(sound->positional),
                                        static_cast<uint8_t>(sound->followsListener),
                                        static_cast<uint8_t>(sound->nearRange), fadeMs[sound->kind],
                                        sound->stopFadeMs, looped[sound->kind], startFrame, volume);
    }
    // Tells stop that clients know this sound and must hear of its end.
    sound->echoed = 1;
}

// Common path of playAt and play. Returns a real id, a pseudo id when the sound could not start,
// or -1 when it was refused or is waiting.
int32_t SoundEmitters::request(int32_t kind, int32_t x, int32_t z, bool positional,
                               int32_t nearRange, double givenVolume) {
    if (!ready) return -1;
    // Runs before the other checks, so finished records are cleared even when the request is then
    // refused.
    pruneFinished();
    if (!valid_kind(kind) || alternativeCount[kind] <= 0) return -1;
    // On a client the host sends the echoed kinds.
    if (echoed[kind] && network_client()) return -1;

    auto* sound = new PlayingSound;
    sound->soundId = alternatives[kind][random_int(alternativeCount[kind])];
    sound->kind = kind;
    sound->x = x;
    sound->z = z;
    sound->positional = positional ? 1 : 0;
    // A sound without a position does not follow, wait or use the near range, whatever its kind's
    // table says.
    sound->followsListener = positional ? followsListener[kind] : 0;
    sound->nearRange = positional && nearRange == 1 ? 1 : 0;
    sound->waiting = positional ? waits[kind] : 0;

    double volume = givenVolume;
    double pan = 0.0;
    if (positional)
        sound_distance_volume_pan(listenerX, listenerZ, x, z, sound->nearRange, &volume, &pan);
    const int32_t startFrame = random_int(randomStartRange[kind]);

    if (!sound->waiting) startSound(sound, startFrame, pan, volume);

    bool keep = true;
    // A sound that could not start here may still be heard by a client, so it gets a pseudo id to
    // be echoed under. The record is kept just for echoed loops, which need a stop later; a shot
    // out of earshot returns, say, -2 and leaves no record.
    if (sound->instanceId == -1 && !sound->waiting) {
        sound->instanceId = sound_take_pseudo_id();
        keep = echoed[kind] && looped[kind];
    }
    // Echo and read the id before a dropped record is freed.
    echoPlay(sound, startFrame, volume);
    const int32_t id = sound->instanceId;
    if (keep)
        playing.append(sound);
    else
        delete sound;
    return id;
}

// The volume of 0.0 is a placeholder that request replaces with the one worked out from the
// distance.
int32_t SoundEmitters::playAt(int32_t kind, int32_t x, int32_t z, int32_t nearRange) {
    return request(kind, x, z, true, nearRange, 0.0);
}

// Plays centred at the given volume, which moving the listener does not change.
int32_t SoundEmitters::play(int32_t kind, double volume) {
    return request(kind, 0, 0, false, 0, volume);
}

// Returns 0 whether or not anything was found. A real instance is ended and its record left for
// pruneFinished, so a fade can run out; a pseudo id has nothing to wait for, and its record goes
// at once.
int32_t SoundEmitters::stop(int32_t id) {
    // -1 is "nothing was started": several waiting or failed records carry it.
    if (id == -1) return 0;
    PlayingSound* sound = findByInstance(id);
    if (sound == nullptr) return 0;
    // Copied now, because removeRecord may free the record before the host sends the stop.
    const bool wasEchoed = sound->echoed != 0;
    if (id >= 0)
        end_instance(id, sound->stopFadeMs);
    else
        removeRecord(sound);
    if (wasEchoed && hosting() && g_soundEmitterNet.sendSoundStop != nullptr)
        g_soundEmitterNet.sendSoundStop(id);
    return 0;
}

// Plays a sound on the host's order, with the fades and loop flag taken from the message and not
// from the kind tables. Returns the local instance id; the host's own id is kept in remoteId for
// stopRemote.
int32_t SoundEmitters::playRemote(int32_t remoteId, int32_t soundId, int32_t x, int32_t z,
                                  uint8_t positional, uint8_t follows, uint8_t nearRange,
                                  int32_t fadeInMs, int32_t stopFadeMs, uint8_t loop,
                                  int32_t startFrame, double volume) {
    pruneFinished();
    auto* sound = new PlayingSound;
    sound->remoteId = remoteId;
    sound->soundId = soundId;
    // Marks a record sent by the host. It matches no local kind, so such a sound is not picked
    // when a footstep must be stopped.
    sound->kind = -1;
    sound->x = x;
    sound->z = z;
    sound->positional = positional ? 1 : 0;
    sound->followsListener = follows ? 1 : 0;
    sound->nearRange = nearRange ? 1 : 0;
    sound->stopFadeMs = stopFadeMs > 0 ? stopFadeMs : 0;

    double pan = 0.0;
    if (positional) {
        sound_distance_volume_pan(listenerX, listenerZ, x, z, sound->nearRange, &volume, &pan);
    } else if (!(volume >= 0.0)) {
        volume = 0.0; // negative or not a number: the host's value is damaged
    } else if (volume > 1.0) {
        volume = 1.0;
    }
    if (startFrame < 0) startFrame = 0;

    int32_t id = -1;
    // A sound id outside the slots is not played; its record is still added with id -1 and goes at
    // the next pruneFinished.
    if (soundId >= 0 && soundId < SOUND_SLOT_COUNT)
        id = start_instance(soundId, loop != 0, startFrame, volume, pan, fadeInMs);
    sound->instanceId = id;
    playing.append(sound);
    return id;
}

int32_t SoundEmitters::stopRemote(int32_t remoteId) {
    // -1 marks the local sounds; only records the host sent answer to it.
    if (remoteId == -1) return 0;
    for (ListNode* n = first_node(&playing); n != playing.tail; n = n->next) {
        auto* sound = static_cast<PlayingSound*>(n->item);
        if (sound == nullptr || sound->kind != -1 || sound->remoteId != remoteId) continue;
        // The record stays in the list so that a stop fade can finish before pruneFinished removes
        // it.
        if (sound->instanceId >= 0) end_instance(sound->instanceId, sound->stopFadeMs);
        break;
    }
    return 0;
}

// Clears the waiting mark on all records of the kind but starts just one. With footsteps at
// volumes 0.6, 0.9 and 0.75 the second is started; the other two keep id -1 and are pruned as
// never started.
void SoundEmitters::startLoudestOfKind(int32_t kind) {
    PlayingSound* loudest = nullptr;
    double loudestVolume = 0.0;
    double loudestPan = 0.0;
    for (ListNode* n = first_node(&playing); n != playing.tail; n = n->next) {
        auto* sound = static_cast<PlayingSound*>(n->item);
        if (sound == nullptr || sound->kind != kind || !sound->waiting) continue;
        sound->waiting = 0;
        double volume = 0.0;
        double pan = 0.0;
        sound_distance_volume_pan(listenerX, listenerZ, sound->x, sound->z, sound->nearRange,
                                  &volume, &pan);
        if (loudest == nullptr || volume > loudestVolume) {
            loudest = sound;
            loudestVolume = volume;
            loudestPan = pan;
        }
    }
    if (loudest == nullptr) return;
    const int32_t startFrame = random_int(randomStartRange[kind]);
    startSound(loudest, startFrame, loudestPan, loudestVolume);
}

// Acts on every second call, so requests from a short span are gathered and compared before one of
// each kind is chosen.
void SoundEmitters::startDeferredKinds() {
    if (++g_deferredSoundCounter < 2) return;
    g_deferredSoundCounter = 0;
    // Each round clears the waiting mark of the record it found and of others of its kind, so the
    // loop ends when none are left.
    for (;;) {
        int32_t kind = -1;
        for (ListNode* n = first_node(&playing); n != playing.tail; n = n->next) {
            auto* sound = static_cast<PlayingSound*>(n->item);
            if (sound != nullptr && sound->waiting) {
                kind = sound->kind;
                break;
            }
        }
        if (kind < 0) return;
        startLoudestOfKind(kind);
    }
}

// Refreshes sounds that have a position, follow the listener and hold an instance. Others keep the
// volume and pan they started with, even if the listener walks away.
void SoundEmitters::updatePositions() {
    if (g_soundSystem == nullptr) return;
    for (ListNode* n = first_node(&playing); n != playing.tail; n = n->next) {
        auto* sound = static_cast<PlayingSound*>(n->item);
        if (sound == nullptr || !sound->positional || !sound->followsListener ||
            sound->instanceId < 0)
            continue;
        double volume = 0.0;
        double pan = 0.0;
        sound_distance_volume_pan(listenerX, listenerZ, sound->x, sound->z, sound->nearRange,
                                  &volume, &pan);
        g_soundSystem->setVolume(sound->instanceId, volume);
        g_soundSystem->setPan(sound->instanceId, pan);
    }
}
