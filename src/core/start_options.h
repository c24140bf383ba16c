#pragma once
// The start-up option record: filled by the command line, the settings reader
// and the host, read everywhere. Texts are zero-terminated, in the game set.

#include <cstdint>

struct StartOptions {
    uint8_t autoHost = 0; // "-host"; the command line writes this and the next byte as one word
    uint8_t windowFlag = 1;
    char hostPlayerName[100] = {};
    // Its first 19 characters go into the player profile when the next flag is set.
    char profileExtraText[100] = {};
    uint8_t profileExtraFlag = 0;
    char playerPassword[100] = {};
    char adminPassword[100] = {};
    uint8_t publicHostList = 0; // the command-line parser sets it to 1 before reading options
    char gamePassword[100] = {};
    char hostPassword[100] = {};
    char helloText[100] = {};
    int32_t spare0 = 0;
    // Handed to the player profile together with the password when both are set.
    char accountLogin[100] = {};
    char accountPassword[500] = {};
    uint8_t spare1 = 0;
    int32_t spare2 = -1;
    uint8_t showMinVersion = 1;          // read by the host's web status
    char hostMinClientVersion[100] = {}; // "HostMinAllowedClientVersion"
    char hostMaxClientVersion[100] = {};
    int32_t featureMask = 4095; // bits 0 to 11; nothing clears a bit
    int32_t autoStart = -1;     // >= 0 acts as the auto-host flag in the set-up menus
    char localAddress[100] = "127.0.0.1";
    int32_t port = 4500;
};

extern StartOptions g_startOptions;

// Set by "-load": the start screen skips the start-up loading and goes to
// the lake check.
extern uint8_t g_lakeCheckRun;
