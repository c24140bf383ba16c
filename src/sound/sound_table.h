#pragma once
// The sound table: every sound the game can play has a fixed id 0..999 and a
// slot naming its file and how it is played. The rows are data in code; the
// sound system fills its 1000 slot pointers from them once its device is open.

#include <cstdint>
#include <span>
#include <string>

constexpr int SOUND_SLOT_COUNT = 1000;
constexpr int SOUND_TABLE_USED_IDS = 219;

// File kinds: the readers go by this column, never by the extension.
constexpr int32_t SOUND_FILE_WAV = 0;
constexpr int32_t SOUND_FILE_OGG = 1;

// Play types: 2 makes a looped play a cross-fading track; 1 acts as 0.
constexpr int32_t SOUND_PLAY_PLAIN = 0;
constexpr int32_t SOUND_PLAY_CROSSFADE = 2;

// One row of the table, owned by the sound system.
struct SoundSlot {
    std::string fileName; // "/"-separated, relative to the installation folder
    double volume = 1.0;  // the slot's own level, 0..1
    int32_t fileKind = SOUND_FILE_WAV;
    int32_t playType = SOUND_PLAY_PLAIN;
    int32_t fadeOutMs = 2000;   // cross-fade: the ending copy fades out over this
    int32_t fadeInMs = 2000;    // cross-fade: the new copy fades in over this
    double crossFadeAt = 0.995; // cross-fade: share of the track where the next copy starts
    int32_t restartFrame = 0;   // sample frame where every repeat starts

    // Every column at its default but the file.
    void setDefaults(const char* fileName, int32_t fileKind);
    void set(const char* fileName, double volume, int32_t fileKind, int32_t restartFrame,
             int32_t playType, int32_t fadeOutMs, int32_t fadeInMs, double crossFadeStart);
};

// One built-in row as the table lists it.
struct SoundTableRow {
    int32_t id;
    const char* fileName;
    double volume;
    int32_t fileKind;
    int32_t playType = SOUND_PLAY_PLAIN;
    int32_t fadeOutMs = 2000;
    int32_t fadeInMs = 2000;
    double crossFadeAt = 0.995;
    int32_t restartFrame = 0;
};

// The 219 built-in rows in ascending id order.
std::span<const SoundTableRow> sound_table_rows();

// The row of an id, or null when the id is not used.
const SoundTableRow* sound_table_row(int id);

// Empties all 1000 pointers of slots, then creates the used slots in ascending
// id order; a slot whose record cannot be created stays empty. The pointers
// must not own anything when this is called.
void sound_table_fill(SoundSlot* slots[SOUND_SLOT_COUNT]);

// Frees every slot and empties its pointer.
void sound_table_free(SoundSlot* slots[SOUND_SLOT_COUNT]);
