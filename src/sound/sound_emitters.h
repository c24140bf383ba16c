#pragma once
// The lake's sound emitters. Callers name a sound event kind (a shot, crows, a
// footstep, the auger, a remark ...), never a sound slot: each kind lists its
// alternative sound ids, one of which every request draws at random, and flags
// that say how the sound plays. Sounds with a lake position get volume and pan
// from the distance and direction to the listener and follow the listener as
// it moves. Every started sound is kept as a PlayingSound record so that it
// can be stopped, paused with the game and, on a network host, echoed to the
// clients, whose own emitters play the host's sounds.
//
// Ids: a request returns the sound system's instance id (positive), a
// pseudo id (-2, -3, ... from g_soundPseudoId) for a request that did not
// start, or -1 when nothing was made (not ready, no alternatives, a sound the
// host will send, or a waiting footstep). Positions and ranges are lake units.
//
// Requests run on the one thread that drives the game at the time; none of
// them takes g_soundLock except destroyPlaying.

#include <cstdint>

#include "core/list.h"

constexpr int32_t SOUND_KIND_COUNT = 188;
constexpr int32_t SOUND_KIND_MAX_ALTERNATIVES = 100;

// Kinds with a meaning of their own here.
constexpr int32_t SOUND_KIND_SHOT = 0;
constexpr int32_t SOUND_KIND_FOOTSTEP = 3;
constexpr int32_t SOUND_KIND_DRILLING = 4;
constexpr int32_t SOUND_KIND_CLICK = 8;
constexpr int32_t SOUND_KIND_WEIGHING = 10;

// Hearing ranges of the distance model.
constexpr int32_t SOUND_RANGE_FAR = 8000;
constexpr int32_t SOUND_RANGE_NEAR = 500;
// Closer than this a sound plays at full volume and centre pan.
constexpr int32_t SOUND_FULL_VOLUME_DISTANCE = 30;

// One sound started (or queued) by the emitters.
struct PlayingSound {
    int32_t instanceId = -1; // SoundInstance id, -1 none, <= -2 a pseudo id
    int32_t remoteId = -1;   // the host's instance id of a sound the host sent, else -1
    int32_t soundId = 0;     // the slot that was drawn
    int32_t kind = -1;       // -1 for a sound the host sent
    int32_t x = 0;
    int32_t z = 0;
    int32_t positional = 0;
    int32_t followsListener = 0;
    int32_t nearRange = 0;
    int32_t stopFadeMs = 0; // fade-out time of a stop; 0 frees at once
    int32_t echoed = 0;     // the host has sent this sound to its clients
    uint8_t waiting = 0;    // queued until the next deferred pass
};

class SoundEmitters {
public:
    // An empty list, not ready, no kinds: the owner then calls clearKinds,
    // setListener(0, 0) and setDefaultKinds.
    SoundEmitters();
    // Frees the records still listed, without sound calls; an owner stops
    // its sounds first with destroyPlaying.
    ~SoundEmitters();
    SoundEmitters(const SoundEmitters&) = delete;
    SoundEmitters& operator=(const SoundEmitters&) = delete;

    // Every kind without alternatives and with all flags 0; sets ready.
    void clearKinds();
    // The game's built-in kind table.
    void setDefaultKinds();
    // Stores a new listener position and re-attenuates the sounds that
    // follow it; an unchanged position does nothing.
    void setListener(int32_t x, int32_t z);
    // Frees every sound at once and every record; sends nothing.
    void stopAll();
    // stopAll under g_soundLock: the owner's last call.
    void destroyPlaying();

    // A sound at a lake position; nearRange == 1 selects the near range.
    int32_t playAt(int32_t kind, int32_t x, int32_t z, int32_t nearRange);
    // A sound without position at the given volume (1.0 full) and centre pan;
    // starts at once even for a kind that waits.
    int32_t play(int32_t kind, double volume);
    // Stops the sound with that instance or pseudo id; -1 and unknown ids do
    // nothing. A sound with a stop fade fades out; its record goes when the
    // instance has gone. Returns 0.
    int32_t stop(int32_t id);

    // A sound the host announced (SOUND_PLAY_MSG); the values are the host's.
    // Returns the local instance id or -1.
    int32_t playRemote(int32_t remoteId, int32_t soundId, int32_t x, int32_t z, uint8_t positional,
                       uint8_t followsListener, uint8_t nearRange, int32_t fadeInMs,
                       int32_t stopFadeMs, uint8_t looped, int32_t startFrame, double volume);
    // Stops the local copy of the host's instance (SOUND_STOP_MSG); returns 0.
    int32_t stopRemote(int32_t remoteId);

    // Per frame after setListener: every second call starts the loudest
    // waiting sound of each kind; the other waiting sounds of the kind are
    // dropped by the next request.
    void startDeferredKinds();
    // Volume and pan again for every positional sound that follows the listener.
    void updatePositions();

    // Kinds whose failed start frees the quietest footstep and tries again.
    static bool isPriorityKind(int32_t kind);

    List playing; // owned PlayingSound records in request order
    int32_t ready = 0;
    int32_t listenerX = 0;
    int32_t listenerZ = 0;

    // The kind table, parallel arrays indexed by kind.
    int32_t alternatives[SOUND_KIND_COUNT][SOUND_KIND_MAX_ALTERNATIVES];
    int32_t alternativeCount[SOUND_KIND_COUNT];
    uint8_t followsListener[SOUND_KIND_COUNT];
    uint8_t looped[SOUND_KIND_COUNT];
    uint8_t waits[SOUND_KIND_COUNT];
    uint8_t echoed[SOUND_KIND_COUNT];
    int32_t randomStartRange[SOUND_KIND_COUNT]; // sample frames; 0 starts at the beginning
    int32_t fadeMs[SOUND_KIND_COUNT];           // fade in and stop fade out; 0 none

private:
    void zeroKinds();
    int32_t request(int32_t kind, int32_t x, int32_t z, bool positional, int32_t nearRange,
                    double givenVolume);
    void startSound(PlayingSound* sound, int32_t startFrame, double pan, double volume);
    void startLoudestOfKind(int32_t kind);
    void pruneFinished();
    bool stopQuietestStep();
    PlayingSound* findByInstance(int32_t id);
    void removeRecord(PlayingSound* sound);
    void echoPlay(PlayingSound* sound, int32_t startFrame, double volume);
};

// True when the instance has no buffer left or does not exist; false while
// the sound system is missing or has no device.
bool sound_instance_finished(int32_t id);

// Volume (0.5 .. 1.0 inside the range, 0 beyond it) and pan (-0.5 .. 0.5,
// positive toward larger x) of a sound at (x, z) heard from the listener.
// The range is SOUND_RANGE_NEAR when nearRange is non-zero, else
// SOUND_RANGE_FAR. Distances are computed in doubles, so any two int32
// positions are safe.
void sound_distance_volume_pan(int32_t listenerX, int32_t listenerZ, int32_t x, int32_t z,
                               int32_t nearRange, double* volume, double* pan);

// Pause or resume the instance of every record of an emitters' playing list
// (the game pauses all lake sounds this way).
void sound_id_list_pause(List* playing);
void sound_id_list_resume(List* playing);

// The next pseudo id handed out by a failed start: -2 downward; after
// INT32_MIN it starts again at -2, so it never reaches -1 or 0.
extern int32_t g_soundPseudoId;
// Takes the current pseudo id and counts it down.
int32_t sound_take_pseudo_id();
// Calls of startDeferredKinds, shared by all emitters.
extern int32_t g_deferredSoundCounter;

// The network side, filled by the game host and the game client code. Every
// member may stay null: null means not hosting / not a client, and nothing is
// sent.
struct SoundEmitterNet {
    // True while this program hosts a network game.
    bool (*isHost)() = nullptr;
    // Sends SOUND_PLAY_MSG (id 36) to every client in the game.
    void (*sendSoundPlay)(int32_t instanceId, int32_t soundId, int32_t x, int32_t z,
                          uint8_t positional, uint8_t followsListener, uint8_t nearRange,
                          int32_t fadeInMs, int32_t stopFadeMs, uint8_t looped, int32_t startFrame,
                          double volume) = nullptr;
    // Sends SOUND_STOP_MSG (id 37) to the same clients.
    void (*sendSoundStop)(int32_t instanceId) = nullptr;
    // True while this program is a network client: echoed kinds then play
    // only when the host sends them.
    bool (*isClient)() = nullptr;
};
extern SoundEmitterNet g_soundEmitterNet;
