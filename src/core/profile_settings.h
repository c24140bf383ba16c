#pragma once
// The copy of the profile-relevant settings that each player profile keeps,
// so that choosing a profile restores that player's choices. Settings fills a
// ProfileSettings from its values for Settings::serializeForProfile, and reads
// one back in Settings::applyProfileSettings.
//
// Blob layout (integers 32-bit little-endian, flags one byte each):
//   0  4  total size of the blob          19      2  L, this field's length with these 2 bytes
//   4  4  version, 1                      21    L-2  server name and its terminator
//   8  4  "SoundVolume"                   19+L    4  "ServerPort"
//  12  1  "MusicEnabled"                  23+L    1  "ChatLogFile"
//  13  1  "SfxEnabled"                    24+L    1  "PlayLogFile"
//  14  1  "IceWindowSnowing"              25+L    4  "GamePriority(1-3)"
//  15  4  "Language"                      29+L    1  "MultiPlayerRandomLures" (low byte)
//                                         30+L    1  "AlwaysOnTop"
//                                         31+L    1  "AutomaticHost"
//                                         32+L    4  "AutomaticHostWaitTime"
//                                         36+L    1  "AutomaticClientSelect"
//                                         37+L    1  "CheatDetectAutoBan"
// Total size 38 + L; a hidden server name is carried as "127.0.0.1" (50 bytes).

#include <cstdint>

constexpr int PROFILE_SETTINGS_VERSION = 1;
constexpr int PROFILE_SETTINGS_FIXED_SIZE = 38; // the size without the server name field
constexpr int PROFILE_SETTINGS_MAX_SERVER_NAME = 499;
constexpr char PROFILE_SETTINGS_HIDDEN_SERVER_NAME[] = "127.0.0.1";

struct ProfileSettings {
    int32_t soundVolume = 100;
    uint8_t musicEnabled = 1;
    uint8_t sfxEnabled = 1;
    uint8_t iceWindowSnowing = 1;
    int32_t language = 0;
    char serverName[PROFILE_SETTINGS_MAX_SERVER_NAME + 1] = "127.0.0.1";
    uint8_t serverNameHidden = 0; // written as "127.0.0.1"; never read from a blob
    int32_t serverPort = 4500;
    uint8_t chatLogFile = 0;
    uint8_t playLogFile = 1;
    int32_t gamePriority = 1;
    uint8_t multiPlayerRandomLures = 1;
    uint8_t alwaysOnTop = 0;
    uint8_t automaticHost = 0;
    int32_t automaticHostWaitTime = 120;
    uint8_t automaticClientSelect = 0;
    uint8_t cheatDetectAutoBan = 0;
};

// Writes the blob into buffer and returns its size. A null buffer only gives
// the size; a buffer smaller than the size gets nothing and -1 is returned.
// A server name longer than 499 characters is cut.
int32_t profile_settings_write(const ProfileSettings& settings, void* buffer, int32_t bufferSize);

// Reads a blob of size bytes into out. False, with out unchanged, when size
// is below 4 or below the blob's own total size, or when the blob does not
// hold its fields: every length is bounded by the total size, the server name
// field must be at least 3 bytes and hold its terminator, and the fixed
// fields after it must fit. The version is not checked. The server name is
// cut to 499 characters; serverNameHidden is left as it was.
bool profile_settings_read(const void* blob, int32_t size, ProfileSettings* out);
