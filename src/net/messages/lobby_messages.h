#pragma once
// Lobby messages: game information, notices, host status and flags, the
// additional data list.

#include <cstdint>
#include <string>
#include <vector>

#include "net/messages/message_body.h"

// GAME_INFO_MSG (23), n = 20 (no cup) or 20 + L:
//   12 sent by the to-all step   16 game-in-progress flag
//   20 the cup blob (handed on; the blob's first word is its size)
// Behind a blob the host may add the players waiting in its lobby: the word
// GAME_INFO_WAITING_MARK, a u16 count and the names, each ended by a zero
// (at most 49 characters). A reader that knows only the blob takes the blob
// by its size word and leaves the rest; without a blob nothing is added.
constexpr uint32_t GAME_INFO_WAITING_MARK = 0x54494157; // "WAIT"
constexpr size_t GAME_INFO_WAITING_MAX = 200;
struct GameInfoBody {
    uint32_t toAll = 0;
    uint32_t inProgress = 0;
    ByteSpan cup; // empty without a cup
    std::vector<std::string> waiting;
};
std::vector<uint8_t> game_info_write(uint32_t toAll, uint32_t inProgress, const uint8_t* cup,
                                     size_t cupSize, const std::vector<std::string>& waiting = {});
// The cup span is all bytes from 20 to n; a blob whose size word is below 8
// or above the span is refused. A waiting list that does not fit is left out.
int32_t game_info_read(const uint8_t* payload, size_t n, GameInfoBody* out);

// TEXT_NOTICE_MSG (44), n = 64: 12 kind (0 joined, 1 left), 16 name[50].
std::vector<uint8_t> text_notice_write(uint32_t kind, const char* name);
int32_t text_notice_read(const uint8_t* payload, size_t n, uint32_t* kind, char name[50]);

// HOST_STATUS_MSG (45), n = 244:
//   12 zero  16 seconds  20 status kind  24 host version (float)
//   28 lake[50]  78 host player[50]  128 break text[100]  228 flags  232 zeros
struct HostStatusBody {
    uint32_t seconds = 0;
    uint32_t kind = 0;
    float hostVersion = 0.0f;
    char lake[50] = {};
    char hostName[50] = {};
    char breakText[100] = {};
    uint32_t flags = 0;
};
constexpr uint32_t HOST_STATUS_FLAGS_SENT = 1;
constexpr uint32_t HOST_STATUS_DAILY_RECORDS = 2;
std::vector<uint8_t> host_status_write(const HostStatusBody& status);
int32_t host_status_read(const uint8_t* payload, size_t n, HostStatusBody* out);

// HOST_FLAGS_MSG (58), n = 10: 12 names shown, 13 teams shown.
std::vector<uint8_t> host_flags_write(uint8_t names, uint8_t teams);
int32_t host_flags_read(const uint8_t* payload, size_t n, uint8_t* names, uint8_t* teams);

// TEXT_LIST_MSG (66): 12 a StringList in its serialised form (count s, four
// header words, s lengths, the texts), s a multiple of 4.
constexpr uint32_t TEXT_LIST_MAX_TEXTS = 4000;
std::vector<uint8_t> text_list_write(const uint8_t* list, size_t size);
// The span runs from 12 to n; the count and lengths are checked against it.
int32_t text_list_read(const uint8_t* payload, size_t n, ByteSpan* list);
